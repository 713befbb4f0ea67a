// phone_guest_room: the guest's real room session behind a fake room server,
// driven line by line over standard input, so that the phone page's modules
// can be tested against views, hashes, acceptance and the end-of-game flow
// exactly as the guest computes them.
//
// The host holds seat 0; the phone is connection 2. Requests, one a line:
//   phone HEX            a message from the phone (144 bytes as hex), polled
//                        as one tick's event
//   host KIND ARG0 ARG1  a command of the host's seat through the session's
//                        checks; answers "result CODE"
//   act SEAT KIND ARG0 ARG1
//                        the same for the phone seated in SEAT by "seat"
//   ticks N              N ticks of the selected game's round clock (or maze
//                        bombers' simulation step) and of a dropped phone's
//                        reconnect grace, each followed by the end-of-tick
//                        broadcast; answers "changed K", the ticks that
//                        changed the game
//   drop [CONNECTION]    the phone's connection (or another phone's, seated
//                        by "seat") ended, its socket closed, polled as one
//                        tick's event
//   flow                 the host's end-of-game flow; answers "flow PHASE
//                        ACCEPTED", its phase and accepted seats
//   return ask|stay      the host's back-to-the-lobby dialog opened, or left
//                        with "Stay here"; answers "result 1" or "result 0"
//   seat CONNECTION      another phone on that connection takes a seat
//                        (its messages are not shown); answers "seat N"
//   join CONNECTION      another phone on that connection opens the link:
//                        its join, asking for any seat, polled as one tick's
//                        event; answers "joined SEAT RESULT" from the
//                        room's response to it ("joined -2 -1" for none)
//   leave CONNECTION     another phone's connection ended, polled as one
//                        tick's event: its seat is held for it
//   away practice|demo   the host goes into solo practice (a round of
//                        tic-tac-toe on) or the quick demo: the room's seats
//                        are set aside and its phones answered from them
//   away back            the host leaves practice or the demo: the room's
//                        session opens again with the seats set aside
//   pause on|off         the host opens a dialog over the game (on) or is
//                        back from it (off): the session's pause, which
//                        every seat is sent with its view again
//   give FROM TO         go fish: seat FROM's whole hand passes to seat TO,
//                        which lays down its books, as a long game gathers
//                        cards in one hand; a new revision goes out
//   lap PLAYER           overhead rally: player PLAYER's car completes a
//                        lap, as crossing the line does; the race finishes
//                        it on its next tick once it has every lap
// After each request the end of a tick runs (phones waiting for a seat are
// seated when no game is selected, then the broadcast); every message sent
// to the phone follows as "sent HEX" (or "ignored" when a phone message drew
// no answer), and "end" closes the reply.
#include <gtest/gtest.h>

#include <cctype>
#include <iostream>
#include <sstream>
#include <string>

#include "fake_room.h"
#include "guest/app/app_input.h"
#include "guest/app/app_navigation.h"
#include "guest/app/app_start.h"
#include "guest/app/registration.h"
#include "guest/games/board/go_fish.h"
#include "guest/guest_state.h"
#include "guest/shell/command_validation.h"
#include "guest/shell/final_ranks.h"
#include "guest/shell/game_clocks.h"
#include "guest/shell/host_pause.h"
#include "guest/shell/net_session.h"
#include "guest/shell/practice.h"
#include "guest/shell/room_session.h"
#include "guest/shell/room_waiting.h"
#include "guest/shell/session_seats.h"
#include "guest/stage/seats.h"
#include "guest/stage/terminal_flow.h"
#include "guest_state_support.h"
#include "runtime/host_buffers.h"
#include "runtime/key_store.h"

namespace {

using guest_test::EnvelopeWords;
using guest_test::FakeRoom;

constexpr int32_t kPhoneConnection = 2;
constexpr int32_t kHostClient = 1;  // the host's client id and stable handle

bool parse_hex(const std::string &hex, EnvelopeWords &words) {
    if (hex.size() != 8 * words.size()) return false;
    for (char c : hex) {
        if (std::isxdigit(static_cast<unsigned char>(c)) == 0) return false;
    }
    for (size_t w = 0; w < words.size(); ++w) {
        words[w] = static_cast<int32_t>(std::stoul(hex.substr(8 * w, 8), nullptr, 16));
    }
    return true;
}

void print_sent(FakeRoom &room) {
    for (const guest_test::SentMessage &message : room.take_sent()) {
        if (message.connection == kPhoneConnection) std::cout << "sent " << message.hex() << "\n";
    }
}

// The rest of the program's tick after its events: phones that wait for a
// seat are seated once no game is selected, then the broadcast.
void end_of_tick(FakeRoom &room) {
    shell::room_seat_waiting_phones();
    shell::net_broadcast_snapshots();
    print_sent(room);
}

// One event as the tick serves it: through the pump, or, while the host is
// away in a local session, from the seats set aside. 1 when it drew an answer
// (a join refused as the room is full is answered too).
bool serve_event(FakeRoom &room) {
    if (room_seats_kept == 0) return shell::net_poll_event() == 1 || !room.sent.empty();
    shell::room_serve_while_away();
    return !room.sent.empty();
}

void phone_message(FakeRoom &room, const std::string &hex) {
    EnvelopeWords words{};
    if (!parse_hex(hex, words)) {
        std::cout << "error not an envelope\n";
        return;
    }
    room.message(kPhoneConnection, words);
    if (!serve_event(room)) std::cout << "ignored\n";
    end_of_tick(room);
}

void phone_dropped(FakeRoom &room, int32_t connection) {
    room.disconnect(connection);
    serve_event(room);
    end_of_tick(room);
}

void other_seat(FakeRoom &room, int32_t connection) {
    int32_t seat = shell::session_assign_seat(connection, connection);
    shell::net_bind_connection_seat(connection, seat);
    std::cout << "seat " << seat << "\n";
    end_of_tick(room);
}

// Another phone's join as a new page sends it; its answer is told, its
// messages are not shown.
void other_join(FakeRoom &room, int32_t connection) {
    room.message(connection, guest_test::phone_envelope(1, 0, 0, -1, 1));
    serve_event(room);
    int32_t seat = -2, result = -1;
    for (const guest_test::SentMessage &message : room.sent) {
        if (message.connection != connection || message.word(2) != 3) continue;
        seat = message.word(9);
        result = message.word(18);
    }
    std::cout << "joined " << seat << " " << result << "\n";
    end_of_tick(room);
}

void other_leaves(FakeRoom &room, int32_t connection) {
    room.disconnect(connection);
    serve_event(room);
    end_of_tick(room);
}

void host_away(FakeRoom &room, const std::string &where) {
    if (where == "practice") {
        entry_navigation::route = 4;
        shell::practice_enter();
        app_start_game(1);
    } else if (where == "demo") {
        entry_navigation::route = 3;
        app_start_solo_demo();
    } else if (practice_active != 0) {
        shell::practice_exit();
    } else {
        app_return_to_lobby();
    }
    end_of_tick(room);
}

// A command of a seat's own client (the host's, or a phone's seated by
// "seat", whose client id is its stable handle) with its next sequence.
void seat_command(FakeRoom &room, int32_t seat, int32_t kind, int32_t arg0, int32_t arg1) {
    int32_t client = seat == 0 ? kHostClient : shell::session_seat_stable_handle(seat);
    int32_t sequence = session::seats::last_processed_sequence[seat] + 1;
    std::cout << "result "
              << shell::session_submit_for_seat(session::session_epoch, client, seat, client, sequence, kind, arg0,
                                                arg1)
              << "\n";
    end_of_tick(room);
}

// As the program's tick runs them: a dropped phone's reconnect grace, each
// round clock, the maze's step and the rally's race tick act only while
// their game is selected and the session is neither paused nor ended.
void clock_ticks(FakeRoom &room, int32_t ticks) {
    int32_t changed = 0;
    for (int32_t tick = 0; tick < ticks; ++tick) {
        if (selected_game != 0 && session::paused == 0 && session::session_ended == 0 &&
            shell::session_reconnect_grace_step(1) != 0) {
            shell::terminal_flow_check_game_end();
        }
        int32_t step = shell::session_word_clock_step(1) | shell::session_sketch_clock_step(1) |
                       shell::session_caption_clock_step(1) | shell::session_maze_step() |
                       shell::session_rally_step();
        if (step != 0) changed += 1;
        shell::net_broadcast_snapshots();
    }
    std::cout << "changed " << changed << "\n";
    print_sent(room);
}

// Moves every card of one go fish seat's hand to another's, through the
// game's own counts, so that the views stay whole.
void give_hand(FakeRoom &room, int32_t from, int32_t to) {
    constexpr int32_t kFishSeats = 8;
    if (from < 0 || from >= kFishSeats || to < 0 || to >= kFishSeats || from == to) {
        std::cout << "error no such seats\n";
        return;
    }
    for (int32_t rank = 0; rank < board_games::kGoFishRanks; ++rank) {
        go_fish_rank_counts[to * board_games::kGoFishRanks + rank] +=
            go_fish_rank_counts[from * board_games::kGoFishRanks + rank];
        go_fish_rank_counts[from * board_games::kGoFishRanks + rank] = 0;
    }
    go_fish_hand_sizes[to] += go_fish_hand_sizes[from];
    go_fish_hand_sizes[from] = 0;
    board_games::go_fish_collect_books(to);
    session::revision += 1;
    end_of_tick(room);
}

void rally_lap_done(FakeRoom &room, int32_t player) {
    constexpr int32_t kCars = 8;
    if (player < 0 || player >= kCars) {
        std::cout << "error no such car\n";
        return;
    }
    rally_lap[player] += 1;
    end_of_tick(room);
}

void host_pause(FakeRoom &room, const std::string &state) {
    shell::host_pause_set(state == "on" ? 1 : 0);
    end_of_tick(room);
}

void host_flow(void) {
    std::cout << "flow " << shell::terminal_flow_phase() << " " << shell::terminal_flow_accepted_mask() << "\n";
}

void host_return_dialog(FakeRoom &room, const std::string &step) {
    // The host's own path: the card's "Lobby" and the dialog's "Stay here".
    app_handle_shell_intent(step == "ask" ? kIntentAskReturn : kIntentStay);
    std::cout << "result " << (app::last_result == 0 ? 1 : 0) << "\n";
    shell::net_broadcast_snapshots();
    print_sent(room);
}

}  // namespace

int main() {
    guest_test::reset_guest_state_to_start();
    aot_reset();
    aot_register_guest_state();
    if (runtime_bind_host_buffers() != 1) return 1;
    FakeRoom room;
    room.install();
    shell::net_reset_session();
    shell::session_new();
    shell::session_assign_seat(kHostClient, kHostClient);

    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string request;
        in >> request;
        if (request == "phone") {
            std::string hex;
            in >> hex;
            phone_message(room, hex);
        } else if (request == "host") {
            int32_t kind = 0, arg0 = 0, arg1 = 0;
            in >> kind >> arg0 >> arg1;
            seat_command(room, 0, kind, arg0, arg1);
        } else if (request == "act") {
            int32_t seat = -1, kind = 0, arg0 = 0, arg1 = 0;
            in >> seat >> kind >> arg0 >> arg1;
            if (seat < 1 || seat >= 8) {
                std::cout << "error no such seat\n";
            } else {
                seat_command(room, seat, kind, arg0, arg1);
            }
        } else if (request == "drop") {
            int32_t other = 0;  // a failed read leaves 0 here, never the default
            phone_dropped(room, in >> other ? other : kPhoneConnection);
        } else if (request == "flow") {
            host_flow();
        } else if (request == "return") {
            std::string step;
            in >> step;
            host_return_dialog(room, step);
        } else if (request == "seat") {
            int32_t connection = 0;
            in >> connection;
            other_seat(room, connection);
        } else if (request == "join" || request == "leave") {
            int32_t connection = 0;
            in >> connection;
            if (request == "join") {
                other_join(room, connection);
            } else {
                other_leaves(room, connection);
            }
        } else if (request == "away") {
            std::string where;
            in >> where;
            host_away(room, where);
        } else if (request == "pause") {
            std::string state;
            in >> state;
            host_pause(room, state);
        } else if (request == "give") {
            int32_t from = 0, to = 0;
            in >> from >> to;
            give_hand(room, from, to);
        } else if (request == "lap") {
            int32_t player = -1;
            in >> player;
            rally_lap_done(room, player);
        } else if (request == "ticks") {
            int32_t ticks = 0;
            in >> ticks;
            clock_ticks(room, ticks);
        } else {
            std::cout << "error unknown request\n";
        }
        std::cout << "end" << std::endl;
    }
    FakeRoom::uninstall();
    aot_reset();
    return 0;
}
