// Naval grid's host screen: the sea to fire at in the middle, the host's own
// fleet on a small sea at the left with both fleets' counts under it, the
// status card, the picked target and the Fire control at the right, and the
// shot marker in flight or landed; drawn from the scene and the presentation
// on the 2000 x 900 design canvas.
#include "guest/core/gfx/command_writer.h"
#include "guest/core/guest_text.h"
#include "guest/core/ui/atlas.h"
#include "guest/core/ui/integer_helpers.h"
#include "guest/core/ui/layout.h"
#include "guest/core/ui/numbers.h"
#include "guest/core/ui/palette.h"
#include "guest/core/ui/text.h"
#include "guest/core/ui/widgets.h"
#include "guest/games/board/naval_grid.h"
#include "guest/games/board/naval_grid_screen.h"
#include "guest/guest_state.h"
#include "guest/stage/game_players.h"
#include "guest/stage/game_shell.h"
#include "runtime/state_key.h"

namespace board_games {

namespace {

constexpr uint32_t kHullArt = talvex::fnv1a("naval_scene_hull_art");
constexpr uint32_t kMarkerArt = talvex::fnv1a("naval_scene_marker_art");
constexpr int32_t kHorizontalHull = 0, kVerticalHull = 1;
constexpr int32_t kHitMarker = 0, kMissMarker = 1, kAimMarker = 2, kImpactMarker = 3;
constexpr int32_t kOpaque = 255;

constexpr float kBoardRadius = 28.0f;
constexpr int32_t kBoardStyle = 1;
constexpr float kCellInset = 2.0f;
constexpr float kSeaFlyingMarker = 44.0f;
// The opponent's shot flies on the host's own sea, at that sea's scale.
constexpr float kOwnFlyingMarker = kSeaFlyingMarker * kNavalOwnCell / kNavalCell;

constexpr float kFleetCardX = 68.0f, kFleetCardW = 344.0f, kFleetCardH = 88.0f;
constexpr float kViewerCardY = 608.0f, kOpponentCardY = 712.0f;
constexpr float kTargetX = 1588.0f, kTargetY = 464.0f, kTargetW = 344.0f, kTargetH = 150.0f;
constexpr float kTargetTextX = 1612.0f;
constexpr int32_t kFireIcon = 4;

// One of the two seas on the canvas.
struct Sea {
    float card_x, card_y, card_side;
    float left, top, cell;
    float marker;  // a landed marker's side, centred in its cell
};
constexpr Sea kTargetSea = {kNavalBoardX,   kNavalBoardY, kNavalBoardSide, kNavalBoardLeft,
                            kNavalBoardTop, kNavalCell,   kNavalSeaMarker};
constexpr Sea kOwnSea = {kNavalOwnX,   kNavalOwnY,    kNavalOwnSide,  kNavalOwnLeft,
                         kNavalOwnTop, kNavalOwnCell, kNavalOwnMarker};

struct StatusRow {
    uint32_t title;
    uint32_t body;
    int32_t style;
};

float cell_x(const Sea &sea, int32_t cell) {
    return sea.left + sea.cell * static_cast<float>(cell % kNavalSide);
}

float cell_y(const Sea &sea, int32_t cell) {
    return sea.top + sea.cell * static_cast<float>(cell / kNavalSide);
}

// Top-left corner of a landed marker in its cell.
float marker_x(const Sea &sea, int32_t cell) {
    return cell_x(sea, cell) + (sea.cell - sea.marker) * 0.5f;
}

float marker_y(const Sea &sea, int32_t cell) {
    return cell_y(sea, cell) + (sea.cell - sea.marker) * 0.5f;
}

bool has(const int32_t (&rows)[kNavalSide], int32_t cell) {
    return naval_row_has(rows[cell / kNavalSide], cell % kNavalSide) != 0;
}

bool finished(void) {
    return naval_scene_phase == 2;
}

bool shot_pending(void) {
    return naval_present_pending_cell >= 0;
}

bool picked(void) {
    return naval_scene_selected_cell >= 0 && naval_scene_selected_cell < kNavalCells;
}

void draw_marker(const Sea &sea, int32_t marker, int32_t cell) {
    ui_draw_atlas_cell(kMarkerArt, -1, 0, marker, marker_x(sea, cell), marker_y(sea, cell), sea.marker, sea.marker,
                       kOpaque);
}

// The card and its cells in two shades of sea, each inset 2.
void draw_sea(const Sea &sea) {
    ui_draw_card_panel(sea.card_x, sea.card_y, sea.card_side, sea.card_side, kBoardRadius, kBoardStyle);
    float side = sea.cell - 2 * kCellInset;
    for (int32_t cell = 0; cell < kNavalCells; ++cell) {
        bool odd = (cell % kNavalSide + cell / kNavalSide) % 2 != 0;
        gfx_fill_rect(cell_x(sea, cell) + kCellInset, cell_y(sea, cell) + kCellInset, side, side, odd ? 0.14f : 0.16f,
                      odd ? 0.49f : 0.55f, odd ? 0.65f : 0.70f, 1.0f);
    }
}

int32_t own_ship(int32_t column, int32_t row) {
    if (column < 0 || column >= kNavalSide || row < 0 || row >= kNavalSide) return -1;
    return naval_scene_own_ship_ids[column + kNavalSide * row];
}

// A hull over each ship of the viewer's fleet, drawn from its first cell
// (the one whose left and upper neighbours are not the same ship).
void draw_ships(void) {
    for (int32_t cell = 0; cell < kNavalCells; ++cell) {
        int32_t x = cell % kNavalSide, y = cell / kNavalSide;
        int32_t ship = own_ship(x, y);
        if (ship < 0 || own_ship(x - 1, y) == ship || own_ship(x, y - 1) == ship) continue;
        bool horizontal = own_ship(x + 1, y) == ship;
        bool vertical = !horizontal && own_ship(x, y + 1) == ship;
        int32_t length = 1;
        while (horizontal && own_ship(x + length, y) == ship) length += 1;
        while (vertical && own_ship(x, y + length) == ship) length += 1;
        float along = kNavalOwnCell * static_cast<float>(length) - 2 * kCellInset;
        float across = kNavalOwnCell - 2 * kCellInset;
        float hx = cell_x(kOwnSea, cell) + kCellInset, hy = cell_y(kOwnSea, cell) + kCellInset;
        if (vertical) {
            ui_draw_atlas_cell(kHullArt, -1, 0, kVerticalHull, hx, hy, across, along, kOpaque);
        } else {
            ui_draw_atlas_cell(kHullArt, -1, 0, kHorizontalHull, hx, hy, along, across, kOpaque);
        }
    }
}

// The opponent's shots on the viewer's sea (a hit where a ship lies, else a
// miss); the viewer's hits and misses on the target sea; the picked cell.
void draw_markers(void) {
    for (int32_t cell = 0; cell < kNavalCells; ++cell) {
        if (!has(naval_scene_received_rows, cell)) continue;
        draw_marker(kOwnSea, has(naval_scene_own_rows, cell) ? kHitMarker : kMissMarker, cell);
    }
    for (int32_t cell = 0; cell < kNavalCells; ++cell) {
        if (!has(naval_scene_target_rows, cell)) continue;
        draw_marker(kTargetSea, has(naval_scene_hit_rows, cell) ? kHitMarker : kMissMarker, cell);
    }
    int32_t pick = naval_scene_selected_cell;
    if (!picked() || has(naval_scene_target_rows, pick)) return;
    float side = kNavalCell - 2 * kCellInset;
    ui_draw_rounded_rect_outset(cell_x(kTargetSea, pick) + kCellInset, cell_y(kTargetSea, pick) + kCellInset, side,
                                side, 8, 5, 5);
    draw_marker(kTargetSea, kAimMarker, pick);
}

void draw_fleet_card(int32_t seat, float y, int32_t remaining) {
    int32_t viewer = naval_scene_viewer;
    int32_t active = naval_scene_phase == 1 && naval_scene_current == seat ? 1 : 0;
    int32_t self = seat == viewer ? 1 : 0;
    int32_t room_seat = shell::game_seat_of_player(seat);
    ui_draw_player_card(kFleetCardX, y, kFleetCardW, kFleetCardH, room_seat,
                        ui_seat_label_key(room_seat, shell::game_seat_of_player(viewer)),
                        guest::text_key(""), active, self);
    ui_draw_number(kit::fonts::heading, remaining, kFleetCardX + kFleetCardW * 0.5f, y, kFleetCardW * 0.5f - 28,
                   kFleetCardH, kAlignEnd, self != 0 ? 0 : 4);
}

StatusRow status_row(void) {
    using guest::text_key;
    if (naval_scene_ready == 0) return {text_key("Waiting for a friend"), text_key("Starts when both join."), 1};
    if (finished()) return {text_key("Battle over"), shell::game_shell_results_card_hint(), 4};
    if (naval_present_stage == kNavalStageHit) return {text_key("Hit!"), text_key("You struck a ship."), 3};
    if (naval_present_stage == kNavalStageSunk) return {text_key("Ship sunk!"), text_key("One less to find."), 3};
    if (naval_present_stage == kNavalStageMiss)
        return {text_key("Splash - a miss"), text_key("Try another square."), 2};
    if (shell::game_shell_opponent_departed() != 0) {
        return {shell::game_shell_departed_title(), shell::game_shell_departed_hint(), 3};
    }
    if (naval_scene_current != naval_scene_viewer) {
        uint32_t aiming = static_cast<uint32_t>(ui_pick_by_practice(static_cast<int32_t>(text_key("Friend is aiming")),
                                                                    static_cast<int32_t>(text_key("Bot is aiming"))));
        return {aiming, text_key("Watch your fleet."), 1};
    }
    if (!picked()) return {text_key("Pick a target"), text_key("Tap a square on the sea."), 5};
    return {text_key("Ready to fire"), text_key("Tap Fire, or pick again."), 5};
}

void draw_fleet_panel(void) {
    ui_draw_section_heading(2, guest::text_key("Your fleet"));
    ui_draw_section_heading(3, guest::text_key("Your move"));
    int32_t viewer = naval_scene_viewer;
    draw_fleet_card(viewer, kViewerCardY, naval_scene_own_remaining);
    draw_fleet_card(1 - viewer, kOpponentCardY, naval_scene_enemy_remaining);
    StatusRow row = status_row();
    ui_draw_status_card(row.title, row.body, row.style);
}

uint32_t column_letter(int32_t column) {
    using guest::text_key;
    static constexpr uint32_t kLetters[kNavalSide] = {text_key("A"), text_key("B"), text_key("C"), text_key("D"),
                                                      text_key("E"), text_key("F"), text_key("G"), text_key("H"),
                                                      text_key("I"), text_key("J")};
    return column >= 0 && column < kNavalSide ? kLetters[column] : text_key("");
}

// The picked cell's coordinates, as "C" then "7", one "W" apart.
void draw_target_card(void) {
    if (!picked() || finished()) return;
    int32_t cell = naval_scene_selected_cell;
    ui_draw_framed_rect(kTargetX, kTargetY, kTargetW, kTargetH, 28, 4);
    ui_draw_text_aligned(kit::fonts::small, guest::text_key("Target"), kTargetTextX, 472, kTargetW, 50, kAlignStart, 1);
    int32_t title = kit::fonts::title;
    ui_draw_text_palette(title, column_letter(cell % kNavalSide), kTargetTextX, 514, 0);
    float gap = ui_measure_text(title, guest::text_key("W"));
    ui_draw_integer(title, cell / kNavalSide + 1, kTargetTextX + gap, 514, 0);
}

// "Firing..." while the host's shot is on its way: sent and not yet
// answered, or taken by the game and waiting behind other shots to play
// while the opponent is to fire. On the host's own turn a shot of an
// earlier turn says nothing here: the host can pick and fire.
bool firing(void) {
    if (shot_pending()) return true;
    return naval_present_host_shot_waiting() != 0 && naval_scene_current != naval_scene_viewer;
}

void draw_fire_control(void) {
    int32_t heading = kit::fonts::heading;
    bool ready = naval_scene_phase == 1 && picked() && !shot_pending() && naval_scene_current == naval_scene_viewer;
    if (ready) {
        int32_t pressed = naval_present_stage == kNavalStageFiring ? 1 : 0;
        ui_draw_labelled_chip(heading, kNavalFireX, kNavalFireY, kNavalFireW, kNavalFireH, kFireIcon,
                              guest::text_key("Fire!"), 3, pressed, 0);
    } else if (firing()) {
        ui_draw_text_in_box(heading, kNavalFireX, kNavalFireY, kNavalFireW, kNavalFireH, guest::text_key("Firing..."),
                            4, 0, 0);
    } else if (!finished()) {
        ui_draw_text_in_box(heading, kNavalFireX, kNavalFireY, kNavalFireW, kNavalFireH, guest::text_key("Fire!"), 4, 0,
                            0);
    }
}

// The shot playing: the aim marker on its way from the top of the shooter's
// side to the cell, then the impact in the cell. The viewer's shots land on
// the target sea and come from the Fire control; the opponent's land on the
// viewer's own sea and come from the top of it.
void draw_shot(void) {
    int32_t stage = naval_present_stage, cell = naval_present_target;
    if (stage < kNavalStageFlight || stage > kNavalStageGameOver || cell < 0 || cell >= kNavalCells) return;
    bool own_shot = naval_present_shooter == naval_scene_viewer;
    const Sea &sea = own_shot ? kTargetSea : kOwnSea;
    if (stage == kNavalStageFlight) {
        float from_x = own_shot ? kNavalFireX + kNavalFireW * 0.5f : kNavalOwnX + kNavalOwnSide * 0.5f;
        float from_y = own_shot ? kNavalFireY : kNavalOwnY;
        float to_x = marker_x(sea, cell), to_y = marker_y(sea, cell);
        float p = naval_flight_progress();
        float size = own_shot ? kSeaFlyingMarker : kOwnFlyingMarker;
        ui_draw_atlas_cell(kMarkerArt, -1, 0, kAimMarker, from_x + (to_x - from_x) * p, from_y + (to_y - from_y) * p,
                           size, size, kOpaque);
        return;
    }
    draw_marker(sea, kImpactMarker, cell);
}

}  // namespace

void naval_render(int32_t) {
    naval_load_art();
    draw_sea(kTargetSea);
    draw_sea(kOwnSea);
    draw_ships();
    draw_markers();
    draw_fleet_panel();
    draw_target_card();
    draw_fire_control();
    draw_shot();
}

}  // namespace board_games
