// The BLOCKS section and INSERT entities: a block's circles become lamps
// wherever the drawing inserts the block.
#include <cmath>
#include <numbers>

#include "cad/dxf_class.h"
#include "cad/dxf_entity_fields.h"
#include "cad/dxf_error.h"
#include "cad/dxf_messages.h"
#include "cad/dxf_pair_reader.h"

namespace pixora {

namespace {

// Blocks inside blocks deeper than this are taken for a block that holds itself.
constexpr int kMaxNesting = 16;

// x' = a x + b y + e, y' = c x + d y + f.
struct affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    dxf_cir apply(const dxf_cir& p) const {
        return {a * p.x + b * p.y + e, c * p.x + d * p.y + f,
                p.r * std::sqrt(std::abs(a * d - b * c))};
    }
    // This transform after `inner`.
    affine after(const affine& inner) const {
        return {a * inner.a + b * inner.c,     a * inner.b + b * inner.d,
                c * inner.a + d * inner.c,     c * inner.b + d * inner.d,
                a * inner.e + b * inner.f + e, c * inner.e + d * inner.f + f};
    }
};

// Block coordinates to the coordinates the insert is drawn in: scaled about
// the base point, rotated, moved to the insertion point (plus the array
// offset of column `col`, row `row`), and mirrored for a downward extrusion.
affine placement(const dxf_insert& i, const dxf_block& block, int col, int row) {
    const double angle = i.rotation * std::numbers::pi / 180.0;
    const double cs = std::cos(angle);
    const double sn = std::sin(angle);
    affine m{cs * i.sx, -sn * i.sy, sn * i.sx, cs * i.sy, 0, 0};
    const double ox = col * i.col_gap;
    const double oy = row * i.row_gap;
    m.e = i.x + cs * ox - sn * oy - (m.a * block.base_x + m.b * block.base_y);
    m.f = i.y + sn * ox + cs * oy - (m.c * block.base_x + m.d * block.base_y);
    if (i.mirrored) {
        m.a = -m.a;
        m.b = -m.b;
        m.e = -m.e;
    }
    return m;
}

int count_of(const dxf_entity_fields& f, int code) {
    const double n = f.number_or(code, 1);
    return n >= 1 && n <= 1e6 ? static_cast<int>(n) : 1;
}

}  // namespace

dxf_insert DXF_Class::read_insert(dxf_pair_reader& r, std::size_t at) {
    const dxf_entity_fields f(r, "INSERT", at, limits_.max_text_bytes);
    dxf_insert i;
    if (const dxf_pair* name = f.find(2)) {
        i.block = name->value;
    }
    i.x = f.number(10);
    i.y = f.number(20);
    i.sx = f.number_or(41, 1);
    i.sy = f.number_or(42, 1);
    i.rotation = f.number_or(50, 0);
    i.mirrored = f.mirrored();
    i.cols = count_of(f, 70);
    i.rows = count_of(f, 71);
    i.col_gap = f.number_or(44, 0);
    i.row_gap = f.number_or(45, 0);
    return i;
}

// In the BLOCKS section: BLOCK opens a definition, ENDBLK closes it; the
// circles, ellipses and inserts in between are the block's lamps. Texts of a
// definition belong to its symbol, not to the drawing's port labels.
void DXF_Class::read_block_section(dxf_pair_reader& r, const dxf_pair& start, dxf_block*& block) {
    const std::string& name = start.value;
    if (name == "BLOCK") {
        const dxf_entity_fields f(r, "BLOCK", start.line, limits_.max_text_bytes);
        const dxf_pair* id = f.find(2);
        block = &blocks_[id != nullptr ? id->value : std::string()];
        *block = dxf_block{f.number_or(10, 0), f.number_or(20, 0), {}};
    } else if (name == "ENDBLK") {
        block = nullptr;
    } else if (block != nullptr && name == "CIRCLE") {
        block->lamps.emplace_back(read_circle(r, start.line));
    } else if (block != nullptr && name == "ELLIPSE") {
        block->lamps.emplace_back(read_ellipse(r, start.line));
    } else if (block != nullptr && name == "INSERT") {
        block->lamps.emplace_back(read_insert(r, start.line));
    } else if (block == nullptr && name == "TEXT") {
        dxf_TEXT(r, start.line, "TEXT");
    }
    check_count(block != nullptr ? block->lamps.size() : 0, limits_.max_circles,
                dxf_text::kCircles);
}

void DXF_Class::add_lamp_source(dxf_lamp_source source) {
    lamp_sources_.push_back(std::move(source));
    check_count(lamp_sources_.size(), limits_.max_circles, dxf_text::kCircles);
}

// Every circle of the drawing in drawing order, the inserted blocks' circles
// where their inserts put them. The radius of the last circle is the one the
// diameter check and the chain walk use, as for a drawing of plain circles.
void DXF_Class::place_lamps() {
    d_cir_.clear();
    std::size_t work = 0;
    const auto emit = [&](const dxf_cir& c) {
        // Inserts scaled beyond all measure give no usable lamp.
        if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.r)) {
            throw dxf_error(dxf_text::fill(dxf_text::kOutOfRange, lang_,
                                           {std::to_string(c.x), std::to_string(kMaxDxfValue)}));
        }
        d_cir_.push_back(c);
        check_count(d_cir_.size(), limits_.max_circles, dxf_text::kCircles);
        if (c.r > 0) {
            CircuBanjing = c.r;
        }
    };
    const auto expand = [&](auto& self, const std::vector<dxf_lamp_source>& lamps, const affine& m,
                            int depth) -> void {
        for (const auto& source : lamps) {
            if (const auto* c = std::get_if<dxf_cir>(&source)) {
                emit(m.apply(*c));
                continue;
            }
            const auto& ins = std::get<dxf_insert>(source);
            const auto it = blocks_.find(ins.block);
            if (it == blocks_.end()) {
                continue;  // a reference to a block the drawing lacks places nothing
            }
            if (depth >= kMaxNesting) {
                throw dxf_error(dxf_text::fill(dxf_text::kBlocksNested, lang_,
                                               {ins.block, std::to_string(kMaxNesting)}));
            }
            for (int row = 0; row < ins.rows; ++row) {
                for (int col = 0; col < ins.cols; ++col) {
                    // Inserts of empty blocks cost time too.
                    check_count(++work, limits_.max_circles, dxf_text::kCircles);
                    self(self, it->second.lamps, m.after(placement(ins, it->second, col, row)),
                         depth + 1);
                }
            }
        }
    };
    expand(expand, lamp_sources_, affine{}, 0);
}

}  // namespace pixora
