// The recovery flow's record: the failure table and initial focus, bounded
// retries with growing waits, tickets that go stale, the press latch, and
// the main recovery's clear after a successful start.
#include <gtest/gtest.h>

#include "core/guest_core_fixture.h"
#include "guest/core/guest_text.h"
#include "guest/guest_state.h"
#include "guest/stage/recovery_flow.h"

namespace guest_test {
namespace {

using namespace shell;

class RecoveryFlow : public GuestCoreTest {
protected:
    void ticks(int32_t n) {
        for (int32_t i = 0; i < n; ++i) recovery_flow_tick();
    }
};

struct FocusCase {
    int32_t failure, limit, focus, severity;
};

TEST_F(RecoveryFlow, OpeningFocusesTheFirstEnabledAction) {
    const FocusCase cases[] = {
        {1, 2, 1, 2},    // try again
        {2, 2, 2, 2},    // back (8 comes later in the order)
        {9, 0, 2, 2},    // back only
        {11, 0, 32, 3},  // leave the room
        {7, 2, 1, 1},    // reconnecting passes
        {1, 0, 0, 2},    // no retry allowed and nothing else to focus
        {12, 2, 0, 2},   // outside the table: no actions
    };
    for (const FocusCase &c : cases) {
        recovery_flow_reset();
        recovery_flow_open(c.failure, c.limit);
        EXPECT_EQ(recovery_flow::active, 1) << c.failure;
        EXPECT_EQ(recovery_flow::focused_action, c.focus) << c.failure;
        EXPECT_EQ(recovery_flow::severity, c.severity) << c.failure;
        EXPECT_EQ(recovery_flow::presentation_ticks, 18) << c.failure;
    }
    recovery_flow_open(0, 2);
    EXPECT_EQ(recovery_flow::active, 0);
    EXPECT_EQ(recovery_flow::severity, 0);
    recovery_flow_open(10, -3);
    EXPECT_EQ(recovery_flow::retry_limit, 0);
    EXPECT_EQ(recovery_flow_action_enabled(1), 0);
    EXPECT_EQ(recovery_flow_action_enabled(0), 0);
    EXPECT_EQ(recovery_flow_action_enabled(-2), 0);
    EXPECT_EQ(recovery_flow_action_enabled(2), 1);
    EXPECT_EQ(recovery_flow_retries_exhausted(), 0);  // a limit of 0 never shows the exhausted hint
    EXPECT_EQ(recovery_flow_hint(), guest::text_key("Try the same game again, or go back without starting it."));
}

// Failure 10 with the default limit: 15 then 30 ticks of wait, the count kept
// through a failed outcome, then try again disabled and the hint changed.
TEST_F(RecoveryFlow, FailureTenRetriesTwiceWithGrowingWaits) {
    recovery_flow_open(10, 2);
    int32_t first = recovery_flow_retry();
    ASSERT_GT(first, 0);
    EXPECT_EQ(recovery_flow::retry_wait_ticks, 15);
    EXPECT_EQ(recovery_flow_retry(), 0);  // one retry at a time
    ticks(14);
    EXPECT_EQ(recovery_flow_retry_ready(first), 0);
    ticks(1);
    EXPECT_EQ(recovery_flow_retry_ready(first), 1);
    ASSERT_EQ(recovery_flow_resolve(first, 0, 10), 1);
    EXPECT_EQ(recovery_flow::retry_count, 1);
    EXPECT_EQ(recovery_flow::active, 1);
    EXPECT_EQ(recovery_flow_action_enabled(1), 1);
    EXPECT_EQ(recovery_flow_retries_exhausted(), 0);

    int32_t second = recovery_flow_retry();
    ASSERT_GT(second, first);
    EXPECT_EQ(recovery_flow::retry_wait_ticks, 30);
    ticks(29);
    EXPECT_EQ(recovery_flow_retry_ready(second), 0);
    ticks(1);
    EXPECT_EQ(recovery_flow_retry_ready(second), 1);
    ASSERT_EQ(recovery_flow_resolve(second, 0, 10), 1);
    EXPECT_EQ(recovery_flow::retry_count, 2);
    EXPECT_EQ(recovery_flow_action_enabled(1), 0);
    EXPECT_EQ(recovery_flow_retry(), 0);
    EXPECT_EQ(recovery_flow_retries_exhausted(), 1);
    EXPECT_EQ(recovery_flow_hint(), guest::text_key("Retries are finished. Go back and start again when ready."));
    EXPECT_EQ(recovery_flow_title(), guest::text_key("GAME COULD NOT START"));
}

TEST_F(RecoveryFlow, WaitsGrowToSixtyTicksAndStayThere) {
    recovery_flow_open(10, 6);
    const int32_t waits[] = {15, 30, 45, 60, 60, 60};
    for (int32_t wait : waits) {
        int32_t ticket = recovery_flow_retry();
        ASSERT_GT(ticket, 0);
        EXPECT_EQ(recovery_flow::retry_wait_ticks, wait);
        ticks(wait);
        ASSERT_EQ(recovery_flow_resolve(ticket, 0, 10), 1);
    }
    EXPECT_EQ(recovery_flow_retry(), 0);
}

// A ticket of 0, one from before a failed outcome, or one from before a
// reopen is refused and the flow keeps its state.
TEST_F(RecoveryFlow, StaleTicketsAreRefused) {
    recovery_flow_open(10, 2);
    int32_t old_ticket = recovery_flow_retry();
    ticks(15);
    ASSERT_EQ(recovery_flow_resolve(old_ticket, 0, 10), 1);
    EXPECT_EQ(recovery_flow_resolve(old_ticket, 1, 0), 0);  // already resolved
    EXPECT_EQ(recovery_flow_retry_ready(old_ticket), 0);
    int32_t ticket = recovery_flow_retry();
    ticks(30);
    recovery_flow_open(11, 0);  // a newer failure replaces the one retried
    const int32_t generation = recovery_flow::generation;
    for (int32_t stale : {0, -1, old_ticket, ticket}) {
        EXPECT_EQ(recovery_flow_retry_ready(stale), 0) << stale;
        EXPECT_EQ(recovery_flow_resolve(stale, 1, 0), 0) << stale;
    }
    EXPECT_EQ(recovery_flow::active, 1);
    EXPECT_EQ(recovery_flow::failure, 11);
    EXPECT_EQ(recovery_flow::generation, generation);
}

// Try again is disabled while its wait runs, so a press latches nothing;
// a press on an action the failure does not offer latches nothing either.
TEST_F(RecoveryFlow, PressLatchesOnlyEnabledActions) {
    recovery_flow_open(10, 2);
    int32_t ticket = recovery_flow_retry();
    EXPECT_EQ(recovery_flow_press(1), 0);
    EXPECT_EQ(recovery_flow::pressed_action, 0);
    EXPECT_EQ(recovery_flow_press(32), 0);
    EXPECT_EQ(recovery_flow_press(2), 1);
    EXPECT_EQ(recovery_flow::pressed_action, 2);
    EXPECT_EQ(recovery_flow::focused_action, 2);
    EXPECT_EQ(recovery_flow_take_pressed(1), 0);  // not the latched one: the latch is cleared anyway
    EXPECT_EQ(recovery_flow::pressed_action, 0);
    EXPECT_EQ(recovery_flow_take_pressed(2), 0);
    ticks(15);
    ASSERT_EQ(recovery_flow_resolve(ticket, 0, 10), 1);
    EXPECT_EQ(recovery_flow_press(1), 1);
    EXPECT_EQ(recovery_flow_take_pressed(1), 1);
    EXPECT_EQ(recovery_flow_take_pressed(1), 0);
    EXPECT_EQ(recovery_flow_dismiss(), 1);
    EXPECT_EQ(recovery_flow_dismiss(), 0);
    EXPECT_EQ(recovery_flow::retry_limit, 2);
}

TEST_F(RecoveryFlow, MainRecoveryClearResolvesTheRetriedStart) {
    app::seed_error = 1;
    recovery_flow_open(10, 2);
    main_recovery_pending_generation = recovery_flow_retry();
    main_recovery_pending_game = 4;
    main_recovery_clear();
    EXPECT_EQ(app::seed_error, 0);
    EXPECT_EQ(recovery_flow::active, 0);
    EXPECT_EQ(main_recovery_pending_generation, 0);
    EXPECT_EQ(main_recovery_pending_game, 0);
    // Without a pending retry only failure 10 is cleared.
    recovery_flow_open(11, 0);
    main_recovery_clear();
    EXPECT_EQ(recovery_flow::active, 1);
    recovery_flow_open(10, 2);
    main_recovery_clear();
    EXPECT_EQ(recovery_flow::active, 0);
}

TEST_F(RecoveryFlow, OverlayAndHitTest) {
    recovery_flow_open(11, 0);
    game_shell_state::connection_state = 0;
    EXPECT_EQ(recovery_flow_overlay_shown(), 1);
    game_shell_state::connection_state = 1;
    EXPECT_EQ(recovery_flow_overlay_shown(), 0);
    game_shell_state::connection_state = 0;
    recovery_flow_open(10, 2);
    EXPECT_EQ(recovery_flow_overlay_shown(), 0);
    EXPECT_EQ(recovery_flow_hit_action_button(1024, 570), 1);
    EXPECT_EQ(recovery_flow_hit_action_button(1423.9f, 689.9f), 1);
    EXPECT_EQ(recovery_flow_hit_action_button(1424, 600), 0);
    EXPECT_EQ(recovery_flow_hit_action_button(1100, 690), 0);
    EXPECT_EQ(recovery_flow_hit_action_button(1023.9f, 600), 0);
}

}  // namespace
}  // namespace guest_test
