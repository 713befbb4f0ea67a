#include "test_game.h"

#include "guest/core/ui/integer_helpers.h"
#include "guest/guest_state.h"
#include "guest/shell/game_contract.h"

namespace guest_test {

namespace {

int32_t g_view_words = 16;

void test_reset(void) {
    go_fish_phase = 0;
    go_fish_seed = 0;
    go_fish_active_mask = 0;
    go_fish_active_count = 0;
    go_fish_current_seat = -1;
    go_fish_last_public_action = 0;
    go_fish_winners_mask = 0;
}

int32_t lowest_seat(int32_t mask) {
    for (int32_t seat = 0; seat < 8; ++seat) {
        if (ui_mask_has_seat(mask, seat) != 0) return seat;
    }
    return -1;
}

int32_t test_start(int32_t, int32_t seed, int32_t mask, int32_t count, int32_t) {
    if (seed < 1 || count < 2 || count > 8 || seat_mask_count(mask) != count) return 0;
    test_reset();
    go_fish_phase = 1;
    go_fish_seed = seed;
    go_fish_active_mask = mask;
    go_fish_active_count = count;
    go_fish_current_seat = lowest_seat(mask);
    return 1;
}

int32_t test_ask(const shell::GameCommand &command) {
    int32_t target = command.arg0;
    int32_t rank = command.arg1;
    if (go_fish_phase != 1) return 12;
    if (command.seat != go_fish_current_seat) return 9;
    if (target == command.seat || ui_mask_has_seat(go_fish_active_mask, target) == 0) return 13;
    if (rank < 0 || rank > 12) return 11;
    go_fish_last_public_action = 100 * target + rank;
    go_fish_current_seat = target;
    return 0;
}

// Fills as many of the row's words as it holds and reports the chosen count,
// so a count above 64 reaches the snapshot's own check.
int32_t test_build(int32_t, int32_t seat, int32_t) {
    int32_t fill = g_view_words < 64 ? g_view_words : 64;
    for (int32_t k = 0; k < fill; ++k) go_fish_snapshot_words[k] = test_game_view_word(seat, k);
    return g_view_words;
}

int32_t test_hash(int32_t, int32_t seat, int32_t revision) {
    return test_game_view_hash(seat, revision);
}

}  // namespace

int32_t test_game_view_word(int32_t seat, int32_t k) {
    return 1000 * seat + 10 * k + go_fish_phase;
}

int32_t test_game_view_hash(int32_t seat, int32_t revision) {
    uint32_t h = static_cast<uint32_t>(revision) * 53u + static_cast<uint32_t>(seat) * 59u + 61u;
    int32_t fill = g_view_words < 64 ? g_view_words : 64;
    for (int32_t k = 0; k < fill; ++k) h = h * 43u + static_cast<uint32_t>(test_game_view_word(seat, k));
    return static_cast<int32_t>(h);
}

void install_test_game(int32_t view_words) {
    g_view_words = view_words;
    shell::GameContractRow row = *shell::game_contract_row(kTestGameId);
    row.reset = test_reset;
    row.start = test_start;
    row.moves[0] = shell::GameMove{4, test_ask};
    row.build_snapshot = test_build;
    row.hash = test_hash;
    shell::game_contract_replace(row);
}

void set_test_game_view_words(int32_t view_words) {
    g_view_words = view_words;
}

}  // namespace guest_test
