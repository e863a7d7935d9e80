/*
 * Holds the three-language message texts of the project and lamp-grid layers, and turns a
 * lamp-grid file problem or any other caught exception into text in the requested language. Each
 * tr_text keeps one text per language, with "{}" placeholders that fill replaces in order from the
 * value list it is given. grid_message picks the text and its values from the problem's kind.
 * cause_of is the entry point for caught exceptions and sends grid errors to grid_message.
 */
#include "editing/project_messages.h"

namespace pixora::project_text {

// Within each constant the three texts take the same number of values in the same order, because
// one value list fills whichever language is picked.
const tr_text kCannotOpen{"无法打开项目 {}：{}", "Cannot open the project {}: {}",
                          "無法打開項目 {}：{}"};
const tr_text kCannotStore{"无法保存项目 {}，项目保持原样：{}",
                           "Cannot store the project {}; it is left as it was: {}",
                           "無法保存項目 {}，項目保持原樣：{}"};
const tr_text kCannotCreate{"无法创建项目 {}：{}", "Cannot create the project {}: {}",
                            "無法創建項目 {}：{}"};
const tr_text kNoProjectFile{"项目文件 {} 不存在", "There is no project file {}",
                             "項目文件 {} 不存在"};
const tr_text kNotAProject{"{} 不是 Pixora 项目数据库（没有 {} 表）",
                           "{} is not a Pixora project database (it has no table {})",
                           "{} 不是 Pixora 項目數據庫（沒有 {} 表）"};
const tr_text kKeyOutOfRange{"项目文件 {} 已损坏：{} 的值 {} 超出范围",
                             "The project file {} is damaged: {} is {}, out of range",
                             "項目文件 {} 已損壞：{} 的值 {} 超出範圍"};
const tr_text kFolderIsAFile{"{} 是一个文件，不是文件夹：无法在那里建立项目文件夹",
                             "{} is a file, not a folder: the project folder cannot be made there",
                             "{} 是一個文件，不是文件夾：無法在那裡建立項目文件夾"};
const tr_text kUndoStateLost{"撤销记录 {} 已不存在", "The undo state {} is gone",
                             "撤銷記錄 {} 已不存在"};
const tr_text kUndoStateDamaged{"撤销记录 {} 已损坏", "The undo state {} is damaged",
                                "撤銷記錄 {} 已損壞"};

namespace {

// The grid texts stay private to this file, so callers reach them only through grid_message.
const tr_text kGridCannotRead{"无法读取灯具网格文件 {}：{}",
                              "Cannot read the lamp grid file {}: {}",
                              "無法讀取燈具網格文件 {}：{}"};
const tr_text kGridCannotWrite{"无法写入灯具网格文件 {}：{}",
                               "Cannot write the lamp grid file {}: {}",
                               "無法寫入燈具網格文件 {}：{}"};
const tr_text kGridLength{
    "灯具网格文件 {} 已损坏：长度为 {} 字节，而网格需要 {} 字节",
    "The lamp grid file {} is damaged: it is {} bytes long, the grid needs {}",
    "燈具網格文件 {} 已損壞：長度為 {} 字節，而網格需要 {} 字節"};
// Takes six values: the file, the row, the column, the address as text, the number of ports and
// the lamps per port.
const tr_text kGridOutside{
    "灯具网格文件 {} 已损坏：第 {} 行第 {} 列的灯的地址 {} 超出 {} 个端口、每端口 {} 个灯的范围",
    "The lamp grid file {} is damaged: the lamp in row {}, column {} has the address {}, outside "
    "{} ports of {} lamps",
    "燈具網格文件 {} 已損壞：第 {} 行第 {} 列的燈的地址 {} 超出 {} 個端口、每端口 {} 個燈的範圍"};
// The values go in as first_row and first_col, then row and col, then the address both lamps
// share.
const tr_text kGridTwice{
    "灯具网格文件 {} 已损坏：第 {} 行第 {} 列和第 {} 行第 {} 列的灯的地址都是 {}",
    "The lamp grid file {} is damaged: the lamps in row {}, column {} and in row {}, column {} "
    "both have the address {}",
    "燈具網格文件 {} 已損壞：第 {} 行第 {} 列和第 {} 行第 {} 列的燈的地址都是 {}"};

// Writes the address as "(tcontoller_n, port_n, pix)", so {1, 0, 17} gives "(1, 0, 17)".
std::string address_text(const lamp_address& a) {
    return "(" + std::to_string(a.tcontoller_n) + ", " + std::to_string(a.port_n) + ", " +
           std::to_string(a.pix) + ")";
}

}  // namespace

std::string grid_message(const grid_file_problem& p, language l) {
    using kind = grid_file_problem::kind;
    // The path is converted once and used by every case, including the fallback at the end.
    const std::string file = p.file.string();
    switch (p.what) {
        case kind::cannot_read:
            // The cause text is passed on unchanged as the second value.
            return fill(kGridCannotRead, l, {file, p.cause});
        case kind::cannot_write:
            return fill(kGridCannotWrite, l, {file, p.cause});
        case kind::wrong_length:
            // The actual byte count goes before the expected one, in the same order as the text.
            return fill(kGridLength, l,
                        {file, std::to_string(p.length), std::to_string(p.expected)});
        case kind::address_outside:
            return fill(
                kGridOutside, l,
                {file, std::to_string(p.row), std::to_string(p.col), address_text(p.address),
                 std::to_string(p.ports), std::to_string(p.slots)});
        case kind::address_twice:
            return fill(kGridTwice, l,
                        {file, std::to_string(p.first_row), std::to_string(p.first_col),
                         std::to_string(p.row), std::to_string(p.col), address_text(p.address)});
    }
    // Reached when p.what matches none of the cases above, in which case the caller gets only the
    // path.
    return file;
}

std::string cause_of(const std::exception& e, language l) {
    // A grid error carries a structured problem, so it is worded here in the requested language
    // instead of by message_in.
    if (const auto* g = dynamic_cast<const grid_file_error*>(&e)) {
        return grid_message(g->problem(), l);
    }
    // Every other exception is worded by message_in.
    return message_in(e, l);
}

}  // namespace pixora::project_text
