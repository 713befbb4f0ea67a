// What one seat is sent of naval grid: its own fleet, the shots both ways
// and its own hits, the sunk masks and the last shot; 56 words and their
// hash. The other fleet is never among them: a seat learns of it only where
// its own shots hit and which ships sank. The hash chains with 43 and wraps
// at 32 bits (unsigned, so the wrap is defined).
#include "guest/games/board/naval_grid.h"
#include "guest/guest_state.h"

namespace board_games {

namespace {

constexpr int32_t kLayoutVersion = 3;
constexpr int32_t kSide = 10;
constexpr int32_t kOwnFleetWord = 8;
constexpr int32_t kShotsReceivedWord = 18;
constexpr int32_t kShotsFiredWord = 28;
constexpr int32_t kHitsWord = 38;

uint32_t u(int32_t value) {
    return static_cast<uint32_t>(value);
}

// Ten row masks of one shooter's marks (`naval_shots` or `naval_hits`) from
// word `first` on.
void write_mark_rows(int32_t *words, int32_t first, const int32_t (&marks)[200], int32_t shooter) {
    for (int32_t row = 0; row < kSide; ++row) {
        int32_t mask = 0;
        for (int32_t column = 0; column < kSide; ++column) {
            if (marks[shooter * kNavalCells + naval_cell_index(column, row)] != 0) mask |= naval_bit(column);
        }
        words[first + row] = mask;
    }
}

}  // namespace

void naval_clear_snapshot(void) {
    for (int32_t &word : naval_snapshot_words) word = 0;
    naval_snapshot_word_count = 0;
}

int32_t naval_view_for_seat(int32_t seat) {
    naval_clear_snapshot();
    if (seat < 0 || seat > 1 || naval_phase == 0) return 0;
    int32_t opponent = 1 - seat;
    int32_t *w = naval_snapshot_words;
    w[0] = naval_phase;
    w[1] = kLayoutVersion;
    w[2] = seat;
    w[3] = naval_current_seat;
    w[4] = naval_winner_seat;
    w[5] = naval_remaining[seat];
    w[6] = naval_remaining[opponent];
    w[7] = kNavalFleetCells;
    for (int32_t row = 0; row < kSide; ++row) w[kOwnFleetWord + row] = naval_ship_rows[seat * kSide + row];
    write_mark_rows(w, kShotsReceivedWord, naval_shots, opponent);
    write_mark_rows(w, kShotsFiredWord, naval_shots, seat);
    write_mark_rows(w, kHitsWord, naval_hits, seat);
    w[48] = naval_sunk_ship_mask[seat];
    w[49] = naval_sunk_ship_mask[opponent];
    w[50] = kLayoutVersion;
    w[51] = naval_reset_identity;
    w[52] = naval_last_shot_sequence;
    w[53] = naval_last_shooter;
    w[54] = naval_last_target;
    w[55] = naval_last_outcome;
    naval_snapshot_word_count = kNavalSnapshotWords;
    return kNavalSnapshotWords;
}

int32_t naval_snapshot_hash(int32_t seat, int32_t revision) {
    int32_t count = naval_view_for_seat(seat);
    if (count == 0) return 0;
    uint32_t h = u(revision) * 31u + u(seat) * 37u + 19u;
    for (int32_t i = 0; i < count; ++i) h = h * 43u + u(naval_snapshot_words[i]);
    return static_cast<int32_t>(h);
}

}  // namespace board_games
