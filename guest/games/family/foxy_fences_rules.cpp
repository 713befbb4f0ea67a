// Foxy fences' rules: start with the seed's layout, the seats' turns of
// walking the fox and fencing edges, and the end of the game.
//
// Submit tests the seat only against the game's seat count, a value from
// state, before it reads and records the seat's ordinal: a restored count
// above 4 lets a seat past the per-seat arrays through, so that record reads
// 0 and writes nothing for such a seat (the turn itself then refuses it).
#include "guest/core/checked_index.h"
#include "guest/games/family/family_arith.h"
#include "guest/games/family/foxy_fences.h"
#include "guest/guest_state.h"

namespace family_games {

namespace {

enum Phase : int32_t { kIdle = 0, kPlaying = 1, kFinished = 2 };

enum Outcome : int32_t { kUndecided = 0, kFoxHome = 1, kFoxStuck = 2 };

enum Result : int32_t {
    kAccepted = 0,
    kNotActive = 5,
    kOutOfOrder = 6,
    kNotAllowed = 8,
    kNotInPlay = 12,
};

constexpr int32_t kNone = -1;
constexpr int32_t kFencesPerSeat = 2;

// The fixed graph: the two nodes of each edge.
constexpr int32_t kEdgeFirstNode[kFoxyEdges] = {0, 0, 1, 1, 2, 2, 3, 4, 5, 4};
constexpr int32_t kEdgeSecondNode[kFoxyEdges] = {1, 2, 3, 4, 4, 5, 5, 6, 6, 5};

int32_t edge_first_node(int32_t edge) {
    return guest::checked_get(kEdgeFirstNode, edge);
}

int32_t edge_second_node(int32_t edge) {
    return guest::checked_get(kEdgeSecondNode, edge);
}

bool edge_touches_node(int32_t edge, int32_t node) {
    return edge_first_node(edge) == node || edge_second_node(edge) == node;
}

// The other end of the edge, seen from the node.
int32_t edge_other_node(int32_t edge, int32_t node) {
    return edge_first_node(edge) == node ? edge_second_node(edge) : edge_first_node(edge);
}

// Ends the game: the seat that brought the fox home wins alone; with no such
// seat every active seat with the most fences placed wins.
void finish(int32_t outcome, int32_t winning_seat) {
    foxy_fences_outcome = outcome;
    foxy_fences_winner_mask = 0;
    if (winning_seat >= 0) {
        foxy_fences_winner_mask = foxy_fences_seat_bit(winning_seat);
    } else {
        int32_t top = -1;
        for (int32_t seat = 0; seat < kFoxySeats; ++seat) {
            if (foxy_fences_seat_is_active(foxy_fences_active_mask, seat) && foxy_fences_fence_score[seat] > top) {
                top = foxy_fences_fence_score[seat];
            }
        }
        for (int32_t seat = 0; seat < kFoxySeats; ++seat) {
            if (foxy_fences_seat_is_active(foxy_fences_active_mask, seat) && foxy_fences_fence_score[seat] == top) {
                foxy_fences_winner_mask += foxy_fences_seat_bit(seat);
            }
        }
    }
    foxy_fences_phase = kFinished;
    foxy_fences_current_seat = kNone;
}

int32_t apply_action(int32_t turn, int32_t seat, int32_t route_edge, int32_t fence_edge) {
    if (foxy_fences_phase != kPlaying) return kNotInPlay;
    if (turn != foxy_fences_turn_count || seat != foxy_fences_current_seat) return kNotAllowed;
    if (seat < 0 || seat >= foxy_fences_active_count || !foxy_fences_seat_is_active(foxy_fences_active_mask, seat)) {
        return kNotActive;
    }
    if (route_edge != kNone &&
        (foxy_fences_edge_is_open(route_edge) == 0 || !edge_touches_node(route_edge, foxy_fences_fox_node))) {
        return kNotAllowed;
    }
    if (route_edge == kNone && fence_edge == kNone) return kNotAllowed;
    if (fence_edge != kNone && (foxy_fences_edge_is_open(fence_edge) == 0 || fence_edge == route_edge ||
                                foxy_fences_fences_remaining[seat] < 1)) {
        return kNotAllowed;
    }

    // The fence goes down before the fox moves, so a fence alone can close
    // the fox's last open edge.
    if (fence_edge != kNone) {
        foxy_fences_edge_owner[fence_edge] = seat;
        foxy_fences_fences_remaining[seat] -= 1;
        foxy_fences_fence_score[seat] += 1;
    }
    foxy_fences_last_route_edge = route_edge;
    foxy_fences_last_route_seat = seat;
    if (route_edge != kNone) {
        foxy_fences_edge_owner[route_edge] = kFoxyWalked;
        foxy_fences_fox_node = edge_other_node(route_edge, foxy_fences_fox_node);
    }
    foxy_fences_turn_count += 1;

    // The goal comes before the turn limit.
    if (foxy_fences_fox_node == kFoxyGoalNode) {
        finish(kFoxHome, seat);
    } else if (foxy_fences_fox_can_move(foxy_fences_fox_node) == 1 && foxy_fences_turn_count < kFoxyTurnLimit) {
        foxy_fences_current_seat = foxy_fences_next_seat(seat);
    } else {
        finish(kFoxStuck, kNone);
    }
    return kAccepted;
}

}  // namespace

int32_t foxy_fences_seat_bit(int32_t seat) {
    return seat >= 0 && seat < kFoxySeats ? int32_t{1} << seat : 0;
}

bool foxy_fences_seat_is_active(int32_t mask, int32_t seat) {
    return seat_bit_set(mask, seat, kFoxySeats - 1);
}

int32_t foxy_fences_mask_is_first_seats(int32_t mask, int32_t count) {
    if (count < 2 || count > kFoxySeats || mask < 1) return 0;
    return mask == (1 << count) - 1 ? 1 : 0;
}

int32_t foxy_fences_edge_is_open(int32_t edge) {
    return edge >= 0 && edge < kFoxyEdges && foxy_fences_edge_owner[edge] == kFoxyOpen ? 1 : 0;
}

int32_t foxy_fences_fox_can_move(int32_t node) {
    for (int32_t edge = 0; edge < kFoxyEdges; ++edge) {
        if (foxy_fences_edge_is_open(edge) == 1 && edge_touches_node(edge, node)) return 1;
    }
    return 0;
}

int32_t foxy_fences_next_seat(int32_t seat) {
    for (int32_t step = 1; step <= kFoxySeats; ++step) {
        int32_t next = (seat + step) % kFoxySeats;
        if (foxy_fences_seat_is_active(foxy_fences_active_mask, next)) return next;
    }
    return kNone;
}

int32_t foxy_fences_start(int32_t seed, int32_t active_mask, int32_t active_count, int32_t epoch) {
    if (seed < 1 || epoch < 1) return 0;
    if (foxy_fences_mask_is_first_seats(active_mask, active_count) == 0) return 0;
    foxy_fences_reset();
    foxy_fences_seed = seed;
    foxy_fences_layout_variant = seed % 2;
    foxy_fences_active_mask = active_mask;
    foxy_fences_active_count = active_count;
    foxy_fences_epoch = epoch;
    foxy_fences_current_seat = seed % active_count;
    foxy_fences_phase = kPlaying;
    // Layout 1 closes the edge from node 1 to 3, layout 0 the one to 4.
    foxy_fences_edge_owner[foxy_fences_layout_variant == 1 ? 2 : 3] = kFoxyClosedAtStart;
    return 1;
}

int32_t foxy_fences_submit(int32_t turn, int32_t seat, int32_t route_edge, int32_t fence_edge, int32_t ordinal) {
    if (seat < 0 || seat >= foxy_fences_active_count) return kOutOfOrder;
    if (ordinal != guest::checked_get(foxy_fences_last_processed_sequence, seat) + 1) return kOutOfOrder;
    // From here on the action uses up its ordinal, whatever the turn answers.
    guest::checked_set(foxy_fences_last_processed_sequence, seat, ordinal);
    foxy_fences_revision += 1;
    return apply_action(turn, seat, route_edge, fence_edge);
}

void foxy_fences_reset(void) {
    foxy_fences_phase = kIdle;
    foxy_fences_outcome = kUndecided;
    foxy_fences_seed = 0;
    foxy_fences_layout_variant = 0;
    foxy_fences_active_mask = 0;
    foxy_fences_active_count = 0;
    foxy_fences_epoch = 0;
    foxy_fences_current_seat = kNone;
    foxy_fences_fox_node = 0;
    foxy_fences_turn_count = 0;
    foxy_fences_revision = 0;
    foxy_fences_winner_mask = 0;
    foxy_fences_last_route_edge = kNone;
    foxy_fences_last_route_seat = kNone;
    for (int32_t &owner : foxy_fences_edge_owner) owner = kFoxyOpen;
    for (int32_t seat = 0; seat < kFoxySeats; ++seat) {
        foxy_fences_fences_remaining[seat] = kFencesPerSeat;
        foxy_fences_fence_score[seat] = 0;
        foxy_fences_last_processed_sequence[seat] = 0;
        foxy_fences_connection_for_seat[seat] = 0;
    }
    for (int32_t &word : foxy_fences_snapshot_words) word = 0;
    foxy_fences_snapshot_word_count = 0;
    foxy_fences_snapshot_hash = 0;

    // The room's network and staging fields: carried in the state, never read.
    for (int32_t &word : foxy_fences_guest_words) word = 0;
    for (int32_t &word : foxy_fences_guest_staging_words) word = 0;
    foxy_fences_guest_complete = 0;
    foxy_fences_guest_viewer = kNone;
    foxy_fences_guest_epoch = 0;
    foxy_fences_guest_expected_connection = 0;
    foxy_fences_guest_received_mask = 0;
    foxy_fences_guest_result = 0;
    foxy_fences_guest_revision = 0;
    foxy_fences_guest_hash = 0;
    foxy_fences_guest_staging_received_mask = 0;
    foxy_fences_guest_staging_revision = 0;
    foxy_fences_guest_staging_hash = 0;
    foxy_fences_network_response_seat = kNone;
    foxy_fences_network_response_result = 7;
    foxy_fences_network_last_result = 0;
    foxy_fences_network_last_connection = 0;
    foxy_fences_network_response_sequence = 0;
    foxy_fences_network_ack = 0;
    foxy_fences_network_ack_revision = 0;
    foxy_fences_network_ack_hash = 0;
}

}  // namespace family_games
