// Solo practice's entry, rounds and exit. Practice runs a local-only session
// (the pump ignores the room and nothing is broadcast) with the host at
// seat 0 and the bot at seat 1.
#include "guest/shell/practice.h"

#include "guest/guest_state.h"
#include "guest/shell/app_calls.h"
#include "guest/shell/catalog.h"
#include "guest/shell/entry_navigation.h"
#include "guest/shell/seat_submit.h"
#include "guest/shell/session_open.h"
#include "guest/shell/session_seats.h"
#include "guest/stage/seats.h"

namespace shell {

namespace {

constexpr int32_t kHostSeat = 0;
constexpr int32_t kNotPractising = 8;
constexpr int32_t kLastRoomGame = 10;
constexpr int32_t kRoundWrap = 10000;

// The rounds of a run use the seeds 794, 811, 828, ... and round 10000 is
// followed by round 1 again.
int32_t round_seed(int32_t round) {
    return round * 17 + 777;
}

}  // namespace

void practice_reset_party(void) {
    practice_party_rank = 0;
    practice_party_template_count = 0;
}

void practice_reset_action(void) {
    practice_action_ticks = 0;
    practice_action_last_turn = -1;
    practice_rally_waypoint = 0;
}

void practice_reset_timers(void) {
    practice_ticks = 0;
    practice_reset_party();
    practice_reset_action();
}

void practice_open_session(void) {
    room_keep_phone_seats();
    session_open_fresh();
    // After the network reset, which clears it: no phone takes part.
    network_session_local_only = 1;
    session_assign_seat(1, 1);
    session_assign_seat(2, 2);
    practice_active = 1;
    practice_round = 0;
    practice_reset_timers();
}

void practice_enter(void) {
    ui_practice_mode = 1;
    practice_open_session();
    app::game_started = 0;
    app_calls().return_to_lobby();
    catalog_preview_reset();
}

int32_t practice_start_round(int32_t game_id) {
    if (practice_active == 0 || game_id < 1 || game_id > kLastRoomGame) return kNotPractising;
    int32_t selected = session_seat_select_game(kHostSeat, game_id);
    if (selected != 0) return selected;
    practice_round = practice_round % kRoundWrap + 1;
    practice_reset_timers();
    return session_seat_start(kHostSeat, round_seed(practice_round));
}

void practice_close_session(void) {
    practice_active = 0;
    practice_reset_timers();
    room_session_reopen();
}

int32_t practice_exit(void) {
    ui_practice_mode = 0;
    app_calls().return_to_lobby();
    practice_close_session();
    int32_t closed = entry_navigation_close_route();
    app::lobby = 0;
    app::network_status = 0;
    return closed;
}

}  // namespace shell
