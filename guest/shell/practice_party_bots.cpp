// The practice bots of the party games. Each looks at its game's state and,
// when the bot's seat has something to do, submits one command through the
// seat submitter exactly as a player's tap does; it never changes the game
// itself. A refused command is simply tried again at a later step.
#include "guest/core/ui/integer_helpers.h"
#include "guest/guest_state.h"
#include "guest/shell/practice_bots.h"
#include "guest/shell/seat_submit.h"

namespace shell {

namespace {

constexpr int32_t kBotSeat = 1;
constexpr int32_t kWordMatch = 6;
constexpr int32_t kWordPicking = 1;
constexpr int32_t kWordSlots = 6;

bool session_halted(void) {
    return session::paused != 0 || session::session_ended != 0;
}

}  // namespace

// Once per round, while the words are open and the bot has not picked: the
// slot moves on with the prompt and the round, so the bot's word changes
// from round to round.
void practice_word_match_bot_step(void) {
    if (session_halted() || selected_game != kWordMatch || word_match_phase != kWordPicking) return;
    if (word_match_mask_has_seat(word_match_submitted_mask, kBotSeat) != 0) return;
    int64_t turn = int64_t{word_match_prompt_id} + word_match_round_index;
    int32_t slot = static_cast<int32_t>((turn % kWordSlots + kWordSlots) % kWordSlots);
    session_seat_word_choice(kBotSeat, slot);
}

}  // namespace shell
