// The contract between the room session and a game, as data: one row per
// game id says how the session resets, starts and feeds that game, how it
// builds a seat's view and hashes it, and how the game's clock advances.
// The session and the snapshot code look a game up here and call through
// the row; they never name a game's own function.
#pragma once

#include <cstdint>

namespace shell {

// A command the session has validated, as a game's apply operation sees it.
// Each game takes from it what its own operation needs (the seat and one or
// two arguments for most games; lockstep and shared-table games also read the
// sequence or the epoch).
struct GameCommand {
    int32_t game_id;  // the selected game the command goes to
    int32_t seat;     // 0..7, past every session check
    int32_t arg0;
    int32_t arg1;
    int32_t sequence;  // the command's sequence number
    int32_t epoch;     // the session epoch the command carried
};

// A move kind and the operation that applies it: a command result code,
// 0 when the move changed the game.
struct GameMove {
    int32_t kind;  // command kind 1..20; 0 ends a row's list early
    int32_t (*apply)(const GameCommand &command);
};

// A game's end as the end-of-game check reads it (see final_ranks.h).
struct GameEnd {
    int32_t finished;      // 1 once the game has ended
    int32_t result_kind;   // 1..6, as the end-of-game flow takes it
    int32_t winners_mask;
    int32_t turn_seat;     // the seat to move, -1 for none
    int32_t participants;  // seat mask of the players
    int32_t progress;      // tells one finished round from the next
    int32_t scores[8];     // per seat; the participants are ranked on them
    int32_t round_index;
    int32_t round_total;
};

inline constexpr int32_t kGameContractMoveSlots = 2;
inline constexpr int32_t kGameContractMaxWords = 64;

struct GameContractRow {
    int32_t game_id;  // 1..10 room games, 21..30 shared-table games
    // Back to the not-started state.
    void (*reset)(void);
    // Starts a game for the players in `mask` (`count` seats): 1 started,
    // 0 refused. The epoch is the session's; most games ignore it.
    int32_t (*start)(int32_t game_id, int32_t seed, int32_t mask, int32_t count, int32_t epoch);
    GameMove moves[kGameContractMoveSlots];
    // Fills `words` with the seat's view for the session revision: the word
    // count, 1..64, or 0 when there is no view for that seat.
    int32_t (*build_snapshot)(int32_t game_id, int32_t seat, int32_t revision);
    // The game's view words as the builder leaves them (`words_capacity`
    // elements): the snapshot copies its words from here.
    int32_t *words;
    int32_t words_capacity;
    // The hash of the view just built for (seat, revision).
    int32_t (*hash)(int32_t game_id, int32_t seat, int32_t revision);
    // Advances the game's clock or simulation by `ticks`: non-zero when
    // something changed. Games without a clock always return 0.
    int32_t (*clock_step)(int32_t ticks);
    // Told at once when one of its seats disconnects (0) or takes its seat
    // back (1) while the game is selected; nullptr for games that do not care.
    void (*seat_connection)(int32_t seat, int32_t connected) = nullptr;
    // Told when a seat's phone has stayed away past the reconnect grace
    // (seats.h): from then on the game counts that player gone and waits for
    // it no more. A reload or a short drop never gets this far.
    void (*seat_gone)(int32_t seat) = nullptr;
    // The game's end read through the row. The built-in rows leave it unset:
    // the end-of-game check reads each room game's own fields by its id.
    // A game a test puts in a row brings its end with it.
    GameEnd (*end)(void) = nullptr;
};

// The row of a game id (1..10, 21..30), or nullptr for any other id.
const GameContractRow *game_contract_row(int32_t game_id);

// The apply operation the row gives for a command kind, or nullptr when the
// game takes no such move.
int32_t (*game_contract_move(const GameContractRow *row, int32_t kind))(const GameCommand &);

// Replaces a game's row (tests put a game of their own there); 0 when the
// id has no row. `game_contract_restore` puts every built-in row back.
int32_t game_contract_replace(const GameContractRow &row);
void game_contract_restore(void);

}  // namespace shell
