// The party games' practice bots: every 30th tick of the practice clock,
// after the board bots, the selected party game's bot at seat 1 submits at
// most one command through the seat submitter, as a phone's tap would. The
// choices are simple and deterministic; a refused command is tried again at
// a later step while the game still calls for it.
#include "guest/core/ui/integer_helpers.h"
#include "guest/games/board/go_fish.h"
#include "guest/games/party/caption_party.h"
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
constexpr int32_t kCaptionChoosing = 1;
constexpr int32_t kCaptionVoting = 2;
constexpr int32_t kCaptionHand = 4;

enum PartyGame : int32_t { kGoFish = 2, kWordMatch = 6, kSketchGuess = 7, kCaptionParty = 8 };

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
    if (practice_session_halted() || selected_game != kWordMatch || word_match_phase != kWordPicking) return;
    if (word_match_mask_has_seat(word_match_submitted_mask, kBotSeat) != 0) return;
    int64_t turn = int64_t{word_match_prompt_id} + word_match_round_index;
    int32_t slot = static_cast<int32_t>((turn % kWordSlots + kWordSlots) % kWordSlots);
    session_seat_word_choice(kBotSeat, slot);
}

// Caption party: once per phase, the bot submits hand position prompt mod 4,
// then votes for the first caption that does not hold the card it submitted
// (entry 0 when it submitted none); when every caption holds its card it
// sends no vote.
void practice_caption_bot_step(void) {
    if (practice_session_halted() || selected_game != kCaptionParty) return;
    if (caption_party_phase == kCaptionChoosing) {
        if (party_games::caption_party_mask_has_seat(caption_party_submitted_mask, kBotSeat) != 0) return;
        int32_t position = ((caption_party_prompt_id % kCaptionHand) + kCaptionHand) % kCaptionHand;
        session_seat_caption_card(kBotSeat, position);
        return;
    }
    if (caption_party_phase != kCaptionVoting) return;
    if (party_games::caption_party_mask_has_seat(caption_party_voted_mask, kBotSeat) != 0) return;
    int32_t choice = caption_party_choice[kBotSeat];
    bool chose = choice >= 0 && choice < kCaptionHand;
    int32_t own_card = chose ? caption_party_hand_cards[kCaptionHand * kBotSeat + choice] : -1;
    int32_t count = caption_party_entry_count < 8 ? caption_party_entry_count : 8;
    for (int32_t entry = 0; entry < count; ++entry) {
        if (caption_party_entry_card[entry] == own_card) continue;
        session_seat_caption_vote(kBotSeat, entry);
        return;
    }
}

void practice_party_bot_step(void) {
    if (practice_session_halted()) return;
    switch (selected_game) {
        case kGoFish:
            practice_go_fish_bot_step();
            break;
        case kWordMatch:
            practice_word_match_bot_step();
            break;
        case kCaptionParty:
            practice_caption_bot_step();
            break;
        case kSketchGuess:
            practice_sketch_bot_step();
            break;
        default:
            break;
    }
}

}  // namespace shell
