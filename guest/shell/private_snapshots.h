// Private snapshots: what one seat may see, at most 64 words built for the
// current session revision with a hash over them, and its cutting into
// kind-4 envelopes of up to 16 words.
//
// The snapshot record `private_snapshot` (seat_id, revision, state_hash,
// word_count 1..64 or 0 when cleared, words[64]) is scratch space: every
// chunk rebuilds it, and a failed build leaves it and every game's view
// words zeroed.
//
// Which view a seat gets: the selected game's view when the seat plays it,
// else the 16-word room view (game 0, room_view.h). A game's view comes from
// its row of the game contract (game_contract.h): the builder fills the row's
// words and returns their count, the row's hash covers them. The session
// computes the hash itself for the room view (constant 23) and tic-tac-toe
// (constant 29): h = revision * 31 + seat * 37 + constant, then
// h = h * 43 + word over the words, wrapping.
#pragma once

#include <cstdint>

namespace shell {

inline constexpr int32_t kSnapshotMaxWords = 64;
inline constexpr int32_t kSnapshotChunkWords = 16;
inline constexpr int32_t kSnapshotMaxChunks = 4;

// The game whose view the seat gets: the selected game when the seat plays
// it, else 0 (the room view).
int32_t snapshot_game_for_seat(int32_t seat);

// The number a seat's view of `game` speaks of it as: its player number in
// the selected game when that game numbers its players (game_players.h),
// -1 when the seat plays no part in it; else the seat itself. A view's
// chunks carry it in `simulation_turn`, above the pause bit, as number + 1 where it is not the
// seat, else 0.
int32_t snapshot_view_number(int32_t game, int32_t seat);
// Builds the seat's snapshot of `game` at `revision` (sets
// `snapshot_dispatch_game`): the word count, or 0 after snapshot_clear_all.
int32_t snapshot_build_for_game(int32_t seat, int32_t revision, int32_t game);
// Builds the snapshot of `snapshot_dispatch_game`: game 0 the room view,
// 1..10 and 21..30 through the game contract. 0 on failure (the seat outside
// 0..7, no words, more than 64 or more than the game's word array holds, or
// another game id), after snapshot_clear_all(seat).
int32_t private_snapshot_build(int32_t seat, int32_t revision);

// Builds the room view of a seat set aside (room_view_fill_set_aside) at
// `revision`, with the room view's hash: 16, or 0 for a seat outside 0..7.
int32_t private_snapshot_build_set_aside(int32_t seat, int32_t revision);

// Starts the record: 0 for a seat outside 0..7 or a count outside 0..64;
// else sets seat, revision, hash and count, zeroes the words, 1.
int32_t private_snapshot_begin(int32_t seat, int32_t revision, int32_t hash, int32_t count);
// The record back to empty for this seat.
void private_snapshot_clear(int32_t seat);
// Clears the record, tic-tac-toe's and the nine other room games' view
// words, and the shared-table games' snapshot.
void snapshot_clear_all(int32_t seat);

// Stages and encodes kind-4 chunk `index` of the seat's snapshot for this
// connection into the outbound bytes: 1 when they hold it, else 0 (send
// nothing then). Each chunk rebuilds the whole snapshot; the word count,
// chunk count and hash land in `network_session_snapshot_*` (all 0 when the
// build failed). Chunk i carries words 16 i onward; a view of n words has
// (n + 15) / 16 chunks, and an index at or past that count fails.
int32_t net_build_snapshot_chunk(int32_t connection, int32_t seat, int32_t index);

}  // namespace shell
