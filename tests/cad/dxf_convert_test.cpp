/*
 * Tests how DXF_Class turns drawings, built from fixture fragments and read through read_dxf, into
 * a dxf_plan. The tests cover the grid taken from the circles' extent with y turned upside down,
 * chains traced from port labels through lines to lamps, controller numbering in port and
 * controller modes, cut chains with their notice, diameter warnings per language, refusals with
 * dxf_error, and the walk's work budget. The last test compares the walk's chains with
 * scanned_walk, a plain scan of the lists, over random tangles that tangle builds.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <random>
#include <set>

#include "cad/dxf_error.h"
#include "dxf_fixture.h"
#include "support/throws.h"

namespace pixora {
namespace {

using test::chain;
using test::circle;
using test::drawing;
using test::ellipse;
using test::four_ports;
using test::line;
using test::read_dxf;
using test::text;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Parses with four_ports() unless other project parameters are given, and reports in English by
// default.
dxf_plan convert(const std::string& entities, project_params z = four_ports(),
                 language lang = language::en) {
    DXF_Class d = read_dxf(drawing(entities), lang);
    return d.parse_dxf(z);
}

// Circles spanning x 0 to 10 and y 0 to 5 give 11 columns and 6 rows. A circle's row is 5 minus
// its y.
TEST(DxfConvert, GridFromTheCirclesExtentTurnedUpsideDown) {
    DXF_Class d = read_dxf(drawing(circle(0, 0) + circle(10, 5)));
    const dxf_plan plan = d.parse_dxf(four_ports());
    EXPECT_EQ(plan.rows, 6);
    EXPECT_EQ(plan.cols, 11);
    // The circle at (0, 0) lands in row 5, column 0; the one at (10, 5) in row 0, column 10.
    EXPECT_EQ(static_cast<int>(d.d_cir()[0].x), 0);
    EXPECT_EQ(static_cast<int>(d.d_cir()[0].y), 5);
    EXPECT_EQ(static_cast<int>(d.d_cir()[1].x), 10);
    EXPECT_EQ(static_cast<int>(d.d_cir()[1].y), 0);
    EXPECT_TRUE(plan.ports.empty());  // no label, no chain: no lamp
}

TEST(DxfConvert, ChainsRunFromTheLabelWhicheverWayTheLinesAreDrawn) {
    const std::string lamps = circle(0, 1) + circle(0, 2);
    // The same two segments are drawn forward, with the second reversed, and with both reversed in
    // reverse order. Every case must give the same lamps in the same order, starting at the label.
    const std::string cases[] = {
        text(0, 0, "p1") + line(0, 0, 0, 1) + line(0, 1, 0, 2) + lamps,
        text(0, 0, "p1") + line(0, 0, 0, 1) + line(0, 2, 0, 1) + lamps,
        text(0, 0, "p1") + line(0, 2, 0, 1) + line(0, 1, 0, 0) + lamps,
    };
    for (const auto& entities : cases) {
        const dxf_plan plan = convert(entities);
        ASSERT_EQ(plan.ports.size(), 1u);
        EXPECT_EQ(plan.controllers, 1);
        EXPECT_EQ(plan.ports[0].controller, 0);
        EXPECT_EQ(plan.ports[0].port, 0);
        // (0, 1) is the lower circle, so row 1; it is nearest to the label.
        EXPECT_THAT(plan.ports[0].lamps, ElementsAre(dxf_cir1{0, 1}, dxf_cir1{0, 0}));
    }
}

TEST(DxfConvert, ControllersInPortModeAndControllerMode) {
    struct mode_case {
        const char* what;
        std::string entities;
        // port_n is the ports per controller passed to four_ports.
        int port_n;
        int controllers;
        bool controller_mode;
        std::vector<std::pair<int, int>> ports;  // (controller index, port) with lamps
    };
    // In port mode p9 of 8 ports is controller 1, port 0 (9 = 8 + 1), and p4 of 4 is controller 0,
    // port 3. Labels that name controllers switch to controller mode, upper case included. The
    // count of controllers then goes to the highest one named, here 3. A label without a chain
    // adds no port.
    const mode_case cases[] = {
        {"p9 of 8 ports", chain("p9", 0, 0, 2), 8, 2, false, {{1, 0}}},
        {"p5 of 4 ports", chain("p5", 0, 0, 2), 4, 2, false, {{1, 0}}},
        {"p4 of 4 ports", chain("p4", 0, 0, 2), 4, 1, false, {{0, 3}}},
        {"named controllers",
         chain("c3p2", 0, 0, 1) + chain("C1P1", 0, 5, 1),
         4,
         3,
         true,
         {{0, 0}, {2, 1}}},
        {"port beyond the model", chain("c1p6", 0, 0, 1), 4, 1, true, {{0, 1}}},
        {"one label without controller",
         chain("c1p1", 0, 0, 1) + chain("p2", 0, 5, 1),
         4,
         1,
         false,
         {{0, 0}, {0, 1}}},
        {"labels without lamps do not count",
         chain("c2p1", 0, 0, 2) + text(50, 50, "p7"),
         4,
         2,
         true,
         {{1, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const dxf_plan plan = convert(c.entities, four_ports(c.port_n));
        EXPECT_EQ(plan.controllers, c.controllers);
        EXPECT_EQ(plan.controller_mode, c.controller_mode);
        std::vector<std::pair<int, int>> ports;
        for (const auto& p : plan.ports) {
            ports.emplace_back(p.controller, p.port);
        }
        EXPECT_EQ(ports, c.ports);
    }
}

TEST(DxfConvert, LongChainsAreCutAtTheModelMaximumWithANotice) {
    struct notice_case {
        language lang;
        std::vector<dxf_message> messages;
    };
    const notice_case cases[] = {
        {language::cn, {{"", "当前端口最大1024,6截去"}}},
        {language::en, {{"", "Port max piexls1024,6截去"}}},
        {language::big, {{"", "當前端口最大1024,6截去"}}},
    };
    for (const auto& c : cases) {
        // A chain of 1030 lamps is cut to 1024, the last at column 1023. The 6 in each notice
        // matches the 1030 - 1024 lamps cut.
        const dxf_plan plan = convert(chain("p1", 0, 0, 1030), four_ports(4, 512, 1024), c.lang);
        ASSERT_EQ(plan.ports.size(), 1u);
        EXPECT_EQ(plan.ports[0].lamps.size(), 1024u);
        EXPECT_EQ(plan.ports[0].lamps.back(), (dxf_cir1{1023, 0}));
        EXPECT_EQ(plan.messages, c.messages);
        // The port holds more than the project's 512 slots, so the controllers take the maximum.
        EXPECT_EQ(plan.slots_per_port, 1024);
    }
    // A 512-lamp chain fits the project's 512 slots, so slots_per_port stays 512.
    EXPECT_EQ(convert(chain("p1", 0, 0, 512), four_ports(4, 512, 1024)).slots_per_port, 512);
}

TEST(DxfConvert, DiameterCheck) {
    struct diameter_case {
        const char* what;
        std::string entities;
        bool ok;
    };
    // A radius of 0.5 gives a diameter of 1.0, which passes, and 0.4 gives 0.8, which fails.
    // Drawings without circles fail as well.
    const diameter_case cases[] = {
        {"diameter 1.0", circle(0, 0, 0.5), true},
        {"diameter 0.8", circle(0, 0, 0.4), false},
        {"the last circle decides", circle(0, 0, 0.5) + circle(3, 0, 0.3), false},
        {"ellipses only", ellipse(0, 0) + ellipse(5, 5), false},
        {"nothing round", line(0, 0, 1, 1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(read_dxf(drawing(c.entities)).diameter_ok(), c.ok);
    }
    // In English the warning comes twice, once under "warning" with a trailing space and once
    // under "warn" without it. Traditional Chinese gets only the first, and Chinese gets the first
    // plus a Chinese one.
    const std::string english =
        "the diameter of the circle in .dxf file is < 1.0,please change it as >=1.0";
    EXPECT_THAT(read_dxf(drawing(circle(0, 0, 0.4)), language::en).diameter_warnings(),
                ElementsAre(dxf_message{"warning", english + " "}, dxf_message{"warn", english}));
    EXPECT_THAT(
        read_dxf(drawing(circle(0, 0, 0.4)), language::cn).diameter_warnings(),
        ElementsAre(
            dxf_message{"warning", english + " "},
            dxf_message{"提示",
                        ".dxf文件中圆的直径小于1.0,请在AutoCAD中将其修改为等于或大于1.0！"}));
    EXPECT_THAT(read_dxf(drawing(circle(0, 0, 0.4)), language::big).diameter_warnings(),
                ElementsAre(dxf_message{"warning", english + " "}));
}

// Every lamp drawn twice and every segment drawn twice, as the export writes them.
TEST(DxfConvert, ALampDrawnTwiceIsOneLamp) {
    // The label's line runs from (-0.5, 0.5) to the first lamp at x 1. The circles span x 1 to 3,
    // so the lamps land in columns 0, 1 and 2, each counted once despite the duplicates.
    const std::string entities = circle(1, 0) + circle(2, 0) + circle(3, 0) + line(1, 0, 2, 0) +
                                 line(2, 0, 3, 0) + line(1, 0, 2, 0) + line(2, 0, 3, 0) +
                                 text(-0.5, 0.5, "p1") + line(-0.5, 0.5, 1, 0) + circle(1, 0) +
                                 circle(2, 0) + circle(3, 0);
    const dxf_plan plan = convert(entities);
    ASSERT_EQ(plan.ports.size(), 1u);
    EXPECT_THAT(plan.ports[0].lamps, ElementsAre(dxf_cir1{0, 0}, dxf_cir1{1, 0}, dxf_cir1{2, 0}));
}

TEST(DxfConvert, ALaterLabelOfTheSamePortTakesOverItsSlots) {
    // Both labels name port 1, so the plan holds a single port that the two chains fill together.
    const dxf_plan plan = convert(chain("p1", 0, 0, 3) + chain("p1", 0, 5, 1));
    ASSERT_EQ(plan.ports.size(), 1u);
    EXPECT_THAT(plan.ports[0].lamps, ElementsAre(dxf_cir1{0, 0}, dxf_cir1{1, 5}, dxf_cir1{2, 5}));
}

TEST(DxfConvert, UnusableDrawingsAreRefused) {
    struct refusal {
        const char* what;
        std::string entities;
        project_params params;
        std::string expect;
    };
    // Each case must throw a dxf_error whose message contains the expected text. In the
    // too-many-cells case, 5000 by 5000 units gives 5001 x 5001 = 25010001 cells, more than
    // 16777216. In the too-wide case, 200000 units exceeds 100000.
    const refusal cases[] = {
        {"too wide", circle(0, 0) + circle(200000, 0), four_ports(),
         "the circles span more than 100000 drawing units"},
        {"too many cells", circle(0, 0) + circle(5000, 5000), four_ports(),
         "or more than 16777216 cells"},
        {"a note with a p", text(0, 0, "pump") + circle(0, 0), four_ports(),
         "line 11: the text \"pump\" contains c or p"},
        {"controller 0", chain("c0p1", 0, 0, 1), four_ports(),
         "line 11: the label \"c0p1\" names a controller outside 1 to 1024"},
        {"controller 1025", chain("c1025p1", 0, 0, 1), four_ports(),
         "names a controller outside 1 to 1024"},
        {"no project", chain("p1", 0, 0, 1), four_ports(0), "create or open a project first"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(test::throws<dxf_error>([&] { convert(c.entities, c.params); },
                                            ::testing::HasSubstr(c.expect)));
    }
}

TEST(DxfConvert, ADrawingTooDenseToTraceIsRefusedNotHung) {
    // Many circles just out of reach of a point the walk keeps returning to:
    // beyond their radius, and beyond the square reach of the walk.
    std::string entities = circle(-10, 0) + text(0, 0, "p1");
    for (int i = 0; i < 2000; ++i) {
        entities += circle(0.55, 0) + line(0, 0, 0, 0);
    }
    // A budget of 10000 plus 1 per point is too small for 2000 circles and 2000 zero-length lines,
    // so the parse throws. With the default limits the same drawing parses and yields no port.
    dxf_limits tight;
    tight.walk_work_base = 10000;
    tight.walk_work_per_point = 1;
    DXF_Class d = read_dxf(drawing(entities), language::en, tight);
    EXPECT_THROW(d.parse_dxf(four_ports()), dxf_error);
    DXF_Class ordinary = read_dxf(drawing(entities));
    EXPECT_TRUE(ordinary.parse_dxf(four_ports()).ports.empty());
}

// The walk as a plain scan of the remaining lists: the yardstick for the
// indexed walk's choice of "the first line / circle still there". An end
// joins near the current point or within the radius of the lamp just reached;
// a lamp is reached when its centre is near the point or the point within it.
std::vector<std::vector<dxf_cir1>> scanned_walk(const DXF_Class& d) {
    // The square reach is the radius minus 0.1, with strict bounds on both axes. within adds a
    // relative and an absolute tolerance of 1e-9, so a point on the edge counts.
    const double t = d.circu_banjing() - 0.1;
    const auto near = [t](double px, double py, double x, double y) {
        return px - t < x && x < px + t && py - t < y && y < py + t;
    };
    const auto within = [](const dxf_cir& c, double x, double y) {
        return std::hypot(x - c.x, y - c.y) <= c.r * (1 + 1e-9) + 1e-9;
    };
    std::vector<dxf_line> lines = d.d_line();
    std::vector<dxf_cir> circles = d.d_cir();
    // out follows d_txt's order. Ports are visited from 1 to 1024, and labels of one port in list
    // order, so lines and circles that an earlier label takes are gone for later ones.
    std::vector<std::vector<dxf_cir1>> out(d.d_txt().size());
    for (int port = 1; port <= 1024; ++port) {
        for (std::size_t i = 0; i < d.d_txt().size(); ++i) {
            if (d.d_txt()[i].p != port) {
                continue;
            }
            double px = d.d_txt()[i].x;
            double py = d.d_txt()[i].y;
            std::optional<dxf_cir> lamp;
            std::set<std::pair<int, int>> taken;
            const auto joins = [&](double x, double y) {
                return near(px, py, x, y) || (lamp && within(*lamp, x, y));
            };
            for (;;) {
                auto l = std::find_if(lines.begin(), lines.end(), [&](const dxf_line& l) {
                    return joins(l.x1, l.y1) || joins(l.x2, l.y2);
                });
                if (l == lines.end()) {
                    break;
                }
                // When both ends join, the first end is treated as the joining one and the walk
                // moves to the second.
                const bool first = joins(l->x1, l->y1);
                px = first ? l->x2 : l->x1;
                py = first ? l->y2 : l->y1;
                lines.erase(l);
                auto c = std::find_if(circles.begin(), circles.end(), [&](const dxf_cir& c) {
                    return near(px, py, c.x, c.y) || within(c, px, py);
                });
                // lamp is reset on every step, so only the lamp that the very last line reached
                // widens the reach.
                lamp.reset();
                if (c != circles.end()) {
                    lamp = *c;
                    // The lamp is recorded as truncated integer cell coordinates, the form
                    // d_txt()[i].cir holds after parse_dxf.
                    out[i].push_back({static_cast<int>(c->x), static_cast<int>(c->y)});
                    circles.erase(c);
                }
            }
        }
    }
    return out;
}

// Random tangles of lines between circles that each sit in a cell of their
// own, with ends sometimes near, sometimes just out of reach.
std::string tangle(std::mt19937& rng) {
    // 20 of the 36 spots of a 6 x 6 lattice with pitch 2 get a circle, jittered by up to 0.3 and
    // so still in a cell of its own. Line ends and labels fall within 0.45 of a random centre. The
    // labels cycle through p1, p2, p3, p1.
    std::vector<int> spots(36);
    std::iota(spots.begin(), spots.end(), 0);
    std::shuffle(spots.begin(), spots.end(), rng);
    std::uniform_real_distribution<double> jitter(-0.3, 0.3);
    std::uniform_real_distribution<double> reach(-0.45, 0.45);
    std::vector<std::pair<double, double>> centres;
    std::string s;
    for (int i = 0; i < 20; ++i) {
        const double x = 2 * (spots[i] % 6) + jitter(rng);
        const double y = 2 * (spots[i] / 6) + jitter(rng);
        s += circle(x, y);
        centres.emplace_back(x, y);
    }
    std::uniform_int_distribution<std::size_t> pick(0, centres.size() - 1);
    const auto anchor = [&] {
        const auto [x, y] = centres[pick(rng)];
        return std::pair{x + reach(rng), y + reach(rng)};
    };
    for (int i = 0; i < 4; ++i) {
        const auto [x, y] = anchor();
        s += text(x, y, "p" + std::to_string(1 + i % 3));
    }
    for (int i = 0; i < 60; ++i) {
        const auto [x1, y1] = anchor();
        const auto [x2, y2] = anchor();
        s += line(x1, y1, x2, y2);
    }
    return s;
}

TEST(DxfConvert, IndexedWalkTakesWhatAScanOfTheListsTakes) {
    std::mt19937 rng(20240611);
    std::size_t lamps = 0;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        DXF_Class d = read_dxf(drawing(tangle(rng)));
        // scanned_walk runs after parse_dxf, so it sees the circles in grid coordinates, as the
        // indexed walk did.
        d.parse_dxf(four_ports());
        const auto want = scanned_walk(d);
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(d.d_txt()[i].cir, want[i]);
            lamps += want[i].size();
        }
    }
    // The count guards against tangles that form no chain and so would compare only empty lists.
    EXPECT_GT(lamps, 300u);  // the tangles do form chains
}

}  // namespace
}  // namespace pixora
