// Pocket provinces' view: the 32 words a seat's phone gets (the map as one
// word per cell) and their hash. Scores are never sent, only the winners.
#include "guest/games/family/pocket_provinces.h"
#include "guest/guest_state.h"

namespace family_games {

namespace {

constexpr int32_t kViewerWord = 2;
constexpr int32_t kFirstCellWord = 16;

// Terrain + 1 (1..3) for a free cell; 5 + 12 × terrain + 3 × owner + tile
// (5..40) for a claimed one.
int32_t cell_word(int32_t cell) {
    int32_t terrain = pocket_provinces_terrain[cell];
    int32_t owner = pocket_provinces_owner[cell];
    if (owner == -1) return terrain + 1;
    return 5 + 12 * terrain + 3 * owner + pocket_provinces_tile[cell];
}

// Skips the viewer's word, so every seat of one revision gets one hash.
int32_t hash_snapshot(int32_t revision) {
    int32_t h = revision * 31 + 17;
    for (int32_t i = 0; i < kPocketViewWords; ++i) {
        if (i != kViewerWord) h = h * 43 + pocket_provinces_snapshot_words[i];
    }
    return h;
}

}  // namespace

int32_t pocket_provinces_build_snapshot(int32_t viewer_seat, int32_t revision) {
    if (revision != pocket_provinces_revision) return 0;
    if (pocket_provinces_mask_has_bit(pocket_provinces_active_mask, viewer_seat) == 0) {
        pocket_provinces_snapshot_word_count = 0;
        pocket_provinces_snapshot_hash = 0;
        return 0;
    }
    int32_t *words = pocket_provinces_snapshot_words;
    words[0] = 1;
    words[1] = pocket_provinces_phase == 2 ? 2 : 1;
    words[kViewerWord] = viewer_seat;
    words[3] = pocket_provinces_active_mask;
    words[4] = pocket_provinces_active_count;
    words[5] = pocket_provinces_current_seat;
    words[6] = pocket_provinces_round;
    words[7] = 3;
    words[8] = pocket_provinces_variant;
    words[9] = pocket_provinces_objective_cell;
    words[10] = pocket_provinces_winner_mask;
    words[11] = pocket_provinces_revision;
    words[12] = pocket_provinces_last_seat;
    words[13] = pocket_provinces_last_cell;
    words[14] = pocket_provinces_last_tile;
    words[15] = pocket_provinces_seed;
    for (int32_t cell = 0; cell < kPocketCells; ++cell) words[kFirstCellWord + cell] = cell_word(cell);

    pocket_provinces_snapshot_word_count = kPocketViewWords;
    pocket_provinces_snapshot_hash = hash_snapshot(pocket_provinces_revision);
    return kPocketViewWords;
}

}  // namespace family_games
