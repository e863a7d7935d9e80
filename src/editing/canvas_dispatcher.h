// Everything the pointer and the design toolbar do on the design canvas, as a
// state machine fed with (button, integer point) events. The window forwards
// its events here and shows the bitmaps, texts and pressed buttons it reports.
#pragma once

#include <functional>
#include <string>

#include "editing/modules.h"
#include "editing/selection_mirror.h"
#include "editing/workspace.h"
#include "layout/bitmap_view.h"

namespace pixora {

enum class mouse_button { left, middle, right };

// Which toolbar buttons show pressed for the tool in force.
struct pressed_buttons {
    bool add = false;
    bool module = false;
    bool select = false;
    bool mirror = false;
    bool del = false;
    friend bool operator==(const pressed_buttons&, const pressed_buttons&) = default;
};
pressed_buttons press_key_sta(key_lock tool);

// The floating block-size text shown beside the pointer while spanning.
struct size_text {
    bool visible = false;
    std::string text;
    point_i position;
};

// What the latest pointer press was refused, for the window to say why.
enum class refusal { none, module_collides, paste_refused, move_refused };

class canvas_dispatcher {
  public:
    explicit canvas_dispatcher(workspace& ws);

    // The canvas bitmap (lamps, frame, lines) and the overlay under it.
    void set_surfaces(const bitmap_view& canvas, const bitmap_view& overlay);
    // Called after every change of controllers or counts (the tree rebuild).
    void on_tree_changed(std::function<void()> f) { tree_changed_ = std::move(f); }

    // Pointer events, in integer surface pixels.
    void press(mouse_button b, point_i p);
    void move(point_i p);
    void release(mouse_button b, point_i p);
    void wheel(int delta);

    // Toolbar.
    void choose_pattern(int code);  // "S型横向" .. "Z型纵向": 1..4
    void select_tool();             // "选择"
    // "全选": every wired lamp becomes the selection, with the select tool
    // armed, ready to move, copy, cut or delete.
    void select_all();
    void centre();  // "居中"
    void copy();    // "复制"
    void cut();     // "剪切"
    bool paste();   // "粘贴"; false (message "NO COPY") when nothing was copied
    void del();     // "删除": deletes the selection and arms the delete tool
    // The Delete key: deletes the selection and leaves no tool armed; false
    // when nothing was selected.
    bool delete_key();
    // "镜像": flips the selection in place as one stored edit; a refusal
    // changes nothing and stores nothing.
    mirror_result mirror(mirror_axis axis);
    void undo();                                         // "撤销"
    void redo();                                         // "恢复"
    void confirm_module(const module_settings& s);       // module dialog "确定"
    void cancel() { press(mouse_button::right, pp2_); }  // Escape

    key_lock tool() const;
    pressed_buttons pressed() const { return press_key_sta(tool()); }
    const std::string& status_text() const { return status_; }
    const size_text& txt1() const { return txt1_; }
    const std::string& message() const { return message_; }
    refusal last_refusal() const { return refusal_; }
    void redraw();

    const mouse_infoClass& m_info_s() const { return m_info_s_; }
    const mouse_infoClass& m_info_e() const { return m_info_e_; }

  private:
    void left_press(point_i p);
    void first_click(mouse_state_class& st, point_i p, key_lock tool);
    void second_click(mouse_state_class& st, point_i p, key_lock tool);
    void right_press();
    void pan_step();
    void pending_feedback(key_lock tool, const mouse_state_class& st);
    void left_mouse_add_set();
    void zoom_reanchor();
    bool inside_canvas(point_i p, bool widened) const;
    void update_status();
    void snapshot();
    bool delete_selected();
    void tree_changed();
    void arm(key_lock tool);

    workspace& ws_;
    bitmap_view canvas_;
    bitmap_view overlay_;
    std::function<void()> tree_changed_;
    module_tool module_;
    point_i pp1_, pp2_, xf_point_;
    mouse_infoClass m_info_s_, m_info_e_;
    int dis_hh_ = 0;
    int dis_ww_ = 0;
    z_back_array_class grabbed_;
    mouse_infoClass paste_anchor_;
    size_text txt1_;
    std::string status_ = "[行 列 无效]";
    std::string message_;
    refusal refusal_ = refusal::none;
    // The press that took the first click of a band, while the button is
    // down: releasing it elsewhere spans the band as a second click would.
    bool band_press_down_ = false;
    point_i band_press_;
};

}  // namespace pixora
