/*
 * Keeps each controller's ports as vectors of lamp records, together with an eight-entry array of
 * assigned counts that is kept apart from the vectors' lengths, and a fill cursor (controller,
 * port, pixel) that item advances slot by slot and port by port. Every change to a port's list
 * goes through port_mut, and set_port_count also takes a new revision, so revision() moves with
 * each such change; all revisions come from one counter shared by the process. List ports are
 * checked against the number of lists and count ports against kMaxPorts, and a bad index throws
 * std::out_of_range.
 */
#include "layout/controller.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string>

namespace pixora {

namespace {

[[noreturn]] void out_of_range(const char* what, int index) {
    throw std::out_of_range(std::string("controller: ") + what + " " + std::to_string(index) +
                            " out of range");
}

// Sort key of the copy and cut buffers, computed in 32 bits as stored files expect.
std::int64_t sort_key(const lamp_address& a) {
    // The sum is taken in uint32, so overflow wraps modulo 2^32 before the value is read as int32:
    // controller 2, port 3, pixel 45 gives 230045, while any sum of 2^31 or more comes out
    // negative and sorts first.
    const std::uint32_t k = static_cast<std::uint32_t>(a.tcontoller_n) * 100000u +
                            static_cast<std::uint32_t>(a.port_n) * 10000u +
                            static_cast<std::uint32_t>(a.pix);
    return static_cast<std::int32_t>(k);
}

// Revisions are unique across all controllers, so two controllers with the
// same revision hold the same lamps (one is a copy of the other).
std::uint64_t next_revision() {
    // Atomic and shared by every controller, so no two calls return the same value; the first call
    // returns 1.
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

}  // namespace

std::optional<argb> port_colour(int controller_number, int ports_per_controller, int port) {
    static constexpr argb kColours[4] = {make_argb(255, 0, 0), make_argb(0, 255, 0),
                                         make_argb(0, 0, 255), make_argb(255, 255, 0)};
    // The C++ remainder keeps the sign of the dividend: controller 2 with 4 ports, port 1 gives (4
    // + 1) % 4 = 1, while controller 0, port 1 gives (-4 + 1) % 4 = -3 and so no colour.
    const int g = ((controller_number - 1) * ports_per_controller + port) % 4;
    if (g < 0) {
        return std::nullopt;
    }
    return kColours[g];
}

TController_Class::TController_Class(int ports, int slots, int max)
    : port_n(ports), port_nmax(max), slots_per_port(slots), revision_(next_revision()) {
    // port_count has only kMaxPorts entries and uses the same port numbers, so a larger port count
    // is refused.
    if (ports < 0 || ports > kMaxPorts || slots < 0) {
        throw std::invalid_argument("controller: bad port or slot count");
    }
    // Each port starts as `slots` copies of the empty record, so a list's length equals slots
    // until entries are erased or appended.
    portlist.assign(static_cast<std::size_t>(ports),
                    std::vector<z_back_array_class>(slots, z_back));
}

std::unique_ptr<TController_Class> TController_Class::Create_2(int index, bool opening, int port_c,
                                                               int slots, int max, int ports,
                                                               controller_observer* observer) {
    auto c = std::make_unique<TController_Class>(ports, slots, max);
    // item copies the cursor's controller number, here the list index, into the address of every
    // lamp it stores.
    c->fill_cursor_ = {index, 0, 0};
    // Ports the project does not use must not store a negative count.
    c->port_count.fill(opening ? std::max(port_c - 1, 0) : 0);
    if (observer != nullptr) {
        observer->controller_created(index, ports);
    }
    return c;
}

void TController_Class::check_port(int p) const {
    if (p < 0 || p >= static_cast<int>(portlist.size())) {
        out_of_range("port", p);
    }
}

void TController_Class::check_count_index(int p) const {
    if (p < 0 || p >= kMaxPorts) {
        out_of_range("port", p);
    }
}

const std::vector<z_back_array_class>& TController_Class::port(int p) const {
    check_port(p);
    return portlist[p];
}

std::vector<z_back_array_class>& TController_Class::port_mut(int p) {
    check_port(p);
    revision_ = next_revision();
    return portlist[p];
}

bool TController_Class::item(z_back_array_class rec) {
    auto [c, p, k] = fill_cursor_;
    // A full port moves the cursor to pixel 0 of the next port: with slots_per_port 3 and cursor
    // (1, 0, 3), the lamp goes to port 1, slot 0. Past the last port, only the cursor's pixel is
    // reset and the call fails.
    if (k > slots_per_port - 1) {
        k = 0;
        if (p + 1 > port_n - 1) {
            fill_cursor_.pix = 0;
            return false;
        }
        ++p;
    } else if (p > port_n - 1) {
        return false;
    }
    if (p < 0 || k < 0) {
        return false;
    }
    // The port colour is set first and then replaced for slot 0, so each port's first lamp gets
    // kFirstLampColour.
    if (auto colour = port_colour(c, static_cast<int>(port_n), p)) {
        rec.dotcolor = *colour;
    }
    rec.t_array_num = {c, p, k};
    if (k == 0) {
        rec.dotcolor = kFirstLampColour;
    }
    // port_mut takes a new revision even when the length check below refuses the write; a list
    // shortened by select_del_port can be shorter than slots_per_port.
    auto& list = port_mut(p);
    if (k >= static_cast<int>(list.size())) {
        return false;
    }
    list[k] = rec;
    ++k;
    port_count[p] = k;
    fill_cursor_ = {c, p, k};
    return true;
}

void TController_Class::set_item(int port, int slot, const z_back_array_class& rec) {
    auto& list = port_mut(port);
    if (slot < 0 || slot >= static_cast<int>(list.size())) {
        out_of_range("slot", slot);
    }
    list[slot] = rec;
    // Only raises the count to `slot`: count 2 with slot 5 gives 5, while count 7 with slot 5
    // stays 7.
    if (port_count[port] < slot) {
        port_count[port] = slot;
    }
}

const z_back_array_class& TController_Class::item_ref(int port, int slot) const {
    const auto& list = this->port(port);
    if (slot < 0 || slot >= static_cast<int>(list.size())) {
        out_of_range("slot", slot);
    }
    return list[slot];
}

z_back_array_class TController_Class::get_item(int port, int slot) const {
    return item_ref(port, slot);
}

void TController_Class::add_item_setelct(int port, const z_back_array_class& rec) {
    // Unlike item and set_item, this grows the list past its first slots and counts the new entry.
    port_mut(port).push_back(rec);
    ++port_count[port];
}

bool TController_Class::del_port_pix(int port, const z_back_array_class& rec) {
    auto& list = port_mut(port);
    const auto it = std::find(list.begin(), list.end(), rec);
    if (it == list.end()) {
        return false;
    }
    list.erase(it);
    // An empty record is appended so the list keeps its length while the later lamps each move
    // down one pixel.
    list.push_back(z_back);
    --port_count[port];
    // The cursor takes its controller and port from the removed record's address, but its pixel
    // from the new count of `port`.
    fill_cursor_ = {rec.t_array_num.tcontoller_n, rec.t_array_num.port_n, port_count[port]};
    return true;
}

void TController_Class::select_del_port(int port, int slot) {
    auto& list = port_mut(port);
    if (slot < 0 || slot >= static_cast<int>(list.size())) {
        out_of_range("slot", slot);
    }
    // Unlike del_port_pix, nothing is appended here, so the list gets one shorter.
    list.erase(list.begin() + slot);
    --port_count[port];
}

void TController_Class::select_set_paixu() {
    // A bubble sort that swaps only on ">" is stable; stable_sort gives the same order.
    auto& list = port_mut(0);
    // Sorts port 0 only, by the sort_key of each lamp's address.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return sort_key(a.t_array_num) < sort_key(b.t_array_num);
    });
}

int TController_Class::get_port_count(int port) const {
    return static_cast<int>(this->port(port).size());
}

int TController_Class::get_port_reality_count(int port) const {
    check_count_index(port);
    return port_count[port];
}

void TController_Class::set_port_count(int port, int n) {
    check_count_index(port);
    revision_ = next_revision();
    port_count[port] = n;
}

}  // namespace pixora
