// Command application's decision table and the game-wide operations it
// drives: starting the selected game and resetting every game. Every game is
// reached through its row of the game contract, never by name.
#include "guest/shell/command_application.h"

#include "guest/guest_state.h"
#include "guest/shell/room_commands.h"
#include "guest/stage/game_contract.h"
#include "guest/stage/game_players.h"
#include "guest/stage/terminal_flow.h"

namespace shell {

namespace {

constexpr int32_t kHostSeat = 0;
constexpr int32_t kMaze = 3;
constexpr int32_t kRally = 10;
constexpr int32_t kLastRoomGame = 10;
constexpr int32_t kFirstFamilyGame = 21;
constexpr int32_t kLastFamilyGame = 30;
constexpr int32_t kPlayerSeats = 8;

bool room_game_selected(void) {
    return selected_game >= 1 && selected_game <= kLastRoomGame;
}

bool family_game_selected(void) {
    return selected_game >= kFirstFamilyGame && selected_game <= kLastFamilyGame;
}

bool is_start_kind(int32_t kind) {
    return kind == kCommandStart || kind == kCommandRestart;
}

// Moves whose games take a single argument: a second one is refused before
// the game sees the move.
bool refuses_second_argument(int32_t kind) {
    return kind == kCommandWordChoice || kind == kCommandSketchGuess || kind == kCommandCaptionCard ||
           kind == kCommandCaptionVote;
}

// A start or restart of the selected game, host seat only, never while the
// end-of-game flow is open: a new game then starts only through a rematch or
// after the return to the lobby.
int32_t start_command(int32_t seat, int32_t seed, int32_t mask, int32_t count, int32_t epoch) {
    if (seat != kHostSeat) return kResultNotAllowed;
    if (terminal_flow_is_open()) return kResultWrongPhase;
    return session_start_selected_game(seed, mask, count, epoch) ? kResultApplied : kResultBadArguments;
}

// A move the selected game's row routes; 7 when it takes no such move. A
// game that numbers its players gets the mover's player number, and a seat
// that plays no part in it may not move.
int32_t game_move(int32_t seat, int32_t kind, int32_t arg0, int32_t arg1, int32_t sequence, int32_t epoch) {
    int32_t (*apply)(const GameCommand &) = game_contract_move(game_contract_row(selected_game), kind);
    if (apply == nullptr) return kResultNotApplicable;
    if (refuses_second_argument(kind) && arg1 != 0) return kResultBadArguments;
    int32_t player = game_player_of_seat(seat);
    if (player < 0) return kResultNotAllowed;
    return apply(GameCommand{selected_game, player, arg0, arg1, sequence, epoch});
}

// The map of players to seats as it stood before a start, put back when the
// game refuses the new start and keeps what it had.
struct HeldPlayers {
    int32_t count;
    int32_t seats[kPlayerSeats];
};

HeldPlayers hold_players(void) {
    HeldPlayers held{room_player_count, {}};
    for (int32_t i = 0; i < kPlayerSeats; ++i) held.seats[i] = room_player_seats[i];
    return held;
}

void restore_players(const HeldPlayers &held) {
    room_player_count = held.count;
    for (int32_t i = 0; i < kPlayerSeats; ++i) room_player_seats[i] = held.seats[i];
}

int32_t room_game_command(int32_t seat, int32_t kind, int32_t arg0, int32_t arg1, int32_t mask, int32_t count,
                          int32_t sequence, int32_t epoch) {
    if (is_start_kind(kind)) return start_command(seat, arg0, mask, count, epoch);
    return game_move(seat, kind, arg0, arg1, sequence, epoch);
}

// The shared-table games take only starts and the frame's action.
int32_t family_game_command(int32_t seat, int32_t kind, int32_t arg0, int32_t arg1, int32_t mask, int32_t count,
                            int32_t sequence, int32_t epoch) {
    if (is_start_kind(kind)) return start_command(seat, arg0, mask, count, epoch);
    if (kind == kCommandFamilyAction) return game_move(seat, kind, arg0, arg1, sequence, epoch);
    return kResultNotApplicable;
}

}  // namespace

int32_t session_apply_command(int32_t seat, int32_t kind, int32_t arg0, int32_t arg1, int32_t mask, int32_t count,
                              int32_t sequence, int32_t epoch) {
    // The action games check their inputs against the ring's epoch; a start
    // hands it the session's even when the game then refuses to start.
    if (kind == kCommandStart && (selected_game == kMaze || selected_game == kRally)) {
        lockstep::session_epoch = session::session_epoch;
    }
    return shell_handle_command(seat, kind, arg0, arg1, mask, count, sequence, epoch);
}

int32_t shell_handle_command(int32_t seat, int32_t kind, int32_t arg0, int32_t arg1, int32_t mask, int32_t count,
                             int32_t sequence, int32_t epoch) {
    if (kind == kCommandNavalFire && arg1 != 0) return kResultBadArguments;
    switch (kind) {
        case kCommandSelectGame: return room_select_game(seat, arg0, mask, count);
        case kCommandRematchRequest: return room_request_rematch(seat, arg0, arg1, mask, count, epoch);
        case kCommandRematchAnswer: return room_answer_rematch(seat, arg0, arg1, mask, count, epoch);
        case kCommandReturnToLobby: return room_return_to_lobby(seat, arg0, arg1);
        case kCommandReserved: return kResultNotApplicable;
        default: break;
    }
    if (room_game_selected()) return room_game_command(seat, kind, arg0, arg1, mask, count, sequence, epoch);
    if (family_game_selected()) return family_game_command(seat, kind, arg0, arg1, mask, count, sequence, epoch);
    return kResultNotApplicable;
}

// A game that numbers its players starts with its first `count` players,
// whichever seats they hold; the map from them to the seats is chosen here.
int32_t session_start_selected_game(int32_t seed, int32_t mask, int32_t count, int32_t epoch) {
    const GameContractRow *row = game_contract_row(selected_game);
    if (row == nullptr) return 0;
    HeldPlayers before = hold_players();
    int32_t game_mask = game_players_choose(mask);
    if (row->start(selected_game, seed, game_mask, count, epoch) != 0) return 1;
    restore_players(before);
    return 0;
}

// The shared tables share one frame, whose reset serves all ten of them.
void session_reset_all_games(void) {
    game_players_clear();
    for (int32_t game = 1; game <= kLastRoomGame; ++game) game_contract_row(game)->reset();
    game_contract_row(kFirstFamilyGame)->reset();
}

}  // namespace shell
