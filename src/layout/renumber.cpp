/*
 * Walks every controller's ports slot by slot and stamps each lamp with its own position as its
 * address. Each stamped lamp is handed to write_cell, and a port stops at its first empty slot.
 */
#include "layout/renumber.h"

namespace pixora {

void renumber_controllers(controller_list& controllers, const cell_writer& write_cell) {
    for (std::size_t i = 0; i < controllers.size(); ++i) {
        TController_Class& c = *controllers[i];
        for (int p = 0; p < c.get_port_n(); ++p) {
            const int length = c.get_port_count(p);
            for (int k = 0; k < length; ++k) {
                z_back_array_class rec = c.item_ref(p, k);
                // Slots after the first empty one in a port are never visited.
                if (rec.is_empty_slot()) {
                    break;
                }
                rec.t_array_num = {static_cast<int>(i) + 1, p, k};
                write_cell(rec);
                // Plain slot write: set_item would also bump the assigned count.
                const int before = c.get_port_reality_count(p);
                c.set_item(p, k, rec);
                c.set_port_count(p, before);
            }
        }
    }
}

}  // namespace pixora
