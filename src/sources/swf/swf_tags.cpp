/*
 * Turns tag codes into readable names for error messages by a linear search of a fixed table, with
 * a plain numeric form for codes not in it.
 */
#include "sources/swf/swf_tags.h"

#include <array>
#include <utility>

namespace pixora {

namespace {

// The lookup scans every entry, so order does not matter; the array size must be raised with each
// added pair, as more initializers than 31 do not compile.
constexpr std::array<std::pair<std::uint16_t, const char*>, 31> tag_names{{
    {0, "End"},
    {1, "ShowFrame"},
    {2, "DefineShape"},
    {4, "PlaceObject"},
    {5, "RemoveObject"},
    {6, "DefineBits"},
    {8, "JPEGTables"},
    {9, "SetBackgroundColor"},
    {10, "DefineFont"},
    {11, "DefineText"},
    {12, "DoAction"},
    {20, "DefineBitsLossless"},
    {21, "DefineBitsJPEG2"},
    {22, "DefineShape2"},
    {26, "PlaceObject2"},
    {28, "RemoveObject2"},
    {32, "DefineShape3"},
    {33, "DefineText2"},
    {35, "DefineBitsJPEG3"},
    {36, "DefineBitsLossless2"},
    {37, "DefineEditText"},
    {39, "DefineSprite"},
    {43, "FrameLabel"},
    {46, "DefineMorphShape"},
    {48, "DefineFont2"},
    {69, "FileAttributes"},
    {70, "PlaceObject3"},
    {75, "DefineFont3"},
    {83, "DefineShape4"},
    {84, "DefineMorphShape2"},
    {90, "DefineBitsJPEG4"},
}};

}  // namespace

// Example: 32 gives "DefineShape3 (tag 32)", 77 gives "tag 77".
std::string swf_tag_name(std::uint16_t code) {
    for (const auto& [c, name] : tag_names) {
        if (c == code) {
            return std::string(name) + " (tag " + std::to_string(code) + ")";
        }
    }
    return "tag " + std::to_string(code);
}

}  // namespace pixora
