// PLACEHOLDER: stands in for go fish until the real code lands. Each function
// records its call and arguments and returns the answer a test set for it,
// else 0.
#include "guest/games/board/go_fish.h"

#include "guest/placeholders/call_record.h"

namespace board_games {

// PLACEHOLDER
void go_fish_present_reset(void) {
    placeholder_record("go_fish_present_reset");
}

// PLACEHOLDER
int32_t go_fish_refresh_host_view(void) {
    return placeholder_record("go_fish_refresh_host_view");
}

// PLACEHOLDER
int32_t go_fish_view_rank_count(int32_t rank) {
    return placeholder_record("go_fish_view_rank_count", rank);
}

// PLACEHOLDER
int32_t go_fish_view_seat_plays(int32_t seat) {
    return placeholder_record("go_fish_view_seat_plays", seat);
}

// PLACEHOLDER
void go_fish_present_pending_ask(int32_t rank, int32_t target, int32_t sequence) {
    placeholder_record("go_fish_present_pending_ask", rank, target, sequence);
}

// PLACEHOLDER
void go_fish_present_ack(int32_t sequence, int32_t accepted) {
    placeholder_record("go_fish_present_ack", sequence, accepted);
}

// PLACEHOLDER
void go_fish_present_tick(void) {
    placeholder_record("go_fish_present_tick");
}

}  // namespace board_games
