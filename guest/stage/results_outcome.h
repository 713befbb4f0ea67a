// How a finished room game ended, told the same way wherever the host's
// screen tells it: who won, in the names the whole room uses (the phones'
// pages included), and the host's own outcome, whose badge the results card
// and the top bar's pill show.
#pragma once

#include <cstdint>

namespace shell {

// Enough for the longest line: eight names, seven separators and the verb.
inline constexpr int32_t kResultsWordsMax = 16;

// Who won as a line of texts, naming seats by ui_seat_room_name_key: "Red"
// "wins" ("You win" against bots); a win some of the participants share while the others lost "Host"
// "and" "Red" "share the win" (earlier names set apart by ","); "It's a
// draw" when nobody won or every participant shares the win, as the
// phones' pages say it; "Game over" when everyone lost. Returns the number
// of texts written.
int32_t results_winner_words(int32_t result_kind, int32_t winner_mask, int32_t participant_mask,
                             uint32_t (&words)[kResultsWordsMax]);

// The viewer's own outcome (SeatOutcome) at the results, from the shell's
// terminal copies. A final score has no outcome of its own: its winners
// won, every other seat lost, and when every participant is a winner it is
// a draw. A final ranking's outcome follows its winners
// as a party game's does; any other result is the flow's outcome.
int32_t game_shell_results_outcome(void);

struct ResultsBadgeLook {
    int32_t tone, icon;
};

// An outcome's badge: a loss the star on cyan, a draw the check on mint,
// a win (or no outcome) the trophy on gold.
ResultsBadgeLook results_badge_look(int32_t outcome);

}  // namespace shell
