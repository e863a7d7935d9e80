#include "sources/capture_run.h"

#include <algorithm>

#include "frames/frame_io.h"
#include "frames/frame_store.h"
#include "frames/frame_undo.h"
#include "layout/durable_io.h"

namespace pixora {

capture_run::capture_run(frame_target target) : target_(std::move(target)) {
    check_target(target_, target_.grid.h(), target_.grid.w());
    at_start_ = *target_.counters;
}

capture_run::~capture_run() {
    if (!ended_) {
        abandon();
    }
}

const file_handle& capture_run::file() {
    check_target(target_, target_.grid.h(), target_.grid.w());
    if (!file_) {
        if (target_.database) {
            forget_frame_undo({target_.database(), target_.project_folder, target_.grid});
        }
        file_.emplace(open_frame_file_for_writing(target_.project_folder));
        size_at_open_ = file_->size();
    }
    return *file_;
}

bool capture_run::store(const picture_view& picture) {
    return capture_step(file(), target_.grid, *target_.counters, target_.list_RGBWY_p, picture,
                        frame_);
}

void capture_run::count(const capture_plan& plan) {
    commit_capture(*target_.counters, plan);
}

bool capture_run::bound() const {
    return !target_.still_open || target_.still_open();
}

void capture_run::commit_counters() {
    if (target_.database && *target_.counters != at_start_) {
        store_frame_counters(target_.database(), *target_.counters);
        at_start_ = *target_.counters;
    }
}

void capture_run::finish() {
    ended_ = true;
    try {
        if (file_) {
            // The frames are on the disk before the counters that count them.
            sync_file(file_->native_handle(), file_->path());
            file_->close();  // a failed close may mean the frames never arrived
        }
        // The counters now belong to another project: the next opening of
        // this one counts the frames it holds.
        check_target(target_, target_.grid.h(), target_.grid.w());
        commit_counters();
    } catch (...) {
        ended_ = false;
        abandon();
        throw;
    }
    refresh();
}

void capture_run::abandon() noexcept {
    ended_ = true;
    if (!bound()) {
        file_.reset();  // its counters are another project's now
        return;
    }
    try {
        if (file_ && file_->is_open()) {
            // Frames from the counted end on that were not there before this
            // run are the ones it failed to count.
            const std::uint64_t keep =
                std::max(target_.grid.bytes_of(target_.counters->z_TotalFrames), size_at_open_);
            if (file_->size() > keep) {
                file_->resize(keep);
            }
            file_->close();
        }
    } catch (...) {
        // The next opening of the project counts or cuts what is left.
    }
    try {
        commit_counters();
    } catch (...) {
    }
    try {
        refresh();
    } catch (...) {
    }
}

}  // namespace pixora
