// The game catalog's preview state, the room catalog focus it publishes,
// and the catalog's tiles and status pill.
#include "guest/shell/catalog.h"

#include "guest/core/catalog_texts.h"
#include "guest/core/gfx/command_writer.h"
#include "guest/core/guest_text.h"
#include "guest/core/ui/kit_shapes.h"
#include "guest/core/ui/layout.h"
#include "guest/core/ui/numbers.h"
#include "guest/core/ui/page_layouts.h"
#include "guest/core/ui/text.h"
#include "guest/core/ui/widgets.h"
#include "guest/guest_state.h"
#include "guest/shell/game_registry.h"
#include "guest/shell/pregame.h"

namespace shell {
namespace {

// Holds the catalog's cursor (focused slot and game, chosen game, pressed slot) and copies its
// focus to the room record whenever that focus is set. Moving the focus clears the chosen game;
// catalog_preview_focus_game sets both, and catalog_preview_open_chosen then closes the preview
// and opens the pregame. Drawing and hit testing take their tile positions from the same
// functions, so a change to the grid constants moves both together.
constexpr int32_t kSlots = 10;
constexpr int32_t kColumns = 5;
constexpr int32_t kFocusMode = 0;
constexpr int32_t kHostSeat = 0;

// The root page area the tiles share: two rows and five columns, 24 apart.
constexpr float kAreaX = 40, kAreaY = 132, kAreaW = 1920, kAreaH = 744;
constexpr float kGap = 24;
// (1920 - 96) / 5 = 364.8 wide; the height below is (744 - 24) / 2 = 360.
constexpr float kTileW = (kAreaW - 4 * kGap) / kColumns;
constexpr float kTileH = (kAreaH - kGap) / 2;

constexpr int32_t kIconPlayers = 6;
constexpr int32_t kIconBot = 7;
constexpr int32_t kIconLock = 11;
constexpr int32_t kIconClock = 14;

int32_t slot_valid(int32_t slot) {
    return slot >= 0 && slot < kSlots;
}

// The focus the phones see follows the preview's focus on every change.
int32_t publish_focus(void) {
    // The room can refuse, for example while a game is selected. It then keeps its earlier focus
    // although the preview has moved.
    return room_catalog_set_focus(catalog_preview_focus_game_id, catalog_preview_page, kFocusMode);
}

// The dirty flag stays set until catalog_preview_take_focus_dirty reads it, so several changes
// between two reads are reported once.
void mark_changed(void) {
    catalog_preview_gate_open = 0;
    catalog_preview_focus_dirty = 1;
}

// The art record of a game's tile and pregame card.
int32_t game_art_sprite(int32_t game) {
    switch (game) {
        case 1: return main_art_ttt::sprite_ref;
        case 2: return main_art_fish::sprite_ref;
        case 3: return main_art_maze::sprite_ref;
        case 4: return main_art_checkers::sprite_ref;
        case 5: return main_art_naval::sprite_ref;
        case 6: return main_art_word::sprite_ref;
        case 7: return main_art_sketch::sprite_ref;
        case 8: return main_art_caption::sprite_ref;
        case 9: return main_art_chess::sprite_ref;
        // Game 10, and also any number outside 1 to 10, so callers check the range themselves
        // where it matters.
        default: return main_art_rally::sprite_ref;
    }
}

}  // namespace

int32_t catalog_game_art_sprite(int32_t game) {
    return game_art_sprite(game);
}

// Every check comes before the first write, so a refused call (0) leaves the room's focus as it
// was. Game 0 clears the focus and is accepted only with page and mode 0.
int32_t room_catalog_set_focus(int32_t game_id, int32_t page, int32_t mode) {
    if (selected_game != 0) return 0;
    if (game_id != 0) {
        if (page != 0 || game_id < 1 || game_id > kSlots || mode < 0 || mode > 1) return 0;
        if (game_registry_is_enabled(game_id) == 0) return 0;
        room_catalog_focus_game_id = game_id_from_int(game_id);
        room_catalog_focus_page = page;
        room_catalog_focus_mode = mode;
    } else {
        if (page != 0 || mode != 0) return 0;
        room_catalog_focus_game_id = 0;
        room_catalog_focus_page = 0;
        room_catalog_focus_mode = 0;
    }
    room_catalog_focus_owner_seat = kHostSeat;
    return 1;
}

void catalog_preview_reset(void) {
    catalog_preview_page = 0;
    catalog_preview_game_id = 0;
    catalog_preview_focus_game_id = 1;
    catalog_preview_focus_slot = 0;
    catalog_preview_pressed_slot = -1;
    mark_changed();
    publish_focus();
    // Runs last because it searches onward from the slot set above, and moves the focus if game 1
    // does not fit the room.
    catalog_preview_fit_room(room_connected_count);
}

// Moves the focus off a game the room cannot start. It returns 1 only when the focus moved; 0
// covers a focus that already fits, a state where the catalog must not move, and a room that no
// game fits.
int32_t catalog_preview_fit_room(int32_t connected_count) {
    if (selected_game != 0 || pregame_game_id > 0 || ui_practice_mode != 0) return 0;
    const int32_t focus = catalog_preview_focus_game_id;
    if (catalog_tile_available(focus, room_active_mask, connected_count) != 0) return 0;
    // Tries the nine other slots in order and wraps round: from slot 8 it looks at 9, then 0, 1
    // and on up to 7.
    for (int32_t step = 1; step < kSlots; ++step) {
        const int32_t slot = (catalog_preview_focus_slot + step) % kSlots;
        const int32_t game = catalog_slot_game_id(catalog_preview_page, slot);
        if (catalog_tile_available(game, room_active_mask, connected_count) == 0) continue;
        return catalog_preview_refocus_slot(slot);
    }
    return 0;
}

// Drops the chosen game and the press but keeps the focus, so the catalog comes back on the same
// tile.
void catalog_preview_close(void) {
    catalog_preview_game_id = 0;
    catalog_preview_pressed_slot = -1;
    mark_changed();
    publish_focus();
}

void shell_close_catalog(void) {
    catalog_preview_close();
}

void catalog_preview_clear_pressed(void) {
    catalog_preview_pressed_slot = -1;
}

// Focus without choice: the chosen game is cleared, so catalog_preview_open_chosen refuses until a
// game is chosen again. The pressed slot is left alone.
int32_t catalog_preview_refocus_slot(int32_t slot) {
    if (!slot_valid(slot)) return 0;
    catalog_preview_focus_slot = slot;
    catalog_preview_focus_game_id = slot + 1;
    catalog_preview_game_id = 0;
    mark_changed();
    publish_focus();
    return 1;
}

int32_t catalog_preview_press_slot(int32_t slot) {
    if (!slot_valid(slot)) return 0;
    // Pressing the tile that already has the focus, with no game chosen, changes only the pressed
    // slot and so neither marks a change nor publishes again.
    if (slot != catalog_preview_focus_slot || catalog_preview_focus_game_id != slot + 1 ||
        catalog_preview_game_id != 0) {
        catalog_preview_refocus_slot(slot);
    }
    catalog_preview_pressed_slot = slot;
    return 1;
}

int32_t catalog_preview_focus_game(int32_t game_id) {
    if (game_registry_is_enabled(game_id) == 0 || game_id < 1 || game_id > kSlots) return 0;
    // Slots hold games only on page 0, so on another page this lookup gives 0 and the call is
    // refused.
    if (catalog_slot_game_id(catalog_preview_page, game_id - 1) != game_id) return 0;
    catalog_preview_focus_game_id = game_id;
    catalog_preview_focus_slot = game_id - 1;
    // Sets the chosen game as well as the focus, which is what lets catalog_preview_open_chosen go
    // ahead.
    catalog_preview_game_id = game_id;
    catalog_preview_pressed_slot = -1;
    mark_changed();
    publish_focus();
    return 1;
}

int32_t catalog_preview_open_chosen(int32_t active_mask, int32_t connected_count) {
    // Copied first, because catalog_preview_close clears the chosen game before the pregame opens
    // with it.
    int32_t game = catalog_preview_game_id;
    if (game < 1 || game != catalog_preview_focus_game_id || game_registry_is_enabled(game) == 0) return 0;
    catalog_preview_close();
    pregame_open(game, active_mask, connected_count);
    return 1;
}

int32_t catalog_request_start(int32_t game_id, int32_t active_mask, int32_t connected_count) {
    // A refusal here returns before the preview has changed.
    if (catalog_preview_focus_game(game_id) == 0) return 0;
    return catalog_preview_open_chosen(active_mask, connected_count);
}

int32_t catalog_preview_take_focus_dirty(void) {
    int32_t dirty = catalog_preview_focus_dirty != 0 ? 1 : 0;
    catalog_preview_focus_dirty = 0;
    return dirty;
}

int32_t catalog_slot_game_id(int32_t page, int32_t slot) {
    return page == 0 && slot_valid(slot) ? slot + 1 : 0;
}

float catalog_tile_x(int32_t n) {
    // Slot 7 is column 2 of row 1: x = 40 + 2 * 388.8 = 817.6, and catalog_tile_y gives 132 + 384
    // = 516.
    return kAreaX + static_cast<float>(n % kColumns) * (kTileW + kGap);
}

float catalog_tile_y(int32_t n) {
    return kAreaY + static_cast<float>(n / kColumns) * (kTileH + kGap);
}

float catalog_tile_w(void) {
    return kTileW;
}

float catalog_tile_h(void) {
    return kTileH;
}

int32_t catalog_hit_tile(float x, float y) {
    for (int32_t n = 0; n < kSlots; ++n) {
        if (ui_point_in_rect(catalog_tile_x(n), catalog_tile_y(n), kTileW, kTileH, x, y) != 0) return n;
    }
    // Points in the gaps between tiles end up here too.
    return -1;
}

namespace {

// Every tile's chip of one kind (player counts, play times) in one style,
// whatever the length of its own text.
KitPillStyle chip_style(uint32_t (*text)(int32_t), float pill_w) {
    uint32_t keys[kSlots];
    // Collects the texts of all ten games, not just the drawn one, so every tile gets the same
    // style. Games count from 1 and the array from 0.
    for (int32_t game = 1; game <= kSlots; ++game) keys[game - 1] = text(game);
    return kit_icon_pill_style(keys, kSlots, pill_w, 52);
}

}  // namespace

int32_t catalog_tile_available(int32_t game, int32_t active_mask, int32_t connected_count) {
    // Practice ignores the room's seats and count: every game in the catalog is available.
    if (ui_practice_mode != 0) return game >= 1 && game <= kSlots ? 1 : 0;
    return room_start_check(game, active_mask, connected_count) == kRoomStartFits ? 1 : 0;
}

void catalog_draw_tile(int32_t game, int32_t slot, int32_t connected_count) {
    if (game < 1 || game > kSlots || !slot_valid(slot)) return;
    const bool available = catalog_tile_available(game, room_active_mask, connected_count) != 0;
    const float x = catalog_tile_x(slot), y = catalog_tile_y(slot), w = kTileW, h = kTileH;
    // The content below is placed from the returned t, not from y, so it follows the tile's face
    // wherever the toggle draws it.
    const float t = ui_draw_toggle(x, y, w, h, 1, slot == catalog_preview_pressed_slot,
                                   game == catalog_preview_focus_game_id);
    const float art_band = 0.52f * h;
    ui_draw_rounded_rect(x + 14, t + 14, w - 28, art_band, 26, catalog_card_colour(game), 1.0f);
    const int32_t sprite = game_art_sprite(game);
    // Leaves 12 on each side within the band, which is why the sprite starts at t + 26 = 14 + 12.
    // With h = 360 the band is 187.2 and the sprite 163.2.
    const float side = art_band - 24;
    if (sprite != 0) gfx_draw_sprite_rotated(sprite, x + (w - side) / 2, t + 26, side, side, 0, available ? 255 : 150);

    const float title_y = t + 14 + art_band + 8;
    ui_draw_text_fitted(kit::fonts::heading, game_title_text(game), x + 20, title_y, w - 40, 64, kAlignCentre, 0);
    // Two pills share the width left by margins of 20 and a gap of 12: (364.8 - 52) / 2 = 156.4
    // each.
    const float pill_w = (w - 40 - 12) / 2, pill_y = title_y + 72;
    kit_draw_icon_pill_styled(x + 20, pill_y, pill_w, 52, kIconPlayers, game_player_count_short_text(game),
                              chip_style(game_player_count_short_text, pill_w));
    kit_draw_icon_pill_styled(x + 20 + pill_w + 12, pill_y, pill_w, 52, kIconClock, catalog_play_time_text(game),
                              chip_style(catalog_play_time_text, pill_w));

    if (!available) {
        // Drawn after the art, title and pills so that it dims them all; the lock comes later
        // still and stays bright.
        ui_draw_rounded_rect(x, t, w, h, 36, 0, 0.45f);
        // Half of the 0.52 art band plus its inset of 14 puts the lock at the centre of the art.
        const float cx = x + w / 2, cy = t + 0.26f * h + 14;
        ui_draw_circle(cx, cy, 48, 0, 1.0f);
        ui_draw_icon(kIconLock, cx - 28, cy - 28, 56, 1, 1.0f);
    }
}

void lobby_draw_status_line(int32_t font, int32_t connected_count) {
    (void)font;  // the pill's texts are in the kit's label font
    ui_draw_pill(1520, 15, 440, 76, 1);
    if (ui_practice_mode != 0) {
        ui_draw_icon(kIconBot, 1544, 33, 40, 0, 1.0f);
        ui_draw_text_aligned(kit::fonts::label, guest::text_key("You vs. a bot"), 1600, 15, 340, 76, kAlignStart, 4);
        return;
    }
    ui_draw_icon(kIconPlayers, 1544, 33, 40, 0, 1.0f);
    // The number returns where it ended, so the words follow it at any digit count. The width 1960
    // - end stops them at the pill's right edge, 1520 + 440.
    const float end = ui_draw_number(kit::fonts::label, connected_count, 1600, 15, 340, 76, kAlignStart, 5);
    ui_draw_text_aligned(kit::fonts::label, guest::text_key(" in the room"), end, 15, 1960 - end, 76, kAlignStart, 4);
}

}  // namespace shell
