// Command application: the decision table of shell_handle_command case by
// case, the resets of a game change through the game contract's rows, the
// start of the selected game, and catalog entries, labels and versions.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/guest_core_fixture.h"
#include "guest/core/guest_text.h"
#include "guest/guest_state.h"
#include "guest/shell/command_application.h"
#include "guest/shell/game_registry.h"
#include "guest/shell/game_rules.h"
#include "guest/shell/pregame.h"
#include "guest/shell/room_session.h"
#include "guest/shell/seat_submit.h"
#include "guest/shell/session_seats.h"
#include "guest/stage/game_contract.h"
#include "guest/stage/seats.h"
#include "guest/stage/terminal_flow.h"
#include "race_game.h"

namespace guest_test {
namespace {

using namespace shell;

constexpr int32_t kRace = kRaceGameId;
// Bits 0, 1 and 2 stand for seats 0, 1 and 2, so a mask such as 0b10 names seat 1 alone.
constexpr int32_t kThreeSeats = 0b111;

// Gives each test a new session with the host in seat 0 and phones in seats 1 and 2, and the race
// game as the contract row whose starts and moves are logged. The helpers are public because the
// setup lambdas of the decision table call them through a base reference, where protected members
// could not be reached.
class CommandApplication : public GuestCoreTest {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        race_log_clear();
        install_race_game();
        session_new();
        // The expected results are the seats handed out, so the order of these calls makes the
        // first one the host.
        ASSERT_EQ(session_assign_seat(1, 1), 0);
        ASSERT_EQ(session_assign_seat(101, 101), 1);
        ASSERT_EQ(session_assign_seat(102, 102), 2);
    }

public:
    void TearDown() override {
        game_contract_restore();
        race_log_clear();
        GuestCoreTest::TearDown();
    }
    // The race game selected for the three seats, as the session leaves it.
    void select_race(void) {
        // The selection is written directly instead of sent as kind 5, so none of the resets of a
        // game change run and the log stays empty.
        selected_game = kRace;
        room_update_participants(kRace);
    }
    // This leaves one start with seed 9 in the race log. A test that counts the starts of its own
    // command has to clear the log after calling it, or count this one too.
    void start_race(void) {
        select_race();
        ASSERT_EQ(session_start_selected_game(9, kThreeSeats, 3, session::session_epoch), 1);
    }
    // The race finished by seat 1 and the flow opened for it, in phase 1.
    void finish_race(void) {
        start_race();
        // The end of the race is written into its state instead of being played, so no moves are
        // logged. Winner mask 0b10 is seat 1, and the flow is opened with the same mask.
        race_state().phase = 3;
        race_state().winners_mask = 0b10;
        ASSERT_EQ(terminal_flow_open(kRace, 0, 6, 0b10, kThreeSeats, kThreeSeats), 1);
    }
    // The mask and count are those of the full room in each call, even where a test has changed
    // the room's participants. The sequence matters only to tests that look at it.
    int32_t handle(int32_t seat, int32_t kind, int32_t arg0, int32_t arg1, int32_t sequence = 1) {
        return shell_handle_command(seat, kind, arg0, arg1, kThreeSeats, 3, sequence, session::session_epoch);
    }
};

struct Case {
    // The name labels the case in a failure message. The setup runs on a fresh room, then one
    // command is handled and its answer compared with the result.
    const char *name;
    std::function<void(CommandApplication &)> setup;
    int32_t seat, kind, arg0, arg1;
    int32_t result;
    // May be null when the answer alone is of interest.
    std::function<void(void)> check;
};

// Each case from a fresh room of three seats with the race game in its row.
TEST_F(CommandApplication, DecisionTable) {
    auto nothing = [](CommandApplication &) {};
    auto race_selected = [](CommandApplication &t) { t.select_race(); };
    auto race_running = [](CommandApplication &t) { t.start_race(); };
    auto race_finished = [](CommandApplication &t) { t.finish_race(); };
    // Holds only because the loop empties the log after the setup; the start made by start_race
    // would otherwise count.
    auto no_game_touched = [] {
        EXPECT_TRUE(race_log().moves.empty());
        EXPECT_TRUE(race_log().starts.empty());
    };
    auto still_race = [] { EXPECT_EQ(selected_game, kRace); };
    // The phase is captured by value, since the returned lambda runs long after this call has
    // ended.
    auto in_phase = [](int32_t phase) { return [phase] { EXPECT_EQ(terminal_flow_phase(), phase); }; };
    // Several rows break more than one rule at once, and the expected code shows which check comes
    // first. A return from seat 3 with bad arguments and no flow gives 4, so the seat is judged
    // before the rest, while the naval row gives 8 and not 7 although no game is selected. Among
    // these rows, 4 answers a seat that may not ask, 7 a kind the selected game does not take, 8 a
    // bad argument or a refused start, and 12 a flow in the wrong state.
    const std::vector<Case> cases = {
        {"naval arg1 before anything", nothing, 0, 8, 3, 1, 8, no_game_touched},
        {"return from a phone before any check", nothing, 3, 20, 1, 1, 4, nullptr},
        {"return with an argument", race_finished, 0, 20, 0, 1, 8, in_phase(1)},
        {"return without an open flow", race_running, 0, 20, 0, 0, 12, still_race},
        {"a move of another game", race_running, 0, 2, 4, 0, 7, [] { EXPECT_TRUE(race_log().moves.empty()); }},
        {"start with no game", nothing, 0, 1, 5, 0, 7, no_game_touched},
        {"reserved kind", race_running, 0, 17, 0, 0, 7, [] { EXPECT_TRUE(race_log().moves.empty()); }},
        {"select from a phone", nothing, 1, 5, kRace, 0, 4, [] { EXPECT_EQ(selected_game, 0); }},
        {"select beyond 50", nothing, 0, 5, 51, 0, 8, [] { EXPECT_EQ(selected_game, 0); }},
        {"select a game that cannot seat three", nothing, 0, 5, 1, 0, 8, [] { EXPECT_EQ(selected_game, 0); }},
        {"select another game while the flow is open", race_finished, 0, 5, 2, 0, 12, still_race},
        {"deselect while the flow is settled", race_finished, 0, 5, 0, 0, 12, still_race},
        {"start from a phone", race_selected, 1, 1, 5, 0, 4, no_game_touched},
        {"start while the flow is open", race_finished, 0, 3, 5, 0, 12, no_game_touched},
        {"start refused by the game", race_selected, 0, 1, 0, 0, 8,
         [] { EXPECT_EQ(race_log().starts.size(), 1u); }},
        {"restart", race_selected, 0, 3, 44, 0, 0,
         [] {
             // A restart reaches the game through the same start as kind 1, with arg0 as its seed.
             ASSERT_EQ(race_log().starts.size(), 1u);
             EXPECT_EQ(race_log().starts[0], (RaceStart{kRace, 44, kThreeSeats, 3, session::session_epoch}));
         }},
        {"a pick with a second argument", race_running, 1, 9, 2, 1, 8,
         [] { EXPECT_TRUE(race_log().moves.empty()); }},
        {"the game's own code", race_running, 1, 9, 6, 0, 11, [] { EXPECT_EQ(race_log().moves.size(), 1u); }},
        {"a pick", race_running, 2, 9, 2, 0, 0, [] { EXPECT_EQ(race_state().scores[2], 2); }},
        {"rematch request from a phone", race_finished, 1, 18, 5, 0, 4, in_phase(1)},
        {"rematch request with no game", nothing, 0, 18, 5, 0, 4, nullptr},
        {"rematch request with arg1", race_finished, 0, 18, 5, 1, 8, in_phase(1)},
        {"rematch request", race_finished, 0, 18, 5, 0, 0, in_phase(2)},
        {"rematch request with a seed out of range", race_finished, 0, 18, 1000001, 0, 12, in_phase(1)},
        {"rematch answer with no flow of the game", race_running, 1, 19, 1, 0, 12, nullptr},
        {"rematch answer of 2", race_finished, 1, 19, 2, 0, 8, in_phase(1)},
        {"ready before the request", race_finished, 1, 19, 1, 0, 0,
         [] {
             // The readiness is only noted: bit 1 of the mask is set for seat 1, and the phase
             // waits for the host's request.
             EXPECT_EQ(terminal_flow_phase(), 1);
             EXPECT_EQ(terminal_flow_accepted_mask(), 0b010);
         }},
        {"decline before the request", race_finished, 1, 19, 0, 0, 12, in_phase(1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The framework also runs both around the whole test, so SetUp happens twice before the
        // first TearDown, and TearDown twice at the end. Both must stand being repeated.
        SetUp();
        c.setup(*this);
        // Drops what the setup itself logged, so that the checks see only the effect of the
        // command.
        race_log().starts.clear();
        race_log().moves.clear();
        EXPECT_EQ(handle(c.seat, c.kind, c.arg0, c.arg1), c.result);
        // Calling an empty std::function would throw.
        if (c.check) c.check();
        TearDown();
    }
}

TEST_F(CommandApplication, DeselectAfterAConfirmedReturn) {
    finish_race();
    ASSERT_EQ(terminal_flow_request_return(), 1);
    // Phase 8 is a return that was asked for and phase 9 one that was confirmed. Only the second
    // lets kind 5 deselect the game; the first is still answered 12.
    for (int32_t phase_before : {8, 9}) {
        if (phase_before == 9) {
            ASSERT_EQ(terminal_flow_confirm_return(), 1);
        }
        ASSERT_EQ(terminal_flow_phase(), phase_before);
        EXPECT_EQ(handle(0, 5, 0, 0), phase_before == 9 ? 0 : 12);
    }
    EXPECT_EQ(selected_game, 0);
    EXPECT_EQ(room_last_game_id, kRace);
    EXPECT_EQ(terminal_flow_phase(), 0);
}

TEST_F(CommandApplication, PregameCardDecidesTheSelection) {
    // From here a selection must match the open card, and its start must be armed as well.
    pregame_open(kRace, kThreeSeats, 3);
    EXPECT_EQ(handle(0, 5, 2, 0), 8);  // another game than the card's
    EXPECT_EQ(handle(0, 5, kRace, 0), 8);  // the card's start is not armed
    EXPECT_EQ(selected_game, 0);
    // Armed with the same mask and count the card was opened with.
    ASSERT_EQ(pregame_arm_start(kThreeSeats, 3), 1);  // "Start!" pressed: the card allows this start
    EXPECT_EQ(handle(0, 5, kRace, 0), 0);
    EXPECT_EQ(selected_game, kRace);
    EXPECT_EQ(pregame_game_id, 0);  // the card's state was reset
    EXPECT_EQ(pregame_start_guard, 0);
}

// Every game is reset in id order, then the shared tables once; the focus
// and the flow are cleared.
TEST_F(CommandApplication, AGameChangeResetsEverythingInOrder) {
    finish_race();
    // The flow has to be in phase 9, or the deselection in the first step would be refused with
    // 12.
    ASSERT_EQ(terminal_flow_request_return(), 1);
    ASSERT_EQ(terminal_flow_confirm_return(), 1);
    install_reset_loggers();
    // Ids 1 to 10 are the games, and 21 is the single entry for the shared tables, which makes
    // eleven resets.
    const std::vector<int32_t> order = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 21};
    struct Step {
        // The first step deselects the race with a flow still present, the second selects it again
        // from an empty room. Both must run the full set of resets.
        int32_t game, result;
    } const steps[] = {{0, 0}, {kRace, 0}};
    for (const Step &step : steps) {
        race_log().resets.clear();
        // Nonzero values are planted in each round, adding up to 10, so that the zero sum below
        // can only come from the command.
        room_catalog_focus_game_id = 4;
        room_catalog_focus_page = 1;
        room_catalog_focus_mode = 2;
        room_catalog_focus_owner_seat = 3;
        EXPECT_EQ(handle(0, 5, step.game, 0), step.result);
        EXPECT_EQ(race_log().resets, order);
        EXPECT_EQ(selected_game, step.game);
        EXPECT_EQ(room_catalog_focus_game_id + room_catalog_focus_page + room_catalog_focus_mode +
                      room_catalog_focus_owner_seat,
                  0);
        EXPECT_EQ(terminal_flow::active, 0);
        EXPECT_EQ(terminal_flow_phase(), 0);
        EXPECT_EQ(terminal_flow::game_id, 0);
    }
    // Selecting a game clears the memory of the last one, which a deselection fills.
    EXPECT_EQ(room_last_game_id, 0);
}

TEST_F(CommandApplication, ReturnToTheLobbyFromEveryOpenPhase) {
    // Unlike a deselection by kind 5, a return by kind 20 is accepted before it has been
    // confirmed, and even before it was requested.
    for (int32_t phase : {1, 2, 8, 9}) {
        SCOPED_TRACE(phase);
        SetUp();
        finish_race();
        if (phase == 2) {
            ASSERT_EQ(terminal_flow_request_rematch(0, 4), 0);
        }
        // Phase 9 can be reached only by way of phase 8, so both of these phases make the request
        // first.
        if (phase >= 8) {
            ASSERT_EQ(terminal_flow_request_return(), 1);
        }
        if (phase == 9) {
            ASSERT_EQ(terminal_flow_confirm_return(), 1);
        }
        install_reset_loggers();
        race_log().resets.clear();
        // Planted without opening a card, so that the reset can be seen.
        pregame_game_id = kRace;
        EXPECT_EQ(handle(0, 20, 0, 0), 0);
        EXPECT_EQ(selected_game, 0);
        EXPECT_EQ(room_last_game_id, kRace);
        EXPECT_EQ(room_participant_mask, 0);
        EXPECT_EQ(room_participant_count, 0);
        // The flow ends closed in phase 10, whereas a deselection by kind 5 leaves it in phase 0.
        EXPECT_EQ(terminal_flow_phase(), 10);
        EXPECT_EQ(terminal_flow_is_open(), 0);
        EXPECT_EQ(race_log().resets.size(), 11u);
        EXPECT_EQ(pregame_game_id, 0);  // the pregame card was reset
        TearDown();
    }
}

TEST_F(CommandApplication, TheLastAcceptanceStartsTheRematch) {
    finish_race();
    ASSERT_EQ(handle(0, 18, 777, 0), 0);
    // Forgets the start with seed 9, leaving only what the handshake causes.
    race_log().starts.clear();
    EXPECT_EQ(handle(1, 19, 1, 0), 0);  // seat 2 still undecided
    EXPECT_TRUE(race_log().starts.empty());
    EXPECT_EQ(terminal_flow_phase(), 3);
    // A repeated acceptance is refused and does not stand in for seat 2, so no start can come of
    // it.
    EXPECT_EQ(handle(1, 19, 1, 0), 12);  // once per seat
    EXPECT_EQ(handle(2, 19, 1, 0), 0);
    ASSERT_EQ(race_log().starts.size(), 1u);
    // The seed is the 777 of the host's request, kept through both acceptances. The host never
    // answers its own request.
    EXPECT_EQ(race_log().starts[0], (RaceStart{kRace, 777, kThreeSeats, 3, session::session_epoch}));
    EXPECT_EQ(terminal_flow_phase(), 7);
    EXPECT_EQ(terminal_flow_is_open(), 0);
    EXPECT_EQ(race_state().phase, 1);
    EXPECT_EQ(race_state().seed, 777);
}

// Every other seat said it was ready before the host asked: the request
// itself starts the rematch; a refused start settles the result again.
TEST_F(CommandApplication, ARequestEveryoneIsReadyForStartsTheRematch) {
    for (int32_t start_answer : {1, 0}) {
        SCOPED_TRACE(start_answer);
        SetUp();
        finish_race();
        ASSERT_EQ(handle(1, 19, 1, 0), 0);
        ASSERT_EQ(handle(2, 19, 1, 0), 0);
        EXPECT_EQ(terminal_flow_phase(), 1);
        race_log().starts.clear();
        // Set only after finish_race, whose own start has to succeed.
        race_log().start_answer = start_answer;
        EXPECT_EQ(handle(0, 18, 888, 0), start_answer == 1 ? 0 : 8);
        // The game is asked exactly once in both rounds, so a refusal is not tried again within
        // the same command.
        ASSERT_EQ(race_log().starts.size(), 1u);
        EXPECT_EQ(race_log().starts[0], (RaceStart{kRace, 888, kThreeSeats, 3, session::session_epoch}));
        EXPECT_EQ(terminal_flow_phase(), start_answer == 1 ? 7 : 1);
        EXPECT_EQ(terminal_flow_is_open(), start_answer == 1 ? 0 : 1);
        TearDown();
    }
}

// The rematch plays with the seats of the game, not the command's seats. A
// start the game refuses is answered 8 and settles the result again, saying
// why; the others stay ready, so the host's next request starts it at once.
TEST_F(CommandApplication, ARefusedRematchStartSettlesTheResultAndSaysWhy) {
    finish_race();
    // Shrinks the room to seats 0 and 1 after the flow has opened with three, so that the two sets
    // of seats can be told apart.
    room_participant_mask = 0b011;
    room_participant_count = 2;
    ASSERT_EQ(terminal_flow_request_rematch(0, 31), 0);
    // The flow still asks every seat it opened with.
    ASSERT_EQ(handle(1, 19, 1, 0), 0);
    race_log().start_answer = 0;
    race_log().starts.clear();
    // Read before the last acceptance, so that the growth checked below belongs to the refused
    // start.
    int32_t revision = terminal_flow_state_revision();
    EXPECT_EQ(handle(2, 19, 1, 0), 8);
    ASSERT_EQ(race_log().starts.size(), 1u);
    // The command carried mask 0b111 and count 3, yet the start has the room's 0b011 and 2.
    EXPECT_EQ(race_log().starts[0], (RaceStart{kRace, 31, 0b011, 2, session::session_epoch}));
    EXPECT_EQ(terminal_flow_phase(), 1);
    EXPECT_EQ(terminal_flow_is_open(), 1);
    EXPECT_EQ(terminal_flow_interruption_reason(), kFlowReasonRematchRefused);
    EXPECT_EQ(terminal_flow_rematch_seed(), 0);
    // Bits 1 and 2 survive the refusal, and this is what lets the next request start without new
    // answers.
    EXPECT_EQ(terminal_flow_accepted_mask(), 0b110);
    EXPECT_EQ(terminal_flow_restart_pending(), 0);
    EXPECT_GT(terminal_flow_state_revision(), revision);  // the phones hear of it

    race_log().start_answer = 1;
    // Seed 32 replaces the dropped 31, and the phase goes straight to 7 with no answer from a
    // phone.
    EXPECT_EQ(handle(0, 18, 32, 0), 0);
    EXPECT_EQ(terminal_flow_phase(), 7);
    EXPECT_EQ(race_state().seed, 32);
}

TEST_F(CommandApplication, ADeclineEndsTheHandshake) {
    finish_race();
    ASSERT_EQ(terminal_flow_request_rematch(0, 31), 0);
    EXPECT_EQ(handle(2, 19, 0, 0), 0);
    EXPECT_EQ(terminal_flow_phase(), 5);
    // After a decline the handshake takes no more answers, not even from a seat that had not yet
    // spoken.
    EXPECT_EQ(handle(1, 19, 1, 0), 12);
    EXPECT_TRUE(race_log().starts.size() == 1u);  // only the first start
}

// The ring takes the session's epoch on a start of the action games, even a
// refused one; a restart leaves it.
TEST_F(CommandApplication, StartsOfTheActionGamesSetTheLockstepEpoch) {
    session::session_epoch = 5;
    for (int32_t game : {3, 10}) {
        for (int32_t kind : {1, 3}) {
            // Packs both loop values into one number: game 3 with kind 1 reads 31, game 10 with
            // kind 3 reads 103.
            SCOPED_TRACE(game * 10 + kind);
            selected_game = game;
            // Differs from the session's 5, so an untouched ring can be told from one that was
            // set.
            lockstep::session_epoch = 2;
            // Refused: a count that is not the mask's.
            EXPECT_EQ(session_apply_command(0, kind, 9, 0, 0b101, 3, 1, 5), 8);
            // Mask 0b101 holds two seats but the count says three, so the start fails; kind 1 has
            // still moved the ring to epoch 5.
            EXPECT_EQ(lockstep::session_epoch, kind == 1 ? 5 : 2);
        }
    }
    // A maze start begins its ring at that epoch.
    selected_game = 3;
    lockstep::session_epoch = 2;
    EXPECT_EQ(session_apply_command(0, 1, 9, 0, 0b11, 2, 1, 5), 0);
    EXPECT_EQ(lockstep::session_epoch, 5);
    EXPECT_EQ(lockstep::next_commit_turn, 2);
    // The race is not an action game, so even its successful start leaves the ring's epoch alone.
    selected_game = kRace;
    lockstep::session_epoch = 2;
    EXPECT_EQ(session_apply_command(0, 1, 9, 0, kThreeSeats, 3, 1, 5), 0);
    EXPECT_EQ(lockstep::session_epoch, 2);
}

TEST_F(CommandApplication, FamilyTableGames) {
    selected_game = 21;
    // Starts and restarts are for the host alone, and the move kinds 2 and 9 belong to other
    // games. None of these refusals may activate the table.
    EXPECT_EQ(handle(2, 1, 5, 0), 4);
    EXPECT_EQ(handle(2, 3, 5, 0), 4);
    EXPECT_EQ(handle(0, 2, 5, 0), 7);
    EXPECT_EQ(handle(0, 9, 5, 0), 7);
    EXPECT_EQ(family_table_active_game_id, 0);

    EXPECT_EQ(handle(0, 1, 0, 0), 8);  // the frame refuses seed 0
    EXPECT_EQ(handle(0, 1, 5, 0), 0);
    EXPECT_EQ(family_table_active_game_id, 21);
    EXPECT_EQ(family_table_active_mask, kThreeSeats);
    EXPECT_EQ(family_table_active_epoch, session::session_epoch);
    EXPECT_EQ(corner_keepers_current_seat, 2);  // seed 5 of three seats
    EXPECT_EQ(handle(0, 3, 6, 0), 0);           // a restart starts afresh
    // Both first seats agree with the seed modulo the three seats: 5 gives 2 and 6 gives 0.
    EXPECT_EQ(corner_keepers_current_seat, 0);

    // The action reaches corner keepers with the seat's first ordinal.
    EXPECT_EQ(handle(1, 16, -7, 1024, 41), 9);
    // The game counts the actions of each seat from 1, while the table keeps the command's own
    // sequence, 41, apart from it. Both are recorded although the answer was 9.
    EXPECT_EQ(corner_keepers_last_sequence[1], 1);
    EXPECT_EQ(family_table_last_session_sequence[1], 41);
    EXPECT_EQ(handle(0, 16, 30, 0, 42), 11);

    finish_race();
    // finish_race selected the race and opened the flow for it, so both ids are turned to 21 to
    // give this game an open flow.
    selected_game = 21;
    terminal_flow::game_id = 21;
    EXPECT_EQ(handle(0, 1, 5, 0), 12);
    // With the flow open a phone still gets 4 and not 12, so the seat is checked before the flow.
    EXPECT_EQ(handle(1, 1, 5, 0), 4);
}

TEST_F(CommandApplication, StartingTheSelectedGame) {
    // None of these values names a game that can be started, so the answer is 0 and the race is
    // never asked.
    for (int32_t game : {0, 11, 31, -2}) {
        selected_game = game;
        EXPECT_EQ(session_start_selected_game(3, 3, 2, 1), 0) << game;
    }
    EXPECT_TRUE(race_log().starts.empty());
    selected_game = kRace;
    EXPECT_EQ(session_start_selected_game(3, 3, 2, 4), 1);
    // Seed, mask, count and epoch reach the game unchanged.
    EXPECT_EQ(race_log().starts.back(), (RaceStart{kRace, 3, 3, 2, 4}));
    // The race refuses seed 0, and its refusal comes back as 0. The command handler turns that
    // into answer 8, as in the table's refused start.
    EXPECT_EQ(session_start_selected_game(0, 3, 2, 4), 0);
}

TEST_F(CommandApplication, CatalogEntriesLabelsAndVersions) {
    // Runs past both ends of the room's games, so the edges at 0, 1, 10 and 11 are all covered.
    for (int32_t game = -1; game <= 31; ++game) {
        bool room_game = game >= 1 && game <= 10;
        EXPECT_EQ(catalog_entry_complete(game), room_game ? 1 : 0) << game;
        EXPECT_EQ(host_seat_label_key(game),
                  room_game ? guest::text_key("HOST SEAT 0") : guest::text_key("UNAVAILABLE"))
            << game;
        // The versions have other bounds than the catalog: 0 has version 1 though it is no room
        // game, 10 has version 2, and ids outside 0 to 10 have 0.
        int32_t version = game >= 0 && game <= 9 ? 1 : (game == 10 ? 2 : 0);
        EXPECT_EQ(game_default_rules_version(game), version) << game;
    }
}

}  // namespace
}  // namespace guest_test
