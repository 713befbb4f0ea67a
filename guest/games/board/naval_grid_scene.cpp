// Naval grid's scene: what the host's screen draws, loaded every frame from
// the viewer's view as the game's snapshot builder gives it (the viewer's
// own fleet and the shots at it, the viewer's shots and hits, both counts
// and sunk masks, whose turn it is), with the ship on each of the viewer's
// cells for drawing the hulls; and the host's pick of a target.
#include "guest/core/guest_text.h"
#include "guest/core/ui/atlas.h"
#include "guest/games/board/naval_grid.h"
#include "guest/games/board/naval_grid_screen.h"
#include "guest/guest_state.h"
#include "guest/stage/game_contract.h"
#include "runtime/state_key.h"

namespace board_games {

namespace {

constexpr int32_t kNavalGameId = 5;

void copy_rows(int32_t (&rows)[kNavalSide], const int32_t *words, int32_t first) {
    for (int32_t y = 0; y < kNavalSide; ++y) rows[y] = words != nullptr ? words[first + y] : 0;
}

void clear_scene(void) {
    copy_rows(naval_scene_own_rows, nullptr, 0);
    copy_rows(naval_scene_received_rows, nullptr, 0);
    copy_rows(naval_scene_target_rows, nullptr, 0);
    copy_rows(naval_scene_hit_rows, nullptr, 0);
    for (int32_t cell = 0; cell < kNavalCells; ++cell) naval_scene_own_ship_ids[cell] = -1;
    naval_scene_phase = 1;
    naval_scene_current = -1;
    naval_scene_winner = -1;
    naval_scene_own_remaining = 0;
    naval_scene_enemy_remaining = 0;
    naval_scene_own_sunk_mask = 0;
    naval_scene_enemy_sunk_mask = 0;
    naval_scene_ready = 0;
}

// The ship numbers of the viewer's own cells; a cell without a ship in the
// view's fleet holds none, whatever the ids say.
void load_ship_ids(const int32_t *ship_ids) {
    for (int32_t cell = 0; cell < kNavalCells; ++cell) {
        int32_t row = naval_scene_own_rows[cell / kNavalSide];
        bool ship = naval_row_has(row, cell % kNavalSide) != 0;
        naval_scene_own_ship_ids[cell] = ship && ship_ids != nullptr ? ship_ids[cell] : -1;
    }
}

struct AtlasFile {
    uint32_t record;
    uint32_t path;
    int32_t columns, rows, cell_w, cell_h;
};

}  // namespace

int32_t naval_cell_selectable(int32_t cell) {
    if (naval_scene_ready == 0 || naval_scene_phase != 1 || naval_scene_current != naval_scene_viewer) return 0;
    if (cell < 0 || cell >= kNavalCells) return 0;
    return naval_row_has(naval_scene_target_rows[cell / kNavalSide], cell % kNavalSide) == 0 ? 1 : 0;
}

int32_t naval_scene_load_words(const int32_t *words, int32_t count, const int32_t *ship_ids, int32_t viewer,
                               int32_t can_rematch) {
    naval_scene_viewer = viewer;
    naval_scene_can_rematch = can_rematch != 0 ? 1 : 0;
    if (words == nullptr || count < kNavalSnapshotWords || words[kNavalViewPhase] == 0) {
        clear_scene();
    } else {
        copy_rows(naval_scene_own_rows, words, kNavalViewOwnRows);
        copy_rows(naval_scene_received_rows, words, kNavalViewReceivedRows);
        copy_rows(naval_scene_target_rows, words, kNavalViewTargetRows);
        copy_rows(naval_scene_hit_rows, words, kNavalViewHitRows);
        load_ship_ids(ship_ids);
        naval_scene_phase = words[kNavalViewPhase] == 2 ? 2 : 1;
        naval_scene_current = words[kNavalViewCurrent];
        naval_scene_winner = words[kNavalViewWinner];
        naval_scene_own_remaining = words[kNavalViewOwnRemaining];
        naval_scene_enemy_remaining = words[kNavalViewEnemyRemaining];
        naval_scene_own_sunk_mask = words[kNavalViewOwnSunk];
        naval_scene_enemy_sunk_mask = words[kNavalViewEnemySunk];
        naval_scene_ready = 1;
    }
    int32_t selectable = naval_cell_selectable(naval_scene_selected_cell);
    if (selectable == 0) naval_scene_selected_cell = -1;
    return selectable;
}

// The viewer's view as the game's row of the contract builds it for the
// current revision; the ship ids are the viewer's sea of the game's own
// record, which the view does not carry.
int32_t naval_scene_load_view(int32_t viewer, int32_t results) {
    const shell::GameContractRow *row = shell::game_contract_row(kNavalGameId);
    int32_t count = 0;
    if (row != nullptr && row->words != nullptr && (viewer == 0 || viewer == 1)) {
        count = row->build_snapshot(kNavalGameId, viewer, session::revision);
        if (count > row->words_capacity) count = row->words_capacity;
    }
    const int32_t *ship_ids = viewer == 1 ? naval_ship_ids + kNavalCells : naval_ship_ids;
    return naval_scene_load_words(row != nullptr ? row->words : nullptr, count, ship_ids, viewer, results);
}

int32_t naval_select_cell(int32_t cell) {
    if (naval_cell_selectable(cell) == 0) return 0;
    naval_scene_selected_cell = cell;
    naval_present_aim(cell);
    return 1;
}

void naval_load_art(void) {
#define KEY(name) talvex::fnv1a(name)
#define TEXT(text) guest::text_key(text)
    static constexpr AtlasFile kAtlases[] = {
        {KEY("naval_scene_board_art"), TEXT("assets/art/canonical/gameplay/naval_grid_board.svg"), 1, 1, 1000, 1000},
        {KEY("naval_scene_hull_art"), TEXT("assets/art/canonical/gameplay/naval_grid_hull.svg"), 2, 1, 1000, 1000},
        {KEY("naval_scene_panel_art"), TEXT("assets/art/canonical/gameplay/naval_grid_panel.svg"), 1, 1, 600, 600},
        {KEY("naval_scene_marker_art"), TEXT("assets/art/canonical/gameplay/naval_grid_marker.svg"), 4, 1, 128, 128},
        {KEY("naval_scene_control_art"), TEXT("assets/art/canonical/gameplay/naval_grid_controls.svg"), 4, 1, 128, 128},
    };
#undef KEY
#undef TEXT
    if (naval_scene_art_loaded != 0) return;
    naval_scene_art_loaded = 1;  // tried once, like the rest of the program's art
    for (const AtlasFile &a : kAtlases)
        ui_load_art_atlas(a.record, -1, 0, a.path, a.columns, a.rows, a.cell_w, a.cell_h);
}

}  // namespace board_games
