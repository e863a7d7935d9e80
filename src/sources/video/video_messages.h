// What the video source tells the user, in the three interface languages.
// "{}" marks are filled in order (project/language.h).
#pragma once

#include "project/language.h"

namespace pixora::video_text {

// The file name, then FFmpeg's own words for the cause.
inline constexpr tr_text cannot_open{"无法打开视频文件“{}”：{}",
                                     "Cannot open the video file '{}': {}",
                                     "無法打開視頻文件「{}」：{}"};
inline constexpr tr_text cannot_read_streams{"无法读取视频文件“{}”的数据流：{}",
                                             "Cannot read the streams of the video file '{}': {}",
                                             "無法讀取視頻文件「{}」的數據流：{}"};
// The codec, then the file.
inline constexpr tr_text no_decoder{"没有能解码 {} 视频的解码器（{}）",
                                    "No decoder is available for the video codec '{}' of {}",
                                    "沒有能解碼 {} 視頻的解碼器（{}）"};
// The codec, the file, FFmpeg's words.
inline constexpr tr_text cannot_open_decoder{"无法打开 {} 解码器（{}）：{}",
                                             "Cannot open the {} decoder of {}: {}",
                                             "無法打開 {} 解碼器（{}）：{}"};
inline constexpr tr_text changed_while_open{"视频文件“{}”在打开期间被改动了",
                                            "The video file '{}' changed while it was open",
                                            "視頻文件「{}」在打開期間被改動了"};
inline constexpr tr_text no_picture{
    "文件“{}”中没有画面（只有声音），无法采集",
    "The file '{}' holds no picture (sound only): nothing to capture",
    "文件「{}」中沒有畫面（只有聲音），無法採集"};
// The time of the start mark, then the file.
inline constexpr tr_text cannot_reach_start{
    "无法定位到开始标记 {}（{}），没有采集任何画面",
    "Cannot go to the start mark at {} in '{}': nothing was captured",
    "無法定位到開始標記 {}（{}），沒有採集任何畫面"};
// The picture's width, height and pixel format.
inline constexpr tr_text cannot_convert{"无法转换 {} x {} 像素、格式为 {} 的画面",
                                        "Cannot convert pictures of {} x {} in the pixel format {}",
                                        "無法轉換 {} x {} 像素、格式為 {} 的畫面"};
inline constexpr tr_text damaged_picture{"视频中有一帧画面没有尺寸或像素格式",
                                         "The video holds a picture without size or pixel format",
                                         "視頻中有一幀畫面沒有尺寸或像素格式"};

// Screen recording. The text as typed.
inline constexpr tr_text bad_screen_position{
    "屏幕位置“{}”不是以像素计的 左,上（例如 100,10）",
    "The screen position '{}' is not left,top in pixels (for example 100,10)",
    "屏幕位置「{}」不是以像素計的 左,上（例如 100,10）"};
inline constexpr tr_text bad_screen_size{
    "屏幕大小“{}”不是以像素计的 宽x高（例如 320x240）",
    "The screen size '{}' is not width x height in pixels (for example 320x240)",
    "屏幕大小「{}」不是以像素計的 寬x高（例如 320x240）"};
inline constexpr tr_text no_display{"没有可录制的 X11 显示：未设置 DISPLAY",
                                    "There is no X11 display to record: DISPLAY is not set",
                                    "沒有可錄製的 X11 顯示：未設置 DISPLAY"};
// The region's size, its offset, the display, FFmpeg's words.
inline constexpr tr_text cannot_record_region{
    "无法录制屏幕区域 {}（位于 {}，X11 显示“{}”）：{}。请检查显示是否在运行、区域是否在屏幕上。",
    "Cannot record the screen region {} at {} of the X11 display '{}': {}. Check that the "
    "display is running and the region lies on it.",
    "無法錄製屏幕區域 {}（位於 {}，X11 顯示「{}」）：{}。請檢查顯示是否在運行、區域是否在屏幕上。"};

}  // namespace pixora::video_text
