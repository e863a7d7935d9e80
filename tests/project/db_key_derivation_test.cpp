// Checks the project's PBKDF2-HMAC-SHA1 routine against fixed vectors and against OpenSSL. It then
// checks that the raw key it derives for an SQLCipher file opens that file just as the library's
// own password derivation does. The define comes first so that sqlite3.h, wherever it is included,
// declares sqlite3_key. The keyed_database fixture builds a one-row encrypted file through
// sqlite_db. The tests then read and write that file by raw key, by password and with wrong keys,
// and time how long a locked file takes to be refused.
#define SQLITE_HAS_CODEC 1
#include "project/db_key_derivation.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <vector>

#include "project/db_error.h"
#include "project/sqlite_db.h"
#include "support/temp_dir.h"

namespace pixora {
namespace {

namespace fs = std::filesystem;

// Lowercase hex, two digits per byte with the high nibble first, so the byte 0x3d becomes "3d",
// the same form as the expected strings.
std::string hex(const std::vector<std::uint8_t>& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string s;
    for (const std::uint8_t b : bytes) {
        s += digits[b >> 4];
        s += digits[b & 0xF];
    }
    return s;
}

// Copies each character as one byte, embedded zero bytes included, so "sa\0lt" keeps its length of
// five.
std::vector<std::uint8_t> bytes_of(std::string_view s) {
    return {s.begin(), s.end()};
}

// The routine takes its output length from the buffer it is handed, so out is sized to length
// first.
std::vector<std::uint8_t> ours(std::string_view password, std::string_view salt,
                               std::uint32_t iterations, std::size_t length) {
    std::vector<std::uint8_t> out(length);
    pbkdf2_hmac_sha1(password, bytes_of(salt), iterations, out);
    return out;
}

// Same inputs through OpenSSL; every size is narrowed to int because its signature takes int,
// which the small test sizes allow.
std::vector<std::uint8_t> openssls(std::string_view password, std::string_view salt,
                                   std::uint32_t iterations, std::size_t length) {
    std::vector<std::uint8_t> out(length);
    PKCS5_PBKDF2_HMAC_SHA1(password.data(), static_cast<int>(password.size()),
                           reinterpret_cast<const unsigned char*>(salt.data()),
                           static_cast<int>(salt.size()), static_cast<int>(iterations),
                           static_cast<int>(length), out.data());
    return out;
}

TEST(KeyDerivation, Pbkdf2MatchesThePublishedVectors) {
    using namespace std::string_view_literals;
    struct vector_case {
        std::string_view password, salt;
        std::uint32_t iterations;
        std::size_t length;
        std::string expected;
    };
    // RFC 6070.
    const vector_case cases[] = {
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {"pass\0word"sv, "sa\0lt"sv, 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hex(ours(c.password, c.salt, c.iterations, c.length)), c.expected)
            << c.iterations << " rounds of \"" << c.password << "\"";
    }
}

// Covers what the vectors miss: a password longer than the 64-byte HMAC block, one exactly that
// long, an odd round count, and output lengths that are not whole 20-byte SHA-1 outputs.
TEST(KeyDerivation, Pbkdf2AgreesWithOpenSslWhereTheVectorsDoNotReach) {
    const std::string long_password(100, 'k');  // longer than a block: hashed first
    const std::string block_password(64, 'b');  // exactly a block: used as it is
    const std::string salt16 = "0123456789abcdef";
    struct agree_case {
        std::string_view password;
        std::uint32_t iterations;
        std::size_t length;
    };
    const agree_case cases[] = {
        {long_password, 1000, 32}, {block_password, 999, 32}, {"", 3, 41}, {"40915283", 640, 32}};
    for (const auto& c : cases) {
        EXPECT_EQ(hex(ours(c.password, salt16, c.iterations, c.length)),
                  hex(openssls(c.password, salt16, c.iterations, c.length)))
            << c.password.size() << "-byte password, " << c.length << " bytes";
    }
}

// Reads the one row through the library's own key derivation.
std::optional<std::string> read_with_library_key(const fs::path& file, const std::string& pass) {
    // Gives nothing if opening, keying, preparing or stepping fails, so a wrong key shows as an
    // empty result and not as a throw; the statement is finalized and the handle closed on every
    // path.
    sqlite3* db = nullptr;
    std::optional<std::string> value;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_key(db, pass.data(), static_cast<int>(pass.size())) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT v FROM t", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close_v2(db);
    return value;
}

std::string file_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A database of one row, encrypted with the library's own key derivation.
struct keyed_database {
    // Members are initialized in declaration order before this body runs, so dir exists before
    // file is built from it, and file and pass are ready here; created is destroyed when the
    // constructor returns.
    keyed_database() {
        sqlite_db created(file, pass, open_mode::create);
        created.exec("CREATE TABLE t (v TEXT)");
        created.exec("INSERT INTO t VALUES ('made')");
    }
    const test::temp_dir dir;
    const fs::path file = dir.path() / "keyed.cc";
    const std::string pass = "40915283";
};

TEST(KeyDerivation, TheDerivedKeyOpensWhatTheLibraryEncryptedAndTheLibraryReadsWhatItWrites) {
    // The raw-key checks below depend on the linked library deriving keys as its version 3 did, so
    // they stop here if it does not.
    ASSERT_TRUE(sqlcipher_kdf_iterations()) << "the linked SQLCipher derives keys unlike version 3";
    const keyed_database k;
    const fs::path& file = k.file;
    const std::string& pass = k.pass;
    const auto raw = sqlcipher_raw_key(file, pass);
    ASSERT_TRUE(raw);
    // 67 characters: the two of x', 64 hex digits for a 32-byte key, and the closing quote.
    EXPECT_EQ(raw->text().size(), 67u);
    EXPECT_TRUE(raw->text().starts_with("x'"));
    {
        // The raw key alone, with no password, reads the file.
        sqlite3* db = nullptr;
        // The raw key writes 'changed', so the two reads after this block, by password through the
        // library and through sqlite_db, prove that both routes reach the same key.
        ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_key(db, raw->text().data(), static_cast<int>(raw->text().size())),
                  SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "UPDATE t SET v = 'changed'", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close_v2(db);
    }
    EXPECT_EQ(read_with_library_key(file, pass), "changed");
    {
        sqlite_db opened(file, pass);
        auto stmt = opened.prepare("SELECT v FROM t");
        ASSERT_TRUE(stmt.step());
        EXPECT_EQ(stmt.column_text(0), "changed");
    }

    // Snapshot of the file so that refused opens, in the default mode and in read_only, can be
    // shown to leave every byte as it was.
    const std::string before = file_bytes(file);
    EXPECT_THROW(sqlite_db(file, std::string("wrong")), db_error);
    EXPECT_THROW(sqlite_db(file, std::string("wrong"), open_mode::read_only), db_error);
    EXPECT_EQ(file_bytes(file), before) << "a refused password changed the file";
}

// A key the file refuses shows as "not a database" at the first read; that
// answer, and only that one, sends an open on to the library's derivation.
TEST(KeyDerivation, AWrongRawKeyIsRefusedAsNotADatabase) {
    const keyed_database k;
    // Built in the same 67-character x'...' shape as the derived key checked above.
    const std::string zeros = "x'" + std::string(64, '0') + "'";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(k.file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_key(db, zeros.data(), static_cast<int>(zeros.size())), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr),
              SQLITE_NOTADB);
    sqlite3_close_v2(db);
}

TEST(KeyDerivation, ABusyDatabaseIsReportedAfterOneWaitNotTwo) {
    const keyed_database k;
    // The holder's exclusive transaction makes the second open wait out the busy timeout and then
    // fail.
    sqlite_db holder(k.file, k.pass);
    holder.exec("BEGIN EXCLUSIVE");
    const auto start = std::chrono::steady_clock::now();
    try {
        sqlite_db second(k.file, k.pass);
        ADD_FAILURE() << "opened a database another connection holds exclusively";
    } catch (const db_error& e) {
        EXPECT_NE(std::string(e.what()).find("locked"), std::string::npos) << e.what();
    }
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    // One busy wait, not a second one through the library's own derivation.
    EXPECT_LT(waited.count(), kBusyTimeoutMs * 3 / 2);
    // Ends the exclusive transaction before holder and the fixture go out of scope.
    holder.exec("ROLLBACK");
}

TEST(KeyDerivation, AFileWithoutASaltGetsNoRawKey) {
    const test::temp_dir dir;
    const fs::path empty = dir.path() / "empty.cc";
    const fs::path short_file = dir.path() / "short.cc";
    std::ofstream(empty).close();
    // Fifteen bytes; like the empty file and the path that does not exist, it must give no raw key
    // at all.
    std::ofstream(short_file) << "fifteen bytes!!";
    EXPECT_FALSE(sqlcipher_raw_key(empty, "pass"));
    EXPECT_FALSE(sqlcipher_raw_key(short_file, "pass"));
    EXPECT_FALSE(sqlcipher_raw_key(dir.path() / "missing.cc", "pass"));
}

}  // namespace
}  // namespace pixora
