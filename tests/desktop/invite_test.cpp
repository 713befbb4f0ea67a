// A host on the "Invite friends" screen finds the way to the link: the
// button on the top bar opens the join card (the program's message box,
// whose first button copies the private join link), and so does F1, as the
// screen says, even tapped with no hold. The join card opens over the
// running program and the invite goes on when it is closed. Without a
// supervising process the card opens at start-up, over a window that shows
// a whole frame.
#include <gtest/gtest.h>

#include "support/desktop_run.h"
#include "support/screens.h"
#include "support/skip.h"

namespace talvex::desktop {
namespace {

// The button on the top bar's right, its gold face left of its icon.
constexpr DesignPoint kInviteLinkButton = {1760, 56};
constexpr DesignPoint kInviteLinkButtonFace = {1584, 40};

bool invite_with_link(const Screen &s) {
    return invite_screen(s) && s.shows(kInviteLinkButtonFace, palette_rgb(kPaletteGold));
}

TEST(DesktopInvite, TheInviteScreensButtonAndF1OpenTheJoinCard) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    DesktopRun run;
    ASSERT_TRUE(run.start()) << run.report();
    ASSERT_TRUE(run.wait_for_screen("home", home_screen)) << run.report();
    ASSERT_TRUE(run.press_key("Return", invite_screen)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("invite", invite_with_link)) << run.report();

    // The card opens once the button is released; the program waits on it,
    // so the release is not held for frames.
    ASSERT_TRUE(run.pointer_to(kInviteLinkButton) && run.pointer_down() && run.settle()) << run.report();
    ASSERT_TRUE(run.pointer_up()) << run.report();
    ASSERT_TRUE(run.answer_join_card("Escape")) << run.report();
    ASSERT_TRUE(run.wait_for_screen("invite after the card", invite_with_link)) << run.report();

    // F1 opens the same card.
    ASSERT_TRUE(run.key_down("F1")) << run.report();
    ASSERT_TRUE(run.answer_join_card("Escape")) << run.report();
    ASSERT_TRUE(run.key_up("F1")) << run.report();
    ASSERT_TRUE(run.wait_for_screen("invite after F1", invite_with_link)) << run.report();

    EXPECT_EQ(run.close_window(), 0) << run.report();
}

// F1 tapped with no hold opens the card as a held F1 does: a tap of no
// length between two frames at 60 frames a second, and one wholly inside a
// long frame (the program stopped meanwhile), whose press and release one
// pump of events finds together.
TEST(DesktopInvite, F1TappedWithNoHoldOpensTheJoinCard) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    DesktopRun run;
    ASSERT_TRUE(run.start()) << run.report();
    ASSERT_TRUE(run.wait_for_screen("home", home_screen)) << run.report();

    ASSERT_TRUE(run.tap_key("F1", 0, false)) << run.report();
    ASSERT_TRUE(run.answer_join_card("Escape")) << run.report();
    ASSERT_TRUE(run.wait_for_screen("home after a tap", home_screen)) << run.report();

    ASSERT_TRUE(run.tap_key_within_one_frame("F1", false)) << run.report();
    ASSERT_TRUE(run.answer_join_card("Escape")) << run.report();
    ASSERT_TRUE(run.wait_for_screen("home after a tap in a long frame", home_screen)) << run.report();

    EXPECT_EQ(run.close_window(), 0) << run.report();
}

// Without a supervising process the card opens by itself at start-up. The
// window behind it shows a whole frame: no part of it outside the card is
// left unpainted (the display's black) or is still the loading screen's
// background while other parts show the home screen.
TEST(DesktopInvite, TheStartUpCardOpensOverAWholeFrame) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    DesktopRun run;
    DesktopRun::Options options;
    options.join_card_at_start = true;
    ASSERT_TRUE(run.start(options)) << run.report();
    std::optional<DesktopRun::BehindCard> behind = run.capture_behind_join_card("behind the start-up card");
    ASSERT_TRUE(behind) << run.report();
    const Image &image = behind->window.image;
    auto under_card = [&](int x, int y) {
        return x >= behind->card_x && x < behind->card_x + behind->card_width && y >= behind->card_y &&
               y < behind->card_y + behind->card_height;
    };
    int unpainted = 0, sampled = 0;
    for (int y = 4; y < image.height; y += 16) {
        for (int x = 4; x < image.width; x += 16) {
            if (under_card(x, y)) continue;
            ++sampled;
            if (channel_distance(image.at(x, y), Rgb{0, 0, 0}) <= 2) ++unpainted;
        }
    }
    EXPECT_GT(sampled, 1000);
    EXPECT_EQ(unpainted, 0) << "of " << sampled << " points; see " << run.capture_path("behind the start-up card")
                            << "\n"
                            << run.report();

    ASSERT_TRUE(run.answer_join_card("Escape")) << run.report();
    ASSERT_TRUE(run.wait_for_screen("home after the start-up card", home_screen)) << run.report();
    EXPECT_EQ(run.close_window(), 0) << run.report();
}

}  // namespace
}  // namespace talvex::desktop
