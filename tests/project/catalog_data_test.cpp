// The delivered catalog: six models, and for each the ICs it drives with the
// codes the card writer of that model's format accepts.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "project/settings_db.h"
#include "support/delivered_files.h"

namespace pixora {
namespace {

TEST(DeliveredCatalog, ModelsAndIcCodesMatchTheirCardFormat) {
    test::delivered_files files;
    settings_db s;
    std::vector<std::string> models;
    auto m = s.db().prepare("SELECT name FROM controller_class ORDER BY id");
    while (m.step()) {
        models.push_back(*m.column_text(0));
    }
    EXPECT_EQ(models, (std::vector<std::string>{"QK-LINK-1", "QK-SD-1", "QK-SD-2", "QK-SD-4",
                                                "QK-SD-8", "QK-SD-8N"}));

    const std::set<std::int64_t> byte_codes = {4, 13, 16, 17, 32, 52, 63};
    const std::set<std::int64_t> plane_codes = {151, 152, 153, 154, 155, 158};
    auto q = s.db().prepare(
        "SELECT c.name, i.ic_type_n, i.ic_type_cn, i.ic_type_en FROM controller_class_ic i "
        "JOIN controller_class c ON c.id = i.controller_id");
    std::map<std::string, int> per_model;
    while (q.step()) {
        const std::string model = *q.column_text(0);
        const auto& allowed = model == "QK-SD-8" ? plane_codes : byte_codes;
        EXPECT_TRUE(allowed.contains(q.column_int(1))) << model << " " << q.column_int(1);
        EXPECT_FALSE(q.column_text(2).value_or("").empty());
        EXPECT_FALSE(q.column_text(3).value_or("").empty());
        ++per_model[model];
    }
    for (const auto& name : models) {
        EXPECT_GT(per_model[name], 0) << name << " drives no IC";
    }

    // Every IC offered in the tree resolves for every model.
    auto t = s.db().prepare(
        "SELECT count(*) FROM ic_type t WHERE NOT EXISTS (SELECT 1 FROM controller_class_ic i "
        "WHERE i.ic_type_cn = t.ic_type_cn AND i.ic_type_en = t.ic_type_en)");
    ASSERT_TRUE(t.step());
    EXPECT_EQ(t.column_int(0), 0);
}

}  // namespace
}  // namespace pixora
