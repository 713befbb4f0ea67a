// Who won and the viewer's own outcome, from the end-of-game flow's copies
// in the shell; the results card's title and badge and the top bar's pill
// all come from here.
#include "guest/stage/results_outcome.h"

#include "guest/core/guest_text.h"
#include "guest/core/ui/integer_helpers.h"
#include "guest/core/ui/palette.h"
#include "guest/guest_state.h"
#include "guest/stage/end_of_game_overlay_layout.h"
#include "guest/stage/terminal_flow.h"

namespace shell {

namespace {

using guest::text_key;

constexpr int32_t kSeats = 8;

// The winners' names, "," between the earlier ones and "and" before the
// last.
int32_t winner_names(int32_t winner_mask, uint32_t (&words)[kResultsWordsMax]) {
    int32_t left = seat_mask_count(winner_mask), n = 0;
    for (int32_t seat = 0; seat < kSeats; ++seat) {
        if (ui_mask_has_seat(winner_mask, seat) == 0) continue;
        words[n++] = ui_seat_room_name_key(seat);
        left -= 1;
        if (left > 1) words[n++] = text_key(",");
        if (left == 1) words[n++] = text_key("and");
    }
    return n;
}

// Several winners and no participant outside them: nobody lost, a draw.
bool every_participant_shares(int32_t winner_mask, int32_t participant_mask) {
    return seat_mask_count(winner_mask & 0xFF) > 1 && (participant_mask & 0xFF & ~winner_mask) == 0;
}

int32_t lowest_seat(int32_t mask) {
    for (int32_t seat = 0; seat < kSeats; ++seat) {
        if (ui_mask_has_seat(mask, seat) != 0) return seat;
    }
    return -1;
}

}  // namespace

int32_t results_winner_words(int32_t result_kind, int32_t winner_mask, int32_t participant_mask,
                             uint32_t (&words)[kResultsWordsMax]) {
    int32_t winners = seat_mask_count(winner_mask & 0xFF);
    if (result_kind == kResultEveryoneLost) {
        words[0] = text_key("Game over");
        return 1;
    }
    if (winners == 0 || every_participant_shares(winner_mask, participant_mask)) {
        words[0] = text_key("It's a draw");
        return 1;
    }
    if (winners == 1 && ui_seat_room_name_key(lowest_seat(winner_mask)) == text_key("You")) {
        words[0] = text_key("You win");
        return 1;
    }
    int32_t n = winner_names(winner_mask & 0xFF, words);
    words[n++] = winners == 1 ? text_key("wins") : text_key("share the win");
    return n;
}

int32_t game_shell_results_outcome(void) {
    using namespace game_shell_state;
    if (terminal_result_kind == kResultFinalScore) {
        if (every_participant_shares(terminal_winner_mask, terminal_participant_mask)) return kOutcomeDraw;
        return ui_mask_has_seat(terminal_winner_mask, viewer_seat) != 0 ? kOutcomeWin : kOutcomeLoss;
    }
    if (terminal_result_kind == kResultFinalRanking) return terminal_winners_outcome(terminal_winner_mask, viewer_seat);
    return terminal_outcome;
}

ResultsBadgeLook results_badge_look(int32_t outcome) {
    switch (outcome) {
        case kOutcomeLoss:
            return {2, 4};
        case kOutcomeDraw:
            return {6, 3};
        default:
            return {5, 13};
    }
}

}  // namespace shell
