// Entry navigation: a latch over the navigation keys, key by key (close, then an
// arrow, then activate), arrows that move the focus across the two-by-two
// cards, an activation latch, and a pointer press that opens a route only
// when released on the same card.
#include <gtest/gtest.h>

#include <initializer_list>

#include "core/guest_core_fixture.h"
#include "guest/app/app_input.h"
#include "guest/core/host_keys.h"
#include "guest/shell/entry_navigation.h"

namespace guest_test {
namespace {

enum Key : int { kReturn = 40, kEscape = 41, kSpace = 44, kRight = 79, kLeft = 80, kDown = 81, kUp = 82 };

class EntryNavigation : public GuestCoreTest {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        shell::entry_navigation_reset();
    }
    // Exactly these keys are down this tick.
    static void keys_down(std::initializer_list<int> keys) {
        for (int k : {kReturn, kEscape, kSpace, kRight, kLeft, kDown, kUp}) runtime_host_frame::keys[k] = 0;
        for (int k : keys) runtime_host_frame::keys[k] = 1;
    }
    // The entry share of one tick, as the application runs it.
    static int32_t entry_tick() {
        int32_t action = shell::entry_navigation_keys();
        if (action != 0 && shell::entry_navigation_activate_focused(action) != 0) return action;
        return 0;
    }
};

TEST_F(EntryNavigation, HeldReturnActivatesOnce) {
    keys_down({kReturn});
    EXPECT_EQ(entry_tick(), 1);
    EXPECT_EQ(shell::entry_navigation_route(), 1);
    for (int tick = 0; tick < 30; ++tick) EXPECT_EQ(entry_tick(), 0) << tick;

    // Escape pressed while Return is still held closes the route, and the
    // held Return does not open it again; Return pressed while Escape is
    // held acts in its turn.
    keys_down({kReturn, kEscape});
    EXPECT_EQ(entry_tick(), 0);
    EXPECT_EQ(shell::entry_navigation_route(), 0);
    keys_down({kReturn});
    EXPECT_EQ(entry_tick(), 0);
    EXPECT_EQ(shell::entry_navigation_route(), 0);
    keys_down({kEscape});
    EXPECT_EQ(entry_tick(), 0);
    keys_down({kEscape, kReturn});
    EXPECT_EQ(entry_tick(), 1);
    EXPECT_EQ(shell::entry_navigation_route(), 1);
    keys_down({});
    entry_tick();
    keys_down({kSpace});  // a new press on the open route activates nothing
    EXPECT_EQ(entry_tick(), 0);
}

TEST_F(EntryNavigation, RightAndReturnInOneTickOnlyMoveTheFocus) {
    keys_down({kRight, kReturn});
    EXPECT_EQ(entry_tick(), 0);
    EXPECT_EQ(entry_navigation::focused_action, 4);  // "Solo practice", right of "Host a game"
    EXPECT_EQ(shell::entry_navigation_route(), 0);

    // Close outranks move: Escape and Right with a route open close it and
    // leave the focus on card 1; so does Left alone on a route's screen.
    for (std::initializer_list<int> keys : {std::initializer_list<int>{kEscape, kRight}, {kLeft}}) {
        keys_down({});
        entry_tick();
        entry_navigation::focused_action = 3;
        entry_navigation::route = 2;
        keys_down(keys);
        EXPECT_EQ(entry_tick(), 0);
        EXPECT_EQ(shell::entry_navigation_route(), 0);
        EXPECT_EQ(entry_navigation::focused_action, 1);
    }

    // With no route open a close key changes nothing but the latch.
    entry_navigation::focused_action = 3;
    keys_down({});
    entry_tick();
    keys_down({kEscape});
    EXPECT_EQ(entry_tick(), 0);
    EXPECT_EQ(entry_navigation::focused_action, 3);
    EXPECT_EQ(entry_navigation::keyboard_latched, host_key_bit::kEscape);
    EXPECT_EQ(shell::entry_navigation_close_route(), 0);
}

// "Host a game" and "Solo practice" above, "Join a game" and "Quick demo"
// below: each arrow moves to the card beside the focus in its direction,
// and at an edge the focus stays.
TEST_F(EntryNavigation, ArrowsMoveToTheCardTheyPointAt) {
    struct Case {
        int32_t from;
        int key;
        int32_t to;
    };
    const Case cases[] = {
        {1, kRight, 4}, {1, kDown, 2}, {1, kLeft, 1}, {1, kUp, 1},   {4, kLeft, 1}, {4, kDown, 3},
        {4, kRight, 4}, {4, kUp, 4},   {2, kUp, 1},   {2, kRight, 3}, {2, kLeft, 2}, {2, kDown, 2},
        {3, kUp, 4},    {3, kLeft, 2}, {3, kRight, 3}, {3, kDown, 3},
    };
    for (const Case &c : cases) {
        keys_down({});
        entry_tick();
        entry_navigation::focused_action = c.from;
        keys_down({c.key});
        EXPECT_EQ(entry_tick(), 0);
        EXPECT_EQ(entry_navigation::focused_action, c.to) << c.from << " key " << c.key;
        EXPECT_EQ(shell::entry_navigation_route(), 0);
    }
}

TEST(GridFocusStep, StaysPutAtEveryEdgeOfTwoRowsOfFive) {
    struct Case {
        int32_t cell, direction, to;
    };
    const Case cases[] = {{0, 1, 0}, {0, 4, 0}, {0, 2, 1}, {0, 3, 5}, {4, 2, 4}, {4, 3, 9}, {5, 4, 5},
                          {5, 1, 0}, {9, 3, 9}, {9, 2, 9}, {7, 1, 2}, {7, 4, 6}, {3, 0, 3}, {10, 2, 10}};
    for (const Case &c : cases) {
        EXPECT_EQ(shell::grid_focus_step(c.cell, 5, 10, c.direction), c.to) << c.cell << " " << c.direction;
    }
}

TEST_F(EntryNavigation, KeyboardActivationIsRefusedWhileLatchedOrOpen) {
    EXPECT_EQ(shell::entry_navigation_activate_focused(5), 0);
    EXPECT_EQ(shell::entry_navigation_activate_focused(0), 0);
    entry_navigation::activation_latched = 1;
    EXPECT_EQ(shell::entry_navigation_activate_focused(4), 0);
    shell::entry_navigation_clear_activation();
    EXPECT_EQ(shell::entry_navigation_activate_focused(3), 1);
    EXPECT_EQ(shell::entry_navigation_route(), 3);
    EXPECT_EQ(shell::entry_navigation_activate_focused(2), 0);  // a route is open
    EXPECT_EQ(shell::entry_navigation_focus_step(2), 0);
}

struct CardPoint {
    float x, y;
    int32_t action;
};

// Cards: host (80, 372), practice (596, 372), join (80, 612), demo (596,
// 612), each 484 x 208; the edges are half-open.
TEST_F(EntryNavigation, CardsUnderThePoint) {
    const CardPoint points[] = {
        {80, 372, 1},    {563.5f, 579.5f, 1}, {564, 400, 0},  {580, 400, 0},   {596, 372, 4},
        {1079.5f, 400, 4}, {1080, 400, 0},   {100, 580, 0},  {100, 611.5f, 0}, {80, 612, 2},
        {596, 819.5f, 3}, {596, 820, 0},     {79.5f, 700, 0}, {1500, 400, 0},
    };
    for (const CardPoint &p : points) EXPECT_EQ(shell::entry_navigation_action_at(p.x, p.y), p.action) << p.x << "," << p.y;
    entry_navigation::route = 4;
    EXPECT_EQ(shell::entry_navigation_action_at(100, 400), 0);
    EXPECT_EQ(shell::entry_navigation_hit_action(7, 100, 400), 0);
}

TEST_F(EntryNavigation, PressOnOneCardAndReleaseOnAnotherOpensNothing) {
    EXPECT_EQ(shell::entry_navigation_pointer_press(100, 400), 1);
    EXPECT_EQ(entry_navigation::pressed_action, 1);
    EXPECT_EQ(shell::entry_navigation_activate_pressed(700, 400), 0);  // practice
    EXPECT_EQ(entry_navigation::pressed_action, 0);
    EXPECT_EQ(shell::entry_navigation_route(), 0);
    EXPECT_EQ(entry_navigation::focused_action, 1);

    // A press between cards changes neither focus nor pressed state.
    entry_navigation::focused_action = 3;
    EXPECT_EQ(shell::entry_navigation_pointer_press(580, 400), 0);
    EXPECT_EQ(entry_navigation::focused_action, 3);
    EXPECT_EQ(entry_navigation::pressed_action, 0);

    // Press and release on the practice card open route 4 and latch.
    EXPECT_EQ(shell::entry_navigation_pointer_press(700, 400), 4);
    EXPECT_EQ(shell::entry_navigation_activate_pressed(701, 401), 4);
    EXPECT_EQ(shell::entry_navigation_route(), 4);
    EXPECT_EQ(entry_navigation::activation_latched, 1);
    EXPECT_EQ(shell::entry_navigation_pointer_press(700, 400), 0);  // a route is open
}

TEST_F(EntryNavigation, ALatchedActivationRefusesTheRelease) {
    shell::entry_navigation_pointer_press(100, 700);
    entry_navigation::activation_latched = 1;
    EXPECT_EQ(shell::entry_navigation_activate_pressed(100, 700), 0);
    EXPECT_EQ(entry_navigation::pressed_action, 0);
    EXPECT_EQ(shell::entry_navigation_route(), 0);
}

TEST_F(EntryNavigation, JoinScreenCloseButtonIsTheCentredMainButton) {
    EXPECT_EQ(shell::entry_navigation_hit_close_button(780, 716), 1);
    EXPECT_EQ(shell::entry_navigation_hit_close_button(1219.5f, 835.5f), 1);
    EXPECT_EQ(shell::entry_navigation_hit_close_button(1220, 800), 0);
    EXPECT_EQ(shell::entry_navigation_hit_close_button(1000, 836), 0);
}

// Through the application's entry step: a held Return opens the invite once.
TEST_F(EntryNavigation, TheApplicationOpensTheInviteOnce) {
    keys_down({kReturn});
    for (int tick = 0; tick < 5; ++tick) app_entry_input();
    EXPECT_EQ(host_lobby_state::phase, 1);
    host_lobby_state::phase = 4;
    app_entry_input();
    EXPECT_EQ(host_lobby_state::phase, 4);  // not opened again
}

}  // namespace
}  // namespace guest_test
