// The recovery screen and the in-game overlay as the render entry draws
// them with the program's real art and fonts: their texts and buttons by
// failure, the exhausted hint, and a drawn frame written to
// <build>/screen-captures/ to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/ui/kit_fixture.h"
#include "guest/core/guest_entries.h"
#include "guest/core/host_frame.h"
#include "guest/core/ui/kit_resources.h"
#include "guest/shell/recovery_flow.h"
#include "runtime/gfx/command_validation.h"
#include "runtime/gfx/image_writers.h"
#include "runtime/gfx/presentation_state.h"
#include "runtime/gfx/renderer_draw.h"
#include "runtime/gfx/resource_hooks.h"
#include "runtime/host_buffers.h"

namespace guest_test {
namespace {

using namespace shell;

// Opens the recovery flow with a failure number, draws it and checks which texts were emitted.
// SetUp() puts the presentation and the route in the state the render entry is tested in, and
// TearDown() takes the presentation back. The first two tests go through render(), which runs the
// whole path from the entry through validation to the renderer and a PNG; the last draws the
// overlay directly and writes no picture. The flow and the presentation are global state, so each
// render() shows whatever the flow holds at that moment.
class RecoveryScreen : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        // A fatal assertion in the base SetUp() returns only from that function, so the failure
        // has to be checked again here before its resources are used.
        if (HasFatalFailure()) return;
        host_f32[50] = 2000;
        host_f32[51] = 900;
        host_frame_read();
        app_load_main_resources();
        ASSERT_GT(kit::fonts::heading, 0);
        PresentationState &p = presentation();
        // Set by hand and shared through the reference, so TearDown() has to undo both fields.
        p.lifecycle = RENDERER_READY;
        p.renderer_usable = true;
        entry_navigation::route = 1;  // hosting, on the recovery screen
        app::lobby = 4;
    }
    void TearDown() override {
        // Undone in the reverse of SetUp(): the renderer's frames and state go first, the base
        // fixture last.
        renderer_forget_frames();
        presentation().lifecycle = RENDERER_NOT_STARTED;
        presentation().renderer_usable = false;
        KitTest::TearDown();
    }
    // One frame of the render entry: validated, drawn and saved; its texts.
    std::vector<std::string> render(const std::string &name) {
        gfx_frame_construction_active = 0;
        EXPECT_EQ(guest_entry_render(), 0);
        EXPECT_EQ(gfx_validate_commands(gfx_cmd_i32, gfx_cmd_f32), GFX_ACCEPTED);
        // Cleared only after validation has judged the command buffers as the render entry left
        // them.
        word(gfx_cmd::kWordFlags) &= ~gfx_cmd::kFlagComplete;
        renderer_reset_frame_queues();
        renderer_draw_frame(gfx_cmd_i32, gfx_cmd_f32, gfx_cmd_u8, 1);
        save(name);
        std::vector<std::string> shown;
        for (const EmittedText &t : texts()) shown.push_back(t.text);
        return shown;
    }
    // Returns void because ASSERT_NE needs it; a failure here ends only the saving, and render()
    // still returns its texts.
    static void save(const std::string &name) {
        SDL_Surface *shot = SDL_RenderReadPixels(presentation().renderer, nullptr);
        ASSERT_NE(shot, nullptr);
        SDL_Surface *rgba = SDL_ConvertSurface(shot, SDL_PIXELFORMAT_BGRA32);
        SDL_DestroySurface(shot);
        ASSERT_NE(rgba, nullptr);
        std::vector<uint8_t> pixels;
        // Rows are copied one by one because the surface's pitch may exceed 4 * w: a row 10 pixels
        // wide adds 40 bytes whatever the pitch, giving the writer tightly packed pixels.
        for (int y = 0; y < rgba->h; ++y) {
            const auto *row = static_cast<const uint8_t *>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
            pixels.insert(pixels.end(), row, row + 4 * rgba->w);
        }
        std::string folder = std::string(TALVEX_TEST_BUILD_DIR) + "/screen-captures";
        std::filesystem::create_directories(folder);
        EXPECT_EQ(write_png_rgba((folder + "/" + name + ".png").c_str(), rgba->w, rgba->h, pixels.data()), 1);
        SDL_DestroySurface(rgba);
    }
    // Matches whole strings, so "Leave this room, then ask the host to start a new one." does not
    // count as "Leave".
    static bool has(const std::vector<std::string> &shown, const std::string &text) {
        return std::find(shown.begin(), shown.end(), text) != shown.end();
    }
};

TEST_F(RecoveryScreen, GameCouldNotStartOffersTryAgainAndBack) {
    recovery_flow_open(10, 2);
    std::vector<std::string> shown = render("recovery-game-could-not-start");
    for (const char *text : {"GAME COULD NOT START", "A fair starting setup could not be created.",
                             "No game moves or private choices were changed.",
                             "Try the same game again, or go back without starting it.", "Try again", "Back"}) {
        EXPECT_TRUE(has(shown, text)) << text;
    }
    // While a retried start waits, neither action is offered on the right.
    main_recovery_pending_generation = recovery_flow_retry();
    shown = render("recovery-retrying");
    EXPECT_TRUE(has(shown, "Retrying..."));
    EXPECT_FALSE(has(shown, "Try again"));
}

TEST_F(RecoveryScreen, ExhaustedRetriesAndTheRoomThatCannotContinue) {
    // Opened with 1, not the 2 of the test above: a single retry answered with 0 is enough to
    // finish the retries.
    recovery_flow_open(10, 1);
    int32_t ticket = recovery_flow_retry();
    for (int32_t i = 0; i < 15; ++i) recovery_flow_tick();
    ASSERT_EQ(recovery_flow_resolve(ticket, 0, 10), 1);
    std::vector<std::string> shown = render("recovery-retries-finished");
    EXPECT_TRUE(has(shown, "Retries are finished. Go back and start again when ready."));
    EXPECT_FALSE(has(shown, "Try again"));
    EXPECT_TRUE(has(shown, "Back"));

    recovery_flow_open(11, 0);
    shown = render("recovery-session-could-not-continue");
    EXPECT_TRUE(has(shown, "SESSION COULD NOT CONTINUE"));
    EXPECT_TRUE(has(shown, "Leave room"));
    EXPECT_FALSE(has(shown, "Back"));
}

// The overlay alone, over a cleared frame: the title, the hint and "Leave".
TEST_F(RecoveryScreen, OverlayShowsTheHintAndLeave) {
    // The same failure as the room that cannot continue above, where the full screen's button
    // reads "Leave room" instead of "Leave".
    recovery_flow_open(11, 0);
    new_frame();
    recovery_flow_draw_overlay();
    std::vector<std::string> shown;
    for (const EmittedText &t : texts()) shown.push_back(t.text);
    EXPECT_TRUE(has(shown, "SESSION COULD NOT CONTINUE"));
    EXPECT_TRUE(has(shown, "Leave this room, then ask the host to start a new one."));
    EXPECT_TRUE(has(shown, "Leave"));
    EXPECT_FALSE(has(shown, "No new moves will be accepted from this screen."));
}

}  // namespace
}  // namespace guest_test
