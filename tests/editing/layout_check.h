// The invariant every edit keeps: each lamp exists twice, as a grid cell and
// as a port slot, and the two agree; a port's slots up to its count are its
// lamps and the rest are empty.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "editing/workspace.h"

namespace pixora::test {

// Names a cell by its dot_true row h and column w, for the failure messages below.
inline std::string where(const z_back_array_class& c) {
    return "the lamp at row " + std::to_string(c.dot_true.h) + ", column " +
           std::to_string(c.dot_true.w);
}

// Checks the invariant in two passes. The first pass walks the grid and follows each lamp's
// address to its slot; the second walks every port's slots and checks them against the port's
// count. It returns at the first failure found, and comparing the two totals catches port slots
// with no lamp on the grid.
inline ::testing::AssertionResult layout_consistent(workspace& ws) {
    const auto& list = ws.TController();
    std::size_t wired = 0;
    for (const auto& cell : ws.grid().cells()) {
        // A selected cell must hold a lamp; this check runs before empty cells are skipped.
        if (cell.sel_bool && !cell.has_cir) {
            return ::testing::AssertionFailure() << where(cell) << " is selected but no lamp";
        }
        if (!cell.has_cir) {
            continue;
        }
        ++wired;
        const auto& a = cell.t_array_num;
        // Controller numbers start at 1, so number n reads list[n - 1] and 0 is rejected.
        if (a.tcontoller_n < 1 || a.tcontoller_n > static_cast<int>(list.size())) {
            return ::testing::AssertionFailure() << where(cell) << " names no controller";
        }
        const auto& ctl = *list[a.tcontoller_n - 1];
        if (a.port_n < 0 || a.port_n >= ctl.get_port_n() || a.pix < 0 ||
            a.pix >= ctl.get_port_reality_count(a.port_n)) {
            return ::testing::AssertionFailure() << where(cell) << " lies past its port's count";
        }
        const auto& slot = ctl.item_ref(a.port_n, a.pix);
        // The slot must repeat the cell's position, address and colour, and be marked as holding a
        // lamp.
        if (slot.dot_true != cell.dot_true || slot.t_array_num != a ||
            slot.dotcolor != cell.dotcolor || !slot.has_cir) {
            return ::testing::AssertionFailure()
                   << where(cell) << " is not the lamp its slot holds";
        }
    }
    std::size_t counted = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        for (int p = 0; p < list[i]->get_port_n(); ++p) {
            const int count = list[i]->get_port_reality_count(p);
            counted += static_cast<std::size_t>(count);
            // get_port_count is the port's whole slot capacity, while get_port_reality_count is
            // how many of those slots hold lamps.
            for (int k = 0; k < list[i]->get_port_count(p); ++k) {
                const auto& slot = list[i]->item_ref(p, k);
                if (k >= count && !slot.is_empty_slot()) {
                    return ::testing::AssertionFailure() << "controller " << i + 1 << " port " << p
                                                         << " holds a lamp past its count";
                }
                if (k < count && slot.is_empty_slot()) {
                    return ::testing::AssertionFailure()
                           << "controller " << i + 1 << " port " << p << " has a gap at " << k;
                }
            }
        }
    }
    // Every lamp on the grid was matched to a slot, so any extra in the counts means some port
    // slots have no lamp on the grid.
    if (counted != wired) {
        return ::testing::AssertionFailure()
               << wired << " lamps on the grid but " << counted << " in the ports";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace pixora::test
