// What one seat is sent of go fish: its own hand by rank, and of every other
// seat only hand sizes, books, whether it plays and whether its phone is
// gone; 49 words and their hash, which chains with 43 and wraps at 32 bits
// (unsigned, so the wrap is defined).
#include "guest/games/board/go_fish.h"
#include "guest/guest_state.h"
#include "guest/stage/seats.h"

namespace board_games {

namespace {

constexpr int32_t kLayoutVersion = 1;
constexpr int32_t kSeats = 8;
constexpr int32_t kFirstRankWord = 4;
constexpr int32_t kFirstSeatWord = 19;

uint32_t u(int32_t value) {
    return static_cast<uint32_t>(value);
}

}  // namespace

int32_t go_fish_build_snapshot(int32_t seat) {
    for (int32_t &word : go_fish_snapshot_words) word = 0;
    go_fish_snapshot_word_count = 0;
    if (seat < 0 || seat >= kSeats || go_fish_active[seat] == 0) return 0;
    int32_t *w = go_fish_snapshot_words;
    w[0] = kLayoutVersion;
    w[1] = go_fish_phase == 1 || go_fish_phase == 2 ? go_fish_phase : 0;
    w[2] = go_fish_current_seat;
    w[3] = kGoFishDeckSize - go_fish_deck_cursor;
    for (int32_t rank = 0; rank < kGoFishRanks; ++rank) w[kFirstRankWord + rank] = go_fish_rank_count(seat, rank);
    w[17] = go_fish_books[seat];
    w[18] = go_fish_hand_sizes[seat];
    for (int32_t s = 0; s < kSeats; ++s) {
        w[kFirstSeatWord + 3 * s] = go_fish_hand_sizes[s];
        w[kFirstSeatWord + 3 * s + 1] = go_fish_books[s];
        w[kFirstSeatWord + 3 * s + 2] = go_fish_active[s] != 0 ? 1 : 0;
    }
    w[43] = go_fish_last_public_action;
    w[44] = go_fish_winners_mask;
    w[45] = go_fish_active_mask;
    w[46] = go_fish_active_count;
    w[47] = go_fish_total_books;
    w[48] = shell::session_away_word(go_fish_active_mask);
    go_fish_snapshot_word_count = kGoFishSnapshotWords;
    return kGoFishSnapshotWords;
}

int32_t go_fish_snapshot_hash(int32_t seat, int32_t revision) {
    go_fish_build_snapshot(seat);
    uint32_t h = u(revision) * 31u + u(seat) * 37u + 23u;
    for (int32_t i = 0; i < kGoFishSnapshotWords; ++i) h = h * 43u + u(go_fish_snapshot_words[i]);
    return static_cast<int32_t>(h);
}

}  // namespace board_games
