/*
 * Supplies the callbacks of a small turn-passing game and installs them as one row of the game
 * contract. Start and ask change the single state behind test_game_state(), which the view, the
 * hash and the end check read. The builder and the hash take their words from the same function
 * and length, so they agree as long as both are changed together. The view length and the refusal
 * switch live outside that state: a reset keeps them, and the next install sets them again.
 */
#include "test_game.h"

#include "guest/core/ui/integer_helpers.h"
#include "guest/stage/game_contract.h"

namespace guest_test {

namespace {

constexpr int32_t kWordsCapacity = shell::kGameContractMaxWords;

// May exceed kWordsCapacity; whoever loops over the words must clamp it first.
int32_t g_view_words = 16;
bool g_refuses_starts = false;
int32_t g_words[kWordsCapacity];

void test_reset(void) {
    test_game_state() = TestGameState{};
}

// Gives 1 for mask 0b110 and -1 for an empty mask, which test_start has already ruled out by
// asking for two seats.
int32_t lowest_seat(int32_t mask) {
    for (int32_t seat = 0; seat < 8; ++seat) {
        if (ui_mask_has_seat(mask, seat) != 0) return seat;
    }
    return -1;
}

int32_t test_start(int32_t, int32_t seed, int32_t mask, int32_t count, int32_t) {
    // The count must match the mask: 0b101 with a count of 3 is refused. A refused start leaves
    // the earlier state untouched.
    if (g_refuses_starts || seed < 1 || count < 2 || count > 8 || seat_mask_count(mask) != count) return 0;
    TestGameState &state = test_game_state();
    state = TestGameState{1, seed, mask, count, lowest_seat(mask), 0};
    return 1;
}

int32_t test_ask(const shell::GameCommand &command) {
    TestGameState &state = test_game_state();
    int32_t target = command.arg0;
    int32_t rank = command.arg1;
    // The order of the checks decides the code: a bad rank asked out of turn gives 9, not 11.
    // Nothing is written until all have passed.
    if (state.phase != 1) return 12;
    if (command.seat != state.current_seat) return 9;
    if (target == command.seat || ui_mask_has_seat(state.active_mask, target) == 0) return 13;
    if (rank < 0 || rank > 12) return 11;
    // Ranks stay below 100, so both parts can be read back: target 3 and rank 12 give 312.
    state.last_public_action = 100 * target + rank;
    state.current_seat = target;
    return 0;
}

// Fills as many words as the row holds and reports the chosen count, so a
// count above 64 reaches the snapshot's own check.
int32_t test_build(int32_t, int32_t seat, int32_t) {
    int32_t fill = g_view_words < kWordsCapacity ? g_view_words : kWordsCapacity;
    for (int32_t k = 0; k < fill; ++k) g_words[k] = test_game_view_word(seat, k);
    return g_view_words;
}

int32_t test_hash(int32_t, int32_t seat, int32_t revision) {
    return test_game_view_hash(seat, revision);
}

// The test game never ends; its turn is what the end-of-game check reads.
shell::GameEnd test_end(void) {
    const TestGameState &state = test_game_state();
    shell::GameEnd end{};
    end.turn_seat = state.phase == 1 ? state.current_seat : -1;
    end.participants = state.active_mask;
    return end;
}

}  // namespace

TestGameState &test_game_state() {
    static TestGameState state;
    return state;
}

int32_t test_game_view_word(int32_t seat, int32_t k) {
    // Seat 2, word 3, while playing: 2000 + 30 + 1 = 2031. The phase makes a start change every
    // word.
    return 1000 * seat + 10 * k + test_game_state().phase;
}

int32_t test_game_view_hash(int32_t seat, int32_t revision) {
    // Unsigned, so overflow wraps. Revision 4 and seat 1 start at 212 + 59 + 61 = 332; a first
    // word of 1001 then makes it 332 * 43 + 1001 = 15277.
    uint32_t h = static_cast<uint32_t>(revision) * 53u + static_cast<uint32_t>(seat) * 59u + 61u;
    int32_t fill = g_view_words < kWordsCapacity ? g_view_words : kWordsCapacity;
    for (int32_t k = 0; k < fill; ++k) h = h * 43u + static_cast<uint32_t>(test_game_view_word(seat, k));
    return static_cast<int32_t>(h);
}

void install_test_game(int32_t view_words) {
    g_view_words = view_words;
    g_refuses_starts = false;
    test_reset();
    shell::GameContractRow row{};
    row.game_id = kTestGameId;
    row.reset = test_reset;
    row.start = test_start;
    // The only move filled in; the row's other fields keep their zero values unless set here.
    row.moves[0] = shell::GameMove{4, test_ask};
    row.build_snapshot = test_build;
    row.words = g_words;
    row.words_capacity = kWordsCapacity;
    row.hash = test_hash;
    row.clock_step = [](int32_t) { return 0; };
    row.end = test_end;
    shell::game_contract_replace(row);
}

void set_test_game_view_words(int32_t view_words) {
    // Needs no new install, since the builder and the hash read the length at each call.
    g_view_words = view_words;
}

void set_test_game_refuses_starts(bool refuses) {
    g_refuses_starts = refuses;
}

}  // namespace guest_test
