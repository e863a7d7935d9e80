// The entity readers. An entity's values run up to the next group code 0;
// only the first value of each needed code counts, the rest is skipped.
#include <array>
#include <optional>

#include "cad/dxf_class.h"
#include "cad/dxf_error.h"
#include "cad/dxf_messages.h"
#include "cad/dxf_pair_reader.h"

namespace pixora {

namespace {

constexpr std::array<int, 7> kWanted = {1, 10, 20, 11, 21, 40, 3};

class entity_fields {
  public:
    entity_fields(dxf_pair_reader& r, const char* kind, std::size_t at, std::size_t max_text)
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

    const dxf_pair* find(int code) const {
        for (std::size_t i = 0; i < kWanted.size(); ++i) {
            if (kWanted[i] == code && values_[i]) {
                return &*values_[i];
            }
        }
        return nullptr;
    }

    double number(int code) const {
        const dxf_pair* p = find(code);
        if (p == nullptr) {
            throw dxf_error(dxf_text::at_line(
                lang_, at_,
                dxf_text::fill(dxf_text::kMissingCode, lang_, {kind_, std::to_string(code)})));
        }
        return dxf_number(*p, lang_);
    }

    // MTEXT splits long texts into code-3 chunks ahead of the final code 1.
    std::string text() const {
        const dxf_pair* last = find(1);
        return chunks_ + (last ? last->value : std::string());
    }

  private:
    void take(dxf_pair& p) {
        if (p.code == 3) {
            chunks_ += p.value;
            if (chunks_.size() > max_text_) {
                throw dxf_error(
                    dxf_text::fill(dxf_text::kTooMuchText, lang_, {std::to_string(max_text_)}));
            }
            return;
        }
        for (std::size_t i = 0; i < kWanted.size(); ++i) {
            if (kWanted[i] == p.code && !values_[i]) {
                values_[i] = std::move(p);
                return;
            }
        }
    }

    language lang_;
    const char* kind_;
    std::size_t at_;
    std::size_t max_text_;
    std::array<std::optional<dxf_pair>, kWanted.size()> values_;
    std::string chunks_;
};

}  // namespace

void DXF_Class::read_line_entity(dxf_pair_reader& r, std::size_t at) {
    const entity_fields f(r, "LINE", at, limits_.max_text_bytes);
    dxf_line l;
    l.x1 = f.number(10);
    l.y1 = f.number(20);
    l.x2 = f.number(11);
    l.y2 = f.number(21);
    d_line_.push_back(l);
    check_count(d_line_.size(), limits_.max_lines, dxf_text::kLines);
}

void DXF_Class::dxf_INcir(dxf_pair_reader& r, std::size_t at) {
    const entity_fields f(r, "CIRCLE", at, limits_.max_text_bytes);
    const dxf_cir c{f.number(10), f.number(20)};
    CircuBanjing = f.number(40);
    d_cir_.push_back(c);
    check_count(d_cir_.size(), limits_.max_circles, dxf_text::kCircles);
}

void DXF_Class::dxf_ELLIPSE(dxf_pair_reader& r, std::size_t at) {
    const entity_fields f(r, "ELLIPSE", at, limits_.max_text_bytes);
    const dxf_cir c{f.number(10), f.number(20)};
    // The major axis is not used, but a damaged one is still an error.
    for (int code : {11, 21}) {
        if (f.find(code) != nullptr) {
            f.number(code);
        }
    }
    d_cir_.push_back(c);
    check_count(d_cir_.size(), limits_.max_circles, dxf_text::kCircles);
}

void DXF_Class::dxf_TEXT(dxf_pair_reader& r, std::size_t at, const char* kind) {
    const entity_fields f(r, kind, at, limits_.max_text_bytes);
    dxf_txt t;
    t.x = f.number(10);
    t.y = f.number(20);
    t.txt = f.text();
    t.source_line = at;
    text_bytes_ += t.txt.size();
    if (text_bytes_ > limits_.max_text_bytes) {
        throw dxf_error(dxf_text::fill(dxf_text::kTooMuchText, lang_,
                                       {std::to_string(limits_.max_text_bytes)}));
    }
    d_txt_.push_back(std::move(t));
    check_count(d_txt_.size(), limits_.max_labels, dxf_text::kTexts);
}

}  // namespace pixora
