// LWPOLYLINE and POLYLINE entities: what most CAD programs draw a chain as.
// Each segment between two vertices counts as one line of the chain; a bulge
// (an arc segment) still joins the same two vertices.
#include <utility>
#include <vector>

#include "cad/dxf_class.h"
#include "cad/dxf_entity_fields.h"
#include "cad/dxf_messages.h"
#include "cad/dxf_pair_reader.h"

namespace pixora {

namespace {

using vertex = std::pair<double, double>;

// Polyline flags: 1 closed, 8 a 3D polyline (its vertices are world
// coordinates), 16 and 64 meshes, whose vertices form no chain.
constexpr int kClosed = 1;
constexpr int k3d = 8;
constexpr int kMesh = 16 | 64;
// Vertex flag 16: a spline frame's control point, not on the drawn line.
constexpr int kControlPoint = 16;

}  // namespace

void DXF_Class::add_polyline(const std::vector<vertex>& v, bool closed) {
    for (std::size_t i = 1; i < v.size(); ++i) {
        add_line({v[i - 1].first, v[i - 1].second, v[i].first, v[i].second, false});
    }
    if (closed && v.size() > 2) {
        add_line({v.back().first, v.back().second, v.front().first, v.front().second, false});
    }
}

void DXF_Class::read_lwpolyline(dxf_pair_reader& r, std::size_t at) {
    std::vector<vertex> v;
    int flags = 0;
    bool mirrored = false;
    dxf_pair p;
    while (r.next(p)) {
        if (p.code == 0) {
            r.put_back(std::move(p));
            break;
        }
        if (p.code == 10) {
            v.emplace_back(dxf_number(p, lang_), 0);
            check_count(d_line_.size() + v.size(), limits_.max_lines, dxf_text::kLines);
        } else if (p.code == 20 && !v.empty()) {
            v.back().second = dxf_number(p, lang_);
        } else if (p.code == 70) {
            flags = static_cast<int>(dxf_number(p, lang_));
        } else if (p.code == 230) {
            mirrored = dxf_number(p, lang_) < 0;
        }
    }
    if (mirrored) {
        for (auto& [x, y] : v) {
            x = -x;
        }
    }
    add_polyline(v, (flags & kClosed) != 0);
}

void DXF_Class::read_polyline(dxf_pair_reader& r, std::size_t at) {
    const dxf_entity_fields f(r, "POLYLINE", at, limits_.max_text_bytes);
    const int flags = static_cast<int>(f.number_or(70, 0));
    const bool mesh = (flags & kMesh) != 0;
    const bool mirrored = f.mirrored() && (flags & k3d) == 0;
    std::vector<vertex> v;
    dxf_pair p;
    while (r.next(p)) {
        if (p.code != 0) {
            continue;
        }
        if (p.value == "VERTEX") {
            const dxf_entity_fields vf(r, "VERTEX", p.line, limits_.max_text_bytes);
            const int vflags = static_cast<int>(vf.number_or(70, 0));
            if (!mesh && (vflags & kControlPoint) == 0) {
                const double x = vf.number(10);
                v.emplace_back(mirrored ? -x : x, vf.number(20));
                check_count(d_line_.size() + v.size(), limits_.max_lines, dxf_text::kLines);
            }
        } else if (p.value == "SEQEND") {
            const dxf_entity_fields end(r, "SEQEND", p.line, limits_.max_text_bytes);
            break;
        } else {
            r.put_back(std::move(p));
            break;
        }
    }
    if (!mesh) {
        add_polyline(v, (flags & kClosed) != 0);
    }
}

}  // namespace pixora
