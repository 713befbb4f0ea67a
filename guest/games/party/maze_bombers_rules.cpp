// Maze bombers' rules: the seeded crates, lockstep inputs with the bomb
// asked for on its bit's rising edge, and the simulation step (walk, plant,
// fuses and blasts, the last player standing).
//
// Every value read from guest state may come from a restored image, so
// cells and indices are checked before they reach an array or a shift, and
// every packed word is computed in unsigned arithmetic.
#include <climits>
#include <cstdint>

#include "guest/core/checked_index.h"
#include "guest/core/ui/integer_helpers.h"
#include "guest/games/party/maze_bombers.h"
#include "guest/guest_state.h"
#include "guest/stage/game_players.h"
#include "guest/stage/lockstep.h"
#include "guest/stage/seats.h"

namespace party_games {

namespace {

enum Phase : int32_t { kNoGame = 0, kPlaying = 1, kFinished = 2 };

enum Result : int32_t {
    kAccepted = 0,
    kNotPlaying = 5,
    kRingRefused = 7,
    kBadInput = 8,
};

constexpr int32_t kMinSeats = 2;
constexpr int32_t kInputDelay = 2;
constexpr int32_t kEmptyTurns = 2;  // turns 0 and 1 commit with no input
constexpr int32_t kCommitsPerInput = 2;
constexpr int32_t kRingTurns = 8;  // the ring's window of open turns
constexpr int32_t kBlastReach = 2;
constexpr int32_t kImminentFuse = 4;
constexpr int32_t kOutBase = 100;  // maze_last_action: 100 + the seat put out
constexpr int32_t kFacingRight = 1;
constexpr int32_t kFacingLeft = 3;
constexpr int32_t kFacingDown = 2;

bool on_grid(int32_t x, int32_t y) {
    return x >= 0 && x < kMazeColumns && y >= 0 && y < kMazeRows;
}

bool is_player(int32_t seat) {
    return seat >= 0 && seat < kMazeSeats && seat < maze_active_count;
}

bool player_in(int32_t seat) {
    return is_player(seat) && guest::checked_get(maze_player_active, seat) && maze_player_alive[seat];
}

bool bomb_live(int32_t slot) {
    return guest::checked_get(maze_bomb_active, slot) != 0;
}

int32_t direction_of(int32_t input) {
    return input & 7;
}

void set_flame(int32_t x, int32_t y) {
    if (on_grid(x, y)) maze_flame_rows[y] |= 1 << x;
}

bool flame_at(int32_t x, int32_t y) {
    return on_grid(x, y) && ((maze_flame_rows[y] >> x) & 1) != 0;
}

void set_crate(int32_t x, int32_t y, bool on) {
    if (!on_grid(x, y)) return;
    if (on) {
        maze_crate_rows[y] |= 1 << x;
    } else {
        maze_crate_rows[y] &= ~(1 << x);
    }
}

// The start's generator: a wrapping 32-bit linear congruence; the draw is the
// new state's signed remainder by 2^31 - 1, made non-negative.
int32_t random_draw(void) {
    uint32_t state = static_cast<uint32_t>(maze_rng) * 1103515245u + 12345u;
    maze_rng = static_cast<int32_t>(state);
    int32_t remainder = maze_rng % 2147483647;
    return remainder < 0 ? -remainder : remainder;
}

// A spawn cell or a cell beside one, whatever the number of players.
bool near_spawn(int32_t x, int32_t y) {
    for (int32_t seat = 0; seat < kMazeSeats; ++seat) {
        int32_t dx = x - maze_spawn_x(seat);
        int32_t dy = y - maze_spawn_y(seat);
        if ((dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy) <= 1) return true;
    }
    return false;
}

void place_crates(void) {
    for (int32_t y = 1; y < kMazeRows - 1; ++y) {
        for (int32_t x = 1; x < kMazeColumns - 1; ++x) {
            if (maze_is_block(x, y) || near_spawn(x, y)) continue;
            if (random_draw() % 3 != 0) set_crate(x, y, true);
        }
    }
}

void place_players(int32_t count) {
    for (int32_t seat = 0; seat < kMazeSeats; ++seat) {
        maze_player_active[seat] = seat < count ? 1 : 0;
        maze_player_alive[seat] = seat < count ? 1 : 0;
        maze_player_x[seat] = maze_spawn_x(seat);
        maze_player_y[seat] = maze_spawn_y(seat);
        maze_player_facing[seat] = seat % 2 == 1 ? kFacingLeft : kFacingRight;
        maze_player_moving[seat] = 0;
    }
}

// The ring at its epoch (at least 1), turns 0 and 1 committed with input 0.
void begin_ring(int32_t count) {
    int32_t epoch = lockstep::session_epoch > 0 ? lockstep::session_epoch : 1;
    shell::lockstep_begin(epoch, count, kInputDelay);
    for (int32_t turn = 0; turn < kEmptyTurns; ++turn) {
        for (int32_t seat = 0; seat < count; ++seat) shell::lockstep_submit_input(epoch, turn, seat, 0);
        maze_commit_turns();
    }
}

void reset_bombs(void) {
    for (int32_t slot = 0; slot < kMazeBombSlots; ++slot) {
        maze_bomb_active[slot] = 0;
        maze_bomb_triggered[slot] = 0;
        maze_bomb_owner[slot] = -1;
        maze_bomb_x[slot] = 0;
        maze_bomb_y[slot] = 0;
        maze_bomb_fuse[slot] = 0;
    }
}

bool owns_live_bomb(int32_t seat) {
    for (int32_t slot = 0; slot < kMazeBombSlots; ++slot) {
        if (bomb_live(slot) && maze_bomb_owner[slot] == seat) return true;
    }
    return false;
}

int32_t free_bomb_slot(void) {
    for (int32_t slot = 0; slot < kMazeBombSlots; ++slot) {
        if (!bomb_live(slot)) return slot;
    }
    return -1;
}

// A direction newly pressed (none, or another one, before) is kept for the
// next step, which walks it even when a later turn let go already; the
// first press still waiting keeps its place.
void note_pressed_direction(int32_t seat, int32_t input) {
    int32_t direction = direction_of(input);
    bool fresh = direction != 0 && direction != direction_of(maze_input[seat]);
    if (fresh && maze_pressed_direction[seat] == 0) maze_pressed_direction[seat] = direction;
}

// Whether the seat has already sent a turn, still open, that lets go of the
// direction: its phone sends the turns ahead of their commit, so a turn
// sent after the finger lifted says so before the turns in between commit.
bool let_go_in_open_turn(int32_t seat, int32_t direction) {
    int64_t next = shell::lockstep_next_commit_turn();
    for (int64_t turn = next; turn < next + kRingTurns && turn <= INT32_MAX; ++turn) {
        int32_t t = static_cast<int32_t>(turn);
        if (shell::lockstep_has_input(t, seat) && direction_of(shell::lockstep_input_of(t, seat)) != direction) {
            return true;
        }
    }
    return false;
}

// The direction a player walks this step: a press that has not walked yet
// goes first, so a press let go before the step (its turn and the next,
// empty one both committed since the last step) still walks one cell;
// otherwise the latest committed input's, while held: once the seat has
// sent a later turn letting it go, the player stands, so a hold stops when
// the release reaches the room rather than when the turns sent before it
// have all committed.
int32_t step_direction(int32_t seat) {
    int32_t pressed = maze_pressed_direction[seat];
    if (pressed != 0) return pressed;
    int32_t held = direction_of(maze_input[seat]);
    return held != 0 && let_go_in_open_turn(seat, held) ? 0 : held;
}

// Each player's wanted cell; a player with no direction wants its own cell,
// granted unless a live bomb lies on it. Every press waiting for a step is
// spent by this one.
void choose_moves(void) {
    for (int32_t seat = 0; seat < kMazeSeats; ++seat) {
        maze_desired_x[seat] = maze_player_x[seat];
        maze_desired_y[seat] = maze_player_y[seat];
        maze_move_allowed[seat] = 0;
        maze_player_moving[seat] = 0;
        if (!player_in(seat)) continue;
        int32_t direction = step_direction(seat);
        if (direction >= 1 && direction <= 4) maze_player_facing[seat] = direction - 1;
        maze_desired_x[seat] += maze_dir_dx(direction);
        maze_desired_y[seat] += maze_dir_dy(direction);
        maze_move_allowed[seat] = maze_can_move(maze_desired_x[seat], maze_desired_y[seat], seat);
    }
    for (auto &pressed : maze_pressed_direction) pressed = 0;
}

bool same_cell(int32_t ax, int32_t ay, int32_t bx, int32_t by) {
    return ax == bx && ay == by;
}

// Two players wanting one cell both stay; so do two swapping cells.
void refuse_collisions(void) {
    for (int32_t i = 0; i < kMazeSeats; ++i) {
        for (int32_t j = i + 1; j < kMazeSeats; ++j) {
            if (!maze_move_allowed[i] || !maze_move_allowed[j]) continue;
            if (same_cell(maze_desired_x[i], maze_desired_y[i], maze_desired_x[j], maze_desired_y[j])) {
                maze_move_allowed[i] = 0;
                maze_move_allowed[j] = 0;
                continue;
            }
            if (same_cell(maze_desired_x[i], maze_desired_y[i], maze_player_x[j], maze_player_y[j]) &&
                same_cell(maze_desired_x[j], maze_desired_y[j], maze_player_x[i], maze_player_y[i])) {
                maze_move_allowed[i] = 0;
                maze_move_allowed[j] = 0;
            }
        }
    }
}

void move_players(void) {
    choose_moves();
    refuse_collisions();
    for (int32_t seat = 0; seat < kMazeSeats; ++seat) {
        if (!maze_move_allowed[seat]) continue;
        maze_player_x[seat] = maze_desired_x[seat];
        maze_player_y[seat] = maze_desired_y[seat];
        maze_player_moving[seat] = 1;
    }
}

// One bomb per player, never on a cell that already holds one; every
// queued ask is spent by the step, planted or not.
void plant_bombs(void) {
    for (int32_t seat = 0; seat < kMazeSeats; ++seat) {
        if (!player_in(seat) || !maze_bomb_queued[seat]) continue;
        int32_t x = maze_player_x[seat];
        int32_t y = maze_player_y[seat];
        if (maze_bomb_at(x, y) >= 0 || owns_live_bomb(seat)) continue;
        int32_t slot = free_bomb_slot();
        if (slot < 0) continue;
        maze_bomb_active[slot] = 1;
        maze_bomb_triggered[slot] = 0;
        maze_bomb_owner[slot] = seat;
        maze_bomb_x[slot] = x;
        maze_bomb_y[slot] = y;
        maze_bomb_fuse[slot] = kMazeFuse;
    }
    for (auto &queued : maze_bomb_queued) queued = 0;
}

void blast(int32_t slot);

// Flames along one direction from the bomb: a block ends it before its
// cell, a bomb (set off at once) or a crate (destroyed) after its cell.
void blast_direction(int32_t x, int32_t y, int32_t direction) {
    for (int32_t reach = 1; reach <= kBlastReach; ++reach) {
        int32_t cx = x + maze_dir_dx(direction) * reach;
        int32_t cy = y + maze_dir_dy(direction) * reach;
        if (maze_is_block(cx, cy)) return;
        set_flame(cx, cy);
        int32_t other = maze_bomb_at(cx, cy);
        if (other >= 0) {
            blast(other);
            return;
        }
        if (maze_crate_at(cx, cy)) {
            set_crate(cx, cy, false);
            return;
        }
    }
}

// A bomb blasts once; the chain through other bombs ends because each is
// marked triggered before its flames go out.
void blast(int32_t slot) {
    if (!bomb_live(slot) || maze_bomb_triggered[slot]) return;
    maze_bomb_triggered[slot] = 1;
    int32_t x = maze_bomb_x[slot];
    int32_t y = maze_bomb_y[slot];
    set_flame(x, y);
    for (int32_t direction = 1; direction <= 4; ++direction) blast_direction(x, y, direction);
}

void tick_bombs(void) {
    for (int32_t &row : maze_flame_rows) row = 0;
    for (int32_t slot = 0; slot < kMazeBombSlots; ++slot) {
        if (!bomb_live(slot)) continue;
        if (maze_bomb_fuse[slot] > 0) maze_bomb_fuse[slot] -= 1;
        if (maze_bomb_fuse[slot] <= 0) blast(slot);
    }
    for (int32_t seat = 0; seat < kMazeSeats; ++seat) {
        if (!maze_player_alive[seat] || !flame_at(maze_player_x[seat], maze_player_y[seat])) continue;
        maze_player_alive[seat] = 0;
        maze_player_moving[seat] = 0;
        maze_last_action = kOutBase + seat;
    }
    for (int32_t slot = 0; slot < kMazeBombSlots; ++slot) {
        if (maze_bomb_triggered[slot]) maze_bomb_active[slot] = 0;
    }
}

// At most one player left ends the game: the one standing wins, or nobody.
// So does a game in which every player still standing is held for a phone
// that has gone: they stand still for good and nobody can put them out, so
// they share the win over the players already out, as the last one standing
// would win alone. A seat still connected (a phone, the host, practice's
// bot) plays its player, and the game goes on for it.
void check_winner(void) {
    int32_t standing = 0;
    bool played = false;
    const int32_t departed = shell::game_players_gone();
    for (int32_t seat = 0; seat < kMazeSeats; ++seat) {
        if (!is_player(seat) || !maze_player_alive[seat]) continue;
        standing |= 1 << seat;
        if ((departed >> seat & 1) == 0) played = true;
    }
    if (seat_mask_count(standing) > 1 && played) return;
    maze_phase = kFinished;
    maze_winner_mask = standing;
}

void simulation_step(void) {
    move_players();
    plant_bombs();
    tick_bombs();
    check_winner();
}

}  // namespace

int32_t maze_spawn_x(int32_t seat) {
    return seat == 1 || seat == 3 ? 7 : 1;
}

int32_t maze_spawn_y(int32_t seat) {
    return seat == 2 || seat == 3 ? 5 : 1;
}

int32_t maze_is_block(int32_t x, int32_t y) {
    if (!on_grid(x, y)) return 1;
    if (x == 0 || y == 0 || x == kMazeColumns - 1 || y == kMazeRows - 1) return 1;
    return x % 2 == 0 && y % 2 == 0 ? 1 : 0;
}

int32_t maze_crate_at(int32_t x, int32_t y) {
    return on_grid(x, y) && ((maze_crate_rows[y] >> x) & 1) != 0 ? 1 : 0;
}

int32_t maze_bomb_at(int32_t x, int32_t y) {
    for (int32_t slot = 0; slot < kMazeBombSlots; ++slot) {
        if (bomb_live(slot) && maze_bomb_x[slot] == x && maze_bomb_y[slot] == y) return slot;
    }
    return -1;
}

// Positions as they stand now: nobody follows another into the cell it is
// leaving in the same step.
int32_t maze_can_move(int32_t x, int32_t y, int32_t seat) {
    if (maze_is_block(x, y) || maze_crate_at(x, y) || maze_bomb_at(x, y) >= 0) return 0;
    for (int32_t other = 0; other < kMazeSeats; ++other) {
        if (other == seat || !player_in(other)) continue;
        if (maze_player_x[other] == x && maze_player_y[other] == y) return 0;
    }
    return 1;
}

int32_t maze_in_blast(int32_t x, int32_t y, int32_t bomb_x, int32_t bomb_y) {
    if (x == bomb_x && y == bomb_y) return 1;
    for (int32_t direction = 1; direction <= 4; ++direction) {
        for (int32_t reach = 1; reach <= kBlastReach; ++reach) {
            int32_t cx = bomb_x + maze_dir_dx(direction) * reach;
            int32_t cy = bomb_y + maze_dir_dy(direction) * reach;
            bool stops = maze_is_block(cx, cy) || maze_crate_at(cx, cy);
            if (cx == x && cy == y && !maze_is_block(cx, cy)) return 1;
            if (stops) break;
        }
    }
    return 0;
}

int32_t maze_blast_reaches(int32_t x, int32_t y, int32_t imminent_only) {
    if (flame_at(x, y)) return 1;
    for (int32_t slot = 0; slot < kMazeBombSlots; ++slot) {
        if (!bomb_live(slot)) continue;
        if (imminent_only != 0 && maze_bomb_fuse[slot] >= kImminentFuse) continue;
        if (maze_in_blast(x, y, maze_bomb_x[slot], maze_bomb_y[slot])) return 1;
    }
    return 0;
}

void maze_reset(void) {
    maze_phase = kNoGame;
    maze_seed = 0;
    maze_rng = 0;
    maze_active_mask = 0;
    maze_active_count = 0;
    maze_winner_mask = 0;
    maze_desync = 0;
    maze_last_action = 0;
    maze_simulation_phase = 0;
    for (int32_t y = 0; y < kMazeRows; ++y) {
        maze_crate_rows[y] = 0;
        maze_flame_rows[y] = 0;
    }
    for (int32_t seat = 0; seat < kMazeSeats; ++seat) {
        maze_player_active[seat] = 0;
        maze_player_alive[seat] = 0;
        maze_player_x[seat] = 0;
        maze_player_y[seat] = 0;
        maze_player_moving[seat] = 0;
        maze_player_facing[seat] = kFacingDown;
        maze_input[seat] = 0;
        maze_bomb_queued[seat] = 0;
        maze_pressed_direction[seat] = 0;
        maze_desired_x[seat] = 0;
        maze_desired_y[seat] = 0;
        maze_move_allowed[seat] = 0;
        maze_directions[seat] = seat + 1;
    }
    reset_bombs();
    maze_snapshot_word_count = 0;
    for (int32_t &word : maze_snapshot_words) word = 0;
}

int32_t maze_start(int32_t seed, int32_t active_mask, int32_t active_count) {
    if (seed < 1 || active_count < kMinSeats || active_count > kMazeSeats) return 0;
    if (active_mask != (1 << active_count) - 1) return 0;
    maze_reset();
    maze_seed = seed;
    maze_rng = seed;
    maze_active_mask = active_mask;
    maze_active_count = active_count;
    maze_phase = kPlaying;
    place_players(active_count);
    place_crates();
    begin_ring(active_count);
    return 1;
}

// The epoch passed is the ring's own; a player who is out still submits
// (stored as 0), so the turn can complete without it.
int32_t maze_apply_lockstep_input(int32_t epoch, int32_t turn, int32_t seat, int32_t input) {
    if (maze_phase != kPlaying || input < 0 || input > 15 || input % 8 > 4) return kBadInput;
    if (seat < 0 || seat >= maze_active_count || seat >= kMazeSeats) return kNotPlaying;
    int32_t stored = maze_player_alive[seat] ? input : 0;
    int32_t result = shell::lockstep_submit_input(epoch, turn, seat, stored);
    if (result != shell::kLockstepOk && result != shell::kLockstepDuplicate) return kRingRefused;
    maze_commit_turns();
    return kAccepted;
}

// A seat held for a phone that has gone stands still with the empty input
// once everyone else has sent the turn, so one phone leaving never stops
// the game; back, it sends again from the next open turn.
void maze_commit_turns(void) {
    int32_t count = maze_active_count < kMazeSeats ? maze_active_count : kMazeSeats;
    for (int32_t commit = 0; commit < kCommitsPerInput; ++commit) {
        int32_t turn = shell::lockstep_next_commit_turn();
        shell::lockstep_stand_in_for(turn, shell::game_players_departed());
        if (!shell::lockstep_turn_complete(turn)) return;
        for (int32_t seat = 0; seat < count; ++seat) {
            int32_t input = shell::lockstep_input_of(turn, seat);
            bool pressed = (input & kMazeBombBit) != 0 && (maze_input[seat] & kMazeBombBit) == 0;
            if (pressed) maze_bomb_queued[seat] = 1;
            note_pressed_direction(seat, input);
            maze_input[seat] = input;
        }
        shell::lockstep_commit_next();
    }
}

int32_t maze_step(void) {
    if (maze_phase != kPlaying) return 0;
    maze_simulation_phase = maze_simulation_phase >= 0 ? maze_simulation_phase + 1 : 1;
    if (maze_simulation_phase < kMazeStepTicks) return 1;
    maze_simulation_phase = 0;
    simulation_step();
    return 1;
}

int32_t maze_fuse_stage(int32_t fuse) {
    if (fuse < 1) return 0;
    int32_t capped = fuse < kMazeFuse ? fuse : kMazeFuse;
    return (7 * capped + 17) / 18;
}

int32_t maze_away_word(void) {
    return shell::game_players_away_word() & (maze_active_mask | maze_active_mask << 8);
}

int32_t maze_player_word(int32_t seat) {
    if (seat < 0 || seat >= kMazeSeats) return 0;
    uint32_t word = static_cast<uint32_t>(maze_player_x[seat]) + 16u * static_cast<uint32_t>(maze_player_y[seat]) +
                    256u * (maze_player_alive[seat] ? 1u : 0u) + 512u * (maze_player_active[seat] ? 1u : 0u) +
                    1024u * static_cast<uint32_t>(maze_player_facing[seat]) +
                    4096u * (maze_player_moving[seat] ? 1u : 0u);
    return static_cast<int32_t>(word);
}

// A slot that never held a bomb reads owner -1 at (0, 0): the word -1.
int32_t maze_bomb_word(int32_t slot) {
    if (slot < 0 || slot >= kMazeBombSlots) return 0;
    uint32_t word = static_cast<uint32_t>(maze_bomb_owner[slot]) + 8u * static_cast<uint32_t>(maze_bomb_x[slot]) +
                    64u * static_cast<uint32_t>(maze_bomb_y[slot]) +
                    512u * static_cast<uint32_t>(maze_fuse_stage(maze_bomb_fuse[slot])) +
                    4096u * (maze_bomb_active[slot] ? 1u : 0u);
    return static_cast<int32_t>(word);
}

}  // namespace party_games
