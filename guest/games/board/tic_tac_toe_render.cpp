// Tic-tac-toe's host screen: the seat strip, the board with its marks,
// rings and lit line, and the status card, drawn from the scene and the
// presentation's timers on the 2000 x 900 design canvas.
#include "guest/core/guest_text.h"
#include "guest/core/ui/integer_helpers.h"
#include "guest/core/ui/kit_shapes.h"
#include "guest/core/ui/layout.h"
#include "guest/core/ui/widgets.h"
#include "guest/games/board/tic_tac_toe.h"
#include "guest/guest_state.h"
#include "guest/stage/game_players.h"
#include "guest/stage/game_shell.h"
#include "guest/stage/page_chrome.h"

namespace board_games {

namespace {

// Kit palette ids.
enum Palette : int32_t { kNavy = 0, kBoardBlue = 1, kCyan = 2, kCoral = 3, kCream = 4, kGold = 5 };

constexpr float kBoardSide = 720.0f;
constexpr float kBoardRadius = 56.0f;
// Must equal ttt_cell_size(), a third of the 660 grid, or the drawn cells drift away from the ones
// ttt_hit_cell reports.
constexpr float kCellStep = 220.0f;
constexpr float kFaceInset = 9.0f;
constexpr float kFaceSide = kCellStep - 2.0f * kFaceInset;  // 202
constexpr float kFaceRadius = 36.0f;
constexpr float kRingGrow = 8.0f;
constexpr float kShadowDrop = 6.0f;
constexpr float kShadowAlpha = 0.6f;
constexpr float kHaloScale = 0.96f;
constexpr float kHaloAlpha = 0.9f;
constexpr float kMarkScale = 0.82f;
constexpr float kFadedAlpha = 0.45f;
// Ids 0 and 1 of the same token set are the two marks.
constexpr int32_t kHaloToken = 2;

// The scale multiplies the settled size, which is 0.82 of the cell face, about 166 units.
struct MarkLook {
    float scale;
    float alpha;
};

// Grow-in stages 0..3.
constexpr MarkLook kGrowLooks[4] = {{0.5f, 0.45f}, {0.78f, 0.8f}, {1.06f, 1.0f}, {1.0f, 1.0f}};

// Title and subtitle are text keys; the tone goes to the status card unchanged.
struct StatusRow {
    uint32_t title;
    uint32_t subtitle;
    int32_t tone;
};

void draw_seat_strip(void) {
    for (int32_t seat = 0; seat < 2; ++seat) {
        int32_t to_move = ::ttt_scene_phase == 0 && ttt_scene_current_seat == seat ? 1 : 0;
        // The card names the seat the player sits in; the mark is the player's.
        ui_draw_seat_card(seat, shell::game_seat_of_player(seat), guest::text_key(""), to_move);
        // The rectangle is read after the card is drawn and places the token against its right
        // edge: 10 units clear above and below, 20 at the side. A card 120 high gets a token of
        // 100.
        float x = ui_rect_x_get(), y = ui_rect_y_get(), w = ui_rect_w_get(), h = ui_rect_h_get();
        float size = h - 20.0f;
        ui_draw_token(seat, x + w - size - 20.0f, y + 10.0f, size, 1.0f);
    }
}

// A settled mark is drawn at full size and opacity. While the old board is being cleared the fade
// replaces the alpha of any growth stage, so all marks dim alike.
MarkLook mark_look(int32_t cell) {
    MarkLook look = {1.0f, 1.0f};
    if (cell == ttt_present_active_cell) look = kGrowLooks[ttt_mark_stage()];
    if (ttt_present_clear_ticks > 0) look.alpha = kFadedAlpha;
    return look;
}

// The value must be 1 or 2, because value - 1 is the token id. The halo is drawn first to lie
// beneath the mark. Even at the 1.06 stage the mark is about 176 wide, inside the 202 face.
void draw_cell_mark(int32_t cell, int32_t value, bool highlighted, float x, float y) {
    float centre_x = x + kFaceSide / 2.0f, centre_y = y + kFaceSide / 2.0f;
    if (highlighted) {
        float halo = kHaloScale * kFaceSide;
        ui_draw_token(kHaloToken, centre_x - halo / 2.0f, centre_y - halo / 2.0f, halo, kHaloAlpha);
    }
    MarkLook look = mark_look(cell);
    float size = kMarkScale * kFaceSide * look.scale;
    ui_draw_token(value - 1, centre_x - size / 2.0f, centre_y - size / 2.0f, size, look.alpha);
}

// Painted from back to front: ring, shadow, face, mark. The ring is a filled square 8 units larger
// on each side, and the face covers all but its rim. Cell 5 is column 2, row 1, so its face starts
// at left + 449, top + 229.
void draw_cell(int32_t cell, float left, float top) {
    float x = left + static_cast<float>(cell % 3) * kCellStep + kFaceInset;
    float y = top + static_cast<float>(cell / 3) * kCellStep + kFaceInset;
    // A pending cell takes precedence if the same cell was also rejected.
    int32_t ring = cell == ttt_present_pending_cell ? kCyan : cell == ttt_present_rejection_cell ? kCoral : -1;
    if (ring >= 0) {
        ui_draw_rounded_rect(x - kRingGrow, y - kRingGrow, kFaceSide + 2.0f * kRingGrow, kFaceSide + 2.0f * kRingGrow,
                             kFaceRadius + kRingGrow, ring, 1.0f);
    }
    ui_draw_rounded_rect(x, y + kShadowDrop, kFaceSide, kFaceSide, kFaceRadius, kNavy, kShadowAlpha);
    bool highlighted = ttt_cell_highlighted(cell) != 0;
    ui_draw_rounded_rect(x, y, kFaceSide, kFaceSide, kFaceRadius, highlighted ? kGold : kCream, 1.0f);
    int32_t value = ttt_scene_board[cell];
    if (value == 1 || value == 2) draw_cell_mark(cell, value, highlighted, x, y);
}

void draw_board(void) {
    ttt_layout_board();
    ui_draw_card_panel(ui_rect_x_get(), ui_rect_y_get(), kBoardSide, kBoardSide, kBoardRadius, kBoardBlue);
    // These are the whole-number origins ttt_hit_cell uses, which keeps the drawing and the taps
    // aligned.
    float left = static_cast<float>(ttt_board_left());
    float top = static_cast<float>(ttt_board_top());
    for (int32_t cell = 0; cell < kTttCells; ++cell) draw_cell(cell, left, top);
}

// The first matching case wins, so the order is the priority: the host's own tap, then the round's
// end, a departed opponent, the new round, and last whose turn it is. A finished round therefore
// keeps its result card even if the opponent has left.
StatusRow status_row(void) {
    using guest::text_key;
    if (ttt_present_rejection_cell >= 0) {
        return {text_key("Try another square"), text_key("That square can't be used."), 3};
    }
    if (ttt_present_pending_cell >= 0) return {text_key("Placing your mark"), text_key("Just a moment..."), 2};
    if (::ttt_scene_phase == 1 || ::ttt_scene_phase == 2) {
        return {text_key("Round over"), shell::game_shell_results_card_hint(), 4};
    }
    if (shell::game_shell_opponent_departed() != 0) {
        return {shell::game_shell_departed_title(), shell::game_shell_departed_hint(), 3};
    }
    // Shown just while the re-entry timer runs, 10 ticks or 3 with reduced motion; after that the
    // turn messages take over.
    if (ttt_present_reentry_ticks > 0) return {text_key("New round!"), text_key("Fresh board, same rules."), 6};
    if (ttt_scene_current_seat == ttt_scene_viewer_seat) {
        return {text_key("Tap an empty square"), text_key("Get three in a row to win."), 5};
    }
    // The picker works on signed values, so the text keys are cast to int32_t and the chosen one
    // back.
    uint32_t chooser = static_cast<uint32_t>(ui_pick_by_practice(static_cast<int32_t>(text_key("Friend is choosing")),
                                                                 static_cast<int32_t>(text_key("Bot is choosing"))));
    return {chooser, text_key("Watch for their mark."), 1};
}

}  // namespace

void ttt_render(uint32_t, int32_t, int32_t, int32_t) {
    shell::game_shell_draw_section_headings();
    draw_seat_strip();
    draw_board();
    StatusRow row = status_row();
    ui_draw_status_card(row.title, row.subtitle, row.tone);
}

}  // namespace board_games
