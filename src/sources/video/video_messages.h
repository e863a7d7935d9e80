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

}  // namespace pixora::video_text
