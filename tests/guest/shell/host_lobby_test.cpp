// The host lobby in a fake room (the seat globals set directly): the 18-tick "friend joined" hold and the catalog in the
// same tick, a drop-out and its return, the bounded retries, cancel and its
// 12-tick hold, and a room teardown that runs once.
#include <gtest/gtest.h>

#include "core/guest_core_fixture.h"
#include "guest/app/app.h"
#include "guest/app/app_navigation.h"
#include "guest/shell/entry_navigation.h"
#include "guest/shell/host_lobby.h"
#include "guest/stage/recovery_flow.h"

namespace guest_test {
namespace {

constexpr int kEscape = 41;
constexpr int kKeyWords = 32;       // host frame word of scancode 0
constexpr int kPointerWords = 544;  // pointer 0: id, is_down, went_down, went_up
constexpr int kPointerFloats = 0;     // pointer 0: x, y logical

class HostLobby : public GuestCoreTest {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        shell::entry_navigation_reset();
        shell::host_lobby_reset();
    }
    // Seats 0..n-1 assigned and connected.
    static void fake_room(int32_t n) {
        for (int32_t s = 0; s < 8; ++s) {
            session::seats::assigned[s] = s < n ? 1 : 0;
            session::seats::connected[s] = s < n ? 1 : 0;
        }
    }
    // Entry action 1, as the home screen's host card runs it.
    static void open_invite() {
        entry_navigation::route = 1;
        app_open_host_invite();
    }
    // Pointer 0 pressed and released at a design point on a design-sized
    // display, over one tick each.
    static void tap(float x, float y) {
        host_f32[50] = 2000;
        host_f32[51] = 900;
        host_i32[7] = 1;  // one pointer
        host_f32[kPointerFloats] = x;
        host_f32[kPointerFloats + 1] = y;
        host_i32[kPointerWords + 2] = 1;
        app_tick();
        host_i32[kPointerWords + 2] = 0;
        host_i32[kPointerWords + 3] = 1;
        app_tick();
        host_i32[kPointerWords + 3] = 0;
    }
    // Opens the invite and lets a phone join until the catalog shows.
    static void reach_catalog() {
        open_invite();
        fake_room(2);
        for (int tick = 0; tick < 18; ++tick) app_tick();
        ASSERT_EQ(host_lobby_state::phase, 4);
        ASSERT_EQ(app::lobby, 1);
    }
};

TEST_F(HostLobby, APhoneHoldsPhase3For18TicksThenTheCatalogInTheSameTick) {
    open_invite();
    fake_room(1);
    app_tick();
    EXPECT_EQ(host_lobby_state::phase, 1);
    EXPECT_EQ(host_invite_visual_state, 1);  // ready once the invite has shown a tick
    fake_room(2);
    for (int tick = 1; tick <= 17; ++tick) {
        app_tick();
        EXPECT_EQ(host_lobby_state::phase, 3) << tick;
        EXPECT_EQ(host_lobby_state::presentation_hold_ticks, 18 - tick) << tick;
        EXPECT_EQ(host_lobby_state::last_event, tick == 1 ? 1 : 0) << tick;
        EXPECT_EQ(shell::host_lobby_presenting(), 1) << tick;
        EXPECT_EQ(app::lobby, 0) << tick;
    }
    app_tick();
    EXPECT_EQ(host_lobby_state::phase, 4);
    EXPECT_EQ(app::lobby, 1);
    EXPECT_EQ(host_invite_visible, 0);
    EXPECT_EQ(host_lobby_state::catalog_advance_count, 1);
    EXPECT_EQ(shell::host_lobby_presenting(), 0);
}

TEST_F(HostLobby, ADropOutGivesPhase5AndItsReturnPhase4) {
    reach_catalog();
    fake_room(3);  // a second phone changes nothing
    app_tick();
    EXPECT_EQ(host_lobby_state::phase, 4);
    fake_room(2);  // one of two friends leaves: still two seats
    app_tick();
    EXPECT_EQ(host_lobby_state::phase, 4);

    fake_room(1);
    app_tick();
    EXPECT_EQ(host_lobby_state::phase, 5);
    EXPECT_EQ(recovery_flow::active, 1);
    EXPECT_EQ(recovery_flow::failure, 7);
    EXPECT_EQ(recovery_flow::retry_limit, 2);
    const int32_t shown = recovery_flow::generation;
    EXPECT_EQ(host_lobby_state::disconnect_count, 1);
    EXPECT_EQ(host_lobby_state::guest_connected, 0);
    EXPECT_EQ(host_invite_visual_state, 3);
    EXPECT_EQ(host_invite_visible, 1);
    EXPECT_EQ(app::lobby, 0);
    app_tick();  // still alone: the friend is seen but gone, the phase stays
    EXPECT_EQ(host_lobby_state::phase, 5);
    EXPECT_EQ(recovery_flow::generation, shown);  // not opened again

    fake_room(2);
    app_tick();
    EXPECT_EQ(host_lobby_state::phase, 4);
    EXPECT_EQ(recovery_flow::active, 0);
    EXPECT_EQ(app::lobby, 1);
    EXPECT_EQ(host_invite_visible, 0);
}

TEST_F(HostLobby, AtMostTwoRetriesPerFailure) {
    open_invite();
    EXPECT_EQ(shell::host_lobby_retry_tick(), 1);
    EXPECT_EQ(host_lobby_state::phase, 6);
    EXPECT_EQ(recovery_flow::failure, 1);
    EXPECT_EQ(recovery_flow::retry_limit, 2);
    EXPECT_EQ(shell::host_lobby_retry_tick(), 0);  // already showing the failure
    EXPECT_EQ(shell::host_lobby_toggle_help(), 0);
    EXPECT_EQ(shell::host_lobby_hit_card_buttons(400, 750), 3);

    for (int32_t n = 1; n <= 2; ++n) {
        EXPECT_EQ(shell::host_lobby_can_retry(), 1) << n;  // "Try again" shows
        ASSERT_EQ(shell::host_lobby_retry_invite(), 1) << n;
        EXPECT_EQ(shell::host_lobby_can_retry(), 0) << n;
        EXPECT_EQ(host_lobby_state::phase, 1);
        EXPECT_EQ(host_lobby_state::retry_kind, 1);
        EXPECT_EQ(host_lobby_state::retry_count, n);
        EXPECT_EQ(host_lobby_state::last_event, 3);
        EXPECT_EQ(shell::host_lobby_track_seats(2), 0);  // nothing tracked while a retry is pending
        EXPECT_EQ(host_lobby_state::phase, 1);
        EXPECT_EQ(shell::host_lobby_retry(-1, 1), 0);  // its wait (15, then 30 ticks) is not over
        for (int32_t tick = 0; tick < 15 * n; ++tick) shell::recovery_flow_tick();
        EXPECT_EQ(shell::host_lobby_retry(-1, 1), 1);
        EXPECT_EQ(recovery_flow::failure, 1);  // the server is still down
        EXPECT_EQ(recovery_flow::retry_count, n);
        EXPECT_EQ(recovery_flow::pending_generation, 0);
        EXPECT_EQ(host_lobby_state::phase, 6);
        EXPECT_EQ(host_invite_visual_state, 5);
        EXPECT_EQ(host_lobby_state::retry_generation, 0);
    }
    // Used up: the button that would do nothing is no longer offered.
    EXPECT_EQ(shell::host_lobby_can_retry(), 0);
    EXPECT_EQ(shell::host_lobby_retry_invite(), 0);
    EXPECT_EQ(shell::recovery_flow_retries_exhausted(), 1);
    EXPECT_EQ(host_lobby_state::phase, 6);
}

struct RetryOutcome {
    int32_t from_phase, status, seats, to_phase, visual, retry_count;
};

// A successful invite retry forgets the count; a reconnect retry keeps it.
TEST_F(HostLobby, RetryOutcomes) {
    const RetryOutcome outcomes[] = {
        {6, 0, 1, 1, 1, 0},  // the room server answers again
        {6, -2, 1, 6, 5, 1},
        {5, -2, 2, 1, 1, 1},  // the friend is back, whatever the server says
        {5, 0, 1, 5, 3, 1},
    };
    for (const RetryOutcome &o : outcomes) {
        shell::host_lobby_open_invite();
        host_lobby_state::phase = o.from_phase;
        int32_t failure = o.from_phase == 5 ? 7 : 1;
        shell::recovery_flow_open(failure, 2);
        ASSERT_EQ(shell::host_lobby_retry_invite(), 1);
        for (int32_t tick = 0; tick < 15; ++tick) shell::recovery_flow_tick();
        EXPECT_EQ(shell::host_lobby_retry(o.status, o.seats), 1);
        EXPECT_EQ(host_lobby_state::phase, o.to_phase) << o.from_phase << " " << o.status;
        EXPECT_EQ(host_invite_visual_state, o.visual) << o.from_phase << " " << o.status;
        EXPECT_EQ(host_lobby_state::retry_count, o.retry_count) << o.from_phase << " " << o.status;
        EXPECT_EQ(recovery_flow::pending_generation, 0);
        if (recovery_flow::active != 0) {
            EXPECT_EQ(recovery_flow::failure, failure);
        }
    }

    // A server still down when a pending invite retry is due fails it at once.
    shell::host_lobby_open_invite();
    host_lobby_state::phase = 6;
    shell::recovery_flow_open(1, 2);
    ASSERT_EQ(shell::host_lobby_retry_invite(), 1);
    for (int32_t tick = 0; tick < 15; ++tick) shell::recovery_flow_tick();
    EXPECT_EQ(shell::host_lobby_retry_tick(), 1);
    EXPECT_EQ(host_lobby_state::phase, 6);
    EXPECT_EQ(host_lobby_state::retry_generation, 0);
    EXPECT_EQ(recovery_flow::failure, 1);
    EXPECT_EQ(recovery_flow::retry_count, 1);
}

TEST_F(HostLobby, ASecondCancelKeepsThe12TickHold) {
    open_invite();
    shell::recovery_flow_open(1, 2);
    EXPECT_EQ(shell::host_lobby_cancel(), 1);
    EXPECT_EQ(host_lobby_state::phase, 7);
    EXPECT_EQ(host_lobby_state::presentation_hold_ticks, 12);
    EXPECT_EQ(recovery_flow::active, 0);  // the failure was dismissed
    EXPECT_EQ(host_invite_visual_state, 6);
    for (int tick = 0; tick < 3; ++tick) shell::host_lobby_advance(1);
    EXPECT_EQ(shell::host_lobby_cancel(), 0);
    EXPECT_EQ(host_lobby_state::presentation_hold_ticks, 9);
    EXPECT_EQ(shell::host_lobby_toggle_help(), 0);
    EXPECT_EQ(shell::host_lobby_track_seats(2), 0);  // no friend tracked while cancelled
    EXPECT_EQ(host_lobby_state::phase, 7);
    for (int tick = 0; tick < 8; ++tick) shell::host_lobby_advance(1);
    EXPECT_EQ(shell::host_lobby_presenting(), 1);
    EXPECT_EQ(shell::host_lobby_hold_done(), 0);
    EXPECT_EQ(shell::host_lobby_advance(1), 0);
    EXPECT_EQ(shell::host_lobby_presenting(), 0);
    EXPECT_EQ(shell::host_lobby_hold_done(), 1);
    EXPECT_EQ(host_invite_visible, 0);
}

TEST_F(HostLobby, HelpDoesNotHoldBackAFriend) {
    open_invite();
    EXPECT_EQ(shell::host_lobby_toggle_help(), 1);
    EXPECT_EQ(host_lobby_state::phase, 2);
    shell::host_lobby_advance(1);
    EXPECT_EQ(host_lobby_state::phase, 2);  // help open: no return to waiting
    for (int tick = 0; tick < 18; ++tick) shell::host_lobby_advance(2);
    EXPECT_EQ(host_lobby_state::phase, 4);
    EXPECT_EQ(host_lobby_state::help_open, 1);
    EXPECT_EQ(shell::host_lobby_ready_for_catalog(2), 1);
    EXPECT_EQ(shell::host_lobby_ready_for_catalog(1), 0);
    EXPECT_EQ(shell::host_lobby_hit_card_buttons(400, 750), 2);
    EXPECT_EQ(shell::host_lobby_toggle_help(), 0);  // closes, back to the phase help opened on
    EXPECT_EQ(host_lobby_state::phase, 1);
    shell::host_lobby_advance(2);
    EXPECT_EQ(host_lobby_state::phase, 4);
}

// The invite card's footer: the right button shows and hides the help, the
// left one cancels.
TEST_F(HostLobby, FooterButtonsThroughTheTick) {
    open_invite();
    fake_room(1);
    tap(500, 780);
    EXPECT_EQ(host_lobby_state::phase, 2);
    EXPECT_EQ(host_lobby_state::help_open, 1);
    tap(500, 780);
    EXPECT_EQ(host_lobby_state::phase, 1);
    tap(350, 780);  // between the buttons
    EXPECT_EQ(host_lobby_state::phase, 1);
    tap(100, 780);
    EXPECT_EQ(host_lobby_state::phase, 7);
    EXPECT_EQ(app::lobby, 0);
}

// Escape on the invite cancels it; the room is torn down once when the hold
// has run out, and a phone that joins at the home screen afterwards keeps
// its seat.
TEST_F(HostLobby, TheTeardownRunsOnce) {
    open_invite();
    fake_room(1);
    app_tick();
    host_i32[kKeyWords + kEscape] = 1;
    app_tick();
    host_i32[kKeyWords + kEscape] = 0;
    EXPECT_EQ(shell::entry_navigation_route(), 0);
    EXPECT_EQ(host_lobby_state::phase, 7);
    EXPECT_EQ(app::lobby, 0);

    int32_t epoch = session::session_epoch;
    int teardowns = 0, presenting = 0;
    for (int tick = 0; tick < 120; ++tick) {
        fake_room(tick >= 30 ? 2 : 1);  // a phone joins at the home screen
        app::network_port = -5;  // the teardown reads the port again
        chess_present_last_revision = 5;
        go_fish_present_last_revision = 5;
        app_tick();
        if (app::network_port != -5) {
            ++teardowns;
            // the new session's revisions start low: every presentation starts over
            EXPECT_EQ(chess_present_last_revision, -1);
            EXPECT_EQ(go_fish_present_last_revision, -1);
        }
        presenting += shell::host_lobby_presenting();
    }
    EXPECT_EQ(teardowns, 1);
    EXPECT_EQ(session::session_epoch - epoch, 1);  // one new session
    EXPECT_EQ(presenting, 10);  // the hold's last ticks after the one Escape began
    EXPECT_EQ(host_lobby_state::phase, 0);
    EXPECT_EQ(session::seats::assigned[1], 1);
    EXPECT_EQ(session::seats::connected[1], 1);
    EXPECT_EQ(app::lobby, 0);
}

}  // namespace
}  // namespace guest_test
