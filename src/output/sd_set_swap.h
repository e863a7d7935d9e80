// The SD files of one write are a set: the controllers play them together,
// so they are replaced together. The new set is written into "<B>.staged"
// beside the output folder B; the entries of B it does not replace (other
// controllers' folders, files of the user's) are linked into it; then one
// exchange of the two folders puts it in place and the old set is removed.
// A crash leaves B holding the old set or the new one, never a mix.
//
// A file system that cannot exchange two folders (the FAT of an SD card) gets
// two renames instead, B to "<B>.previous" and the new set to B; should a
// crash come between them, the next write puts "<B>.previous" back first.
#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace pixora {

class sd_set_staging {
  public:
    // Mends what an interrupted write left beside B, then makes the staging
    // folder afresh. Throws io_error or sd_error.
    explicit sd_set_staging(std::filesystem::path base);
    // Removes the staging folder unless the set landed.
    ~sd_set_staging();
    sd_set_staging(const sd_set_staging&) = delete;
    sd_set_staging& operator=(const sd_set_staging&) = delete;

    // Where the new set is written: the staging folder.
    const std::filesystem::path& folder() const { return staging_; }
    // Puts the staged set in place of B. `replaced` names the entries of B
    // the new set stands for (its controller folders); every other entry of B
    // is kept.
    void land(const std::set<std::string>& replaced);

  private:
    void keep_other_entries(const std::set<std::string>& replaced);
    void swap_in();
    void swap_by_renames();

    std::filesystem::path base_;
    std::filesystem::path staging_;
    std::filesystem::path previous_;
    bool landed_ = false;
};

}  // namespace pixora
