// Go fish's rules: the seeded deck and its shuffle, the deal, the ask with
// its checks, fishing from the pond, books, turn order, the end of the game
// and its winners (every seat with the most books). A seat whose phone is
// gone keeps its cards and books but is passed over in the turn order until
// it is back; with no other seat's phone left, the game ends on the books.
#include "guest/core/checked_index.h"
#include "guest/games/board/go_fish.h"
#include "guest/guest_state.h"
#include "guest/stage/seats.h"

namespace board_games {

namespace {

enum Phase : int32_t { kIdle = 0, kPlaying = 1, kFinished = 2 };

enum Result : int32_t {
    kAccepted = 0,
    kNotYourTurn = 9,
    kBadRank = 11,
    kGameOver = 12,
    kBadTarget = 13,
    kRankNotHeld = 14,
};

constexpr int32_t kSeats = 8;
constexpr int32_t kBookSize = 4;
constexpr int32_t kAskCode = 100000;
constexpr int32_t kLuckyFishCode = 200000;
constexpr int32_t kFishCode = 210000;
constexpr int32_t kDryPondCode = 220000;
constexpr int32_t kLuckyBookCode = 230000;

bool seat_in_range(int32_t seat) {
    return seat >= 0 && seat < kSeats;
}

bool seat_plays(int32_t seat) {
    return seat_in_range(seat) && guest::checked_get(go_fish_active, seat) != 0;
}

// The seat's phone has gone: the room holds its seat, but no ask can come
// from it until it is back.
bool seat_away(int32_t seat) {
    return shell::seat_mask_has(shell::session_gone_mask(), seat) != 0;
}

// Playing seats that could still ask: those whose phone is there.
int32_t seats_present(void) {
    int32_t count = 0;
    for (int32_t seat = 0; seat < kSeats; ++seat) count += seat_plays(seat) && !seat_away(seat) ? 1 : 0;
    return count;
}

bool pond_empty(void) {
    return go_fish_deck_cursor > kGoFishDeckSize - 1;
}

int32_t hand_size(int32_t seat) {
    return guest::checked_get(go_fish_hand_sizes, seat);
}

// Adds `delta` cards of the rank to the seat's hand.
void add_cards(int32_t seat, int32_t rank, int32_t delta) {
    int32_t slot = seat * kGoFishRanks + rank;
    guest::checked_set(go_fish_rank_counts, slot, guest::checked_get(go_fish_rank_counts, slot) + delta);
    guest::checked_set(go_fish_hand_sizes, seat, hand_size(seat) + delta);
}

int32_t refusal(int32_t seat, int32_t target, int32_t rank) {
    if (go_fish_phase != kPlaying) return kGameOver;
    if (!seat_plays(seat) || seat != go_fish_current_seat) return kNotYourTurn;
    if (!seat_plays(target) || target == seat) return kBadTarget;
    if (static_cast<uint32_t>(rank) >= static_cast<uint32_t>(kGoFishRanks)) return kBadRank;
    if (go_fish_rank_count(seat, rank) == 0) return kRankNotHeld;
    return kAccepted;
}

// The asker fishes after a miss.
void fish(int32_t seat, int32_t target, int32_t rank) {
    int32_t drawn = go_fish_draw_card(seat);
    if (drawn < 0) {
        // The pond is empty: nothing passed and the turn goes on, which the
        // action says with a code of its own, apart from an ask that took cards.
        go_fish_last_public_action = kDryPondCode + 1000 * seat + 100 * target + rank;
        go_fish_next_seat();
        return;
    }
    if (drawn == rank) {
        // The asker keeps the turn; whether the card it fished completed the
        // book is told apart, so no screen calls a book that was not made.
        int32_t books_before = go_fish_books[seat];
        go_fish_collect_books(seat);
        int32_t code = go_fish_books[seat] > books_before ? kLuckyBookCode : kLuckyFishCode;
        go_fish_last_public_action = code + 1000 * seat + rank;
        return;
    }
    go_fish_last_public_action = kFishCode + 1000 * seat + 100 * target + 1;
    go_fish_collect_books(seat);
    go_fish_next_seat();
}

}  // namespace

int32_t go_fish_random_below(int32_t n) {
    if (n <= 0) return 0;
    uint32_t state = static_cast<uint32_t>(go_fish_rng) * 1103515245u + 12345u;
    go_fish_rng = static_cast<int32_t>(state);
    return static_cast<int32_t>(state & 0x7FFFFFFFu) % n;
}

void go_fish_shuffle_deck(void) {
    for (int32_t i = 0; i < kGoFishDeckSize; ++i) go_fish_deck_rank[i] = i / kBookSize;
    for (int32_t i = kGoFishDeckSize - 1; i >= 1; --i) {
        int32_t j = go_fish_random_below(i + 1);
        int32_t card = go_fish_deck_rank[i];
        go_fish_deck_rank[i] = go_fish_deck_rank[j];
        go_fish_deck_rank[j] = card;
    }
}

void go_fish_reset(void) {
    go_fish_phase = kIdle;
    go_fish_active_mask = 0;
    go_fish_active_count = 0;
    for (int32_t &active : go_fish_active) active = 0;
    go_fish_current_seat = -1;
    for (int32_t &card : go_fish_deck_rank) card = 0;
    go_fish_deck_cursor = 0;
    go_fish_seed = 0;
    go_fish_rng = 0;
    for (int32_t &count : go_fish_rank_counts) count = 0;
    for (int32_t &size : go_fish_hand_sizes) size = 0;
    for (int32_t &books : go_fish_books) books = 0;
    go_fish_total_books = 0;
    go_fish_last_public_action = 0;
    go_fish_winners_mask = 0;
    for (int32_t &word : go_fish_snapshot_words) word = 0;
    go_fish_snapshot_word_count = 0;
}

int32_t go_fish_start(int32_t seed, int32_t active_mask, int32_t active_count) {
    if (seed <= 0 || active_count < 2 || active_count > kSeats || active_mask < 0) return 0;
    if (active_count != go_fish_count_mask_seats(active_mask)) return 0;
    go_fish_reset();
    go_fish_seed = seed;
    go_fish_rng = seed;
    go_fish_active_mask = active_mask;
    go_fish_active_count = active_count;
    for (int32_t seat = 0; seat < kSeats; ++seat) go_fish_active[seat] = go_fish_seat_in_mask(active_mask, seat);
    go_fish_shuffle_deck();
    int32_t cards_each = active_count == 2 ? 7 : 5;
    for (int32_t round = 0; round < cards_each; ++round) {
        for (int32_t seat = 0; seat < kSeats; ++seat) {
            if (seat_plays(seat)) go_fish_draw_card(seat);
        }
    }
    for (int32_t seat = 0; seat < kSeats; ++seat) go_fish_collect_books(seat);
    go_fish_phase = kPlaying;
    go_fish_current_seat = 0;
    if (!seat_plays(0)) go_fish_next_seat();
    go_fish_end_turn();
    return 1;
}

int32_t go_fish_apply_ask(int32_t seat, int32_t target, int32_t rank) {
    int32_t refused = refusal(seat, target, rank);
    if (refused != kAccepted) return refused;
    go_fish_last_public_action = kAskCode + 1000 * seat + 100 * target + rank;
    int32_t handed = go_fish_rank_count(target, rank);
    if (handed >= 1) {
        add_cards(target, rank, -handed);
        add_cards(seat, rank, handed);
        go_fish_collect_books(seat);
    } else {
        fish(seat, target, rank);
    }
    go_fish_end_turn();
    return kAccepted;
}

int32_t go_fish_rank_count(int32_t seat, int32_t rank) {
    if (!seat_in_range(seat) || rank < 0 || rank >= kGoFishRanks) return 0;
    return go_fish_rank_counts[seat * kGoFishRanks + rank];
}

int32_t go_fish_draw_card(int32_t seat) {
    if (!seat_in_range(seat) || pond_empty() || go_fish_deck_cursor < 0) return -1;
    int32_t rank = go_fish_deck_rank[go_fish_deck_cursor];
    go_fish_deck_cursor += 1;
    if (rank < 0 || rank >= kGoFishRanks) return -1;  // a restored deck may hold anything
    add_cards(seat, rank, 1);
    return rank;
}

void go_fish_collect_books(int32_t seat) {
    if (!seat_plays(seat)) return;
    for (int32_t rank = 0; rank < kGoFishRanks; ++rank) {
        if (go_fish_rank_count(seat, rank) < kBookSize) continue;
        add_cards(seat, rank, -kBookSize);
        go_fish_books[seat] += 1;
        go_fish_total_books += 1;
    }
}

int32_t go_fish_refill_hand(int32_t seat) {
    if (!seat_plays(seat)) return 0;
    for (int32_t tries = 0; tries < kGoFishDeckSize; ++tries) {
        if (hand_size(seat) > 0 || pond_empty()) break;
        if (go_fish_draw_card(seat) < 0) break;
        go_fish_collect_books(seat);
    }
    return hand_size(seat) > 0 ? 1 : 0;
}

void go_fish_next_seat(void) {
    if (go_fish_phase != kPlaying) return;
    for (int32_t step = 1; step <= kSeats; ++step) {
        // With no current seat (-1) the order is 0..7.
        int32_t seat = ((go_fish_current_seat + step) % kSeats + kSeats) % kSeats;
        if (!seat_plays(seat) || seat_away(seat)) continue;
        if (hand_size(seat) == 0 && !pond_empty()) go_fish_refill_hand(seat);
        if (hand_size(seat) > 0) {
            go_fish_current_seat = seat;
            return;
        }
    }
    go_fish_finish();
}

void go_fish_end_turn(void) {
    if (go_fish_phase != kPlaying) return;
    if (go_fish_total_books >= kGoFishRanks) {
        go_fish_finish();
        return;
    }
    bool hands_empty = true;
    for (int32_t seat = 0; seat < kSeats; ++seat) hands_empty = hands_empty && hand_size(seat) == 0;
    if (pond_empty() && hands_empty) {
        go_fish_finish();
        return;
    }
    int32_t current = go_fish_current_seat;
    if (seat_plays(current) && hand_size(current) == 0 && !pond_empty()) go_fish_refill_hand(current);
    if (!seat_in_range(current) || hand_size(current) == 0) go_fish_next_seat();
}

void go_fish_seat_gone(int32_t seat) {
    if (go_fish_phase != kPlaying || !seat_plays(seat)) return;
    if (seats_present() <= 1) {
        go_fish_finish();
        return;
    }
    if (seat == go_fish_current_seat) go_fish_next_seat();
}

void go_fish_finish(void) {
    int32_t best = -1, mask = 0;
    for (int32_t seat = 0; seat < kSeats; ++seat) {
        if (!seat_plays(seat)) continue;
        if (go_fish_books[seat] > best) {
            best = go_fish_books[seat];
            mask = 1 << seat;
        } else if (go_fish_books[seat] == best) {
            mask |= 1 << seat;
        }
    }
    go_fish_winners_mask = mask;
    go_fish_current_seat = -1;
    go_fish_phase = kFinished;
}

int32_t go_fish_seat_in_mask(int32_t mask, int32_t seat) {
    if (!seat_in_range(seat) || mask < 0) return 0;
    return (mask >> seat) & 1;
}

int32_t go_fish_count_mask_seats(int32_t mask) {
    int32_t count = 0;
    for (int32_t seat = 0; seat < kSeats; ++seat) count += go_fish_seat_in_mask(mask, seat);
    return count;
}

}  // namespace board_games
