// The entity readers of the entity section: lines, circles, ellipses, texts.
#include "cad/dxf_class.h"
#include "cad/dxf_entity_fields.h"
#include "cad/dxf_error.h"
#include "cad/dxf_messages.h"
#include "cad/dxf_pair_reader.h"

namespace pixora {

// Reading stops at the next code-0 pair, which is put back for the caller's loop, or at the end of
// the stream.
dxf_entity_fields::dxf_entity_fields(dxf_pair_reader& r, const char* kind, std::size_t at,
                                     std::size_t max_text)
    : lang_(r.lang()), kind_(kind), at_(at), max_text_(max_text) {
    dxf_pair p;
    while (r.next(p)) {
        if (p.code == 0) {
            r.put_back(std::move(p));
            break;
        }
        take(p);
    }
}

const dxf_pair* dxf_entity_fields::find(int code) const {
    for (std::size_t i = 0; i < kWanted.size(); ++i) {
        // This returns the first stored value for the code, or null when the entity had none.
        if (kWanted[i] == code && values_[i]) {
            return &*values_[i];
        }
    }
    return nullptr;
}

double dxf_entity_fields::number(int code) const {
    const dxf_pair* p = find(code);
    if (p == nullptr) {
        throw dxf_error(dxf_text::at_line(
            lang_, at_,
            dxf_text::fill(dxf_text::kMissingCode, lang_, {kind_, std::to_string(code)})));
    }
    // The conversion is done by dxf_number, which reports a value that is not a number.
    return dxf_number(*p, lang_);
}

double dxf_entity_fields::number_or(int code, double fallback) const {
    // A code that is present but not numeric still throws here; it does not fall back.
    return find(code) != nullptr ? number(code) : fallback;
}

std::string dxf_entity_fields::text() const {
    const dxf_pair* last = find(1);
    // The code-3 chunks come first in arrival order, followed by the single code-1 value.
    return chunks_ + (last ? last->value : std::string());
}

void dxf_entity_fields::take(dxf_pair& p) {
    if (p.code == 3) {
        chunks_ += p.value;
        // The text of a single entity is bounded here, while dxf_TEXT also bounds the total across
        // the drawing.
        if (chunks_.size() > max_text_) {
            throw dxf_error(
                dxf_text::fill(dxf_text::kTooMuchText, lang_, {std::to_string(max_text_)}));
        }
        return;
    }
    for (std::size_t i = 0; i < kWanted.size(); ++i) {
        // A repeated code keeps its first value, and later copies are dropped.
        if (kWanted[i] == p.code && !values_[i]) {
            values_[i] = std::move(p);
            return;
        }
    }
}

void DXF_Class::read_line_entity(dxf_pair_reader& r, std::size_t at) {
    const dxf_entity_fields f(r, "LINE", at, limits_.max_text_bytes);
    dxf_line l;
    l.x1 = f.number(10);
    l.y1 = f.number(20);
    l.x2 = f.number(11);
    l.y2 = f.number(21);
    add_line(l);
}

void DXF_Class::add_line(const dxf_line& l) {
    d_line_.push_back(l);
    check_count(d_line_.size(), limits_.max_lines, dxf_text::kLines);
}

dxf_cir DXF_Class::read_circle(dxf_pair_reader& r, std::size_t at) {
    const dxf_entity_fields f(r, "CIRCLE", at, limits_.max_text_bytes);
    const double x = f.number(10);
    // Only x is negated for a downward extrusion; y and the radius are kept as read.
    return {f.mirrored() ? -x : x, f.number(20), f.number(40)};
}

dxf_cir DXF_Class::read_ellipse(dxf_pair_reader& r, std::size_t at) {
    const dxf_entity_fields f(r, "ELLIPSE", at, limits_.max_text_bytes);
    // An ellipse is kept only as its centre, with radius 0.
    const dxf_cir c{f.number(10), f.number(20), 0};
    // The major axis is not used, but a damaged one is still an error.
    for (int code : {11, 21}) {
        if (f.find(code) != nullptr) {
            f.number(code);
        }
    }
    return c;
}

void DXF_Class::dxf_INcir(dxf_pair_reader& r, std::size_t at) {
    add_lamp_source(read_circle(r, at));
}

void DXF_Class::dxf_ELLIPSE(dxf_pair_reader& r, std::size_t at) {
    add_lamp_source(read_ellipse(r, at));
}

void DXF_Class::dxf_TEXT(dxf_pair_reader& r, std::size_t at, const char* kind) {
    const dxf_entity_fields f(r, kind, at, limits_.max_text_bytes);
    dxf_txt t;
    t.x = f.number(10);
    t.y = f.number(20);
    t.txt = f.text();
    t.source_line = at;
    // The byte count runs across every text of the drawing, not per entity.
    text_bytes_ += t.txt.size();
    if (text_bytes_ > limits_.max_text_bytes) {
        throw dxf_error(dxf_text::fill(dxf_text::kTooMuchText, lang_,
                                       {std::to_string(limits_.max_text_bytes)}));
    }
    d_txt_.push_back(std::move(t));
    // The count is checked after the push, the same as for lines.
    check_count(d_txt_.size(), limits_.max_labels, dxf_text::kTexts);
}

}  // namespace pixora
