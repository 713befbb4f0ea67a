// Naval grid's rules and views: the seeded fleets and the seat's start words
// (golden values computed outside the program), the start's refusals and
// game numbers, the shot's checks and outcomes, and over many seeds played
// to the end, fleets of straight ships and views that never show a seat the
// other fleet.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <string>
#include <vector>

#include "core/guest_core_fixture.h"
#include "guest/games/board/naval_grid.h"
#include "guest/guest_state.h"

namespace guest_test {
namespace {

using namespace board_games;

// The cell of a name like "D5" (column letter, row 1..10).
int32_t cell_named(const std::string &name) {
    return (name[0] - 'A') + 10 * (std::stoi(name.substr(1)) - 1);
}

// A ship from its first to its last cell, as "D5-G5".
struct Ship {
    std::string first, last;
};

// The cells each ship of the seat's fleet covers, by ship number.
void expect_fleet(int32_t seat, const std::vector<Ship> &ships) {
    std::vector<int32_t> expected(100, -1);
    for (size_t ship = 0; ship < ships.size(); ++ship) {
        int32_t first = cell_named(ships[ship].first), last = cell_named(ships[ship].last);
        int32_t step = last - first < 10 ? 1 : 10;
        for (int32_t cell = first; cell <= last; cell += step) expected[cell] = static_cast<int32_t>(ship);
    }
    EXPECT_EQ(std::vector<int32_t>(naval_ship_ids + 100 * seat, naval_ship_ids + 100 * seat + 100), expected)
        << "seat " << seat;
}

std::vector<int32_t> ship_rows(int32_t seat) {
    return std::vector<int32_t>(naval_ship_rows + 10 * seat, naval_ship_rows + 10 * seat + 10);
}

std::vector<int32_t> view_words(void) {
    return std::vector<int32_t>(naval_snapshot_words, naval_snapshot_words + 64);
}

// Everything a shot may change, to show that a refused one changes nothing.
std::vector<int32_t> game_state(void) {
    std::vector<int32_t> state = {
        naval_phase,        naval_current_seat,       naval_winner_seat,       naval_remaining[0],
        naval_remaining[1], naval_last_shot_sequence, naval_last_shooter,      naval_last_target,
        naval_last_outcome, naval_sunk_ship_mask[0],  naval_sunk_ship_mask[1], naval_rng};
    state.insert(state.end(), naval_shots, naval_shots + 200);
    state.insert(state.end(), naval_hits, naval_hits + 200);
    state.insert(state.end(), naval_ship_hit_counts, naval_ship_hit_counts + 8);
    return state;
}

class NavalRules : public GuestCoreTest {};

TEST_F(NavalRules, SeedOnePlacesTheKnownFleetsWith3072Draws) {
    ASSERT_EQ(naval_start(1, 3, 2), 1);
    expect_fleet(0, {{"D5", "G5"}, {"B9", "D9"}, {"A4", "A6"}, {"I2", "I3"}});
    expect_fleet(1, {{"B3", "E3"}, {"F3", "H3"}, {"H9", "J9"}, {"G4", "G5"}});
    EXPECT_EQ(ship_rows(0), (std::vector<int32_t>{0, 256, 256, 1, 121, 1, 0, 0, 14, 0}));
    EXPECT_EQ(ship_rows(1), (std::vector<int32_t>{0, 0, 254, 64, 64, 0, 0, 0, 896, 0}));
    EXPECT_EQ(naval_seed, 1);
    EXPECT_EQ(naval_phase, 1);
    EXPECT_EQ(naval_current_seat, 0);
    EXPECT_EQ(naval_winner_seat, -1);
    EXPECT_EQ(naval_remaining[0], 12);
    EXPECT_EQ(naval_remaining[1], 12);

    // Every ship took all 128 tries of three draws: 3,072 in all.
    int32_t after_start = naval_rng;
    naval_rng = 1;
    for (int32_t draw = 0; draw < 3072; ++draw) naval_random();
    EXPECT_EQ(naval_rng, after_start);

    // The same seed always gives the same fleets.
    std::vector<int32_t> ids(naval_ship_ids, naval_ship_ids + 200);
    ASSERT_EQ(naval_start(1, 3, 2), 1);
    EXPECT_EQ(std::vector<int32_t>(naval_ship_ids, naval_ship_ids + 200), ids);
}

// The generator's remainder by 2,147,483,647 is made positive: from state 1
// the next state, 1,103,527,590, is its own remainder; a negative state
// gives its remainder negated, the lowest state (-2^31) 1, and the state
// 2,147,483,647 itself 0.
TEST_F(NavalRules, GeneratorTakesThePositiveRemainder) {
    const struct {
        int32_t state, next_state, value;
    } steps[] = {
        {1, 1103527590, 1103527590},
        {-1, -1103502900, 1103502900},
        {2088216195, INT32_MIN, 1},
        {-1916945634, 2147483647, 0},
    };
    for (const auto &step : steps) {
        naval_rng = step.state;
        EXPECT_EQ(naval_random(), step.value) << step.state;
        EXPECT_EQ(naval_rng, step.next_state);
    }
}

// Seat 0's words at the start of game number 1 and their hashes; seat 2 and
// a game that does not exist give no words.
TEST_F(NavalRules, SeedOneStartWordsAndHashes) {
    ASSERT_EQ(naval_start(1, 3, 2), 1);
    ASSERT_EQ(naval_reset_identity, 1);
    std::vector<int32_t> expected = {1, 3, 0, 0, -1, 12, 12, 12, 0, 256, 256, 1, 121, 1, 0, 0, 14, 0};
    expected.insert(expected.end(), 30, 0);
    expected.insert(expected.end(), {0, 0, 3, 1, 0, -1, -1, 0});
    expected.insert(expected.end(), 8, 0);
    ASSERT_EQ(naval_view_for_seat(0), 56);
    EXPECT_EQ(naval_snapshot_word_count, 56);
    EXPECT_EQ(view_words(), expected);
    EXPECT_EQ(naval_snapshot_hash(0, 0), static_cast<int32_t>(0x016669e7u));
    EXPECT_EQ(naval_snapshot_hash(1, 2), static_cast<int32_t>(0x511bc3c0u));
    EXPECT_EQ(naval_snapshot_words[2], 1);
    EXPECT_EQ(std::vector<int32_t>(naval_snapshot_words + 8, naval_snapshot_words + 18), ship_rows(1));

    for (int32_t seat : {2, -1, 8}) {
        EXPECT_EQ(naval_view_for_seat(seat), 0) << seat;
        EXPECT_EQ(view_words(), std::vector<int32_t>(64, 0));
        EXPECT_EQ(naval_snapshot_word_count, 0);
        EXPECT_EQ(naval_snapshot_hash(seat, 2), 0);
    }
    naval_reset();
    EXPECT_EQ(naval_view_for_seat(0), 0);
    EXPECT_EQ(naval_snapshot_hash(0, 0), 0);
    EXPECT_EQ(view_words(), std::vector<int32_t>(64, 0));
}

TEST_F(NavalRules, StartRefusesAllButBothSeatsAndASeed) {
    ASSERT_EQ(naval_start(9, 3, 2), 1);
    ASSERT_EQ(naval_fire(0, 0), 0);
    const std::vector<int32_t> before = game_state();
    const int32_t refused[][3] = {{9, 5, 2},    {9, 1, 1},  {9, 7, 3}, {9, 3, 3}, {9, 3, 1},
                                  {9, 0xFF, 2}, {9, -1, 2}, {0, 3, 2}, {-4, 3, 2}};
    for (const auto &args : refused) {
        EXPECT_EQ(naval_start(args[0], args[1], args[2]), 0) << args[0] << " " << args[1] << " " << args[2];
        EXPECT_EQ(game_state(), before);
        EXPECT_EQ(naval_reset_identity, 1);
    }
}

// Each start numbers a new game; after 1,000,000 the numbers start again at
// 1, and a reset keeps the number.
TEST_F(NavalRules, EachStartNumbersANewGame) {
    ASSERT_EQ(naval_start(3, 3, 2), 1);
    ASSERT_EQ(naval_start(3, 3, 2), 1);
    EXPECT_EQ(naval_reset_identity, 2);
    naval_reset();
    EXPECT_EQ(naval_reset_identity, 2);
    EXPECT_EQ(naval_phase, 0);
    naval_reset_identity = 999999;
    ASSERT_EQ(naval_start(3, 3, 2), 1);
    EXPECT_EQ(naval_reset_identity, 1000000);
    ASSERT_EQ(naval_start(3, 3, 2), 1);
    EXPECT_EQ(naval_reset_identity, 1);
    naval_reset_identity = -7;  // as a damaged restore might leave it
    ASSERT_EQ(naval_start(3, 3, 2), 1);
    EXPECT_EQ(naval_reset_identity, 1);
}

// Seed 1: seat 1's ships lie on B3-E3 (21..24), F3-H3 (25..27), H9-J9
// (87..89) and G4-G5 (36, 46); seat 0's on D5-G5 (43..46), B9-D9 (81..83),
// A4-A6 (30, 40, 50) and I2-I3 (18, 28). Cells 0..9 of seat 0's sea are
// water, so seat 1 misses there.
class NavalFire : public NavalRules {
protected:
    void SetUp() override {
        NavalRules::SetUp();
        ASSERT_EQ(naval_start(1, 3, 2), 1);
    }
    // Seat 0 fires at each cell, seat 1 missing in between on cells 0, 1, 2
    // and so on of its sea.
    static void seat_zero_fires(const std::vector<int32_t> &cells) {
        for (int32_t cell : cells) {
            ASSERT_EQ(naval_fire(0, cell), 0) << cell;
            if (naval_phase != 1) return;
            ASSERT_EQ(naval_fire(1, naval_last_shot_sequence / 2), 0);
        }
    }
};

TEST_F(NavalFire, MissAndHitBothPassTheTurn) {
    ASSERT_EQ(naval_fire(0, 0), 0);
    EXPECT_EQ(naval_last_outcome, 1);
    EXPECT_EQ(naval_current_seat, 1);
    EXPECT_EQ(naval_last_shot_sequence, 1);
    EXPECT_EQ(naval_last_shooter, 0);
    EXPECT_EQ(naval_last_target, 0);
    EXPECT_EQ(naval_remaining[1], 12);
    EXPECT_EQ(naval_shots[0], 1);
    EXPECT_EQ(naval_hits[0], 0);

    ASSERT_EQ(naval_fire(1, 43), 0);  // D5, seat 0's 4-ship
    EXPECT_EQ(naval_last_outcome, 2);
    EXPECT_EQ(naval_current_seat, 0);
    EXPECT_EQ(naval_last_shot_sequence, 2);
    EXPECT_EQ(naval_last_shooter, 1);
    EXPECT_EQ(naval_last_target, 43);
    EXPECT_EQ(naval_remaining[0], 11);
    EXPECT_EQ(naval_hits[143], 1);
    EXPECT_EQ(naval_ship_hit_counts[0], 1);
    EXPECT_EQ(naval_sunk_ship_mask[0], 0);
}

TEST_F(NavalFire, TheThirdHitOnAThreeShipSinksIt) {
    ASSERT_NO_FATAL_FAILURE(seat_zero_fires({25, 26}));
    EXPECT_EQ(naval_last_outcome, 1);  // seat 1's miss
    ASSERT_EQ(naval_fire(0, 27), 0);
    EXPECT_EQ(naval_last_outcome, 3);
    EXPECT_EQ(naval_sunk_ship_mask[1], 2);  // ship 1, F3-H3
    EXPECT_EQ(naval_ship_hit_counts[4 + 1], 3);
    EXPECT_EQ(naval_remaining[1], 9);
    EXPECT_EQ(naval_current_seat, 1);
    EXPECT_EQ(naval_phase, 1);
}

TEST_F(NavalFire, TheTwelfthHitWinsAndTheShooterStaysToFire) {
    ASSERT_NO_FATAL_FAILURE(seat_zero_fires({21, 22, 23, 24, 25, 26, 27, 87, 88, 89, 36}));
    EXPECT_EQ(naval_sunk_ship_mask[1], 7);
    EXPECT_EQ(naval_remaining[1], 1);
    ASSERT_EQ(naval_fire(0, 46), 0);
    EXPECT_EQ(naval_last_outcome, 4);
    EXPECT_EQ(naval_phase, 2);
    EXPECT_EQ(naval_winner_seat, 0);
    EXPECT_EQ(naval_current_seat, 0);
    EXPECT_EQ(naval_remaining[1], 0);
    EXPECT_EQ(naval_sunk_ship_mask[1], 15);
    EXPECT_EQ(naval_last_shot_sequence, 23);

    ASSERT_EQ(naval_view_for_seat(1), 56);
    EXPECT_EQ(naval_snapshot_words[0], 2);
    EXPECT_EQ(naval_snapshot_words[4], 0);
    EXPECT_EQ(naval_snapshot_words[5], 0);
    EXPECT_EQ(naval_snapshot_words[48], 15);
    EXPECT_EQ(naval_snapshot_words[55], 4);
}

struct RefusedShot {
    const char *name;
    std::vector<int32_t> cells_before;  // seat 0's shots, seat 1 missing in between
    bool finish_first;                  // seat 0 sinks the whole fleet first
    int32_t seat, cell, expected;
};

TEST_F(NavalFire, RefusedShotsChangeNothing) {
    const RefusedShot cases[] = {
        {"the same cell again", {5}, false, 0, 5, 7},
        {"a hit cell again", {21}, false, 0, 21, 7},
        {"out of turn", {}, false, 1, 0, 9},
        {"seat 2", {}, false, 2, 0, 9},
        {"cell 100", {}, false, 0, 100, 11},
        {"cell -1", {}, false, 0, -1, 11},
        {"out of turn before a bad cell", {}, false, 1, 100, 9},
        {"after the end", {}, true, 0, 50, 12},
        {"the loser after the end", {}, true, 1, 50, 12},
    };
    for (const RefusedShot &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(naval_start(1, 3, 2), 1);
        ASSERT_NO_FATAL_FAILURE(seat_zero_fires(c.cells_before));
        if (c.finish_first) {
            ASSERT_NO_FATAL_FAILURE(seat_zero_fires({21, 22, 23, 24, 25, 26, 27, 87, 88, 89, 36, 46}));
            ASSERT_EQ(naval_phase, 2);
        }
        const std::vector<int32_t> before = game_state();
        EXPECT_EQ(naval_fire(c.seat, c.cell), c.expected);
        EXPECT_EQ(game_state(), before);
    }
    naval_reset();
    EXPECT_EQ(naval_fire(0, 0), 7);  // no game
}

struct ShipShape {
    int32_t cells = 0, min_cell = 100, max_cell = -1;
};

// Each ship of the seat's fleet is a straight line of its length, and the
// row masks hold exactly the fleet's cells.
void expect_straight_fleet(int32_t seat, int32_t seed) {
    ShipShape shapes[4];
    for (int32_t cell = 0; cell < 100; ++cell) {
        int32_t ship = naval_ship_ids[100 * seat + cell];
        bool in_rows = ((naval_ship_rows[10 * seat + cell / 10] >> (cell % 10)) & 1) != 0;
        ASSERT_EQ(in_rows, ship >= 0) << "seed " << seed << " seat " << seat << " cell " << cell;
        if (ship < 0) continue;
        ASSERT_LT(ship, 4);
        shapes[ship].cells += 1;
        shapes[ship].min_cell = std::min(shapes[ship].min_cell, cell);
        shapes[ship].max_cell = std::max(shapes[ship].max_cell, cell);
    }
    const int32_t lengths[4] = {4, 3, 3, 2};
    for (int32_t ship = 0; ship < 4; ++ship) {
        const ShipShape &s = shapes[ship];
        ASSERT_EQ(s.cells, lengths[ship]) << "seed " << seed << " seat " << seat << " ship " << ship;
        int32_t span = s.max_cell - s.min_cell;
        bool horizontal = span == lengths[ship] - 1 && s.min_cell / 10 == s.max_cell / 10;
        bool vertical = span == 10 * (lengths[ship] - 1);
        EXPECT_TRUE(horizontal || vertical) << "seed " << seed << " seat " << seat << " ship " << ship;
    }
}

// Over many seeds played to the end with shots at random: straight fleets,
// and at every shot seat 1's view holds its own fleet and its hits and
// nothing of seat 0's fleet: with seat 0's ships that seat 1 has not hit
// taken away, seat 1's words and hash stay the same.
TEST_F(NavalRules, FleetsAndPrivacyOverRandomSeeds) {
    std::mt19937 random(20261215);
    std::vector<int32_t> seeds = {1, 794, 2147483647};
    for (int32_t i = 0; i < 40; ++i) seeds.push_back(static_cast<int32_t>(random() % 2147483647u) + 1);
    for (int32_t seed : seeds) {
        ASSERT_EQ(naval_start(seed, 3, 2), 1);
        ASSERT_NO_FATAL_FAILURE(expect_straight_fleet(0, seed));
        ASSERT_NO_FATAL_FAILURE(expect_straight_fleet(1, seed));
        int32_t shots = 0;
        while (naval_phase == 1) {
            int32_t seat = naval_current_seat;
            int32_t cell = static_cast<int32_t>(random() % 100);
            while (naval_shots[100 * seat + cell] != 0) cell = (cell + 1) % 100;
            ASSERT_EQ(naval_fire(seat, cell), 0);
            ASSERT_LE(++shots, 200);

            ASSERT_EQ(naval_view_for_seat(1), 56);
            const std::vector<int32_t> seen = view_words();
            ASSERT_EQ(std::vector<int32_t>(seen.begin() + 8, seen.begin() + 18), ship_rows(1));
            for (int32_t row = 0; row < 10; ++row) {
                ASSERT_EQ(seen[38 + row] & ~seen[28 + row], 0);        // hits only where it fired
                ASSERT_EQ(seen[38 + row] & ~naval_ship_rows[row], 0);  // and only on seat 0's ships
                ASSERT_EQ(seen[28 + row] & seen[38 + row], seen[38 + row]);
            }
            const int32_t hash = naval_snapshot_hash(1, shots);
            const std::vector<int32_t> ships(naval_ship_ids, naval_ship_ids + 100);
            const std::vector<int32_t> rows = ship_rows(0);
            for (int32_t hidden = 0; hidden < 100; ++hidden) {
                if (naval_ship_ids[hidden] < 0 || naval_hits[100 + hidden] != 0) continue;
                naval_ship_ids[hidden] = -1;
                naval_ship_rows[hidden / 10] &= ~(1 << (hidden % 10));
            }
            ASSERT_EQ(naval_view_for_seat(1), 56);
            ASSERT_EQ(view_words(), seen) << "seed " << seed << " shot " << shots;
            ASSERT_EQ(naval_snapshot_hash(1, shots), hash);
            std::copy(ships.begin(), ships.end(), naval_ship_ids);
            std::copy(rows.begin(), rows.end(), naval_ship_rows);
        }
        EXPECT_EQ(naval_remaining[1 - naval_winner_seat], 0) << seed;
        EXPECT_EQ(naval_current_seat, naval_winner_seat);
    }
}

}  // namespace
}  // namespace guest_test
