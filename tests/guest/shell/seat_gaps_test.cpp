// Room games started by seats with gaps between them: phones that went home
// leave their seats held (or, in a room that never filled them, free), and
// the players that stay play on from the seats they hold. Every room game
// the set's count allows starts from the host's start, takes a move or a
// round from every player, names its players by their own seats, and ends
// with the winners and ranks at those seats.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/guest_core_fixture.h"
#include "guest/app/app.h"
#include "guest/app/app_start.h"
#include "guest/games/party/overhead_rally.h"
#include "guest/guest_state.h"
#include "guest/shell/envelope.h"
#include "guest/shell/final_ranks.h"
#include "guest/shell/room_session.h"
#include "guest/shell/seat_submit.h"
#include "guest/stage/game_players.h"
#include "guest/stage/lockstep.h"
#include "guest/stage/terminal_flow.h"
#include "hosted_room.h"

namespace guest_test {
namespace {

using shell::game_seat_of_player;

constexpr int32_t kViewKind = 4;
constexpr int32_t kSimulationTurnWord = 12;
constexpr int32_t kSeatWord = 9;
constexpr int32_t kGameWord = 3;

struct SeatSet {
    const char *name;
    std::vector<int32_t> seats;  // the seats that play, host's seat 0 first
    bool held;                   // the gaps are held for phones that left, else free
};

const SeatSet kSeatSets[] = {
    {"Seats023Held", {0, 2, 3}, true},     {"Seats023Free", {0, 2, 3}, false},
    {"Seats017Held", {0, 1, 7}, true},     {"Seats034Held", {0, 3, 4}, true},
    {"Seats034Free", {0, 3, 4}, false},    {"Seats03Held", {0, 3}, true},
    {"Seats03Free", {0, 3}, false},        {"Seats05Held", {0, 5}, true},
    {"Seats01", {0, 1}, false},            {"FullRoom", {0, 1, 2, 3, 4, 5, 6, 7}, false},
};

struct GameCase {
    int32_t game_id;
    const char *name;
    int32_t min_players, max_players;
};

const GameCase kGames[] = {
    {1, "TicTacToe", 2, 2},   {2, "GoFish", 2, 8},     {3, "MazeBombers", 2, 4},  {4, "Checkers", 2, 2},
    {5, "NavalGrid", 2, 2},   {6, "WordMatch", 2, 8},  {7, "SketchGuess", 2, 8},  {8, "CaptionParty", 2, 8},
    {9, "Chess", 2, 2},       {10, "OverheadRally", 2, 8},
};

int32_t connection_of(int32_t seat) {
    return 100 + seat;
}

class SeatGaps : public HostedRoom, public ::testing::WithParamInterface<std::tuple<SeatSet, GameCase>> {
public:
    SeatSet set;
    GameCase game;

    void SetUp() override {
        GuestCoreTest::SetUp();
        set = std::get<0>(GetParam());
        game = std::get<1>(GetParam());
        int32_t highest = set.seats.back();
        std::vector<int32_t> phones;
        for (int32_t seat = 1; seat <= highest; ++seat) phones.push_back(connection_of(seat));
        ASSERT_NO_FATAL_FAILURE(open_room(phones));
        for (int32_t seat = 1; seat <= highest; ++seat) {
            if (plays(seat)) continue;
            room.disconnect(connection_of(seat));
            app_tick();
            if (!set.held) free_seat(seat);
        }
        room.take_sent();
        ASSERT_EQ(room_connected_count, count());
        ASSERT_EQ(room_active_mask, mask());
    }

    bool plays(int32_t seat) const {
        for (int32_t s : set.seats) {
            if (s == seat) return true;
        }
        return false;
    }
    int32_t count() const { return static_cast<int32_t>(set.seats.size()); }
    int32_t mask() const {
        int32_t m = 0;
        for (int32_t s : set.seats) m |= 1 << s;
        return m;
    }
    bool fits() const { return count() >= game.min_players && count() <= game.max_players; }

    // A seat its phone left that the room no longer holds: free, as in a
    // room that never filled it.
    static void free_seat(int32_t seat) {
        session::seats::assigned[seat] = 0;
        session::seats::connected[seat] = 0;
        session::seats::client_id[seat] = 0;
        session::seats::stable_handle[seat] = 0;
        session::seats::last_processed_sequence[seat] = 0;
        shell::room_refresh_connected();
    }

    // The last view the room sent a seat's phone: its game and its chunk's
    // word 12 (the pause bit, the number it speaks of the seat as and the
    // players' seats, envelope.h).
    struct SentView {
        int32_t game = -1, number_word = -1;
    };
    SentView last_view_to(int32_t seat) {
        SentView view;
        for (const SentMessage &message : room.take_sent()) {
            if (message.connection != connection_of(seat) || message.word(2) != kViewKind) continue;
            if (message.word(kSeatWord) != seat) continue;
            view.game = message.word(kGameWord);
            view.number_word = message.word(kSimulationTurnWord);
        }
        return view;
    }
};

// The host's start goes through: the game plays with the seats present, no
// recovery opens, and every player's seat is the one the room gave it.
void expect_started(const SeatGaps &test, const GameCase &game) {
    EXPECT_EQ(recovery_flow::active, 0);
    EXPECT_EQ(app::lobby, kScreenPlaying);
    EXPECT_EQ(app::game_started, 1);
    EXPECT_EQ(selected_game, game.game_id);
    EXPECT_EQ(room_participant_mask, test.mask());
    EXPECT_EQ(shell::terminal_flow_participants(), test.mask());
}

TEST_P(SeatGaps, EveryGameTheCountAllowsStartsAndPlays) {
    if (!fits()) GTEST_SKIP() << "the game takes " << game.min_players << ".." << game.max_players << " players";
    app_start_game(game.game_id);
    app_tick();
    ASSERT_NO_FATAL_FAILURE(expect_started(*this, game));
    const std::vector<int32_t> &seats = set.seats;

    // Games that number their players map each to the seat it holds, in
    // seat order; the others take the seats themselves.
    if (shell::game_numbers_players(game.game_id) != 0) {
        for (int32_t player = 0; player < count(); ++player) EXPECT_EQ(game_seat_of_player(player), seats[player]);
        EXPECT_EQ(game_seat_of_player(count()), -1);
    }

    switch (game.game_id) {
        case 1: {
            // The friend completes the middle row and wins from its own seat.
            int32_t friend_seat = seats[1];
            for (auto [seat, cell] : std::vector<std::pair<int32_t, int32_t>>{
                     {0, 0}, {friend_seat, 3}, {0, 1}, {friend_seat, 4}, {0, 8}, {friend_seat, 5}}) {
                ASSERT_EQ(shell::session_seat_place_ttt_cell(seat, cell), 0) << seat << " " << cell;
                app_tick();
            }
            EXPECT_EQ(tic_tac_toe::board[4], 2);
            EXPECT_EQ(shell::terminal_flow_winner_mask(), 1 << friend_seat);
            EXPECT_EQ(shell::terminal_flow_participant_mask(), mask());
            EXPECT_EQ(shell::terminal_flow_rank_at(friend_seat), 1);
            EXPECT_EQ(shell::terminal_flow_rank_at(0), 2);
            break;
        }
        case 3: {
            // Every player sends the next turn from its own seat: the ring
            // commits it. The host's tick may have sent its idle input for
            // the turn already; the same input again is taken.
            int32_t turn = shell::lockstep_next_commit_turn();
            for (int32_t seat : seats) {
                ASSERT_EQ(shell::session_seat_maze_input(seat, turn, seat == 0 ? 0 : 2), 0) << seat;
            }
            EXPECT_GT(shell::lockstep_next_commit_turn(), turn);
            EXPECT_EQ(maze_active_mask, (1 << count()) - 1);
            break;
        }
        case 4:
            ASSERT_EQ(shell::session_seat_checkers_move(0, 21, 17), 0);
            ASSERT_EQ(shell::session_seat_checkers_move(seats[1], 9, 13), 0);
            EXPECT_EQ(checkers_current_seat, 0);
            break;
        case 5:
            ASSERT_EQ(shell::session_seat_naval_fire(0, 0), 0);
            ASSERT_EQ(shell::session_seat_naval_fire(seats[1], 0), 0);
            EXPECT_EQ(naval_current_seat, 0);
            break;
        case 9: {
            // The friend plays black to the quickest mate.
            int32_t black = seats[1];
            ASSERT_EQ(shell::session_seat_chess_move(0, 13, 21), 0);      // f3
            ASSERT_EQ(shell::session_seat_chess_move(black, 52, 36), 0);  // e5
            ASSERT_EQ(shell::session_seat_chess_move(0, 14, 30), 0);      // g4
            ASSERT_EQ(shell::session_seat_chess_move(black, 59, 31), 0);  // Qh4 mate
            app_tick();
            EXPECT_EQ(chess_phase, 2);
            EXPECT_EQ(shell::terminal_flow_winner_mask(), 1 << black);
            EXPECT_EQ(shell::terminal_flow_participant_mask(), mask());
            EXPECT_EQ(shell::terminal_flow_rank_at(black), 1);
            EXPECT_EQ(shell::terminal_flow_rank_at(0), 2);
            break;
        }
        case 10: {
            int32_t turn = party_games::rally_turn_rounded();
            for (int32_t seat : seats) ASSERT_EQ(shell::session_seat_rally_input(seat, turn, 1), 0) << seat;
            EXPECT_EQ(rally_active_count, count());
            break;
        }
        default:
            break;
    }

    // The phone in the highest seat sees the game's view, which tells it
    // the player number the view speaks of it as where that is not its seat.
    app_tick();
    int32_t last = seats.back();
    int32_t player = shell::game_numbers_players(game.game_id) != 0 ? count() - 1 : last;
    SentView view = last_view_to(last);
    EXPECT_EQ(view.game, game.game_id);
    EXPECT_EQ(view.number_word & 1, 0);
    EXPECT_EQ((view.number_word >> shell::kEnvelopeViewNumberShift) & 15, player != last ? player + 1 : 0);
    // ... and the seat every player sits in, so the page colours and names
    // each of them by its seat: three bits a player for players 0..6, the
    // seat less the player's number.
    int32_t seats_word = view.number_word >> shell::kEnvelopeViewSeatsShift;
    if (shell::game_numbers_players(game.game_id) == 0) {
        EXPECT_EQ(seats_word, 0);
    } else {
        for (int32_t p = 0; p < count() && p < 7; ++p) {
            EXPECT_EQ(p + ((seats_word >> (shell::kEnvelopeViewSeatsBits * p)) & 7), seats[p]) << "player " << p;
        }
    }
}

std::string case_name(const ::testing::TestParamInfo<std::tuple<SeatSet, GameCase>> &info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Sets, SeatGaps, ::testing::Combine(::testing::ValuesIn(kSeatSets), ::testing::ValuesIn(kGames)),
                         case_name);

}  // namespace
}  // namespace guest_test
