// Checkers' host screen: the board card with its squares, the forced and
// selected markers, the pieces with the one sliding, fading or lifted, the
// two seat cards with their piece counts and the status card, drawn from the
// scene and the presentation on the 2000 x 900 design canvas.
#include "guest/core/guest_text.h"
#include "guest/core/ui/atlas.h"
#include "guest/core/ui/integer_helpers.h"
#include "guest/core/ui/layout.h"
#include "guest/core/ui/widgets.h"
#include "guest/games/board/checkers.h"
#include "guest/games/board/checkers_screen.h"
#include "guest/guest_state.h"
#include "guest/stage/game_players.h"
#include "guest/stage/game_shell.h"
#include "guest/stage/page_chrome.h"
#include "runtime/state_key.h"

namespace board_games {

namespace {

// The atlas is passed to the drawing kit as the FNV-1a hash of its name, so changing one letter of
// the string asks for a different atlas.
constexpr uint32_t kPieceArt = talvex::fnv1a("game_art_checkers");
constexpr uint32_t kOverlayArt = talvex::fnv1a("game_art_overlays");
constexpr int32_t kSelectedCell = 2;  // a selected or destination square
constexpr int32_t kForcedCell = 3;    // the piece that must jump again

// 736 is eight squares of 88 plus a 16-unit rim on both sides. checkers_input.cpp keeps its own
// copy of the board and square sizes for the hit test, so change both together or taps stop
// matching the picture.
constexpr float kBoardSide = 736.0f;
constexpr float kBoardRadius = 36.0f;
constexpr int32_t kBoardStyle = 1;
constexpr float kSquare = 88.0f;
constexpr int32_t kDarkSquareStyle = 15;
constexpr int32_t kLightSquareStyle = 4;
// A piece is 0.8 of a square, and the inset is half of what is left, (88 - 70.4) / 2 = 8.8, which
// centres it. The inset must follow when either size changes.
constexpr float kPieceSide = 70.4f;
constexpr float kPieceInset = 8.8f;
constexpr float kLifted = 8.0f;     // the selected piece
constexpr float kSlideLift = 6.0f;  // the sliding piece
constexpr int32_t kOpaque = 255;
constexpr int32_t kFadedAlpha = 150;  // the jumped piece

struct Corner {
    float x, y;
};

struct StatusRow {
    uint32_t title;
    uint32_t text;
    int32_t tone;
};

// Top left corner of a dark square. Square 21 is row 5, column 2, so it lies at left + 176, top +
// 440. The square is not checked here, so callers pass only 0..31.
Corner corner_of(int32_t square, float left, float top) {
    return {left + kSquare * static_cast<float>(checkers_square_column(square)),
            top + kSquare * static_cast<float>(checkers_square_row(square))};
}

void draw_marker(int32_t cell, int32_t square, float left, float top) {
    // Callers can pass -1 for "no such square" and nothing is drawn.
    if (square < 0 || square >= kCheckersSquares) return;
    Corner c = corner_of(square, left, top);
    ui_draw_atlas_cell(kOverlayArt, -1, 0, cell, c.x, c.y, kSquare, kSquare, kOpaque);
}

void draw_piece(int32_t code, float x, float y, int32_t alpha) {
    // Piece codes 1..4 map to atlas cells 0..3. Code 0 would ask for cell -1, which is why
    // draw_pieces skips empty squares.
    ui_draw_atlas_cell(kPieceArt, -1, 0, code - 1, x, y, kPieceSide, kPieceSide, alpha);
}

void draw_squares(float left, float top) {
    for (int32_t row = 0; row < 8; ++row) {
        for (int32_t column = 0; column < 8; ++column) {
            // An odd sum of row and column is a dark square, the same test by which
            // checkers_square_at accepts a square.
            int32_t style = (row + column) % 2 != 0 ? kDarkSquareStyle : kLightSquareStyle;
            ui_draw_styled_panel(left + kSquare * static_cast<float>(column), top + kSquare * static_cast<float>(row),
                                 kSquare, kSquare, style, 1.0f);
        }
    }
}

void draw_markers(float left, float top) {
    int32_t forced = checkers_shown_forced();
    draw_marker(kForcedCell, forced, left, top);
    // The forced marker wins when the forced piece is also the selected one, so two overlays never
    // stack on that square.
    if (checkers_scene_selected >= 0 && checkers_scene_selected != forced) {
        draw_marker(kSelectedCell, checkers_scene_selected, left, top);
    }
    // While a piece slides, its destination is marked with the same cell as a selection.
    if (checkers_present_has_identity != 0 && checkers_present_stage == kCheckersStageSlide) {
        draw_marker(kSelectedCell, checkers_present_to, left, top);
    }
}

void draw_pieces(float left, float top) {
    bool fading = checkers_present_has_identity != 0 && checkers_present_stage == kCheckersStageFade &&
                  checkers_present_captured >= 0;
    // The captured value packs square + 32 * piece code, so 113 is code 3 on square 17. The jumped
    // piece stays on the presented board until the fade stage ends, so here it is only drawn
    // fainter.
    int32_t jumped = fading ? checkers_present_captured % 32 : -1;
    for (int32_t square = 0; square < kCheckersSquares; ++square) {
        int32_t code = checkers_shown_square(square);
        if (code == 0) continue;
        Corner c = corner_of(square, left, top);
        // The lift is subtracted from y, as y grows downwards on the canvas.
        float lift = square == checkers_scene_selected ? kLifted : 0.0f;
        draw_piece(code, c.x + kPieceInset, c.y + kPieceInset - lift, square == jumped ? kFadedAlpha : kOpaque);
    }
}

void draw_slide(float left, float top) {
    if (checkers_present_has_identity == 0 || checkers_present_stage != kCheckersStageSlide) return;
    int32_t from = checkers_present_from, to = checkers_present_to;
    if (from < 0 || from >= kCheckersSquares || to < 0 || to >= kCheckersSquares) return;
    // Ticks count from 1, so a slide of ten ticks starts at 0.1 of the way and reaches 1.0, the
    // destination, on its tenth tick.
    float p =
        static_cast<float>(checkers_present_ticks) / static_cast<float>(checkers_stage_length(kCheckersStageSlide));
    Corner a = corner_of(from, left, top), b = corner_of(to, left, top);
    // The code from before the move is used, so a man about to be crowned still slides as a man;
    // the crowning stage changes it later.
    draw_piece(checkers_present_piece_before, a.x + (b.x - a.x) * p + kPieceInset,
               a.y + (b.y - a.y) * p + kPieceInset - kSlideLift, kOpaque);
}

void draw_board(void) {
    // The rectangle getters read the result of the latest layout call, so the board must be laid
    // out before they are used.
    checkers_layout_board();
    ui_draw_card_panel(ui_rect_x_get(), ui_rect_y_get(), kBoardSide, kBoardSide, kBoardRadius, kBoardStyle);
    float left = checkers_squares_left(), top = checkers_squares_top();
    draw_squares(left, top);
    // Painting order matters: markers go over the squares but under the pieces, and the sliding
    // piece comes last so that it passes over the others.
    draw_markers(left, top);
    draw_pieces(left, top);
    draw_slide(left, top);
}

void draw_seat_cards(void) {
    // Phase and mover are the shown ones, not the authoritative ones, so the highlight keeps step
    // with the animation. No seat is highlighted outside play.
    int32_t playing = checkers_shown_phase() == 1 ? 1 : 0;
    int32_t mover = checkers_shown_mover();
    for (int32_t seat = 0; seat < 2; ++seat) {
        ui_draw_seat_card_heading(seat, shell::game_seat_of_player(seat), checkers_shown_piece_count(seat),
                                  playing != 0 && seat == mover ? 1 : 0);
    }
}

StatusRow your_move_row(void) {
    using guest::text_key;
    bool selected = checkers_scene_selected >= 0;
    // A forced piece is tested first, because then the general hint to pick any piece would be
    // wrong.
    if (checkers_shown_forced() >= 0) {
        if (selected) return {text_key("Keep jumping!"), text_key("Same piece jumps again."), 3};
        return {text_key("You must capture"), text_key("Tap the highlighted piece."), 3};
    }
    if (selected) return {text_key("Pick a square"), text_key("Tap where it should go."), 5};
    return {text_key("Pick a piece"), text_key("Tap a blue piece."), 5};
}

StatusRow status_row(void) {
    using guest::text_key;
    int32_t status = checkers_status_case();
    bool in_play = status == kCheckersStatusYourMove || status == kCheckersStatusTheirMove;
    // The departure notice replaces only the two in-play rows; waiting and game over keep their
    // own text.
    if (in_play && shell::game_shell_opponent_departed() != 0) {
        return {shell::game_shell_departed_title(), shell::game_shell_departed_hint(), 3};
    }
    switch (status) {
        case kCheckersStatusWaiting:
            return {text_key("Waiting for a friend"), text_key("Starts when both join."), 1};
        case kCheckersStatusYourMove:
            return your_move_row();
        case kCheckersStatusTheirMove: {
            // The picker works on int32_t, so the hashed text keys are cast to signed and back,
            // which keeps their bits.
            uint32_t mover = static_cast<uint32_t>(ui_pick_by_practice(
                static_cast<int32_t>(text_key("Friend is moving")), static_cast<int32_t>(text_key("Bot is moving"))));
            return {mover, text_key("Watch the board."), 1};
        }
        default:
            return {text_key("Game over"), shell::game_shell_results_card_hint(), 4};
    }
}

}  // namespace

void checkers_scene_draw(int32_t) {
    draw_board();
    shell::game_shell_draw_section_headings();
    draw_seat_cards();
    StatusRow row = status_row();
    ui_draw_status_card(row.title, row.text, row.tone);
}

}  // namespace board_games
