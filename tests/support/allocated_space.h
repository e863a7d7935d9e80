// Space a file system holds for a file beyond its last block. Room reserved
// ahead of writing for more bytes than were written stays taken after the
// file is closed, so writers that reserve must come out at exactly zero.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>

namespace pixora::test {

inline std::int64_t blocks_beyond_end(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        throw std::runtime_error("cannot stat " + file.string());
    }
    const std::int64_t block = 4096;
    const std::int64_t needed = (st.st_size + block - 1) / block * block;
    const std::int64_t held = std::int64_t{st.st_blocks} * 512;
    return held > needed ? (held - needed) / block : 0;
}

}  // namespace pixora::test
