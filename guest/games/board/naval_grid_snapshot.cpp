// What one seat is sent of naval grid: its own fleet, the shots both ways
// and its own hits, the sunk masks and the last shot; 56 words and their
// hash. The other fleet is never among them: a seat learns of it only where
// its own shots hit and which ships sank. The hash chains with 43 and wraps
// at 32 bits (unsigned, so the wrap is defined).
#include "guest/games/board/naval_grid.h"
#include "guest/guest_state.h"

namespace board_games {

namespace {

uint32_t u(int32_t value) {
    return static_cast<uint32_t>(value);
}

// Ten row masks of one shooter's marks (`naval_shots` or `naval_hits`) from
// word `first` on.
void write_mark_rows(int32_t *words, int32_t first, const int32_t (&marks)[200], int32_t shooter) {
    for (int32_t row = 0; row < kNavalSide; ++row) {
        int32_t mask = 0;
        for (int32_t column = 0; column < kNavalSide; ++column) {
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
    w[kNavalViewPhase] = naval_phase;
    w[kNavalViewLayout] = kNavalLayoutVersion;
    w[kNavalViewSeat] = seat;
    w[kNavalViewCurrent] = naval_current_seat;
    w[kNavalViewWinner] = naval_winner_seat;
    w[kNavalViewOwnRemaining] = naval_remaining[seat];
    w[kNavalViewEnemyRemaining] = naval_remaining[opponent];
    w[kNavalViewFleetCells] = kNavalFleetCells;
    for (int32_t row = 0; row < kNavalSide; ++row) {
        w[kNavalViewOwnRows + row] = naval_ship_rows[seat * kNavalSide + row];
    }
    write_mark_rows(w, kNavalViewReceivedRows, naval_shots, opponent);
    write_mark_rows(w, kNavalViewTargetRows, naval_shots, seat);
    write_mark_rows(w, kNavalViewHitRows, naval_hits, seat);
    w[kNavalViewOwnSunk] = naval_sunk_ship_mask[seat];
    w[kNavalViewEnemySunk] = naval_sunk_ship_mask[opponent];
    w[kNavalViewLayoutAgain] = kNavalLayoutVersion;
    w[kNavalViewGameNumber] = naval_reset_identity;
    w[kNavalViewShotCount] = naval_last_shot_sequence;
    w[kNavalViewLastShooter] = naval_last_shooter;
    w[kNavalViewLastTarget] = naval_last_target;
    w[kNavalViewLastOutcome] = naval_last_outcome;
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
