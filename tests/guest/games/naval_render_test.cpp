// Naval grid's screen as the draw commands it writes: the two seas, the
// hulls of the host's fleet, the markers of both sides' shots and of the
// pick, the fleet cards, the status card chosen by the state, the target
// card, the Fire control and the shot in flight; the taps' hit tests; and
// the scene loaded from the host's view.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/ui/kit_fixture.h"
#include "guest/core/ui/text.h"
#include "guest/games/board/naval_grid.h"
#include "guest/games/board/naval_grid_screen.h"
#include "guest/guest_state.h"
#include "naval_view_fixture.h"
#include "stage/game_shell_fixture.h"

namespace guest_test {
namespace {

using namespace board_games;

constexpr int32_t kHullSprite = 20;
constexpr int32_t kMarkerSprite = 21;

class NavalRender : public KitTest {
protected:
    NavalView view;

    void SetUp() override {
        KitTest::SetUp();
        if (HasFatalFailure()) return;
        fake_kit_atlases();
        load_kit_fonts();
        naval_scene_art_loaded = 1;  // the atlases as if loaded
        naval_scene_hull_art::sprite_ref = kHullSprite, naval_scene_hull_art::columns = 2;
        naval_scene_hull_art::rows = 1;
        naval_scene_hull_art::cell_width = naval_scene_hull_art::cell_height = 1000;
        naval_scene_marker_art::sprite_ref = kMarkerSprite, naval_scene_marker_art::columns = 4;
        naval_scene_marker_art::rows = 1;
        naval_scene_marker_art::cell_width = naval_scene_marker_art::cell_height = 128;
        naval_present_reset();
        naval_scene_selected_cell = -1;
        ui_practice_mode = 0;
        game_shell_state::viewer_seat = 0;
    }
    void TearDown() override {
        shell::game_contract_restore();
        KitTest::TearDown();
    }
    void render() {
        naval_scene_load_words(view.words, 56, view.ship_ids, 0, 0);
        new_frame();
        naval_render(0);
    }

    struct Cell {
        int32_t cell;
        float x, y, w, h;
        bool operator<(const Cell &o) const {
            return std::tie(cell, x, y, w, h) < std::tie(o.cell, o.x, o.y, o.w, o.h);
        }
        bool operator==(const Cell &) const = default;
    };
    static std::vector<Cell> cells_of(int32_t sprite, float cell_size) {
        std::vector<Cell> out;
        for (const EmittedSprite &s : sprites()) {
            if (s.sprite == sprite)
                out.push_back({static_cast<int32_t>(s.f[4] / cell_size), s.f[0], s.f[1], s.f[2], s.f[3]});
        }
        return out;
    }
    static std::vector<Cell> hulls() { return cells_of(kHullSprite, 1000); }
    static std::vector<Cell> markers() { return cells_of(kMarkerSprite, 128); }
    static std::set<Cell> marker_set() {
        std::vector<Cell> m = markers();
        return {m.begin(), m.end()};
    }
    static bool drew_text(const std::string &text) {
        for (const EmittedText &t : texts()) {
            if (t.text == text) return true;
        }
        return false;
    }
    static const EmittedText *text_at_or_null(const std::string &text) {
        static std::vector<EmittedText> kept;
        kept = texts();
        for (const EmittedText &t : kept) {
            if (t.text == text) return &t;
        }
        return nullptr;
    }
    // The texts in the title font, in order: the target card's coordinates.
    static std::string title_texts() {
        std::string out;
        for (const EmittedText &t : texts()) {
            if (t.font == kit::fonts::title) out += t.text;
        }
        return out;
    }
    // The fleet card at this top is ringed in gold, 6 outside, as the seat to
    // fire.
    static bool card_ringed(float top) {
        for (const EmittedRect &r : rects()) {
            if (r.x < 440 && r.y >= top - 6 && r.y < top + 94 && has_palette_colour(r.r, r.g, r.b, 5)) return true;
        }
        return false;
    }
    static bool rect_in(float x0, float y0, float x1, float y1, int32_t colour) {
        for (const EmittedRect &r : rects()) {
            if (r.x >= x0 && r.x < x1 && r.y >= y0 && r.y < y1 && has_palette_colour(r.r, r.g, r.b, colour))
                return true;
        }
        return false;
    }
    // A marker centred in a cell of the target sea (58) or the own sea (28).
    static Cell sea_marker(int32_t marker, int32_t cell) {
        return {marker, 650.0f + 70 * (cell % 10) + 6, 154.0f + 70 * (cell / 10) + 6, 58, 58};
    }
    static Cell own_marker(int32_t marker, int32_t cell) {
        return {marker, 80.0f + 32 * (cell % 10) + 2, 248.0f + 32 * (cell / 10) + 2, 28, 28};
    }
};

TEST_F(NavalRender, BothSeasAreCheckeredInTwoShadesOfSea) {
    render();
    int32_t sea = 0, own = 0, odd = 0;
    for (const EmittedRect &r : rects()) {
        bool big = r.w == 66 && r.h == 66, small = r.w == 28 && r.h == 28;
        if (!big && !small) continue;
        float left = big ? 652 : 82, top = big ? 156 : 250, step = big ? 70 : 32;
        int32_t column = static_cast<int32_t>((r.x - left) / step), row = static_cast<int32_t>((r.y - top) / step);
        ASSERT_EQ(r.x, left + step * static_cast<float>(column));
        ASSERT_EQ(r.y, top + step * static_cast<float>(row));
        bool is_odd = (column + row) % 2 != 0;
        EXPECT_FLOAT_EQ(r.r, is_odd ? 0.14f : 0.16f);
        EXPECT_FLOAT_EQ(r.g, is_odd ? 0.49f : 0.55f);
        EXPECT_FLOAT_EQ(r.b, is_odd ? 0.65f : 0.70f);
        EXPECT_EQ(r.a, 1.0f);
        (big ? sea : own) += 1;
        odd += is_odd ? 1 : 0;
    }
    EXPECT_EQ(sea, 100);
    EXPECT_EQ(own, 100);
    EXPECT_EQ(odd, 100);
}

// A vertical 4-ship at column 2, row 5; a horizontal 2-ship at the corner
// with a 3-ship touching it below, each its own hull; a lone 1-cell hull is
// not in a real fleet but takes the horizontal cell.
TEST_F(NavalRender, EachShipIsOneHullFromItsFirstCell) {
    view.fleet({{2, 5, 4, false}, {0, 0, 2, true}, {0, 1, 3, true}, {9, 9, 1, true}});
    render();
    std::vector<Cell> drawn = hulls();
    std::set<Cell> got(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn.size(), 4u);
    EXPECT_EQ(got, (std::set<Cell>{
                       {1, 146, 410, 28, 124}, {0, 82, 250, 60, 28}, {0, 82, 282, 92, 28}, {0, 370, 538, 28, 28}}));
}

// The opponent's shots at the host's fleet show a hit where a ship lies and
// a miss on open water; the host's own shots show as hits and misses on the
// sea; the picked cell is ringed in gold with the aim.
TEST_F(NavalRender, MarkersShowBothSidesShotsAndThePick) {
    view.seed_one_fleet();
    view.received(43);  // D5: a ship
    view.received(0);   // A1: water
    view.fired(22, true);
    view.fired(23, false);
    naval_scene_selected_cell = 77;
    render();
    EXPECT_EQ(marker_set(), (std::set<Cell>{own_marker(0, 43), own_marker(1, 0), sea_marker(0, 22), sea_marker(1, 23),
                                            sea_marker(2, 77)}));
    // The gold ring: the cell inset 2 and grown by 5.
    bool ring = false;
    for (const EmittedRect &r : rects()) {
        if (has_palette_colour(r.r, r.g, r.b, 5) && r.x >= 650 + 490 - 3 - 1 && r.x < 650 + 490 + 10 &&
            r.y >= 154 + 490 - 3 - 1 && r.y < 154 + 490 + 10) {
            ring = true;
        }
    }
    EXPECT_TRUE(ring);
    // A cell already fired at is no pick.
    naval_scene_selected_cell = 22;
    render();
    EXPECT_EQ(naval_scene_selected_cell, -1);
    EXPECT_EQ(marker_set().count(sea_marker(2, 22)), 0u);
}

TEST_F(NavalRender, FleetCardsCountWhatIsLeftAndMarkWhoseTurnItIs) {
    view.own_remaining() = 9;
    view.enemy_remaining() = 4;
    render();
    // The viewer's card first (608), then the opponent's (712): the number
    // right-aligned in the card's right half, palette 0 for the viewer.
    std::vector<EmittedText> digits;
    for (const EmittedText &t : texts()) {
        if (t.font == kit::fonts::heading && t.x >= 240 && t.x < 384) digits.push_back(t);
    }
    ASSERT_EQ(digits.size(), 2u);
    EXPECT_EQ(digits[0].text, "9");
    EXPECT_GE(digits[0].y, 608);
    EXPECT_LT(digits[0].y, 696);
    EXPECT_TRUE(has_palette_colour(digits[0].r, digits[0].g, digits[0].b, 0));
    EXPECT_EQ(digits[1].text, "4");
    EXPECT_GE(digits[1].y, 712);
    EXPECT_TRUE(has_palette_colour(digits[1].r, digits[1].g, digits[1].b, 4));
    EXPECT_TRUE(drew_text("You"));
    EXPECT_TRUE(drew_text("Red"));
    EXPECT_TRUE(drew_text("Your fleet"));
    EXPECT_TRUE(drew_text("Your move"));
    EXPECT_TRUE(card_ringed(608));
    EXPECT_FALSE(card_ringed(712));
    view.current() = 1;
    ui_practice_mode = 1;
    render();
    EXPECT_FALSE(card_ringed(608));
    EXPECT_TRUE(card_ringed(712));
    EXPECT_TRUE(drew_text("Bot"));
    view.phase() = 2;  // nobody is to fire once it is over
    render();
    EXPECT_FALSE(card_ringed(608));
    EXPECT_FALSE(card_ringed(712));
}

struct StatusCase {
    const char *name;
    std::function<void(NavalView &)> setup;
    const char *title, *body;
    int32_t style;
};

TEST_F(NavalRender, TheStatusCardSaysWhatIsGoingOn) {
    const StatusCase cases[] = {
        {"no game", [](NavalView &v) { v.phase() = 0; }, "Waiting for a friend", "Starts when both join.", 1},
        {"finished, even while the winning shot plays",
         [](NavalView &v) {
             v.phase() = 2;
             naval_present_stage = kNavalStageSunk;
         },
         "Battle over", "See the result card.", 4},
        {"a hit by the host", [](NavalView &) { naval_present_stage = kNavalStageHit; }, "Hit!", "You struck a ship.",
         3},
        {"a hit by the opponent",
         [](NavalView &v) {
             v.current() = 1;
             naval_present_stage = kNavalStageHit;
             naval_present_shooter = 1;
         },
         "Hit!", "You struck a ship.", 3},
        {"a ship sunk", [](NavalView &) { naval_present_stage = kNavalStageSunk; }, "Ship sunk!", "One less to find.",
         3},
        {"a miss", [](NavalView &) { naval_present_stage = kNavalStageMiss; }, "Splash - a miss", "Try another square.",
         2},
        {"the friend aims", [](NavalView &v) { v.current() = 1; }, "Friend is aiming", "Watch your fleet.", 1},
        {"the bot aims",
         [](NavalView &v) {
             v.current() = 1;
             ui_practice_mode = 1;
         },
         "Bot is aiming", "Watch your fleet.", 1},
        {"nothing picked", [](NavalView &) {}, "Pick a target", "Tap a square on the sea.", 5},
        {"a pick", [](NavalView &) { naval_scene_selected_cell = 12; }, "Ready to fire", "Tap Fire, or pick again.", 5},
    };
    host_game_over(5, true);
    for (const StatusCase &c : cases) {
        SCOPED_TRACE(c.name);
        view = NavalView();
        naval_present_reset();
        naval_scene_selected_cell = -1;
        ui_practice_mode = 0;
        c.setup(view);
        render();
        EXPECT_TRUE(drew_text(c.title));
        EXPECT_TRUE(drew_text(c.body));
        EXPECT_TRUE(rect_in(1588, 236, 1932, 436, c.style));
    }
    // While the final position stands alone there is no card to point to.
    host_game_over(5, false);
    view = NavalView();
    naval_present_reset();
    view.phase() = 2;
    render();
    EXPECT_TRUE(drew_text("Battle over"));
    EXPECT_FALSE(drew_text("See the result card."));
}

TEST_F(NavalRender, AFriendsPhoneLeftIsSaidWithTheWayBack) {
    friends_phone_left_mid_game(5);
    for (int32_t current : {1, 0}) {
        SCOPED_TRACE(current);
        view.current() = current;
        render();
        EXPECT_TRUE(drew_text("Friend's phone left"));
        EXPECT_TRUE(drew_text("Back: lobby, seat kept."));
        EXPECT_FALSE(drew_text("Friend is aiming"));
    }
    view.phase() = 2;
    render();
    EXPECT_TRUE(drew_text("Battle over"));
}

TEST_F(NavalRender, TheTargetCardShowsThePickedCellsCoordinates) {
    render();
    EXPECT_FALSE(drew_text("Target"));
    naval_scene_selected_cell = 2 + 10 * 6;  // C7
    render();
    const EmittedText *label = text_at_or_null("Target");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->x, 1612);
    EXPECT_EQ(label->font, kit::fonts::small);
    EXPECT_TRUE(has_palette_colour(label->r, label->g, label->b, 1));
    const EmittedText *letter = text_at_or_null("C");
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ(letter->font, kit::fonts::title);
    EXPECT_EQ(letter->x, 1612);
    EXPECT_EQ(letter->y, 514);
    const EmittedText *number = text_at_or_null("7");
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->font, kit::fonts::title);
    EXPECT_FLOAT_EQ(number->x, 1612 + ui_measure_text(kit::fonts::title, guest::text_key("W")));
    EXPECT_EQ(title_texts(), "C7");
    EXPECT_TRUE(rect_in(1588, 464, 1932, 614, 4));
    // Row 10 of column J.
    naval_scene_selected_cell = 99;
    render();
    EXPECT_EQ(title_texts(), "J10");
    // Not once the game is over.
    view.phase() = 2;
    naval_scene_selected_cell = 99;
    render();
    EXPECT_FALSE(drew_text("Target"));
}

TEST_F(NavalRender, TheFireControlFollowsThePickAndThePendingShot) {
    render();
    EXPECT_TRUE(drew_text("Fire!"));  // boxed, nothing to fire at yet
    EXPECT_FALSE(rect_in(1588, 690, 1932, 848, 3));
    naval_scene_selected_cell = 12;
    render();
    EXPECT_TRUE(drew_text("Fire!"));
    EXPECT_TRUE(rect_in(1588, 690, 1932, 848, 3));  // the red chip
    ASSERT_EQ(naval_present_submit_cell(12, 1), 1);
    view.current() = 1;  // the shot went in; the scene drops the pick
    render();
    EXPECT_TRUE(drew_text("Firing..."));
    EXPECT_FALSE(drew_text("Fire!"));
    naval_present_reset();
    view.phase() = 2;
    render();
    EXPECT_FALSE(drew_text("Fire!"));
    EXPECT_FALSE(drew_text("Firing..."));
}

// The host's shot waits to play behind the opponent's: the control says
// "Firing..." while the opponent is to fire; when the opponent has fired
// back and the turn is the host's again, a pick lights Fire and a tap there
// fires, though the screen has not yet played the last shots.
TEST_F(NavalRender, FireAnswersOnTheHostsTurnWhileItsLastShotWaitsToPlay) {
    naval_present_take_event(1, 1, 0, -1, -1, 0, 1, 0, -1, 12, 12, 0);
    naval_present_take_event(2, 1, 1, 1, 17, 2, 1, 0, -1, 11, 12, 0);  // the opponent's shot plays
    naval_scene_load_words(view.words, 56, view.ship_ids, 0, 0);
    ASSERT_EQ(naval_select_cell(42), 1);
    ASSERT_EQ(naval_present_submit_cell(42, 2), 1);
    naval_present_take_event(3, 1, 2, 0, 42, 1, 1, 1, -1, 11, 12, 0);  // the game took the host's shot
    view.current() = 1;
    render();
    EXPECT_TRUE(drew_text("Firing..."));
    EXPECT_FALSE(drew_text("Fire!"));

    naval_present_take_event(4, 1, 3, 1, 18, 1, 1, 0, -1, 11, 12, 0);  // the opponent's reply
    view.current() = 0;
    view.fired(42, false);
    render();
    ASSERT_EQ(naval_present_queue_count, 2);
    EXPECT_FALSE(drew_text("Firing..."));
    EXPECT_TRUE(drew_text("Pick a target"));
    ASSERT_EQ(naval_select_cell(43), 1);
    render();
    EXPECT_TRUE(drew_text("Fire!"));
    EXPECT_TRUE(rect_in(1588, 690, 1932, 848, 3));  // the red chip
    EXPECT_EQ(naval_hit_pending_cell(1760, 770), 1);
}

// The host's shot flies from the Fire control's top centre to its cell and
// lands there; the opponent's lands on the host's own sea.
TEST_F(NavalRender, TheShotFliesThenLands) {
    naval_present_take_event(1, 1, 0, -1, -1, 0, 1, 0, -1, 12, 12, 0);
    naval_present_take_event(2, 1, 1, 0, 34, 1, 1, 1, -1, 12, 12, 0);  // E4
    for (int i = 0; i < 3; ++i) naval_present_step();                  // tick 4 of 8
    view.current() = 1;
    view.fired(34, false);
    render();
    float to_x = 650 + 70 * 4 + 6, to_y = 154 + 70 * 3 + 6;
    std::set<Cell> m = marker_set();
    EXPECT_EQ(m.count({2, 1760 + (to_x - 1760) * 0.5f, 698 + (to_y - 698) * 0.5f, 44, 44}), 1u);
    for (int i = 0; i < 5; ++i) naval_present_step();
    ASSERT_EQ(naval_present_stage, kNavalStageImpact);
    render();
    EXPECT_EQ(marker_set().count(sea_marker(3, 34)), 1u);

    naval_present_take_event(3, 1, 2, 1, 43, 2, 1, 0, -1, 11, 12, 0);  // the opponent hits D5
    for (int i = 0; i < 100 && !(naval_present_shooter == 1 && naval_present_stage == kNavalStageImpact); ++i) {
        naval_present_step();
    }
    ASSERT_EQ(naval_present_stage, kNavalStageImpact);
    view.current() = 0;
    view.seed_one_fleet();
    view.received(43);
    render();
    m = marker_set();
    EXPECT_EQ(m.count(own_marker(3, 43)), 1u);
    EXPECT_EQ(m.count(sea_marker(3, 43)), 0u);
}

TEST_F(NavalRender, TapsHitTheSeaAndTheFireControl) {
    EXPECT_EQ(naval_hit_board(1349, 853), 99);
    EXPECT_EQ(naval_hit_board(1350, 500), -1);
    EXPECT_EQ(naval_hit_board(650, 154), 0);
    EXPECT_EQ(naval_hit_board(649.9f, 154), -1);
    EXPECT_EQ(naval_hit_board(700, 853.9f), 90);
    EXPECT_EQ(naval_hit_board(700, 854), -1);
    EXPECT_EQ(naval_practice_exit_hit(), 0);

    naval_scene_load_words(view.words, 56, view.ship_ids, 0, 0);
    EXPECT_EQ(naval_hit_pending_cell(1600, 700), 0);  // nothing picked
    ASSERT_EQ(naval_select_cell(12), 1);
    EXPECT_EQ(naval_scene_selected_cell, 12);
    EXPECT_EQ(naval_present_stage, kNavalStageAim);
    EXPECT_EQ(naval_hit_pending_cell(1588, 698), 1);
    EXPECT_EQ(naval_hit_pending_cell(1931.9f, 847.9f), 1);
    EXPECT_EQ(naval_hit_pending_cell(1932, 700), 0);
    EXPECT_EQ(naval_hit_pending_cell(1600, 848), 0);
    EXPECT_EQ(naval_hit_pending_cell(1600, 697), 0);
    ASSERT_EQ(naval_present_submit_cell(12, 1), 1);
    EXPECT_EQ(naval_hit_pending_cell(1600, 700), 0);  // a shot is pending
}

// The pick is taken only where the host may fire, and dropped as soon as it
// can no longer be fired at.
TEST_F(NavalRender, OnlyASelectableCellIsPickedAndKept) {
    view.fired(5, false);
    naval_scene_load_words(view.words, 56, view.ship_ids, 0, 0);
    EXPECT_EQ(naval_select_cell(5), 0);
    EXPECT_EQ(naval_select_cell(100), 0);
    EXPECT_EQ(naval_select_cell(-1), 0);
    EXPECT_EQ(naval_scene_selected_cell, -1);
    ASSERT_EQ(naval_select_cell(6), 1);
    EXPECT_EQ(naval_scene_load_words(view.words, 56, view.ship_ids, 0, 0), 1);
    EXPECT_EQ(naval_scene_selected_cell, 6);
    view.current() = 1;  // the turn passed
    EXPECT_EQ(naval_scene_load_words(view.words, 56, view.ship_ids, 0, 0), 0);
    EXPECT_EQ(naval_scene_selected_cell, -1);
    EXPECT_EQ(naval_select_cell(6), 0);
    view.current() = 0;
    naval_scene_load_words(view.words, 56, view.ship_ids, 0, 0);
    ASSERT_EQ(naval_select_cell(6), 1);
    view.phase() = 2;  // the game ended
    EXPECT_EQ(naval_scene_load_words(view.words, 56, view.ship_ids, 0, 0), 0);
    EXPECT_EQ(naval_scene_selected_cell, -1);
    EXPECT_EQ(naval_select_cell(7), 0);
}

// The scene takes every field from the host's view, as the game's row of the
// contract builds it, and the ship numbers of the host's own sea; no view
// leaves no game.
TEST_F(NavalRender, TheSceneLoadsTheHostsView) {
    view.seed_one_fleet();
    view.received(43);
    view.fired(22, true);
    view.current() = 1;
    view.own_remaining() = 11;
    view.enemy_remaining() = 10;
    view.own_sunk() = 8;
    view.enemy_sunk() = 2;
    install_naval_view(view);
    EXPECT_EQ(naval_scene_load_view(0, 1), 0);
    EXPECT_EQ(naval_scene_viewer, 0);
    EXPECT_EQ(naval_scene_ready, 1);
    EXPECT_EQ(naval_scene_can_rematch, 1);
    EXPECT_EQ(naval_scene_phase, 1);
    EXPECT_EQ(naval_scene_current, 1);
    EXPECT_EQ(naval_scene_winner, -1);
    EXPECT_EQ(naval_scene_own_remaining, 11);
    EXPECT_EQ(naval_scene_enemy_remaining, 10);
    EXPECT_EQ(naval_scene_own_sunk_mask, 8);
    EXPECT_EQ(naval_scene_enemy_sunk_mask, 2);
    const int32_t own[10] = {0, 256, 256, 1, 121, 1, 0, 0, 14, 0};
    for (int32_t y = 0; y < 10; ++y) {
        EXPECT_EQ(naval_scene_own_rows[y], own[y]) << y;
        EXPECT_EQ(naval_scene_received_rows[y], y == 4 ? 8 : 0) << y;
        EXPECT_EQ(naval_scene_target_rows[y], y == 2 ? 4 : 0) << y;
        EXPECT_EQ(naval_scene_hit_rows[y], y == 2 ? 4 : 0) << y;
    }
    EXPECT_EQ(naval_scene_own_ship_ids[43], 0);
    EXPECT_EQ(naval_scene_own_ship_ids[81], 1);
    EXPECT_EQ(naval_scene_own_ship_ids[30], 2);
    EXPECT_EQ(naval_scene_own_ship_ids[28], 3);
    EXPECT_EQ(naval_scene_own_ship_ids[0], -1);
    naval_view().phase() = 2;
    naval_scene_load_view(0, 0);
    EXPECT_EQ(naval_scene_phase, 2);
    naval_view().phase() = 0;
    naval_scene_load_view(0, 0);
    EXPECT_EQ(naval_scene_ready, 0);
    EXPECT_EQ(naval_scene_own_rows[4], 0);
    EXPECT_EQ(naval_scene_own_ship_ids[43], -1);
}

}  // namespace
}  // namespace guest_test
