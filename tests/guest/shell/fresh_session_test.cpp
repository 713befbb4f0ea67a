// A fresh session never inherits the last one's presentation: one row per
// room game, and each way a session is opened. The old session is played to
// a high revision with a mark of its own on the board; the new session's
// revisions start low again, and its first view must still be taken by the
// game's presentation and drawn, with nothing of the old game on it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

#include "core/guest_core_fixture.h"
#include "fake_room.h"
#include "guest/app/app.h"
#include "guest/app/app_navigation.h"
#include "guest/app/app_start.h"
#include "guest/app/guest_entries.h"
#include "guest/games/board/go_fish.h"
#include "guest/games/party/maze_bombers.h"
#include "guest/games/party/overhead_rally.h"
#include "guest/guest_state.h"
#include "guest/shell/entry_navigation.h"
#include "guest/shell/host_lobby.h"
#include "guest/shell/practice.h"
#include "guest/shell/seat_submit.h"
#include "guest/stage/lockstep.h"

namespace guest_test {
namespace {

using namespace shell;
using board_games::go_fish_rank_count;

constexpr int32_t kPhone = 5;          // the phone's connection in a hosted room
constexpr int32_t kHighRevision = 60;  // the old session is driven past this
constexpr int32_t kHostSeat = 0;

struct GameRow {
    int32_t game;
    const char *name;
    // Leaves a mark of the old session in the game (the host's move).
    void (*mark_old_session)(void);
    // The session revision the game's presentation last took.
    int32_t (*presented_revision)(void);
    // After a render: the host screen shows the new session's game, with
    // nothing of the old one.
    bool (*draws_fresh_game)(void);
};

bool ttt_draws_empty_board(void) {
    if (ttt_scene_viewer_seat != kHostSeat) return false;  // the scene was staged for the host
    for (int32_t cell : ttt_scene_board) {
        if (cell != 0) return false;
    }
    return true;
}

// The pieces drawn are both sides' twelve men as they start, seen by the host.
bool checkers_draws_set_out_board(void) {
    if (checkers_scene_viewer != kHostSeat) return false;
    for (int32_t square = 0; square < 32; ++square) {
        int32_t expected = square < 12 ? 3 : square >= 20 ? 1 : 0;
        if (checkers_present_board[square] != expected) return false;
    }
    return true;
}

// The pieces drawn are both armies as they start, white at the host's side:
// rooks, knights, bishops, queen and king on the back ranks, a rank of pawns
// before each.
bool chess_draws_set_out_board(void) {
    static const int32_t kBackRank[8] = {4, 2, 3, 5, 6, 3, 2, 4};
    if (chess_scene_viewer != kHostSeat) return false;
    for (int32_t square = 0; square < 64; ++square) {
        int32_t rank = square / 8, file = square % 8;
        int32_t expected = rank == 0   ? kBackRank[file]
                           : rank == 1 ? 1
                           : rank == 6 ? 7
                           : rank == 7 ? kBackRank[file] + 6
                                       : 0;
        if (chess_scene_board[square] != expected) return false;
    }
    return true;
}

// The host's first ask: of seat 1, for the lowest rank it holds.
void go_fish_host_asks(void) {
    int32_t rank = 0;
    while (rank < 12 && go_fish_rank_count(kHostSeat, rank) == 0) ++rank;
    ASSERT_EQ(session_seat_ask_go_fish(kHostSeat, 1, rank), 0);
}

// The host sees its own new hand, no ask made yet, and nothing of the old
// game playing or waiting to play.
bool go_fish_draws_new_deal(void) {
    if (go_fish_scene_viewer != kHostSeat || go_fish_scene_ready == 0) return false;
    if (go_fish_view_words[43] != 0 || go_fish_present_action != 0) return false;
    if (go_fish_present_stage != 0 || go_fish_present_queue_count != 0) return false;
    for (int32_t rank = 0; rank < 13; ++rank) {
        if (go_fish_present_rank_counts[rank] != go_fish_rank_count(kHostSeat, rank)) return false;
    }
    return true;
}

// The host's own fleet on its sea and nothing fired at either sea, seen by
// the host, with no shot of the old game pending or queued.
bool naval_draws_untouched_seas(void) {
    if (naval_scene_viewer != kHostSeat || naval_scene_ready == 0) return false;
    int32_t fleet_cells = 0;
    for (int32_t y = 0; y < 10; ++y) {
        if (naval_scene_target_rows[y] != 0 || naval_scene_received_rows[y] != 0) return false;
        for (int32_t x = 0; x < 10; ++x) fleet_cells += (naval_scene_own_rows[y] >> x) & 1;
    }
    return fleet_cells == 12 && naval_present_pending_cell < 0 && naval_present_queue_count == 0;
}

// The first round's prompt and words, seen by the host, with nobody's pick,
// no score and no reveal of the old game.
bool word_match_draws_first_round(void) {
    if (word_scene_viewer != kHostSeat || word_scene_ready == 0) return false;
    if (word_scene_round != 1 || word_scene_prompt != word_match_prompt_id)
        return false;  // rounds count from 1 on screen
    if (word_scene_own_choice != -1 || word_present_local_pending != 0 || word_present_stage == 9) return false;
    for (int32_t seat = 0; seat < 8; ++seat) {
        if (word_scene_scores[seat] != 0 || word_present_scores[seat] != 0) return false;
    }
    return word_scene_submitted_mask == 0;
}

// The first round's prompt and the host's new hand, nothing played, voted or
// scored, no card of the old game pending.
bool caption_draws_first_hand(void) {
    if (caption_present_viewer != kHostSeat || caption_scene_ready == 0) return false;
    if (caption_scene_prompt != caption_party_prompt_id || caption_scene_own_choice != -1) return false;
    if (caption_scene_pending_kind != 0 || caption_scene_entry_count != 0) return false;
    for (int32_t card = 0; card < 4; ++card) {
        if (caption_scene_hand[card] != caption_party_hand_cards[kHostSeat * 4 + card]) return false;
    }
    for (int32_t seat = 0; seat < 8; ++seat) {
        if (caption_scene_scores[seat] != 0) return false;
    }
    return true;
}

// The host's mark: a stroke point when it draws this round, else a guess.
void sketch_host_marks(void) {
    if (sketch_guess_artist_seat == kHostSeat) {
        ASSERT_EQ(session_seat_sketch_point(kHostSeat, 100, 1), 0);
    } else {
        ASSERT_EQ(session_seat_sketch_guess(kHostSeat, 0), 0);
    }
}

// The first round seen by the host: no stroke, no guess, no score and no
// pick of the old game pending.
bool sketch_draws_first_round(void) {
    if (sketch_scene_viewer != kHostSeat || sketch_scene_ready == 0) return false;
    if (sketch_scene_phase != 1 || sketch_scene_round != 1 || sketch_scene_artist != sketch_guess_artist_seat)
        return false;
    if (sketch_scene_point_count != 0 || sketch_scene_own_guess != -1 || sketch_scene_guessed_mask != 0) return false;
    if (sketch_present_pending_choice != -1) return false;
    for (int32_t seat = 0; seat < 8; ++seat) {
        if (sketch_scene_scores[seat] != 0) return false;
    }
    return true;
}

// The rally's presentation observes the race every tick: it has taken the
// session's latest state when it has seen the race's latest tick.
int32_t rally_presented_revision(void) {
    bool current = rally_presentation_has_identity != 0 && rally_presentation_tick_id == rally_simulation_ticks &&
                   rally_presentation_epoch == session::session_epoch;
    return current ? session::revision : -1;
}

// Every car of the new race on its grid slot as the race has it, seen by
// the host, no lap, contact or steering of the old race.
bool rally_draws_new_grid(void) {
    if (rally_scene_viewer != kHostSeat || rally_scene_ready == 0 || rally_scene_phase != 1) return false;
    if (app::rally_latched_input != 0) return false;
    for (int32_t car = 0; car < 8; ++car) {
        if (rally_presentation_collision_count[car] != 0 || rally_scene_lap[car] != 0) return false;
        if (rally_active[car] == 0) continue;
        if (rally_scene_x[car] != rally_x[car] || rally_scene_y[car] != rally_y[car] || rally_input[car] != 0)
            return false;
    }
    return true;
}

// The host's walk to the right, sent a turn ahead of the ring's next commit
// (its own tick may already have sent that one).
void maze_host_walks(void) {
    ASSERT_EQ(session_seat_maze_input(kHostSeat, lockstep_next_commit_turn() + 1, 2), 0);
}

// The new arena's crates and every player at its spawn, seen by the host,
// with no walk, hit, bomb or flame of the old game.
bool maze_draws_new_arena(void) {
    if (maze_scene_viewer != kHostSeat || maze_scene_ready == 0 || maze_present_phase != 1) return false;
    for (int32_t row = 0; row < 7; ++row) {
        if (maze_scene_crates[row] != maze_crate_rows[row] || maze_present_flames[row] != 0) return false;
    }
    for (int32_t seat = 0; seat < 4; ++seat) {
        if (maze_present_players[seat] != party_games::maze_player_word(seat)) return false;
        if (maze_present_move_ticks[seat] != 0 || maze_present_hit_ticks[seat] != 0) return false;
        int32_t bomb = maze_present_bombs[seat];
        if (bomb >= 0 && (bomb / 4096) % 2 == 1) return false;
    }
    return maze_player_x[0] == 1 && maze_player_y[0] == 1;
}

const GameRow kRows[] = {
    {1, "TicTacToe", [] { ASSERT_EQ(session_seat_place_ttt_cell(kHostSeat, 4), 0); },
     [] { return ttt_present_last_revision; }, ttt_draws_empty_board},
    {2, "GoFish", go_fish_host_asks, [] { return go_fish_present_last_revision; }, go_fish_draws_new_deal},
    {3, "MazeBombers", maze_host_walks, [] { return maze_present_last_revision; }, maze_draws_new_arena},
    {4, "Checkers", [] { ASSERT_EQ(session_seat_checkers_move(kHostSeat, 21, 17), 0); },
     [] { return checkers_present_last_revision; }, checkers_draws_set_out_board},
    {5, "NavalGrid", [] { ASSERT_EQ(session_seat_naval_fire(kHostSeat, 0), 0); },
     [] { return naval_present_last_revision; }, naval_draws_untouched_seas},
    {6, "WordMatch", [] { ASSERT_EQ(session_seat_word_choice(kHostSeat, 0), 0); }, [] { return word_present_revision; },
     word_match_draws_first_round},
    {7, "SketchGuess", sketch_host_marks, [] { return sketch_present_last_revision; }, sketch_draws_first_round},
    {8, "CaptionParty", [] { ASSERT_EQ(session_seat_caption_card(kHostSeat, 0), 0); },
     [] { return caption_present_last_revision; }, caption_draws_first_hand},
    {9, "Chess", [] { ASSERT_EQ(session_seat_chess_move(kHostSeat, 12, 28), 0); },
     [] { return chess_present_last_revision; }, chess_draws_set_out_board},
    {10, "OverheadRally",
     [] { ASSERT_EQ(session_seat_rally_input(kHostSeat, party_games::rally_turn_rounded(), 1), 0); },
     rally_presented_revision, rally_draws_new_grid},
};

enum class Way { PracticeEntry, QuickDemo, RoomTeardown, ReturnToLobby };

const char *way_name(Way way) {
    switch (way) {
        case Way::PracticeEntry:
            return "PracticeEntry";
        case Way::QuickDemo:
            return "QuickDemo";
        case Way::RoomTeardown:
            return "RoomTeardown";
        case Way::ReturnToLobby:
            return "ReturnToLobby";
    }
    return "";
}

// Names for the test's messages in place of the parameters' bytes.
void PrintTo(const GameRow &row, std::ostream *out) {
    *out << row.name;
}
void PrintTo(Way way, std::ostream *out) {
    *out << way_name(way);
}

class FreshSession : public GuestCoreTest, public ::testing::WithParamInterface<std::tuple<GameRow, Way>> {
protected:
    FakeRoom room;

    void SetUp() override {
        GuestCoreTest::SetUp();
        room.install();
        ASSERT_EQ(guest_entry_main(), 0);
    }
    void TearDown() override {
        FakeRoom::uninstall();
        GuestCoreTest::TearDown();
    }

    static void ticks(int32_t n) {
        for (int32_t i = 0; i < n; ++i) app_tick();
    }
    // Route 1 with a phone at seat 1, up to the catalog.
    void host_room(void) {
        entry_navigation::route = 1;
        app_open_host_invite();
        app_tick();
        room.message(kPhone, phone_envelope(1, session::session_epoch, 0, -1, 1));
        for (int32_t i = 0; i < 60 && app::lobby != kScreenCatalog; ++i) app_tick();
        ASSERT_EQ(app::lobby, kScreenCatalog);
        ASSERT_EQ(network_session_connection_seats[1], kPhone);
    }
    static void practise(void) {
        entry_navigation::route = 4;
        practice_enter();
        ASSERT_EQ(practice_active, 1);
    }
    static void start(int32_t game) {
        app_start_game(game);
        ASSERT_EQ(app::last_result, 0);
        ASSERT_EQ(selected_game, game);
    }
    // The game started, refused commands (the host cannot ask for a rematch
    // while no game has ended) raise the revision, which the presentation
    // follows tick by tick, then the host's mark is made; a presentation
    // that takes only moves takes that one at the high revision.
    static void play_old_session(const GameRow &row) {
        start(row.game);
        while (session::revision <= kHighRevision) {
            ASSERT_NE(session_seat_rematch_request(kHostSeat, 1), 0);
            if (session::revision % 10 == 0) app_tick();
        }
        row.mark_old_session();
        app_tick();
        ASSERT_GE(row.presented_revision(), kHighRevision);
    }
    // Open a fresh session the given way from an old session of this game,
    // and start the game in it.
    void open_fresh_session(const GameRow &row, Way way) {
        const int32_t epoch = session::session_epoch;
        switch (way) {
            case Way::PracticeEntry:
                host_room();
                play_old_session(row);
                app_return_to_lobby();
                entry_navigation_close_route();
                practise();
                start(row.game);
                break;
            case Way::QuickDemo:
                practise();
                play_old_session(row);
                practice_exit();
                entry_navigation::route = 3;
                app_start_solo_demo();
                ASSERT_EQ(app::last_result, 0);
                break;
            case Way::RoomTeardown:
                host_room();
                play_old_session(row);
                app_return_to_lobby();
                ASSERT_EQ(host_lobby_cancel(), 1);
                entry_navigation_close_route();
                for (int32_t i = 0; i < 40 && host_lobby_phase() != 0; ++i) app_tick();
                ASSERT_EQ(host_lobby_phase(), 0);  // the hold ran out and the room was torn down
                host_room();
                start(row.game);
                break;
            case Way::ReturnToLobby:
                practise();
                play_old_session(row);
                practice_exit();
                host_room();
                start(row.game);
                break;
        }
        ASSERT_GT(session::session_epoch, epoch);
        ASSERT_LT(session::revision, kHighRevision);
    }
};

TEST_P(FreshSession, TheFirstViewIsTakenAndDrawn) {
    const auto &[row, way] = GetParam();
    if (way == Way::QuickDemo && row.game != 1) GTEST_SKIP() << "the quick demo plays tic-tac-toe only";
    ASSERT_NO_FATAL_FAILURE(open_fresh_session(row, way));
    app_tick();
    EXPECT_EQ(row.presented_revision(), session::revision);
    ASSERT_EQ(guest_entry_render(), 0);
    EXPECT_TRUE(row.draws_fresh_game());
}

INSTANTIATE_TEST_SUITE_P(RoomGames, FreshSession,
                         ::testing::Combine(::testing::ValuesIn(kRows),
                                            ::testing::Values(Way::PracticeEntry, Way::QuickDemo, Way::RoomTeardown,
                                                              Way::ReturnToLobby)),
                         [](const ::testing::TestParamInfo<std::tuple<GameRow, Way>> &info) {
                             return std::string(std::get<0>(info.param).name) + "_" + way_name(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace guest_test
