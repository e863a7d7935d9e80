/*
 * Holds the command table that main walks. Each entry pairs a command name with its one-line
 * synopsis for the overview, its full help text for --help, and the function that runs it with the
 * words after the name. main checks wants_help first, so a run function never sees --help or -h
 * among its arguments. It then calls run through run_command, which maps usage_error to exit
 * status 2 and any other exception to 1. run_version is the one command implemented here; the
 * media commands' run functions replace the process with pixora-cli-media.
 */
#include <algorithm>
#include <iostream>

#include "cli.h"

namespace pixora::cli {

// True when --help or -h appears anywhere among the words after the command name, not only first;
// main then prints the help and returns 0 without running the command. Because every word is
// checked, a value that happens to be --help, as in new --note --help, also shows the help instead
// of being stored.
bool wants_help(const args& a) {
    // Only whole words match. For commands that parse with options, --help=x then fails as an
    // unknown option and -help becomes a positional word.
    return std::any_of(a.begin(), a.end(),
                       [](const auto& s) { return s == "--help" || s == "-h"; });
}

int run_version(const args& a) {
    // Receives only the words after version, so pixora-cli version prints while pixora-cli version
    // x fails. Extra words are refused rather than ignored.
    if (!a.empty()) {
        // Thrown rather than printed here, so main adds the prefix pixora-cli version: and returns
        // status 2, the same path every command's usage errors take.
        throw usage_error("takes no arguments");
    }
    // PIXORA_VERSION is a macro that has to be defined when this file is compiled; the line
    // printed is pixora, a space, then its value.
    std::cout << "pixora " << PIXORA_VERSION << "\n";
    // Goes back to main through run_command, which prepares the delivered databases and reports
    // repair notices before and after, so even version does that work first.
    return 0;
}

// Built once, on the first call, as a function-local static, so the table lives until the program
// ends and callers may keep references into it. Its order is both the order of the overview main
// prints and the order of main's linear search, which takes the first entry whose name equals the
// first argument. Names therefore have to stay distinct, or a later entry with a repeated name can
// never run.
const std::vector<command>& commands() {
    // Each entry lists name, synopsis, help and run function, in that order. main prints the
    // synopsis after two spaces and adds a newline, so the synopsis carries none; it writes the
    // help as it stands, so the help must end with one. The run functions for effect, import-show,
    // text, render-swf, import-swf and import-video pass their own command name and arguments on
    // to pixora-cli-media, so those names must match the commands that program knows. A new
    // command needs a run function that takes args and returns the exit status, plus an entry
    // here.
    static const std::vector<command> list = {
        {"version", "version                          print the program version",
         "usage: pixora-cli version\n\nPrints the program version.\n", run_version},
        {"kv", "kv get|set FILE TABLE KEY [VALUE] read or write one key of a database",
         "usage: pixora-cli kv get FILE TABLE KEY\n"
         "       pixora-cli kv set FILE TABLE KEY VALUE\n\n"
         "Reads or writes the `content` of the row whose `variable` is KEY in TABLE of\n"
         "a Pixora database (a project .cc file, zeno_d.dll or zeno_c.dll), encrypted\n"
         "or not. A missing key reads as 0; setting a missing key fails.\n",
         run_kv},
        {"new", "new PROJECT.cc --rows H --cols W --model NAME --ic NAME ...  create a project",
         "usage: pixora-cli new PROJECT.cc --rows H --cols W --model NAME --ic NAME\n"
         "         [--lamp RGB|RGBW|W] [--port-points N] [--rate 250K|500K|800K|1M]\n"
         "         [--note TEXT] [--lang cn|en] [--replace]\n\n"
         "Creates a project as the new-project dialog does. The project folder is named\n"
         "after the file: hall.cc inside a folder 'hall' is used as it is, otherwise the\n"
         "folder 'hall' is made beside it. Models: QK-LINK-1, QK-SD-1, QK-SD-2, QK-SD-4,\n"
         "QK-SD-8, QK-SD-8N. The IC is named as the catalog lists it (e.g. WS2811/2812).\n"
         "An existing, non-empty project folder is only replaced with --replace.\n"
         "Prints the path of the project file.\n",
         run_new},
        {"info", "info PROJECT.cc [--json]         describe a project",
         "usage: pixora-cli info PROJECT.cc [--json]\n\n"
         "Prints the model, IC and codes, lamp type, grid size, ports per controller,\n"
         "slots per port, port maximum, each controller's eight lamp counts, the four\n"
         "frame counters and whether the database is encrypted.\n",
         run_info},
        {"wire", "wire PROJECT.cc --pattern P --corner C --block T,L,B,R  wire a block",
         "usage: pixora-cli wire PROJECT.cc --pattern s-rows|s-cols|z-rows|z-cols\n"
         "         --corner lt|rt|lb|rb --block TOP,LEFT,BOTTOM,RIGHT\n\n"
         "Fills the block (inclusive cell coordinates, 0-based) with lamps wired in the\n"
         "pattern from the corner where the walk starts, as the add tool does. Wired\n"
         "lamps in the block are kept. Takes an undo snapshot and saves the project.\n",
         run_wire},
        {"module",
         "module PROJECT.cc --size R,C --pattern P --corner C --at ROW,COL  place a module",
         "usage: pixora-cli module PROJECT.cc --size ROWS,COLS --pattern P --corner C\n"
         "         --at ROW,COL [--own-port]\n\n"
         "Places one module with its top-left lamp at ROW,COL, wired as the module tool\n"
         "does; --own-port starts it on a fresh port. Refused when it does not fit or\n"
         "covers wired lamps.\n",
         run_module},
        {"delete", "delete PROJECT.cc --block T,L,B,R  remove the lamps of a block",
         "usage: pixora-cli delete PROJECT.cc --block TOP,LEFT,BOTTOM,RIGHT\n\n"
         "Removes every wired lamp of the block (inclusive) and renumbers the ports.\n",
         run_delete},
        {"tree", "tree PROJECT.cc                  print the controller tree",
         "usage: pixora-cli tree PROJECT.cc\n\n"
         "Prints one line per controller and, indented, one per port with its lamp count.\n",
         run_tree},
        {"sd-out",
         "sd-out PROJECT.cc OUT/NAME.bin [--order O] [--pwm] [--max R,G,B,W]  write SD files",
         "usage: pixora-cli sd-out PROJECT.cc OUT/NAME.bin [--order RGB|RBG|GRB|GBR|BRG|BGR]\n"
         "         [--pwm] [--max R,G,B,W] [--gamma G] [--seed N]\n\n"
         "Writes one data file per controller, OUT/NAME/1/NAME.bin, OUT/NAME/2/NAME.bin ...,\n"
         "as the SD output dialog's OK does, and stores the colour order, PWM and the\n"
         "ceilings in the project. Prints the files written. --seed makes the headers'\n"
         "random filler repeatable, so two runs write the same bytes. --gamma applies the\n"
         "curve v -> 255 * (v / 255)^G (G from 0.1 to 5) after the ceilings.\n",
         run_sd_out},
        {"export-fseq",
         "export-fseq PROJECT.cc OUT.fseq [--step-ms N] [--compress none|zstd]  write an FSEQ file",
         "usage: pixora-cli export-fseq PROJECT.cc OUT.fseq [--step-ms N] [--compress none|zstd]\n"
         "         [--order RGB|RBG|GRB|GBR|BRG|BGR] [--sparse] [--media FILE]\n\n"
         "Writes the show as an FSEQ version 2 sequence (Falcon Player, xLights), one\n"
         "frame per step of N ms (the project's step, 25 by default), zstd-compressed\n"
         "unless told otherwise. Channels are laid out as the live output sends them:\n"
         "channel (U-1)*S+1 is the first channel of universe U of S channels. --sparse\n"
         "stores only the controllers' channels; --order overrides the colour order for\n"
         "this file; --media names the show's audio. The project is only read.\n",
         run_export_fseq},
        {"stream",
         "stream PROJECT.cc [--protocol e131|artnet] [--to HOST] [--fps N] [--loop]  play live",
         "usage: pixora-cli stream PROJECT.cc [--protocol e131|artnet] [--to HOST[:PORT],...]\n"
         "         [--multicast] [--fps N] [--first F --last L] [--loop] [--order O]\n\n"
         "Plays frames F to L (all by default) live to the controllers over E1.31 (sACN)\n"
         "or Art-Net, at the project's step or N frames a second. --to gives one address\n"
         "per controller (the last serves the rest); --multicast sends E1.31 to each\n"
         "universe's group 239.255.x.y. Late frames are skipped. With --loop it plays\n"
         "until interrupted. Stopping sends every universe a blackout. Prints the frames\n"
         "sent and skipped and the packets per controller. Settings not given come from\n"
         "the project (see net-settings).\n",
         run_stream},
        {"net-settings",
         "net-settings PROJECT.cc [--protocol P] [--to HOSTS] [--universes U,...] ...  live output "
         "settings",
         "usage: pixora-cli net-settings PROJECT.cc [--protocol e131|artnet] [--to HOST,...]\n"
         "         [--universes U1,U2,...] [--universe-size N] [--priority N]\n"
         "         [--multicast on|off] [--step-ms N]\n\n"
         "Prints the project's output settings; with options, stores them first. Each\n"
         "controller starts at its universe in --universes (0 or missing: one after the\n"
         "previous controller's last); a universe holds N channels (510 by default).\n",
         run_net_settings},
        {"import-dxf", "import-dxf PROJECT.cc FILE.dxf   replace the layout with a drawing",
         "usage: pixora-cli import-dxf PROJECT.cc FILE.dxf\n\n"
         "Reads the drawing's circles as lamps and its labelled chains of lines as ports.\n"
         "A drawing that cannot be used leaves the project as it was and says why.\n",
         run_import_dxf},
        {"export-dxf", "export-dxf PROJECT.cc FILE.dxf   write the layout as an R12 drawing",
         "usage: pixora-cli export-dxf PROJECT.cc FILE.dxf\n\n"
         "Writes every lamp as a circle and every port as a labelled chain of lines.\n",
         run_export_dxf},
        {"effect", "effect PROJECT.cc --slot N[,N...] --move D --count K ...  colour sweep frames",
         "usage: pixora-cli effect PROJECT.cc --levels 8|16|32|64|128|256 [--mix]\n"
         "         --slot N[,N...] [--reverse] --move left|right|up|down --count K\n"
         "         [--layer rgb|w|y]\n\n"
         "Builds the colour sequence from the ramps of slots 1..7 (reversed with\n"
         "--reverse) and presses the move key K times, each press storing one frame.\n",
         run_effect},
        {"import-show",
         "import-show PROJECT.cc FILE [--first N] [--last M] [--layer L]  .qk/.tol frames",
         "usage: pixora-cli import-show PROJECT.cc FILE.qk|FILE.tol [--first N] [--last M]\n"
         "         [--layer rgb|w|y]\n\n"
         "Stores pictures N..M (1-based, all by default) of a show file as frames,\n"
         "each stretched smoothly to the lamp grid.\n",
         run_import_show},
        {"text", "text PROJECT.cc --text T --frames K ...  scrolling text frames",
         "usage: pixora-cli text PROJECT.cc --text T [--font FAMILY] [--size S]\n"
         "         [--color #RRGGBB] [--background #RRGGBB] [--top Y] --frames K\n"
         "         [--layer rgb|w|y]\n\n"
         "Scrolls the text in from the right edge, one column a step, and stores K steps:\n"
         "the first step draws it from the last column on. Cells the text covers take\n"
         "the font colour, the others the background; in the W layer a grey colour gives\n"
         "W = its level and any other colour W = 0.\n",
         run_text},
        {"frames",
         "frames PROJECT.cc info|delete FIRST LAST|multiply FIRST LAST COUNT|undo  edit frames",
         "usage: pixora-cli frames PROJECT.cc info\n"
         "       pixora-cli frames PROJECT.cc delete FIRST LAST [--lang cn|en]\n"
         "       pixora-cli frames PROJECT.cc multiply FIRST LAST COUNT [--lang cn|en]\n"
         "       pixora-cli frames PROJECT.cc undo [--lang cn|en]\n\n"
         "Frame numbers are 1-based, as the timeline shows them.\n"
         "info      prints the four frame counters, the size of the frame file and the\n"
         "          edit that undo would take back.\n"
         "delete    removes frames FIRST to LAST (in either order; FIRST up to 9999999,\n"
         "          LAST up to 999999) as the delete dialog does.\n"
         "multiply  writes every frame of FIRST to LAST (each from 1 to the frame total)\n"
         "          COUNT more times (1 to 999999) right after itself, as the multiply\n"
         "          dialog does; a FIRST beyond LAST repeats nothing.\n"
         "undo      puts back the frames and counters from before the last delete or\n"
         "          multiply; fails once the frames have changed in another way since.\n"
         "Each edit lands with its counters as one step. A layer whose write position\n"
         "was at the end of the show stays at the end. Without a frame file delete and\n"
         "multiply change nothing and fail.\n",
         run_frames},
        {"preview", "preview PROJECT.cc --frame K --out FILE.png [--zoom Z]  picture of a frame",
         "usage: pixora-cli preview PROJECT.cc --frame K --out FILE.png [--zoom Z]\n"
         "         [--size W,H] [--layer rgb|w|y] [--playing]\n\n"
         "Draws frame K (1-based, up to the frame total) on the lamps as the animation\n"
         "page's preview does and writes it as a PNG on black: every cell a square in\n"
         "its colour (grey at its W level in the W or Y layer, chosen with --layer) with\n"
         "the grey outline, or without it as during playback with --playing. The grid is\n"
         "centred at zoom Z (0 to 11, default 1; 0 draws one pixel a cell) on a picture\n"
         "of W x H pixels (default 881,346, the preview's size). Without a frame file the\n"
         "lamps show their stored colours.\n",
         run_preview},
        {"render-swf",
         "render-swf FILE.swf --frame N [--size W,H] [--background B] --out FILE.png  draw a "
         "movie frame",
         "usage: pixora-cli render-swf FILE.swf --frame N [--size W,H]\n"
         "         [--background movie|RRGGBB] --out FILE.png\n\n"
         "Draws frame N (0-based) of a Flash movie with Pixora's own renderer, stretched\n"
         "to W x H (the stage size by default), and writes it as a PNG. The background is\n"
         "black, as the capture draws it, unless --background gives a colour or \"movie\"\n"
         "for the movie's own (white when it names none, as Flash players show it).\n"
         "Damaged parts of the movie are skipped and named on stderr.\n",
         run_render_swf},
        {"import-swf",
         "import-swf PROJECT.cc FILE.swf [--first N] [--last M] [--layer L]  movie frames",
         "usage: pixora-cli import-swf PROJECT.cc FILE.swf [--first N] [--last M]\n"
         "         [--layer rgb|w|y]\n\n"
         "Stores movie frames N..M (1-based, all by default) as frames, each stretched to\n"
         "the lamp grid: a movie of T frames gives T frames, frame k showing movie frame k.\n",
         run_import_swf},
        {"import-video",
         "import-video PROJECT.cc FILE [--start S] [--end S] [--layer L]  video pictures",
         "usage: pixora-cli import-video PROJECT.cc FILE [--start SECONDS] [--end SECONDS]\n"
         "         [--layer rgb|w|y]\n\n"
         "Captures a video (or one still picture) as the video window's capture button\n"
         "does: each picture is scaled to the lamp grid and stored as one frame, from the\n"
         "picture after the start mark up to the end mark. The marks are slider positions\n"
         "of the times given (the whole file by default). Shows its progress on stderr.\n",
         run_import_video},
    };
    // Returned by reference, so main's loops over the table copy nothing.
    return list;
}

}  // namespace pixora::cli
