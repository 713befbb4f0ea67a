// The recovery screen and the in-game overlay as the render entry draws
// them with the program's real art and fonts: their texts and buttons by
// failure, the exhausted hint, the keyboard's focus ring on the focused
// button, and a drawn frame written to
// <build>/screen-captures/ to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/ui/render_pixels_fixture.h"
#include "guest/app/guest_entries.h"
#include "guest/stage/recovery_flow.h"

namespace guest_test {
namespace {

using namespace shell;

class RecoveryScreen : public RenderPixelsTest {
protected:
    void SetUp() override {
        RenderPixelsTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_GT(kit::fonts::heading, 0);
        entry_navigation::route = 1;  // hosting, on the recovery screen
        app::lobby = 4;
    }
    // One frame of the render entry: validated, drawn and saved; its texts.
    std::vector<std::string> render(const std::string &name) {
        gfx_frame_construction_active = 0;
        EXPECT_EQ(guest_entry_render(), 0);
        draw_and_save(name);
        std::vector<std::string> shown;
        for (const EmittedText &t : texts()) shown.push_back(t.text);
        return shown;
    }
    static bool has(const std::vector<std::string> &shown, const std::string &text) {
        return std::find(shown.begin(), shown.end(), text) != shown.end();
    }
    // The focus ring's colour just left of the left button ("Back") and of
    // the right one, as the shell's dialogs draw it.
    bool ring_on_left() { return near(pixel(572, 630), 2); }
    bool ring_on_right() { return near(pixel(1020, 630), 2); }
};

TEST_F(RecoveryScreen, GameCouldNotStartOffersTryAgainAndBack) {
    recovery_flow_open(10, 2);
    std::vector<std::string> shown = render("recovery-game-could-not-start");
    for (const char *text : {"GAME COULD NOT START", "A fair starting setup could not be created.",
                             "No game moves or private choices were changed.",
                             "Try the same game again, or go back without starting it.", "Try again", "Back"}) {
        EXPECT_TRUE(has(shown, text)) << text;
    }
    EXPECT_TRUE(ring_on_right());  // the focus opens on "Try again"
    EXPECT_FALSE(ring_on_left());
    // While a retried start waits, neither action is offered on the right,
    // and the focus rests on nothing.
    main_recovery_pending_generation = recovery_flow_retry();
    shown = render("recovery-retrying");
    EXPECT_TRUE(has(shown, "Retrying..."));
    EXPECT_FALSE(has(shown, "Try again"));
    EXPECT_FALSE(ring_on_right());
    EXPECT_FALSE(ring_on_left());
}

TEST_F(RecoveryScreen, ExhaustedRetriesAndTheRoomThatCannotContinue) {
    recovery_flow_open(10, 1);
    int32_t ticket = recovery_flow_retry();
    for (int32_t i = 0; i < 15; ++i) recovery_flow_tick();
    ASSERT_EQ(recovery_flow_resolve(ticket, 0, 10), 1);
    std::vector<std::string> shown = render("recovery-retries-finished");
    EXPECT_TRUE(has(shown, "Retries are finished. Go back and start again when ready."));
    EXPECT_FALSE(has(shown, "Try again"));
    EXPECT_TRUE(has(shown, "Back"));
    EXPECT_TRUE(ring_on_left());  // the one button left takes the focus
    EXPECT_FALSE(ring_on_right());

    recovery_flow_open(11, 0);
    shown = render("recovery-session-could-not-continue");
    EXPECT_TRUE(has(shown, "SESSION COULD NOT CONTINUE"));
    EXPECT_TRUE(has(shown, "Leave room"));
    EXPECT_FALSE(has(shown, "Back"));
    EXPECT_TRUE(ring_on_right());
}

// The overlay alone, over a cleared frame: the title, the hint and "Leave",
// which holds the keyboard's focus while the shell is up.
TEST_F(RecoveryScreen, OverlayShowsTheHintAndLeave) {
    recovery_flow_open(11, 0);
    game_shell_state::active = 1;
    gfx_frame_construction_active = 0;  // the writer fixture leaves a frame open
    new_frame();
    recovery_flow_draw_overlay();
    std::vector<std::string> shown;
    for (const EmittedText &t : texts()) shown.push_back(t.text);
    gfx_frame_end(0);
    draw_and_save("recovery-overlay");
    EXPECT_TRUE(ring_on_right());
    EXPECT_TRUE(has(shown, "SESSION COULD NOT CONTINUE"));
    EXPECT_TRUE(has(shown, "Leave this room, then ask the host to start a new one."));
    EXPECT_TRUE(has(shown, "Leave"));
    EXPECT_FALSE(has(shown, "No new moves will be accepted from this screen."));
}

}  // namespace
}  // namespace guest_test
