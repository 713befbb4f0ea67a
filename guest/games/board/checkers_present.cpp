// Checkers' presentation on the host's screen: it takes each newer move of
// the authoritative game, queues it in a ring of eight, and plays it through
// stages counted in ticks: the slide, the jumped piece fading, the crowning,
// the pause before the same piece jumps again, the settle and the game-over
// pause. A new game (a new reset identity) is shown at once. The screen
// keeps pace with the game: a move that arrives while another plays hurries
// the one playing to the reduced-motion lengths, and of the moves waiting
// only the newest is animated, the older ones put on the board at once.
#include "guest/core/checked_index.h"
#include "guest/games/board/checkers.h"
#include "guest/games/board/checkers_screen.h"
#include "guest/guest_state.h"

namespace board_games {

namespace {

constexpr int32_t kRing = 8;

// Lengths in ticks, normal and with reduced motion, of stages 1..7; any
// other stage takes the last row.
struct Duration {
    int32_t normal;
    int32_t reduced;
};
constexpr Duration kStageLengths[] = {
    {4, 1},   // other
    {10, 2},  // slide
    {5, 1},   // jumped piece faded
    {6, 1},   // crowning
    {5, 1},   // pause before the next jump
    {4, 1},   // settle
    {12, 1},  // game over
    {8, 1},   // new game
};

void show_square(int32_t square, int32_t code) {
    guest::checked_set(checkers_present_board, square, code);
}

// Queue emptied, the authoritative board shown as staged.
void snap(void) {
    checkers_present_queue_head = 0;
    checkers_present_queue_count = 0;
    for (int32_t square = 0; square < kCheckersSquares; ++square) {
        checkers_present_board[square] = checkers_present_staged_board[square];
    }
}

void enter_stage(int32_t stage) {
    checkers_present_stage = stage;
    checkers_present_ticks = 1;
}

int32_t jumped_square(void) {
    return checkers_present_captured < 0 ? -1 : checkers_present_captured % 32;
}

// Starts the newest queued move, with the shown board rewound to just
// before it; the older ones are past and go onto the board at once (the
// staged board is the game after the newest). An empty ring ends the
// animation.
void pop(void) {
    if (checkers_present_queue_count <= 0) {
        checkers_present_queue_count = 0;
        checkers_present_stage = kCheckersStageIdle;
        checkers_present_ticks = 0;
        return;
    }
    int32_t head = checkers_present_queue_head;
    if (head < 0 || head >= kRing) head = 0;
    if (checkers_present_queue_count > 1) {
        int32_t count = checkers_present_queue_count > kRing ? kRing : checkers_present_queue_count;
        head = (head + count - 1) % kRing;
        checkers_present_queue_count = 1;
        for (int32_t square = 0; square < kCheckersSquares; ++square) {
            checkers_present_board[square] = checkers_present_staged_board[square];
        }
    }
    checkers_present_from = checkers_present_queue_from[head];
    checkers_present_to = checkers_present_queue_to[head];
    checkers_present_captured = checkers_present_queue_captured[head];
    checkers_present_piece_before = checkers_present_queue_before[head];
    checkers_present_piece_after = checkers_present_queue_after[head];
    checkers_present_post = checkers_present_queue_post[head];
    checkers_present_queue_head = (head + 1) % kRing;
    checkers_present_queue_count -= 1;

    show_square(checkers_present_from, checkers_present_piece_before);
    show_square(checkers_present_to, 0);
    if (checkers_present_captured >= 0) show_square(jumped_square(), checkers_present_captured / 32);
    enter_stage(kCheckersStageSlide);
}

// The stage that follows a crowning, or stands in for it: the pause when the
// move left a piece to jump again, else the settle.
int32_t after_crowning_stage(void) {
    return checkers_post_forced_piece(checkers_present_post) >= 0 ? kCheckersStagePause : kCheckersStageSettle;
}

// Once the piece has landed and any jumped piece is gone: the crowning when
// the piece changed, else what follows it.
int32_t crowning_or_after(void) {
    return checkers_present_piece_after != checkers_present_piece_before ? kCheckersStageCrown : after_crowning_stage();
}

// The end of the current stage: the board takes its part of the move and
// the next stage begins, or the next move starts.
void finish_stage(void) {
    switch (checkers_present_stage) {
        case kCheckersStageSlide:
            show_square(checkers_present_from, 0);
            show_square(checkers_present_to, checkers_present_piece_before);
            enter_stage(checkers_present_captured >= 0 ? kCheckersStageFade : crowning_or_after());
            break;
        case kCheckersStageFade:
            show_square(jumped_square(), 0);
            enter_stage(crowning_or_after());
            break;
        case kCheckersStageCrown:
            show_square(checkers_present_to, checkers_present_piece_after);
            enter_stage(after_crowning_stage());
            break;
        case kCheckersStageSettle:
            if (checkers_post_phase(checkers_present_post) >= 2) {
                enter_stage(kCheckersStageGameOver);
            } else {
                pop();
            }
            break;
        default:  // the pause, the game-over pause, the new game
            pop();
            break;
    }
}

bool older_than_taken(int32_t revision, int32_t sequence, int32_t reset_identity) {
    if (checkers_present_has_identity == 0) return false;
    if (revision < checkers_present_last_revision) return true;
    if (reset_identity < checkers_present_last_reset) return true;
    return reset_identity == checkers_present_last_reset && sequence <= checkers_present_last_sequence;
}

}  // namespace

int32_t checkers_post_forced_piece(int32_t post) {
    return post % 33 - 1;
}

int32_t checkers_post_phase(int32_t post) {
    return (post / 66) % 4;
}

int32_t checkers_post_seat(int32_t post) {
    return (post / 33) % 2;
}

// The reduced-motion length also hurries a move while a newer one waits.
int32_t checkers_stage_length(int32_t stage) {
    const Duration &d = stage >= 1 && stage <= 7 ? kStageLengths[stage] : kStageLengths[0];
    return checkers_present_reduced_motion != 0 || checkers_present_queue_count > 0 ? d.reduced : d.normal;
}

void checkers_present_reset(void) {
    checkers_present_has_identity = 0;
    checkers_present_last_revision = -1;
    checkers_present_last_sequence = -1;
    checkers_present_last_reset = -1;
    checkers_present_reduced_motion = 0;
    checkers_present_stage = kCheckersStageIdle;
    checkers_present_ticks = 0;
    checkers_present_from = -1;
    checkers_present_to = -1;
    checkers_present_captured = -1;
    checkers_present_piece_before = 0;
    checkers_present_piece_after = 0;
    checkers_present_post = 0;
    for (int32_t square = 0; square < kCheckersSquares; ++square) {
        checkers_present_staged_board[square] = 0;
        checkers_present_board[square] = 0;
    }
    checkers_present_queue_head = 0;
    checkers_present_queue_count = 0;
    for (int32_t slot = 0; slot < kRing; ++slot) {
        checkers_present_queue_from[slot] = -1;
        checkers_present_queue_to[slot] = -1;
        checkers_present_queue_captured[slot] = -1;
        checkers_present_queue_before[slot] = 0;
        checkers_present_queue_after[slot] = 0;
        checkers_present_queue_post[slot] = 0;
    }
}

void checkers_present_tick(void) {
    if (checkers_present_stage == kCheckersStageIdle) return;
    int32_t before = checkers_present_ticks;
    checkers_present_ticks += 1;
    if (before >= checkers_stage_length(checkers_present_stage)) finish_stage();
}

int32_t checkers_present_settled(void) {
    return checkers_present_stage == kCheckersStageIdle && checkers_present_queue_count <= 0 ? 1 : 0;
}

void checkers_present_set_staged_square(int32_t square, int32_t piece) {
    if (square < 0 || square >= kCheckersSquares || piece < 0 || piece > 4) return;
    checkers_present_staged_board[square] = piece;
}

int32_t checkers_present_ingest_event(int32_t revision, int32_t sequence, int32_t reset_identity, int32_t from,
                                      int32_t to, int32_t captured, int32_t piece_before, int32_t piece_after,
                                      int32_t post, int32_t reduced_motion) {
    if (older_than_taken(revision, sequence, reset_identity)) return 0;
    bool first = checkers_present_has_identity == 0;
    bool new_game = !first && reset_identity != checkers_present_last_reset;
    checkers_present_last_revision = revision;
    checkers_present_last_sequence = sequence;
    checkers_present_last_reset = reset_identity;
    checkers_present_reduced_motion = reduced_motion != 0 ? 1 : 0;
    checkers_present_has_identity = 1;

    if (first || new_game) {
        snap();
        if (new_game) enter_stage(kCheckersStageNewGame);
        return 1;
    }
    if (checkers_present_queue_count >= kRing) {
        // Too far behind to animate: show the game as it stands.
        snap();
        checkers_present_stage = kCheckersStageIdle;
        checkers_present_ticks = 0;
        return 0;
    }
    int32_t head = checkers_present_queue_head;
    if (head < 0 || head >= kRing) head = 0;
    int32_t count = checkers_present_queue_count < 0 ? 0 : checkers_present_queue_count;
    int32_t slot = (head + count) % kRing;
    checkers_present_queue_from[slot] = from;
    checkers_present_queue_to[slot] = to;
    checkers_present_queue_captured[slot] = captured;
    checkers_present_queue_before[slot] = piece_before;
    checkers_present_queue_after[slot] = piece_after;
    checkers_present_queue_post[slot] = post;
    checkers_present_queue_head = head;
    checkers_present_queue_count = count + 1;
    if (checkers_present_stage == kCheckersStageIdle) pop();
    return 1;
}

}  // namespace board_games
