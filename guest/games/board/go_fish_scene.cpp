// Go fish's host view and scene: seat 0's first 48 words, built like any phone's,
// are checked word by word before they replace the accepted view; the scene
// the host's screen and input read is loaded from that view only, and each
// accepted view is handed on to the presentation. Also the reads of the view
// and the decoding of the public action codes.
#include "guest/core/checked_index.h"
#include "guest/games/board/go_fish.h"
#include "guest/guest_state.h"
#include "guest/stage/game_shell.h"

namespace board_games {

namespace {

constexpr int32_t kGameId = 2;
constexpr int32_t kHostSeat = 0;
constexpr int32_t kSeats = 8;
// Thirteen ranks of four cards make 52, so no seat and no table can have more books than this.
constexpr int32_t kMaxBooks = 13;

// Word positions of a seat's view.
constexpr int32_t kWordLayout = 0;
constexpr int32_t kWordPhase = 1;
constexpr int32_t kWordTurn = 2;
constexpr int32_t kWordPond = 3;
constexpr int32_t kWordFirstRank = 4;
constexpr int32_t kWordOwnBooks = 17;
constexpr int32_t kWordOwnHand = 18;
// Seat s starts at 19 + 3 * s: seat 2 has its hand at 25, its books at 26 and its plays flag at
// 27. Seat 7 ends at 42, just below the action word.
constexpr int32_t kWordFirstSeat = 19;  // hand, books, plays: 3 words a seat
constexpr int32_t kWordAction = 43;
constexpr int32_t kWordWinners = 44;
constexpr int32_t kWordActiveMask = 45;
constexpr int32_t kWordActiveCount = 46;
constexpr int32_t kWordTotalBooks = 47;

// These bases must match the codes that the rules write in go_fish_rules.cpp. From 200000 on each
// range is 10000 wide, enough for 1000 times the asker's seat (0..7) plus the digits below it.
constexpr int32_t kAskBase = 100000;
constexpr int32_t kLuckyFishBase = 200000;
constexpr int32_t kFishBase = 210000;
constexpr int32_t kDryPondBase = 220000;
constexpr int32_t kLuckyBookBase = 230000;
constexpr int32_t kLuckyBookEnd = 240000;

bool seat_in_range(int32_t seat) {
    return seat >= 0 && seat < kSeats;
}

bool rank_in_range(int32_t rank) {
    return rank >= 0 && rank < kGoFishRanks;
}

int32_t view_word(int32_t index) {
    return guest::checked_get(go_fish_view_words, index);
}

// The default serves kind 4, and would also serve kind 0, so callers must turn kind 0 away first.
int32_t action_base(int32_t kind) {
    switch (kind) {
        case 1:
            return kAskBase;
        case 2:
            return kLuckyFishBase;
        case 3:
            return kFishBase;
        case 5:
            return kLuckyBookBase;
        default:
            return kDryPondBase;
    }
}

uint32_t u(int32_t value) {
    return static_cast<uint32_t>(value);
}

// Codes 1..4 of the view acceptance: the layout, phase, seats and turn.
int32_t header_refusal(const int32_t *w) {
    if (w[kWordLayout] != 1) return kGoFishViewBadLayout;
    int32_t phase = w[kWordPhase];
    if (phase != 1 && phase != 2) return kGoFishViewBadPhase;
    int32_t mask = w[kWordActiveMask], count = w[kWordActiveCount];
    // The mask and the count must agree: mask 13 is seats 0, 2 and 3, so only a count of 3 passes.
    if (mask < 1 || mask > 255 || count < 2 || count > kSeats || count != go_fish_count_mask_seats(mask)) {
        return kGoFishViewBadSeats;
    }
    int32_t turn = w[kWordTurn];
    // The mask read gives 0 for a seat outside 0..7, so a turn of -1 is refused here too while the
    // game is being played.
    if (phase == 1 && go_fish_seat_in_mask(mask, turn) == 0) return kGoFishViewBadTurn;
    if (phase == 2 && turn != -1) return kGoFishViewTurnAfterEnd;
    return 0;
}

// Codes 6..10: the pond, the viewer's hand and every seat's cards and books
// account for the 52 cards.
int32_t cards_refusal(const int32_t *w) {
    int32_t pond = w[kWordPond];
    if (pond < 0 || pond > kGoFishDeckSize) return kGoFishViewBadPond;
    int32_t own = 0;
    for (int32_t rank = 0; rank < kGoFishRanks; ++rank) {
        int32_t count = w[kWordFirstRank + rank];
        if (count < 0 || count > 4) return kGoFishViewBadRankCount;
        own += count;
    }
    // The rank counts must add up to the viewer's own hand word.
    if (own != w[kWordOwnHand] || w[kWordOwnBooks] < 0 || w[kWordOwnBooks] > kMaxBooks) return kGoFishViewBadOwnHand;
    int32_t mask = w[kWordActiveMask], hands = 0, books = 0;
    for (int32_t seat = 0; seat < kSeats; ++seat) {
        int32_t hand = w[kWordFirstSeat + 3 * seat], seat_books = w[kWordFirstSeat + 3 * seat + 1];
        int32_t plays = w[kWordFirstSeat + 3 * seat + 2];
        // The limit on each hand keeps the sums below small, so the card total cannot overflow on
        // odd words.
        if (hand < 0 || hand > kGoFishDeckSize || seat_books < 0 || seat_books > kMaxBooks ||
            plays != go_fish_seat_in_mask(mask, seat)) {
            return kGoFishViewBadSeat;
        }
        hands += hand;
        books += seat_books;
    }
    // No card may be lost or doubled. Two seats dealt 7 each, with no books yet, leave 38 in the
    // pond: 14 + 0 + 38 = 52.
    if (w[kWordTotalBooks] != books || books > kMaxBooks || hands + 4 * books + pond != kGoFishDeckSize) {
        return kGoFishViewBadCardTotal;
    }
    return 0;
}

// Codes 12..16: no winners while playing; at the end, playing seats with the
// most books.
int32_t winners_refusal(const int32_t *w) {
    int32_t winners = w[kWordWinners], mask = w[kWordActiveMask];
    if (w[kWordPhase] == 1) return winners != 0 ? kGoFishViewEarlyWinners : 0;
    if (winners < 1 || winners > 255) return kGoFishViewBadWinners;
    // A winner must be a playing seat: winners 5 (seats 0 and 2) against mask 3 (seats 0 and 1)
    // leaves bit 2 over and is refused.
    if ((winners & ~mask) != 0) return kGoFishViewStrangeWinner;
    if (go_fish_count_mask_seats(winners) == 0) return kGoFishViewNoWinner;
    // Starting from 0 lets a game that ended without a book pass, with its winners tied at 0.
    int32_t most = 0;
    for (int32_t seat = 0; seat < kSeats; ++seat) {
        int32_t books = w[kWordFirstSeat + 3 * seat + 1];
        if (go_fish_seat_in_mask(mask, seat) != 0 && books > most) most = books;
    }
    for (int32_t seat = 0; seat < kSeats; ++seat) {
        // Seats may share the win: with books 5, 5 and 3 in seats 0 to 2, winners 3 passes, while
        // a mask with seat 2 in it is refused.
        if (go_fish_seat_in_mask(winners, seat) != 0 && w[kWordFirstSeat + 3 * seat + 1] != most) {
            return kGoFishViewWrongWinner;
        }
    }
    return 0;
}

// The first failing check's code, 0 when the words may be accepted.
int32_t view_refusal(const int32_t *w, int32_t revision) {
    // The header goes first because the later checks rely on its mask and phase. The order also
    // decides which code is reported when several things are wrong.
    if (int32_t code = header_refusal(w)) return code;
    if (int32_t code = cards_refusal(w)) return code;
    // Action 0 is what a new game holds before its first ask, so it passes without being decoded.
    if (w[kWordAction] != 0 && go_fish_action_valid(w[kWordAction], w[kWordActiveMask]) == 0) {
        return kGoFishViewBadAction;
    }
    if (int32_t code = winners_refusal(w)) return code;
    // The accepted revision itself may come again, but a lower one is refused. Before a first view
    // has been accepted, any revision from 0 up will do.
    if (revision < 0 || (go_fish_view_has_last_good != 0 && revision < go_fish_view_revision)) {
        return kGoFishViewStale;
    }
    return 0;
}

}  // namespace

int32_t go_fish_refresh_host_view(void) {
    // Cleared before anything can fail, so each early return leaves the scene not ready; only a
    // completed scene load sets it again.
    go_fish_scene_ready = 0;
    if (selected_game != kGameId || app::game_started == 0) return 0;
    if (go_fish_build_host_view(kHostSeat, session::revision) == 0) return 0;
    return go_fish_scene_load(kHostSeat, app::selected_rank, app::selected_target);
}

int32_t go_fish_build_host_view(int32_t seat, int32_t revision) {
    // The build returns 0 for a seat that does not play. That failure shares the stale code, and
    // the accepted view stays as it was.
    if (go_fish_build_snapshot(seat) != kGoFishSnapshotWords) {
        go_fish_view_error = kGoFishViewStale;
        return 0;
    }
    // The snapshot words are one shared buffer that the next build for any seat overwrites, so the
    // candidate takes its own copy. The snapshot's last word, about seats that are away, is not
    // part of it.
    for (int32_t i = 0; i < kGoFishHostViewWords; ++i) go_fish_view_candidate_words[i] = go_fish_snapshot_words[i];
    return go_fish_view_accept(revision);
}

int32_t go_fish_view_accept(int32_t revision) {
    const int32_t *w = go_fish_view_candidate_words;
    int32_t code = view_refusal(w, revision);
    // A refusal changes only the error code: the last accepted words, revision and hash stay in
    // place together.
    if (code != 0) {
        go_fish_view_error = code;
        return 0;
    }
    // The hash covers the words alone, not the revision, so the same words under a new revision
    // hash the same. It is computed unsigned so that it can wrap.
    uint32_t h = 31u;
    for (int32_t i = 0; i < kGoFishHostViewWords; ++i) {
        go_fish_view_words[i] = w[i];
        h = h * 43u + u(w[i]);
    }
    go_fish_view_revision = revision;
    go_fish_view_hash = static_cast<int32_t>(h);
    go_fish_view_error = 0;
    go_fish_view_valid = 1;
    go_fish_view_has_last_good = 1;
    return 1;
}

int32_t go_fish_scene_load(int32_t viewer, int32_t rank, int32_t target) {
    if (go_fish_view_valid == 0 || !seat_in_range(viewer)) return 0;
    go_fish_scene_viewer = viewer;
    // The choices are stored as given, even when out of range; only the can-act flag below depends
    // on their being usable.
    go_fish_scene_selected_rank = rank;
    go_fish_scene_selected_target = target;
    // These three conditions mirror the checks the rules make on an ask, but read the accepted
    // view instead of the live game.
    bool my_turn = go_fish_view_phase() == 1 && go_fish_view_turn() == viewer;
    bool rank_held = rank_in_range(rank) && go_fish_view_rank_count(rank) > 0;
    bool target_ok = seat_in_range(target) && target != viewer && go_fish_view_seat_plays(target) != 0;
    go_fish_scene_can_act = my_turn && rank_held && target_ok ? 1 : 0;
    go_fish_scene_can_rematch = go_fish_view_phase() == 2 && viewer == kHostSeat ? 1 : 0;
    go_fish_scene_ready = 1;
    // The scene's fields are all set before the presentation is called, so what it reads of the
    // scene belongs to this view.
    go_fish_present_stage_snapshot(viewer);
    go_fish_present_new_snapshot(go_fish_view_revision, go_fish_view_hash, shell::game_shell_reduced_motion());
    return 1;
}

int32_t go_fish_view_phase(void) {
    return view_word(kWordPhase);
}

int32_t go_fish_view_turn(void) {
    return view_word(kWordTurn);
}

int32_t go_fish_view_stock(void) {
    return view_word(kWordPond);
}

int32_t go_fish_view_rank_count(int32_t rank) {
    // Without the range check, rank 13 would read word 17, the viewer's book count, as if it were
    // cards.
    return rank_in_range(rank) ? view_word(kWordFirstRank + rank) : 0;
}

int32_t go_fish_view_seat_hand(int32_t seat) {
    return seat_in_range(seat) ? view_word(kWordFirstSeat + 3 * seat) : 0;
}

int32_t go_fish_view_seat_books(int32_t seat) {
    return seat_in_range(seat) ? view_word(kWordFirstSeat + 3 * seat + 1) : 0;
}

// A seat plays (it may be asked) whether or not it holds cards right now.
int32_t go_fish_view_seat_plays(int32_t seat) {
    return seat_in_range(seat) && view_word(kWordFirstSeat + 3 * seat + 2) == 1 ? 1 : 0;
}

int32_t go_fish_view_last_action(void) {
    return view_word(kWordAction);
}

int32_t go_fish_view_winners(void) {
    return view_word(kWordWinners);
}

int32_t go_fish_view_active_mask(void) {
    return view_word(kWordActiveMask);
}

int32_t go_fish_view_total_books(void) {
    return view_word(kWordTotalBooks);
}

int32_t go_fish_view_held_ranks_mask(void) {
    int32_t mask = 0;
    for (int32_t rank = 0; rank < kGoFishRanks; ++rank) {
        // Bit r stands for rank r: holding ranks 0 and 3 gives 1 + 8 = 9.
        if (go_fish_view_rank_count(rank) > 0) mask |= 1 << rank;
    }
    return mask;
}

int32_t go_fish_view_winner_count(void) {
    return go_fish_count_mask_seats(go_fish_view_winners());
}

int32_t go_fish_count_other_active_seats(void) {
    int32_t count = 0;
    for (int32_t seat = 0; seat < kSeats; ++seat) {
        // The viewer comes from the scene, not from the view words, so the count is right only
        // once the scene is loaded for that viewer.
        if (seat != go_fish_scene_viewer && go_fish_view_seat_plays(seat) != 0) count += 1;
    }
    return count;
}

int32_t go_fish_action_kind(int32_t code) {
    if (code >= kAskBase && code < kLuckyFishBase) return 1;
    if (code >= kLuckyFishBase && code < kFishBase) return 2;
    if (code >= kFishBase && code < kDryPondBase) return 3;
    if (code >= kDryPondBase && code < kLuckyBookBase) return 4;
    if (code >= kLuckyBookBase && code < kLuckyBookEnd) return 5;
    return 0;
}

int32_t go_fish_action_asker(int32_t code) {
    int32_t kind = go_fish_action_kind(code);
    // Ask 102305 leaves 2305 above its base, so the asker is seat 2. An ask code can yield up to
    // 99 here, which the validity check refuses as no seat.
    return kind == 0 ? -1 : (code - action_base(kind)) / 1000;
}

int32_t go_fish_action_rank(int32_t code) {
    switch (go_fish_action_kind(code)) {
        case 1:
            return (code - kAskBase) % 100;
        case 2:
            // Lucky codes have no target digit, so all three lower digits are the rank: 201011 is
            // seat 1 with rank 11.
            return (code - kLuckyFishBase) % 1000;
        case 5:
            return (code - kLuckyBookBase) % 1000;
        case 4:
            return (code - kDryPondBase) % 100;
        default:
            // A plain fishing code (kind 3) ends in a fixed 1 instead of a rank, so it has no rank
            // to give.
            return -1;
    }
}

int32_t go_fish_action_target(int32_t code) {
    int32_t kind = go_fish_action_kind(code);
    if (kind != 1 && kind != 3 && kind != 4) return -1;
    // In 213401 the rest is 3401; dividing by 100 gives 34, whose last digit is the target, seat
    // 4.
    return ((code - action_base(kind)) / 100) % 10;
}

int32_t go_fish_action_valid(int32_t code, int32_t mask) {
    int32_t kind = go_fish_action_kind(code);
    if (kind == 0 || mask < 0) return 0;
    int32_t asker = go_fish_action_asker(code);
    if (go_fish_seat_in_mask(mask, asker) == 0) return 0;
    int32_t target = go_fish_action_target(code);
    // For kinds 2 and 5 the target is -1, which makes this false; their cases below do not use it.
    bool target_ok = go_fish_seat_in_mask(mask, target) != 0 && target != asker;
    switch (kind) {
        case 1:
        case 4:
            return rank_in_range(go_fish_action_rank(code)) && target_ok ? 1 : 0;
        case 2:
        case 5:
            return rank_in_range(go_fish_action_rank(code)) ? 1 : 0;
        default:
            // Only kind 3 gets here, since kind 0 has already returned. Its last two digits must
            // be exactly the 1 that the rules write.
            return (code - kFishBase) % 100 == 1 && target_ok ? 1 : 0;
    }
}

}  // namespace board_games
