// Maze bombers' host screen, seat 0's view: the arena of floor, blocks,
// crates, flames, bombs and players in the main column; the direction pad
// and a status card on the left; the four player badges and the bomb button
// on the right. Drawn from the scene record and the presentation only; every
// sprite is placed in design units through the kit's canvas mapping.
#include <cstdint>

#include "guest/core/guest_text.h"
#include "guest/core/ui/atlas.h"
#include "guest/core/ui/kit_fonts.h"
#include "guest/core/ui/kit_shapes.h"
#include "guest/core/ui/layout.h"
#include "guest/core/ui/palette.h"
#include "guest/core/ui/text.h"
#include "guest/core/ui/widgets.h"
#include "guest/games/party/maze_bombers.h"
#include "guest/games/party/maze_bombers_screen.h"
#include "guest/guest_state.h"
#include "guest/stage/game_players.h"
#include "runtime/state_key.h"

namespace party_games {

namespace {

using guest::text_key;

constexpr uint32_t kWorldArt = talvex::fnv1a("game_art_maze_world_preview");
constexpr uint32_t kPlayersArt = talvex::fnv1a("game_art_maze_players_preview");
constexpr uint32_t kControlsArt = talvex::fnv1a("game_art_maze_controls_preview");

// Cells of the world atlas.
constexpr int32_t kCellBlock = 3;
constexpr int32_t kCellCrate = 6;
constexpr int32_t kCellBombDark = 9;
constexpr int32_t kCellBombLit = 10;
constexpr int32_t kCellBombLast = 11;
constexpr int32_t kCellFlameCross = 12;
constexpr int32_t kCellFlameAcross = 13;
constexpr int32_t kCellFlameDown = 14;
constexpr int32_t kCellFlameRightOnly = 15;
constexpr int32_t kCellFlameLeftOnly = 16;
constexpr int32_t kCellFlameBelowOnly = 17;
constexpr int32_t kCellFlameAboveOnly = 22;
constexpr int32_t kCellOut = 19;
constexpr int32_t kCellWinner = 20;
// Cells of the controls atlas.
constexpr int32_t kCellPadAtRest = 0;
constexpr int32_t kCellBombButton = 5;
constexpr int32_t kCellBombButtonPressed = 6;
// The controls of a player who is out, faded as its badge is.
constexpr int32_t kControlsOutAlpha = 110;

constexpr float L = kMazeBoardLeft, T = kMazeBoardTop, C = kMazeCell;
// Players stand a little above their cell's middle.
constexpr float kPlayerLift = 3.25f;

void world(int32_t cell, float x, float y, float w, float h, int32_t alpha) {
    ui_draw_sprite_design(kWorldArt, -1, 0, cell, x, y, w, h, alpha, 0);
}

bool flame_at(int32_t x, int32_t y) {
    return (maze_present_shown_flames(y) >> x & 1) != 0;
}

void draw_cell(int32_t x, int32_t y, bool fading_blast) {
    float cx = L + C * static_cast<float>(x), cy = T + C * static_cast<float>(y);
    int32_t floor = maze_is_block(x, y) != 0 ? (x + y) % 2 + kCellBlock : maze_floor_cell(x, y, maze_scene_seed);
    world(floor, cx, cy, C, C, 255);
    if ((maze_scene_crates[y] >> x & 1) != 0) world(kCellCrate, cx + 3.25f, cy + 3.25f, 97.5f, 97.5f, 255);
    if (flame_at(x, y)) {
        world(maze_flame_cell_frame(x, y), cx + 1.625f, cy + 1.625f, 100.75f, 100.75f, fading_blast ? 180 : 255);
    }
}

void draw_bomb(int32_t slot) {
    int32_t word = maze_scene_bombs[slot];
    if (maze_bomb_live_of(word) == 0) return;
    int32_t stage = maze_bomb_stage_of(word);
    int32_t cell = stage < 3 ? kCellBombLast : stage % 2 == 1 ? kCellBombLit : kCellBombDark;
    float w = 78.0f, h = 84.5f, o = 0.0f;
    switch (maze_present_plant_stage(slot)) {
        case 0: w = 52.0f, h = 56.875f, o = 13.0f; break;
        case 1: w = 87.75f, h = 94.25f, o = -4.875f; break;
        default: break;
    }
    float x = L + C * static_cast<float>(maze_bomb_x_of(word)) + 13.0f + o;
    float y = T + C * static_cast<float>(maze_bomb_y_of(word)) + 9.75f + o;
    world(cell, x, y, w, h, 255);
}

void draw_player(int32_t seat) {
    int32_t word = maze_scene_players[seat];
    if (maze_player_active_of(word) == 0) return;
    float x = L + C * maze_present_draw_x(seat), y = T + C * maze_present_draw_y(seat) - kPlayerLift;
    if (maze_player_alive_of(word) == 0) {
        float k = 68.25f, m = 17.875f;
        if (maze_present_hit_ticks[seat] > 0) {
            k = 87.75f, m = 8.125f;
        } else if (maze_present_eliminate_ticks[seat] > 0) {
            k = 58.5f, m = 22.75f;
        }
        world(kCellOut, x + m, y + m, k, k, 255);
        return;
    }
    float w = 104.0f, h = 107.25f, o = 0.0f;
    switch (maze_present_reset_stage()) {
        case 0: w = 84.5f, h = 87.75f, o = 9.75f; break;
        case 1: w = 113.75f, h = 117.0f, o = -4.875f; break;
        default: break;
    }
    if (seat == maze_scene_viewer) {
        ui_draw_circle(x + 52.0f, y + 64.48f, 43.68f, 0, 0.55f);
        ui_draw_circle(x + 52.0f, y + 64.48f, 39.52f, ui_seat_colour(shell::game_seat_of_player(seat)), 0.85f);
    }
    ui_draw_sprite_design(kPlayersArt, -1, 0, maze_present_player_frame(seat), x + o, y + o, w, h, 255, 0);
}

void draw_badge(int32_t seat) {
    float x = 1588.0f + 184.0f * static_cast<float>(seat % 2), y = 236.0f + 204.0f * static_cast<float>(seat / 2);
    int32_t word = maze_scene_players[seat];
    if (maze_player_active_of(word) == 0) {
        ui_draw_framed_rect(x, y, 160, 180, 28, 9);
        return;
    }
    ui_draw_framed_rect(x, y, 160, 180, 28, seat == maze_scene_viewer ? 4 : 1);
    bool alive = maze_player_alive_of(word) != 0;
    int32_t cell = maze_character_of(seat) * 12 + maze_player_facing_of(word) * 3;
    ui_draw_sprite_design(kPlayersArt, -1, 0, cell, x + 11.349f, y + 8.0f, 137.302f, 164.0f, alive ? 255 : 110, 0);
    if (!alive) world(kCellOut, x + 80.0f - 40.0f, y + 50.0f, 80, 80, 240);
    if (maze_scene_phase == 2 && (maze_scene_winner_mask >> seat & 1) != 0) {
        world(kCellWinner, x + 96.0f, y + 4.0f, 56, 56, 255);
    }
    // A player whose phone has dropped stands still until it is back: the
    // badge dims and says "Reconnecting", then "Offline" once its grace has
    // run out, on a dark pill over the player's feet.
    uint32_t away = ui_seat_away_key(shell::game_seat_of_player(seat));
    if (away != 0) {
        ui_draw_departed_dim(x, y, 160, 180, 28);
        ui_draw_away_tag(x + 14, y + 126, 132, 44, away);
    }
}

bool viewer_alive(void) {
    int32_t viewer = maze_scene_viewer;
    if (viewer < 0 || viewer >= kMazeSeats) return false;
    int32_t word = maze_scene_players[viewer];
    return maze_player_active_of(word) != 0 && maze_player_alive_of(word) != 0;
}

void draw_status_card(void) {
    uint32_t title = text_key("Waiting for friends"), hint = 0;
    int32_t colour = 1;
    if (maze_scene_waiting == 0 && maze_scene_ready != 0) {
        if (viewer_alive()) {
            colour = 5, title = text_key("Hold to walk"), hint = text_key("Clear crates, dodge blasts.");
        } else {
            colour = 3, title = text_key("You're out!"), hint = text_key("Watch the others.");
        }
    }
    ui_draw_framed_rect(68, 236, 344, 150, 28, colour);
    int32_t text = ui_text_colour_on(colour);
    ui_draw_text_fitted(kit::fonts::label, title, 92, 252, 296, 60, kAlignStart, text);
    if (hint != 0) ui_draw_text_fitted(kit::fonts::small, hint, 92, 316, 296, 50, kAlignStart, text);
}

// The host's player is out of a game that goes on: its pad and bomb button
// no longer move anything, and look it.
bool viewer_out(void) {
    return maze_scene_waiting == 0 && maze_scene_ready != 0 && !viewer_alive();
}

void draw_controls(void) {
    bool out = viewer_out();
    int32_t alpha = out ? kControlsOutAlpha : 255;
    int32_t pressed = out ? 0 : maze_scene_pressed_direction;
    int32_t pad = pressed >= 1 && pressed <= 4 ? pressed : kCellPadAtRest;
    ui_draw_sprite_design(kControlsArt, -1, 0, pad, kMazeDpadX, kMazeDpadY, kMazeDpadSize, kMazeDpadSize, alpha, 0);
    draw_status_card();
    int32_t bomb = maze_scene_pressed_bomb != 0 && !out ? kCellBombButtonPressed : kCellBombButton;
    ui_draw_sprite_design(kControlsArt, -1, 0, bomb, kMazeBombX, kMazeBombY, kMazeBombSize, kMazeBombSize, alpha, 0);
}

void draw_hud(void) {
    ui_draw_section_heading(2, text_key("Move"));
    ui_draw_section_heading(3, text_key("Bombers"));
    for (int32_t seat = 0; seat < kMazeSeats; ++seat) draw_badge(seat);
}

void maze_draw_board(void) {
    ui_draw_card_panel(518, 126, 964, 756, 28, 1);
    int32_t blast = maze_present_blast_ticks;
    bool fading_blast = blast > 0 && 2 * blast > maze_present_blast_duration();
    for (int32_t y = 0; y < kMazeRows; ++y) {
        for (int32_t x = 0; x < kMazeColumns; ++x) draw_cell(x, y, fading_blast);
    }
    for (int32_t slot = 0; slot < kMazeBombSlots; ++slot) draw_bomb(slot);
    for (int32_t seat = 0; seat < kMazeSeats; ++seat) draw_player(seat);
    draw_hud();
    if (maze_scene_phase != 2) draw_controls();
}

}  // namespace

// Worked in 64 bits: a room's seed reaches 2,147,483,647, and the sum would
// wrap to a negative floor cell in 32.
int32_t maze_floor_cell(int32_t x, int32_t y, int32_t seed) {
    int64_t sum = static_cast<int64_t>(x) + 2 * static_cast<int64_t>(y) + static_cast<int64_t>(seed);
    return static_cast<int32_t>((sum % 3 + 3) % 3);
}

int32_t maze_flame_cell_frame(int32_t x, int32_t y) {
    bool left = x > 0 && flame_at(x - 1, y), right = x < kMazeColumns - 1 && flame_at(x + 1, y);
    bool up = y > 0 && flame_at(x, y - 1), down = y < kMazeRows - 1 && flame_at(x, y + 1);
    if ((left || right) && (up || down)) return kCellFlameCross;
    if (left && right) return kCellFlameAcross;
    if (up && down) return kCellFlameDown;
    if (right) return kCellFlameRightOnly;
    if (left) return kCellFlameLeftOnly;
    if (down) return kCellFlameBelowOnly;
    if (up) return kCellFlameAboveOnly;
    return kCellFlameCross;
}

void maze_render(int32_t) {
    maze_draw_board();
}

}  // namespace party_games
