// The game catalog against a fake room (the guest's room globals set
// directly): press and slide feedback, the room catalog focus and its
// broadcast reset, the locked tiles of a full room, and the status pill.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "core/ui/kit_fixture.h"
#include "guest/app/app_input.h"
#include "guest/guest_state.h"
#include "guest/shell/catalog.h"
#include "guest/shell/game_registry.h"

namespace guest_test {
namespace {

// Tile centres: row n / 5 at y 132 + 384 row, column n % 5 at 40 + 388.8 col.
float tile_cx(int32_t n) {
    return 40 + 388.8f * static_cast<float>(n % 5) + 182;
}
float tile_cy(int32_t n) {
    return 132 + 384.0f * static_cast<float>(n / 5) + 180;
}

class Catalog : public GuestCoreTest {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        game_registry_register_games();
        shell::catalog_preview_reset();
        shell::catalog_preview_take_focus_dirty();
    }
    // One tick of pointer 0 through the host's input, on the catalog.
    static void pointer(float x, float y, bool down, bool pressed, bool released) {
        app::lobby = 1;
        host_pointer_at(x, y, down, pressed, released);
        app_host_seat_input();
    }
};

TEST_F(Catalog, TilesTileTheRootAreaHalfOpen) {
    EXPECT_FLOAT_EQ(shell::catalog_tile_w(), 364.8f);
    EXPECT_FLOAT_EQ(shell::catalog_tile_h(), 360.0f);
    EXPECT_FLOAT_EQ(shell::catalog_tile_x(4), 40 + 4 * 388.8f);
    EXPECT_FLOAT_EQ(shell::catalog_tile_y(7), 516.0f);
    EXPECT_EQ(shell::catalog_hit_tile(40, 132), 0);
    EXPECT_EQ(shell::catalog_hit_tile(404.8f, 200), -1);  // the gap after tile 0
    EXPECT_EQ(shell::catalog_hit_tile(428.8f, 200), 1);
    EXPECT_EQ(shell::catalog_hit_tile(500, 492), -1);  // the bottom edge of row 0
    EXPECT_EQ(shell::catalog_hit_tile(1959, 875), 9);
    EXPECT_EQ(shell::catalog_hit_tile(1960, 875), -1);
    EXPECT_EQ(shell::catalog_slot_game_id(0, 9), 10);
    EXPECT_EQ(shell::catalog_slot_game_id(1, 0), 0);
    EXPECT_EQ(shell::catalog_slot_game_id(0, 10), 0);
}

TEST_F(Catalog, ASlideAcrossTilesRefocusesAndTheReleaseOpensTheTileUnderIt) {
    room_active_mask = 0b11;
    room_connected_count = 2;
    pointer(tile_cx(0), tile_cy(0), true, true, false);
    EXPECT_EQ(catalog_preview_pressed_slot, 0);
    pointer(tile_cx(6), tile_cy(6), true, false, false);
    EXPECT_EQ(catalog_preview_pressed_slot, 6);
    EXPECT_EQ(catalog_preview_focus_game_id, 7);
    EXPECT_EQ(catalog_preview_focus_slot, 6);
    EXPECT_EQ(room_catalog_focus_game_id, 7);
    EXPECT_EQ(pregame_game_id, 0);
    pointer(tile_cx(2), tile_cy(2), false, false, true);
    EXPECT_EQ(catalog_preview_pressed_slot, -1);
    EXPECT_EQ(pregame_game_id, 3);
    EXPECT_EQ(catalog_preview_game_id, 0);  // the catalog closed its choice
    EXPECT_EQ(app::last_result, 0);
}

// A release acts only on the control its press began on, on this screen: a
// press dragged in from the top bar or held in from another screen opens no
// tile, and one that began on a tile leaves the back button and the pregame
// card's buttons alone. Each case ends on a release over a control.
TEST_F(Catalog, AReleaseActsOnlyOnTheControlItsPressBeganOn) {
    room_active_mask = 0b11;
    room_connected_count = 2;
    constexpr float kTopBarX = 1000, kTopBarY = 60;
    constexpr float kCornerX = 84, kCornerY = 56;         // the back button
    constexpr float kActionX = 1740, kActionY = 790;      // the pregame card's start button
    struct Case {
        const char *name;
        bool practice, pregame_open_while_held, pressed_first;
        float press_x, press_y, release_x, release_y;
        int32_t pregame_after;  // the card open after the release, 0 none
        bool practice_after, started;
    };
    const Case cases[] = {
        {"top bar dragged onto Go Fish", false, false, true, kTopBarX, kTopBarY, tile_cx(1), tile_cy(1), 0, false,
         false},
        {"held in from another screen", false, false, false, tile_cx(5), tile_cy(5), tile_cx(5), tile_cy(5), 0,
         false, false},
        {"tile dragged onto the back button", true, false, true, tile_cx(2), tile_cy(2), kCornerX, kCornerY, 0, true,
         false},
        {"back button dragged onto a tile", true, false, true, kCornerX, kCornerY, tile_cx(3), tile_cy(3), 0, true,
         false},
        {"tile held as the card opens, let go on start", false, true, true, tile_cx(0), tile_cy(0), kActionX,
         kActionY, 1, false, false},
        {"back button held as the card opens, let go on its back", false, true, true, kCornerX, kCornerY, kCornerX, kCornerY,
         1, false, false},
        // The press and release on one control still act.
        {"Go Fish pressed and let go", false, false, true, tile_cx(1), tile_cy(1), tile_cx(1), tile_cy(1), 2, false,
         false},
        {"back button pressed and let go", true, false, true, kCornerX, kCornerY, kCornerX, kCornerY, 0, false,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        pregame_game_id = 0;
        shell::catalog_preview_reset();
        practice_active = c.practice ? 1 : 0;
        ui_practice_mode = practice_active;
        const int32_t focus = catalog_preview_focus_game_id;
        pointer(c.press_x, c.press_y, true, c.pressed_first, false);
        if (c.pregame_open_while_held) {
            ASSERT_EQ(shell::catalog_request_start(1, 0b11, 2), 1);
        }
        pointer(c.release_x, c.release_y, true, false, false);
        const bool began_on_tile = c.pressed_first && shell::catalog_hit_tile(c.press_x, c.press_y) >= 0;
        if (!c.pregame_open_while_held && !began_on_tile) {
            EXPECT_EQ(catalog_preview_pressed_slot, -1) << "a press begun off the tile shows on none";
            EXPECT_EQ(catalog_preview_focus_game_id, focus);
        }
        pointer(c.release_x, c.release_y, false, false, true);
        EXPECT_EQ(pregame_game_id, c.pregame_after);
        EXPECT_EQ(practice_active != 0, c.practice_after);
        EXPECT_EQ(selected_game != 0, c.started);
        EXPECT_EQ(catalog_preview_pressed_slot, -1);
    }
}

TEST_F(Catalog, AReleaseOutsideEveryTileOnlyClearsThePress) {
    pointer(tile_cx(3), tile_cy(3), true, true, false);
    shell::catalog_preview_take_focus_dirty();
    pointer(1000, 60, false, false, true);
    EXPECT_EQ(catalog_preview_pressed_slot, -1);
    EXPECT_EQ(pregame_game_id, 0);
    EXPECT_EQ(catalog_preview_focus_game_id, 4);
    EXPECT_EQ(shell::catalog_preview_take_focus_dirty(), 0);
}

TEST_F(Catalog, NoFocusIsWrittenWhileAGameIsSelected) {
    shell::catalog_preview_refocus_slot(4);
    ASSERT_EQ(room_catalog_focus_game_id, 5);
    selected_game = 2;
    EXPECT_EQ(shell::catalog_preview_refocus_slot(8), 1);  // the preview itself moves
    EXPECT_EQ(catalog_preview_focus_game_id, 9);
    EXPECT_EQ(room_catalog_focus_game_id, 5);
    EXPECT_EQ(shell::room_catalog_set_focus(0, 0, 0), 0);
    EXPECT_EQ(room_catalog_focus_game_id, 5);
    selected_game = 0;
    // Refusals write nothing either.
    const int32_t refused[][3] = {{11, 0, 0}, {3, 1, 0}, {3, 0, 2}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}};
    for (const auto &r : refused) EXPECT_EQ(shell::room_catalog_set_focus(r[0], r[1], r[2]), 0) << r[0];
    EXPECT_EQ(room_catalog_focus_game_id, 5);
    room_catalog_focus_owner_seat = 3;
    EXPECT_EQ(shell::room_catalog_set_focus(0, 0, 0), 1);
    EXPECT_EQ(room_catalog_focus_game_id, 0);
    EXPECT_EQ(room_catalog_focus_owner_seat, 0);
}

TEST_F(Catalog, EveryFocusChangeGivesOneDirtyFlagTakenOnce) {
    EXPECT_EQ(shell::catalog_preview_take_focus_dirty(), 0);
    shell::catalog_preview_press_slot(5);
    shell::catalog_preview_press_slot(5);  // the same tile again: no change
    EXPECT_EQ(shell::catalog_preview_take_focus_dirty(), 1);
    EXPECT_EQ(shell::catalog_preview_take_focus_dirty(), 0);
    shell::catalog_preview_clear_pressed();
    shell::catalog_preview_press_slot(5);
    EXPECT_EQ(shell::catalog_preview_take_focus_dirty(), 0);
    EXPECT_EQ(shell::catalog_preview_press_slot(10), 0);
    EXPECT_EQ(shell::catalog_preview_press_slot(-1), 0);
    EXPECT_EQ(catalog_preview_pressed_slot, 5);
    EXPECT_EQ(shell::catalog_preview_take_focus_dirty(), 0);
}

TEST_F(Catalog, ARequestForADisabledGameOrAnotherPageIsRefused) {
    game_registry_reset();
    EXPECT_EQ(shell::catalog_request_start(1, 0b11, 2), 0);
    game_registry_register_games();
    catalog_preview_page = 1;
    EXPECT_EQ(shell::catalog_request_start(1, 0b11, 2), 0);
    catalog_preview_page = 0;
    EXPECT_EQ(pregame_game_id, 0);
    EXPECT_EQ(shell::catalog_request_start(1, 0b11, 2), 1);
    EXPECT_EQ(pregame_game_id, 1);
    EXPECT_EQ(pregame_unavailable, 0);
}

class CatalogDrawing : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        load_kit_fonts();
        fake_kit_atlases();
        game_registry_register_games();
        shell::catalog_preview_reset();
        new_frame();
    }
    static int32_t texts_equal(const std::string &text) {
        auto all = texts();
        return static_cast<int32_t>(std::count_if(all.begin(), all.end(), [&](const EmittedText &t) {
            return t.text == text;
        }));
    }
};

TEST_F(CatalogDrawing, WithThreeSeatsTheTwoPlayerTilesAreLockedYetOpenAnUnavailableCard) {
    room_active_mask = 0b111;
    for (int32_t slot = 0; slot < 10; ++slot) shell::catalog_draw_tile(slot + 1, slot, 3);
    // The dimming rectangle of a locked tile covers the tile below its top:
    // palette 0 at alpha 0.45, once for each of games 1, 4, 5 and 9.
    int32_t dims = 0;
    for (const EmittedRect &r : rects()) {
        if (has_palette_colour(r.r, r.g, r.b, 0) && r.a == 0.45f) ++dims;
    }
    EXPECT_GT(dims, 0);
    new_frame();
    shell::catalog_draw_tile(1, 0, 3);
    int32_t one_locked = 0;
    for (const EmittedRect &r : rects()) one_locked += has_palette_colour(r.r, r.g, r.b, 0) && r.a == 0.45f;
    new_frame();
    shell::catalog_draw_tile(2, 1, 3);
    for (const EmittedRect &r : rects()) EXPECT_FALSE(has_palette_colour(r.r, r.g, r.b, 0) && r.a == 0.45f);
    EXPECT_EQ(dims, 4 * one_locked);
    EXPECT_EQ(texts_equal("Tic-Tac-Toe"), 0);  // this frame holds only Go Fish
    EXPECT_EQ(texts_equal("Go Fish"), 1);
    EXPECT_EQ(texts_equal("2-8"), 1);

    // The release on a locked tile still opens its card, unavailable.
    EXPECT_EQ(shell::catalog_request_start(1, 0b111, 3), 1);
    EXPECT_EQ(pregame_game_id, 1);
    EXPECT_EQ(pregame_unavailable, 1);
}

// Every tile's play-time chip has one style: "5-10 min" is as short as a
// chip text gets, yet it is drawn in the same font as "10-30 min".
TEST_F(CatalogDrawing, EveryChipOfAKindHasOneFont) {
    room_active_mask = 0b11;
    for (int32_t slot = 0; slot < 10; ++slot) shell::catalog_draw_tile(slot + 1, slot, 2);
    std::map<std::string, int32_t> font_of;
    for (const EmittedText &t : texts()) font_of[t.text] = t.font;
    ASSERT_EQ(font_of.count("5-10 min"), 1u);
    ASSERT_EQ(font_of.count("10-30 min"), 1u);
    EXPECT_EQ(font_of["5-10 min"], font_of["10-30 min"]);
    EXPECT_EQ(font_of["5-10 min"], font_of["10-20 min"]);
    EXPECT_EQ(font_of["2"], font_of["2-8"]);
}

TEST_F(CatalogDrawing, TheStatusPillCountsTheRoomOrNamesTheBot) {
    shell::lobby_draw_status_line(0, 3);
    EXPECT_EQ(texts_equal("3"), 1);
    EXPECT_EQ(texts_equal(" in the room"), 1);
    new_frame();
    ui_practice_mode = 1;
    shell::lobby_draw_status_line(0, 3);
    EXPECT_EQ(texts_equal("You vs. a bot"), 1);
    EXPECT_EQ(texts_equal(" in the room"), 0);
}

}  // namespace
}  // namespace guest_test
