// A room of eight at the program: the host and seven test phones. The
// catalog's focus leaves tic-tac-toe (for two) for the first game the room
// can play, and every phone's room view names that game. Then caption party
// runs on its own clocks, no one choosing or voting, to the party's end,
// where each winner's row says "Top score" under its name: the players
// panel, eight rows closed up, is captured in windows of 1920 x 1080 and
// 1366 x 768, and each row's text column read for its lines of text, which
// must stand apart. Every step waits for a sign, never for a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "guest/core/ui/layout.h"
#include "guest/games/party/caption_party_screen.h"
#include "support/desktop_run.h"
#include "support/screens.h"
#include "support/skip.h"
#include "support/test_phone.h"

namespace talvex::desktop {
namespace {

constexpr int kPhones = 7;
constexpr int kSeats = kPhones + 1;
constexpr int kGoFishTile = 1;
constexpr int kCaptionTile = 7;
constexpr int kRoomViewFocus = 8;
constexpr std::chrono::milliseconds kPhaseSlice{1000};

// The players panel's eight rows, closed up to end inside the panel
// (68, 236, 344, 612); each row's text column lies right of the seat disc
// and clear of the score on the right.
constexpr double kPanelY = 236, kPanelH = 612, kRowH88 = 88;
constexpr double kRowStep = (kPanelH - kRowH88) / (kSeats - 1);
constexpr double kRowH = kRowStep - 8;
constexpr double kTextLeft = 146, kTextRight = 312;
constexpr double kPillPoint = 132;  // the pill's own face, left of the text
// One line of text is at most this high (the label font's 40 less its
// leading); two lines run together are higher.
constexpr double kLineInkMax = 44;

void host_a_room(DesktopRun &run) {
    ASSERT_TRUE(run.start()) << run.report();
    ASSERT_TRUE(run.wait_for_screen("home", home_screen)) << run.report();
    ASSERT_TRUE(run.press_key("Return", invite_screen)) << run.report();
}

bool prompt_card_up(const Screen &s) {
    party_games::caption_layout_prompt_card();
    return !catalog_screen(s) &&
           s.shows({ui_rect_x_get() + ui_rect_w_get() - 20, ui_rect_y_get() + ui_rect_h_get() / 2},
                   palette_rgb(kPaletteCream));
}

// The party over: the status card at the top of the right panel turns cream.
bool party_over(const Screen &s) {
    return prompt_card_up(s) && s.shows({1760, 420}, palette_rgb(kPaletteCream));
}

bool pregame_start_ready(const Screen &s) {
    return s.shows({1000, 14}, palette_rgb(kPaletteTopBar)) && s.shows({1540, 791}, palette_rgb(kPaletteGold));
}

// The bands of text in row k's text column, as their heights in design
// units, top to bottom: a pixel row of the column holds text when a pixel
// of it stands out from the pill's face at the row's left.
std::vector<double> text_bands(const Screen &s, int k) {
    const double top = kPanelY + kRowStep * k + 3, bottom = kPanelY + kRowStep * k + kRowH - 3;
    std::vector<double> bands;
    int run = 0;
    for (int py = s.map.py(top); py <= s.map.py(bottom) + 1; ++py) {
        bool ink = false;
        if (py <= s.map.py(bottom)) {
            const Rgb face = s.image.at(s.map.px(kPillPoint), py);
            for (int px = s.map.px(kTextLeft); px <= s.map.px(kTextRight) && !ink; ++px) {
                const Rgb p = s.image.at(px, py);
                ink = std::abs(p.r - face.r) + std::abs(p.g - face.g) + std::abs(p.b - face.b) > 90;
            }
        }
        if (ink) {
            ++run;
        } else if (run > 0) {
            bands.push_back(run / s.map.scale);
            run = 0;
        }
    }
    return bands;
}

std::string describe_rows(const Screen &s) {
    std::string out;
    for (int k = 0; k < kSeats; ++k) {
        out += "row " + std::to_string(k) + ":";
        for (double h : text_bands(s, k)) out += " " + std::to_string(h);
        out += "\n";
    }
    return out;
}

// Every row has its name, no band of text is higher than one line, and a
// winner's row shows its two lines apart.
bool rows_readable(const Screen &s) {
    int two_lines = 0;
    for (int k = 0; k < kSeats; ++k) {
        const std::vector<double> bands = text_bands(s, k);
        if (bands.empty() || bands.size() > 2) return false;
        if (std::any_of(bands.begin(), bands.end(), [](double h) { return h > kLineInkMax; })) return false;
        two_lines += bands.size() == 2;
    }
    return two_lines > 0;
}

TEST(DesktopFullRoomPanels, EightSeatsCatalogFocusAndCaptionPartysEndReadAtTwoSizes) {
    TALVEX_REQUIRE_DESKTOP_TOOLS();
    DesktopRun run;
    ASSERT_NO_FATAL_FAILURE(host_a_room(run));
    std::vector<std::unique_ptr<TestPhone>> phones;
    for (int n = 1; n <= kPhones; ++n) {
        phones.push_back(std::make_unique<TestPhone>(run.join_link()));
        ASSERT_TRUE(phones.back()->connect()) << phones.back()->notes() << run.report();
        ASSERT_EQ(phones.back()->join(), n) << phones.back()->notes() << run.report();
    }

    // Tic-tac-toe, the first tile, is for two: the focus is on go fish, on
    // the host's screen and in every phone's room view.
    ASSERT_TRUE(run.wait_for_screen("catalog for eight", catalog_focused_on(kGoFishTile))) << run.report();
    for (auto &phone : phones) {
        EXPECT_TRUE(phone->wait_for_room_view([](const RoomView &v) { return v[kRoomViewFocus] == 2; }))
            << phone->notes();
    }

    ASSERT_TRUE(run.click(catalog_tile_centre(kCaptionTile))) << run.report();
    ASSERT_TRUE(run.wait_for_screen("caption party for eight", pregame_start_ready)) << run.report();
    ASSERT_TRUE(run.click(kPregameStart)) << run.report();
    ASSERT_TRUE(run.wait_for_screen_hurried("party over", party_over, kPhaseSlice)) << run.report();

    for (auto [width, height] : {std::pair{1920, 1080}, std::pair{1366, 768}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        ASSERT_TRUE(run.resize(width, height)) << run.report();
        ASSERT_TRUE(run.wait_for_geometry(
            [=](WindowGeometry g) { return g.width == width && g.height == height; }))
            << run.report();
        const std::string name = "eight-players-" + std::to_string(width) + "x" + std::to_string(height);
        std::optional<Screen> shown = run.wait_for_screen(name, [](const Screen &s) {
            return party_over(s) && rows_readable(s);
        });
        std::optional<Screen> last = run.capture();
        EXPECT_TRUE(shown) << (last ? describe_rows(*last) : std::string("no capture")) << run.report();
    }
    EXPECT_EQ(run.close_window(), 0) << run.report();
}

}  // namespace
}  // namespace talvex::desktop
