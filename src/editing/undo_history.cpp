#include "editing/undo_history.h"

namespace pixora {

undo_history::edit_plan undo_history::plan_edit() const {
    edit_plan plan;
    // State 0 gets its file only when the first edit leaves it.
    plan.keep_opened = newest_ == 0;
    plan.state = position_ + 1;
    // The new state takes the place of the first state of the redo tail.
    plan.drop_from = position_ + 2;
    plan.drop_to = newest_;
    return plan;
}

void undo_history::edit_stored(const edit_plan& plan) {
    position_ = newest_ = stored_ = plan.state;
}

}  // namespace pixora
