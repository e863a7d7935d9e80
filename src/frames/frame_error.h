// Failures of the frame file and its helpers. Messages name the file and what
// went wrong, so that the user can act on them.
#pragma once

#include <filesystem>
#include <string>

#include "layout/error.h"
#include "project/language.h"

namespace pixora {

class frame_error : public error {
  public:
    using error::error;
};

// What was done to a file when a system call failed, in the three languages.
namespace file_action {
inline constexpr tr_text map{"映射文件", "map", "映射文件"};
inline constexpr tr_text write_back{"写回文件", "write back", "寫回文件"};
inline constexpr tr_text open{"打开文件", "open", "打開文件"};
inline constexpr tr_text shorten{"截短文件", "shorten", "截短文件"};
inline constexpr tr_text read_size{"读取文件大小", "read the size of", "讀取文件大小"};
inline constexpr tr_text read{"读取文件", "read", "讀取文件"};
inline constexpr tr_text write{"写入文件", "write", "寫入文件"};
inline constexpr tr_text resize{"改变文件大小", "resize", "改變文件大小"};
inline constexpr tr_text flush{"刷新文件", "flush", "刷新文件"};
inline constexpr tr_text close{"关闭文件", "close", "關閉文件"};
}  // namespace file_action

// Throws a frame_error for a failed system call on `file`, with the system's
// reason text for `err` (an errno value).
[[noreturn]] void throw_file_error(const tr_text& action, const std::filesystem::path& file,
                                   int err);

}  // namespace pixora
