// Chess's scene: staged from the game, the presentation and the host's
// selection before every draw and before every tap of the host, and the
// only thing the screen reads besides the presentation's animated move.
// While the friend's move plays, the scene still shows the friend to move
// and holds back the game's end until the move has played (a mate shows as
// its check does); the host's own move shows what it led to at once, the
// friend's turn or the end, so no frame asks the host for a move the game
// would refuse. The in-game shell's banner reads the same turn and end.
#include "guest/core/checked_index.h"
#include "guest/games/board/chess.h"
#include "guest/guest_state.h"

namespace board_games {

namespace {

constexpr int32_t kSquares = 64;
constexpr int32_t kHostSeat = 0;
constexpr int32_t kPawn = 1;
constexpr int32_t kQueenPromotion = 4;
constexpr int32_t kQuietCue = 1;
constexpr int32_t kCaptureCue = 2;
// Game phases.
constexpr int32_t kPlaying = 1, kWon = 2, kOver = 3;
// Presentation stages.
enum : int32_t { kStageIdle = 0, kStageSlide = 1, kStageCheck = 4, kStageSettle = 5, kStageGameOver = 6 };

bool on_board(int32_t square) {
    return square >= 0 && square < kSquares;
}

// A move the host (white) may make: the rules' legality pair.
bool legal_for_host(int32_t from, int32_t to, int32_t promotion) {
    return chess_is_pseudo_legal_move(from, to, promotion, 0) != 0 &&
           chess_move_keeps_king_safe(from, to, promotion, 0) != 0;
}

// Every target of the selected square that white may legally move to gets
// its cue, tried with a queen when the step promotes.
void stage_move_hints(int32_t selected) {
    if (!on_board(selected) || chess_current_seat != kHostSeat) return;
    for (int32_t to = 0; to < kSquares; ++to) {
        int32_t promotion = chess_is_promotion_move(selected, to) != 0 ? kQueenPromotion : 0;
        if (legal_for_host(selected, to, promotion)) chess_scene_cues[to] = chess_move_hint_cue(selected, to);
    }
}

bool game_ended(void) {
    return chess_phase == kWon || chess_phase == kOver;
}

// 1 while the game is on or its end is held back, else the game's phase (0
// before a game).
int32_t shown_phase(void) {
    if (chess_phase == kPlaying || chess_end_held_back() != 0) return kPlaying;
    return game_ended() ? chess_phase : 0;
}

// A move is playing from its slide to its settle.
bool move_animating(void) {
    return chess_present_stage >= kStageSlide && chess_present_stage <= kStageSettle;
}

// The move that ended the game is playing, and its end already shows: the
// host made it, or it shows the check that mates.
bool ending_move_shows_end(void) {
    bool ending = move_animating() && chess_present_post_phase != kPlaying;
    return ending && (chess_present_mover_seat() == kHostSeat || chess_present_stage == kStageCheck);
}

// The side to move, except that the friend's move keeps the friend shown
// while it plays, and the move that ended the game until the game-over
// stage; the host's own move shows the turn it passed on to its settle,
// even while the friend's answer waits behind it.
int32_t shown_turn(void) {
    int32_t stage = chess_present_stage;
    int32_t mover = chess_present_mover_seat();
    if (move_animating() && mover == kHostSeat) return 1 - mover;
    bool playing = stage >= kStageSlide && stage <= kStageCheck;
    bool mover_shown = playing || (chess_end_held_back() != 0 && stage == kStageSettle);
    return mover_shown ? mover : chess_current_seat;
}

}  // namespace

// The game has ended while moves still play out, its last among them: every
// stage but idleness and the game-over stage belongs to a move that comes
// before the end, so the end waits for it, unless that move already shows
// the end.
int32_t chess_end_held_back(void) {
    int32_t stage = chess_present_stage;
    bool playing_out = stage != kStageIdle && stage != kStageGameOver;
    return game_ended() && playing_out && !ending_move_shows_end() ? 1 : 0;
}

int32_t chess_shown_turn_seat(void) {
    return shown_phase() == kPlaying ? shown_turn() : -1;
}

int32_t chess_move_hint_cue(int32_t from, int32_t to) {
    if (!on_board(from) || !on_board(to)) return 0;
    if (chess_board[to] != 0) return kCaptureCue;
    // The en-passant square is empty: only a pawn's move onto it captures.
    int32_t mover = chess_board[from];
    bool pawn = mover == kPawn || mover == kPawn + 6;
    return pawn && to == chess_en_passant_square ? kCaptureCue : kQuietCue;
}

void chess_scene_stage(void) {
    for (int32_t square = 0; square < kSquares; ++square) {
        chess_scene_cues[square] = 0;
        chess_scene_board[square] = chess_present_square_piece(square);
    }
    int32_t stage = chess_present_stage;
    bool end_pending = chess_end_held_back() != 0;
    ::chess_scene_phase = shown_phase();
    chess_scene_turn = shown_turn();
    chess_scene_winner = end_pending ? -1 : chess_winner_seat;
    // The check of the position shown: none while a move lands, the move's
    // own from its check to its settle (a later move may already wait with
    // another), the game's otherwise.
    if (stage >= kStageSlide && stage < kStageCheck) {
        chess_scene_check = 0;
    } else {
        chess_scene_check = move_animating() ? chess_present_post_check : chess_in_check;
    }

    chess_scene_halfmove = chess_halfmove_clock;
    chess_scene_fullmove = chess_fullmove_number;
    chess_scene_castling = chess_castling_rights;
    chess_scene_ep = chess_en_passant_square;
    // The last move of the position shown: the one playing (a later one may
    // already wait), else the game's.
    bool playing_one = stage >= kStageSlide && stage <= kStageGameOver;
    chess_scene_last_from = playing_one ? chess_present_from : chess_last_from;
    chess_scene_last_to = playing_one ? chess_present_to : chess_last_to;
    chess_scene_last_promotion = chess_last_promotion;
    chess_scene_selected = app::chess_selected_from;
    chess_scene_pending_promotion = app::chess_pending_promotion != 0 ? 1 : 0;
    chess_scene_viewer = kHostSeat;
    chess_scene_can_rematch = 0;
    chess_scene_ready = app::game_started != 0 ? 1 : 0;

    stage_move_hints(chess_scene_selected);
}

}  // namespace board_games
