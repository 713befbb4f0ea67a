// Pantry patterns' view: the 48 words a seat's phone gets and their hash.
#include "guest/games/family/pantry_patterns.h"
#include "guest/guest_state.h"

namespace family_games {

namespace {

// Copies the game's globals into a fixed array of words for one viewer and hashes the result. The
// request must name the current revision and a seat in the game, or it gets 0. Lanes and sequences
// are packed into single words on the way. The hash comes last, since it reads the finished array,
// and it leaves out the one word that differs between viewers.
constexpr int32_t kViewerWord = 2;
// The blocks follow each other without gaps: lanes in 20..37, scores in 38..43, sequence pairs in
// 44..46.
constexpr int32_t kFirstLaneWord = 20;
constexpr int32_t kFirstScoreWord = 38;
constexpr int32_t kFirstSequenceWord = 44;

// shape × 9 + colour × 3 + mark for a filled lane, 0 for an empty one.
int32_t lane_code(int32_t lane) {
    // Lanes fill in order, so the move count separates filled from empty. Marks start at 1, so a
    // filled lane never codes as 0: shape 1, colour 2, mark 3 gives 9 + 6 + 3 = 18.
    if (lane >= pantry_patterns_move_count) return 0;
    return pantry_patterns_lane_shape[lane] * 9 + pantry_patterns_lane_color[lane] * 3 + pantry_patterns_lane_mark[lane];
}

// Two seats' last processed sequences in one word: first × 1000 + second.
int32_t sequence_pair(int32_t first_seat) {
    // Sequences 12 and 7 become 12007; the two can be read back apart while the second stays below
    // 1000.
    return pantry_patterns_last_processed_sequence[first_seat] * 1000 +
           pantry_patterns_last_processed_sequence[first_seat + 1];
}

// Skips the viewer's word, so every viewer of one revision gets one hash.
int32_t hash_snapshot(int32_t revision) {
    // Seeded with the revision, then multiplied before each word is added, so the order of the
    // words counts as well as their values.
    int32_t h = revision * 31 + 17;
    for (int32_t i = 0; i < kPantryViewWords; ++i) {
        if (i != kViewerWord) h = h * 43 + pantry_patterns_snapshot_words[i];
    }
    pantry_patterns_snapshot_hash = h;
    return h;
}

}  // namespace

int32_t pantry_patterns_build_snapshot(int32_t viewer_seat, int32_t revision) {
    // Tested before anything is written, so the previous view, its count and its hash all survive
    // a stale request.
    if (revision != pantry_patterns_revision) return 0;
    if (!pantry_patterns_seat_in_mask(pantry_patterns_active_mask, viewer_seat)) {
        pantry_patterns_snapshot_word_count = 0;
        pantry_patterns_snapshot_hash = 0;
        return 0;
    }
    int32_t *words = pantry_patterns_snapshot_words;
    words[0] = 1;
    words[1] = pantry_patterns_phase == 2 ? 2 : 1;
    words[kViewerWord] = viewer_seat;
    words[3] = pantry_patterns_active_mask;
    words[4] = pantry_patterns_active_count;
    words[5] = pantry_patterns_current_seat;
    words[6] = pantry_patterns_round;
    words[7] = 3;
    words[8] = pantry_patterns_variant;
    words[9] = pantry_patterns_cooperative;
    words[10] = pantry_patterns_winner_mask;
    words[11] = pantry_patterns_revision;
    words[12] = pantry_patterns_move_count;
    words[13] = pantry_patterns_max_moves;
    words[14] = pantry_patterns_last_seat;
    words[15] = pantry_patterns_last_position;
    words[16] = pantry_patterns_last_choice;
    words[17] = pantry_patterns_repairs;
    words[18] = pantry_patterns_seed;
    words[19] = 0;
    for (int32_t lane = 0; lane < kPantryLanes; ++lane) words[kFirstLaneWord + lane] = lane_code(lane);
    for (int32_t seat = 0; seat < kPantrySeats; ++seat) words[kFirstScoreWord + seat] = pantry_patterns_scores[seat];
    // Pairs 0, 1 and 2 start at seats 0, 2 and 4.
    for (int32_t pair = 0; pair < 3; ++pair) words[kFirstSequenceWord + pair] = sequence_pair(pair * 2);
    words[47] = pantry_patterns_move_count;

    pantry_patterns_snapshot_word_count = kPantryViewWords;
    hash_snapshot(revision);
    return kPantryViewWords;
}

}  // namespace family_games
