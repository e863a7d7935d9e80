/*
 * Reads an ASCII DXF drawing as a stream of group-code/value pairs into the object's texts, lines,
 * circles, blocks, lamp sources and header unit. read_file opens the file and hands its size to
 * read, which starts from a fresh object with the same language and limits and then lets
 * read_pairs dispatch each pair by section and entity type. read_pairs ends by calling
 * place_lamps. check_count enforces the dxf_limits bounds as items are added. millimetres_per_unit
 * turns the header's $INSUNITS into a scale, which diameter_ok and diameter_warnings use to judge
 * the lamp size.
 */
#include "cad/dxf_class.h"

#include <fstream>

#include "cad/dxf_error.h"
#include "cad/dxf_messages.h"
#include "cad/dxf_pair_reader.h"

namespace pixora {

namespace fs = std::filesystem;

namespace {

// Reading reports percentages from 0 up to this value, and read finishes by reporting exactly this
// value.
constexpr int kReadShare = 60;  // percent of the progress spent reading
// The byte position is sampled only once every 4096 pairs, so the callback and its division run
// rarely on large files.
constexpr std::size_t kProgressEvery = 4096;

}  // namespace

DXF_Class::DXF_Class(language lang, dxf_limits limits) : lang_(lang), limits_(limits) {}

void DXF_Class::read_file(const fs::path& file, const dxf_progress& progress) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw dxf_error(dxf_text::fill(dxf_text::kCannotOpen, lang_, {file.string()}));
    }
    std::error_code ec;
    // If the size cannot be read, 0 is passed on, and read_pairs then reports no intermediate
    // percentages.
    const auto size = fs::file_size(file, ec);
    read(in, file.string(), progress, ec ? 0 : size);
}

// Every earlier result is dropped before reading, so reading a second drawing never mixes with the
// first; only the language and the limits carry over.
void DXF_Class::read(std::istream& in, const std::string& source, const dxf_progress& progress,
                     std::uint64_t total_bytes) {
    *this = DXF_Class(lang_, limits_);
    dxf_pair_reader r(in, source, lang_, limits_.max_line_length);
    read_pairs(r, progress, total_bytes);
    if (progress) {
        // This sends the final share even when the last sample was lower; for example, a sample of
        // 58 is followed by 60.
        progress(kReadShare);
    }
}

// Before the entity section: the header's $INSUNITS, the block definitions,
// and texts (they label ports too); from "2 ENTITIES" on, every LINE,
// LWPOLYLINE, POLYLINE, CIRCLE, ELLIPSE, INSERT, TEXT and MTEXT entity.
void DXF_Class::read_pairs(dxf_pair_reader& r, const dxf_progress& progress, std::uint64_t total) {
    dxf_pair p;
    bool entities = false;
    bool section_start = false;  // the pair before was "0 SECTION"
    std::string section;
    dxf_block* block = nullptr;
    int last_percent = -1;
    for (std::size_t n = 0; r.next(p); ++n) {
        if (progress && total > 0 && n % kProgressEvery == 0) {
            // For example, 5,000 of 10,000 bytes read gives 60 * 5000 / 10000 = 30; a percent is
            // passed on only when it changes.
            const int percent = static_cast<int>(kReadShare * r.bytes_read() / total);
            if (percent != last_percent) {
                progress(percent);
                last_percent = percent;
            }
        }
        // Anything after the EOF marker is never read.
        if (p.code == 0 && p.value == "EOF") {
            break;
        }
        // The section name is taken from the pair right after "0 SECTION", so section_start must
        // be updated only after this test.
        if (section_start && p.code == 2) {
            section = p.value;
        }
        section_start = p.code == 0 && p.value == "SECTION";
        if (!entities) {
            // From here on, every code-0 pair goes to read_entity, whatever section comes next.
            if (p.code == 2 && p.value == "ENTITIES") {
                entities = true;
            } else if (section == "HEADER" && p.code == 9) {
                read_header_variable(r, p);
            } else if (section == "BLOCKS" && p.code == 0) {
                read_block_section(r, p, block);
            } else if (p.code == 0 && p.value == "TEXT") {
                dxf_TEXT(r, p.line, "TEXT");
            }
            continue;
        }
        if (p.code == 0) {
            read_entity(r, p);
        }
    }
    // This runs once, after the last pair, on the lamp sources collected in drawing order.
    place_lamps();
}

void DXF_Class::read_header_variable(dxf_pair_reader& r, const dxf_pair& name) {
    dxf_pair value;
    // Only $INSUNITS is read; the values of other variables fall through the main loop, where
    // non-9 codes in the header do nothing.
    if (name.value != "$INSUNITS" || !r.next(value)) {
        return;
    }
    if (value.code != 70) {
        // A pair that is not the unit's code 70 is returned, so the main loop still sees it.
        r.put_back(std::move(value));
        return;
    }
    const double units = dxf_number(value, lang_);
    // A value outside 0 to 1000 counts as no unit (0); a fraction is cut, so 4.7 becomes 4.
    insunits_ = units >= 0 && units <= 1000 ? static_cast<int>(units) : 0;
}

// Entity types not listed here are skipped; their remaining pairs pass through the loop until the
// next code 0.
void DXF_Class::read_entity(dxf_pair_reader& r, const dxf_pair& start) {
    const std::string& name = start.value;
    if (name == "LINE") {
        read_line_entity(r, start.line);
    } else if (name == "LWPOLYLINE") {
        read_lwpolyline(r, start.line);
    } else if (name == "POLYLINE") {
        read_polyline(r, start.line);
    } else if (name == "CIRCLE") {
        dxf_INcir(r, start.line);
    } else if (name == "ELLIPSE") {
        dxf_ELLIPSE(r, start.line);
    } else if (name == "INSERT") {
        add_lamp_source(read_insert(r, start.line));
    } else if (name == "TEXT") {
        dxf_TEXT(r, start.line, "TEXT");
    } else if (name == "MTEXT") {
        dxf_MTEXT(r, start.line);
    }
}

// Callers check after adding, so up to `limit` items are allowed, and item limit + 1 throws.
void DXF_Class::check_count(std::size_t count, std::size_t limit, const tr_text& kind) const {
    if (count > limit) {
        throw dxf_error(
            dxf_text::fill(dxf_text::kTooMany, lang_, {kind.in(lang_), std::to_string(limit)}));
    }
}

double DXF_Class::millimetres_per_unit() const {
    // $INSUNITS codes 1 to 24: inch, foot, mile, mm, cm, m, km, microinch,
    // mil, yard, angstrom, nm, micron, dm, dam, hm, Gm, AU, light year,
    // parsec, and the US survey foot, inch, yard and mile.
    static constexpr double kMillimetres[] = {0,
                                              25.4,
                                              304.8,
                                              1609344,
                                              1,
                                              10,
                                              1000,
                                              1e6,
                                              2.54e-5,
                                              0.0254,
                                              914.4,
                                              1e-7,
                                              1e-6,
                                              1e-3,
                                              100,
                                              1e4,
                                              1e5,
                                              1e12,
                                              1.495978707e14,
                                              9.4607304725808e18,
                                              3.0856775814913673e19,
                                              304.80060960121924,
                                              25.400050800101603,
                                              914.40182880365761,
                                              1609347.2186944373};
    // Index 0 and codes of 25 or more give 0, meaning no unit; for example, code 4 gives 1 mm and
    // code 6 gives 1000 mm.
    return insunits_ > 0 && insunits_ < static_cast<int>(std::size(kMillimetres))
               ? kMillimetres[insunits_]
               : 0;
}

// Lamps of a drawing with a unit are measured in millimetres: a 20 mm lamp
// drawn in metres is as good as one drawn in millimetres.
bool DXF_Class::diameter_ok() const {
    const double mm = millimetres_per_unit();
    // The radius is compared with 0.5, which is half the 1.0 diameter; for example, a radius of
    // 0.02 in metres becomes 20 mm and passes, while a radius of 0.3 with no unit fails.
    return (mm > 0 ? CircuBanjing * mm : CircuBanjing) >= 0.5;
}

std::vector<dxf_message> DXF_Class::diameter_warnings() const {
    std::vector<dxf_message> out;
    if (diameter_ok()) {
        return out;
    }
    out.push_back({dxf_text::kDiameterTitle1.in(lang_), dxf_text::kDiameterText1.in(lang_)});
    // The second warning is added only when the language has a text for it.
    if (!dxf_text::kDiameterText2.in(lang_).empty()) {
        out.push_back({dxf_text::kDiameterTitle2.in(lang_), dxf_text::kDiameterText2.in(lang_)});
    }
    return out;
}

}  // namespace pixora
