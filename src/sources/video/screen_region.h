// The screen rectangle of the screen-region source and the texts of its two
// boxes: the offset as "left,top" and the size as "widthxheight".
#pragma once

#include <string>
#include <string_view>

namespace pixora {

struct screen_rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The region window's client area, one pixel in from its frame.
screen_rect region_of_window(int client_w, int client_h, int window_left, int window_top);

std::string offset_text(const screen_rect& r);  // "51,81"
std::string size_text(const screen_rect& r);    // "300x200"

// Read the boxes back; throw video_error naming the expected form when the
// text is not two whole numbers (sizes 1 ... 16384, offsets 0 ... 65535).
void parse_offset(std::string_view text, screen_rect& r);
void parse_size(std::string_view text, screen_rect& r);

}  // namespace pixora
