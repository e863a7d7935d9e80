/*
 * Decides the controller mode, counts the controllers, then groups each label's circles by
 * controller index and port in a sorted map, cutting chains longer than port_nmax with a notice.
 * The map is then copied out in order, and the slot count is chosen.
 */
#include "cad/dxf_plan.h"

#include <algorithm>
#include <map>
#include <string>

#include "cad/dxf_error.h"
#include "cad/dxf_messages.h"

namespace pixora {

namespace {

// Controller mode when every label with lamps names its controller.
bool every_label_names_controller(const std::vector<dxf_txt>& labels) {
    // all_of is true for an empty list, so no labels means controller mode.
    return std::all_of(labels.begin(), labels.end(), [](const dxf_txt& t) { return t.c != -1; });
}

int controller_count(const std::vector<dxf_txt>& labels, bool controller_mode, int port_n,
                     language lang) {
    int count = 0;
    for (const auto& t : labels) {
        if (!controller_mode) {
            // Ports run across controllers port_n at a time: with port_n 8, p 17 gives (17 + 7) /
            // 8 = 3 controllers.
            count = std::max(count, (t.p + port_n - 1) / port_n);
            continue;
        }
        if (t.c < 1 || t.c > kMaxDxfControllers) {
            throw dxf_error(dxf_text::at_line(
                lang, t.source_line,
                dxf_text::fill(dxf_text::kBadController, lang,
                               {dxf_text::excerpt(t.txt), std::to_string(kMaxDxfControllers)})));
        }
        count = std::max(count, t.c);
    }
    return count;
}

// Nothing is added when the language has no prefix. The caller only comes here when lamps exceeds
// port_nmax; 300 lamps with a maximum of 256 read prefix, "256,44", suffix.
void add_truncation(dxf_plan& plan, std::size_t lamps, int port_nmax, language lang) {
    const std::string prefix = dxf_text::kTruncatePrefix.in(lang);
    if (prefix.empty()) {
        return;
    }
    plan.messages.push_back({"", prefix + std::to_string(port_nmax) + "," +
                                     std::to_string(lamps - port_nmax) +
                                     dxf_text::kTruncateSuffix});
}

}  // namespace

std::size_t dxf_plan::lamp_count() const {
    std::size_t n = 0;
    for (const auto& p : ports) {
        n += p.lamps.size();
    }
    return n;
}

void plan_lamps(const std::vector<dxf_txt>& d_txt1, const project_params& z, language lang,
                dxf_plan& plan) {
    plan.controller_mode = every_label_names_controller(d_txt1);
    plan.controllers = controller_count(d_txt1, plan.controller_mode, z.port_n, lang);
    std::map<std::pair<int, int>, std::vector<dxf_cir1>> ports;
    const auto port_max = static_cast<std::size_t>(z.port_nmax);
    for (const auto& t : d_txt1) {
        const std::size_t n = t.cir.size();
        if (n > port_max) {
            add_truncation(plan, n, z.port_nmax, lang);
        }
        const std::size_t used = std::min(n, port_max);
        // Zero-based indices: without controller mode, p 17 with port_n 8 gives k 2 and q 0.
        const int k = plan.controller_mode ? t.c - 1 : (t.p - 1) / z.port_n;
        const int q = (t.p - 1) % z.port_n;
        auto& slots = ports[{k, q}];
        // Slots only grow, and only the first `used` are overwritten, so a shorter later label
        // leaves the tail of an earlier, longer one in place.
        slots.resize(std::max(slots.size(), used));
        std::copy_n(t.cir.begin(), used, slots.begin());
    }
    std::size_t longest = 0;
    plan.ports.clear();
    // std::map walks keys in (controller, port) order, which becomes the order of plan.ports.
    for (auto& [where, lamps] : ports) {
        longest = std::max(longest, lamps.size());
        plan.ports.push_back({where.first, where.second, std::move(lamps)});
    }
    // Ports keep the project's slot count unless a chain needs more; then the
    // model maximum, which the new controllers are sized for.
    plan.slots_per_port =
        longest <= static_cast<std::size_t>(z.slots_per_port) ? z.slots_per_port : z.port_nmax;
}

}  // namespace pixora
