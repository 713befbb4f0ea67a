// The results a finished game leaves in the end-of-game flow: each seat's
// score and rank, the rounds, and each seat's outcome. The session's
// end-of-game check (final_ranks.cpp) writes them from the game's own state;
// the results card and the host's view of the in-game shell read them here.
#include "guest/core/checked_index.h"
#include "guest/core/ui/integer_helpers.h"
#include "guest/guest_state.h"
#include "guest/stage/terminal_flow.h"

namespace shell {

namespace {

constexpr int32_t kKindLoss = 2;
constexpr int32_t kKindDraw = 3;
constexpr int32_t kKindFinalScore = 4;
constexpr int32_t kKindFinalRanking = 5;

}  // namespace

int32_t terminal_flow_set_seat_result(int32_t seat, int32_t score, int32_t rank) {
    if (!terminal_flow_is_open() || !seat_mask_bit(terminal_flow::participant_mask, seat) || rank < 0) return 0;
    bool changed = terminal_flow::scores[seat] != score || terminal_flow::ranks[seat] != rank;
    terminal_flow::scores[seat] = score;
    terminal_flow::ranks[seat] = rank;
    if (seat >= terminal_flow::score_count) {
        changed = changed || terminal_flow::score_count != seat + 1;
        terminal_flow::score_count = seat + 1;
    }
    if (changed) terminal_flow::state_revision += 1;
    return 1;
}

int32_t terminal_flow_set_rounds(int32_t round_index, int32_t round_total) {
    if (round_index < 0 || round_total < 0 || round_total < round_index) return 0;
    if (terminal_flow::round_index != round_index || terminal_flow::round_total != round_total) {
        terminal_flow::state_revision += 1;
    }
    terminal_flow::round_index = round_index;
    terminal_flow::round_total = round_total;
    return 1;
}

int32_t terminal_flow_outcome_for_seat(int32_t seat) {
    if (!terminal_flow_is_open() || !seat_mask_bit(terminal_flow::participant_mask, seat)) return kOutcomeNone;
    int32_t kind = terminal_flow::result_kind;
    if (kind == kKindFinalScore || kind == kKindFinalRanking) return kOutcomeNone;
    if (kind == kKindLoss) return kOutcomeLoss;
    int32_t outcome = terminal_winners_outcome(terminal_flow::winner_mask, seat);
    // A drawn game's winners draw, however many they are.
    return kind == kKindDraw && outcome == kOutcomeWin ? kOutcomeDraw : outcome;
}

int32_t terminal_winners_outcome(int32_t winner_mask, int32_t seat) {
    if (winner_mask == 0) return kOutcomeDraw;  // nobody won: a draw for everyone
    // A shared win is a draw for the seats that share it; any other seat
    // lost, however many seats tied at the top.
    bool won = seat_mask_bit(winner_mask, seat);
    if (!won) return kOutcomeLoss;
    return seat_mask_count(winner_mask) > 1 ? kOutcomeDraw : kOutcomeWin;
}

int32_t terminal_flow_score_at(int32_t seat) {
    return guest::checked_get(terminal_flow::scores, seat);
}
int32_t terminal_flow_score_of_seat(int32_t seat) {
    return terminal_flow_score_at(seat);
}
int32_t terminal_flow_rank_at(int32_t seat) {
    return guest::checked_get(terminal_flow::ranks, seat);
}
int32_t terminal_flow_rank_of_seat(int32_t seat) {
    return terminal_flow_rank_at(seat);
}

}  // namespace shell
