// A host on the "Invite friends" screen finds the way to the link: the
// button on the top bar opens the join card (the program's message box,
// whose first button copies the private join link), and so does F1, as the
// screen says. The join card opens over the running program and the invite
// goes on when it is closed.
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

}  // namespace
}  // namespace talvex::desktop
