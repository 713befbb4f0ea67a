// The host's keyboard through whole ticks of the guest's entries: a key a
// screen takes never acts again on the screen it opens, a dialog that can
// lose a game opens on its safe choice, the catalog's arrows move where
// they point, the results card and its dialog are worked by keys alone,
// the recovery screen and the in-game recovery overlay are worked by keys
// alone, tic-tac-toe's digits claim squares, the maze walks while a
// direction is held, and a tap down for one tick acts exactly once.
#include <gtest/gtest.h>

#include <initializer_list>

#include "core/guest_core_fixture.h"
#include "guest/app/app.h"
#include "guest/app/app_start.h"
#include "guest/app/guest_entries.h"
#include "guest/guest_state.h"
#include "guest/shell/entry_navigation.h"
#include "guest/shell/host_lobby.h"
#include "guest/shell/practice.h"
#include "guest/stage/game_shell.h"
#include "guest/stage/recovery_flow.h"
#include "runtime/key_press_order.h"
#include "shell/fake_room.h"

namespace guest_test {
namespace {

constexpr int kKeyLanes = 32;
constexpr int kReturn = 40, kEscape = 41, kTab = 43, kSpace = 44, kRight = 79, kLeft = 80, kDown = 81, kUp = 82;
constexpr int kDigit1 = 30, kKeypad1 = 89;
constexpr int kS = 22;

class HostKeys : public GuestCoreTest {
protected:
    FakeRoom room;

    void SetUp() override {
        GuestCoreTest::SetUp();
        room.install();
        ASSERT_EQ(guest_entry_main(), 0);
        host_f32[50] = 2000;  // a design-sized display
        host_f32[51] = 900;
    }
    void TearDown() override {
        FakeRoom::uninstall();
        GuestCoreTest::TearDown();
    }
    static void ticks(int n) {
        for (int i = 0; i < n; ++i) app_tick();
    }
    // Exactly these keys held for some ticks, then all released for one.
    static void hold(std::initializer_list<int> keys, int held_ticks) {
        for (int k : keys) host_i32[kKeyLanes + k] = 1;
        ticks(held_ticks);
        for (int k : keys) host_i32[kKeyLanes + k] = 0;
        app_tick();
    }
    static void press(int key) { hold({key}, 3); }
    // A key pressed and released between two frames: the host frame shows
    // it down for one tick.
    static void tap(int key) { hold({key}, 1); }
    // A click at a design point: pressed in one tick, released in the next.
    static void click(float x, float y) {
        host_i32[7] = 1;
        host_f32[0] = x;
        host_f32[1] = y;
        host_i32[545] = 1, host_i32[546] = 1;
        app_tick();
        host_i32[545] = 0, host_i32[546] = 0, host_i32[547] = 1;
        app_tick();
        host_i32[547] = 0;
    }
    // From the home screen by keys alone: the focus moved right to "Solo
    // practice" and activated.
    static void keys_into_practice(void) {
        press(kRight);
        ASSERT_EQ(entry_navigation::focused_action, 4);
        press(kReturn);
        ASSERT_EQ(entry_navigation::route, 4);
        ASSERT_EQ(app::lobby, 1);
    }
    static int host_bombs(void) {
        int n = 0;
        for (int slot = 0; slot < 4; ++slot) n += maze_bomb_active[slot] != 0 && maze_bomb_owner[slot] == 0 ? 1 : 0;
        return n;
    }
    static int marks(void) {
        int n = 0;
        for (int cell = 0; cell < 9; ++cell) n += tic_tac_toe::board[cell] != 0 ? 1 : 0;
        return n;
    }
};

// The quick demo's leave dialog: Return held takes "Keep playing" once; the
// game goes on, and the home screen never sees the press.
TEST_F(HostKeys, ReturnInTheLeaveDialogKeepsPlaying) {
    press(kDown);
    press(kRight);  // "Quick demo"
    press(kReturn);
    ASSERT_EQ(entry_navigation::route, 3);
    ASSERT_EQ(app::lobby, 2);
    click(80, 50);  // the back arrow
    ASSERT_EQ(game_shell_state::modal, 2);
    hold({kReturn}, 20);
    EXPECT_EQ(game_shell_state::modal, 0);
    EXPECT_EQ(entry_navigation::route, 3);
    EXPECT_EQ(app::lobby, 2);
    EXPECT_EQ(host_lobby_state::phase, 0);  // "Host a game" never opened
    press(kReturn);                         // with no dialog Return does nothing in the game
    EXPECT_EQ(app::lobby, 2);
    EXPECT_EQ(entry_navigation::route, 3);
}

// Home to a game by keys: Return opens practice, and the same press held on
// does not start the catalog's focused game; a new press does.
TEST_F(HostKeys, ReturnFromHomeThroughTheCatalogIntoAGame) {
    press(kRight);
    hold({kReturn}, 30);  // released only after the catalog showed
    EXPECT_EQ(entry_navigation::route, 4);
    EXPECT_EQ(app::lobby, 1);
    EXPECT_EQ(app::game_started, 0);
    hold({kReturn}, 2);
    EXPECT_EQ(app::lobby, 2);
    EXPECT_EQ(selected_game, 1);
    EXPECT_EQ(tic_tac_toe::phase, 1);
}

// Two rows of five tiles: each arrow moves to the tile beside the focus in
// its direction and stays put at an edge; Left never leaves the catalog,
// Escape does.
TEST_F(HostKeys, TheCatalogArrowsMoveWhereTheyPointAndEscapeLeavesPractice) {
    keys_into_practice();
    EXPECT_EQ(catalog_preview_focus_slot, 0);
    struct Step {
        int key, slot;
    };
    const Step steps[] = {{kLeft, 0}, {kUp, 0},    {kRight, 1}, {kDown, 6}, {kDown, 6},  {kRight, 7}, {kRight, 8},
                          {kRight, 9}, {kRight, 9}, {kUp, 4},    {kLeft, 3}, {kLeft, 2}, {kLeft, 1},  {kLeft, 0},
                          {kLeft, 0}, {kDown, 5}};
    for (const Step &step : steps) {
        press(step.key);
        EXPECT_EQ(catalog_preview_focus_slot, step.slot) << step.key;
        EXPECT_EQ(catalog_preview_focus_game_id, step.slot + 1);
        ASSERT_EQ(practice_active, 1);
        ASSERT_EQ(app::lobby, 1);
    }
    press(kEscape);  // the back button's way out
    EXPECT_EQ(practice_active, 0);
    EXPECT_EQ(entry_navigation::route, 0);
    EXPECT_EQ(app::lobby, 0);
}

// A practice round won by the digits, then the results card by keys alone:
// the focus starts on "Play again"; Left, Right and Tab move it; a Return
// held on "Lobby" opens "Back to the lobby?" on "Stay here" and does
// nothing more; Right and Return go to the lobby, where the held Return
// starts no game.
TEST_F(HostKeys, TheResultsCardAndItsDialogByKeysAlone) {
    keys_into_practice();
    press(kReturn);
    ASSERT_EQ(tic_tac_toe::phase, 1);
    for (int cell : {0, 8, 6, 3}) {  // the bot answers 4, 2 and 7
        hold({kDigit1 + cell}, 3);
        ticks(60);
    }
    ticks(400);  // the final position, then the card
    ASSERT_EQ(shell::game_shell_results_card_shown(), 1);
    EXPECT_EQ(shell::game_shell_focused_button(), shell::kShellButtonPlayAgain);
    struct Step {
        int key, button;
    };
    const Step steps[] = {{kRight, shell::kShellButtonLobby},     {kRight, shell::kShellButtonLobby},
                          {kTab, shell::kShellButtonPlayAgain},   {kLeft, shell::kShellButtonPlayAgain},
                          {kTab, shell::kShellButtonLobby}};
    for (const Step &step : steps) {
        press(step.key);
        EXPECT_EQ(shell::game_shell_focused_button(), step.button) << step.key;
    }
    hold({kReturn}, 20);
    ASSERT_EQ(game_shell_state::modal, 3);
    EXPECT_EQ(shell::game_shell_focused_button(), shell::kShellButtonStayHere);
    press(kRight);
    EXPECT_EQ(shell::game_shell_focused_button(), shell::kShellButtonGoToLobby);
    hold({kReturn}, 30);
    EXPECT_EQ(app::lobby, 1);
    EXPECT_EQ(app::game_started, 0);
    EXPECT_EQ(selected_game, 0);
    EXPECT_EQ(practice_active, 1);
}

// The recovery screen of a hosted start that drew no seed, a phone seated:
// the focus opens on "Try again"; Left, Right and Tab move it between the
// two buttons; Escape is "Back" to the catalog. Shown again, Return on "Try
// again" retries the start, the focus resting on nothing while
// "Retrying..." shows, and the retried start begins the game. A room that
// cannot go on offers only "Leave room", focused, and Return leaves for the
// catalog.
TEST_F(HostKeys, TheRecoveryScreenByKeysAlone) {
    press(kReturn);  // "Host a game"
    ASSERT_EQ(entry_navigation::route, 1);
    room.message(3, phone_envelope(1, 0, 0, -1, 1));
    for (int tick = 0; tick < 60 && app::lobby != kScreenCatalog; ++tick) app_tick();
    ASSERT_EQ(app::lobby, kScreenCatalog);
    auto show_seed_failure = [] {
        selected_game = 1;  // tic-tac-toe
        app_enter_seed_failure();
        ASSERT_EQ(app::lobby, kScreenRecovery);
    };
    show_seed_failure();
    EXPECT_EQ(shell::recovery_flow_key_focus(), shell::kRecoveryActionRetry);
    struct Step {
        int key, focus;
    };
    const Step steps[] = {{kLeft, shell::kRecoveryActionBack},   {kLeft, shell::kRecoveryActionBack},
                          {kRight, shell::kRecoveryActionRetry}, {kRight, shell::kRecoveryActionRetry},
                          {kTab, shell::kRecoveryActionBack},    {kTab, shell::kRecoveryActionRetry}};
    for (const Step &step : steps) {
        press(step.key);
        EXPECT_EQ(shell::recovery_flow_key_focus(), step.focus) << step.key;
    }
    press(kEscape);
    EXPECT_EQ(app::lobby, kScreenCatalog);
    EXPECT_EQ(recovery_flow::active, 0);

    show_seed_failure();
    host_i32[kKeyLanes + kReturn] = 1;
    app_tick();
    EXPECT_GT(main_recovery_pending_generation, 0);
    EXPECT_EQ(shell::recovery_flow_key_focus(), 0);  // "Retrying...": a second Return does not go back
    ticks(40);                                       // held past the retry's wait: it acts once
    host_i32[kKeyLanes + kReturn] = 0;
    app_tick();
    EXPECT_EQ(app::lobby, kScreenPlaying);
    EXPECT_EQ(app::game_started, 1);
    EXPECT_EQ(recovery_flow::active, 0);

    press(kEscape);  // "Leave this game?" on "Keep playing"
    press(kRight);
    press(kReturn);
    ASSERT_EQ(app::lobby, kScreenCatalog);
    shell::recovery_flow_open(11, 0);  // the session could not continue
    app::lobby = kScreenRecovery;
    EXPECT_EQ(shell::recovery_flow_key_focus(), shell::kRecoveryActionLeave);
    press(kLeft);  // no "Back" to go to
    EXPECT_EQ(shell::recovery_flow_key_focus(), shell::kRecoveryActionLeave);
    press(kReturn);
    EXPECT_EQ(app::lobby, kScreenCatalog);
    EXPECT_EQ(recovery_flow::active, 0);
}

// The in-game overlay of a room that cannot go on covers the leave dialog:
// the keys reach only its "Leave", which holds the focus; the Return that
// opened nothing new acts once, leaving the game for the catalog. Escape is
// the same way out.
TEST_F(HostKeys, TheRecoveryOverlayLeavesByKeys) {
    for (int key : {kReturn, kEscape}) {
        SCOPED_TRACE(key);
        if (app::lobby != kScreenCatalog) keys_into_practice();
        press(kReturn);
        ASSERT_EQ(app::lobby, kScreenPlaying);
        press(kEscape);
        ASSERT_EQ(game_shell_state::modal, shell::kShellLeaveModal);
        shell::recovery_flow_open(11, 0);
        ASSERT_EQ(shell::recovery_flow_overlay_shown(), 1);
        EXPECT_EQ(shell::game_shell_focused_button(), shell::kShellButtonRecoveryLeave);
        press(kLeft);
        press(kTab);
        EXPECT_EQ(shell::game_shell_focused_button(), shell::kShellButtonRecoveryLeave);
        EXPECT_EQ(app::lobby, kScreenPlaying);
        press(key);
        EXPECT_EQ(app::lobby, kScreenCatalog);
        EXPECT_EQ(app::game_started, 0);
        EXPECT_EQ(game_shell_state::modal, shell::kShellNoModal);
        EXPECT_EQ(recovery_flow::active, 0);
    }
}

// Digits claim squares in reading order, top row and keypad alike, in
// practice and in the quick demo; a held digit claims once.
TEST_F(HostKeys, DigitsClaimSquaresInReadingOrder) {
    struct Case {
        int key, cell;
        bool demo;
    };
    for (Case c : {Case{kDigit1 + 4, 4, false}, Case{kKeypad1, 0, false}, Case{kDigit1 + 8, 8, true},
                   Case{kKeypad1 + 2, 2, true}}) {
        SCOPED_TRACE(c.key);
        TearDown();
        SetUp();
        if (c.demo) {
            press(kDown);
            press(kRight);  // "Quick demo"
            press(kReturn);
        } else {
            keys_into_practice();
            press(kReturn);
        }
        ASSERT_EQ(tic_tac_toe::phase, 1);
        ASSERT_EQ(tic_tac_toe::current_seat, 0);
        hold({c.key}, 20);
        EXPECT_EQ(tic_tac_toe::board[c.cell], 1);  // the host's mark
        // Once, then the bot's answer: the demo's at once, practice's after
        // half a second.
        EXPECT_EQ(marks(), c.demo ? 2 : 1);
        EXPECT_EQ(app::last_result, 0);
    }
}

// Space starts the focused maze from the catalog; held on into the game it
// asks for no bomb, and a new press does. A held direction walks every turn.
TEST_F(HostKeys, MazeKeysWalkWhileHeldAndSpaceBombsOncePerPress) {
    keys_into_practice();
    press(kRight);
    press(kRight);  // maze bombers
    host_i32[kKeyLanes + kSpace] = 1;
    ticks(40);
    ASSERT_EQ(selected_game, 3);
    ASSERT_EQ(maze_phase, 1);
    EXPECT_EQ(app::maze_latched_input & 8, 0);
    EXPECT_EQ(host_bombs(), 0);
    host_i32[kKeyLanes + kSpace] = 0;
    app_tick();

    int32_t y0 = maze_player_y[0], x0 = maze_player_x[0];
    host_i32[kKeyLanes + kS] = 1;  // down, held over several turns
    bool walked_each_turn = true;
    for (int turn = 0; turn < 8; ++turn) {
        ticks(6);
        if (turn >= 3 && maze_input[0] != 3) walked_each_turn = false;
    }
    EXPECT_TRUE(walked_each_turn);
    EXPECT_GT(maze_player_y[0], y0);
    EXPECT_EQ(maze_player_x[0], x0);
    host_i32[kKeyLanes + kS] = 0;
    ticks(30);
    EXPECT_EQ(maze_input[0] % 8, 0);  // released: the player stands

    hold({kSpace}, 12);
    ticks(12);
    EXPECT_EQ(host_bombs(), 1);
}

// Taps alone, each key down for a single tick: the arrows step the home
// screen's focus one card each, Space opens practice, Return starts the
// catalog's tic-tac-toe, a digit claims one square, and Escape opens the
// leave dialog and then closes it.
TEST_F(HostKeys, EachOneTickTapActsOnceThroughHomeCatalogAndGame) {
    int expected_focus = 1;  // "Host a game", then "Join a game" below, "Quick demo", "Solo practice"
    for (int key : {kDown, kRight, kUp}) {
        tap(key);
        EXPECT_EQ(entry_navigation::focused_action, ++expected_focus) << key;
    }
    tap(kSpace);
    ASSERT_EQ(entry_navigation::route, 4);
    ASSERT_EQ(app::lobby, 1);
    EXPECT_EQ(app::game_started, 0);
    EXPECT_EQ(catalog_preview_focus_slot, 0);
    tap(kReturn);
    ASSERT_EQ(app::lobby, 2);
    ASSERT_EQ(selected_game, 1);
    ASSERT_EQ(tic_tac_toe::phase, 1);
    EXPECT_EQ(marks(), 0);
    tap(kDigit1 + 4);
    EXPECT_EQ(tic_tac_toe::board[4], 1);
    EXPECT_EQ(marks(), 1);  // the bot answers after half a second
    tap(kEscape);
    EXPECT_EQ(game_shell_state::modal, 2);  // "Leave this game?"
    tap(kEscape);
    EXPECT_EQ(game_shell_state::modal, 0);
    EXPECT_EQ(app::lobby, 2);
    EXPECT_EQ(entry_navigation::route, 4);
}

// In the maze a tap of Space drops one bomb and a tap of an arrow walks a
// turn; the catalog's tap that started the game drops none.
TEST_F(HostKeys, MazeTapsOfOneTickBombAndWalk) {
    keys_into_practice();
    tap(kRight);
    tap(kRight);
    ASSERT_EQ(catalog_preview_focus_slot, 2);  // maze bombers
    tap(kSpace);
    ticks(40);
    ASSERT_EQ(selected_game, 3);
    ASSERT_EQ(maze_phase, 1);
    EXPECT_EQ(host_bombs(), 0);
    tap(kSpace);
    ticks(12);
    EXPECT_EQ(host_bombs(), 1);

    host_i32[kKeyLanes + kDown] = 1;
    app_tick();
    host_i32[kKeyLanes + kDown] = 0;
    bool walked = maze_input[0] % 8 == 3;
    for (int tick = 0; tick < 12; ++tick) {
        app_tick();
        walked = walked || maze_input[0] % 8 == 3;
    }
    EXPECT_TRUE(walked);
    ticks(30);
    EXPECT_EQ(maze_input[0] % 8, 0);  // one turn's walk, then the player stands
}

// Keys typed within one frame, handed on as the runtime's press order
// hands them (one press a tick in the order typed, a tick with no press
// after each key goes up), until every key shows up again.
// One frame of the keys held and queued into the host frame, and its tick.
void key_frame(KeyPressOrder &order, const bool held[kKeyCodes]) {
    key_press_order_frame(order, held, host_i32 + kKeyLanes);
    app_tick();
}

// Frames until no press waits and every key shows up.
void frames_until_keys_up(KeyPressOrder &order, const bool held[kKeyCodes]) {
    int shown = 1;
    for (int tick = 0; (order.queued_count > 0 || shown != 0) && tick < 100; ++tick) {
        key_frame(order, held);
        shown = 0;
        for (int k = 0; k < kKeyCodes; ++k) shown += host_i32[kKeyLanes + k];
    }
}

void type_within_one_frame(std::initializer_list<int> keys) {
    static KeyPressOrder order;
    key_press_order_reset(order);
    for (int key : keys) ASSERT_TRUE(key_press_order_push(order, key));
    const bool held[kKeyCodes] = {};
    frames_until_keys_up(order, held);
}

// From home into practice's maze bombers by one burst.
void maze_by_a_burst(void) {
    type_within_one_frame({kRight, kReturn, kRight, kRight, kSpace});
    for (int tick = 0; tick < 40; ++tick) app_tick();
    ASSERT_EQ(selected_game, 3);
    ASSERT_EQ(maze_phase, 1);
}

// Keys typed faster than frames each act once, in the order typed, each on
// the screen the key before it left: home's focus moved twice and the quick
// demo opened; in a game Escape's dialog moved to "Leave" and taken; the
// same key three times in the catalog; a digit's square, then Escape's
// dialog over the board.
TEST_F(HostKeys, KeysTypedWithinOneFrameActInTheOrderTyped) {
    type_within_one_frame({kRight, kDown, kReturn});
    ASSERT_EQ(entry_navigation::route, 3);  // the quick demo
    ASSERT_EQ(app::lobby, 2);
    type_within_one_frame({kEscape, kRight, kReturn});
    ASSERT_EQ(entry_navigation::route, 0);  // home again
    EXPECT_EQ(entry_navigation::focused_action, 1);

    type_within_one_frame({kRight, kReturn});
    ASSERT_EQ(entry_navigation::route, 4);
    ASSERT_EQ(app::lobby, 1);
    type_within_one_frame({kRight, kRight, kRight});
    EXPECT_EQ(catalog_preview_focus_slot, 3);
    type_within_one_frame({kDown, kLeft, kUp, kLeft, kLeft, kReturn});
    ASSERT_EQ(app::lobby, 2);
    ASSERT_EQ(selected_game, 1);
    ASSERT_EQ(tic_tac_toe::phase, 1);

    type_within_one_frame({kDigit1 + 4, kEscape});
    EXPECT_EQ(tic_tac_toe::board[4], 1);
    EXPECT_EQ(game_shell_state::modal, 2);  // "Leave this game?"
    type_within_one_frame({kTab, kReturn});
    EXPECT_EQ(app::lobby, 1);  // back in practice's catalog
    EXPECT_EQ(entry_navigation::route, 4);
}

// The maze from the catalog by a burst, then Space and an arrow typed
// within one frame: one bomb, and a turn's walk after it.
TEST_F(HostKeys, MazeKeysTypedWithinOneFrameBombAndWalk) {
    ASSERT_NO_FATAL_FAILURE(maze_by_a_burst());
    EXPECT_EQ(host_bombs(), 0);
    type_within_one_frame({kSpace, kDown});
    bool walked = false;
    for (int tick = 0; tick < 12; ++tick) {
        app_tick();
        walked = walked || maze_input[0] % 8 == 3;
    }
    EXPECT_EQ(host_bombs(), 1);
    EXPECT_TRUE(walked);
}

// Keys typed with rollover, the next pressed before the last is let go,
// handed on frame by frame as the runtime's press order hands them: one
// step (a key going down, or up) a frame, then frames until every key
// shows up again.
struct KeyStep {
    int key;
    bool down;
};
KeyStep down(int key) {
    return {key, true};
}
KeyStep up(int key) {
    return {key, false};
}
void type_overlapping(std::initializer_list<KeyStep> steps, int ticks_a_step = 1) {
    static KeyPressOrder order;
    static bool held[kKeyCodes];
    key_press_order_reset(order);
    for (bool &key : held) key = false;
    for (KeyStep step : steps) {
        held[step.key] = step.down;
        if (step.down) {
            ASSERT_TRUE(key_press_order_push(order, step.key));
        }
        for (int tick = 0; tick < ticks_a_step; ++tick) key_frame(order, held);
    }
    frames_until_keys_up(order, held);
}

// Each key of an overlapping pair acts once, in the order pressed, on the
// screen the key before it left; the key held on through the next press
// never acts again: home's Down then Right ends on "Quick demo"; Return
// held into Escape opens the demo and its leave dialog; Escape held into
// Right and Return leaves; the catalog's Right held into Down; a digit held
// into Escape claims its square and opens the dialog.
TEST_F(HostKeys, OverlappingKeysEachActOnceInTheOrderPressed) {
    for (int ticks_a_step : {1, 4}) {
        SCOPED_TRACE(ticks_a_step);
        TearDown();
        SetUp();
        type_overlapping({down(kDown), down(kRight), up(kDown), up(kRight)}, ticks_a_step);
        EXPECT_EQ(entry_navigation::focused_action, 3);  // "Quick demo"
        type_overlapping({down(kRight), down(kDown), up(kDown), up(kRight)}, ticks_a_step);
        EXPECT_EQ(entry_navigation::focused_action, 3);  // at the edge: Right stays, Down stays
        type_overlapping({down(kReturn), down(kEscape), up(kReturn), up(kEscape)}, ticks_a_step);
        ASSERT_EQ(entry_navigation::route, 3);
        ASSERT_EQ(app::lobby, 2);
        EXPECT_EQ(game_shell_state::modal, 2);  // "Leave this game?"
        type_overlapping({down(kEscape), up(kEscape)}, ticks_a_step);
        ASSERT_EQ(game_shell_state::modal, 0);
        type_overlapping({down(kEscape), down(kRight), down(kReturn), up(kEscape), up(kRight), up(kReturn)},
                         ticks_a_step);
        ASSERT_EQ(entry_navigation::route, 0);  // home again
        ASSERT_EQ(app::lobby, 0);

        type_overlapping({down(kUp), down(kRight), up(kUp), down(kReturn), up(kRight), up(kReturn)}, ticks_a_step);
        ASSERT_EQ(entry_navigation::route, 4);  // "Solo practice"
        ASSERT_EQ(app::lobby, 1);
        type_overlapping({down(kRight), down(kDown), up(kRight), up(kDown)}, ticks_a_step);
        EXPECT_EQ(catalog_preview_focus_slot, 6);
        type_overlapping({down(kUp), down(kLeft), up(kUp), down(kReturn), up(kLeft), up(kReturn)}, ticks_a_step);
        ASSERT_EQ(app::lobby, 2);
        ASSERT_EQ(selected_game, 1);
        ASSERT_EQ(tic_tac_toe::phase, 1);
        type_overlapping({down(kDigit1 + 4), down(kEscape), up(kDigit1 + 4), up(kEscape)}, ticks_a_step);
        EXPECT_EQ(tic_tac_toe::board[4], 1);
        EXPECT_EQ(marks(), 1);
        EXPECT_EQ(game_shell_state::modal, 2);
    }
}

// In the maze a direction held walks on, every turn, while Space is
// pressed and let go (one bomb asked for); Space pressed again and held
// while the walk turns right asks for one more, not two.
TEST_F(HostKeys, MazeWalksOnThroughOverlappingPressesAndBombsOncePerPress) {
    ASSERT_NO_FATAL_FAILURE(maze_by_a_burst());
    static KeyPressOrder order;
    static bool held[kKeyCodes];
    key_press_order_reset(order);
    auto press = [](int key) {
        held[key] = true;
        ASSERT_TRUE(key_press_order_push(order, key));
    };
    int bombs_asked = 0;
    // Frames, counting the ticks not walking in this direction (0: none).
    auto frames = [&bombs_asked](int n, int direction) {
        int off = 0;
        for (int i = 0; i < n; ++i) {
            bool bomb_before = (maze_input[0] & 8) != 0;
            key_frame(order, held);
            bombs_asked += !bomb_before && (maze_input[0] & 8) != 0 ? 1 : 0;
            off += direction != 0 && maze_input[0] % 8 != direction ? 1 : 0;
        }
        return off;
    };
    press(kDown);
    frames(18, 0);
    press(kSpace);
    EXPECT_EQ(frames(12, 3), 0);
    held[kSpace] = false;
    EXPECT_EQ(frames(12, 3), 0);
    EXPECT_EQ(bombs_asked, 1);
    EXPECT_EQ(host_bombs(), 1);

    press(kSpace);
    frames(12, 3);
    held[kDown] = false;
    press(kRight);
    frames(18, 0);
    EXPECT_EQ(frames(12, 2), 0);  // walking right
    EXPECT_EQ(bombs_asked, 2);
}

// The room's maze opened by a click on "Start!", which lies over the bomb
// button, and clicked again on a slow frame: the first click's press and
// release came in one tick, the second press in the next. That press was
// down as the game opened: held, let go and its tick after, it walks and
// bombs nothing, on the board nor on the shell; a new press of the bomb
// button then bombs.
TEST_F(HostKeys, TheClickThatStartedAGameActsNotInIt) {
    press(kReturn);  // "Host a game"
    room.message(3, phone_envelope(1, 0, 0, -1, 1));
    for (int tick = 0; tick < 60 && app::lobby != kScreenCatalog; ++tick) app_tick();
    ASSERT_EQ(app::lobby, kScreenCatalog);
    press(kRight);
    press(kRight);
    press(kReturn);
    ASSERT_EQ(pregame_game_id, 3);
    const float start_on_bomb_x = 1700, start_on_bomb_y = 780;
    host_i32[7] = 1;
    host_f32[0] = start_on_bomb_x;
    host_f32[1] = start_on_bomb_y;
    host_i32[546] = 1, host_i32[547] = 1;  // pressed and released in one tick
    app_tick();
    ASSERT_EQ(app::game_started, 1);
    ASSERT_EQ(selected_game, 3);
    host_i32[547] = 0;
    host_i32[545] = 1;  // the second press, held
    bool latched_a_bomb = false;
    for (int tick = 0; tick < 20; ++tick) {
        app_tick();
        host_i32[546] = 0;
        latched_a_bomb = latched_a_bomb || (app::maze_latched_input & 8) != 0;
    }
    host_i32[545] = 0, host_i32[547] = 1;
    app_tick();
    latched_a_bomb = latched_a_bomb || (app::maze_latched_input & 8) != 0;
    host_i32[547] = 0;
    app_tick();
    EXPECT_EQ(app::lobby, kScreenPlaying);
    EXPECT_FALSE(latched_a_bomb);
    EXPECT_EQ(game_shell_state::modal, shell::kShellNoModal);
    host_i32[545] = 1, host_i32[546] = 1;  // a new press on the bomb button
    bool bombs = false;
    for (int tick = 0; tick < 3; ++tick) {
        app_tick();
        host_i32[546] = 0;
        bombs = bombs || (app::maze_latched_input & 8) != 0;
    }
    EXPECT_TRUE(bombs);
}

}  // namespace
}  // namespace guest_test
