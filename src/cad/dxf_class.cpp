#include "cad/dxf_class.h"

#include <fstream>

#include "cad/dxf_error.h"
#include "cad/dxf_messages.h"
#include "cad/dxf_pair_reader.h"

namespace pixora {

namespace fs = std::filesystem;

namespace {

constexpr int kReadShare = 60;  // percent of the progress spent reading
constexpr std::size_t kProgressEvery = 4096;

}  // namespace

DXF_Class::DXF_Class(language lang, dxf_limits limits) : lang_(lang), limits_(limits) {}

void DXF_Class::read_file(const fs::path& file, const dxf_progress& progress) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw dxf_error(dxf_text::fill(dxf_text::kCannotOpen, lang_, {file.string()}));
    }
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    read(in, file.string(), progress, ec ? 0 : size);
}

void DXF_Class::read(std::istream& in, const std::string& source, const dxf_progress& progress,
                     std::uint64_t total_bytes) {
    *this = DXF_Class(lang_, limits_);
    dxf_pair_reader r(in, source, lang_, limits_.max_line_length);
    read_pairs(r, progress, total_bytes);
    if (progress) {
        progress(kReadShare);
    }
}

// Before the entity section only texts are taken (they label ports too);
// from "2 ENTITIES" on, every LINE, CIRCLE, ELLIPSE, TEXT and MTEXT entity.
void DXF_Class::read_pairs(dxf_pair_reader& r, const dxf_progress& progress, std::uint64_t total) {
    dxf_pair p;
    bool entities = false;
    int last_percent = -1;
    for (std::size_t n = 0; r.next(p); ++n) {
        if (progress && total > 0 && n % kProgressEvery == 0) {
            const int percent = static_cast<int>(kReadShare * r.bytes_read() / total);
            if (percent != last_percent) {
                progress(percent);
                last_percent = percent;
            }
        }
        if (p.code == 0 && p.value == "EOF") {
            break;
        }
        if (!entities) {
            if (p.code == 0 && p.value == "TEXT") {
                dxf_TEXT(r, p.line, "TEXT");
            } else if (p.code == 2 && p.value == "ENTITIES") {
                entities = true;
            }
            continue;
        }
        if (p.code == 0) {
            read_entity(r, p);
        }
    }
}

void DXF_Class::read_entity(dxf_pair_reader& r, const dxf_pair& start) {
    const std::string& name = start.value;
    if (name == "LINE") {
        read_line_entity(r, start.line);
    } else if (name == "CIRCLE") {
        dxf_INcir(r, start.line);
    } else if (name == "ELLIPSE") {
        dxf_ELLIPSE(r, start.line);
    } else if (name == "TEXT") {
        dxf_TEXT(r, start.line, "TEXT");
    } else if (name == "MTEXT") {
        dxf_MTEXT(r, start.line);
    }
}

void DXF_Class::check_count(std::size_t count, std::size_t limit, const tr_text& kind) const {
    if (count > limit) {
        throw dxf_error(
            dxf_text::fill(dxf_text::kTooMany, lang_, {kind.in(lang_), std::to_string(limit)}));
    }
}

std::vector<dxf_message> DXF_Class::diameter_warnings() const {
    std::vector<dxf_message> out;
    if (diameter_ok()) {
        return out;
    }
    out.push_back({dxf_text::kDiameterTitle1.in(lang_), dxf_text::kDiameterText1.in(lang_)});
    if (!dxf_text::kDiameterText2.in(lang_).empty()) {
        out.push_back({dxf_text::kDiameterTitle2.in(lang_), dxf_text::kDiameterText2.in(lang_)});
    }
    return out;
}

}  // namespace pixora
