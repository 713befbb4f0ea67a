// The pregame card against a fake room: seat fit, the start guard and its
// release, seat changes that disarm, the flags the phones see, the hit tests
// and what the card draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>

#include "core/ui/kit_fixture.h"
#include "guest/app/app_input.h"
#include "guest/guest_state.h"
#include "guest/shell/game_registry.h"
#include "guest/shell/pregame.h"
#include "race_game.h"

namespace guest_test {
namespace {

class Pregame : public GuestCoreTest {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        game_registry_register_games();
    }
    // A room of the given seats with the card of `game` open for them.
    static void open_for_room(int32_t game, int32_t mask, int32_t count) {
        room_active_mask = mask;
        room_connected_count = count;
        app::lobby = 1;
        shell::pregame_open(game, mask, count);
    }
};

TEST_F(Pregame, MasksFitOnlyTheirOwnSeatCount) {
    struct Case {
        int32_t mask, count, fits;
    };
    const Case cases[] = {{0b101, 2, 1}, {0b101, 3, 0}, {0, 0, 1},   {255, 8, 1},
                          {256, 1, 0},   {-1, 8, 0},    {0b1, 9, 0}, {0b11, -1, 0}};
    for (const Case &c : cases) EXPECT_EQ(shell::pregame_mask_fits(c.mask, c.count), c.fits) << c.mask << " " << c.count;
    open_for_room(2, 0b101, 3);
    EXPECT_EQ(pregame_unavailable, 1);
    EXPECT_EQ(shell::pregame_toggle_help(), 0);
    open_for_room(2, 0b101, 2);
    EXPECT_EQ(pregame_unavailable, 0);
    EXPECT_EQ(shell::pregame_fits(0b101, 2), 1);
    EXPECT_EQ(shell::pregame_fits(0b011, 2), 0);  // not the seats the card was checked against
}

// A game's card counts the players at the table, whatever seats they hold:
// a two-player game with seat 1 kept for a friend who dropped out and
// another phone on seat 2 is offered, as its catalog tile is, and a third
// player makes it unavailable.
TEST_F(Pregame, TwoPlayerGamesTakeAnyTwoSeats) {
    for (int32_t game : {1, 4, 5, 9}) {
        open_for_room(game, 0b101, 2);
        EXPECT_EQ(pregame_unavailable, 0) << game;
        EXPECT_EQ(shell::pregame_can_start(0b101, 2), 1) << game;
        shell::pregame_update_seats(0b111, 3);
        EXPECT_EQ(pregame_unavailable, 1) << game;
        EXPECT_EQ(shell::pregame_arm_start(0b111, 3), 0) << game;
        shell::pregame_update_seats(0b011, 2);
        EXPECT_EQ(pregame_unavailable, 0) << game;
    }
}

TEST_F(Pregame, ChessWithThreeSeatsOpensUnavailableAndIgnoresHelp) {
    open_for_room(9, 0b111, 3);
    EXPECT_EQ(pregame_game_id, 9);
    EXPECT_EQ(pregame_unavailable, 1);
    EXPECT_EQ(shell::pregame_toggle_help(), 0);
    EXPECT_EQ(pregame_help_expanded, 0);
    EXPECT_EQ(shell::pregame_arm_start(0b111, 3), 0);
    EXPECT_EQ(shell::pregame_flags(), 2);
    EXPECT_EQ(shell::pregame_min_players(9), 2);
    EXPECT_EQ(shell::pregame_max_players(3), 4);
    EXPECT_EQ(shell::pregame_max_players(11), 0);
}

// A keyboard-only host in a room: Return on the catalog opens the focused
// game's card and, held, does not start it; Left goes back to the catalog;
// a new Return opens the card again and the next one starts the game.
TEST_F(Pregame, TheCatalogsKeysOpenTheCardAndItsKeysStartOrGoBack) {
    open_test_room(2);
    entry_navigation::route = 1;
    room_active_mask = 0b11;
    room_connected_count = 2;
    app::lobby = 1;
    auto keys = [](std::initializer_list<int> down) {
        for (int k : {40, 80}) runtime_host_frame::keys[k] = 0;
        for (int k : down) runtime_host_frame::keys[k] = 1;
        return app_entry_keys();
    };
    keys({40});  // Return
    EXPECT_EQ(pregame_game_id, 1);
    for (int held = 0; held < 5; ++held) keys({40});
    EXPECT_EQ(pregame_game_id, 1);
    EXPECT_EQ(selected_game, 0);
    keys({});
    keys({80});  // Left
    EXPECT_EQ(pregame_game_id, 0);
    EXPECT_EQ(app::lobby, 1);
    EXPECT_EQ(entry_navigation::route, 1);  // the room stays
    keys({});
    keys({40});
    keys({});
    keys({40});
    EXPECT_EQ(app::last_result, 0);
    EXPECT_EQ(selected_game, 1);
    EXPECT_EQ(pregame_game_id, 0);
}

TEST_F(Pregame, StartTwiceStartsOnceAndTheFlagsShowTheStart) {
    // While the start is under way the card shows it (loading and the guard)
    // and allows exactly that start; a second arm is refused.
    open_for_room(6, 0b111, 3);
    ASSERT_EQ(shell::pregame_arm_start(0b111, 3), 1);
    EXPECT_EQ(shell::pregame_flags(), 9);
    EXPECT_EQ(shell::pregame_start_allowed(0b111, 3), 1);
    EXPECT_EQ(shell::pregame_arm_start(0b111, 3), 0);

    // Through the real session: the first press selects and starts the game
    // (closing the card), the second finds nothing to start.
    shell::pregame_reset();
    open_test_room(2);
    open_for_room(1, 0b11, 2);
    app::last_result = -1;
    shell::pregame_try_start();
    EXPECT_EQ(app::last_result, 0);
    EXPECT_EQ(selected_game, 1);
    EXPECT_EQ(pregame_game_id, 0);
    const int32_t revision = session::revision;
    shell::pregame_try_start();
    EXPECT_EQ(app::last_result, 8);
    EXPECT_EQ(selected_game, 1);
    EXPECT_EQ(session::revision, revision);
}

TEST_F(Pregame, ASeatChangeDisarmsAndAnUnavailableCardIsNeverArmed) {
    open_for_room(6, 0b111, 3);
    ASSERT_EQ(shell::pregame_arm_start(0b111, 3), 1);
    shell::pregame_update_seats(0b111, 3);  // the same seats keep the start
    EXPECT_EQ(shell::pregame_flags(), 9);
    shell::pregame_update_seats(0b011, 2);
    EXPECT_EQ(pregame_start_guard, 0);
    EXPECT_EQ(pregame_loading, 0);
    EXPECT_EQ(shell::pregame_start_allowed(0b011, 2), 0);
    EXPECT_EQ(shell::pregame_can_start(0b011, 2), 1);
    // A phone leaving a two-player game's table mid-start: guard and
    // unavailable never together.
    open_for_room(4, 0b11, 2);
    ASSERT_EQ(shell::pregame_arm_start(0b11, 2), 1);
    shell::pregame_update_seats(0b1, 1);
    EXPECT_EQ(shell::pregame_flags(), 2);
    shell::pregame_update_seats(0b11, 2);
    EXPECT_EQ(shell::pregame_flags(), 0);
    // With no card nothing is stored.
    shell::pregame_reset();
    shell::pregame_update_seats(0b11, 2);
    EXPECT_EQ(pregame_active_mask, 0);
}

TEST_F(Pregame, AFailedStartStaysOnTheCardWhichSaysItWasRefused) {
    open_for_room(1, 0b11, 2);
    shell::pregame_release_guard();  // not armed: nothing
    EXPECT_EQ(shell::pregame_flags(), 0);
    // Checkers needs two connected seats in the session, which has none
    // here: the start fails on the card, which can be pressed again.
    open_for_room(4, 0b11, 2);
    app::lobby = 1;
    shell::pregame_try_start();
    EXPECT_EQ(app::last_result, 8);
    EXPECT_EQ(app::lobby, 1);
    EXPECT_EQ(shell::pregame_flags(), 0);
    EXPECT_EQ(shell::pregame_can_start(0b11, 2), 1);
    // A refused selection (the host's seat is not in the session either, so
    // tic-tac-toe's selection is refused: 3) stays on the card too, with the
    // guard released and the refusal noted, and no recovery screen.
    open_for_room(1, 0b11, 2);
    shell::pregame_try_start();
    EXPECT_EQ(app::last_result, 3);
    EXPECT_EQ(app::lobby, 1);
    EXPECT_EQ(recovery_flow::active, 0);
    EXPECT_EQ(shell::pregame_flags(), 0);
    EXPECT_EQ(pregame_refused_result, 3);
    // The note lasts while the seats stay; another press or other seats
    // clear it.
    shell::pregame_update_seats(0b11, 2);
    EXPECT_EQ(pregame_refused_result, 3);
    ASSERT_EQ(shell::pregame_arm_start(0b11, 2), 1);
    EXPECT_EQ(pregame_refused_result, 0);
    shell::pregame_note_refused(8);
    EXPECT_EQ(pregame_start_guard, 0);
    shell::pregame_update_seats(0b111, 3);
    EXPECT_EQ(pregame_refused_result, 0);
    shell::pregame_reset();
    EXPECT_EQ(shell::pregame_flags(), 0);
}

TEST_F(Pregame, HitTestsAreHalfOpen) {
    EXPECT_EQ(shell::pregame_hit_back(40, 12), 1);
    EXPECT_EQ(shell::pregame_hit_back(128, 50), 0);
    EXPECT_EQ(shell::pregame_hit_right_corner(1872, 12), 1);
    EXPECT_EQ(shell::pregame_hit_right_corner(1960, 50), 0);
    EXPECT_EQ(shell::pregame_hit_action_button(1520, 706), 1);
    EXPECT_EQ(shell::pregame_hit_action_button(1959, 875), 1);
    EXPECT_EQ(shell::pregame_hit_action_button(1960, 800), 0);
    EXPECT_EQ(shell::pregame_hit_action_button(1600, 876), 0);
    shell::ui_layout_seat_slot(7);
    EXPECT_FLOAT_EQ(ui_rect_x, 708 + 97 * 7);
    EXPECT_FLOAT_EQ(ui_rect_w, 85);
    shell::ui_layout_pregame_panel(3);
    EXPECT_FLOAT_EQ(ui_rect_x, 684);
    EXPECT_FLOAT_EQ(ui_rect_w, 812);
}

class PregameDrawing : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        load_kit_fonts();
        fake_kit_atlases();
        game_registry_register_games();
        new_frame();
    }
    static bool drew(const std::string &text) {
        auto all = texts();
        return std::any_of(all.begin(), all.end(), [&](const EmittedText &t) { return t.text == text; });
    }
};

TEST_F(PregameDrawing, TheButtonAndStatusFollowTheCard) {
    room_active_mask = 0b11;
    room_connected_count = 2;
    shell::pregame_open(1, 0b11, 2);
    shell::pregame_draw();
    EXPECT_TRUE(drew("Tic-Tac-Toe"));
    EXPECT_TRUE(drew("How to play"));
    EXPECT_TRUE(drew("At the table"));
    EXPECT_TRUE(drew("Start!"));
    EXPECT_TRUE(drew("Controls"));
    EXPECT_TRUE(drew("2 players"));
    EXPECT_FALSE(drew("Game unavailable"));

    new_frame();
    ASSERT_EQ(shell::pregame_arm_start(0b11, 2), 1);
    shell::pregame_draw();
    EXPECT_TRUE(drew("Starting..."));
    EXPECT_TRUE(drew("Checking the room..."));
    EXPECT_FALSE(drew("Start!"));

    new_frame();
    room_active_mask = 0b111;
    room_connected_count = 3;
    shell::pregame_update_seats(0b111, 3);
    shell::pregame_draw();
    EXPECT_TRUE(drew("Unavailable"));
    EXPECT_FALSE(drew("Start!"));
    // Three seats in the room: badges 4..8 show their numbers, badge 3 a
    // player (the other 3s are a rule's number and the players counted).
    EXPECT_TRUE(drew("4"));
    EXPECT_TRUE(drew("8"));
    for (const EmittedText &t : texts()) {
        if (t.text == "3") {
            EXPECT_FALSE(t.x >= 684 && t.y >= 706) << t.x << " " << t.y;
        }
    }

    new_frame();
    room_active_mask = 0b11;
    room_connected_count = 2;
    shell::pregame_open(6, 0b1, 1);
    shell::pregame_draw();
    EXPECT_TRUE(drew("Unavailable"));

    // A card that fits its own seats while the room has moved on, before the
    // seat update: nothing to start yet.
    new_frame();
    shell::pregame_open(6, 0b111, 3);
    shell::pregame_draw();
    EXPECT_TRUE(drew("Need players"));
    EXPECT_TRUE(drew("At the table"));
    EXPECT_FALSE(drew("Start!"));
}

// A locked card keeps the game's rules, controls and player count, and says
// why it is locked, the players in the room against the game's range, and
// what the players can do; every text lies inside its panel, none over
// another.
TEST_F(PregameDrawing, ALockedCardKeepsItsRulesAndSaysWhy) {
    struct Case {
        int32_t game, mask, count;
        const char *rules_line, *players, *count_text, *heading, *remedy;
    };
    const Case cases[] = {
        {1, 0b111, 3, "Make three in a row to win.", "2 players", "3", "Too many players",
         "Pick another game, or someone leaves."},
        {3, 0b11111, 5, "Reach the finish before the blast.", "2-4 players", "5", "Too many players",
         "Pick another game, or someone leaves."},
        {6, 0b1, 1, "Score points when the round resolves.", "2-8 players", "1", "Not enough players",
         "Press F1 to invite more friends."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.game);
        new_frame();
        room_active_mask = c.mask;
        room_connected_count = c.count;
        ASSERT_EQ(shell::pregame_open(c.game, c.mask, c.count), 0);
        shell::pregame_draw();
        for (const char *text : {"How to play", "Controls", c.rules_line, c.players, c.heading, "Needs",
                                 c.count_text, "in the room", c.remedy, "Unavailable"}) {
            EXPECT_TRUE(drew(text)) << text;
        }
        EXPECT_FALSE(drew("Game unavailable"));
        EXPECT_TRUE(overlapping_texts().empty()) << overlapping_texts().front();
        for (const TextBox &box : text_boxes()) {
            if (box.x >= 684 || box.y < 132) continue;  // the game card's column below the title bar
            EXPECT_GE(box.x, 58) << box.text;
            EXPECT_LE(box.x + box.w, 642) << box.text;
        }
    }
}

// A start the room refused is said on a card that stays available.
TEST_F(PregameDrawing, ARefusedStartIsSaidOnTheCard) {
    room_active_mask = 0b1001;
    room_connected_count = 2;
    shell::pregame_open(9, 0b1001, 2);
    ASSERT_EQ(shell::pregame_arm_start(0b1001, 2), 1);
    shell::pregame_note_refused(8);
    shell::pregame_draw();
    for (const char *text : {"Couldn't start", "The game couldn't seat these players.",
                             "Press Start! again, or pick another game.", "Start!", "2 players"}) {
        EXPECT_TRUE(drew(text)) << text;
    }
    EXPECT_TRUE(overlapping_texts().empty()) << overlapping_texts().front();
}

// A seat held for a phone that left is not drawn open at the table: its
// badge keeps its player, dimmed, with no seat number, and the seats'
// heading says "Reconnecting", as the lobby's tile does; once the phone is
// back the word goes.
TEST_F(PregameDrawing, ASeatHeldForAPhoneThatLeftReadsReconnecting) {
    session::seats::assigned[0] = session::seats::connected[0] = 1;
    session::seats::assigned[1] = session::seats::connected[1] = 1;
    session::seats::assigned[2] = 1;  // its phone has left
    room_active_mask = 0b11;
    room_connected_count = 2;
    shell::pregame_open(2, 0b11, 2);
    shell::pregame_draw();
    EXPECT_TRUE(drew("At the table"));
    EXPECT_TRUE(drew("Reconnecting"));
    for (const EmittedText &t : texts()) {
        if (t.text == "3") {
            EXPECT_FALSE(t.x >= 684 && t.y >= 706) << "badge 3 drawn open at " << t.x << " " << t.y;
        }
    }
    EXPECT_TRUE(drew("4"));  // a free seat stays open
    EXPECT_TRUE(overlapping_texts().empty()) << overlapping_texts().front();

    new_frame();
    session::seats::connected[2] = 1;
    room_active_mask = 0b111;
    room_connected_count = 3;
    shell::pregame_update_seats(0b111, 3);
    shell::pregame_draw();
    EXPECT_FALSE(drew("Reconnecting"));
}

// Go fish's ask is three taps, the last on its "Ask!" button: the card's
// controls name all three, in the order the host and the phones tap them.
TEST_F(PregameDrawing, GoFishsControlsEndWithTheAskButton) {
    room_active_mask = 0b111;
    room_connected_count = 3;
    shell::pregame_open(2, 0b111, 3);
    shell::pregame_draw();
    EXPECT_TRUE(drew("Controls"));
    EXPECT_TRUE(drew("Tap rank, then seat, then Ask!"));
    EXPECT_FALSE(drew("Tap rank, then seat."));
}

}  // namespace
}  // namespace guest_test
