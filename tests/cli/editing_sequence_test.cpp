// Random editing sessions through the design canvas, as a user would click
// them: wire, module, select, move, copy, cut, paste, delete, undo, redo,
// save, reopen, colour effect and a refused DXF import, from fixed seeds.
// After each step every lamp's address and colour agree with its port lists,
// no lamp is lost that the step did not delete, undo and redo bring back the
// states as they were, and a reopened project is the one saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <random>

#include "cad/dxf_error.h"
#include "cad/dxf_import.h"
#include "editing/dispatcher_fixture.h"
#include "editing/layout_check.h"
#include "editing/selection.h"
#include "project/project_paths.h"
#include "sources/colour_effect.h"
#include "sources/workspace_target.h"
#include "support/project_snapshot.h"

namespace pixora {
namespace {

namespace fs = std::filesystem;

// What a state of the layout is: every cell's lamp, address and outline.
using layout = std::vector<std::tuple<bool, lamp_address, argb>>;

class EditingSequence : public test::dispatcher_fixture {
  protected:
    static constexpr int kRows = 12;
    static constexpr int kCols = 16;

    layout current() const {
        layout out;
        for (const auto& c : ws->grid().cells()) {
            out.emplace_back(c.has_cir, c.has_cir ? c.t_array_num : lamp_address{},
                             c.has_cir ? c.dotcolor : 0);
        }
        return out;
    }
    int lamps_in(int r0, int c0, int r1, int c1) const {
        int n = 0;
        for (int r = r0; r < r1; ++r) {
            for (int c = c0; c < c1; ++c) {
                n += cell(r, c).has_cir;
            }
        }
        return n;
    }

    void run(unsigned seed, int steps);

    std::mt19937 rng;
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    // A step kind, wiring and selecting more often than saving; with lamps
    // selected, mostly what is done with a selection.
    int pick_kind() {
        static const std::vector<int> weights = {14, 7, 12, 9, 6, 6, 10, 8, 8, 6, 4, 4, 3};
        static const std::vector<int> with_selection = {0, 0, 0, 6, 4, 4, 0, 3, 0, 0, 0, 0, 0};
        const auto& w = !selection_empty(*ws) && pick(0, 2) > 0 ? with_selection : weights;
        return std::discrete_distribution<int>(w.begin(), w.end())(rng);
    }
    // A point between lamps whose boundary index is (r, c): a band from it
    // starts without picking the lamp beside it.
    point_i gap(int r, int c) const {
        const auto o = origin();
        const int p = pitch();
        return {static_cast<int>(o.x) + (c - 1) * p + p / 2,
                static_cast<int>(o.y) + (r - 1) * p + p / 2};
    }
    // An offset that puts every cell of `shape` on a free cell (or one of
    // the selection, which moves away), tried in a random order.
    std::optional<std::pair<int, int>> free_offset(const std::vector<z_back_array_class>& shape) {
        std::vector<std::pair<int, int>> offsets;
        for (int dr = -kRows; dr <= kRows; ++dr) {
            for (int dc = -kCols; dc <= kCols; ++dc) {
                if (dr != 0 || dc != 0) {
                    offsets.emplace_back(dr, dc);
                }
            }
        }
        std::shuffle(offsets.begin(), offsets.end(), rng);
        for (const auto& [dr, dc] : offsets) {
            const bool fits = std::all_of(shape.begin(), shape.end(), [&](const auto& e) {
                const auto r = e.dot_true.h + dr;
                const auto c = e.dot_true.w + dc;
                return r >= 0 && c >= 0 && r < kRows && c < kCols &&
                       (!cell(int(r), int(c)).has_cir || cell(int(r), int(c)).sel_bool);
            });
            if (fits) {
                return std::pair{dr, dc};
            }
        }
        return std::nullopt;
    }
    // A wired cell, when there is one: bands start there, so they catch lamps.
    std::pair<int, int> some_lamp() {
        std::vector<std::pair<int, int>> lamps;
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                if (cell(r, c).has_cir) {
                    lamps.emplace_back(r, c);
                }
            }
        }
        if (lamps.empty()) {
            return {pick(0, kRows - 1), pick(0, kCols - 1)};
        }
        return lamps[std::size_t(pick(0, int(lamps.size()) - 1))];
    }
};

void EditingSequence::run(unsigned seed, int steps) {
    rng.seed(seed);
    // Ports of 12 lamps so that wiring runs over ports and controllers.
    open_project("seq" + std::to_string(seed), "QK-SD-2", kRows, kCols, 12);
    ASSERT_FALSE(HasFatalFailure());
    const fs::path refused_dxf = projects / "bare.dxf";
    std::ofstream(refused_dxf)
        << "  0\nSECTION\n  2\nENTITIES\n  0\nCIRCLE\n 10\n0\n 20\n0\n 40\n0.5\n"
           "  0\nENDSEC\n  0\nEOF\n";
    colour_effect effect;
    effect.sequence().append_tint({200, 10, 10, 0}, 1);
    // By undo position; unknown for a state a step passed through.
    std::vector<std::optional<layout>> states{current()};
    for (int step = 0; step < steps; ++step) {
        const int kind = pick_kind();
        SCOPED_TRACE("seed " + std::to_string(seed) + ", step " + std::to_string(step) + ", kind " +
                     std::to_string(kind));
        const layout before = current();
        const int lamps = wired();
        const std::pair history_before{ws->portlist_n(), ws->history().newest()};
        const bool on_lamps = kind == 2 || kind == 7;
        const auto [r0, c0] =
            on_lamps ? some_lamp() : std::pair{pick(0, kRows - 1), pick(0, kCols - 1)};
        const int r1 = std::min(kRows, r0 + pick(1, 4));
        const int c1 = std::min(kCols, c0 + pick(1, 5));
        int expected = lamps;  // -1: unknown beforehand, checked otherwise
        bool may_move = false;
        // A click pending from an earlier gesture would make the first click
        // of a new tool its second (as the canvas does); a user starting
        // something new clicks right first.
        if (kind == 0 || kind == 1 || (kind == 7 && selection_empty(*ws))) {
            d->cancel();
        }
        switch (kind) {
            case 0:  // wire a block
                expected = lamps + (r1 - r0) * (c1 - c0) - lamps_in(r0, c0, r1, c1);
                span(r0, c0, r1, c1, pick(1, 4));
                break;
            case 1: {  // a module
                module_settings s;
                s.rows = pick(1, 3);
                s.cols = pick(1, 3);
                const bool fits = r0 + s.rows <= kRows && c0 + s.cols <= kCols &&
                                  lamps_in(r0, c0, r0 + s.rows, c0 + s.cols) == 0;
                expected = fits ? lamps + s.rows * s.cols : lamps;
                d->confirm_module(s);
                click(at(r0, c0));
                d->cancel();
                break;
            }
            case 2:  // select a band
                d->cancel();
                d->select_tool();
                click(gap(r0, c0));
                click(gap(r1, c1));
                EXPECT_EQ(selection(*ws).get_port_count(0), lamps_in(r0, c0, r1, c1));
                break;
            case 3:  // grab a selected lamp and drop the selection where it fits
                if (!selection_empty(*ws)) {
                    const auto grabbed = selection(*ws).get_item(0, 0).dot_true;
                    const auto offset = free_offset(selection(*ws).port(0));
                    d->select_tool();
                    click(at(int(grabbed.h), int(grabbed.w)));
                    if (offset) {
                        click(at(int(grabbed.h) + offset->first, int(grabbed.w) + offset->second));
                        EXPECT_FALSE(
                            cell(int(grabbed.h) + offset->first, int(grabbed.w) + offset->second)
                                .sel_bool);
                    } else {
                        click(at(r0, c0));
                    }
                    may_move = true;
                }
                break;
            case 4:
                d->copy();
                break;
            case 5: {
                const int selected = selection(*ws).get_port_count(0);
                d->cut();
                expected = lamps - selected;
                break;
            }
            case 6:  // paste the clipboard where it fits, if there is one
                if (d->paste()) {
                    const auto& clip = ws->copy_dot()->port(0);
                    const auto anchor = *select_get_lefttop_pix(*ws);
                    const auto offset = free_offset(clip);
                    const int clip_size = static_cast<int>(clip.size());
                    if (offset && !std::any_of(clip.begin(), clip.end(), [&](const auto& e) {
                            return cell(int(e.dot_true.h + offset->first),
                                        int(e.dot_true.w + offset->second))
                                .sel_bool;
                        })) {
                        const point_i target =
                            at(int(anchor.h) + offset->first, int(anchor.w) + offset->second);
                        d->move(target);
                        click(target);
                        expected = lamps + clip_size;
                    } else {
                        d->move(at(r0, c0));
                        click(at(r0, c0));
                        expected = -1;
                        EXPECT_TRUE(wired() == lamps || wired() == lamps + clip_size);
                    }
                }
                break;
            case 7: {  // "删除": the selection, else the delete tool's band
                const int selected = selection(*ws).get_port_count(0);
                d->del();
                if (selected > 0) {
                    expected = lamps - selected;
                } else {
                    expected = lamps - lamps_in(r0, c0, r1, c1);
                    click(gap(r0, c0));
                    click(gap(r1, c1));
                }
                d->cancel();
                break;
            }
            case 8:  // checked against the state it brings back
                d->undo();
                expected = -1;
                break;
            case 9:
                d->redo();
                expected = -1;
                break;
            case 10:  // save, then close and reopen
                d->cancel();
                ws->exit_save();
                reopen();
                EXPECT_EQ(current(), before) << "the reopened project is the one saved";
                states = {current()};
                break;
            case 11: {  // the colour effect: frames, but no lamp repainted
                const std::string grid = test::file_text(grid_file(ws->p_savepath()));
                EXPECT_TRUE(
                    effect.press_move(move_direction::down, ws->grid(), frame_target_for(*ws, 0)));
                EXPECT_EQ(test::file_text(grid_file(ws->p_savepath())), grid);
                break;
            }
            case 12:  // a DXF import that gives no lamp
                EXPECT_THROW(opendxf(*ws, refused_dxf), dxf_error);
                break;
        }
        ASSERT_TRUE(test::layout_consistent(*ws));
        if (expected >= 0) {
            EXPECT_EQ(wired(), expected);
        }
        if (may_move) {
            EXPECT_EQ(wired(), lamps) << "a move keeps every lamp";
        }
        const auto at_state = static_cast<std::size_t>(ws->portlist_n());
        if (kind == 8 || kind == 9) {
            ASSERT_LT(at_state, states.size());
            if (states[at_state]) {
                EXPECT_EQ(current(), *states[at_state]) << "state " << at_state;
            }
        } else if (kind != 10 &&
                   std::pair{ws->portlist_n(), ws->history().newest()} == history_before) {
            ASSERT_LT(at_state, states.size());
            EXPECT_EQ(current(), states[at_state].value_or(current()))
                << "a change on screen that was not stored";
        } else {
            states.resize(at_state + 1);  // a new state; any redo tail went
        }
        if (kind != 8 && kind != 9) {
            states[at_state] = current();
        }
    }
}

TEST_F(EditingSequence, EveryLampAgreesWithItsPortsAfterEachStep) {
    for (const unsigned seed : {3u, 1009u, 77777u}) {
        run(seed, 60);
        if (HasFatalFailure()) {
            return;
        }
    }
}

}  // namespace
}  // namespace pixora
