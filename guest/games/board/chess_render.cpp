// Chess's host screen on the 2000 x 900 design canvas, drawn from the scene
// and the presentation's animated move: the board with its markers and
// pieces, the pieces in motion, the seat cards, the status card and, while
// a pawn waits for its promotion, the picker of four pieces.
#include "guest/core/gfx/command_writer.h"
#include "guest/core/guest_text.h"
#include "guest/core/ui/atlas.h"
#include "guest/core/ui/integer_helpers.h"
#include "guest/core/ui/layout.h"
#include "guest/core/ui/palette.h"
#include "guest/core/ui/widgets.h"
#include "guest/games/board/chess.h"
#include "guest/guest_state.h"
#include "guest/stage/game_players.h"
#include "guest/stage/game_shell.h"
#include "guest/stage/page_chrome.h"
#include "runtime/state_key.h"

namespace board_games {

namespace {

constexpr uint32_t kArt = talvex::fnv1a("game_art_chess");

// Atlas cells: pieces at code - 1, then the square markers.
constexpr int32_t kSelectedCell = 14;
constexpr int32_t kQuietMoveCell = 15;
constexpr int32_t kLastMoveCell = 16;
constexpr int32_t kCaptureCell = 17;
constexpr int32_t kCheckCell = 18;
constexpr int32_t kWhiteKingCell = 5;
constexpr int32_t kBlackKingCell = 11;

constexpr int32_t kBoardBlue = 1;
constexpr int32_t kCream = 4;
constexpr float kBoardCard = 736.0f;
constexpr float kBoardRadius = 36.0f;
constexpr float kBoardInset = 16.0f;
constexpr float kSquareSide = 88.0f;
constexpr float kPieceInset = 6.0f;
constexpr float kPieceSide = 76.0f;
constexpr float kSelectedLift = 8.0f;
constexpr float kPickerPieceInset = 18.0f;
constexpr int32_t kOpaque = 255;

// The dark squares' colour.
constexpr float kDarkR = 0.56f, kDarkG = 0.74f, kDarkB = 0.78f;

struct StatusRow {
    uint32_t title;
    uint32_t text;
    int32_t tone;
};

struct Point {
    float x, y;
};

void draw_cell(int32_t cell, float x, float y, float side, int32_t alpha) {
    gfx_draw_atlas_cell(kArt, -1, 0, cell, x, y, side, side, alpha, 0);
}

void draw_piece(int32_t code, float x, float y, int32_t alpha) {
    if (code >= 1 && code <= 12) draw_cell(code - 1, x, y, kPieceSide, alpha);
}

// Where a square's piece stands on the screen for the scene's viewer.
Point piece_spot(int32_t square, float left, float top) {
    return {left + kSquareSide * static_cast<float>(chess_display_column(square, chess_scene_viewer)) + kPieceInset,
            top + kSquareSide * static_cast<float>(chess_display_row(square, chess_scene_viewer)) + kPieceInset};
}

// The square of the king in check while the scene shows check, found from
// square 0 up; -1 otherwise. That is the king of the seat shown to move,
// except while a checking move shows its check and settles (stages 4 and
// 5): the king in check is then the one its mover attacks, whoever is shown
// to move.
int32_t king_in_check_square(void) {
    if (chess_scene_check == 0 || chess_scene_turn < 0 || chess_scene_turn > 1) return -1;
    bool move_checks = chess_present_stage == 4 || chess_present_stage == 5;
    int32_t side = move_checks ? 1 - chess_present_mover_seat() : chess_scene_turn;
    int32_t king = 6 + 6 * side;
    for (int32_t square = 0; square < 64; ++square) {
        if (chess_scene_board[square] == king) return square;
    }
    return -1;
}

void draw_square(int32_t square, float x, float y, int32_t king_square) {
    // a1 is a dark square, so each player has a light square at the right
    // of the near rank, as on every chess board.
    int32_t rank = square / 8, file = square % 8;
    if ((rank + file) % 2 == 0) {
        gfx_fill_rect(x, y, kSquareSide, kSquareSide, kDarkR, kDarkG, kDarkB, 1);
    } else {
        ui_draw_styled_panel(x, y, kSquareSide, kSquareSide, kCream, 1);
    }
    if (square == chess_scene_last_from || square == chess_scene_last_to) {
        draw_cell(kLastMoveCell, x, y, kSquareSide, kOpaque);
    }
    int32_t cue = chess_scene_cues[square];
    if (cue == 1 || cue == 2) draw_cell(cue == 1 ? kQuietMoveCell : kCaptureCell, x, y, kSquareSide, kOpaque);
    bool selected = square == chess_scene_selected;
    if (selected) draw_cell(kSelectedCell, x, y, kSquareSide, kOpaque);
    if (square == king_square) draw_cell(kCheckCell, x, y, kSquareSide, kOpaque);
    float lift = selected ? kSelectedLift : 0.0f;
    draw_piece(chess_scene_board[square], x + kPieceInset, y + kPieceInset - lift, kOpaque);
}

void draw_board(float left, float top) {
    ui_draw_card_panel(left - kBoardInset, top - kBoardInset, kBoardCard, kBoardCard, kBoardRadius, kBoardBlue);
    int32_t king_square = king_in_check_square();
    for (int32_t row = 0; row < 8; ++row) {
        for (int32_t column = 0; column < 8; ++column) {
            int32_t square = chess_square_at_display(column, row, chess_scene_viewer);
            draw_square(square, left + kSquareSide * static_cast<float>(column),
                        top + kSquareSide * static_cast<float>(row), king_square);
        }
    }
}

void draw_slider(int32_t code, int32_t from, int32_t to, float progress, float left, float top) {
    if (from < 0 || from > 63 || to < 0 || to > 63) return;
    Point a = piece_spot(from, left, top), b = piece_spot(to, left, top);
    draw_piece(code, a.x + (b.x - a.x) * progress, a.y + (b.y - a.y) * progress, kOpaque);
}

// The pieces the presentation is moving, fading out or fading in.
void draw_animation(float left, float top) {
    int32_t stage = chess_present_stage;
    if (stage == 1) {
        float progress = chess_present_move_progress();
        draw_slider(chess_present_piece_before, chess_present_from, chess_present_to, progress, left, top);
        if (chess_present_rook_from >= 0) {
            draw_slider(chess_present_rook_piece, chess_present_rook_from, chess_present_rook_to, progress, left, top);
        }
    } else if (stage == 2 && chess_present_captured_square >= 0 && chess_present_captured_square < 64) {
        Point p = piece_spot(chess_present_captured_square, left, top);
        draw_piece(chess_present_captured_piece, p.x, p.y, chess_present_capture_alpha());
    } else if (stage == 3 && chess_present_to >= 0 && chess_present_to < 64) {
        int32_t length = chess_present_stage_ticks(3);
        int32_t alpha = chess_present_stage_share(length) * 255 / length;
        Point p = piece_spot(chess_present_to, left, top);
        draw_piece(chess_present_piece_after, p.x, p.y, alpha < kOpaque ? alpha : kOpaque);
    }
}

void draw_seat_cards(void) {
    for (int32_t seat = 0; seat < 2; ++seat) {
        int32_t to_move = ::chess_scene_phase == 1 && chess_scene_turn == seat ? 1 : 0;
        ui_draw_seat_card(seat, shell::game_seat_of_player(seat), guest::text_key(""), to_move);
        float x = ui_rect_x_get(), y = ui_rect_y_get(), w = ui_rect_w_get(), h = ui_rect_h_get();
        float side = h - 16.0f;
        draw_cell(seat == 0 ? kWhiteKingCell : kBlackKingCell, x + w - side - 22.0f, y + 8.0f, side, kOpaque);
    }
}

// 0 waiting, 1 the viewer to move, 2 the other seat to move, 3 won by the
// viewer, 4 lost, 5 drawn.
int32_t status_case(void) {
    if (::chess_scene_phase == 3) return 5;
    if (::chess_scene_phase == 2) return chess_scene_winner == chess_scene_viewer ? 3 : 4;
    if (chess_scene_ready == 0 || ::chess_scene_phase == 0) return 0;
    return chess_scene_turn == chess_scene_viewer ? 1 : 2;
}

// The mating move still plays (it shows its check from stage 4) while the
// scene already shows the game won.
bool mate_playing(void) {
    int32_t stage = chess_present_stage;
    return ::chess_scene_phase == 2 && stage >= 1 && stage <= 4 && chess_present_post_phase == 2;
}

StatusRow status_row(void) {
    using guest::text_key;
    int32_t status = status_case();
    if (status == 0) return {text_key("Waiting for a friend"), text_key("Starts when both join."), 1};
    // The mate is the end's first word, while its move still plays.
    if (mate_playing()) return {text_key("Checkmate!"), text_key("The king has no escape."), 3};
    if (status >= 3) return {text_key("Game over"), shell::game_shell_results_card_hint(), 4};
    if (chess_scene_pending_promotion != 0) {
        return {text_key("Promote your pawn"), text_key("Pick a new piece below."), 5};
    }
    if (shell::game_shell_opponent_departed() != 0) {
        return {shell::game_shell_departed_title(), shell::game_shell_departed_hint(), 3};
    }
    if (chess_present_stage == 4 || chess_scene_check != 0) {
        return {text_key("Check!"), text_key("The king is under attack."), 3};
    }
    if (status == 2) {
        uint32_t mover = static_cast<uint32_t>(ui_pick_by_practice(static_cast<int32_t>(text_key("Friend is moving")),
                                                                   static_cast<int32_t>(text_key("Bot is moving"))));
        return {mover, text_key("Watch the board."), 1};
    }
    if (chess_scene_selected < 0 || chess_scene_selected > 63) {
        return {text_key("Pick a piece"), text_key("Tap a cream piece."), 5};
    }
    return {text_key("Pick a square"), text_key("Dots show legal moves."), 5};
}

void draw_promotion_picker(void) {
    int32_t colour_offset = chess_scene_viewer == 1 ? 6 : 0;
    for (int32_t choice = 0; choice < 4; ++choice) {
        chess_layout_promotion_choice(choice);
        float x = ui_rect_x_get(), y = ui_rect_y_get(), side = ui_rect_w_get();
        ui_draw_toggle(x, y, side, side, 1, 0, choice == 0 ? 1 : 0);
        draw_cell(choice + 1 + colour_offset, x + kPickerPieceInset, y + kPickerPieceInset,
                  side - 2.0f * kPickerPieceInset, kOpaque);
    }
}

}  // namespace

void chess_draw(int32_t) {
    float left = chess_board_left(), top = chess_board_top();
    draw_board(left, top);
    draw_animation(left, top);
    shell::game_shell_draw_section_headings();
    draw_seat_cards();
    StatusRow row = status_row();
    ui_draw_status_card(row.title, row.text, row.tone);
    if (chess_scene_pending_promotion != 0) draw_promotion_picker();
}

}  // namespace board_games
