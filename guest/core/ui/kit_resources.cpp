// The kit loader and the main resources.
#include "guest/core/ui/kit_resources.h"

#include <cstdint>

#include "guest/core/guest_text.h"
#include "guest/core/host_frame.h"
#include "guest/core/kit_hooks.h"
#include "guest/core/ui/atlas.h"
#include "guest/core/ui/design_canvas.h"
#include "guest/core/ui/truncate.h"
#include "guest/guest_state.h"
#include "runtime/guest_fonts.h"
#include "runtime/guest_sprites.h"
#include "runtime/state_key.h"

namespace {

// Loads fonts, sprites and atlases into guest state from constant tables of record keys, paths and
// sizes. app_load_main_resources drives the sequence: it waits for a display size, loads the kit,
// then the main fonts, sprites and game art, and finally calls a hook. Two flags in guest state
// make the kit and the main resources load once each, and both are set before the work they cover.
// Sizes given in design units are fixed from the display scale at the moment of loading, so the
// display must be known first.
constexpr uint32_t kVarela = guest::text_key("assets/fonts/VarelaRound-Regular.ttf");
constexpr uint32_t kVarelaUp = guest::text_key("../assets/fonts/VarelaRound-Regular.ttf");
constexpr uint32_t kLilita = guest::text_key("assets/fonts/LilitaOne-Regular.ttf");
constexpr uint32_t kLilitaUp = guest::text_key("../assets/fonts/LilitaOne-Regular.ttf");
constexpr uint32_t kBasic = guest::text_key("assets/fonts/Basic-Regular.ttf");
constexpr uint32_t kBasicUp = guest::text_key("../assets/fonts/Basic-Regular.ttf");

// A font, loaded once more from the fallback path when the first handle is
// 0 or less; the second result stands.
int32_t load_font(uint32_t path, uint32_t fallback, int32_t size) {
    int32_t handle = guest_load_font(path, size);
    // Both tries use the same size. If the second fails as well, its handle is still returned and
    // stored by the caller.
    return handle > 0 ? handle : guest_load_font(fallback, size);
}

// One table row for an atlas. Its four grid numbers go to ui_load_art_atlas, which refuses any
// that is not positive, so rows with a zero grid must take another route.
struct AtlasLoad {
    uint32_t record, path;
    int32_t columns, rows, cell_width, cell_height;
};

int32_t load_atlas(const AtlasLoad &a) {
    // The -1 and 0 mark a scalar record. The callers drop the 1 or 0 returned, so a failed atlas
    // does not stop the ones after it.
    return ui_load_art_atlas(a.record, -1, 0, a.path, a.columns, a.rows, a.cell_width, a.cell_height);
}

// A sprite record at a size in logical pixels, or in design units turned
// into whole pixels at the display's scale.
enum class Size { kPixels, kDesign };

// The width and height mean nothing without the size field, which says whether they are used as
// they stand or scaled first.
struct SpriteLoad {
    uint32_t record, path;
    int32_t width, height;
    Size size;
};

void load_sprite(const SpriteLoad &s) {
    bool design = s.size == Size::kDesign;
    // Each side is scaled and truncated separately, so proportions can shift slightly: 125 x 105
    // at scale 0.5 becomes 62 x 52. Neither side can fall below 1. The load result is dropped, so
    // later sprites are still tried.
    guest_load_sprite(s.record, -1, 0, s.path, design ? ui_design_px(s.width) : s.width,
                      design ? ui_design_px(s.height) : s.height);
}

// These turn names and paths into keys inside constexpr tables, so the hashing is done at compile
// time. They are undefined after the last table to keep such short names from leaking further.
#define KEY(name) talvex::fnv1a(name)
#define TEXT(text) guest::text_key(text)

// The game pictures and the family scene load at fixed pixel sizes, whatever the display. The
// pregame, recovery and host-lobby rows are in design units and follow its scale.
constexpr SpriteLoad kMainSprites[] = {
    {KEY("main_art_ttt"), TEXT("assets/art/canonical/tic_tac_toe.svg"), 256, 256, Size::kPixels},
    {KEY("main_art_fish"), TEXT("assets/art/canonical/go_fish.svg"), 256, 256, Size::kPixels},
    {KEY("main_art_maze"), TEXT("assets/art/canonical/maze_bombers.svg"), 256, 256, Size::kPixels},
    {KEY("main_art_checkers"), TEXT("assets/art/canonical/checkers.svg"), 256, 256, Size::kPixels},
    {KEY("main_art_naval"), TEXT("assets/art/canonical/naval_grid.svg"), 256, 256, Size::kPixels},
    {KEY("main_art_word"), TEXT("assets/art/canonical/word_match.svg"), 256, 256, Size::kPixels},
    {KEY("main_art_sketch"), TEXT("assets/art/canonical/sketch_guess.svg"), 256, 256, Size::kPixels},
    {KEY("main_art_caption"), TEXT("assets/art/canonical/caption_party.svg"), 256, 256, Size::kPixels},
    {KEY("main_art_chess"), TEXT("assets/art/canonical/chess.svg"), 256, 256, Size::kPixels},
    {KEY("main_art_rally"), TEXT("assets/art/canonical/overhead_rally.svg"), 256, 256, Size::kPixels},
    {KEY("main_entry_family_scene"), TEXT("assets/art/runtime/ui/landing/family-scene.png"), 1077, 610, Size::kPixels},
    {KEY("main_pregame_ready"), TEXT("assets/art/canonical/ui/pregame/status-ready.svg"), 60, 60, Size::kDesign},
    {KEY("main_pregame_not_ready"), TEXT("assets/art/canonical/ui/pregame/status-not-ready.svg"), 60, 60,
     Size::kDesign},
    {KEY("main_pregame_loading"), TEXT("assets/art/canonical/ui/pregame/status-loading.svg"), 60, 60, Size::kDesign},
    {KEY("main_pregame_unavailable"), TEXT("assets/art/canonical/ui/pregame/status-unavailable.svg"), 60, 60,
     Size::kDesign},
    {KEY("main_pregame_start_disabled"), TEXT("assets/art/canonical/ui/pregame/status-start-disabled.svg"), 60, 60,
     Size::kDesign},
    {KEY("main_recovery_shield"), TEXT("assets/art/runtime/ui/recovery/recovery-shield.png"), 180, 180, Size::kDesign},
    {KEY("main_host_lobby_oru"), TEXT("assets/art/runtime/ui/host-lobby/oru.png"), 312, 320, Size::kDesign},
    {KEY("main_host_lobby_guide_initial"), TEXT("assets/art/runtime/ui/host-lobby/guide-robot-initial.png"), 190, 205,
     Size::kDesign},
    {KEY("main_host_lobby_guide_ready"), TEXT("assets/art/runtime/ui/host-lobby/guide-robot-ready.png"), 190, 205,
     Size::kDesign},
    {KEY("main_host_lobby_guide_copied"), TEXT("assets/art/runtime/ui/host-lobby/guide-robot-copied.png"), 190, 205,
     Size::kDesign},
    {KEY("main_host_lobby_guide_waiting"), TEXT("assets/art/runtime/ui/host-lobby/guide-robot-waiting.png"), 190, 205,
     Size::kDesign},
    {KEY("main_host_lobby_guide_guest_joined"), TEXT("assets/art/runtime/ui/host-lobby/guide-robot-guest-joined.png"),
     190, 205, Size::kDesign},
    {KEY("main_host_lobby_guide_failure"), TEXT("assets/art/runtime/ui/host-lobby/guide-robot-failure.png"), 190, 205,
     Size::kDesign},
    {KEY("main_host_lobby_guide_cancelled"), TEXT("assets/art/runtime/ui/host-lobby/guide-robot-cancelled.png"), 190,
     205, Size::kDesign},
    {KEY("main_host_lobby_host_seat"), TEXT("assets/art/runtime/ui/host-lobby/host-seat.png"), 125, 105, Size::kDesign},
    {KEY("main_host_lobby_waiting_seat"), TEXT("assets/art/runtime/ui/host-lobby/waiting-seat.png"), 125, 105,
     Size::kDesign},
    {KEY("main_host_lobby_joined_guest_seat"), TEXT("assets/art/runtime/ui/host-lobby/joined-guest-seat.png"), 125, 105,
     Size::kDesign},
    {KEY("main_host_lobby_console_bot"), TEXT("assets/art/runtime/ui/host-lobby/console-bot.png"), 230, 210,
     Size::kDesign},
};

// The grids must agree with the cell numbers computed in kit_shapes.cpp. The 16 by 5 discs hold
// corner pieces in cells 0 to 63 and whole discs in 64 to 79, the last row. The icons' second
// variant is 16 cells on, which is exactly the second row. Changing a column count here would make
// those draws pick other cells.
constexpr AtlasLoad kKitAtlases[] = {
    {KEY("kit.art.discs"), TEXT("assets/art/canonical/ui/kit/discs.svg"), 16, 5, 160, 160},
    {KEY("kit.art.icons"), TEXT("assets/art/canonical/ui/kit/icons.svg"), 16, 2, 128, 128},
    {KEY("kit.art.tokens"), TEXT("assets/art/canonical/ui/kit/tokens.svg"), 3, 1, 256, 256},
};

// Game art in load order; a zero grid marks a scene sprite at canvas size.
constexpr AtlasLoad kGameArt[] = {
    {KEY("game_art_ttt"), TEXT("assets/art/canonical/gameplay/tic_tac_toe.svg"), 6, 3, 256, 256},
    {KEY("game_art_fish"), TEXT("assets/art/canonical/gameplay/go_fish.svg"), 8, 2, 256, 256},
    {KEY("game_art_maze_world_preview"), TEXT("assets/art/source/gameplay/maze_bombers_world.png"), 6, 4, 256, 256},
    {KEY("game_art_maze_players_preview"), TEXT("assets/art/source/gameplay/maze_bombers_players.png"), 12, 8, 256,
     256},
    {KEY("game_art_maze_controls_preview"), TEXT("assets/art/source/gameplay/maze_bombers_controls.png"), 4, 3, 384,
     384},
    {KEY("game_art_checkers"), TEXT("assets/art/canonical/gameplay/checkers.svg"), 4, 1, 256, 256},
    {KEY("game_art_checkers_board"), TEXT("assets/art/canonical/gameplay/checkers_board.svg"), 2, 1, 256, 256},
    {KEY("game_art_checkers_ui"), TEXT("assets/art/canonical/gameplay/checkers_ui.svg"), 4, 1, 256, 256},
    {KEY("game_art_naval"), TEXT("assets/art/canonical/gameplay/naval_grid.svg"), 4, 1, 256, 256},
    {KEY("game_art_word"), TEXT("assets/art/canonical/gameplay/word_match.svg"), 4, 1, 256, 256},
    {KEY("game_art_word_scene"), TEXT("assets/art/canonical/gameplay/word_match_scene.svg"), 0, 0, 0, 0},
    {KEY("game_art_sketch"), TEXT("assets/art/canonical/gameplay/sketch_guess.svg"), 4, 1, 256, 256},
    {KEY("game_art_sketch_scene"), TEXT("assets/art/canonical/gameplay/sketch_guess_scene.svg"), 0, 0, 0, 0},
    {KEY("game_art_caption"), TEXT("assets/art/canonical/gameplay/caption_party.svg"), 4, 1, 256, 256},
    {KEY("game_art_caption_scene"), TEXT("assets/art/canonical/gameplay/caption_party_scene.svg"), 0, 0, 0, 0},
    {KEY("game_art_chess"), TEXT("assets/art/canonical/gameplay/chess.svg"), 6, 4, 256, 256},
    {KEY("game_art_rally"), TEXT("assets/art/canonical/gameplay/overhead_rally.svg"), 4, 2, 256, 256},
    {KEY("game_art_surfaces"), TEXT("assets/art/canonical/gameplay/board_surfaces.svg"), 12, 1, 256, 256},
    {KEY("game_art_numerals"), TEXT("assets/art/canonical/gameplay/numerals.svg"), 10, 1, 64, 96},
    {KEY("game_art_overlays"), TEXT("assets/art/canonical/gameplay/state_overlays.svg"), 4, 3, 256, 256},
};

#undef KEY
#undef TEXT

}  // namespace

void kit_load(void) {
    // Lets other code call this directly as well as through app_load_main_resources without
    // loading the kit twice.
    if (kit::loaded != 0) return;
    kit::loaded = 1;
    // The pixel sizes here are the ones kit_font_size reports for each handle, so a change to one
    // needs the same change there. They are not scaled by the display, unlike the main fonts.
    kit::fonts::small = load_font(kVarela, kVarelaUp, 30);
    kit::fonts::body = load_font(kVarela, kVarelaUp, 38);
    kit::fonts::label = load_font(kLilita, kLilitaUp, 40);
    kit::fonts::heading = load_font(kLilita, kLilitaUp, 54);
    kit::fonts::title = load_font(kLilita, kLilitaUp, 88);
    for (const AtlasLoad &a : kKitAtlases) load_atlas(a);
    // Loaded at a fixed 2000 x 900 pixels, the canvas size at scale 1. It is a plain sprite, so no
    // grid is recorded for it.
    guest_load_sprite(talvex::fnv1a("kit.art.backdrop"), -1, 0,
                      guest::text_key("assets/art/canonical/ui/kit/backdrop.svg"), 2000, 900);
}

void app_load_game_art(void) {
    // Read once so that all scene sprites share one size. A 1000 x 900 display has scale 0.5 and
    // gives 1000 x 450; without a positive display size the scale is 1 and the scenes load at 2000
    // x 900.
    float scale = ui_current_design_scale();
    int32_t canvas_w = ui_truncate_to_i32(kDesignWidth * scale);
    int32_t canvas_h = ui_truncate_to_i32(kDesignHeight * scale);
    for (const AtlasLoad &a : kGameArt) {
        // ui_load_art_atlas would refuse a zero grid, so scenes are loaded as plain sprites. Only
        // the columns are tested; a row with columns but another zero would go to load_atlas and
        // be refused.
        if (a.columns == 0) {
            guest_load_sprite(a.record, -1, 0, a.path, canvas_w, canvas_h);
        } else {
            load_atlas(a);
        }
    }
}

void app_load_main_resources(void) {
    if (main_resources_attempted != 0) return;
    // Comes before the flag is set, so a call made too early changes nothing and a later one can
    // still load. The negated form also holds back a NaN size.
    if (!(host_frame_display_width() > 0) || !(host_frame_display_height() > 0)) return;
    // Set before any load, so a failure below is not tried again on the next call.
    main_resources_attempted = 1;
    // Does nothing if the kit was already loaded by an earlier direct call.
    kit_load();
    // At scale 0.5 the sizes 45 and 35 become 22 and 17 pixels. The flag above keeps these handles
    // in place if the display changes size later.
    main_ui_font = load_font(kBasic, kBasicUp, ui_design_px(45));
    main_catalog_font = load_font(kBasic, kBasicUp, ui_design_px(35));
    for (const SpriteLoad &s : kMainSprites) load_sprite(s);
    app_load_game_art();
    // Runs last, when the loads above have all been tried, though some may have failed.
    kit_hooks().build_game_art();
}
