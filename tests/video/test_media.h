// Test videos and pictures, made once per test run with the ffmpeg command-
// line tool from its generated sources, and helpers to read picture colours.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "layout/bitmap_view.h"

namespace pixora::test {

// The path of a generated file by name, such as "numbered.mp4" or "still.png";
// made on first use. Fails the test when ffmpeg cannot make it.
std::filesystem::path media(const std::string& name);
// A scratch folder shared by the tests of this run.
const std::filesystem::path& media_dir();

// Every picture of a "numbered" clip is one solid colour that encodes its
// frame number n: red 8 + 16 (n mod 16), green 8 + 16 (n div 16), blue 128.
// Returns -1 when the centre pixel is no such colour.
int frame_number(const bitmap_view& picture);

// Whether a pixel is within `tolerance` of the colour in each channel.
bool near_colour(argb pixel, int r, int g, int b, int tolerance = 12);
std::string describe(argb pixel);

}  // namespace pixora::test
