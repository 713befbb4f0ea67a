// Maze bombers' scene record, the only input of its renderer besides the
// presentation: filled every tick from seat 0's view as the game's row of
// the contract builds it (the same words a phone gets), so the host sees
// what the players see. Until a game runs with two seats the scene shows an
// empty arena and waits.
#include "guest/games/party/maze_bombers.h"
#include "guest/games/party/maze_bombers_screen.h"
#include "guest/guest_state.h"
#include "guest/stage/game_contract.h"
#include "guest/stage/lockstep.h"
#include "guest/stage/seats.h"

namespace party_games {

namespace {

int32_t bits(int32_t word, int32_t shift, int32_t width) {
    if (word < 0) return 0;
    return (word >> shift) & ((1 << width) - 1);
}

// Seat 0's view through the game's row: its words, or nullptr when there is
// no full view.
const int32_t *host_view_words(void) {
    const shell::GameContractRow *row = shell::game_contract_row(kMazeGameId);
    if (row == nullptr || row->words == nullptr || row->words_capacity < kMazeViewWords) return nullptr;
    if (row->build_snapshot(kMazeGameId, 0, session::revision) != kMazeViewWords) return nullptr;
    return row->words;
}

}  // namespace

int32_t maze_player_x_of(int32_t word) {
    return bits(word, 0, 4);
}
int32_t maze_player_y_of(int32_t word) {
    return bits(word, 4, 4);
}
int32_t maze_player_alive_of(int32_t word) {
    return bits(word, 8, 1);
}
int32_t maze_player_active_of(int32_t word) {
    return bits(word, 9, 1);
}
int32_t maze_player_facing_of(int32_t word) {
    return bits(word, 10, 2);
}
int32_t maze_player_moving_of(int32_t word) {
    return bits(word, 12, 1);
}

int32_t maze_bomb_live_of(int32_t word) {
    return word >= 0 && (word / 4096) % 2 == 1 ? 1 : 0;
}
// The rest is read by truncating division and remainder, as the page reads
// it; only a live bomb's fields are drawn.
int32_t maze_bomb_owner_of(int32_t word) {
    return word % 8;
}
int32_t maze_bomb_x_of(int32_t word) {
    return (word / 8) % 8;
}
int32_t maze_bomb_y_of(int32_t word) {
    return (word / 64) % 8;
}
int32_t maze_bomb_stage_of(int32_t word) {
    return (word / 512) % 8;
}

void maze_scene_set_fields(int32_t phase, int32_t next_turn, int32_t last_turn, int32_t seed, int32_t active_mask,
                           int32_t winner_mask, int32_t desync) {
    maze_scene_phase = phase;
    maze_scene_next_turn = next_turn;
    maze_scene_last_turn = last_turn;
    maze_scene_seed = seed;
    maze_scene_active_mask = active_mask;
    maze_scene_winner_mask = winner_mask;
    maze_scene_desync = desync;
    maze_present_staged_phase = phase;
    maze_present_staged_winner_mask = winner_mask;
}

void maze_scene_set_viewer(int32_t seat) {
    maze_scene_viewer = seat;
}

void maze_scene_set_flags(int32_t waiting, int32_t ready, int32_t can_rematch) {
    maze_scene_waiting = waiting != 0 ? 1 : 0;
    maze_scene_ready = ready != 0 ? 1 : 0;
    maze_scene_can_rematch = can_rematch != 0 ? 1 : 0;
}

void maze_scene_set_pressed(int32_t direction, int32_t bomb) {
    maze_scene_pressed_direction = direction;
    maze_scene_pressed_bomb = bomb != 0 ? 1 : 0;
}

void maze_scene_set_row(int32_t row, int32_t crates, int32_t flames) {
    if (row < 0 || row >= kMazeRows) return;
    maze_scene_crates[row] = crates;
    maze_scene_flames[row] = flames;
    maze_present_staged_flames[row] = flames;
}

void maze_scene_set_player(int32_t seat, int32_t word) {
    if (seat < 0 || seat >= kMazeSeats) return;
    maze_scene_players[seat] = word;
    maze_present_staged_players[seat] = word;
}

void maze_scene_set_bomb(int32_t slot, int32_t word) {
    if (slot < 0 || slot >= kMazeBombSlots) return;
    maze_scene_bombs[slot] = word;
    maze_present_staged_bombs[slot] = word;
}

// The game's own players decide, not who is connected: a player whose
// phone has gone stays in the arena, standing, while the others play on.
void maze_refresh_host_view(void) {
    const int32_t *words = nullptr;
    if (app::game_started != 0 && maze_active_count >= 2) {
        words = host_view_words();
    }
    bool ok = words != nullptr;
    if (ok) {
        const int32_t *head = words + kMazeViewPhase;  // phase, turns, seed, masks, desync
        maze_scene_set_fields(head[0], head[1], head[2], head[3], head[4], head[5], head[6]);
    } else {
        int32_t next = shell::lockstep_get_next_commit_turn();
        maze_scene_set_fields(1, next, next - 1, maze_seed, maze_active_mask, maze_winner_mask, maze_desync);
    }
    maze_scene_set_viewer(0);
    maze_scene_set_flags(ok ? 0 : 1, ok ? 1 : 0, 0);
    int32_t latched = app::maze_latched_input;
    int32_t direction = latched % 8;
    maze_scene_set_pressed(direction > 4 || direction < 0 ? 0 : direction, latched > 7 ? 1 : 0);
    for (int32_t row = 0; row < kMazeRows; ++row) {
        maze_scene_set_row(row, ok ? words[kMazeViewCrates + row] : 0, ok ? words[kMazeViewFlames + row] : 0);
    }
    for (int32_t seat = 0; seat < kMazeSeats; ++seat) {
        maze_scene_set_player(seat, ok ? words[kMazeViewPlayers + seat] : 0);
    }
    for (int32_t slot = 0; slot < kMazeBombSlots; ++slot) {
        maze_scene_set_bomb(slot, ok ? words[kMazeViewBombs + slot] : 0);
    }
}

int32_t maze_scene_hash(void) {
    uint32_t h = 37u * static_cast<uint32_t>(maze_scene_phase) + 41u * static_cast<uint32_t>(maze_scene_next_turn) +
                 43u * static_cast<uint32_t>(maze_scene_last_turn) + 47u * static_cast<uint32_t>(maze_scene_seed) +
                 53u * static_cast<uint32_t>(maze_scene_active_mask) +
                 59u * static_cast<uint32_t>(maze_scene_winner_mask) + 61u * static_cast<uint32_t>(maze_scene_desync) +
                 31u;
    for (int32_t row = 0; row < kMazeRows; ++row) {
        h = h * 67u + static_cast<uint32_t>(maze_scene_crates[row]);
        h = h * 67u + static_cast<uint32_t>(maze_scene_flames[row]);
    }
    for (int32_t seat = 0; seat < kMazeSeats; ++seat) h = h * 67u + static_cast<uint32_t>(maze_scene_players[seat]);
    for (int32_t slot = 0; slot < kMazeBombSlots; ++slot) h = h * 67u + static_cast<uint32_t>(maze_scene_bombs[slot]);
    return static_cast<int32_t>(h);
}

}  // namespace party_games
