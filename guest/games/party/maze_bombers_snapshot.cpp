// What a seat is sent of maze bombers: the ring's turns, the arena's crate
// and flame rows, the player and bomb words and the last committed turn's
// hash and the players whose phones dropped; 56 words, the same for every playing seat, and their hash, which
// chains with 43 and wraps at 32 bits (unsigned, so the wrap is defined).
#include "guest/games/party/maze_bombers.h"
#include "guest/guest_state.h"
#include "guest/stage/lockstep.h"

namespace party_games {

namespace {

constexpr int32_t kViewFormat = 1;
constexpr int32_t kPlaying = 1;
constexpr int32_t kFinished = 2;

uint32_t u(int32_t value) {
    return static_cast<uint32_t>(value);
}

bool has_view(int32_t seat) {
    return seat >= 0 && seat < kMazeSeats && seat < maze_active_count && maze_player_active[seat];
}

}  // namespace

int32_t maze_build_snapshot(int32_t seat) {
    if (!has_view(seat)) {
        maze_snapshot_word_count = 0;
        return 0;
    }
    int32_t *w = maze_snapshot_words;
    for (int32_t &word : maze_snapshot_words) word = 0;
    w[0] = kViewFormat;
    w[1] = maze_phase == kPlaying || maze_phase == kFinished ? maze_phase : 0;
    w[2] = shell::lockstep_next_commit_turn();
    w[3] = shell::lockstep_last_committed_turn();
    w[4] = maze_seed;
    w[5] = maze_active_mask;
    w[6] = maze_winner_mask;
    w[7] = maze_desync;
    for (int32_t row = 0; row < kMazeRows; ++row) {
        w[kMazeViewCrates + row] = maze_crate_rows[row];
        w[kMazeViewFlames + row] = maze_flame_rows[row];
    }
    for (int32_t s = 0; s < kMazeSeats; ++s) w[kMazeViewPlayers + s] = maze_player_word(s);
    for (int32_t slot = 0; slot < kMazeBombSlots; ++slot) w[kMazeViewBombs + slot] = maze_bomb_word(slot);
    w[kMazeViewRingHash] = shell::lockstep_last_committed_hash();
    w[kMazeViewAway] = maze_away_word();
    maze_snapshot_word_count = kMazeViewWords;
    return kMazeViewWords;
}

int32_t maze_snapshot_hash(int32_t seat, int32_t revision) {
    int32_t count = maze_build_snapshot(seat);
    if (count < 1) return 0;
    uint32_t h = u(revision) * 37u + u(seat) * 41u + 31u;
    for (int32_t i = 0; i < count; ++i) h = h * 43u + u(maze_snapshot_words[i]);
    return static_cast<int32_t>(h);
}

}  // namespace party_games
