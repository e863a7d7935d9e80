// SHA1_Transform and the fields of SHA_CTX are deprecated in OpenSSL 3 but
// still part of its interface; they are what makes one HMAC round two block
// computations with no allocation.
#define OPENSSL_SUPPRESS_DEPRECATED 1
#define SQLITE_HAS_CODEC 1
#include "project/db_key_derivation.h"

#include <openssl/crypto.h>
#include <openssl/sha.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace pixora {

namespace {

constexpr std::size_t kBlock = 64;   // SHA-1 block
constexpr std::size_t kDigest = 20;  // SHA-1 digest
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kKeyBytes = 32;  // AES-256

// Wipes a buffer when it goes out of scope.
template <std::size_t N>
struct wiped_bytes {
    std::array<std::uint8_t, N> b{};
    wiped_bytes() = default;
    wiped_bytes(const wiped_bytes&) = delete;
    wiped_bytes& operator=(const wiped_bytes&) = delete;
    ~wiped_bytes() { OPENSSL_cleanse(b.data(), b.size()); }
};

// HMAC-SHA1 with the key's inner and outer blocks hashed once. Everything it
// holds is as secret as the password and is wiped when it goes; the rounds
// reuse one scratch block and context, so wiping costs nothing per round.
class hmac_sha1 {
  public:
    explicit hmac_sha1(std::string_view password) {
        if (password.size() > kBlock) {
            SHA1(reinterpret_cast<const unsigned char*>(password.data()), password.size(),
                 key_.data());
        } else {
            std::copy(password.begin(), password.end(), key_.begin());
        }
        hash_pad(0x36, inner_);
        hash_pad(0x5c, outer_);
        // The rounds hash a 20-byte message after the pad block: one more
        // block, padded here once.
        block_.fill(0);
        block_[kDigest] = 0x80;
        constexpr std::uint32_t bits = (kBlock + kDigest) * 8;
        block_[kBlock - 2] = static_cast<std::uint8_t>(bits >> 8);
        block_[kBlock - 1] = static_cast<std::uint8_t>(bits);
    }
    hmac_sha1(const hmac_sha1&) = delete;
    hmac_sha1& operator=(const hmac_sha1&) = delete;
    ~hmac_sha1() {
        OPENSSL_cleanse(key_.data(), key_.size());
        OPENSSL_cleanse(inner_.data(), sizeof inner_);
        OPENSSL_cleanse(outer_.data(), sizeof outer_);
        OPENSSL_cleanse(block_.data(), block_.size());
        OPENSSL_cleanse(out_.data(), sizeof out_);
        OPENSSL_cleanse(&ctx_, sizeof ctx_);
    }

    // HMAC of the message a followed by b.
    void of(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b,
            std::uint8_t* digest) {
        SHA1_Init(&ctx_);
        load(inner_);
        ctx_.Nl = kBlock * 8;  // the pad block is already in the state
        SHA1_Update(&ctx_, a.data(), a.size());
        SHA1_Update(&ctx_, b.data(), b.size());
        SHA1_Final(digest, &ctx_);
        finish(outer_, digest);
    }

    // HMAC of a 20-byte message (the previous round's digest), in place.
    void round(std::uint8_t* digest) {
        finish(inner_, digest);
        finish(outer_, digest);
    }

  private:
    using state = std::array<SHA_LONG, 5>;

    void hash_pad(std::uint8_t pad, state& h) {
        for (std::size_t i = 0; i < kBlock; ++i) {
            block_[i] = key_[i] ^ pad;
        }
        SHA1_Init(&ctx_);
        SHA1_Update(&ctx_, block_.data(), kBlock);
        h = {ctx_.h0, ctx_.h1, ctx_.h2, ctx_.h3, ctx_.h4};
    }

    void load(const state& h) {
        ctx_.h0 = h[0];
        ctx_.h1 = h[1];
        ctx_.h2 = h[2];
        ctx_.h3 = h[3];
        ctx_.h4 = h[4];
    }

    // The hash of the 64 bytes behind `h` followed by the 20 at `digest`.
    void finish(const state& h, std::uint8_t* digest) {
        std::copy_n(digest, kDigest, block_.begin());
        load(h);
        SHA1_Transform(&ctx_, block_.data());
        out_ = {ctx_.h0, ctx_.h1, ctx_.h2, ctx_.h3, ctx_.h4};
        for (std::size_t i = 0; i < out_.size(); ++i) {
            for (std::size_t k = 0; k < 4; ++k) {
                digest[4 * i + k] = static_cast<std::uint8_t>(out_[i] >> (24 - 8 * k));
            }
        }
    }

    std::array<std::uint8_t, kBlock> key_{};
    state inner_{};
    state outer_{};
    std::array<std::uint8_t, kBlock> block_{};
    state out_{};
    SHA_CTX ctx_{};
};

// An in-memory connection, closed when it goes.
struct memory_db {
    sqlite3* db = nullptr;
    memory_db() { sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr); }
    memory_db(const memory_db&) = delete;
    memory_db& operator=(const memory_db&) = delete;
    ~memory_db() { sqlite3_close_v2(db); }

    std::optional<std::string> text(const char* sql) const {
        sqlite3_stmt* stmt = nullptr;
        std::optional<std::string> value;
        if (db != nullptr && sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0) != nullptr) {
            value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        }
        sqlite3_finalize(stmt);
        return value;
    }
};

std::optional<std::uint32_t> ask_kdf_iterations() {
    const memory_db db;
    const auto version = db.text("PRAGMA cipher_version");
    // Version 4 changed the default derivation (HMAC-SHA512); only the
    // SHA-1 one of version 3 is done here.
    if (!version || !version->starts_with("3.")) {
        return std::nullopt;
    }
    const auto iterations = db.text("PRAGMA cipher_default_kdf_iter");
    if (!iterations) {
        return std::nullopt;
    }
    try {
        const unsigned long n = std::stoul(*iterations);
        if (n >= 1 && n <= 100'000'000) {
            return static_cast<std::uint32_t>(n);
        }
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// Block `index` of the output (at most 20 bytes of it, into `out`).
void derive_block(std::string_view password, std::span<const std::uint8_t> salt,
                  std::uint32_t iterations, std::uint32_t index, std::span<std::uint8_t> out) {
    hmac_sha1 mac(password);
    const std::array<std::uint8_t, 4> be = {
        static_cast<std::uint8_t>(index >> 24), static_cast<std::uint8_t>(index >> 16),
        static_cast<std::uint8_t>(index >> 8), static_cast<std::uint8_t>(index)};
    wiped_bytes<kDigest> u;
    wiped_bytes<kDigest> t;
    mac.of(salt, be, u.b.data());
    t.b = u.b;
    for (std::uint32_t i = 1; i < iterations; ++i) {
        mac.round(u.b.data());
        for (std::size_t k = 0; k < kDigest; ++k) {
            t.b[k] ^= u.b[k];
        }
    }
    std::copy_n(t.b.begin(), out.size(), out.begin());
}

}  // namespace

void pbkdf2_hmac_sha1(std::string_view password, std::span<const std::uint8_t> salt,
                      std::uint32_t iterations, std::span<std::uint8_t> out) {
    // The blocks are independent and each is a chain of hashes that waits on
    // itself, so the later blocks run on threads of their own.
    std::vector<std::jthread> helpers;      // joined however this ends
    helpers.reserve(out.size() / kDigest);  // no reallocation once threads run
    for (std::uint32_t index = 2; std::size_t{index - 1} * kDigest < out.size(); ++index) {
        const auto part = out.subspan((index - 1) * kDigest)
                              .first(std::min(kDigest, out.size() - (index - 1) * kDigest));
        try {
            helpers.emplace_back(derive_block, password, salt, iterations, index, part);
        } catch (const std::system_error&) {
            derive_block(password, salt, iterations, index, part);  // no thread to be had
        }
    }
    if (!out.empty()) {
        derive_block(password, salt, iterations, 1, out.first(std::min(kDigest, out.size())));
    }
    for (auto& t : helpers) {
        t.join();
    }
}

secret_text::secret_text(secret_text&& other) noexcept : text_(std::move(other.text_)) {
    OPENSSL_cleanse(other.text_.data(), other.text_.size());
}

secret_text::~secret_text() {
    OPENSSL_cleanse(text_.data(), text_.size());
}

std::optional<std::uint32_t> sqlcipher_kdf_iterations() {
    static const std::optional<std::uint32_t> iterations = ask_kdf_iterations();
    return iterations;
}

std::optional<secret_text> sqlcipher_raw_key(const std::filesystem::path& file,
                                             std::string_view password) {
    const auto iterations = sqlcipher_kdf_iterations();
    if (!iterations) {
        return std::nullopt;
    }
    std::array<std::uint8_t, kSaltBytes> salt{};
    {
        std::ifstream in(file, std::ios::binary);
        in.read(reinterpret_cast<char*>(salt.data()), salt.size());
        if (in.gcount() != static_cast<std::streamsize>(salt.size())) {
            return std::nullopt;  // a new or empty file: the library makes its salt
        }
    }
    wiped_bytes<kKeyBytes> key;
    pbkdf2_hmac_sha1(password, salt, *iterations, key.b);
    static constexpr char kHex[] = "0123456789abcdef";
    secret_text raw(2 * kKeyBytes + 3);
    std::string& s = raw.text();
    s[0] = 'x';
    s[1] = '\'';
    for (std::size_t i = 0; i < kKeyBytes; ++i) {
        s[2 + 2 * i] = kHex[key.b[i] >> 4];
        s[3 + 2 * i] = kHex[key.b[i] & 0xF];
    }
    s.back() = '\'';
    return raw;
}

}  // namespace pixora
