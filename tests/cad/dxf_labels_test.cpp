#include <gtest/gtest.h>

#include "cad/dxf_labels.h"

namespace pixora {
namespace {

TEST(DxfLabels, ControllerAndPortNumbers) {
    struct label_case {
        const char* text;
        std::optional<dxf_label_numbers> want;
    };
    const label_case cases[] = {
        {"p3", dxf_label_numbers{-1, 3}},
        {"c1p2", dxf_label_numbers{1, 2}},
        {"C12P7", dxf_label_numbers{12, 7}},
        {"cp", std::nullopt},  // no numbers at all
        {"p 5", dxf_label_numbers{-1, 5}},
        {"p+5", dxf_label_numbers{-1, 5}},
        {"Main", dxf_label_numbers{-1, -1}},
        {"", dxf_label_numbers{-1, -1}},
        {"pump", std::nullopt},  // "ump" after the last 'p'
        {"p5 ", std::nullopt},
        {"c2", std::nullopt},     // a 'c' without a 'p'
        {"p1c2", std::nullopt},   // the 'c' after the 'p'
        {"xc1p2", std::nullopt},  // "1p" is what follows the 'c'
        {"c1p", std::nullopt},
        {"p", std::nullopt},
        {"p99999999999", std::nullopt},
        {"p-1", dxf_label_numbers{-1, -1}},
        {"c-3p4", dxf_label_numbers{-3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_label(c.text), c.want);
    }
}

}  // namespace
}  // namespace pixora
