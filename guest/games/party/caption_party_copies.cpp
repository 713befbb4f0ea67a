// The four copies of caption party's presented record, as pointers to their
// globals.
#include "guest/games/party/caption_party_copies.h"

#include "guest/games/party/caption_party_screen.h"
#include "guest/guest_state.h"

namespace party_games {

// Returns only addresses, so a call copies no game data and a write through the result changes the
// globals at once. The scalar pointers must stand in the order of CaptionField: all are int32_t
// pointers, so two swapped entries would still compile and send values to the wrong field. The
// last slot, kCapWinningAuthors, is null here.
CaptionCopy caption_copy_scene(void) {
    return {{&caption_scene_phase, &caption_scene_viewer, &caption_scene_active_mask, &caption_scene_active_count,
             &caption_scene_round, &caption_scene_prompt, &caption_scene_seconds, &caption_scene_submitted_mask,
             &caption_scene_voted_mask, &caption_scene_own_choice, &caption_scene_own_vote,
             &caption_scene_entry_count, &caption_scene_own_entry, &caption_scene_winners,
             &caption_scene_winning_entries, nullptr},
            caption_scene_hand,
            caption_scene_scores,
            caption_scene_entry_cards,
            caption_scene_entry_authors,
            caption_scene_entry_votes};
}

// The same globals that the caption_present_stage_ setters write one by one, so a fill through
// this view and one through the setters overwrite each other.
CaptionCopy caption_copy_staged(void) {
    return {{&caption_present_staged_phase, &caption_present_staged_viewer, &caption_present_staged_active_mask,
             &caption_present_staged_active_count, &caption_present_staged_round, &caption_present_staged_prompt,
             &caption_present_staged_seconds, &caption_present_staged_submitted_mask,
             &caption_present_staged_voted_mask, &caption_present_staged_own_choice,
             &caption_present_staged_own_vote, &caption_present_staged_entry_count,
             &caption_present_staged_own_entry, &caption_present_staged_winners,
             &caption_present_staged_winning_entries, &caption_present_staged_winning_authors},
            caption_present_staged_hand,
            caption_present_staged_scores,
            caption_present_staged_entry_cards,
            caption_present_staged_entry_authors,
            caption_present_staged_entry_votes};
}

// The target's old phase, round, own choice and own vote must be read before this copy is
// assigned, since the change is judged against them.
CaptionCopy caption_copy_target(void) {
    return {{&caption_present_target_phase, &caption_present_target_viewer, &caption_present_target_active_mask,
             &caption_present_target_active_count, &caption_present_target_round, &caption_present_target_prompt,
             &caption_present_target_seconds, &caption_present_target_submitted_mask,
             &caption_present_target_voted_mask, &caption_present_target_own_choice,
             &caption_present_target_own_vote, &caption_present_target_entry_count,
             &caption_present_target_own_entry, &caption_present_target_winners,
             &caption_present_target_winning_entries, &caption_present_target_winning_authors},
            caption_present_target_hand,
            caption_present_target_scores,
            caption_present_target_entry_cards,
            caption_present_target_entry_authors,
            caption_present_target_entry_votes};
}

// Between two full assignments refresh_counters writes some of these fields directly, so the round
// or prompt here can be newer than the phase, hand and captions.
CaptionCopy caption_copy_shown(void) {
    return {{&caption_present_phase, &caption_present_viewer, &caption_present_active_mask,
             &caption_present_active_count, &caption_present_round, &caption_present_prompt, &caption_present_seconds,
             &caption_present_submitted_mask, &caption_present_voted_mask, &caption_present_own_choice,
             &caption_present_own_vote, &caption_present_entry_count, &caption_present_own_entry,
             &caption_present_winners, &caption_present_winning_entries, &caption_present_winning_authors},
            caption_present_hand,
            caption_present_scores,
            caption_present_entry_cards,
            caption_present_entry_authors,
            caption_present_entry_votes};
}

// Both views are const, but only their pointers are; the globals behind `to` are overwritten.
void caption_copy_assign(const CaptionCopy &to, const CaptionCopy &from) {
    for (int32_t f = 0; f < kCapFieldCount; ++f) {
        // A field missing in the source becomes 0 instead of keeping its old value: from the scene
        // to the staged copy, the winning authors end as 0. A field missing in the destination is
        // skipped.
        if (to.field[f] != nullptr) *to.field[f] = from.field[f] != nullptr ? *from.field[f] : 0;
    }
    for (int32_t p = 0; p < kCaptionHandCards; ++p) to.hand[p] = from.hand[p];
    for (int32_t s = 0; s < kCaptionSeats; ++s) to.scores[s] = from.scores[s];
    // All slots are copied whatever the entry count, so going from five captions to three leaves
    // none of the old ones in slots 3 and 4.
    for (int32_t e = 0; e < kCaptionMaxEntries; ++e) {
        to.entry_cards[e] = from.entry_cards[e];
        to.entry_authors[e] = from.entry_authors[e];
        to.entry_votes[e] = from.entry_votes[e];
    }
}

// Leaves the scalars alone, which lets the reset use it by itself on the target.
void caption_copy_clear_arrays(const CaptionCopy &copy) {
    for (int32_t p = 0; p < kCaptionHandCards; ++p) copy.hand[p] = -1;
    for (int32_t s = 0; s < kCaptionSeats; ++s) copy.scores[s] = 0;
    for (int32_t e = 0; e < kCaptionMaxEntries; ++e) {
        // Card 0 or author 0 would count as real, as the readers test for values of 0 and up; -1
        // means none.
        copy.entry_cards[e] = -1;
        copy.entry_authors[e] = -1;
        copy.entry_votes[e] = 0;
    }
}

// The -1 fields are set after the loop, which would otherwise zero them, and without a null check,
// so each copy must have these five.
void caption_copy_clear(const CaptionCopy &copy) {
    for (int32_t f = 0; f < kCapFieldCount; ++f) {
        if (copy.field[f] != nullptr) *copy.field[f] = 0;
    }
    *copy.field[kCapViewer] = -1;
    *copy.field[kCapPrompt] = -1;
    *copy.field[kCapOwnChoice] = -1;
    *copy.field[kCapOwnVote] = -1;
    *copy.field[kCapOwnEntry] = -1;
    caption_copy_clear_arrays(copy);
}

}  // namespace party_games
