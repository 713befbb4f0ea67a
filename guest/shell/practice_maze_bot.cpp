// Maze bombers' practice bot: a breadth-first search over the 9 x 7 arena
// from the bot's cell, through cells it may enter that no bomb is about to
// blast, picks the cell to head for (the nearest safe one when a blast
// threatens, else one near the host and next to crates) and decides when to
// plant a bomb. It reads the game and writes only its own search arrays.
#include "guest/core/ui/integer_helpers.h"
#include "guest/games/party/maze_bombers.h"
#include "guest/guest_state.h"
#include "guest/shell/practice_bots.h"

namespace shell {

namespace {

using party_games::kMazeColumns;
using party_games::kMazeRows;

constexpr int32_t kHostSeat = 0;
constexpr int32_t kCells = kMazeColumns * kMazeRows;
constexpr int32_t kNoScore = -100000;
constexpr int32_t kEscapeSteps = 14;  // a safe cell must lie fewer steps away
constexpr int32_t kImminent = 1;
constexpr int32_t kBomb = 8;

int32_t cell_of(int32_t x, int32_t y) {
    return x + kMazeColumns * y;
}

int32_t abs_of(int32_t n) {
    return n < 0 ? -n : n;
}

int32_t crates_beside(int32_t x, int32_t y) {
    int32_t crates = 0;
    for (int32_t d = 1; d <= 4; ++d) crates += party_games::maze_crate_at(x + maze_dir_dx(d), y + maze_dir_dy(d));
    return crates;
}

// Fills distance, first step and the queue from the bot's cell; the number
// of cells queued.
int32_t search(int32_t seat, int32_t bx, int32_t by) {
    for (int32_t cell = 0; cell < kCells; ++cell) {
        practice_maze_distance[cell] = -1;
        practice_maze_first[cell] = 0;
        practice_maze_queue[cell] = 0;
    }
    int32_t start = cell_of(bx, by);
    practice_maze_distance[start] = 0;
    practice_maze_queue[0] = start;
    int32_t queued = 1;
    for (int32_t head = 0; head < queued; ++head) {
        int32_t cell = practice_maze_queue[head];
        int32_t x = cell % kMazeColumns;
        int32_t y = cell / kMazeColumns;
        for (int32_t d = 1; d <= 4; ++d) {
            int32_t nx = x + maze_dir_dx(d);
            int32_t ny = y + maze_dir_dy(d);
            if (!party_games::maze_can_move(nx, ny, seat)) continue;  // also every cell off the grid
            if (party_games::maze_blast_reaches(nx, ny, kImminent)) continue;
            int32_t next = cell_of(nx, ny);
            if (practice_maze_distance[next] >= 0) continue;
            practice_maze_distance[next] = practice_maze_distance[cell] + 1;
            practice_maze_first[next] = cell == start ? d : practice_maze_first[cell];
            practice_maze_queue[queued++] = next;
        }
    }
    return queued;
}

bool owns_live_bomb(int32_t seat) {
    for (int32_t slot = 0; slot < party_games::kMazeBombSlots; ++slot) {
        if (maze_bomb_active[slot] && maze_bomb_owner[slot] == seat) return true;
    }
    return false;
}

}  // namespace

// Every caller passes the bot's seat, 1; the host is seat 0.
int32_t practice_maze_bot_input(int32_t seat) {
    if (seat < 0 || seat >= party_games::kMazeSeats || !maze_player_alive[seat]) return 0;
    int32_t bx = maze_player_x[seat], by = maze_player_y[seat];
    if (bx < 0 || bx >= kMazeColumns || by < 0 || by >= kMazeRows) return 0;
    int32_t hx = maze_player_x[kHostSeat], hy = maze_player_y[kHostSeat];
    int32_t queued = search(seat, bx, by);
    bool danger = party_games::maze_blast_reaches(bx, by, 0) != 0;
    bool host_in_reach = party_games::maze_in_blast(hx, hy, bx, by) != 0;

    bool escape = false;
    int32_t best = kNoScore;
    int32_t result = 0;
    for (int32_t head = 0; head < queued; ++head) {
        int32_t cell = practice_maze_queue[head];
        int32_t x = cell % kMazeColumns;
        int32_t y = cell / kMazeColumns;
        if (party_games::maze_blast_reaches(x, y, 0)) continue;
        int32_t steps = practice_maze_distance[cell];
        int32_t score = danger ? -4 * steps
                               : -steps - 3 * (abs_of(x - hx) + abs_of(y - hy)) + 12 * crates_beside(x, y);
        if (!party_games::maze_in_blast(x, y, bx, by) && steps < kEscapeSteps) escape = true;
        if (score > best) {  // the first cell searched wins a tie
            best = score;
            result = practice_maze_first[cell];
        }
    }

    bool worth_a_bomb = crates_beside(bx, by) >= 1 || host_in_reach;
    if (escape && !danger && worth_a_bomb && party_games::maze_bomb_at(bx, by) < 0 && !owns_live_bomb(seat)) {
        return kBomb;
    }
    return result;
}

}  // namespace shell
