// Checkers (game id 4): the authoritative game in the `checkers_*` globals,
// the 48 snapshot words both seats see, the host screen's presentation
// (`checkers_present_*`), its scene (`checkers_scene_*`) and renderer, and the
// hit test of the host's taps.
//
// Only the 32 dark squares exist. Square s lies on row s / 4 (row 0 at the
// top) and board column 2 * (s % 4) + 1 on even rows, 2 * (s % 4) on odd
// rows. Piece codes: 0 empty, 1 man and 2 king of side 0, 3 man and 4 king of
// side 1; seat n plays side n. Side 0 starts on squares 20..31 and moves up,
// side 1 on squares 0..11 and moves down; side 0 moves first. Command results
// are the session's result codes.
#pragma once

#include <cstdint>

namespace board_games {

inline constexpr int32_t kCheckersSquares = 32;
inline constexpr int32_t kCheckersSnapshotWords = 48;

// Geometry and pieces (checkers_rules.cpp).
// Row 0..7 and board column 0..7 of a square 0..31.
int32_t checkers_square_row(int32_t square);
int32_t checkers_square_column(int32_t square);
// The playable square at (row, column), -1 off the board or on a light square.
int32_t checkers_square_at(int32_t row, int32_t column);
// Side 0 or 1 of a piece code, -1 for an empty square or any other code.
int32_t checkers_piece_side(int32_t code);

// Rules (checkers_rules.cpp).
// Back to the not-started state; the reset identity goes up by one.
void checkers_reset(void);
// Resets and sets out both sides' twelve men: 1 started, 0 refused (and
// nothing changed) unless exactly seats 0 and 1 play.
int32_t checkers_start(int32_t active_mask, int32_t seat_count);
// Moves the seat's piece: 12 game over, 7 not playing or an illegal move,
// 9 not its turn, 11 a square outside 0..31, else 0.
int32_t checkers_apply_move(int32_t seat, int32_t from, int32_t to);
// Legality queries (1 or 0), shared with the practice bot.
int32_t checkers_is_legal_step(int32_t from, int32_t to, int32_t side);
int32_t checkers_is_legal_jump(int32_t from, int32_t to, int32_t side);
int32_t checkers_player_has_jump(int32_t side);
int32_t checkers_piece_has_jump(int32_t square, int32_t side);
int32_t checkers_player_has_move(int32_t side);

// Snapshot (checkers_snapshot.cpp).
// Fills the 48 words for viewer 0 or 1 (both see the same); any other viewer
// clears them and gets 0.
int32_t checkers_build_snapshot(int32_t viewer);
// The hash of the viewer's words at the revision, 0 when it has none.
int32_t checkers_snapshot_hash(int32_t viewer, int32_t revision);

// Presentation (checkers_present.cpp).
void checkers_present_reset(void);
// Advances the animation by one tick.
void checkers_present_tick(void);
// 1 when no move is playing or queued (the game-over pause included).
int32_t checkers_present_settled(void);
// Stages one square of the authoritative board; bad squares or codes are
// ignored.
void checkers_present_set_staged_square(int32_t square, int32_t piece);
// Takes the authoritative move event: 1 when taken, 0 when stale or when the
// queue overflowed (the board is then shown as staged).
int32_t checkers_present_ingest_event(int32_t revision, int32_t sequence, int32_t reset_identity, int32_t from,
                                      int32_t to, int32_t captured, int32_t piece_before, int32_t piece_after,
                                      int32_t post, int32_t reduced_motion);

// Scene and drawing (checkers_scene.cpp, checkers_render.cpp).
void checkers_scene_set_square(int32_t square, int32_t piece);
void checkers_scene_set(int32_t phase, int32_t current_seat, int32_t winner_seat, int32_t forced_piece,
                        int32_t draw_halfmoves, int32_t selected, int32_t viewer);
void checkers_scene_rematch_flags(int32_t can_rematch, int32_t game_started);
// Draws the whole checkers screen from the scene and the presentation; the
// font is the caller's and unused (the kit's widgets bring their own).
void checkers_scene_draw(int32_t font);
// What the screen shows of the play, which the shell's banner shares with
// the side panel: the seat shown to move (-1 once the end shows), and 1
// while the rules have ended the game but its last move still plays out.
int32_t checkers_shown_turn_seat(void);
int32_t checkers_end_held_back(void);

// Geometry and the host's taps (checkers_input.cpp), in design units.
// Dark square 0..31 under the point, or -1 (right and bottom edges off).
int32_t checkers_board_hit_test(float design_x, float design_y);
// Checkers has no exit control of its own while practising: always 0.
int32_t checkers_practice_exit_hit(void);

}  // namespace board_games
