// What the colour-effect, show-file and capture sources tell the user, in the
// three interface languages. "{}" marks are filled in order (project/language.h).
#pragma once

#include "project/language.h"

namespace pixora::source_text {

// Colour files: the file first, then the values named.
inline constexpr tr_text colour_not_a_file{
    "颜色文件“{}”不是 Pixora 颜色文件：第一行应为“{}”",
    "The colour file \"{}\" is not a Pixora colour file: its first line should read \"{}\"",
    "顏色文件「{}」不是 Pixora 顏色文件：第一行應為「{}」"};
// The file's version, then ours.
inline constexpr tr_text colour_newer{
    "颜色文件“{}”由较新版本的 Pixora 写出（颜色文件版本 {}），本版本只能读取版本 {}",
    "The colour file \"{}\" was written by a newer Pixora (colour file version {}); this version "
    "reads version {}",
    "顏色文件「{}」由較新版本的 Pixora 寫出（顏色文件版本 {}），本版本只能讀取版本 {}"};
// The line number, then the line as found.
inline constexpr tr_text colour_bad_line{
    "颜色文件“{}”第 {} 行：应为四个 0-255 的数（红 绿 蓝 白），实际为 {}",
    "The colour file \"{}\", line {}: expected four numbers 0-255 (red green blue white), found {}",
    "顏色文件「{}」第 {} 行：應為四個 0-255 的數（紅 綠 藍 白），實際為 {}"};
inline constexpr tr_text colour_too_many{"颜色文件“{}”中的颜色多于 {} 个",
                                         "The colour file \"{}\" holds more than {} colours",
                                         "顏色文件「{}」中的顏色多於 {} 個"};
// The size, then the most a sequence takes.
inline constexpr tr_text colour_too_long{
    "颜色文件“{}”长 {} 字节，超过颜色序列所能容纳的 {} 字节",
    "The colour file \"{}\" is {} bytes long, more than a colour sequence can take ({} bytes)",
    "顏色文件「{}」長 {} 字節，超過顏色序列所能容納的 {} 字節"};

// Show files: the file first.
inline constexpr tr_text show_too_short{
    "节目文件“{}”只有 {} 字节，不足节目文件 14 字节的文件头",
    "The show file \"{}\" is {} bytes long, too short for the 14-byte header of a show file",
    "節目文件「{}」只有 {} 字節，不足節目文件 14 字節的文件頭"};
inline constexpr tr_text show_no_pictures{
    "节目文件“{}”中没有画面", "The show file \"{}\" holds no pictures", "節目文件「{}」中沒有畫面"};
// Width and height.
inline constexpr tr_text show_empty_pictures{
    "节目文件“{}”的画面为 {} x {} 像素，文件已损坏或不是节目文件",
    "The show file \"{}\" has pictures of {} x {} pixels; it is damaged or not a show file",
    "節目文件「{}」的畫面為 {} x {} 像素，文件已損壞或不是節目文件"};
// Width, height, the longest side and the most pixels taken.
inline constexpr tr_text show_too_large{
    "节目文件“{}”的画面为 {} x {} 像素，超过可导入的大小（每边最多 {}，共最多 {} 像素）",
    "The show file \"{}\" has pictures of {} x {} pixels, larger than Pixora imports (at most {} "
    "on a side and {} pixels)",
    "節目文件「{}」的畫面為 {} x {} 像素，超過可導入的大小（每邊最多 {}，共最多 {} 像素）"};
// Pictures, width, height, bytes needed, bytes held.
inline constexpr tr_text show_cut_short{
    "节目文件“{}”声明有 {} 幅 {} x {} 像素的画面（{} 字节），但只有 {} 字节画面数据；"
    "文件被截断或已损坏",
    "The show file \"{}\" promises {} pictures of {} x {} pixels ({} bytes) but holds only {} "
    "bytes of picture data; the file is cut short or damaged",
    "節目文件「{}」聲明有 {} 幅 {} x {} 像素的畫面（{} 字節），但只有 {} 字節畫面數據；"
    "文件被截斷或已損壞"};
// The picture's number.
inline constexpr tr_text show_shrank{
    "节目文件“{}”在读取时变短了，缺少第 {} 幅画面",
    "The show file \"{}\" became shorter while it was read; picture {} is missing",
    "節目文件「{}」在讀取時變短了，缺少第 {} 幅畫面"};

// Where a capture stores its frames.
inline constexpr tr_text no_project{"没有打开的项目可以保存帧",
                                    "No project is open to store frames in",
                                    "沒有打開的項目可以保存幀"};
inline constexpr tr_text project_closed{
    "此来源保存帧的项目已关闭，采集已停止",
    "The project this source was storing frames in is no longer open; the capture stopped",
    "此來源保存幀的項目已關閉，採集已停止"};
// The source's columns and rows, then the project's.
inline constexpr tr_text grid_changed{
    "此来源按 {} x {} 的网格准备，但项目的网格为 {} x {}；请重新打开此窗口",
    "The source is prepared for a grid of {} x {} cells but the project has {} x {}; reopen the "
    "source window",
    "此來源按 {} x {} 的網格準備，但項目的網格為 {} x {}；請重新打開此窗口"};

}  // namespace pixora::source_text
