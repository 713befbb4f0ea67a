// Checkers' scene: what the application's render copies in before each
// draw, and the values the screen shows from it and the presentation: a move
// that is still playing hides the forced piece while it slides, jumps and
// crowns; the friend's move keeps the friend to move and holds back the end
// of the game until it has played, while the viewer's own move shows what it
// led to at once (the turn it passed on, or the end), so no frame asks the
// viewer for a move the game would refuse. The in-game shell's banner reads
// the same values, so the top bar, the side panel and the players' cards
// name one turn and show the end together.
#include "guest/core/checked_index.h"
#include "guest/games/board/checkers.h"
#include "guest/games/board/checkers_screen.h"
#include "guest/guest_state.h"

namespace board_games {

namespace {

constexpr int32_t kScenePlaying = 1;
constexpr int32_t kSceneWon = 2;
constexpr int32_t kSceneOver = 3;

bool presenting(void) {
    return checkers_present_has_identity != 0;
}

// Stages 1..4 belong to the move still playing.
bool move_playing(void) {
    return presenting() && checkers_present_stage >= kCheckersStageSlide &&
           checkers_present_stage <= kCheckersStagePause;
}

// A side's seat from a piece code: codes 1 and 2 are side 0's.
int32_t side_of(int32_t code) {
    return checkers_piece_side(code) == 0 ? 0 : 1;
}

// The viewer's own move is playing, from its slide to its settle.
bool own_move_animating(void) {
    bool animating = presenting() && checkers_present_stage >= kCheckersStageSlide &&
                     checkers_present_stage <= kCheckersStageSettle;
    return animating && side_of(checkers_present_piece_before) == checkers_scene_viewer;
}

// The winning move stays its mover's until the game-over pause: no seat is
// shown to move after it.
bool mover_held(void) {
    return move_playing() || (checkers_end_held_back() != 0 && checkers_present_stage == kCheckersStageSettle);
}

}  // namespace

void checkers_scene_set_square(int32_t square, int32_t piece) {
    guest::checked_set(checkers_scene_board, square, piece);
}

// The scene's draw counter global shares the drawing function's name; it is
// the one at global scope.
void checkers_scene_set(int32_t phase, int32_t current_seat, int32_t winner_seat, int32_t forced_piece,
                        int32_t draw_halfmoves, int32_t selected, int32_t viewer) {
    checkers_scene_phase = phase;
    checkers_scene_current = current_seat;
    checkers_scene_winner = winner_seat;
    checkers_scene_forced = forced_piece;
    ::checkers_scene_draw = draw_halfmoves;
    checkers_scene_selected = selected;
    checkers_scene_viewer = viewer;
}

void checkers_scene_rematch_flags(int32_t can_rematch, int32_t game_started) {
    checkers_scene_can_rematch = can_rematch != 0 ? 1 : 0;
    checkers_scene_ready = game_started != 0 ? 1 : 0;
}

int32_t checkers_shown_board_square(int32_t square) {
    if (!presenting()) return guest::checked_get(checkers_scene_board, square);
    return guest::checked_get(checkers_present_board, square);
}

int32_t checkers_shown_square(int32_t square) {
    // The sliding piece has left its origin; the renderer draws it on its way.
    if (presenting() && checkers_present_stage == kCheckersStageSlide && square == checkers_present_from) return 0;
    return checkers_shown_board_square(square);
}

// The game has ended while moves still play out, its last among them: every
// stage but the game-over pause and idleness belongs to a move that comes
// before the end, so the end waits for it, unless that move is the viewer's
// own, which shows the end as it plays.
int32_t checkers_end_held_back(void) {
    bool ended = checkers_scene_phase == kSceneWon || checkers_scene_phase == kSceneOver;
    bool playing_out =
        checkers_present_stage != kCheckersStageIdle && checkers_present_stage != kCheckersStageGameOver;
    bool own_end = own_move_animating() && checkers_post_phase(checkers_present_post) != kScenePlaying;
    return presenting() && ended && playing_out && !own_end ? 1 : 0;
}

// The viewer's own move shows, to its settle, the seat it passed the turn
// to (itself again while the same piece must jump on), even while the
// friend's answer waits behind it.
int32_t checkers_shown_mover(void) {
    if (own_move_animating()) return checkers_post_seat(checkers_present_post);
    return mover_held() ? side_of(checkers_present_piece_before) : checkers_scene_current;
}

int32_t checkers_shown_forced(void) {
    if (presenting() && checkers_present_stage >= kCheckersStageSlide &&
        checkers_present_stage <= kCheckersStageCrown) {
        return -1;
    }
    return checkers_scene_forced;
}

int32_t checkers_shown_phase(void) {
    return checkers_end_held_back() != 0 ? kScenePlaying : checkers_scene_phase;
}

int32_t checkers_shown_turn_seat(void) {
    return checkers_shown_phase() == kScenePlaying ? checkers_shown_mover() : -1;
}

int32_t checkers_status_case(void) {
    int32_t phase = checkers_shown_phase();
    if (phase == kSceneOver) return kCheckersStatusDrawn;
    if (phase == kSceneWon) {
        return checkers_scene_winner == checkers_scene_viewer ? kCheckersStatusWon : kCheckersStatusLost;
    }
    if (checkers_scene_ready == 0) return kCheckersStatusWaiting;
    return checkers_shown_mover() == checkers_scene_viewer ? kCheckersStatusYourMove : kCheckersStatusTheirMove;
}

int32_t checkers_shown_piece_count(int32_t seat) {
    int32_t count = 0;
    for (int32_t square = 0; square < kCheckersSquares; ++square) {
        if (checkers_piece_side(checkers_shown_board_square(square)) == seat) count += 1;
    }
    return count;
}

}  // namespace board_games
