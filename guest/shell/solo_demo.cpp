// The quick demo's start, bot turn, play again and end. Every demo game
// starts from seed 1 and every rematch uses seed 393.
#include "guest/shell/solo_demo.h"

#include "guest/guest_state.h"
#include "guest/shell/seat_submit.h"
#include "guest/shell/session_open.h"
#include "guest/shell/session_seats.h"
#include "guest/stage/seats.h"
#include "guest/stage/terminal_flow.h"

namespace shell {

namespace {

constexpr int32_t kHostSeat = 0;
constexpr int32_t kBotSeat = 1;
constexpr int32_t kTicTacToe = 1;
constexpr int32_t kRematchSeed = 393;
constexpr int32_t kResultNotAllowed = 7;
constexpr int32_t kResultFlowRefused = 12;
constexpr int32_t kAccept = 1;

int32_t stop_with(int32_t result) {
    solo_demo_stop();
    return result;
}

}  // namespace

void solo_demo_stop(void) {
    // The demo's opponent is named and drawn as a bot only while it plays;
    // solo practice keeps its own bots.
    if (practice_active == 0) ui_practice_mode = 0;
    solo_demo::active = 0;
    solo_demo::last_ai_revision = -1;
    solo_demo::last_ai_result = 0;
}

int32_t solo_demo_is_active(void) {
    return solo_demo::active != 0 ? 1 : 0;
}

int32_t solo_demo_start(void) {
    // The network session goes first: a phone bound to a seat at the home
    // screen must not be sent the bot seat's views. Its seat is set aside
    // for the room's session after the demo.
    room_keep_phone_seats();
    session_open_fresh();
    int32_t host = session_assign_seat(1, 1);
    int32_t bot = session_assign_seat(2, 2);
    if (host != kHostSeat || bot != kBotSeat) return stop_with(kResultNotAllowed);
    int32_t result = session_seat_select_game(kHostSeat, kTicTacToe);
    if (result != 0) return stop_with(result);
    result = session_seat_start_seed_one(kHostSeat);
    if (result != 0) return stop_with(result);
    solo_demo::active = 1;
    ui_practice_mode = 1;  // seat 1 is the bot: named "Bot" and drawn as one, as in practice
    solo_demo::last_ai_revision = -1;
    solo_demo::last_ai_result = 0;
    return 0;
}

int32_t solo_demo_bot_step(void) {
    // Behind the host's dialog the bot waits, as every bot does.
    if (solo_demo::active == 0 || session::paused != 0 || session::revision == solo_demo::last_ai_revision) return 0;
    int32_t cell = solo_demo_ttt_move();
    if (cell < 0) return 0;
    // A refused move is not tried again until the revision changes.
    solo_demo::last_ai_revision = session::revision;
    solo_demo::last_ai_result = session_seat_place_ttt_cell(kBotSeat, cell);
    return solo_demo::last_ai_result == 0 ? 1 : 0;
}

int32_t solo_demo_restart(void) {
    if (solo_demo::active == 0 || terminal_flow_is_open() == 0) return kResultFlowRefused;
    int32_t result = session_seat_rematch_request(kHostSeat, kRematchSeed);
    if (result != 0) return result;
    result = session_seat_rematch_answer(kBotSeat, kAccept);
    if (result == 0) solo_demo::last_ai_revision = -1;
    return result;
}

int32_t solo_demo_end(void) {
    if (solo_demo::active == 0) return kResultNotAllowed;
    // At the results the end-of-game flow refuses a deselection; the demo
    // ends all the same, since its whole session is replaced. Refusing here
    // would leave the demo running behind a closed route.
    if (terminal_flow_is_open() == 0) {
        int32_t result = session_seat_select_game(kHostSeat, 0);
        if (result != 0) return result;
    }
    solo_demo_stop();
    return room_session_reopen() == kHostSeat ? 0 : kResultNotAllowed;
}

}  // namespace shell
