// Pictures of every window of the animation and output pages, in each
// interface language (cn, en, big), written as PNG files under the build tree (screenshots/),
// for reviewing the layouts and texts.
#include <QPixmap>
#include <QSlider>
#include <QToolButton>
#include <fstream>

#include "tool_window_fixture.h"
#include "ui/animation/animation_page.h"
#include "ui/output/output_page.h"

namespace pixora {
namespace {

using AnimationScreenshots = test::tool_window_fixture;

// Each language gets freshly built pages, so their texts are made after `use_language`. They are
// destroyed at the end of each pass.
TEST_F(AnimationScreenshots, EveryWindowInEachLanguage) {
    with_frames(30);
    const std::filesystem::path show = projects / "s.qk";
    {
        const unsigned char bytes[] = {0, 0, 0, 1, 0,   1, 0, 2, 0, 0,
                                       0, 0, 0, 0, 100, 0, 0, 0, 0, 100};
        // A show file is written so the import window's `show_for` has something to load.
        std::ofstream(show, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }
    for (const auto& [lang, code] : {std::pair{language::cn, "cn"}, std::pair{language::en, "en"},
                                     std::pair{language::big, "big"}}) {
        SCOPED_TRACE(code);
        ws->use_language(lang);
        const std::string suffix = std::string("_") + code;
        ui::animation_page anim(*ws, nullptr);
        anim.resize(1000, 640);
        anim.show();
        // The refresh gives the slider a range over the 30 frames; without it `setValue(7)` would
        // be clamped.
        update_Frames_redis(ws->counters(), anim.frames());
        anim.timeline()->slider()->setValue(7);
        test::save_screenshot(&anim, "anim_page" + suffix);
        const std::pair<QWidget*, const char*> windows[] = {
            {anim.delete_dialog(), "delete_frames_dialog"},
            {anim.multiply_dialog(), "multiply_frames_dialog"},
            {anim.effect_window(), "colour_effect_window"},
            {anim.text_window(), "text_window"}};
        // Each window is shown for its picture and hidden again before the next one is shown.
        for (const auto& [w, name] : windows) {
            w->show();
            test::save_screenshot(w, name + suffix);
            w->hide();
        }
        anim.text_window()->show();
        // One tick draws the text into the renderer, so its picture is not blank.
        anim.text_window()->on_tick();
        test::save_screenshot(anim.text_window()->renderer(), "text_renderer" + suffix);
        anim.text_window()->hide();
        // ASSERT stops the pass if the show file fails to load, rather than saving a picture of an
        // empty window.
        ASSERT_TRUE(anim.import_window()->show_for(show));
        test::save_screenshot(anim.import_window(), "show_import_window" + suffix);
        anim.import_window()->hide();

        // The output page is built after the animation windows, in the same language.
        ui::output_page out(*ws, nullptr);
        out.resize(1000, 400);
        out.show();
        test::save_screenshot(&out, "out_page" + suffix);
        out.sd_dialog()->show();
        test::save_screenshot(out.sd_dialog(), "sd_output_dialog" + suffix);
    }
}

}  // namespace
}  // namespace pixora
