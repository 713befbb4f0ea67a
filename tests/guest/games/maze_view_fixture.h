// Seat 0's view of maze bombers written by hand, word for word as the game's
// snapshot builder lays out its 56 words, and a row of the contract put in
// the game's place that hands this view to whoever builds one, so the
// screen's tests need no rules.
#pragma once

#include <cstdint>

#include "core/guest_core_fixture.h"
#include "guest/guest_state.h"
#include "guest/stage/game_contract.h"
#include "guest/stage/seats.h"

namespace guest_test {

struct MazeView {
    int32_t words[56] = {};

    // The start of seed 1 with two seats on ring epoch 1: seat 0 at (1, 1)
    // facing right, seat 1 at (7, 1) facing left, no bomb ever planted.
    MazeView() {
        const int32_t head[8] = {1, 1, 2, 1, 1, 3, 0, 0};
        const int32_t crates[7] = {0, 48, 40, 234, 8, 40, 0};
        const int32_t players[4] = {1809, 3863, 1105, 3159};
        for (int32_t i = 0; i < 8; ++i) words[i] = head[i];
        for (int32_t i = 0; i < 7; ++i) words[8 + i] = crates[i];
        for (int32_t i = 0; i < 4; ++i) words[15 + i] = players[i];
        for (int32_t i = 0; i < 4; ++i) words[31 + i] = -1;
        words[54] = static_cast<int32_t>(0x84b1ee61u);
    }
    int32_t &phase() { return words[1]; }
    int32_t &winners() { return words[6]; }
    int32_t &crates(int32_t row) { return words[8 + row]; }
    int32_t &flames(int32_t row) { return words[47 + row]; }
    int32_t &player(int32_t seat) { return words[15 + seat]; }
    int32_t &bomb(int32_t slot) { return words[31 + slot]; }

    static int32_t player_word(int32_t x, int32_t y, bool alive, bool active, int32_t facing, bool moving) {
        return x + 16 * y + 256 * (alive ? 1 : 0) + 512 * (active ? 1 : 0) + 1024 * facing + 4096 * (moving ? 1 : 0);
    }
    // A player in the game at (x, y).
    void put(int32_t seat, int32_t x, int32_t y, int32_t facing = 1, bool moving = false, bool alive = true) {
        player(seat) = player_word(x, y, alive, true, facing, moving);
    }
    // The word of a bomb with this many steps left, live or not.
    static int32_t bomb_word(int32_t owner, int32_t x, int32_t y, int32_t fuse, bool live = true) {
        int32_t stage = fuse < 1 ? 0 : (7 * fuse + 17) / 18;
        return owner + 8 * x + 64 * y + 512 * stage + 4096 * (live ? 1 : 0);
    }
    void flame(int32_t x, int32_t y) { flames(y) |= 1 << x; }
};

inline MazeView &maze_view() {
    static MazeView view;
    return view;
}

inline int32_t maze_fake_build(int32_t, int32_t seat, int32_t) {
    if (seat != 0) return 0;
    for (int32_t i = 0; i < 64; ++i) maze_snapshot_words[i] = i < 56 ? maze_view().words[i] : 0;
    return 56;
}

// Puts the view builder in maze bombers' row and sets up what the host view
// asks for before it reads a view: a started game of two players with two
// connected seats. The fixture's teardown puts the built-in row back.
inline void install_maze_view(const MazeView &view) {
    maze_view() = view;
    shell::GameContractRow row = *shell::game_contract_row(3);
    row.build_snapshot = maze_fake_build;
    row.words = maze_snapshot_words;
    row.words_capacity = 64;
    shell::game_contract_replace(row);
    if (shell::session_connected_count() < 2) set_connected_seats(2);
    app::game_started = 1;
    maze_active_count = 2;
}

}  // namespace guest_test
