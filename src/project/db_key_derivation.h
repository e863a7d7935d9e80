// The page key of an encrypted database, derived here rather than inside
// SQLCipher. SQLCipher 3 turns the password into the key with PBKDF2-HMAC-SHA1
// over the salt in the file's first 16 bytes; through OpenSSL's generic
// interface that costs 40 ms or more at every open, a large part of a short
// command's run. The same function over the SHA-1 block function, its two
// output blocks side by side, costs a fifth of that, and the key goes to
// SQLCipher in its raw form "x'...'". The file's bytes and the way a key is
// made from the password do not change.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pixora {

// PBKDF2 (RFC 8018) with HMAC-SHA1, `out.size()` bytes of it.
void pbkdf2_hmac_sha1(std::string_view password, std::span<const std::uint8_t> salt,
                      std::uint32_t iterations, std::span<std::uint8_t> out);

// Text that is wiped from memory when it goes: a derived key is as good as
// the password.
class secret_text {
  public:
    explicit secret_text(std::size_t size) : text_(size, '\0') {}
    secret_text(secret_text&& other) noexcept;
    secret_text& operator=(secret_text&&) = delete;
    secret_text(const secret_text&) = delete;
    secret_text& operator=(const secret_text&) = delete;
    ~secret_text();

    std::string& text() { return text_; }
    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

// How the linked SQLCipher derives keys by default; nothing when it is not a
// version whose derivation is known here (the library then derives its own).
std::optional<std::uint32_t> sqlcipher_kdf_iterations();

// SQLCipher's raw key ("x'" 64 hex digits "'") for opening the existing
// encrypted database `file` with `password`; nothing when the file holds no
// salt or the library's derivation is not the known one.
std::optional<secret_text> sqlcipher_raw_key(const std::filesystem::path& file,
                                             std::string_view password);

}  // namespace pixora
