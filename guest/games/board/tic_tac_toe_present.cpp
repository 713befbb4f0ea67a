// Tic-tac-toe's presentation on the host's screen: it takes each newer
// authoritative state, grows a newly placed mark in, lights the winning line
// once the mark settles, clears a finished board before a new round, and
// holds the host's tapped cell until the session answers. Times are ticks.
#include "guest/core/checked_index.h"
#include "guest/games/board/tic_tac_toe.h"
#include "guest/guest_state.h"
#include "guest/stage/game_shell.h"

namespace board_games {

namespace {

// ttt_tick does nothing while selected_game holds another value.
constexpr int32_t kGameId = 1;
// The count of waiting ticks stops here. Reaching it does not drop the pending cell: an answer, a
// new state, a release or a reset does that.
constexpr int32_t kPendingTicksCap = 120;

// Lengths in ticks, normal and with reduced motion.
struct Duration {
    int32_t normal;
    int32_t reduced;
    int32_t pick(int32_t reduced_motion) const { return reduced_motion != 0 ? reduced : normal; }
};
constexpr Duration kGrowIn{18, 4};
constexpr Duration kHandoff{14, 4};
constexpr Duration kWinLine{16, 4};
constexpr Duration kBoardClear{14, 3};
constexpr Duration kNewRound{10, 3};
constexpr Duration kRejection{18, 6};

// These sit one below the rules' phases, where 1 is playing, 2 won and 3 drawn. ttt_tick
// translates, so a rules phase must not be passed to ttt_present_accept as it is.
enum PresentPhase : int32_t { kShowPlaying = 0, kShowWon = 1, kShowDraw = 2 };

void clear_pending(void) {
    ttt_present_pending_cell = -1;
    ttt_present_pending_sequence = -1;
    ttt_present_pending_ticks = 0;
}

void clear_rejection(void) {
    ttt_present_rejection_cell = -1;
    ttt_present_rejection_ticks = 0;
}

// Starts the timer whose end reveals the result. ttt_present_win_duration has to be set before
// this runs. A draw comes through here too, but lights no cell, because ttt_cell_highlighted asks
// for a won scene.
void show_win_line(void) {
    ttt_present_win_visible = 1;
    ttt_present_win_ticks = 1;
}

// Counts a running timer (above 0) on; true when it has just run past its
// length, and the timer is then stopped.
bool advance(int32_t &ticks, int32_t duration) {
    // Zero means stopped, so timers start at 1. With a length of 18 the timer goes from 1 to 18 in
    // 17 calls, and the 18th call finds 19, stops it and returns true.
    if (ticks <= 0) return false;
    ticks += 1;
    if (ticks <= duration) return false;
    ticks = 0;
    return true;
}

void show_staged_board(void) {
    for (int32_t cell = 0; cell < kTttCells; ++cell) ttt_present_board[cell] = ttt_present_staged_board[cell];
}

// ttt_present_board is left alone here; ttt_present_tick copies the staged board over it when the
// clear timer ends. The re-entry length is chosen now although its timer starts only at that later
// moment.
void start_board_clear(int32_t reduced) {
    ttt_present_clear_ticks = 1;
    ttt_present_clear_duration = kBoardClear.pick(reduced);
    ttt_present_reentry_duration = kNewRound.pick(reduced);
    ttt_present_win_visible = 0;
    ttt_present_result_visible = 0;
    ttt_present_active_cell = -1;
}

// The mark and handoff timers start together but have their own lengths: 18 and 14 ticks normally,
// 4 each with reduced motion. A pending tap on another cell stays pending, since this mark does
// not answer it.
void start_grow_in(int32_t cell, int32_t mark, int32_t reduced) {
    ttt_present_active_cell = cell;
    ttt_present_active_mark = mark;
    ttt_present_mark_ticks = 1;
    ttt_present_mark_duration = kGrowIn.pick(reduced);
    ttt_present_handoff_ticks = 1;
    ttt_present_handoff_duration = kHandoff.pick(reduced);
    if (cell == ttt_present_pending_cell) clear_pending();
}

}  // namespace

// Clearing has_identity lets the next state in whatever its revision, and the acknowledged
// sequence of -1 lets sequence 0 count as new.
void ttt_present_reset(void) {
    for (int32_t cell = 0; cell < kTttCells; ++cell) {
        ttt_present_board[cell] = 0;
        ttt_present_staged_board[cell] = 0;
    }
    ttt_present_phase = kShowPlaying;
    ttt_present_turn = 0;
    ttt_present_winner = -1;
    ttt_present_last_revision = -1;
    ttt_present_last_hash = 0;
    ttt_present_has_identity = 0;
    clear_pending();
    ttt_present_last_ack_sequence = -1;
    ttt_present_rejection_cell = -1;
    ttt_present_rejection_ticks = 0;
    ttt_present_active_cell = -1;
    ttt_present_active_mark = 0;
    ttt_present_mark_ticks = 0;
    ttt_present_mark_duration = 0;
    ttt_present_handoff_ticks = 0;
    ttt_present_handoff_duration = 0;
    ttt_present_win_ticks = 0;
    ttt_present_win_duration = 0;
    ttt_present_win_visible = 0;
    ttt_present_result_visible = 0;
    ttt_present_clear_ticks = 0;
    ttt_present_clear_duration = 0;
    ttt_present_reentry_ticks = 0;
    ttt_present_reentry_duration = 0;
    ttt_present_reduced_motion = 0;
}

// Rows are staged before the accept call because ttt_present_accept compares and copies the staged
// board. Calling this again at an unchanged revision is harmless to the timers: the accept returns
// 0 before it touches them.
void ttt_tick(void) {
    if (selected_game != kGameId) return;
    const int32_t *board = tic_tac_toe::board;
    for (int32_t row = 0; row < 3; ++row) {
        ttt_present_stage_row(row, board[3 * row], board[3 * row + 1], board[3 * row + 2]);
    }
    int32_t phase = tic_tac_toe::phase == 2 ? kShowWon : tic_tac_toe::phase == 3 ? kShowDraw : kShowPlaying;
    ttt_present_accept(session::revision, ttt_state_hash(), phase, tic_tac_toe::current_seat,
                       tic_tac_toe::winner_seat, shell::game_shell_reduced_motion());
}

// Row 2 fills cells 6, 7 and 8; a row outside 0..2 is ignored. Nothing staged reaches
// ttt_present_board until an accept or the end of a clear copies it.
void ttt_present_stage_row(int32_t row, int32_t left, int32_t middle, int32_t right) {
    if (row < 0 || row > 2) return;
    ttt_present_staged_board[3 * row] = left;
    ttt_present_staged_board[3 * row + 1] = middle;
    ttt_present_staged_board[3 * row + 2] = right;
}

// Returns 1 when the state is taken and 0 when its revision is not newer than the last one. The
// revision alone decides; the hash is just stored. The steps depend on their order: compare the
// boards, save the old phase, then overwrite.
int32_t ttt_present_accept(int32_t revision, int32_t hash, int32_t phase, int32_t turn, int32_t winner,
                           int32_t reduced) {
    if (ttt_present_has_identity != 0 && ttt_present_last_revision >= revision) return 0;

    // A single changed cell is taken as a newly placed mark and grows in. If two marks arrive in
    // one state, changed is 2 and both appear at full size at once.
    int32_t changed = 0, changed_cell = -1, changed_value = 0, marks = 0;
    for (int32_t cell = 0; cell < kTttCells; ++cell) {
        int32_t staged = ttt_present_staged_board[cell];
        if (staged != ttt_present_board[cell]) {
            changed += 1;
            changed_cell = cell;
            changed_value = staged;
        }
        if (staged != 0) marks += 1;
    }

    // Kept before the phase is overwritten below, as the new-round test needs both the old and the
    // new one.
    int32_t previous_phase = ttt_present_phase;
    ttt_present_last_revision = revision;
    ttt_present_last_hash = hash;
    ttt_present_has_identity = 1;
    ttt_present_reduced_motion = reduced != 0 ? 1 : 0;
    ttt_present_phase = phase;
    ttt_present_turn = turn;
    ttt_present_winner = winner;

    // A finished board that comes back empty is a new round: the old board
    // stays on screen, faded, until the clear has run.
    if (previous_phase != kShowPlaying && phase == kShowPlaying && marks == 0) {
        start_board_clear(reduced);
        return 1;
    }

    // This must follow the comparison above, since afterwards both boards are equal and no change
    // could be found.
    show_staged_board();
    if (changed == 1 && (changed_value == 1 || changed_value == 2)) {
        start_grow_in(changed_cell, changed_value, reduced);
    } else {
        // Stopping the mark timer also matters for a finished game: the test for a running mark
        // below then starts the win timer straight away.
        ttt_present_active_cell = -1;
        ttt_present_mark_ticks = 0;
    }
    // Nothing waits any more for a cell that now holds a mark (the host's
    // own, taken in one state with the friend's), nor in a finished game,
    // which takes no mark at all: a tap refused just before the end asks for
    // another square no more.
    bool pending_filled = guest::checked_get(ttt_present_board, ttt_present_pending_cell) != 0;
    if (pending_filled || phase != kShowPlaying) clear_pending();
    if (phase != kShowPlaying) clear_rejection();
    ttt_present_win_visible = 0;
    ttt_present_result_visible = 0;
    if (phase == kShowPlaying) return 1;

    // The win timer stays stopped while the last mark grows; ttt_present_tick starts it when that
    // ends. With no mark growing that moment would never come, so it is started here.
    ttt_present_win_ticks = 0;
    ttt_present_win_duration = kWinLine.pick(reduced);
    if (ttt_present_mark_ticks == 0) show_win_line();
    return 1;
}

// The order of the timers counts. When the last mark settles, the win timer is set to 1 and moved
// to 2 in the same call. With normal motion the result therefore shows on call 33 after the
// accept: 18 for the mark, then 15 more.
void ttt_present_tick(void) {
    if (ttt_present_pending_cell >= 0 && ttt_present_pending_ticks < kPendingTicksCap) {
        ttt_present_pending_ticks += 1;
    }
    // The length is looked up on each call, so a change of the motion setting affects a rejection
    // already showing. The other timers keep the length chosen when their state was accepted.
    if (advance(ttt_present_rejection_ticks, kRejection.pick(ttt_present_reduced_motion))) {
        ttt_present_rejection_cell = -1;
    }
    if (advance(ttt_present_mark_ticks, ttt_present_mark_duration)) {
        ttt_present_active_cell = -1;
        if (ttt_present_phase != kShowPlaying) show_win_line();
    }
    advance(ttt_present_handoff_ticks, ttt_present_handoff_duration);
    if (advance(ttt_present_win_ticks, ttt_present_win_duration)) ttt_present_result_visible = 1;
    // The re-entry timer sits in the else branch so that it is not advanced in the call that
    // starts it, and so runs its full length.
    if (ttt_present_clear_ticks > 0) {
        if (advance(ttt_present_clear_ticks, ttt_present_clear_duration)) {
            // Copies what is staged now, which may be newer than the state that began the clear.
            show_staged_board();
            ttt_present_reentry_ticks = 1;
        }
    } else {
        advance(ttt_present_reentry_ticks, ttt_present_reentry_duration);
    }
}

// Returns 1 when no timer runs and a finished game has its result showing. A pending tap does not
// count as unsettled.
int32_t ttt_present_settled(void) {
    bool timers_done = ttt_present_mark_ticks == 0 && ttt_present_handoff_ticks == 0 && ttt_present_win_ticks == 0 &&
                       ttt_present_clear_ticks == 0 && ttt_present_reentry_ticks == 0 &&
                       ttt_present_rejection_ticks == 0;
    bool result_shown = ttt_present_phase == kShowPlaying || ttt_present_result_visible != 0;
    return timers_done && result_shown ? 1 : 0;
}

// One tap waits at a time: a second is refused with 0 until the first is cleared. A tap that is
// taken also ends the last rejection.
int32_t ttt_present_set_pending(int32_t cell, int32_t sequence) {
    if (cell < 0 || cell >= kTttCells || ttt_present_pending_cell >= 0) return 0;
    ttt_present_pending_cell = cell;
    ttt_present_pending_sequence = sequence;
    ttt_present_pending_ticks = 0;
    clear_rejection();
    return 1;
}

// Returns 0 for a sequence already answered or older. An accepted tap stays pending here, and is
// cleared when a state arrives with its mark.
int32_t ttt_present_ack_sequence(int32_t sequence, int32_t rejected) {
    if (sequence <= ttt_present_last_ack_sequence) return 0;
    ttt_present_last_ack_sequence = sequence;
    if (sequence == ttt_present_pending_sequence && rejected != 0) {
        // The cell has to be copied before clear_pending sets it to -1.
        ttt_present_rejection_cell = ttt_present_pending_cell;
        ttt_present_rejection_ticks = 1;
        clear_pending();
    }
    return 1;
}

// Drops the pending tap when the given cell is a different one; the same cell leaves it waiting.
void ttt_present_release_at(int32_t cell) {
    if (ttt_present_pending_cell >= 0 && cell != ttt_present_pending_cell) clear_pending();
}

// Splits the growth into thirds: with 18 ticks, 1..6 give stage 0, 7..12 stage 1 and 13..18 stage
// 2. A stopped timer gives 3, the settled look. The result indexes the renderer's table of four
// looks, so it must stay in 0..3.
int32_t ttt_mark_stage(void) {
    int32_t t = ttt_present_mark_ticks, d = ttt_present_mark_duration;
    if (t <= 0) return 3;
    if (3 * t <= d) return 0;
    return 3 * t > 2 * d ? 2 : 1;
}

}  // namespace board_games
