// The layout states of one run that undo and redo step through. States are
// numbered from 0 (the layout as opened) upward, one per stored edit; state i
// is kept in the numbered file "i.bin" of the grid folder. This class only
// keeps the numbers: which state is on screen, which is the newest, which one
// the grid file holds, and what an edit keeps and drops. The workspace does
// the files.
#pragma once

#include <optional>

namespace pixora {

class undo_history {
  public:
    // A fresh history: state 0 is the layout as opened.
    void reset() { *this = undo_history(); }

    int position() const { return position_; }
    int newest() const { return newest_; }
    bool can_undo() const { return position_ > 0; }
    bool can_redo() const { return position_ < newest_; }
    // The state on screen is the one the grid file holds.
    bool on_stored_state() const { return position_ == stored_; }
    // The state the grid file holds.
    int stored() const { return stored_; }

    // What storing an edit of the state on screen does to the numbered files.
    struct edit_plan {
        bool keep_opened = false;  // state 0 gets its file first (it is being left)
        int state = 0;             // the number of the new state
        int drop_from = 0;         // states drop_from .. drop_to (the rest of a
        int drop_to = -1;          // redo tail) are gone
    };
    edit_plan plan_edit() const;
    // The edit has been stored as planned.
    void edit_stored(const edit_plan& plan);
    // The state on screen has been stored in the grid file.
    void state_stored() { stored_ = position_; }

    // Step back or forward; call only when can_undo() / can_redo(). Returns
    // the state to load. cancel_step() goes back when it cannot be loaded.
    int undo() { return --position_; }
    int redo() { return ++position_; }
    void cancel_step(int previous) { position_ = previous; }

  private:
    int position_ = 0;
    int newest_ = 0;
    int stored_ = 0;
};

}  // namespace pixora
