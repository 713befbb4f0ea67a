// The page chrome: the page slots and their half-open hit tests, the banner's
// look and text, the connection strip, and which layers the shell draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/ui/kit_fixture.h"
#include "guest/core/ui/layout.h"
#include "guest/core/ui/text.h"
#include "guest/stage/page_chrome.h"
#include "guest/stage/recovery_flow.h"

namespace guest_test {
namespace {

// Expected rectangle for one page slot. Row order in the table matters as well: the getter check
// reads the first four rows as title, status, right button and left button.
struct Slot {
    int32_t slot;
    float x, y, w, h;
};

TEST_F(GuestCoreTest, PageSlots) {
    const Slot slots[] = {
        {1, 740, 18, 520, 76}, {2, 1468, 24, 380, 64}, {3, 1872, 12, 88, 88},
        {4, 40, 12, 88, 88},   {5, 480, 170, 1040, 560}, {0, 0, 0, 2000, 900},
    };
    for (const Slot &s : slots) {
        // The rectangle is seeded with values that match no row of the table, so a layout call
        // that leaves it untouched fails instead of passing on the previous slot's result.
        ui_set_rect(1, 2, 3, 4);
        ui_push_row(0, 0, 100, 100, 0, 0);  // left open on purpose: the page starts afresh
        shell::ui_layout_page(s.slot);
        EXPECT_EQ(ui_status_value, 0) << s.slot;
        EXPECT_FLOAT_EQ(ui_rect_x, s.x) << s.slot;
        EXPECT_FLOAT_EQ(ui_rect_y, s.y) << s.slot;
        EXPECT_FLOAT_EQ(ui_rect_w, s.w) << s.slot;
        EXPECT_FLOAT_EQ(ui_rect_h, s.h) << s.slot;
    }
    // Grouped in fours as x, y, w, h, in the order of the table's first four rows. A getter moved
    // out of its place is compared with the wrong field.
    const float getters[] = {
        shell::ui_page_title_x(),        shell::ui_page_title_y(),        shell::ui_page_title_w(),
        shell::ui_page_title_h(),        shell::ui_page_status_x(),       shell::ui_page_status_y(),
        shell::ui_page_status_w(),       shell::ui_page_status_h(),       shell::ui_page_right_button_x(),
        shell::ui_page_right_button_y(), shell::ui_page_right_button_w(), shell::ui_page_right_button_h(),
        shell::ui_page_left_button_x(),  shell::ui_page_left_button_y(),  shell::ui_page_left_button_w(),
        shell::ui_page_left_button_h(),
    };
    // i / 4 picks the row and i % 4 the field: i = 6 is the status width, checked against 380. The
    // bound stops before the last two rows, slots 5 and 0, which have no getters listed here.
    for (int i = 0; i < 16; ++i) {
        const Slot &s = slots[i / 4];
        const float expected[] = {s.x, s.y, s.w, s.h};
        EXPECT_FLOAT_EQ(getters[i], expected[i % 4]) << i;
    }
}

// One probe point for a hit test; hit is the exact return value expected, 1 inside and 0 outside.
struct Hit {
    const char *what;
    int32_t (*test)(float, float);
    float x, y;
    int32_t hit;
};

TEST_F(GuestCoreTest, ChromeHitTestsAreHalfOpen) {
    // A left or top edge belongs to the button and a right or bottom edge does not. The help slot
    // starts at 1872 and is 88 wide, so 1872 and 1959.5 hit while 1960 misses; the back slot ends
    // the same way at 40 + 88 = 128.
    const Hit hits[] = {
        {"help, right edge", shell::game_shell_hit_menu_button, 1960, 50, 0},
        {"help, top-left corner", shell::game_shell_hit_menu_button, 1872, 12, 1},
        {"help, just inside the far corner", shell::game_shell_hit_menu_button, 1959.5f, 99.5f, 1},
        {"help, bottom edge", shell::game_shell_hit_menu_button, 1900, 100, 0},
        {"back, top-left corner", shell::game_shell_hit_back_button, 40, 12, 1},
        {"back, right edge", shell::game_shell_hit_back_button, 128, 50, 0},
        {"back, left of it", shell::game_shell_hit_back_button, 39.5f, 50, 0},
        {"dialog left", shell::game_shell_hit_dialog_left, 576, 570, 1},
        {"dialog left, right edge", shell::game_shell_hit_dialog_left, 976, 600, 0},
        {"dialog right, bottom edge", shell::game_shell_hit_dialog_right, 1100, 690, 0},
        {"dialog right, last row", shell::game_shell_hit_dialog_right, 1423.5f, 689.5f, 1},
        {"dialog right, on the left button", shell::game_shell_hit_dialog_right, 700, 600, 0},
    };
    for (const Hit &h : hits) EXPECT_EQ(h.test(h.x, h.y), h.hit) << h.what;
    // Both calls share their x and differ by half a unit in y, which pins the top edge at 570 and
    // shows that the edge itself counts as a hit.
    EXPECT_EQ(shell::ui_hit_dialog_button(800, 569.5f, 800, 400), 0);
    EXPECT_EQ(shell::ui_hit_dialog_button(800, 570, 800, 400), 1);
}

struct Banner {
    int32_t status, turn, viewer, variant, practice;
    const char *text;
};

TEST_F(GuestCoreTest, TurnBannerTexts) {
    // Status outranks the turn: the first two rows have the viewer's own seat to move and still
    // read "Game over" and "Get ready". With status 1, a turn of -1 belongs to no seat and the
    // variant picks the text. Practice turns "Friend's turn" into "Bot's turn" but leaves "Your
    // turn" alone.
    const Banner banners[] = {
        {2, 0, 0, 1, 0, "Game over"},       {0, 0, 0, 1, 0, "Get ready"},
        {1, -1, 0, 4, 0, "Go go go!"},      {1, -1, 0, 2, 0, "Everyone plays"},
        {1, 1, 0, 3, 0, "Guess the drawing"}, {1, 1, 0, 1, 0, "Friend's turn"},
        {1, 1, 0, 1, 1, "Bot's turn"},      {1, 0, 0, 3, 0, "You're drawing"},
        {1, 0, 0, 1, 1, "Your turn"},
    };
    // All five inputs are written for each row, so no row depends on what the one before it left
    // behind.
    for (const Banner &b : banners) {
        game_shell_state::status = b.status;
        game_shell_state::current_turn_seat = b.turn;
        game_shell_state::viewer_seat = b.viewer;
        game_shell_state::variant = b.variant;
        ui_practice_mode = b.practice;
        // The banner comes back as a key, not a string, so the expected text is hashed with FNV-1a
        // before comparing.
        EXPECT_EQ(shell::game_shell_turn_banner(), talvex::fnv1a(b.text)) << b.text;
    }
    // Id 11 gets the generic title and rules text, in contrast to id 9 below, which has wording of
    // its own.
    game_shell_state::game_id = 11;
    EXPECT_EQ(shell::game_shell_title(), guest::text_key("Game"));
    EXPECT_EQ(shell::game_shell_rules_text(), guest::text_key("Use Exit to leave; you'll be asked to confirm."));
    game_shell_state::game_id = 9;
    EXPECT_EQ(shell::game_shell_title(), guest::text_key("Chess"));
    EXPECT_EQ(shell::game_shell_rules_hint(), guest::text_key("Tap a piece, then one of its highlighted moves."));
}

// Puts the shell in the middle of a connected tic-tac-toe game with seat 1 to move and seat 0
// watching. A test changes the few fields it cares about, calls a draw or update function and
// reads back the emitted texts, sprites and rectangles. These pile up until new_frame, so a second
// draw needs a new frame first if the first one emitted anything.
class PageChrome : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        // A fatal assertion in the base set-up returns from that function alone, so without this
        // check the set-up would carry on over a half-built kit.
        if (HasFatalFailure()) return;
        fake_kit_atlases();
        load_kit_fonts();
        game_shell_state::active = 1;
        game_shell_state::game_id = 1;
        game_shell_state::variant = 1;
        game_shell_state::status = 1;
        game_shell_state::viewer_seat = 0;
        game_shell_state::current_turn_seat = 1;
        game_shell_state::connection_state = 1;
    }
    static std::vector<std::string> text_strings() {
        std::vector<std::string> out;
        for (const EmittedText &t : texts()) out.push_back(t.text);
        return out;
    }
    // Compares whole strings: a longer text that merely contains the wanted one does not count.
    static bool drew(const std::string &text) {
        std::vector<std::string> all = text_strings();
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    // The pointer refers into the caller's vector, so it is good until that vector is changed or
    // destroyed. The first match wins, which for a text drawn with a shadow is the shadow.
    static const EmittedText *text_named(const std::vector<EmittedText> &all, const std::string &text) {
        for (const EmittedText &t : all) {
            if (t.text == text) return &t;
        }
        return nullptr;
    }
    // Icon cells drawn from the kit's icon atlas (sprite 2).
    static std::vector<int32_t> icon_cells() {
        std::vector<int32_t> cells;
        for (const EmittedSprite &s : sprites()) {
            // Turns the sprite's source position into a cell number, with cells 128 units square
            // and 16 to a row. A source x of 1792 and y of 128 give column 14, row 1: 1 * 16 + 14
            // = 30.
            if (s.sprite == 2) cells.push_back(static_cast<int32_t>(s.f[5] / 128) * 16 + static_cast<int32_t>(s.f[4] / 128));
        }
        return cells;
    }
};

TEST_F(PageChrome, NoStatusStripWhileConnected) {
    game_shell_state::warning_ticks = 40;
    shell::game_shell_draw_status_strip();
    EXPECT_TRUE(rects().empty());
    EXPECT_TRUE(texts().empty());

    // The first draw emitted nothing, so no new frame is needed here. The warning ticks are still
    // 40, which leaves the connection state as the sole cause of the strip.
    game_shell_state::connection_state = 2;
    shell::game_shell_draw_status_strip();
    std::vector<EmittedText> t = texts();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].text, "Reconnecting...");
    EXPECT_FLOAT_EQ(t[0].x, 1540);
    EXPECT_EQ(icon_cells(), std::vector<int32_t>{12});

    new_frame();
    // The connection is still in state 2, so it is the spent warning that hides the strip.
    game_shell_state::warning_ticks = 0;
    shell::game_shell_draw_status_strip();
    EXPECT_TRUE(texts().empty());
}

TEST_F(PageChrome, HudAndBannerLook) {
    // Another seat's turn: tone 1, the second-row icon 14, text colour 4.
    shell::game_shell_draw_hud();
    std::vector<EmittedText> t = texts();
    const EmittedText *title = text_named(t, "Tic-Tac-Toe");
    ASSERT_NE(title, nullptr);
    EXPECT_FLOAT_EQ(title->x, 156);
    const EmittedText *banner = text_named(t, "Friend's turn");
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(has_palette_colour(banner->r, banner->g, banner->b, 4));
    std::vector<int32_t> icons = icon_cells();
    // The HUD draws its banner icon last, after the back and help icons, so back() finds it.
    // Changing the draw order breaks this check.
    EXPECT_EQ(icons.back(), 14 + 16);
    // The icon and the text are centred as one group in the 520-wide slot.
    float text_w = ui_measure_text(kit::fonts::label, guest::text_key("Friend's turn"));
    // The icon and its gap take 38 + 16 = 54 units before the text. With a text 200 wide the group
    // is 254, left is 740 + 133 = 873 and the text starts at 927.
    float left = 740 + (520 - (38 + 16 + text_w)) / 2;
    EXPECT_FLOAT_EQ(banner->x, left + 54);

    // High contrast: tone 4, first-row icons and text colour 0 whatever the turn.
    new_frame();
    game_shell_state::high_contrast = 1;
    shell::game_shell_draw_hud();
    // Assigning to t invalidates the earlier title and banner pointers, so the banner is looked up
    // again before use.
    t = texts();
    banner = text_named(t, "Friend's turn");
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(has_palette_colour(banner->r, banner->g, banner->b, 0));
    EXPECT_EQ(icon_cells().back(), 14);
    EXPECT_EQ(icon_cells().front(), 0);  // the back button
    EXPECT_EQ(icon_cells()[1], 1);       // the help button
}

// The quick demo leads from both dialogs to the home screen, and they say
// so: no lobby or catalog is named.
TEST_F(PageChrome, TheDemosDialogsSayTheyLeadHome) {
    solo_demo::active = 1;
    const char *dialogs[][4] = {
        {"Leave this game?", "The demo ends and you return to the home screen.", "Keep playing", "Leave"},
        {"Back to the home screen?", "This result will close and the demo ends.", "Stay here", "Go home"},
    };
    // Modal 2 is the leave dialog and 3 the results dialog, hence the row index modal - 2. The new
    // frame keeps the first dialog's texts out of the second one's checks.
    for (int32_t modal = 2; modal <= 3; ++modal) {
        SCOPED_TRACE(modal);
        new_frame();
        game_shell_state::modal = modal;
        shell::game_shell_update();
        for (const char *text : dialogs[modal - 2]) EXPECT_TRUE(drew(text)) << text;
        // Wording from the ordinary versions of both dialogs, so a demo that falls back to either
        // one is caught.
        for (const char *text : {"Back to the lobby?", "Go to lobby", "The game ends for everyone at the table.",
                                 "This result will close and everyone returns to the catalog."}) {
            EXPECT_FALSE(drew(text)) << text;
        }
    }
}

// In solo practice the host is alone at the table: going back to the lobby
// takes only the host to the catalog, and the dialog says so.
TEST_F(PageChrome, PracticesLobbyDialogSpeaksToTheHostAlone) {
    ui_practice_mode = 1;
    game_shell_state::modal = 3;
    shell::game_shell_update();
    for (const char *text : {"Back to the lobby?", "This result will close and you return to the catalog.",
                             "Stay here", "Go to lobby"}) {
        EXPECT_TRUE(drew(text)) << text;
    }
    EXPECT_FALSE(drew("This result will close and everyone returns to the catalog."));

    // A room's host still hears that everyone goes.
    new_frame();
    // Modal 3 stays open from above; practice mode is the one input that changes.
    ui_practice_mode = 0;
    shell::game_shell_update();
    EXPECT_TRUE(drew("This result will close and everyone returns to the catalog."));
}

TEST_F(PageChrome, UpdateDrawsTheOpenDialogUnlessTheRecoveryOverlayShows) {
    game_shell_state::modal = 1;
    shell::game_shell_update();
    EXPECT_TRUE(drew("How to play"));
    EXPECT_TRUE(drew("Three in a row, column or diagonal wins."));
    EXPECT_TRUE(drew("Got it"));

    // The two empty rows let modal index the table directly; the loop starts at 2 and does not
    // read them.
    const char *dialogs[][3] = {{"", "", ""}, {"", "", ""}, {"Leave this game?", "Keep playing", "Leave"},
                                {"Back to the lobby?", "Stay here", "Go to lobby"}};
    for (int32_t modal = 2; modal <= 3; ++modal) {
        new_frame();
        game_shell_state::modal = modal;
        shell::game_shell_update();
        for (const char *text : dialogs[modal]) EXPECT_TRUE(drew(text)) << text;
    }

    // Local play whose room cannot go on: the overlay, and no dialog.
    new_frame();
    // The overlay needs this state together with failure 11. Modal is still 3 from the loop, so
    // the missing lobby dialog shows that the overlay takes its place, and "Leave" can't come from
    // the dialog.
    game_shell_state::connection_state = 0;
    shell::recovery_flow_open(11, 0);
    shell::game_shell_update();
    EXPECT_FALSE(drew("Back to the lobby?"));
    EXPECT_TRUE(drew("SESSION COULD NOT CONTINUE"));
    EXPECT_TRUE(drew("Leave"));

    // An inactive shell draws nothing at all.
    new_frame();
    // The failure and the modal are both still set here, so an inactive shell has to win over each
    // of them.
    game_shell_state::active = 0;
    shell::game_shell_update();
    EXPECT_TRUE(texts().empty());
    EXPECT_TRUE(rects().empty());
}

TEST_F(PageChrome, FrameBeginAndSectionHeadings) {
    kit::art::backdrop::sprite_ref = 9;
    kit::art::backdrop::width = 2000;
    kit::art::backdrop::height = 900;
    // The backdrop is drawn even without a game; the column cards wait for an active shell.
    game_shell_state::active = 0;
    shell::game_shell_frame_begin();
    std::vector<EmittedSprite> s = sprites();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].sprite, 9);
    EXPECT_FLOAT_EQ(s[0].f[2], 2000);
    EXPECT_TRUE(rects().empty());  // no column cards without a game

    new_frame();
    game_shell_state::active = 1;
    shell::game_shell_frame_begin();
    std::vector<EmittedRect> r = rects();
    ASSERT_FALSE(r.empty());
    // Seeded at the opposite ends of the 2000-wide page so that the first rectangle replaces both.
    // The loop then finds the outer span of the cards, which leaves 40 units free on either side.
    float lowest = 2000, highest = 0;
    for (const EmittedRect &e : r) {
        lowest = std::min(lowest, e.x);
        highest = std::max(highest, e.x + e.w);
    }
    EXPECT_FLOAT_EQ(lowest, 40);    // the left column
    EXPECT_FLOAT_EQ(highest, 1960); // the right column

    new_frame();
    game_shell_state::variant = 4;
    shell::game_shell_draw_section_headings();
    // Compares the complete list in draw order, so an extra heading, a missing shadow or swapped
    // columns would fail.
    EXPECT_EQ(text_strings(), (std::vector<std::string>{"Move", "Move", "Action", "Action"}));  // shadow, then text
}

}  // namespace
}  // namespace guest_test
