// Command validation. The checks run in a fixed order and the first that
// fails decides the result; only a command that passes them all touches the
// session (its sequence, the revision) or the game.
#include "guest/shell/command_validation.h"

#include "guest/guest_state.h"
#include "guest/shell/final_ranks.h"
#include "guest/shell/game_registry.h"
#include "guest/shell/room_session.h"
#include "guest/shell/session.h"
#include "guest/stage/seats.h"

namespace shell {

namespace {

constexpr int32_t kKindStart = 1;
constexpr int32_t kKindSelectGame = 5;
constexpr int32_t kKindMazeInput = 6;
constexpr int32_t kKindRallyInput = 15;
constexpr int32_t kKindRematchRequest = 18;
constexpr int32_t kGeneralLimit = 1024;
constexpr int32_t kTurnLimit = 1000000;

bool in_range(int32_t value, int32_t low, int32_t high) {
    return value >= low && value <= high;
}

// The checks before acceptance (paused, identity, connection, participation,
// sequence, arguments, room fit): 0 when the command may be applied.
int32_t validation_result(void) {
    int32_t seat = command_builder::seat_id;
    if (session::paused != 0 || session::session_ended != 0) return 7;
    if (command_builder::protocol_version != session::protocol_version) return 1;
    if (command_builder::session_epoch != session::session_epoch) return 2;
    if (seat < 0 || seat >= kSeatCount || session::seats::assigned[seat] == 0) return 3;
    if (command_builder::client_id != session::seats::client_id[seat] ||
        command_builder::stable_handle != session::seats::stable_handle[seat]) {
        return 4;
    }
    if (session::seats::connected[seat] == 0) return 5;
    int32_t kind = command_builder::kind;
    if (selected_game != 0 && kind != kKindSelectGame && seat_is_participant(seat) == 0) return 4;
    if (command_builder::sequence != session::seats::last_processed_sequence[seat] + 1) return 6;
    if (command_arguments_in_range(kind, command_builder::arg0, command_builder::arg1) == 0) return 8;
    if (kind == kKindSelectGame && command_builder::arg0 != 0 &&
        catalog_game_fits_room(command_builder::arg0, room_connected_count) == 0) {
        return 8;
    }
    return 0;
}

int32_t finish(int32_t result) {
    session::last_result = result;
    return result;
}

}  // namespace

// A start's seed is any positive value, lockstep turns run to a million and a
// rematch seed lies in 1..1,000,000; every other argument is -1024..1024.
int32_t command_arguments_in_range(int32_t kind, int32_t arg0, int32_t arg1) {
    if (!in_range(arg1, -kGeneralLimit, kGeneralLimit)) return 0;
    switch (kind) {
        case kKindStart:
            return arg0 >= 1 ? 1 : 0;
        case kKindMazeInput:
        case kKindRallyInput:
            return in_range(arg0, 0, kTurnLimit) ? 1 : 0;
        case kKindRematchRequest:
            return in_range(arg0, 1, kTurnLimit) ? 1 : 0;
        default:
            return in_range(arg0, -kGeneralLimit, kGeneralLimit) ? 1 : 0;
    }
}

void command_builder_fill(int32_t epoch, int32_t client_id, int32_t seat, int32_t stable_handle, int32_t sequence,
                          int32_t kind, int32_t arg0, int32_t arg1) {
    command_builder::protocol_version = 1;
    command_builder::session_epoch = epoch;
    command_builder::client_id = client_id;
    command_builder::seat_id = seat;
    command_builder::stable_handle = stable_handle;
    command_builder::sequence = sequence;
    command_builder::kind = kind;
    command_builder::arg0 = arg0;
    command_builder::arg1 = arg1;
}

void command_builder_fill_current(int32_t client_id, int32_t seat, int32_t stable_handle, int32_t sequence,
                                  int32_t kind, int32_t arg0, int32_t arg1) {
    command_builder_fill(session::session_epoch, client_id, seat, stable_handle, sequence, kind, arg0, arg1);
}

int32_t command_builder_apply(void) {
    int32_t refusal = validation_result();
    if (refusal != 0) return finish(refusal);

    int32_t seat = command_builder::seat_id;
    int32_t kind = command_builder::kind;
    int32_t sequence = command_builder::sequence;
    session::seats::last_processed_sequence[seat] = sequence;
    session::revision += 1;

    // The seats the command concerns: the game's players while one is
    // selected and has them, else every connected seat.
    int32_t mask = session_connected_mask();
    int32_t count = session_connected_count();
    if (selected_game != 0 && kind != kKindSelectGame && room_participant_count > 0) {
        mask = room_participant_mask;
        count = room_participant_count;
    }
    int32_t result = session_apply_command(seat, kind, command_builder::arg0, command_builder::arg1, mask, count,
                                           sequence, command_builder::session_epoch);
    if (result == 0 && kind == kKindSelectGame) room_update_participants(selected_game);
    if (result == 0) terminal_flow_check_game_end();
    return finish(result);
}

int32_t session_submit_for_seat(int32_t epoch, int32_t client_id, int32_t seat, int32_t stable_handle, int32_t sequence,
                                int32_t kind, int32_t arg0, int32_t arg1) {
    if (seat < 0 || seat >= kSeatCount || session::seats::assigned[seat] == 0) return 3;
    command_builder_fill(epoch, client_id, seat, stable_handle, sequence, kind, arg0, arg1);
    return command_builder_apply();
}

}  // namespace shell
