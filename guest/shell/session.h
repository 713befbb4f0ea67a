// The room session as the guest's entries use it: the session and its seats
// (room_session.h, session_seats.h, seats.h), the seats' local submitters
// (seat_submit.h), the game clock steps (game_clocks.h), command application
// (command_application.h) and the end-of-game check (final_ranks.h).
#pragma once

#include "guest/shell/command_application.h"
#include "guest/shell/final_ranks.h"
#include "guest/shell/game_clocks.h"
#include "guest/shell/room_session.h"
#include "guest/shell/seat_submit.h"
#include "guest/shell/session_seats.h"
#include "guest/stage/seats.h"
