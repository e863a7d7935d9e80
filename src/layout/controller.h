// One pixel controller: per port an ordered list of lamp records whose
// position is the lamp's pixel index, the assigned count per port, and the
// fill cursor. The same class serves as selection buffer and clipboard.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "layout/records.h"

namespace pixora {

constexpr int kMaxPorts = 8;

// Told when a project controller is created, so that the project database and
// the controller tree can follow without the layout model knowing either.
class controller_observer {
  public:
    virtual ~controller_observer() = default;
    // index: 0-based list index of the new controller; ports: ports per controller.
    virtual void controller_created(int index, int ports) = 0;
};

class TController_Class {
  public:
    // Create(ports, slots, max): every port pre-filled with `slots` empty slots.
    TController_Class(int ports, int slots, int max);

    // Project controller at list index `index`. When opening, the eight
    // assigned counts are seeded with port_c - 1 (the open overwrites them).
    static std::unique_ptr<TController_Class> Create_2(int index, bool opening, int port_c,
                                                       int slots, int max, int ports,
                                                       controller_observer* observer);

    // Appends a lamp at the fill cursor, addressing and colouring it by port.
    // False when the controller is full (or the cursor's port is out of range).
    bool item(z_back_array_class rec);
    void set_item(int port, int slot, const z_back_array_class& rec);
    z_back_array_class get_item(int port, int slot) const;
    const z_back_array_class& item_ref(int port, int slot) const;
    void add_item_setelct(int port, const z_back_array_class& rec);
    // Removes the first slot equal to `rec`; false when there is none.
    bool del_port_pix(int port, const z_back_array_class& rec);
    void select_del_port(int port, int slot);
    void select_set_paixu();

    int get_port_count(int port) const;  // list length
    int get_port_reality_count(int port) const;
    void set_port_count(int port, int n);
    int get_port_n() const { return static_cast<int>(port_n); }
    std::int64_t get_port_nmax() const { return port_nmax; }
    std::int64_t get_port_nmax_t() const { return slots_per_port; }
    lamp_address fill_cursor() const { return fill_cursor_; }
    void set_fill_cursor(int number, int port, int pixel) { fill_cursor_ = {number, port, pixel}; }
    void set_auto_layer_type(int n) { auto_layer_type = n; }
    void set_auto_layer_type_fx(int n) { auto_layer_type = n; }
    int get_auto_layer_type() const { return auto_layer_type; }

    const std::vector<z_back_array_class>& port(int p) const;

    // Changes with every change of the ports' lamps or counts, and differs
    // between controllers that may differ, so a drawing of the wiring can be
    // reused until it does.
    std::uint64_t revision() const { return revision_; }

  private:
    std::vector<z_back_array_class>& port_mut(int p);
    void check_port(int p) const;
    void check_count_index(int p) const;

    std::array<std::int32_t, kMaxPorts> port_count{};
    z_back_array_class z_back = empty_slot();
    int auto_layer_type = 0;
    std::vector<std::vector<z_back_array_class>> portlist;
    std::int64_t port_n = 0;
    std::int64_t port_nmax = 0;
    std::int64_t slots_per_port = 0;
    lamp_address fill_cursor_{0, 0, 0};
    std::uint64_t revision_;
};

// Outline colour for the global port number (controller-1)*ports+port; none
// for a negative global number (the lamp keeps the colour it came with).
std::optional<argb> port_colour(int controller_number, int ports_per_controller, int port);
constexpr argb kFirstLampColour = make_argb(255, 0, 255);

}  // namespace pixora
