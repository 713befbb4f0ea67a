// The party games' practice bots: every 30th tick of the practice clock,
// after the board bots, the selected party game's bot at seat 1 submits at
// most one command through the seat submitter, as a phone's tap would. The
// choices are simple and deterministic; a refused command is tried again at
// a later step while the game still calls for it.
#include "guest/core/ui/integer_helpers.h"
#include "guest/games/board/go_fish.h"
#include "guest/guest_state.h"
#include "guest/shell/practice_bots.h"
#include "guest/shell/seat_submit.h"

namespace shell {

namespace {

constexpr int32_t kBotSeat = 1;
constexpr int32_t kHostSeat = 0;
constexpr int32_t kPlaying = 1;
constexpr int32_t kWordPicking = 1;
constexpr int32_t kWordSlots = 6;

enum PartyGame : int32_t { kGoFish = 2, kWordMatch = 6, kSketchGuess = 7, kCaptionParty = 8 };

bool session_halted(void) {
    return session::paused != 0 || session::session_ended != 0;
}

}  // namespace

void practice_go_fish_bot_step(void) {
    using board_games::kGoFishRanks;
    if (go_fish_phase != kPlaying || go_fish_current_seat != kBotSeat) return;
    int32_t first = ((practice_party_rank % kGoFishRanks) + kGoFishRanks) % kGoFishRanks;
    for (int32_t i = 0; i < kGoFishRanks; ++i) {
        int32_t rank = (first + i) % kGoFishRanks;
        if (board_games::go_fish_rank_count(kBotSeat, rank) <= 0) continue;
        session_seat_ask_go_fish(kBotSeat, kHostSeat, rank);
        practice_party_rank = (rank + 1) % kGoFishRanks;
        return;
    }
}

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

void practice_party_bot_step(void) {
    if (session_halted()) return;
    switch (selected_game) {
        case kGoFish:
            practice_go_fish_bot_step();
            break;
        case kWordMatch:
            practice_word_match_bot_step();
            break;
        case kSketchGuess:
        case kCaptionParty:
            practice_party_bot_stand_in();
            break;
        default:
            break;
    }
}

}  // namespace shell
