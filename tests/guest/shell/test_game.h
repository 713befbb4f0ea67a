// A small game for tests, put in go fish's row of the game contract (id 2:
// two to eight seats, rules and snapshot versions 1) so the session, the
// pump and the snapshots can be driven through a real row. Its state is its
// own (none of go fish's globals), so go fish's own code never sees it. Its
// view has a length the test chooses.
//
// Rules: start needs a seed of 1 or more and 2..8 seats, deals nobody any
// cards and gives the first turn to the lowest seat of the mask. An ask
// (kind 4: target seat, rank 0..12) is 12 before the start, 9 out of turn,
// 13 for a target that is the asker or not playing, 11 for a rank outside
// 0..12; else it is recorded as the last public action and the turn passes
// to the target. The view word k of seat s is 1000 s + 10 k + phase.
#pragma once

#include <cstdint>

namespace guest_test {

inline constexpr int32_t kTestGameId = 2;

// The test game's state.
struct TestGameState {
    int32_t phase = 0;  // 0 not started, 1 playing
    int32_t seed = 0;
    int32_t active_mask = 0;
    int32_t active_count = 0;
    int32_t current_seat = -1;
    int32_t last_public_action = 0;
};
TestGameState &test_game_state();

// Puts the test game, not started, in go fish's row with a view of
// `view_words` words (any count; more than 64 must make the snapshot fail).
// Undo with shell::game_contract_restore().
void install_test_game(int32_t view_words);
// Changes the view length of the installed test game.
void set_test_game_view_words(int32_t view_words);
// From now on the installed test game refuses every start (as a game whose
// own rules turn down the seats it is given), or takes them again.
void set_test_game_refuses_starts(bool refuses);
// Word k of the seat's view as the builder writes it.
int32_t test_game_view_word(int32_t seat, int32_t k);
// The hash the row gives for the seat's view at a revision.
int32_t test_game_view_hash(int32_t seat, int32_t revision);

}  // namespace guest_test
