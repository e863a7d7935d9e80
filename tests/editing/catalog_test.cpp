/*
 * Builds a catalog over the settings database with the delivered files in place and checks the
 * model list, the IC tree labels for each interface language, and resolve_ic. resolve_ic matches a
 * controller model and an IC type name and yields icn, controller_id and the stored type name. It
 * fails for an unknown model, for a maker label and for a name from another language.
 */
#include <gtest/gtest.h>

#include "project/catalog.h"
#include "support/delivered_files.h"

namespace pixora {
namespace {

TEST(Catalog, TreeModelsAndIcResolution) {
    test::delivered_files files;
    settings_db s;
    catalog cat(s);
    EXPECT_EQ(cat.models().front(), "QK-LINK-1");
    const auto cn = cat.ic_tree(language::cn);
    ASSERT_GE(cn.size(), 7u);
    EXPECT_EQ(cn[0].label, "DMX512");
    EXPECT_EQ(cn[0].types, (std::vector<std::string>{"标准512通道", "扩展1536通道"}));
    EXPECT_EQ(cn[1].label, "WS(华彩威）");
    EXPECT_EQ(cn[1].types.front(), "WS2811/2812");
    EXPECT_EQ(cat.ic_tree(language::en)[0].types[0], "Standard 512 channels");

    // Lowercase model and IC names still resolve, and ic_type_name keeps the spelling that was
    // passed in.
    const auto ws = cat.resolve_ic("qk-sd-8", "ws2811/2812", language::cn);
    ASSERT_TRUE(ws);
    EXPECT_EQ(ws->icn, 151);
    EXPECT_EQ(ws->controller_id, 5);
    EXPECT_EQ(ws->ic_type_name, "ws2811/2812");
    const auto dmx = cat.resolve_ic("QK-SD-1", "Standard 512 channels", language::en);
    ASSERT_TRUE(dmx);
    EXPECT_EQ(dmx->icn, 63);
    // A name resolves only in the language it is given for, and a tree label names a maker, not a
    // type.
    EXPECT_FALSE(cat.resolve_ic("QK-SD-1", "标准512通道", language::en)) << "wrong language";
    EXPECT_FALSE(cat.resolve_ic("QK-SD-1", "DMX512", language::cn)) << "a maker, not an IC";
    EXPECT_FALSE(cat.resolve_ic("QK-NONE", "WS2801", language::cn));

    // The Traditional interface shows Traditional labels and resolves them.
    const auto big = cat.ic_tree(language::big);
    EXPECT_EQ(big[0].types, (std::vector<std::string>{"標準512通道", "擴展1536通道"}));
    EXPECT_EQ(big[1].label, "WS(華彩威）");
    EXPECT_EQ(big[2].label, "UCS（聯芯科）");
    const auto dmx_big = cat.resolve_ic("QK-SD-1", "標準512通道", language::big);
    ASSERT_TRUE(dmx_big);
    EXPECT_EQ(dmx_big->icn, 63);
    // A Traditional label resolves to the same icn as the Simplified one, but the Simplified name
    // is what gets stored.
    EXPECT_EQ(dmx_big->ic_type_name, "标准512通道") << "stored as before";
}

}  // namespace
}  // namespace pixora
