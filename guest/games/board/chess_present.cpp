// Chess's presentation on the host's screen. It keeps three boards: the
// game's position as staged this tick, the position the next move is
// derived from (the authority), and the position shown. Each new ply is
// explained as one move of the authority position, queued (at most eight)
// and played through timed stages; anything it cannot explain snaps the
// shown board to the game's. The screen keeps pace with the game: a move
// that arrives while another plays hurries the one playing to the
// reduced-motion lengths, and of the moves waiting only the newest is
// animated, the older ones put on the board at once.
#include "guest/core/checked_index.h"
#include "guest/games/board/chess.h"
#include "guest/guest_state.h"
#include "guest/stage/game_shell.h"

namespace board_games {

namespace {

constexpr int32_t kSquares = 64;
constexpr int32_t kQueueSlots = 8;
constexpr int32_t kPawn = 1;
constexpr int32_t kRook = 4;
constexpr int32_t kKing = 6;

enum Stage : int32_t {
    kIdle = 0,
    kSlide = 1,
    kCapture = 2,
    kPromotion = 3,
    kCheck = 4,
    kSettle = 5,
    kGameOver = 6,
    kNewGame = 7
};

// Stage lengths in ticks, normal and with reduced motion, by stage 0..7.
constexpr int32_t kNormalTicks[8] = {1, 10, 5, 6, 7, 4, 14, 8};
constexpr int32_t kReducedTicks[8] = {1, 2, 1, 2, 1, 1, 1, 1};

int32_t colour_of(int32_t code) {
    if (code >= 1 && code <= 6) return 0;
    return code >= 7 && code <= 12 ? 1 : -1;
}

int32_t kind_of(int32_t code) {
    return code > 6 ? code - 6 : code;
}

bool on_board(int32_t square) {
    return square >= 0 && square < kSquares;
}

int32_t file_of(int32_t square) {
    return square % 8;
}

// The move being animated, or one waiting in the queue.
struct Move {
    int32_t from, to, captured_square, captured_piece, piece_before, piece_after, promotion;
    int32_t rook_from, rook_to, rook_piece, phase, winner, check;
};

constexpr Move kNoMove = {-1, -1, -1, 0, 0, 0, 0, -1, -1, 0, 0, -1, 0};

void set_animated(const Move &m) {
    chess_present_from = m.from;
    chess_present_to = m.to;
    chess_present_captured_square = m.captured_square;
    chess_present_captured_piece = m.captured_piece;
    chess_present_piece_before = m.piece_before;
    chess_present_piece_after = m.piece_after;
    chess_present_promotion = m.promotion;
    chess_present_rook_from = m.rook_from;
    chess_present_rook_to = m.rook_to;
    chess_present_rook_piece = m.rook_piece;
}

void set_post(int32_t phase, int32_t winner, int32_t check) {
    chess_present_post_phase = phase;
    chess_present_post_winner = winner;
    chess_present_post_check = check;
}

void clear_animated(void) {
    set_animated(kNoMove);
}

void write_slot(int32_t slot, const Move &m) {
    chess_present_queue_from[slot] = m.from;
    chess_present_queue_to[slot] = m.to;
    chess_present_queue_captured_square[slot] = m.captured_square;
    chess_present_queue_captured_piece[slot] = m.captured_piece;
    chess_present_queue_piece_before[slot] = m.piece_before;
    chess_present_queue_piece_after[slot] = m.piece_after;
    chess_present_queue_promotion[slot] = m.promotion;
    chess_present_queue_rook_from[slot] = m.rook_from;
    chess_present_queue_rook_to[slot] = m.rook_to;
    chess_present_queue_rook_piece[slot] = m.rook_piece;
    chess_present_queue_phase[slot] = m.phase;
    chess_present_queue_winner[slot] = m.winner;
    chess_present_queue_check[slot] = m.check;
}

Move read_slot(int32_t slot) {
    return {chess_present_queue_from[slot],          chess_present_queue_to[slot],
            chess_present_queue_captured_square[slot], chess_present_queue_captured_piece[slot],
            chess_present_queue_piece_before[slot],  chess_present_queue_piece_after[slot],
            chess_present_queue_promotion[slot],     chess_present_queue_rook_from[slot],
            chess_present_queue_rook_to[slot],       chess_present_queue_rook_piece[slot],
            chess_present_queue_phase[slot],         chess_present_queue_winner[slot],
            chess_present_queue_check[slot]};
}

void copy_board(int32_t (&to)[kSquares], const int32_t (&from)[kSquares]) {
    for (int32_t square = 0; square < kSquares; ++square) to[square] = from[square];
}

void empty_queue(void) {
    chess_present_queue_head = 0;
    chess_present_queue_count = 0;
}

// The queue's bounds as guest state holds them, clamped: a restored state
// may carry anything.
int32_t queue_count(void) {
    int32_t count = chess_present_queue_count;
    return count < 0 ? 0 : count > kQueueSlots ? kQueueSlots : count;
}

int32_t queue_head(void) {
    int32_t head = chess_present_queue_head % kQueueSlots;
    return head < 0 ? head + kQueueSlots : head;
}

void snap(void) {
    empty_queue();
    copy_board(chess_present_authority_board, chess_present_staged_board);
    copy_board(chess_present_board, chess_present_staged_board);
    chess_present_stage = kIdle;
    chess_present_ticks = 0;
    clear_animated();
    set_post(0, -1, 0);
}

void set_identity(int32_t revision, int32_t ply, int32_t phase, int32_t en_passant) {
    chess_present_has_identity = 1;
    chess_present_last_revision = revision;
    chess_present_last_ply = ply;
    chess_present_last_phase = phase;
    chess_present_authority_ep = en_passant;
    copy_board(chess_present_authority_board, chess_present_staged_board);
}

void start_stage(int32_t stage) {
    chess_present_stage = stage;
    chess_present_ticks = 1;
}

// The en-passant capture of a pawn stepping one file aside onto the
// authority's en-passant square: the square of the pawn it takes, or -1
// when the move cannot be one (refused by the caller).
int32_t en_passant_victim(const int32_t *a, const int32_t *s, int32_t to, int32_t colour) {
    int32_t victim = colour == 0 ? to - 8 : to + 8;
    if (!on_board(victim)) return -1;
    if (a[victim] != kPawn + 6 * (1 - colour) || s[victim] != 0) return -1;
    return victim;
}

// Explains one ply as a move of the authority board A that leads to the
// staged board S; false when it cannot be one.
bool derive_move(Move &m) {
    const int32_t *a = chess_present_authority_board;
    const int32_t *s = chess_present_staged_board;
    int32_t from = m.from, to = m.to;
    if (!on_board(from) || !on_board(to) || from == to || m.promotion < 0 || m.promotion > 4) return false;

    m.piece_before = a[from];
    m.piece_after = s[to];
    int32_t colour = colour_of(m.piece_before);
    if (colour < 0 || colour_of(m.piece_after) != colour || s[from] != 0) return false;
    if (m.promotion == 0 && m.piece_after != m.piece_before) return false;
    if (m.promotion > 0 && (kind_of(m.piece_before) != kPawn || m.piece_after != m.promotion + 1 + 6 * colour)) {
        return false;
    }

    int32_t file_step = file_of(to) - file_of(from);
    if (a[to] != 0) {
        if (colour_of(a[to]) != 1 - colour || kind_of(a[to]) == kKing) return false;
        m.captured_square = to;
        m.captured_piece = a[to];
    } else if (kind_of(m.piece_before) == kPawn && (file_step == 1 || file_step == -1) &&
               to == chess_present_authority_ep) {
        int32_t victim = en_passant_victim(a, s, to, colour);
        if (victim < 0) return false;
        m.captured_square = victim;
        m.captured_piece = a[victim];
    }

    if (kind_of(m.piece_before) == kKing && (file_step == 2 || file_step == -2)) {
        int32_t rank_start = (from / 8) * 8;
        m.rook_from = to > from ? rank_start + 7 : rank_start;
        m.rook_to = to > from ? rank_start + 5 : rank_start + 3;
        if (a[m.rook_from] != kRook + 6 * colour || s[m.rook_from] != 0 || s[m.rook_to] != a[m.rook_from]) {
            return false;
        }
        m.rook_piece = a[m.rook_from];
    }
    return true;
}

bool enqueue(const Move &m) {
    int32_t count = queue_count();
    if (count >= kQueueSlots) return false;
    write_slot((queue_head() + count) % kQueueSlots, m);
    chess_present_queue_count = count + 1;
    return true;
}

// The shown board as it stood before the move: the mover back on its
// square, the target empty, the captured piece and a castling rook back.
void rewind_shown(const Move &m) {
    guest::checked_set(chess_present_board, m.from, m.piece_before);
    guest::checked_set(chess_present_board, m.to, 0);
    if (m.captured_square >= 0) guest::checked_set(chess_present_board, m.captured_square, m.captured_piece);
    if (m.rook_from >= 0) {
        guest::checked_set(chess_present_board, m.rook_from, m.rook_piece);
        guest::checked_set(chess_present_board, m.rook_to, 0);
    }
}

// Starts the newest queued move, the older ones past and put on the board
// at once (the authority board is the position after the newest); with
// none, the shown board becomes the staged one and the presentation idles
// (the post fields stay).
void pop(void) {
    int32_t count = queue_count();
    if (count == 0) {
        chess_present_queue_count = 0;
        copy_board(chess_present_board, chess_present_staged_board);
        chess_present_stage = kIdle;
        chess_present_ticks = 0;
        clear_animated();
        return;
    }
    int32_t head = queue_head();
    if (count > 1) {
        head = (head + count - 1) % kQueueSlots;
        count = 1;
        copy_board(chess_present_board, chess_present_authority_board);
    }
    Move m = read_slot(head);
    chess_present_queue_head = (head + 1) % kQueueSlots;
    chess_present_queue_count = count - 1;
    set_animated(m);
    set_post(m.phase, m.winner, m.check);
    rewind_shown(m);
    start_stage(kSlide);
}

bool game_ended(void) {
    return chess_present_post_phase > 1;
}

// A captured piece off the target square (en passant) leaves the board.
void remove_en_passant_victim(void) {
    int32_t square = chess_present_captured_square;
    if (square >= 0 && square != chess_present_to) guest::checked_set(chess_present_board, square, 0);
}

int32_t after_capture(void) {
    if (chess_present_promotion > 0) return kPromotion;
    return chess_present_post_check != 0 ? kCheck : kSettle;
}

// The end of a stage: the shown board takes what the stage showed, and the
// next stage starts.
void end_stage(void) {
    switch (chess_present_stage) {
        case kSlide:
            guest::checked_set(chess_present_board, chess_present_from, 0);
            guest::checked_set(chess_present_board, chess_present_to, chess_present_piece_before);
            if (chess_present_rook_from >= 0) {
                guest::checked_set(chess_present_board, chess_present_rook_from, 0);
                guest::checked_set(chess_present_board, chess_present_rook_to, chess_present_rook_piece);
            }
            if (chess_present_captured_square < 0) {
                start_stage(after_capture());
            } else {
                remove_en_passant_victim();
                start_stage(kCapture);
            }
            break;
        case kCapture:
            remove_en_passant_victim();
            start_stage(after_capture());
            break;
        case kPromotion:
            guest::checked_set(chess_present_board, chess_present_to, chess_present_piece_after);
            start_stage(chess_present_post_check != 0 ? kCheck : kSettle);
            break;
        case kCheck:
            start_stage(game_ended() ? kGameOver : kSettle);
            break;
        case kSettle:
            if (game_ended()) {
                start_stage(kGameOver);
            } else {
                pop();
            }
            break;
        default:  // game over, new game and anything else
            pop();
            break;
    }
}

bool new_game(int32_t ply, int32_t phase) {
    if (ply == 0 && chess_present_last_ply > 0) return true;
    if (chess_present_last_phase == 0 && phase == 1) return true;
    return phase == 1 && chess_present_last_phase > 1;
}

}  // namespace

void chess_present_reset(void) {
    empty_queue();
    chess_present_last_revision = -1;
    chess_present_last_ply = -1;
    chess_present_last_phase = -1;
    chess_present_authority_ep = -1;
    chess_present_has_identity = 0;
    chess_present_reduced_motion = 0;
    chess_present_stage = kIdle;
    chess_present_ticks = 0;
    clear_animated();
    set_post(0, -1, 0);
    for (int32_t square = 0; square < kSquares; ++square) {
        chess_present_staged_board[square] = 0;
        chess_present_authority_board[square] = 0;
        chess_present_board[square] = 0;
    }
    for (int32_t slot = 0; slot < kQueueSlots; ++slot) write_slot(slot, kNoMove);
}

void chess_push_present(void) {
    for (int32_t square = 0; square < kSquares; ++square) {
        int32_t code = chess_board[square];
        if (code >= 0 && code <= 12) chess_present_staged_board[square] = code;
    }
    int32_t phase = chess_phase >= 1 && chess_phase <= 3 ? chess_phase : 0;
    chess_present_update(session::revision, chess_ply_count, phase, chess_current_seat, chess_winner_seat,
                         chess_last_from, chess_last_to, chess_last_promotion, chess_en_passant_square,
                         chess_in_check, shell::game_shell_reduced_motion());
}

int32_t chess_present_update(int32_t revision, int32_t ply, int32_t phase, int32_t turn, int32_t winner,
                             int32_t last_from, int32_t last_to, int32_t last_promotion, int32_t en_passant,
                             int32_t check, int32_t reduced_motion) {
    if (revision < 0 || ply < 0 || phase < 0 || phase > 3 || turn < 0 || turn > 1 || winner < -1 || winner > 1 ||
        check < 0 || check > 1) {
        return 0;
    }
    int32_t reduced = reduced_motion != 0 ? 1 : 0;
    if (chess_present_has_identity == 0) {
        snap();
        chess_present_reduced_motion = reduced;
        set_post(phase, winner, check);
        set_identity(revision, ply, phase, en_passant);
        return 1;
    }
    if (revision <= chess_present_last_revision) return 0;
    chess_present_reduced_motion = reduced;

    if (new_game(ply, phase)) {
        snap();
        set_post(phase, winner, check);
        start_stage(kNewGame);
        set_identity(revision, ply, phase, en_passant);
        return 1;
    }
    if (ply < chess_present_last_ply) return 0;
    if (ply == chess_present_last_ply) {
        // Another seat's command moved the session on; the position is the same.
        copy_board(chess_present_authority_board, chess_present_staged_board);
        chess_present_last_revision = revision;
        chess_present_last_phase = phase;
        chess_present_authority_ep = en_passant;
        return 1;
    }
    if (ply == chess_present_last_ply + 1) {
        Move m = kNoMove;
        m.from = last_from;
        m.to = last_to;
        m.promotion = last_promotion;
        m.phase = phase;
        m.winner = winner;
        m.check = check;
        if (derive_move(m) && enqueue(m)) {
            set_identity(revision, ply, phase, en_passant);
            if (chess_present_stage == kIdle) pop();
            return 1;
        }
    }
    snap();
    set_identity(revision, ply, phase, en_passant);
    return 0;
}

void chess_present_tick(void) {
    if (chess_present_stage == kIdle) return;
    int32_t before = chess_present_ticks;
    chess_present_ticks = before + 1;
    if (before >= chess_present_stage_ticks(chess_present_stage)) end_stage();
}

int32_t chess_present_mover_seat(void) {
    // White's codes run up to its king's, black's follow.
    return chess_present_piece_before > kChessKing ? 1 : 0;
}

int32_t chess_present_settled(void) {
    return chess_present_stage == kIdle && queue_count() == 0 ? 1 : 0;
}

// The reduced-motion length also hurries a move while a newer one waits.
int32_t chess_present_stage_ticks(int32_t stage) {
    if (stage < 0 || stage > kNewGame) return 1;
    return chess_present_reduced_motion != 0 || queue_count() > 0 ? kReducedTicks[stage] : kNormalTicks[stage];
}

int32_t chess_present_square_piece(int32_t square) {
    if (!on_board(square)) return 0;
    if (chess_present_stage == kSlide && (square == chess_present_from || square == chess_present_rook_from)) {
        return 0;
    }
    return chess_present_board[square];
}

float chess_present_move_progress(void) {
    if (chess_present_stage != kSlide) return 1.0f;
    float progress = static_cast<float>(chess_present_ticks) / static_cast<float>(chess_present_stage_ticks(kSlide));
    return progress > 1.0f ? 1.0f : progress;
}

int32_t chess_present_capture_alpha(void) {
    if (chess_present_stage != kCapture) return 0;
    int32_t length = chess_present_stage_ticks(kCapture);
    return 255 - chess_present_stage_share(length) * 255 / length;
}

int32_t chess_present_stage_share(int32_t length) {
    int32_t ticks = chess_present_ticks;
    return ticks < 0 ? 0 : ticks > length ? length : ticks;
}

}  // namespace board_games
