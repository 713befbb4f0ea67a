// Kit and main resources: nothing before the display has a size, then every
// font and image once, in order, and never again.
#include <gtest/gtest.h>

#include <algorithm>

#include "guest/app/app.h"
#include "guest/core/host_frame.h"
#include "guest/core/ui/kit_resources.h"
#include "kit_fixture.h"
#include "runtime/host_buffers.h"

namespace guest_test {
namespace {

class Resources : public KitTest {
protected:
    // Only writes the lanes and reads no frame; the test relies on app_tick to pick the new size
    // up.
    static void set_display(float w, float h) {
        host_f32[50] = w;
        host_f32[51] = h;
    }
    // The asset path of each sprite load attempted, loaded or failed, in
    // order.
    std::vector<std::string> sprite_paths() const {
        std::vector<std::string> paths;
        // Failed loads are kept along with loaded ones, so the list shows the order of attempts
        // and does not depend on which images could be opened. Other sprite lines, which report
        // neither outcome, are dropped so that one load is not listed twice.
        for (const std::string &line : logged("gfx_load_sprite: ")) {
            bool attempt = line.rfind("gfx_load_sprite: failed path=", 0) == 0 || line.find(" -> handle=") != line.npos;
            size_t at = line.find("assets/art/");
            if (!attempt || at == std::string::npos) continue;
            // The path runs from "assets/art/" to the next space. If no space follows, the length
            // becomes huge and substr stops at the end of the line.
            paths.push_back(line.substr(at, line.find(' ', at) - at));
        }
        return paths;
    }
};

// Compared as a whole, so a missing, extra, repeated or moved load fails the test. A new image has
// to be entered here at the position where it is loaded, not simply at the end. The kit's own four
// images come first.
const char *const kExpectedOrder[] = {
    "assets/art/canonical/ui/kit/discs.svg",
    "assets/art/canonical/ui/kit/icons.svg",
    "assets/art/canonical/ui/kit/tokens.svg",
    "assets/art/canonical/ui/kit/backdrop.svg",
    "assets/art/canonical/tic_tac_toe.svg",
    "assets/art/canonical/go_fish.svg",
    "assets/art/canonical/maze_bombers.svg",
    "assets/art/canonical/checkers.svg",
    "assets/art/canonical/naval_grid.svg",
    "assets/art/canonical/word_match.svg",
    "assets/art/canonical/sketch_guess.svg",
    "assets/art/canonical/caption_party.svg",
    "assets/art/canonical/chess.svg",
    "assets/art/canonical/overhead_rally.svg",
    "assets/art/runtime/ui/landing/family-scene.png",
    "assets/art/canonical/ui/pregame/status-ready.svg",
    "assets/art/canonical/ui/pregame/status-not-ready.svg",
    "assets/art/canonical/ui/pregame/status-loading.svg",
    "assets/art/canonical/ui/pregame/status-unavailable.svg",
    "assets/art/canonical/ui/pregame/status-start-disabled.svg",
    "assets/art/runtime/ui/recovery/recovery-shield.png",
    "assets/art/runtime/ui/host-lobby/oru.png",
    "assets/art/runtime/ui/host-lobby/guide-robot-initial.png",
    "assets/art/runtime/ui/host-lobby/guide-robot-ready.png",
    "assets/art/runtime/ui/host-lobby/guide-robot-copied.png",
    "assets/art/runtime/ui/host-lobby/guide-robot-waiting.png",
    "assets/art/runtime/ui/host-lobby/guide-robot-guest-joined.png",
    "assets/art/runtime/ui/host-lobby/guide-robot-failure.png",
    "assets/art/runtime/ui/host-lobby/guide-robot-cancelled.png",
    "assets/art/runtime/ui/host-lobby/host-seat.png",
    "assets/art/runtime/ui/host-lobby/waiting-seat.png",
    "assets/art/runtime/ui/host-lobby/joined-guest-seat.png",
    "assets/art/runtime/ui/host-lobby/console-bot.png",
    "assets/art/canonical/gameplay/tic_tac_toe.svg",
    "assets/art/canonical/gameplay/go_fish.svg",
    "assets/art/source/gameplay/maze_bombers_world.png",
    "assets/art/source/gameplay/maze_bombers_players.png",
    "assets/art/source/gameplay/maze_bombers_controls.png",
    "assets/art/canonical/gameplay/checkers.svg",
    "assets/art/canonical/gameplay/checkers_board.svg",
    "assets/art/canonical/gameplay/checkers_ui.svg",
    "assets/art/canonical/gameplay/naval_grid.svg",
    "assets/art/canonical/gameplay/word_match.svg",
    "assets/art/canonical/gameplay/word_match_scene.svg",
    "assets/art/canonical/gameplay/sketch_guess.svg",
    "assets/art/canonical/gameplay/sketch_guess_scene.svg",
    "assets/art/canonical/gameplay/caption_party.svg",
    "assets/art/canonical/gameplay/caption_party_scene.svg",
    "assets/art/canonical/gameplay/chess.svg",
    "assets/art/canonical/gameplay/overhead_rally.svg",
    "assets/art/canonical/gameplay/board_surfaces.svg",
    "assets/art/canonical/gameplay/numerals.svg",
    "assets/art/canonical/gameplay/state_overlays.svg",
    // Last, the rally's track picture, cars and UI cells.
    "assets/art/canonical/gameplay/overhead_rally_track.svg",
    "assets/art/canonical/gameplay/overhead_rally_cars.svg",
    "assets/art/canonical/gameplay/overhead_rally_ui.svg",
};

TEST_F(Resources, NothingBeforeADisplaySizeThenEverythingOnceInOrder) {
    // Without a display size there is no scale to bake images at, so the ticks must leave the
    // resources unattempted. Two ticks show that waiting does not use up the single attempt: the
    // flags stay 0, and not even a log line is written.
    set_display(0, 0);
    app_tick();
    app_tick();
    EXPECT_EQ(main_resources_attempted, 0);
    EXPECT_EQ(kit::loaded, 0);
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(rally_scene_art_ready, 0);

    // Both axes give the same scale, 1000 / 2000 = 450 / 900 = 0.5, so sizes that follow the scale
    // come out at exactly half.
    set_display(1000, 450);  // design scale 0.5
    app_tick();
    EXPECT_EQ(main_resources_attempted, 1);
    EXPECT_EQ(kit::loaded, 1);
    EXPECT_EQ(sprite_paths(), std::vector<std::string>(std::begin(kExpectedOrder), std::end(kExpectedOrder)));
    std::vector<std::string> fonts = logged("talvex_load_font: loaded ");
    // Fatal on a mismatch, because the lines below index into the list and would read past its
    // end.
    ASSERT_EQ(fonts.size(), 7u);
    // The first five fonts are the kit's, from 30 up to 88, and keep those sizes at half scale.
    // The two after them are the application's and do shrink: 45 * 0.5 = 22.5 is cut to 22. The
    // space after each number keeps 22 from matching a longer number such as 220.
    EXPECT_NE(fonts[0].find("VarelaRound-Regular.ttf logical_size=30 "), std::string::npos);
    EXPECT_NE(fonts[4].find("LilitaOne-Regular.ttf logical_size=88 "), std::string::npos);
    EXPECT_NE(fonts[5].find("Basic-Regular.ttf logical_size=22 "), std::string::npos);  // 45 at scale 0.5
    EXPECT_NE(fonts[6].find("Basic-Regular.ttf logical_size=17 "), std::string::npos);
    EXPECT_GT(kit::fonts::title, 0);
    EXPECT_GT(main_ui_font, 0);
    EXPECT_GT(main_catalog_font, 0);
    // The track picture is baked at the width the rally's camera needs.
    EXPECT_EQ(rally_scene_art_ready, 1);
    // These sizes are the same as they would be needed at full scale; the half-size display must
    // not shrink the track or its cells.
    EXPECT_EQ(rally_scene_track_art::width, 2048);
    EXPECT_EQ(rally_scene_track_art::height, 1152);
    EXPECT_EQ(rally_scene_car_art::cell_width, 256);
    EXPECT_EQ(rally_scene_ui_art::columns, 6);
    // Design sizes follow the scale; the catalog art and the atlases do not.
    EXPECT_EQ(main_recovery_shield::width, 90);
    EXPECT_EQ(main_host_lobby_oru::height, 160);
    // The word scene covers the whole display, 2000 x 900 design units at 0.5, while the catalog
    // image below stays at 256.
    EXPECT_EQ(game_art_word_scene::width, 1000);
    EXPECT_EQ(game_art_word_scene::height, 450);
    EXPECT_EQ(main_art_ttt::width, 256);
    EXPECT_EQ(main_entry_family_scene::height, 610);
    EXPECT_EQ(game_art_numerals::width, 640);

    // Loading writes log lines, so an unchanged count after another tick and a direct kit_load
    // shows that neither loaded anything again.
    size_t lines = log_.size();
    app_tick();
    kit_load();
    EXPECT_EQ(log_.size(), lines);
}

TEST_F(Resources, TheKitLoadsOnceEvenWhenItFails) {
    // Setting the flag by hand stands for an earlier attempt that left no fonts behind. The flag
    // means tried, not succeeded, so kit_load must return at once: the log stays empty and the
    // body font stays 0. Retrying instead would repeat a failing load each time the kit is asked
    // for.
    kit::loaded = 1;
    kit_load();
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(kit::fonts::body, 0);
}

}  // namespace
}  // namespace guest_test
