// The program's window on a real X display: it takes the guest's design
// size where the screen has room for it and otherwise the largest 20:9 size
// that fits, centred, showing the whole home screen; Escape is the screens'
// key (in a game it asks "Leave this game?") and never ends the program;
// closing the window ends the run normally.
#include <gtest/gtest.h>

#include <optional>

#include "support/desktop_run.h"
#include "support/screens.h"
#include "support/skip.h"

namespace talvex::desktop {
namespace {

using namespace std::chrono_literals;

TEST(DesktopWindow, FitsTheScreenCentredAndShowsTheWholeHomeScreen) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    struct Case {
        const char *screen;
        WindowGeometry window;
    };
    const Case cases[] = {
        {"2800x1400x24", {2000, 900, 400, 250}},  // room for the design size
        {"1920x1080x24", {1920, 864, 0, 108}},
        {"1366x768x24", {1366, 614, 0, 77}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.screen);
        DesktopRun run;
        DesktopRun::Options options;
        options.screen = c.screen;
        ASSERT_TRUE(run.start(options)) << run.report();
        const WindowGeometry want = c.window;
        ASSERT_TRUE(run.wait_for_geometry(
            [want](WindowGeometry g) { return g.width == want.width && g.height == want.height; }))
            << run.report();
        auto placed = run.geometry();
        ASSERT_TRUE(placed);
        EXPECT_EQ(placed->x, want.x);
        EXPECT_EQ(placed->y, want.y);
        // The capture is the whole window and the canvas fills it: the home
        // screen's cards, the picture card at the right edge included.
        auto home = run.wait_for_screen(std::string("home on ") + c.screen, [want](const Screen &s) {
            return s.image.width == want.width && s.image.height == want.height && home_screen(s);
        });
        ASSERT_TRUE(home) << run.report();
        EXPECT_NE(run.program_log().find("Talvex window presentation: mode=windowed logical=2000x900 native=" +
                                         std::to_string(want.width) + "x" + std::to_string(want.height)),
                  std::string::npos)
            << run.report();
        EXPECT_EQ(run.close_window(), 0) << run.report();
        EXPECT_NE(run.program_log().find("Talvex quit requested: SDL_EVENT_QUIT"), std::string::npos) << run.report();
    }
}

// The quick demo's board: the board's blue frame left of its cells.
bool demo_board(const Screen &s) {
    return s.shows({655, 500}, palette_rgb(kPaletteBoardBlue));
}

// On a 1920 x 1080 screen: Escape at home does nothing, in a game it asks
// "Leave this game?" and a second press keeps playing; the program runs on
// through all of it.
TEST(DesktopWindow, EscapeAsksBeforeLeavingAGameAndNeverEndsTheProgram) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    DesktopRun run;
    DesktopRun::Options options;
    options.screen = "1920x1080x24";
    ASSERT_TRUE(run.start(options)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("home", home_screen)) << run.report();
    ASSERT_TRUE(run.press_key("Escape")) << run.report();
    ASSERT_TRUE(run.wait_for_screen("home after Escape", home_screen)) << run.report();

    constexpr DesignPoint kDemoCard = {838, 716};
    ASSERT_TRUE(run.click(kDemoCard)) << run.report();
    std::optional<Screen> board = run.wait_for_screen("demo board", demo_board);
    ASSERT_TRUE(board) << run.report();
    const Rgb panel = board->at(kShellRightPanel);
    // The dialog dims the game behind it; closing it brings the game back.
    ASSERT_TRUE(run.press_key("Escape", leave_game_dialog)) << run.report();
    ASSERT_TRUE(run.wait_for_screen("leave this game", [panel](const Screen &s) {
        return leave_game_dialog(s) && darker(s.at(kShellRightPanel), panel);
    })) << run.report();
    ASSERT_TRUE(run.press_key("Escape")) << run.report();
    ASSERT_TRUE(run.wait_for_screen("kept playing", [panel](const Screen &s) {
        return demo_board(s) && s.shows(kShellRightPanel, panel) && !leave_game_dialog(s);
    })) << run.report();

    EXPECT_EQ(run.program_log().find("Talvex quit requested"), std::string::npos) << run.report();
    EXPECT_EQ(run.close_window(), 0) << run.report();
}

}  // namespace
}  // namespace talvex::desktop
