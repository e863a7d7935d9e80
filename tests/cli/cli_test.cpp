/*
 * Runs the pixora-cli binary as a child process through run_process and checks the exit status,
 * the exact output and the files each command leaves. The groups of tests cover help and bad
 * input, the kv command on plain and encrypted databases, creating a project and reading it back
 * with info, wiring lamps, and a show of effects written to an SD card, to DXF and back. The last
 * group builds a Flash movie in memory, then renders and imports it. Each test that writes keeps
 * its work in a temp_dir, and a delivered_files object is created before any run that opens a
 * database. Across these tests a status of 2 goes with arguments that are refused, and 1 with a
 * job that fails on its files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "project/db_encryption.h"
#include "project/project_database.h"
#include "support/delivered_files.h"
#include "support/run_process.h"

namespace pixora {
namespace {

using test::quoted;
using test::run_process;

// Gives the binary no key in its environment; the tests that need one put PIXORA_DB_KEY in front
// of the command themselves.
test::process_result cli(const std::string& args) {
    return run_process(std::string(PIXORA_CLI) + " " + args);
}

// Counts newline characters, so a one-line message ending in '\n' gives 1 and a message with no
// newline gives 0.
int lines(const std::string& s) {
    return static_cast<int>(std::count(s.begin(), s.end(), '\n'));
}

TEST(Cli, HelpAndVersion) {
    auto r = cli("--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("kv get|set"), std::string::npos) << r.out;
    r = cli("kv --help");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("pixora-cli kv set FILE TABLE KEY VALUE"), std::string::npos);
    r = cli("version");
    EXPECT_EQ(r.status, 0);
    // rfind from position 0 can only match at the start, so this checks that the output begins
    // with "pixora ".
    EXPECT_EQ(r.out.rfind("pixora ", 0), 0u) << r.out;
}

TEST(Cli, BadInputGivesOneLineAndANonZeroStatus) {
    test::temp_dir dir;
    const char* bad[] = {
        "", "frobnicate", "kv", "kv get", "kv put a b c", "kv get a b c d", "version extra"};
    for (const char* args : bad) {
        const auto r = cli(args);
        EXPECT_NE(r.status, 0) << args;
        // The empty command line is checked only for its status; every other bad line must give
        // exactly one line of output.
        if (*args != '\0') {
            EXPECT_EQ(lines(r.out), 1) << args << ": " << r.out;
        }
    }
    // A project file that does not exist is a failure of the job, status 1, not a refusal of the
    // arguments.
    const auto r = cli("kv get " + quoted((dir / "none.cc").string()) + " config port_n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(lines(r.out), 1) << r.out;
}

TEST(Cli, KvReadsAndWritesPlainAndEncryptedDatabases) {
    test::delivered_files files;
    const auto plain = (files / "plain.cc").string();
    project_database::copy_template_to(plain);
    const auto encrypted = (files / kTemplateDbName).string();
    project_database().bind_template();  // encrypts the template copy in place
    ASSERT_TRUE(is_encrypted(encrypted));

    for (const auto& file : {plain, encrypted}) {
        // The CLI reads the key beside itself; point it at the same one explicitly.
        const std::string env = "PIXORA_DB_KEY=40915283 ";
        auto r = run_process(env + PIXORA_CLI + " kv set " + quoted(file) +
                             " config program_depict " + quoted("hall 'B'"));
        EXPECT_EQ(r.status, 0) << r.out;
        r = run_process(env + PIXORA_CLI + " kv get " + quoted(file) + " config program_depict");
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(r.out, "hall 'B'\n");
        r = run_process(env + PIXORA_CLI + " kv get " + quoted(file) + " config no_key");
        // A key that the table lacks reads back as "0", though setting it fails just below.
        EXPECT_EQ(r.out, "0\n");
        r = run_process(env + PIXORA_CLI + " kv set " + quoted(file) + " config no_key 1");
        EXPECT_EQ(r.status, 1) << "a missing key is reported, not silently ignored";
    }
    // After both rounds of writes the plain project is still unencrypted, so a kv set keeps a file
    // in the form it found it.
    EXPECT_FALSE(is_encrypted(plain));
}

}  // namespace
}  // namespace pixora

namespace pixora {
namespace {

TEST(CliProject, NewThenInfo) {
    test::delivered_files files;
    test::temp_dir dir;
    const std::string env = "PIXORA_DB_KEY=40915283 ";
    const std::string cc = (dir / "hall.cc").string();
    auto r = test::run_process(env + PIXORA_CLI + " new " + test::quoted(cc) +
                               " --rows 16 --cols 32 --model QK-SD-4 --ic WS2811/2812"
                               " --lamp RGBW --port-points 1000 --note " +
                               test::quoted("front 'A'"));
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string created = (dir / "hall" / "hall.cc").string();
    // The project goes into a folder named after it: hall.cc becomes hall/hall.cc, and that path
    // is the only output.
    EXPECT_EQ(r.out, created + "\n");
    r = test::run_process(env + PIXORA_CLI + " info " + test::quoted(created));
    ASSERT_EQ(r.status, 0) << r.out;
    // The lines info must print; the --port-points 1000 asked for shows as a port maximum of 768,
    // the same as the slots per port.
    for (const char* line :
         {"model: QK-SD-4\n", "ic: WS2811/2812 (icn 4, ff_chip 1)\n", "lamp type: RGBW\n",
          "grid: 16 rows x 32 columns\n", "ports per controller: 4\n", "slots per port: 768\n",
          "port maximum: 768\n", "  controller 1: 0 0 0 0 0 0 0 0\n",
          "frames: rgb 0, w 0, y 0, total 0\n", "encrypted: yes\n"}) {
        EXPECT_NE(r.out.find(line), std::string::npos) << line << " in\n" << r.out;
    }
    r = test::run_process(env + PIXORA_CLI + " info --json " + test::quoted(created));
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("\"port_nmax_t\":768"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"controllers\":[[0,0,0,0,0,0,0,0]]"), std::string::npos) << r.out;

    // The same name again is refused without --replace, with the reason.
    r = test::run_process(env + PIXORA_CLI + " new " + test::quoted(cc) +
                          " --rows 4 --cols 4 --model QK-SD-8 --ic WS2801");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("--replace"), std::string::npos) << r.out;
}

TEST(CliProject, BadArgumentsGiveOneLine) {
    test::temp_dir dir;
    const std::string cc = test::quoted((dir / "x.cc").string());
    const std::string cases[] = {
        "new",
        "new " + cc,
        "new " + cc + " --rows 0 --cols 4 --model QK-SD-1 --ic WS2801",
        "new " + cc + " --rows 4 --cols 4 --model QK-SD-1 --ic WS2801 --lamp RGBX",
        "new " + cc + " --rows 4 --cols 4 --model QK-SD-1 --ic WS2801 --rate 2M",
        "new " + cc + " --rows 4 --cols 4 --model QK-SD-1 --ic WS2801 --bogus",
        "new " + test::quoted((dir / "x.txt").string()) + " --rows 4 --cols 4 --model M --ic I",
        "new " + cc + " --rows 4 --cols 4 --model QK-SD-4 --ic WS2801 --port-points 2000",
        "new " + cc + " --rows 4 --cols 4 --model QK-LINK-1 --ic NOPE --lang en",
        "info",
        "info " + cc,
    };
    for (const auto& args : cases) {
        const auto r = cli(args);
        EXPECT_NE(r.status, 0) << args;
        EXPECT_EQ(lines(r.out), 1) << args << ": " << r.out;
    }
    // x.cc would be made inside a folder x, so the folder's absence shows that no refused new left
    // anything behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "x")) << "refusals leave nothing behind";
}

}  // namespace
}  // namespace pixora

namespace pixora {
namespace {

TEST(CliLayout, WireModuleDeleteAndTree) {
    test::delivered_files files;
    test::temp_dir dir;
    const std::string run = std::string("PIXORA_DB_KEY=40915283 ") + PIXORA_CLI + " ";
    const std::string cc = test::quoted((dir / "wall" / "wall.cc").string());
    ASSERT_EQ(test::run_process(run + "new " + cc +
                                " --rows 20 --cols 30 --model QK-SD-4 --ic WS2811/2812")
                  .status,
              0);
    // Wiring a block of rows 0 to 3 and columns 0 to 9 puts 40 lamps on port 1.
    auto r =
        test::run_process(run + "wire " + cc + " --pattern z-cols --corner rb --block 0,0,3,9");
    ASSERT_EQ(r.status, 0) << r.out;
    r = test::run_process(run + "module " + cc +
                          " --size 2,2 --pattern s-rows --corner lt --at 10,10 --own-port");
    ASSERT_EQ(r.status, 0) << r.out;
    r = test::run_process(run + "delete " + cc + " --block 3,0,3,9");
    ASSERT_EQ(r.status, 0) << r.out;
    r = test::run_process(run + "tree " + cc);
    ASSERT_EQ(r.status, 0) << r.out;
    // Deleting row 3 takes 10 lamps off port 1, leaving 30; the 2 x 2 module's 4 lamps sit on a
    // port of their own, and ports 3 and 4 stay empty.
    EXPECT_EQ(r.out, "QK-SD-4[1]\n  端口1:30点\n  端口2:4点\n  端口3:0点\n  端口4:0点\n");
    // A module over wired lamps and a block outside the grid are refused.
    r = test::run_process(run + "module " + cc +
                          " --size 2,2 --pattern s-rows --corner lt --at 0,0");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(lines(r.out), 1) << r.out;
    // Row 20 lies outside a 20-row grid (rows 0 to 19), so the block is refused as an argument,
    // with status 2.
    r = test::run_process(run + "wire " + cc + " --pattern s-rows --corner lt --block 0,0,20,0");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(lines(r.out), 1) << r.out;
    r = test::run_process(run + "wire " + cc + " --pattern x --corner lt --block 0,0,1,1");
    EXPECT_EQ(r.status, 2);
}

}  // namespace
}  // namespace pixora

namespace pixora {
namespace {

TEST(CliShow, EffectSdOutAndDxfRoundTrip) {
    test::delivered_files files;
    test::temp_dir dir;
    const std::string run = std::string("PIXORA_DB_KEY=40915283 ") + PIXORA_CLI + " ";
    const std::string cc = test::quoted((dir / "show" / "show.cc").string());
    ASSERT_EQ(
        test::run_process(run + "new " + cc + " --rows 4 --cols 8 --model QK-SD-2 --ic WS2811/2812")
            .status,
        0);
    ASSERT_EQ(
        test::run_process(run + "wire " + cc + " --pattern z-rows --corner lt --block 0,0,3,7")
            .status,
        0);
    auto r =
        test::run_process(run + "effect " + cc + " --levels 8 --slot 1,2 --move right --count 6");
    ASSERT_EQ(r.status, 0) << r.out;
    // The six frames of the effect fill the RGB layer.
    EXPECT_NE(r.out.find("frames: rgb 6, w 0, y 0, total 6"), std::string::npos) << r.out;
    r = test::run_process(run + "text " + cc + " --text Hi --frames 3 --layer w");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("w 3"), std::string::npos) << r.out;

    const auto out = dir / "card" / "0.bin";
    r = test::run_process(run + "sd-out " + cc + " " + test::quoted(out.string()) +
                          " --order GRB --max 255,128,255,255");
    ASSERT_EQ(r.status, 0) << r.out;
    const auto file = dir / "card" / "0" / "1" / "0.bin";
    // The 0.bin asked for is written as 0/1/0.bin under card, and that path is the only line
    // printed.
    EXPECT_EQ(r.out, file.string() + "\n");
    // Header, then 6 frames of 2 ports x 512 slots x 3 bytes.
    EXPECT_EQ(std::filesystem::file_size(file), 512u + 6u * 2u * 512u * 3u);
    r = test::run_process(run + "kv get " + cc + " config maxg");
    // The green value of --max is kept in the project under maxg.
    EXPECT_EQ(r.out, "128\n");
    // The same settings again: the output is written, the project is not.
    const auto project_file = dir / "show" / "show.cc";
    const auto stored = std::filesystem::last_write_time(project_file);
    r = test::run_process(run + "sd-out " + cc + " " + test::quoted(out.string()) +
                          " --order GRB --max 255,128,255,255");
    ASSERT_EQ(r.status, 0) << r.out;
    // The unchanged write time shows that a run whose settings are already stored does not write
    // the project file.
    EXPECT_EQ(std::filesystem::last_write_time(project_file), stored);

    const auto dxf = test::quoted((dir / "show.dxf").string());
    ASSERT_EQ(test::run_process(run + "export-dxf " + cc + " " + dxf).status, 0);
    const std::string cc2 = test::quoted((dir / "copy" / "copy.cc").string());
    ASSERT_EQ(test::run_process(run + "new " + cc2 +
                                " --rows 2 --cols 2 --model QK-SD-2 --ic WS2811/2812")
                  .status,
              0);
    r = test::run_process(run + "import-dxf " + cc2 + " " + dxf);
    ASSERT_EQ(r.status, 0) << r.out;
    // The DXF brings the 4 x 8 grid and its 32 wired lamps into the 2 x 2 project, replacing its
    // grid, so the two trees must match.
    EXPECT_EQ(r.out, "4 rows x 8 columns, 1 controllers, 32 lamps\n");
    EXPECT_EQ(test::run_process(run + "tree " + cc2).out,
              test::run_process(run + "tree " + cc).out);

    r = test::run_process(run + "sd-out " + cc + " " + test::quoted(out.string()) + " --max 1,2,3");
    // --max takes four values; three are refused with status 2.
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(lines(r.out), 1) << r.out;

    // --gamma curves the data bytes; the 512-byte header holds random filler.
    const auto data_of = [&] {
        std::ifstream in(file, std::ios::binary);
        in.seekg(512);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string plain = data_of();
    r = test::run_process(run + "sd-out " + cc + " " + test::quoted(out.string()) +
                          " --order GRB --max 255,128,255,255 --gamma 2.2");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(data_of().size(), plain.size());
    EXPECT_NE(data_of(), plain);
    // 0 and 9 are refused as values, x is no number, and 2.2x has characters after its number;
    // each one gives status 2.
    for (const char* bad : {"0", "9", "x", "2.2x"}) {
        r = test::run_process(run + "sd-out " + cc + " " + test::quoted(out.string()) +
                              " --gamma " + bad);
        EXPECT_EQ(r.status, 2) << bad << ": " << r.out;
    }
}

}  // namespace
}  // namespace pixora

#include "swf/swf_definition_writer.h"
#include "swf/swf_writer.h"

namespace pixora {
namespace {

TEST(CliFlash, RenderAndImportAMovie) {
    using namespace swf_test;
    constexpr color red{255, 0, 0};
    constexpr color green{0, 255, 0};
    test::delivered_files files;
    test::temp_dir dir;
    movie_builder m(40, 20);
    // Three shapes, each 800 x 400 twips and so covering the whole 40 x 20 stage, placed at depths
    // 1 to 3 in red, green and red, with one frame for each.
    for (std::uint16_t k = 1; k <= 3; ++k) {
        shape_builder s;
        const auto f = s.add_fill(solid(k == 2 ? green : red));
        s.rect(0, 0, 800, 400, f);
        m.add(define_shape(k, s, 3, 800, 400));
        place p;
        p.character = k;
        p.depth = k;
        p.matrix = mat{};
        m.add(place_object2(p));
        m.frame();
    }
    const bytes movie = m.build();
    const auto swf = dir / "sweep.swf";
    std::ofstream(swf, std::ios::binary)
        .write(reinterpret_cast<const char*>(movie.data()),
               static_cast<std::streamsize>(movie.size()));

    const std::string run = std::string("PIXORA_DB_KEY=40915283 ") + PIXORA_CLI + " ";
    const auto png = dir / "f1.png";
    auto r = test::run_process(run + "render-swf " + test::quoted(swf.string()) +
                               " --frame 1 --size 8,4 --out " + test::quoted(png.string()));
    ASSERT_EQ(r.status, 0) << r.out;
    std::ifstream in(png, std::ios::binary);
    std::string head(8, '\0');
    in.read(head.data(), 8);
    // Only the eight-byte PNG signature is checked, not the pixels.
    EXPECT_EQ(head, "\x89PNG\r\n\x1a\n");

    const std::string cc = test::quoted((dir / "f" / "f.cc").string());
    ASSERT_EQ(
        test::run_process(run + "new " + cc + " --rows 2 --cols 4 --model QK-SD-1 --ic WS2801")
            .status,
        0);
    // Importing into the 2 x 4 project gives one frame for each of the movie's three frames.
    r = test::run_process(run + "import-swf " + cc + " " + test::quoted(swf.string()));
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("3 frames imported"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("total 3"), std::string::npos) << r.out;
    r = test::run_process(run + "render-swf " + test::quoted((dir / "none.swf").string()) +
                          " --frame 0 --out x.png");
    // A movie file that does not exist fails the job with status 1 and a single line.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(lines(r.out), 1) << r.out;
}

}  // namespace
}  // namespace pixora
