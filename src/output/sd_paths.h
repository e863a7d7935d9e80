// The output file set: for a chosen file S, controller j (0-based) writes
// B/(j+1)/N, where B is S without its extension and N is S's file name
// ("D:/card/0.bin" gives B = "D:/card/0" and N = "0.bin").
#pragma once

#include <filesystem>

namespace pixora {

class sd_file_set {
  public:
    // Throws sd_error when S has no file name.
    explicit sd_file_set(const std::filesystem::path& chosen);
    // The same file name N under another folder B (the staging folder).
    sd_file_set(std::filesystem::path base, std::filesystem::path name)
        : base_(std::move(base)), name_(std::move(name)) {}

    const std::filesystem::path& base() const { return base_; }
    const std::filesystem::path& name() const { return name_; }
    std::filesystem::path folder(int controller_index) const;
    std::filesystem::path file(int controller_index) const;

  private:
    std::filesystem::path base_;
    std::filesystem::path name_;
};

// Makes `folder` an existing directory, removing a plain file in its way.
void ensure_folder(const std::filesystem::path& folder);

}  // namespace pixora
