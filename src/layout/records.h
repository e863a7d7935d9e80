// Plain value records shared by every part of the layout model: a lamp and
// its grid cell, its address, colours, pointer gestures and the drawing
// surface geometry. All of them are copied whole.
#pragma once

#include <cstdint>

namespace pixora {

// 32-bit ARGB: alpha in the top byte, then red, green, blue.
using argb = std::uint32_t;

constexpr argb make_argb(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    return (argb{a} << 24) | (argb{r} << 16) | (argb{g} << 8) | argb{b};
}
constexpr std::uint8_t argb_alpha(argb c) {
    return static_cast<std::uint8_t>(c >> 24);
}
constexpr std::uint8_t argb_red(argb c) {
    return static_cast<std::uint8_t>(c >> 16);
}
constexpr std::uint8_t argb_green(argb c) {
    return static_cast<std::uint8_t>(c >> 8);
}
constexpr std::uint8_t argb_blue(argb c) {
    return static_cast<std::uint8_t>(c);
}

struct point_f {
    float x = 0;
    float y = 0;
    friend bool operator==(const point_f&, const point_f&) = default;
};

struct point_i {
    int x = 0;
    int y = 0;
    friend bool operator==(const point_i&, const point_i&) = default;
};

// A grid position; -1 in either field means "no cell".
struct mouse_infoClass {
    std::int64_t h = -1;  // row
    std::int64_t w = -1;  // column
    friend bool operator==(const mouse_infoClass&, const mouse_infoClass&) = default;
};

// Lamp address: controller number (1-based), port and pixel (0-based); -1 = none.
// Also serves as a controller's fill cursor.
struct lamp_address {
    std::int32_t tcontoller_n = -1;
    std::int32_t port_n = -1;
    std::int32_t pix = -1;
    bool is_set() const { return tcontoller_n != -1 && port_n != -1 && pix != -1; }
    friend bool operator==(const lamp_address&, const lamp_address&) = default;
};

struct color_list_class {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;
    std::uint8_t W = 0;
    friend bool operator==(const color_list_class&, const color_list_class&) = default;
};

// One grid cell, and the same record as held in a controller's port slot.
struct z_back_array_class {
    std::int32_t cir_count = 0;
    point_f dot;
    mouse_infoClass dot_true{0, 0};
    argb dotcolor = 0;
    color_list_class dis_clor;
    std::uint8_t level = 0;
    bool display = false;
    bool sel_bool = false;
    bool Invalid = false;
    bool has_cir = false;
    lamp_address t_array_num;

    // A port slot holds no lamp when its row or column is -1.
    bool is_empty_slot() const { return dot_true.h == -1 || dot_true.w == -1; }
    friend bool operator==(const z_back_array_class&, const z_back_array_class&) = default;
};

// The empty port slot every controller fills its ports with.
z_back_array_class empty_slot();

struct mouse_state_class {
    std::int32_t key = 0;        // 1 = left button, 2 = middle button
    std::int32_t key_count = 0;  // clicks already taken in the gesture
    std::int32_t key_type = 0;   // gesture kind, 0 = none
    friend bool operator==(const mouse_state_class&, const mouse_state_class&) = default;
};

// Active tool of the design canvas; the order is part of the contract.
enum class key_lock : std::uint8_t {
    k_null,
    k_sys,
    k_home,
    k_copy,
    k_cut,
    k_pase,
    k_cx,
    k_cz,
    k_cad,
    k_add_m1,
    k_add_m2,
    k_add_m3,
    k_add_m4,
    k_mk,
    k_select,
    k_aselect,
    k_zl,
    k_del,
};

// Geometry of one drawing surface.
struct z_canvas_class {
    float w_width = 0;
    float w_height = 0;
    std::int32_t can_h = 0;
    std::int32_t can_w = 0;
    std::int32_t h = 4;
    std::int32_t w = 4;
    point_f left_top;
    std::int32_t cir_size = 2;
    double suofang = 1.0;  // -1 fit mode, 0 unit mode, else whole zoom steps
    std::uint8_t jiange = 3;
    std::uint8_t list_RGBWY_p = 0;

    int pitch() const { return 2 * cir_size + jiange; }
    bool fit_mode() const { return suofang == -1.0; }
    bool unit_mode() const { return suofang == 0.0; }
    friend bool operator==(const z_canvas_class&, const z_canvas_class&) = default;
};

}  // namespace pixora
