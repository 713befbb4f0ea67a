// A seat's view of naval grid written by hand, word for word as the game's
// snapshot builder lays out its 56 words, with the viewer's ship numbers
// beside it; and a row of the contract put in the game's place that hands
// this view to whoever builds one, so the screen's tests need no rules.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "guest/guest_state.h"
#include "guest/stage/game_contract.h"

namespace guest_test {

struct NavalShip {
    int32_t column, row, length;
    bool horizontal;
};

struct NavalView {
    int32_t words[56] = {};
    int32_t ship_ids[100];

    // Game 1 on, no shot yet, seat 0 (the viewer) to fire, every fleet
    // whole.
    NavalView() {
        for (int32_t &id : ship_ids) id = -1;
        words[0] = 1;
        words[1] = 3;
        words[2] = 0;
        words[3] = 0;
        words[4] = -1;
        words[5] = 12;
        words[6] = 12;
        words[7] = 12;
        words[50] = 3;
        words[51] = 1;
        words[53] = -1;
        words[54] = -1;
    }
    int32_t &phase() { return words[0]; }
    int32_t &current() { return words[3]; }
    int32_t &winner() { return words[4]; }
    int32_t &own_remaining() { return words[5]; }
    int32_t &enemy_remaining() { return words[6]; }
    int32_t &own_sunk() { return words[48]; }
    int32_t &enemy_sunk() { return words[49]; }
    int32_t &game_number() { return words[51]; }

    static void set_bit(int32_t *rows, int32_t cell) { rows[cell / 10] |= 1 << (cell % 10); }
    // The viewer's fleet: ship i of the list is ship number i.
    void fleet(std::initializer_list<NavalShip> ships) {
        int32_t number = 0;
        for (const NavalShip &s : ships) {
            for (int32_t i = 0; i < s.length; ++i) {
                int32_t cell = s.horizontal ? s.column + i + 10 * s.row : s.column + 10 * (s.row + i);
                set_bit(words + 8, cell);
                ship_ids[cell] = number;
            }
            number += 1;
        }
    }
    // The opponent fired at the viewer's sea.
    void received(int32_t cell) { set_bit(words + 18, cell); }
    // The viewer fired at the opponent's sea, and hit or not.
    void fired(int32_t cell, bool hit) {
        set_bit(words + 28, cell);
        if (hit) set_bit(words + 38, cell);
    }
    // The last shot, as the game counts it.
    void last_shot(int32_t count, int32_t shooter, int32_t cell, int32_t outcome) {
        words[52] = count;
        words[53] = shooter;
        words[54] = cell;
        words[55] = outcome;
    }
    // Seed 1's fleet of seat 0: D5-G5, B9-D9, A4-A6, I2-I3.
    void seed_one_fleet() { fleet({{3, 4, 4, true}, {1, 8, 3, true}, {0, 3, 3, false}, {8, 1, 2, false}}); }
};

// Naval grid's row of the contract builds `naval_view()` for seat 0 (and no
// view while its phase is 0, or for any other seat), copying the ship ids
// into the game's record as the rules would have placed them.
inline NavalView &naval_view() {
    static NavalView view;
    return view;
}

inline int32_t naval_fake_build(int32_t, int32_t seat, int32_t) {
    for (int32_t &w : naval_snapshot_words) w = 0;
    const NavalView &view = naval_view();
    if (seat != 0 || view.words[0] == 0) return 0;
    for (int32_t i = 0; i < 56; ++i) naval_snapshot_words[i] = view.words[i];
    for (int32_t cell = 0; cell < 100; ++cell) naval_ship_ids[cell] = view.ship_ids[cell];
    return 56;
}

// Puts the view builder in naval grid's row; the fixture's teardown puts the
// built-in row back.
inline void install_naval_view(const NavalView &view) {
    naval_view() = view;
    shell::GameContractRow row = *shell::game_contract_row(5);
    row.build_snapshot = naval_fake_build;
    shell::game_contract_replace(row);
}

}  // namespace guest_test
