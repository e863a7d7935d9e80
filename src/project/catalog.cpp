#include "project/catalog.h"

#include <algorithm>
#include <cctype>

namespace pixora {

bool same_text_ignoring_case(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

std::vector<std::string> catalog::models() {
    std::vector<std::string> names;
    auto q = settings_.db().prepare("SELECT name FROM controller_class ORDER BY rowid");
    while (q.step()) {
        names.push_back(q.column_text(0).value_or(""));
    }
    return names;
}

std::vector<ic_company_node> catalog::ic_tree(language lang) {
    const bool en = lang == language::en;
    auto q = settings_.db().prepare(
        en ? "SELECT c.company_en, t.ic_type_en FROM ic_company c, ic_type t "
             "WHERE t.company_id = c.id ORDER BY t.rowid"
           : "SELECT c.company_cn, t.ic_type_cn FROM ic_company c, ic_type t "
             "WHERE t.company_id = c.id ORDER BY t.rowid");
    std::vector<ic_company_node> tree;
    while (q.step()) {
        const std::string company = q.column_text(0).value_or("");
        const std::string type = q.column_text(1).value_or("");
        auto it = std::find_if(tree.begin(), tree.end(), [&](const ic_company_node& n) {
            return same_text_ignoring_case(n.label, company);
        });
        if (it == tree.end()) {
            tree.push_back({company, {}});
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
        const int label_col = lang == language::en ? 1 : 0;
        if (!same_text_ignoring_case(q.column_text(label_col).value_or(""), ic_text)) {
            continue;
        }
        controller_class_ic_c ic;
        ic.ic_type_name = ic_text;
        ic.icn = static_cast<std::int32_t>(q.column_int(2));
        ic.ff_chip = static_cast<std::int32_t>(q.column_int(3));
        ic.controller_id = static_cast<std::int32_t>(*model_id);
        return ic;
    }
    return std::nullopt;
}

}  // namespace pixora
