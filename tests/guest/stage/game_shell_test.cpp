// The in-game shell: opening and its clamps, the host-view sync with the end
// of a game and the connection, the intents raised by keys and by presses
// the shell holds, and their guards.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "core/guest_core_fixture.h"
#include "guest/core/catalog_texts.h"
#include "guest/core/guest_text.h"
#include "guest/guest_state.h"
#include "guest/shell/game_shell_sync.h"
#include "guest/stage/game_players.h"
#include "guest/stage/game_shell.h"
#include "guest/stage/page_chrome.h"
#include "guest/stage/recovery_flow.h"
#include "guest/stage/terminal_flow.h"
#include "stage/game_shell_fixture.h"
#include "stage/results_hold_support.h"

namespace guest_test {
namespace {

constexpr int kReturn = 40, kEscape = 41, kTab = 43, kSpace = 44, kRight = 79, kLeft = 80;

class GameShell : public GuestCoreTest {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        shell::terminal_flow_reset();
        // Tic-tac-toe in play on the host's screen, seat 0 to move.
        shell::game_shell_open(1, 1, 0, 0, 1, 1, 2, 1, 0);
    }
    // Exactly these keys are down this tick.
    static void keys_down(std::initializer_list<int> keys) {
        for (int k : {kReturn, kEscape, kTab, kSpace, kRight, kLeft}) runtime_host_frame::keys[k] = 0;
        for (int k : keys) runtime_host_frame::keys[k] = 1;
    }
    // A press at one point and its release at another: the release's intent.
    static int32_t tap(float press_x, float press_y, float release_x, float release_y) {
        shell::game_shell_pointer_hit(press_x, press_y);
        return shell::game_shell_pointer_input(release_x, release_y);
    }
    static int32_t tap(float x, float y) { return tap(x, y, x, y); }
    // The results of a settled game in phase 1, for the given role.
    static void at_results(int32_t role, int32_t phase) {
        game_shell_state::role = role;
        game_shell_state::status = 2;
        shell::game_shell_set_terminal(1, phase, 1, 1, 1, 3, 3, 3, 0, 0, 0, 0, 0, 0, 0, 1, 0);
        pass_results_hold();
    }
};

// Points on the controls (design units).
constexpr float kHelpX = 1900, kHelpY = 50;
constexpr float kBackX = 80, kBackY = 50;
constexpr float kBlankX = 1000, kBlankY = 300;
constexpr float kDialogLeftX = 700, kDialogRightX = 1200, kDialogCentreX = 1000, kDialogRowY = 600;
constexpr float kPlayAgainX = 600, kAcceptX = 600, kDeclineX = 1000, kLobbyX = 1300, kResultsRowY = 650;

// A held key raises one intent; a key pressed while it is still held raises
// its own, in its turn; of two keys pressed in one tick only the first in
// rank acts.
TEST_F(GameShell, HeldKeysRaiseOneIntentAndAKeyPressedMeanwhileActs) {
    keys_down({kEscape});
    EXPECT_EQ(shell::game_shell_keyboard_input(), 3);  // the leave dialog
    EXPECT_EQ(game_shell_state::modal, 2);
    for (int held = 0; held < 5; ++held) EXPECT_EQ(shell::game_shell_keyboard_input(), 0);
    keys_down({kEscape, kSpace});  // Space pressed before Escape is let go: keep playing
    EXPECT_EQ(shell::game_shell_keyboard_input(), 4);
    EXPECT_EQ(game_shell_state::modal, 0);
    keys_down({kSpace});
    EXPECT_EQ(shell::game_shell_keyboard_input(), 0);
    keys_down({});
    EXPECT_EQ(shell::game_shell_keyboard_input(), 0);
    EXPECT_EQ(game_shell_state::keyboard_latched, 0);
    keys_down({kEscape, kReturn});  // Escape outranks Return: the dialog opens, Return does not answer it
    EXPECT_EQ(shell::game_shell_keyboard_input(), 3);
    EXPECT_EQ(game_shell_state::modal, 2);
    keys_down({kReturn});
    EXPECT_EQ(shell::game_shell_keyboard_input(), 0);
    EXPECT_EQ(game_shell_state::modal, 2);
    game_shell_state::modal = 0;

    // Return and Space act only where the shell has buttons: in play they
    // are the game's.
    keys_down({});
    shell::game_shell_keyboard_input();
    keys_down({kReturn});
    EXPECT_EQ(shell::game_shell_keyboard_input(), 0);
    EXPECT_EQ(game_shell_state::modal, 0);
    EXPECT_EQ(game_shell_state::keyboard_latched, 0);  // left to the game's keys
    game_shell_state::modal = 2;
    keys_down({});
    shell::game_shell_keyboard_input();
    keys_down({kSpace});
    EXPECT_EQ(shell::game_shell_keyboard_input(), 4);  // the safe choice: keep playing
    EXPECT_EQ(game_shell_state::modal, 0);
}

TEST_F(GameShell, EscapeAtTheResultsOpensTheLobbyDialog) {
    at_results(1, 1);
    keys_down({kEscape});
    EXPECT_EQ(shell::game_shell_keyboard_input(), 9);
    EXPECT_EQ(game_shell_state::modal, 3);
    keys_down({});
    shell::game_shell_keyboard_input();
    keys_down({kEscape});
    EXPECT_EQ(shell::game_shell_keyboard_input(), 10);  // stay here
    keys_down({});
    shell::game_shell_keyboard_input();
    keys_down({kEscape});
    shell::game_shell_keyboard_input();
    keys_down({});
    shell::game_shell_keyboard_input();
    keys_down({kReturn});
    EXPECT_EQ(shell::game_shell_keyboard_input(), 10);  // the safe choice: stay here
    // The back button at the results asks the same.
    EXPECT_EQ(tap(kBackX, kBackY), 9);
}

// Each key pressed alone after all were released: the intent it raises.
int32_t press_alone(int key) {
    runtime_host_frame::keys[key] = 0;
    shell::game_shell_keyboard_input();
    runtime_host_frame::keys[key] = 1;
    int32_t intent = shell::game_shell_keyboard_input();
    runtime_host_frame::keys[key] = 0;
    return intent;
}

// The card's and the dialogs' buttons by keys alone: Left and Right stop at
// the ends, Tab goes round, Return and Space act on the focused button,
// and each dialog opens on its first, safe button.
TEST_F(GameShell, KeysMoveTheFocusAlongTheButtonsAndActOnIt) {
    struct Step {
        int key;
        int32_t intent, focused;
    };
    auto walk = [](const std::vector<Step> &steps) {
        for (size_t i = 0; i < steps.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(press_alone(steps[i].key), steps[i].intent);
            EXPECT_EQ(shell::game_shell_focused_button(), steps[i].focused);
        }
    };
    using namespace shell;
    at_results(1, 1);
    EXPECT_EQ(game_shell_focused_button(), kShellButtonPlayAgain);
    walk({{kLeft, 0, kShellButtonPlayAgain},
          {kRight, 0, kShellButtonLobby},
          {kRight, 0, kShellButtonLobby},
          {kTab, 0, kShellButtonPlayAgain},
          {kTab, 0, kShellButtonLobby},
          {kReturn, kShellOpenResultsDialog, kShellButtonStayHere},
          {kTab, 0, kShellButtonGoToLobby},
          {kTab, 0, kShellButtonStayHere},
          {kSpace, kShellStayOnResults, kShellButtonLobby},
          {kLeft, 0, kShellButtonPlayAgain},
          {kReturn, kShellRequestRematch, kShellButtonPlayAgain},
          {kRight, 0, kShellButtonLobby},
          {kReturn, kShellOpenResultsDialog, kShellButtonStayHere},
          {kRight, 0, kShellButtonGoToLobby},
          {kReturn, kShellLeaveResults, kShellButtonLobby}});

    // A participant answering a rematch: three buttons, the focus on the
    // first when the card shows.
    shell::game_shell_reset();
    shell::game_shell_open(1, 1, 0, 0, 2, 1, 2, 1, 0);
    at_results(2, 2);
    walk({{kTab, 0, kShellButtonDecline}, {kTab, 0, kShellButtonLobby}, {kTab, 0, kShellButtonAccept},
          {kLeft, 0, kShellButtonAccept}, {kRight, 0, kShellButtonDecline}, {kReturn, kShellDeclineRematch,
          kShellButtonDecline}});

    // In play the arrows and Tab are the game's; the dialogs take them.
    shell::game_shell_reset();
    shell::game_shell_open(1, 1, 0, 0, 1, 1, 2, 1, 0);
    EXPECT_EQ(press_alone(kRight), 0);
    EXPECT_EQ(game_shell_state::keyboard_latched, 0);
    EXPECT_EQ(game_shell_focused_button(), kShellButtonNone);
    walk({{kEscape, kShellRequestLeave, kShellButtonKeepPlaying},
          {kRight, 0, kShellButtonLeave},
          {kLeft, 0, kShellButtonKeepPlaying},
          {kTab, 0, kShellButtonLeave},
          {kReturn, kShellConfirmLeave, kShellButtonNone}});
    ASSERT_EQ(game_shell_open_menu(), 1);
    EXPECT_EQ(game_shell_take_intent(), kShellOpenMenu);
    walk({{kRight, 0, kShellButtonGotIt}, {kReturn, kShellCloseMenu, kShellButtonNone}});
}

// While the card is held back after the game's end: a Return held through
// the hold does nothing once the card shows, a new press plays again;
// Escape meanwhile opens the way back, whose dialog takes Return at once.
TEST_F(GameShell, KeysHeldThroughTheHoldBeforeTheCard) {
    using namespace shell;
    auto results_open = [] {
        game_shell_reset();
        game_shell_open(1, 1, 0, 0, 1, 1, 2, 2, 0);
        game_shell_set_terminal(1, 1, 1, 1, 1, 3, 3, 3, 0, 0, 0, 0, 0, 0, 0, 1, 0);
    };
    results_open();
    keys_down({kReturn});
    for (int tick = 0; tick < 1000 && game_shell_results_card_shown() == 0; ++tick) {
        game_shell_results_hold_step();
        EXPECT_EQ(game_shell_keyboard_input(), 0);
    }
    ASSERT_EQ(game_shell_results_card_shown(), 1);
    EXPECT_EQ(game_shell_keyboard_input(), 0);  // held on: no "Play again"
    keys_down({});
    EXPECT_EQ(press_alone(kReturn), kShellRequestRematch);

    results_open();
    game_shell_results_hold_step();
    ASSERT_EQ(game_shell_results_card_shown(), 0);
    EXPECT_EQ(press_alone(kEscape), kShellOpenResultsDialog);
    game_shell_results_hold_step();
    EXPECT_EQ(game_shell_keyboard_input(), 0);  // Escape released
    keys_down({kReturn});
    game_shell_results_hold_step();
    EXPECT_EQ(game_shell_keyboard_input(), kShellStayOnResults);
}

TEST_F(GameShell, OnlyAHeldPressActsOnRelease) {
    // A press on the board is the game's; its release on the help button
    // does nothing.
    EXPECT_EQ(shell::game_shell_pointer_hit(kBlankX, kBlankY), 0);
    EXPECT_EQ(shell::game_shell_captures_pointer(), 0);
    EXPECT_EQ(shell::game_shell_pointer_input(kHelpX, kHelpY), 0);
    EXPECT_EQ(game_shell_state::modal, 0);

    // A press held on the help button may end on the back button.
    EXPECT_EQ(shell::game_shell_pointer_hit(kHelpX, kHelpY), 1);
    EXPECT_EQ(shell::game_shell_captures_pointer(), 1);
    EXPECT_EQ(shell::game_shell_pointer_input(kBackX, kBackY), 3);
    EXPECT_EQ(game_shell_state::modal, 2);

    // With a dialog open every press is held, so a press on its blank area
    // released on a button acts.
    EXPECT_EQ(shell::game_shell_pointer_hit(kBlankX, kBlankY), 1);
    EXPECT_EQ(shell::game_shell_pointer_input(kDialogLeftX, kDialogRowY), 4);  // keep playing
    EXPECT_EQ(game_shell_state::pointer_captured, 0);
    EXPECT_EQ(shell::game_shell_captures_pointer(), 0);

    EXPECT_EQ(tap(kBackX, kBackY), 3);
    EXPECT_EQ(tap(kBlankX, kBlankY, kDialogRightX, kDialogRowY), 5);  // leave
    EXPECT_EQ(tap(kHelpX, kHelpY), 1);
    EXPECT_EQ(tap(kHelpX, kHelpY), 0);  // help's button is not in its dialog
    EXPECT_EQ(game_shell_state::modal, 1);
    EXPECT_EQ(tap(kDialogCentreX, kDialogRowY), 2);  // got it

    // A press the shell does not hold frees the pointer of an earlier one.
    shell::game_shell_pointer_hit(kHelpX, kHelpY);
    shell::game_shell_pointer_hit(kBlankX, kBlankY);
    EXPECT_EQ(shell::game_shell_captures_pointer(), 0);
    EXPECT_EQ(shell::game_shell_pointer_input(kHelpX, kHelpY), 0);

    // An inactive shell takes nothing.
    shell::game_shell_reset();
    EXPECT_EQ(shell::game_shell_pointer_hit(kHelpX, kHelpY), 0);
    keys_down({kEscape});
    EXPECT_EQ(shell::game_shell_keyboard_input(), 0);
}

TEST_F(GameShell, ResultsButtonsFollowTheRoleAndPhase) {
    at_results(1, 1);
    EXPECT_EQ(tap(kPlayAgainX, kResultsRowY), 6);
    EXPECT_EQ(tap(kLobbyX, kResultsRowY), 9);
    EXPECT_EQ(tap(kDialogLeftX, kDialogRowY), 10);
    // Outside phase 1 "Play again" ("Waiting") falls through and does nothing.
    game_shell_state::terminal_phase = 2;
    EXPECT_EQ(tap(kPlayAgainX, kResultsRowY), 0);
    EXPECT_EQ(game_shell_state::modal, 0);

    // A participant answers once; a second accept gives nothing.
    at_results(2, 2);
    EXPECT_EQ(tap(kAcceptX, kResultsRowY), 7);
    game_shell_state::terminal_accepted_mask = 1;  // the flow took seat 0's answer
    EXPECT_EQ(tap(kAcceptX, kResultsRowY), 0);
    EXPECT_EQ(tap(kDeclineX, kResultsRowY), 0);
    EXPECT_EQ(shell::game_shell_accept_rematch(), 0);
    game_shell_state::terminal_accepted_mask = 0;
    game_shell_state::terminal_phase = 3;
    EXPECT_EQ(tap(kDeclineX, kResultsRowY), 8);
    game_shell_state::terminal_phase = 1;
    EXPECT_EQ(tap(kAcceptX, kResultsRowY), 0);
    EXPECT_EQ(shell::game_shell_request_rematch(), 0);  // not the host

    // Once the return is confirmed the results no longer take a rematch.
    at_results(1, 9);
    EXPECT_EQ(shell::game_shell_results_showing(), 0);
    EXPECT_EQ(tap(kPlayAgainX, kResultsRowY), 0);
}

TEST_F(GameShell, NoDialogOpensOverAnother) {
    EXPECT_EQ(shell::game_shell_request_leave(), 1);
    EXPECT_EQ(shell::game_shell_open_menu(), 0);
    EXPECT_EQ(shell::game_shell_open_results_dialog(), 0);
    EXPECT_EQ(shell::game_shell_close_menu(), 0);
    EXPECT_EQ(shell::game_shell_stay_on_results(), 0);
    EXPECT_EQ(game_shell_state::modal, 2);
    EXPECT_EQ(shell::game_shell_take_intent(), 3);
    EXPECT_EQ(shell::game_shell_take_intent(), 0);
    EXPECT_EQ(shell::game_shell_cancel_leave(), 1);
    EXPECT_EQ(shell::game_shell_open_results_dialog(), 0);  // no results yet
    EXPECT_EQ(shell::game_shell_request_rematch(), 0);
}

struct OpenCase {
    int32_t variant, viewer, turn, role, connection, count, status;
    int32_t want_variant, want_viewer, want_turn, want_role, want_connection, want_count, want_status;
};

TEST_F(GameShell, OpenClampsEveryValue) {
    const OpenCase cases[] = {
        {7, 0, 12, 9, 1, 2, 1, catalog_category(5), 0, 7, 0, 1, 2, 1},
        {0, -3, -5, -1, 3, 12, 3, catalog_category(5), -1, -1, 0, 0, 8, 0},
        {4, 9, -1, 3, 2, -4, 2, 4, 7, -1, 3, 2, 0, 2},
    };
    game_shell_state::modal = 1;
    game_shell_state::pending_intent = 4;
    game_shell_state::warning_ticks = 30;
    game_shell_state::reduced_motion = 1;
    for (const OpenCase &c : cases) {
        shell::game_shell_set_terminal(1, 2, 1, 1, 1, 3, 3, 3, 1, 0, 0, 0, 1, 5, 9, 1, 2);
        shell::game_shell_open(5, c.variant, c.viewer, c.turn, c.role, c.connection, c.count, c.status, 1);
        EXPECT_EQ(game_shell_state::active, 1);
        EXPECT_EQ(game_shell_state::variant, c.want_variant);
        EXPECT_EQ(game_shell_state::viewer_seat, c.want_viewer);
        EXPECT_EQ(game_shell_state::current_turn_seat, c.want_turn);
        EXPECT_EQ(game_shell_state::role, c.want_role);
        EXPECT_EQ(game_shell_state::connection_state, c.want_connection);
        EXPECT_EQ(game_shell_state::active_count, c.want_count);
        EXPECT_EQ(game_shell_state::status, c.want_status);
        EXPECT_EQ(game_shell_state::terminal_active, 0);
        EXPECT_EQ(game_shell_state::terminal_score, 0);
        EXPECT_EQ(game_shell_state::terminal_waiting_mask, 0);
    }
    // An open dialog, its intent, the warning and the flags survive.
    EXPECT_EQ(game_shell_state::modal, 1);
    EXPECT_EQ(game_shell_state::pending_intent, 4);
    EXPECT_EQ(game_shell_state::warning_ticks, 30);
    EXPECT_EQ(game_shell_state::reduced_motion, 1);

    // No game: the shell is reset.
    shell::game_shell_open(0, 1, 0, 0, 1, 1, 2, 1, 0);
    EXPECT_EQ(game_shell_state::active, 0);
    EXPECT_EQ(game_shell_state::variant, 1);
    EXPECT_EQ(game_shell_state::viewer_seat, -1);
    EXPECT_EQ(game_shell_state::current_turn_seat, -1);
    EXPECT_EQ(game_shell_state::modal, 0);
    EXPECT_EQ(game_shell_state::reduced_motion, 1);  // a preference, kept

    game_shell_state::variant = 9;
    EXPECT_EQ(shell::game_shell_variant(), 1);
    shell::game_shell_set_connection(2, 500);
    EXPECT_EQ(game_shell_state::warning_ticks, 180);
    shell::game_shell_set_connection(7, -3);
    EXPECT_EQ(game_shell_state::connection_state, 2);  // out of range: kept
    EXPECT_EQ(game_shell_state::warning_ticks, 0);
}

// The friend's phone has left a two-player game: only then does the shell
// say so, and the turn banner no longer gives the friend the turn. A party
// game goes on with the others, local play has no phones, and a seat still
// connected or a game not in play is nothing of the kind.
TEST_F(GameShell, AFriendsPhoneLeftOnlyInATwoPlayerRoomGameInPlay) {
    struct Case {
        const char *name;
        int32_t game, connection, status, friend_connected, departed;
    };
    const Case cases[] = {
        {"tic-tac-toe", 1, 1, 1, 0, 1},         {"checkers", 4, 1, 1, 0, 1},
        {"naval grid", 5, 1, 1, 0, 1},          {"chess", 9, 1, 1, 0, 1},
        {"the room reconnecting", 1, 2, 1, 0, 1}, {"the phone back", 1, 1, 1, 1, 0},
        {"a party game", 6, 1, 1, 0, 0},        {"local play", 1, 0, 1, 0, 0},
        {"at the results", 1, 1, 2, 0, 0},      {"before the start", 1, 1, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        friends_phone_left_mid_game(c.game);
        session::seats::connected[1] = c.friend_connected;
        shell::game_shell_open(c.game, 0, 0, 1, 1, c.connection, 1, c.status, 0);
        EXPECT_EQ(shell::game_shell_opponent_departed(), c.departed);
        if (c.status == 1 && c.game != 6) {
            EXPECT_EQ(shell::game_shell_turn_banner(),
                      c.departed != 0 ? guest::text_key("Friend is offline") : guest::text_key("Friend's turn"));
        }
    }
    // On the host's own turn the banner says so.
    friends_phone_left_mid_game(1);
    game_shell_state::current_turn_seat = 0;
    EXPECT_EQ(shell::game_shell_turn_banner(), guest::text_key("Your turn"));
    EXPECT_EQ(shell::game_shell_opponent_departed(), 1);
}

// With seats held for phones that left, the friend may sit in any seat: the
// shell asks after the seat the friend plays from, not seat 1. Chess between
// the host and the phone in seat 6, seats 1..5 held for phones that left.
TEST_F(GameShell, TheFriendsPhoneIsTheOneInTheFriendsSeat) {
    set_connected_seats(7);
    for (int32_t seat = 1; seat <= 5; ++seat) session::seats::connected[seat] = 0;
    selected_game = 9;
    shell::game_players_choose(1 << 0 | 1 << 6);
    shell::game_shell_open(9, 1, 0, 6, 1, 1, 2, 1, 0);
    EXPECT_EQ(shell::game_shell_opponent_departed(), 0);
    EXPECT_EQ(shell::game_shell_turn_banner(), guest::text_key("Friend's turn"));

    session::seats::connected[6] = 0;
    EXPECT_EQ(shell::game_shell_opponent_departed(), 1);
    EXPECT_EQ(shell::game_shell_turn_banner(), guest::text_key("Friend is offline"));
    shell::game_players_clear();
    selected_game = 0;
}

// The host's view: tic-tac-toe started in a room of two, seat 0 to move.
class HostView : public GameShell {
protected:
    void SetUp() override {
        GameShell::SetUp();
        shell::game_shell_reset();
        host_plays_tic_tac_toe();
    }
    // What the recovery flow went through since mark(): openings of the
    // reconnecting failure, and resets. The flow raises its generation once
    // for each.
    void mark() { generation_mark_ = recovery_flow::generation; }
    size_t reconnecting_opened() const { return recovery_flow::failure == 7 ? generation_steps() : 0; }
    size_t flow_resets() const { return recovery_flow::active == 0 ? generation_steps() : 0; }
    size_t generation_steps() const { return static_cast<size_t>(recovery_flow::generation - generation_mark_); }
    int32_t generation_mark_ = 0;
};

TEST_F(HostView, SyncFollowsTheGameAndItsEnd) {
    shell::game_shell_sync_host_view();
    EXPECT_EQ(game_shell_state::active, 1);
    EXPECT_EQ(game_shell_state::game_id, 1);
    EXPECT_EQ(game_shell_state::variant, 1);
    EXPECT_EQ(game_shell_state::viewer_seat, 0);
    EXPECT_EQ(game_shell_state::current_turn_seat, 0);
    EXPECT_EQ(game_shell_state::role, 1);
    EXPECT_EQ(game_shell_state::connection_state, 1);
    EXPECT_EQ(game_shell_state::active_count, 2);
    EXPECT_EQ(game_shell_state::status, 1);
    EXPECT_EQ(game_shell_state::private_visible, 0);

    // The host wins: the flow opens at the sync and the host's copy shows it.
    tic_tac_toe::phase = 2;
    tic_tac_toe::winner_seat = 0;
    tic_tac_toe::move_count = 5;
    shell::game_shell_sync_host_view();
    EXPECT_EQ(shell::terminal_flow_is_open(), 1);
    EXPECT_EQ(game_shell_state::status, 2);
    EXPECT_EQ(game_shell_state::current_turn_seat, -1);
    EXPECT_EQ(game_shell_state::terminal_active, 1);
    EXPECT_EQ(game_shell_state::terminal_phase, 1);
    EXPECT_EQ(game_shell_state::terminal_result_kind, 1);
    EXPECT_EQ(game_shell_state::terminal_outcome, 1);
    EXPECT_EQ(game_shell_state::terminal_winner_mask, 1);
    EXPECT_EQ(game_shell_state::terminal_participant_mask, 3);
    EXPECT_EQ(game_shell_state::terminal_required_mask, 3);
    EXPECT_EQ(shell::game_shell_results_showing(), 0);  // the card waits for its hold
    pass_results_hold();
    EXPECT_EQ(shell::game_shell_results_showing(), 1);

    // A flow left open by another game is not this game's result.
    terminal_flow::game_id = 4;
    tic_tac_toe::phase = 1;
    shell::game_shell_sync_host_view();
    EXPECT_EQ(game_shell_state::status, 2);
    EXPECT_EQ(game_shell_state::terminal_active, 0);

    // No game started: the shell is reset.
    app::game_started = 0;
    shell::game_shell_sync_host_view();
    EXPECT_EQ(game_shell_state::active, 0);
}

TEST_F(HostView, MatchStage) {
    const int32_t lobby_stage[][2] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 0}};
    for (const auto &[lobby, stage] : lobby_stage) {
        app::lobby = lobby;
        EXPECT_EQ(shell::app_match_stage(), stage) << lobby;
    }
    app::lobby = 2;
    ASSERT_EQ(shell::terminal_flow_open(1, 5, 1, 1, 3, 3), 1);
    EXPECT_EQ(shell::app_match_stage(), 2);
    selected_game = 0;
    EXPECT_EQ(shell::app_match_stage(), 1);
}

TEST_F(HostView, ANetworkDropRaisesReconnectingOnceAndItsReturnClearsOnlyThat) {
    shell::game_shell_sync_host_view();
    mark();
    app::network_status = 0;
    for (int tick = 0; tick < 3; ++tick) {
        shell::game_shell_warning_countdown();
        shell::game_shell_sync_host_view();
        shell::game_shell_sync_host_view();
    }
    EXPECT_EQ(reconnecting_opened(), 1u);
    EXPECT_EQ(recovery_flow::retry_limit, 2);
    EXPECT_EQ(game_shell_state::connection_state, 2);
    EXPECT_EQ(game_shell_state::warning_ticks, 58);  // 60, counted down twice since
    EXPECT_EQ(shell::game_shell_warning_shown(), 1);

    // Back: the reconnecting failure is cleared.
    mark();
    app::network_status = 1;
    shell::game_shell_sync_host_view();
    EXPECT_EQ(flow_resets(), 1u);
    EXPECT_EQ(game_shell_state::warning_ticks, 0);
    EXPECT_EQ(shell::game_shell_warning_shown(), 0);

    // A failure raised over the reconnecting one outlives the return.
    app::network_status = -2;
    shell::game_shell_sync_host_view();
    shell::recovery_flow_open(10, 2);
    mark();
    app::network_status = 1;
    shell::game_shell_sync_host_view();
    EXPECT_EQ(flow_resets(), 0u);
    EXPECT_EQ(recovery_flow::failure, 10);

    // Local play never reconnects.
    mark();
    practice_active = 1;
    app::network_status = 0;
    shell::game_shell_sync_host_view();
    EXPECT_EQ(game_shell_state::connection_state, 0);
    EXPECT_EQ(reconnecting_opened(), 0u);
    EXPECT_EQ(shell::game_shell_warning_shown(), 0);
}

}  // namespace
}  // namespace guest_test
