/*
 * Reads controller models and IC types from the settings database and matches text chosen in the
 * interface against them. Each query reads rows in rowid order. Catalogue text goes through
 * label_in, which for the Traditional interface swaps a fixed set of Simplified characters for
 * their Traditional forms before the text is shown or compared. Comparisons use
 * same_text_ignoring_case, so lookups scan the rows in code rather than filtering in SQL.
 */
#include "project/catalog.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>

namespace pixora {

bool same_text_ignoring_case(const std::string& a, const std::string& b) {
    // The four-iterator std::equal returns false for strings of different length before comparing
    // any byte. Bytes are compared after passing through std::tolower.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

namespace {

// The catalogue holds Simplified Chinese and English labels; the Traditional
// interface shows the Chinese ones with these characters in their
// Traditional form (the rest of the catalogue's characters are the same).
std::string traditional_label(std::string s) {
    static constexpr std::pair<std::string_view, std::string_view> kChars[] = {
        {"标", "標"}, {"准", "準"}, {"扩", "擴"}, {"华", "華"}, {"联", "聯"}};
    for (const auto& [simplified, traditional] : kChars) {
        // The search resumes after the inserted text, so a replacement is never scanned a second
        // time.
        for (std::size_t at = s.find(simplified); at != std::string::npos;
             at = s.find(simplified, at + traditional.size())) {
            s.replace(at, simplified.size(), traditional);
        }
    }
    return s;
}

std::string label_in(const std::string& cn_label, language lang) {
    return lang == language::big ? traditional_label(cn_label) : cn_label;
}

}  // namespace

std::vector<std::string> catalog::models() {
    std::vector<std::string> names;
    auto q = settings_.db().prepare("SELECT name FROM controller_class ORDER BY rowid");
    while (q.step()) {
        // A NULL name is kept as an empty string, so each name keeps its row position.
        names.push_back(q.column_text(0).value_or(""));
    }
    return names;
}

std::vector<ic_company_node> catalog::ic_tree(language lang) {
    const bool en = lang == language::en;
    // Only the English interface reads the _en columns; the Simplified and Traditional interfaces
    // both read the _cn ones.
    auto q = settings_.db().prepare(
        en ? "SELECT c.company_en, t.ic_type_en FROM ic_company c, ic_type t "
             "WHERE t.company_id = c.id ORDER BY t.rowid"
           : "SELECT c.company_cn, t.ic_type_cn FROM ic_company c, ic_type t "
             "WHERE t.company_id = c.id ORDER BY t.rowid");
    std::vector<ic_company_node> tree;
    while (q.step()) {
        const std::string company = label_in(q.column_text(0).value_or(""), lang);
        const std::string type = label_in(q.column_text(1).value_or(""), lang);
        // Makers are found by a linear search. The first spelling seen becomes the node's label,
        // and later rows that differ from it only in letter case join that node.
        auto it = std::find_if(tree.begin(), tree.end(), [&](const ic_company_node& n) {
            return same_text_ignoring_case(n.label, company);
        });
        if (it == tree.end()) {
            tree.push_back({company, {}});
            // The iterator is taken again after push_back, because growing the vector invalidates
            // the old one.
            it = tree.end() - 1;
        }
        it->types.push_back(type);
    }
    return tree;
}

std::optional<controller_class_ic_c> catalog::resolve_ic(const std::string& model,
                                                         const std::string& ic_text,
                                                         language lang) {
    std::optional<std::int64_t> model_id;
    // Models are scanned in code rather than with WHERE so that the match ignores letter case; the
    // first matching row in rowid order wins.
    auto m = settings_.db().prepare("SELECT id, name FROM controller_class ORDER BY rowid");
    while (m.step()) {
        if (same_text_ignoring_case(m.column_text(1).value_or(""), model)) {
            model_id = m.column_int(0);
            break;
        }
    }
    if (!model_id) {
        return std::nullopt;
    }
    auto q = settings_.db().prepare(
        "SELECT ic_type_cn, ic_type_en, ic_type_n, ff_chip FROM controller_class_ic "
        "WHERE controller_id = ?1 ORDER BY rowid");
    q.bind(1, *model_id);
    while (q.step()) {
        const bool en = lang == language::en;
        const std::string label = q.column_text(en ? 1 : 0).value_or("");
        // The stored label is converted the way ic_tree shows it before the comparison, so text
        // picked from that tree matches.
        if (!same_text_ignoring_case(label_in(label, lang), ic_text)) {
            continue;
        }
        controller_class_ic_c ic;
        // The Traditional interface stores the catalogue's own label, as before.
        ic.ic_type_name = lang == language::big ? label : ic_text;
        ic.icn = static_cast<std::int32_t>(q.column_int(2));
        ic.ff_chip = static_cast<std::int32_t>(q.column_int(3));
        ic.controller_id = static_cast<std::int32_t>(*model_id);
        return ic;
    }
    return std::nullopt;
}

}  // namespace pixora
