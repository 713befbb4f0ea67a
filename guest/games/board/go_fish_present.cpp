// Go fish's presentation on the host: each newly accepted view is compared
// with the one committed before it, the difference becomes one event (an
// ask, a hand-over, a fish, a book, a turn hand-off, the end, a new deal)
// that plays as timed stages. The screen keeps pace with the table: a new
// event cuts the one playing short (what it told is past), so the banner
// always tells of the last move, the one the seat list and the last-move
// card show, never of a move long over. The queue (eight deep) holds an
// event only on its way to playing. The host's own ask shows as pending
// from the tap until the game answers.
#include "guest/core/checked_index.h"
#include "guest/games/board/go_fish.h"
#include "guest/guest_state.h"

namespace board_games {

namespace {

constexpr int32_t kSeats = 8;
constexpr int32_t kPendingShownTicks = 120;
constexpr int32_t kReducedStageTicks = 3;

// One event as it is queued and played.
struct Event {
    int32_t kind, asker, target, rank, quantity, draw_rank, book_seat, book_delta, direct_stage;
    int32_t terminal, handoff;
};

constexpr Event kNoEvent = {0, -1, -1, -1, 0, -1, -1, 0, 0, 0, 0};

Event queued(int32_t i) {
    using guest::checked_get;
    return {checked_get(go_fish_present_queue_kind, i),         checked_get(go_fish_present_queue_asker, i),
            checked_get(go_fish_present_queue_target, i),       checked_get(go_fish_present_queue_rank, i),
            checked_get(go_fish_present_queue_quantity, i),     checked_get(go_fish_present_queue_draw_rank, i),
            checked_get(go_fish_present_queue_book_seat, i),    checked_get(go_fish_present_queue_book_delta, i),
            checked_get(go_fish_present_queue_direct_stage, i), checked_get(go_fish_present_queue_terminal, i),
            checked_get(go_fish_present_queue_handoff, i)};
}

void set_queued(int32_t i, const Event &e) {
    using guest::checked_set;
    checked_set(go_fish_present_queue_kind, i, e.kind);
    checked_set(go_fish_present_queue_asker, i, e.asker);
    checked_set(go_fish_present_queue_target, i, e.target);
    checked_set(go_fish_present_queue_rank, i, e.rank);
    checked_set(go_fish_present_queue_quantity, i, e.quantity);
    checked_set(go_fish_present_queue_draw_rank, i, e.draw_rank);
    checked_set(go_fish_present_queue_book_seat, i, e.book_seat);
    checked_set(go_fish_present_queue_book_delta, i, e.book_delta);
    checked_set(go_fish_present_queue_direct_stage, i, e.direct_stage);
    checked_set(go_fish_present_queue_terminal, i, e.terminal);
    checked_set(go_fish_present_queue_handoff, i, e.handoff);
}

void set_playing(const Event &e) {
    go_fish_present_event_kind = e.kind;
    go_fish_present_event_asker = e.asker;
    go_fish_present_event_target = e.target;
    go_fish_present_event_rank = e.rank;
    go_fish_present_event_quantity = e.quantity;
    go_fish_present_draw_rank = e.draw_rank;
    go_fish_present_book_seat = e.book_seat;
    go_fish_present_book_delta = e.book_delta;
    go_fish_present_terminal_pending = e.terminal;
    go_fish_present_handoff_pending = e.handoff;
}

void clear_pending_ask(void) {
    go_fish_present_pending_rank = -1;
    go_fish_present_pending_target = -1;
    go_fish_present_pending_sequence = -1;
    go_fish_present_pending_ticks = 0;
}

void stop_stage(void) {
    go_fish_present_stage = kGoFishStageNone;
    go_fish_present_stage_ticks = 0;
    go_fish_present_stage_duration = 0;
    go_fish_present_terminal_pending = 0;
    go_fish_present_handoff_pending = 0;
}

// A new deal or the game's end: the ask waiting for its answer, the queued
// moves and the stage playing are all past.
void drop_everything_playing(void) {
    clear_pending_ask();
    go_fish_present_queue_count = 0;
    stop_stage();
}

int32_t stage_length(int32_t stage) {
    if (go_fish_present_reduced_motion != 0) return kReducedStageTicks;
    if (stage == kGoFishStageAsk) return 10;
    if (stage == kGoFishStageBook || stage == kGoFishStageEnd) return 16;
    return 12;
}

void enter_stage(int32_t stage) {
    go_fish_present_stage = stage;
    go_fish_present_stage_ticks = 1;
    go_fish_present_stage_duration = stage_length(stage);
}

// With eight events waiting a new one is dropped and counted.
void push_event(const Event &e) {
    if (go_fish_present_queue_count >= kGoFishQueueDepth) {
        go_fish_present_queue_overflow_count += 1;
        return;
    }
    set_queued(go_fish_present_queue_count, e);
    go_fish_present_queue_count += 1;
}

void start_next_event(void) {
    if (go_fish_present_stage != kGoFishStageNone || go_fish_present_queue_count <= 0) return;
    Event e = queued(0);
    for (int32_t i = 1; i < go_fish_present_queue_count; ++i) set_queued(i - 1, queued(i));
    go_fish_present_queue_count -= 1;
    set_queued(go_fish_present_queue_count, kNoEvent);
    set_playing(e);
    enter_stage(e.direct_stage != 0 ? e.direct_stage : kGoFishStageAsk);
}

// What follows the cards' moves: the book made, the end, the turn handed off
// or none.
int32_t after_cards(bool ending, bool handing_off) {
    if (go_fish_present_book_delta > 0) return kGoFishStageBook;
    return ending ? kGoFishStageEnd : handing_off ? kGoFishStageHandOff : kGoFishStageNone;
}

// What follows the playing stage; none (0) ends the event.
int32_t next_stage(int32_t stage) {
    bool ending = go_fish_present_terminal_pending != 0, handing_off = go_fish_present_handoff_pending != 0;
    switch (stage) {
        case kGoFishStageAsk:
            if (go_fish_present_event_kind == 4) return after_cards(ending, handing_off);  // nothing passed
            return go_fish_present_event_kind == 1   ? kGoFishStagePassed
                   : go_fish_present_event_kind == 3 ? kGoFishStageFish
                                                     : kGoFishStageNewCard;
        case kGoFishStageFish:
            return kGoFishStageNewCard;
        case kGoFishStagePassed:
        case kGoFishStageNewCard:
            return after_cards(ending, handing_off);
        case kGoFishStageBook:
            return ending ? kGoFishStageEnd : handing_off ? kGoFishStageHandOff : kGoFishStageNone;
        case kGoFishStageShuffle:
            return kGoFishStageNewDeal;
        default:
            return kGoFishStageNone;
    }
}

bool staged_differs(void) {
    if (go_fish_present_staged_stock != go_fish_present_stock ||
        go_fish_present_staged_phase != go_fish_present_phase || go_fish_present_staged_turn != go_fish_present_turn ||
        go_fish_present_staged_action != go_fish_present_action ||
        go_fish_present_staged_total_books != go_fish_present_total_books ||
        go_fish_present_staged_winners != go_fish_present_winners) {
        return true;
    }
    for (int32_t rank = 0; rank < kGoFishRanks; ++rank) {
        if (go_fish_present_staged_rank_counts[rank] != go_fish_present_rank_counts[rank]) return true;
    }
    for (int32_t seat = 0; seat < kSeats; ++seat) {
        if (go_fish_present_staged_seat_hands[seat] != go_fish_present_seat_hands[seat] ||
            go_fish_present_staged_seat_books[seat] != go_fish_present_seat_books[seat]) {
            return true;
        }
    }
    return false;
}

void commit_staged(void) {
    for (int32_t rank = 0; rank < kGoFishRanks; ++rank) {
        go_fish_present_rank_counts[rank] = go_fish_present_staged_rank_counts[rank];
    }
    for (int32_t seat = 0; seat < kSeats; ++seat) {
        go_fish_present_seat_hands[seat] = go_fish_present_staged_seat_hands[seat];
        go_fish_present_seat_books[seat] = go_fish_present_staged_seat_books[seat];
    }
    go_fish_present_phase = go_fish_present_staged_phase;
    go_fish_present_turn = go_fish_present_staged_turn;
    go_fish_present_action = go_fish_present_staged_action;
    go_fish_present_total_books = go_fish_present_staged_total_books;
    go_fish_present_winners = go_fish_present_staged_winners;
    go_fish_present_stock = go_fish_present_staged_stock;
}

// The event's book seat and delta, the viewer's newly drawn rank and the
// cards handed over, from the staged copy against the committed one.
void measure_change(Event &e, bool had_identity, bool changed) {
    for (int32_t seat = 0; seat < kSeats; ++seat) {
        int32_t rise = go_fish_present_staged_seat_books[seat] - go_fish_present_seat_books[seat];
        if (rise > 0) {
            e.book_seat = seat;
            e.book_delta = rise;
        }
    }
    if (had_identity && go_fish_present_viewer >= 0) {
        for (int32_t rank = 0; rank < kGoFishRanks; ++rank) {
            if (go_fish_present_staged_rank_counts[rank] > go_fish_present_rank_counts[rank]) e.draw_rank = rank;
        }
    }
    int32_t action = go_fish_present_staged_action;
    int32_t target = go_fish_action_target(action);
    if (changed && go_fish_action_kind(action) == 1 && target >= 0 && target < kSeats) {
        e.quantity = go_fish_present_seat_hands[target] - go_fish_present_staged_seat_hands[target];
    }
}

}  // namespace

void go_fish_present_reset(void) {
    go_fish_present_viewer = -1;
    for (int32_t rank = 0; rank < kGoFishRanks; ++rank) {
        go_fish_present_rank_counts[rank] = 0;
        go_fish_present_staged_rank_counts[rank] = 0;
    }
    for (int32_t seat = 0; seat < kSeats; ++seat) {
        go_fish_present_seat_hands[seat] = go_fish_present_staged_seat_hands[seat] = 0;
        go_fish_present_seat_books[seat] = go_fish_present_staged_seat_books[seat] = 0;
    }
    go_fish_present_phase = go_fish_present_staged_phase = 1;
    go_fish_present_turn = go_fish_present_staged_turn = 0;
    go_fish_present_action = go_fish_present_staged_action = 0;
    go_fish_present_total_books = go_fish_present_staged_total_books = 0;
    go_fish_present_winners = go_fish_present_staged_winners = 0;
    go_fish_present_stock = go_fish_present_staged_stock = 0;
    go_fish_present_last_revision = -1;
    go_fish_present_last_hash = 0;
    go_fish_present_has_identity = 0;
    go_fish_present_reduced_motion = 0;
    clear_pending_ask();
    go_fish_present_last_ack_sequence = -1;
    stop_stage();
    set_playing(kNoEvent);
    go_fish_present_queue_count = 0;
    go_fish_present_queue_overflow_count = 0;
    for (int32_t i = 0; i < kGoFishQueueDepth; ++i) set_queued(i, kNoEvent);
    // The accepted host view goes too: every reset comes with a new session
    // or game, whose revisions start again from 0, and a view kept from
    // before would refuse each of them as older than itself.
    go_fish_view_valid = 0;
    go_fish_view_has_last_good = 0;
    go_fish_view_revision = 0;
    go_fish_view_hash = 0;
    for (int32_t &word : go_fish_view_words) word = 0;
}

int32_t go_fish_present_stage_snapshot(int32_t viewer) {
    if (go_fish_view_valid == 0 || viewer < 0 || viewer >= kSeats) return 0;
    go_fish_present_viewer = viewer;
    for (int32_t rank = 0; rank < kGoFishRanks; ++rank) {
        go_fish_present_staged_rank_counts[rank] = go_fish_view_rank_count(rank);
    }
    for (int32_t seat = 0; seat < kSeats; ++seat) {
        go_fish_present_staged_seat_hands[seat] = go_fish_view_seat_hand(seat);
        go_fish_present_staged_seat_books[seat] = go_fish_view_seat_books(seat);
    }
    go_fish_present_staged_phase = go_fish_view_phase();
    go_fish_present_staged_turn = go_fish_view_turn();
    go_fish_present_staged_action = go_fish_view_last_action();
    go_fish_present_staged_total_books = go_fish_view_total_books();
    go_fish_present_staged_winners = go_fish_view_winners();
    go_fish_present_staged_stock = go_fish_view_stock();
    return 1;
}

int32_t go_fish_present_new_snapshot(int32_t revision, int32_t hash, int32_t reduced_motion) {
    bool had_identity = go_fish_present_has_identity != 0;
    if (had_identity && revision <= go_fish_present_last_revision) return 0;
    bool changed = had_identity && staged_differs();
    go_fish_present_last_revision = revision;
    go_fish_present_last_hash = hash;
    go_fish_present_reduced_motion = reduced_motion != 0 ? 1 : 0;
    go_fish_present_has_identity = 1;

    Event e = kNoEvent;
    measure_change(e, had_identity, changed);
    if (!had_identity) {
        commit_staged();  // the first view is taken silently
        return 1;
    }
    bool new_deal = go_fish_present_phase == 2 && go_fish_present_staged_phase == 1;
    bool ended = go_fish_present_phase != 2 && go_fish_present_staged_phase == 2;
    bool handoff = go_fish_present_staged_turn != go_fish_present_turn && go_fish_present_staged_phase == 1;
    // Only a new action is told again: a turn that moves on with the last
    // action as it was (a seat whose phone went passed over) is a hand-off.
    int32_t action = go_fish_present_staged_action;
    bool new_action = action != go_fish_present_action;
    e.kind = new_action ? go_fish_action_kind(action) : 0;
    e.asker = go_fish_action_asker(action);
    e.target = go_fish_action_target(action);
    e.rank = go_fish_action_rank(action);
    // A fish of another rank names no rank: the viewer's own was the one it asked for.
    if (e.kind == 3 && e.asker == go_fish_present_viewer) e.rank = go_fish_present_pending_rank;
    commit_staged();

    if (new_deal) {
        drop_everything_playing();
        enter_stage(kGoFishStageShuffle);
    } else if (ended) {
        // Once the game is over nothing of it plays: the end stands alone,
        // so no banner tells of a move after the screen said it was over.
        drop_everything_playing();
        e.terminal = 1;
        set_playing(e);
        enter_stage(kGoFishStageEnd);
    } else if (changed) {
        clear_pending_ask();
        if (e.kind != 0 || handoff) {
            e.direct_stage = e.kind != 0 ? 0 : kGoFishStageHandOff;
            e.handoff = handoff ? 1 : 0;
            stop_stage();  // what played is past
            push_event(e);
        }
        start_next_event();
    }
    return 1;
}

void go_fish_present_tick(void) {
    if (go_fish_present_pending_rank >= 0 && go_fish_present_pending_ticks < kPendingShownTicks) {
        go_fish_present_pending_ticks += 1;
    }
    if (go_fish_present_stage == kGoFishStageNone) return;
    go_fish_present_stage_ticks += 1;
    if (go_fish_present_stage_duration >= go_fish_present_stage_ticks) return;
    int32_t next = next_stage(go_fish_present_stage);
    if (next != kGoFishStageNone) {
        enter_stage(next);
        return;
    }
    stop_stage();
    start_next_event();
}

// Refused (nothing stored) for a rank or target out of range, the viewer
// itself as the target, or while another ask is pending.
int32_t go_fish_present_settled(void) {
    return go_fish_present_stage == kGoFishStageNone && go_fish_present_queue_count <= 0 ? 1 : 0;
}

void go_fish_present_pending_ask(int32_t rank, int32_t target, int32_t sequence) {
    if (rank < 0 || rank >= kGoFishRanks || target < 0 || target >= kSeats) return;
    if (target == go_fish_present_viewer || go_fish_present_pending_rank >= 0) return;
    go_fish_present_pending_rank = rank;
    go_fish_present_pending_target = target;
    go_fish_present_pending_sequence = sequence;
    go_fish_present_pending_ticks = 1;
}

// A refused ask stops showing at once; an accepted one shows until the
// next changed view arrives.
void go_fish_present_ack(int32_t sequence, int32_t accepted) {
    if (sequence <= go_fish_present_last_ack_sequence) return;
    go_fish_present_last_ack_sequence = sequence;
    if (sequence == go_fish_present_pending_sequence && accepted == 0) clear_pending_ask();
}

int32_t go_fish_present_asking(void) {
    return go_fish_present_pending_rank >= 0 && go_fish_present_pending_ticks > 0 &&
                   go_fish_present_pending_ticks < kPendingShownTicks
               ? 1
               : 0;
}

float go_fish_present_progress(void) {
    int32_t ticks = go_fish_present_stage_ticks, duration = go_fish_present_stage_duration;
    if (ticks < 1 || duration < 1) return 1.0f;
    float progress = static_cast<float>(ticks) / static_cast<float>(duration);
    return progress > 1.0f ? 1.0f : progress;
}

int32_t go_fish_present_results_ready(void) {
    if (go_fish_present_phase != 2) return 0;
    if (go_fish_present_stage == kGoFishStageEnd) return 1;
    return go_fish_present_stage == kGoFishStageNone && go_fish_present_queue_count == 0 ? 1 : 0;
}

}  // namespace board_games
