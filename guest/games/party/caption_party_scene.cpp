// Caption party's scene record, the only input of its renderer: staged
// straight from the authoritative game for one seat (hiding other seats'
// hands and the authors until the results), handed to the presentation, and
// filled back from the presentation's shown copy for drawing.
#include "guest/games/party/caption_party.h"
#include "guest/games/party/caption_party_copies.h"
#include "guest/games/party/caption_party_screen.h"
#include "guest/guest_state.h"

namespace party_games {

// A negative mask counts as empty, so the right shift never works on a negative number. The shift
// binds before the `&`: mask 5 with seat 2 gives 5 >> 2 = 1, and 1 & 1 = 1.
int32_t caption_scene_mask_has_seat(int32_t mask, int32_t seat) {
    if (mask < 0 || seat < 0 || seat >= kCaptionSeats) return 0;
    return (mask >> seat & 1) != 0 ? 1 : 0;
}

// Stops at n = 30 because bit 31 is the sign bit of the result. Any other n gives 0, which adds no
// bit when it is OR-ed into a mask.
int32_t caption_scene_pow2(int32_t n) {
    return n >= 0 && n < 31 ? static_cast<int32_t>(1u << n) : 0;
}

// Mask 11 (bits 0, 1 and 3) gives 3. Bits at kCaptionSeats and above are not counted, and a
// negative mask gives 0.
int32_t caption_scene_count_seats(int32_t mask) {
    int32_t count = 0;
    for (int32_t s = 0; s < kCaptionSeats; ++s) count += caption_scene_mask_has_seat(mask, s);
    return count;
}

// The fields set one by one after the clear are the same ones caption_scene_from_present fills by
// hand after its copy. A new field of that kind has to be set here, in caption_scene_stage and
// there.
void caption_scene_reset(void) {
    caption_copy_clear(caption_copy_scene());
    caption_scene_hand_visible_count = 0;
    caption_scene_entry_visible_count = 0;
    caption_scene_pending_kind = kCaptionPendingNone;
    caption_scene_pending_slot = -1;
    caption_scene_spotlight_entry = -1;
    caption_scene_score_progress = 0;
    caption_scene_ready = 0;
    caption_scene_can_rematch = 0;
}

// Reads the game and writes only the scene. It returns 1 once the scene is ready; a viewer out of
// range or not playing gets 0 and an emptied scene, so no earlier viewer's hand stays in it.
int32_t caption_scene_stage(int32_t viewer, int32_t can_rematch) {
    if (viewer < 0 || viewer >= kCaptionSeats || caption_party_active[viewer] == 0) {
        caption_scene_reset();
        return 0;
    }
    // Phases 2 to 4 pass through and any other value is staged as 1, which keeps authors and votes
    // hidden below.
    int32_t phase = caption_party_phase >= 2 && caption_party_phase <= 4 ? caption_party_phase : 1;
    int32_t entries = caption_party_entry_count;
    if (entries < 0) entries = 0;
    if (entries > kCaptionMaxEntries) entries = kCaptionMaxEntries;
    caption_scene_phase = phase;
    caption_scene_viewer = viewer;
    caption_scene_active_mask = caption_party_active_mask;
    caption_scene_active_count = caption_party_active_count;
    caption_scene_round = caption_party_round_index + 1;
    caption_scene_prompt = caption_party_prompt_id;
    caption_scene_seconds = caption_party_remaining_seconds;
    caption_scene_submitted_mask = caption_party_submitted_mask;
    caption_scene_voted_mask = caption_party_voted_mask;
    caption_scene_own_choice = caption_party_choice[viewer];
    // Besides an entry or -1 this can be kCaptionVoteGivenBack, set when the author of the chosen
    // caption left during the vote.
    caption_scene_own_vote = caption_party_vote_entry[viewer];
    // During the vote this still counts the places emptied by authors who left; their card is -1.
    caption_scene_entry_count = caption_party_entry_count;
    caption_scene_hand_visible_count = kCaptionHandCards;
    caption_scene_entry_visible_count = caption_party_entry_count;
    caption_scene_winners = caption_party_winners_mask;
    caption_scene_winning_entries = caption_party_round_winning_entry_mask;
    // Same layout as the deal writes: viewer 2 reads cards 8 to 11.
    for (int32_t p = 0; p < kCaptionHandCards; ++p) caption_scene_hand[p] = caption_party_hand_cards[4 * viewer + p];
    for (int32_t s = 0; s < kCaptionSeats; ++s) caption_scene_scores[s] = caption_party_scores[s];
    bool results = phase > 2;
    caption_scene_own_entry = -1;
    for (int32_t e = 0; e < kCaptionMaxEntries; ++e) {
        caption_scene_entry_cards[e] = caption_party_entry_card[e];
        caption_scene_entry_authors[e] = results ? caption_party_entry_author[e] : -1;
        caption_scene_entry_votes[e] = results ? caption_party_entry_votes[e] : 0;
        // Compares with the game's author, not the scene's, which is still -1 during the vote; so
        // viewers can recognise their own caption before the results.
        if (e < entries && caption_scene_own_entry < 0 && caption_party_entry_author[e] == viewer) {
            caption_scene_own_entry = e;
        }
    }
    caption_scene_ready = 1;
    caption_scene_can_rematch = can_rematch != 0 ? 1 : 0;
    caption_scene_pending_kind = kCaptionPendingNone;
    caption_scene_pending_slot = -1;
    caption_scene_spotlight_entry = -1;
    caption_scene_score_progress = 0;
    return 1;
}

// Passes on whatever the last stage left in the scene. The visible counts, pending choice,
// spotlight and score progress are not sent, as the presentation supplies its own in
// caption_scene_from_present.
void caption_scene_to_present(void) {
    caption_present_stage_fields(caption_scene_phase, caption_scene_viewer, caption_scene_active_mask,
                                 caption_scene_active_count, caption_scene_round, caption_scene_prompt,
                                 caption_scene_seconds, caption_scene_submitted_mask, caption_scene_voted_mask,
                                 caption_scene_own_choice, caption_scene_own_vote, caption_scene_entry_count,
                                 caption_scene_own_entry, caption_scene_winners, caption_scene_winning_entries, 0);
    for (int32_t p = 0; p < kCaptionHandCards; ++p) caption_present_stage_hand_card(p, caption_scene_hand[p]);
    for (int32_t s = 0; s < kCaptionSeats; ++s) caption_present_stage_score(s, caption_scene_scores[s]);
    for (int32_t e = 0; e < kCaptionMaxEntries; ++e) {
        caption_present_stage_entry(e, caption_scene_entry_cards[e], caption_scene_entry_authors[e],
                                    caption_scene_entry_votes[e]);
    }
}

// The render entry passes the host's seat, 0, which is also "no rematch
// offered here": the in-game shell's results card offers the rematch.
int32_t caption_scene_from_present(int32_t can_rematch) {
    // Returning 0 here leaves the scene as it was, unlike a refused stage, which resets it.
    if (caption_present_has_identity == 0 || caption_present_viewer < 0) return 0;
    caption_copy_assign(caption_copy_scene(), caption_copy_shown());
    // These replace the values caption_scene_stage set, where the whole hand and all entries are
    // visible at once and nothing is pending.
    caption_scene_hand_visible_count = caption_present_hand_visible_count;
    caption_scene_entry_visible_count = caption_present_entry_visible_count;
    caption_scene_pending_kind = caption_present_pending_kind;
    caption_scene_pending_slot = caption_present_pending_slot;
    caption_scene_spotlight_entry = caption_present_spotlight_entry;
    caption_scene_score_progress = caption_present_score_progress;
    caption_scene_ready = 1;
    caption_scene_can_rematch = can_rematch != 0 ? 1 : 0;
    return 1;
}

}  // namespace party_games
