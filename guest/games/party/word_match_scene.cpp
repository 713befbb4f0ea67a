// Word match's scene: the record the renderer draws from, rebuilt before
// every frame from the authoritative game (seat 0's view of it) and the
// presentation's shown scores, words and phase.
#include "guest/core/checked_index.h"
#include "guest/games/party/word_match.h"
#include "guest/games/party/word_match_screen.h"
#include "guest/guest_state.h"

namespace party_games {

namespace {

// Builds the scene in one pass: word_match_sync_presentation clears the record, then refills it
// through the setters, so no field keeps a value from the frame before. Round, timer, prompt and
// masks are read straight from the game, while scores and words are the presentation's and the
// phase passes through word_present_scene_phase. The matched queries look only at the record, so
// their answers are as recent as the last sync.
constexpr int32_t kViewer = 0;
// Bits 0 and 1, so seats 0 and 1 count as active until a usable mask arrives.
constexpr int32_t kDefaultActiveMask = 3;

bool seat_in_range(int32_t seat) {
    return seat >= 0 && seat < kWordSeats;
}

// Seat 0's pick as a choice id, -1 before it picks.
int32_t own_choice(void) {
    // The lock holds a slot, not an id. An out-of-range slot has to be caught here, because
    // word_match_choice_id would answer 0 for it instead of -1.
    int32_t slot = word_match_locked_choice[kViewer];
    return slot >= 0 && slot < kWordSlots ? word_match_choice_id(slot) : -1;
}

int32_t active_mask(void) {
    int32_t mask = 0;
    for (int32_t seat = 0; seat < kWordSeats; ++seat) {
        // Seats 0 and 2 active give 1 | 4 = 5.
        if (word_match_active[seat] != 0) mask |= 1 << seat;
    }
    return mask;
}

}  // namespace

void word_scene_reset(void) {
    // Viewer, prompt and own pick are cleared to -1 because 0 is a real seat and a real prompt.
    word_scene_set_status(0, -1, 0, 0, -1, 0, 0, -1);
    word_scene_reveal_seconds = 0;
    word_scene_winners = 0;
    word_scene_ready = 0;
    word_scene_can_rematch = 0;
    word_scene_active_mask = kDefaultActiveMask;
    for (int32_t slot = 0; slot < kWordSlots; ++slot) word_scene_choice_ids[slot] = 0;
    for (int32_t seat = 0; seat < kWordSeats; ++seat) {
        word_scene_scores[seat] = 0;
        word_scene_revealed[seat] = -1;
    }
}

void word_scene_set_status(int32_t phase, int32_t viewer, int32_t round, int32_t seconds, int32_t prompt,
                           int32_t submitted_mask, int32_t submitted_count, int32_t own) {
    word_scene_phase = phase;
    word_scene_viewer = viewer;
    word_scene_round = round;
    word_scene_seconds = seconds;
    word_scene_prompt = prompt;
    word_scene_submitted_mask = submitted_mask;
    word_scene_submitted_count = submitted_count;
    word_scene_own_choice = own;
}

void word_scene_set_reveal_seconds(int32_t seconds) {
    word_scene_reveal_seconds = seconds;
}

void word_scene_set_choice(int32_t slot, int32_t choice_id) {
    guest::checked_set(word_scene_choice_ids, slot, choice_id);
}

void word_scene_set_seat(int32_t seat, int32_t score, int32_t word) {
    if (!seat_in_range(seat)) return;
    word_scene_scores[seat] = score;
    word_scene_revealed[seat] = word;
}

void word_scene_set_result(int32_t winners, int32_t ready, int32_t can_rematch) {
    word_scene_winners = winners;
    word_scene_ready = ready != 0 ? 1 : 0;
    word_scene_can_rematch = can_rematch != 0 ? 1 : 0;
}

void word_scene_set_active_mask(int32_t mask) {
    // One bit for each of the eight seats. A refused mask leaves the old value: with no seat
    // active the sync passes 0, and the default from the reset stays.
    if (mask >= 1 && mask <= 255) word_scene_active_mask = mask;
}

int32_t word_scene_mask_has_seat(int32_t mask, int32_t seat) {
    if (!seat_in_range(seat) || mask < 0) return 0;
    return (mask >> seat) & 1;
}

namespace {

// 1 when the word is shown for more than one seat.
int32_t shown_by_several(int32_t id) {
    // Unrevealed seats hold -1, so without this test two of them would count as a match.
    if (id < 1) return 0;  // no word
    int32_t seats = 0;
    for (int32_t seat = 0; seat < kWordSeats; ++seat) {
        if (word_scene_revealed[seat] == id) seats += 1;
    }
    // The count includes the asking viewer's own seat, so a match needs at least two.
    return seats > 1 ? 1 : 0;
}

}  // namespace

int32_t word_scene_choice_matched(int32_t slot) {
    return shown_by_several(guest::checked_get(word_scene_choice_ids, slot));  // 0 outside the grid
}

int32_t word_scene_viewer_matched(void) {
    return word_scene_viewer >= 0 && word_scene_viewer < kWordSeats
               ? shown_by_several(word_scene_revealed[word_scene_viewer])
               : 0;
}

void word_match_sync_presentation(void) {
    // Must come first, since word_scene_set_active_mask may keep what it finds.
    word_scene_reset();
    word_scene_set_status(word_present_scene_phase(word_match_phase), kViewer, word_match_round_index + 1,
                          word_match_remaining_seconds, word_match_prompt_id, word_match_submitted_mask,
                          word_match_submitted_count, own_choice());
    word_scene_set_reveal_seconds(word_match_reveal_seconds);
    for (int32_t slot = 0; slot < kWordSlots; ++slot) word_scene_set_choice(slot, word_match_choice_id(slot));
    for (int32_t seat = 0; seat < kWordSeats; ++seat) {
        word_scene_set_seat(seat, word_present_scores[seat], word_present_revealed[seat]);
    }
    // Rematch depends on the game's own phase 3, not on the phase the record shows.
    word_scene_set_result(word_match_winners_mask, 1, word_match_phase == 3 ? 1 : 0);
    word_scene_set_active_mask(active_mask());
}

}  // namespace party_games
