// Overhead rally in a hosted room, in-process: two phones (through the
// pump's fake room server) drive cars 1 and 2 by command envelopes while the
// host's car 0 stands idle. Every view a phone is sent must be the race's own
// words and hash at that revision; one phone drops mid-race and comes back
// with a new epoch for its car; the finish opens the end-of-game flow with
// the laps as scores. A control the host held over the finish is not held in
// the rematch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "core/guest_core_fixture.h"
#include "guest/app/app.h"
#include "guest/app/app_input.h"
#include "guest/app/app_navigation.h"
#include "guest/app/app_start.h"
#include "guest/app/guest_entries.h"
#include "guest/games/party/overhead_rally.h"
#include "guest/games/party/overhead_rally_screen.h"
#include "guest/guest_state.h"
#include "guest/shell/envelope.h"
#include "guest/shell/game_registry.h"
#include "guest/shell/practice_bots.h"
#include "guest/shell/seat_submit.h"
#include "guest/stage/game_shell.h"
#include "guest/stage/terminal_flow.h"
#include "shell/fake_room.h"

namespace guest_test {
namespace {

using namespace party_games;

constexpr int32_t kRally = 10;
constexpr int32_t kPhoneA = 3;  // seat 1
constexpr int32_t kPhoneB = 4;  // seat 2
constexpr int32_t kJoin = 1;
constexpr int32_t kCommand = 2;
constexpr int32_t kResponse = 3;
constexpr int32_t kView = 4;
constexpr int32_t kInputKind = 15;

class RallyRaceSession : public GuestCoreTest {
protected:
    FakeRoom room;
    int32_t sequence[3] = {0, 0, 0};
    int32_t views_checked = 0;

    void SetUp() override {
        GuestCoreTest::SetUp();
        room.install();
        ASSERT_EQ(guest_entry_main(), 0);
        entry_navigation::route = 1;
        app_open_host_invite();
        app_tick();
        for (int32_t connection : {kPhoneA, kPhoneB}) {
            room.message(connection, phone_envelope(kJoin, session::session_epoch, 0, -1, 1));
            app_tick();
        }
        for (int32_t i = 0; i < 60 && app::lobby != kScreenCatalog; ++i) app_tick();
        ASSERT_EQ(app::lobby, kScreenCatalog);
        ASSERT_EQ(network_session_connection_seats[2], kPhoneB);
        app_start_game(kRally);
        ASSERT_EQ(app::last_result, 0);
        ASSERT_EQ(rally_phase, 1);
        ASSERT_EQ(rally_active_count, 3);
        room.take_sent();
    }
    void TearDown() override {
        FakeRoom::uninstall();
        GuestCoreTest::TearDown();
    }

    static int32_t seat_of(int32_t connection) { return connection == kPhoneA ? 1 : 2; }

    // A phone's envelope with the rally's identity.
    static EnvelopeWords rally_identity(EnvelopeWords words) {
        words[3] = kRally;
        words[4] = game_registry_pack_id(kRally);
        words[5] = shell::envelope_rules_version_for_game(kRally);
        words[6] = shell::envelope_snapshot_version_for_game(kRally);
        reseal(words);
        return words;
    }
    // A phone's next command with the payload words as given; one dropped
    // on arrival does not use up a sequence number.
    EnvelopeWords rally_envelope(int32_t connection, const std::vector<int32_t> &payload, bool dropped = false) {
        int32_t seat = seat_of(connection);
        int32_t next = sequence[seat] + 1;
        if (!dropped) sequence[seat] = next;
        return rally_identity(phone_envelope(kCommand, session::session_epoch, connection, seat, next, payload));
    }
    // The phone asks for an input at the turn its page would: the view's
    // word 2 + 6.
    void steer(int32_t connection, int32_t input) {
        room.message(connection, rally_envelope(connection, {kInputKind, rally_turn_rounded() + 6, input}));
    }

    // One host tick; returns the results of the answers sent in it. Every
    // view sent carries the rally's hash of its words; the last one each
    // phone is sent at the tick's end is the race's own view as it stands.
    std::vector<int32_t> tick() {
        app_tick();
        std::map<int32_t, std::vector<int32_t>> words;  // by connection, the view being put together
        std::map<int32_t, int32_t> revisions;           // by connection, the last whole view's revision
        std::map<int32_t, std::vector<int32_t>> last;   // by connection, the last whole view
        std::vector<int32_t> answers;
        for (const SentMessage &m : room.take_sent()) {
            if (m.word(2) == kResponse) answers.push_back(m.word(18));
            if (m.word(2) != kView || m.word(3) != kRally) continue;
            std::vector<int32_t> &view = words[m.connection];
            if (m.word(14) == 0) view.clear();
            EXPECT_EQ(m.word(14), static_cast<int32_t>(view.size()) / 16);  // chunks in order
            EXPECT_EQ(m.word(15), (kRallyViewWords + 15) / 16);  // chunks of 16
            for (int32_t k = 0; k < m.word(13); ++k) view.push_back(m.word(18 + k));
            if (view.size() != static_cast<size_t>(kRallyViewWords)) continue;
            uint32_t h = 37u * static_cast<uint32_t>(m.word(16)) + 23u;
            for (int32_t word : view) h = 43u * h + static_cast<uint32_t>(word);
            EXPECT_EQ(static_cast<uint32_t>(m.word(17)), h);
            revisions[m.connection] = m.word(16);
            last[m.connection] = view;
        }
        for (const auto &[connection, view] : last) {
            if (revisions[connection] != session::revision) continue;
            int32_t seat = seat_of(connection);
            EXPECT_EQ(rally_build_snapshot(seat), kRallyViewWords);
            EXPECT_EQ(view, std::vector<int32_t>(rally_snapshot_words, rally_snapshot_words + kRallyViewWords));
            views_checked += 1;
        }
        return answers;
    }
};

TEST_F(RallyRaceSession, TwoPhonesDriveToTheFinish) {
    const int32_t epoch = session::session_epoch;
    // Refused on arrival, never answered: an input of 7, a turn past
    // 1,000,000, and a payload of more than three words.
    const uint32_t before = rally_state_hash();
    room.message(kPhoneA, rally_envelope(kPhoneA, {kInputKind, rally_turn_rounded() + 6, 7}, true));
    EXPECT_TRUE(tick().empty());
    room.message(kPhoneA, rally_envelope(kPhoneA, {kInputKind, 1000001, 1}, true));
    EXPECT_TRUE(tick().empty());
    room.message(kPhoneA, rally_envelope(kPhoneA, {kInputKind, rally_turn_rounded() + 6, 1, 0}, true));
    EXPECT_TRUE(tick().empty());
    EXPECT_EQ(rally_scheduled_input[1], 0);
    EXPECT_EQ(rally_sequence[1], 0);
    EXPECT_NE(rally_state_hash(), before);  // the race ran on meanwhile

    // Phone B turns its car north off the road, where it stands against the
    // world's edge out of everyone's way; phone A steers car 1 as the
    // practice bot would, sending only when its input changes.
    steer(kPhoneB, 1);
    EXPECT_EQ(tick(), (std::vector<int32_t>{0}));
    int32_t held = -1, host_turn = app::rally_last_submitted_turn;
    bool dropped = false, back = false, north = false;
    for (int32_t t = 0; t < 30000 && rally_phase == 1; ++t) {
        if (!north && rally_heading[2] == 27) {
            steer(kPhoneB, 0);
            north = true;
        }
        // The host's car goes the same way: over each input the host's tick
        // sends (its latched 0, every sixth tick) the host steers left at
        // once, until the car heads north. An idle car right behind the bot
        // would run into it at every bend where it brakes, a few hundred
        // bumps in a race, each halving its speed.
        if (app::rally_last_submitted_turn != host_turn) {
            host_turn = app::rally_last_submitted_turn;
            if (rally_heading[0] == 0 || rally_heading[0] > 26) {
                ASSERT_EQ(shell::session_seat_rally_input(0, host_turn, 1), 0);
            }
        }
        if (t % 6 == 0) {
            int32_t input = shell::practice_rally_bot_input(1);
            if (input != held) {
                steer(kPhoneA, input);
                held = input;
            }
        }
        // Polled one a tick: these land on ticks with no other message.
        if (t == 841) {
            ASSERT_LT(rally_y[2], 100);  // at the north edge
            steer(kPhoneB, 4);           // and on the brake
        }
        if (t == 903) {
            ASSERT_EQ(rally_input[2], 4);
            room.disconnect(kPhoneB);
            dropped = true;
        }
        if (t == 904) {
            EXPECT_EQ(rally_input[2], 0);  // at once
            EXPECT_EQ(rally_epoch[2], 2);
        }
        if (t == 1201) {
            // Back on its seat with the same connection: a new epoch for its
            // car, and its next command is taken.
            room.message(kPhoneB, rally_identity(phone_envelope(kJoin, session::session_epoch, 0, 2, 0)));
        }
        if (t == 1202) {
            ASSERT_EQ(session::seats::connected[2], 1);
            EXPECT_EQ(rally_epoch[2], 3);
            steer(kPhoneB, 3);
            back = true;
        }
        std::vector<int32_t> answers = tick();
        for (int32_t result : answers) ASSERT_EQ(result, 0) << "tick " << t;
    }
    ASSERT_TRUE(dropped && back);
    EXPECT_EQ(rally_phase, 2) << "seed " << rally_seed << ": cars at (" << rally_x[0] << ", " << rally_y[0] << "), ("
                              << rally_x[1] << ", " << rally_y[1] << "), (" << rally_x[2] << ", " << rally_y[2]
                              << ")";
    EXPECT_EQ(rally_winner_mask, 2);
    EXPECT_EQ(rally_lap[1], 3);
    EXPECT_GT(rally_scheduled_input[2], 0);
    EXPECT_GT(views_checked, 1000);
    EXPECT_EQ(session::session_epoch, epoch);

    ASSERT_EQ(shell::terminal_flow_is_open(), 1);
    EXPECT_EQ(terminal_flow::game_id, kRally);
    EXPECT_EQ(terminal_flow::winner_mask, 2);
    EXPECT_EQ(terminal_flow::participant_mask, 7);
    EXPECT_EQ(std::vector<int32_t>(terminal_flow::scores, terminal_flow::scores + 3),
              (std::vector<int32_t>{rally_lap[0], 3, rally_lap[2]}));
    EXPECT_EQ(terminal_flow::ranks[1], 1);
}

// The host holds its on-screen Right button as the race finishes and lets
// go of it only at the results, where no race runs. After "Play again" and
// both phones' yes the new race starts with nothing held: the host's car is
// sent no steering, shows no button pressed and keeps its heading.
TEST_F(RallyRaceSession, AControlHeldOverTheFinishIsNotHeldInTheRematch) {
    constexpr float kRightX = 331, kRightY = 738;
    host_f32[50] = 2000;  // the window's logical size: the design canvas
    host_f32[51] = 900;
    auto pointer = [](bool down, bool pressed, bool released) {
        host_pointer_frame(kRightX, kRightY, down, pressed, released);
    };
    tick();  // the race on the host's screen before the press
    pointer(true, true, false);
    tick();
    pointer(true, false, false);
    for (int t = 0; t < 12; ++t) tick();
    ASSERT_EQ(app::rally_latched_input, 2);
    ASSERT_EQ(rally_present_shown_input(0), 2);

    rally_lap[1] = 3;  // car 1 crosses the line for the last time
    for (int t = 0; t < 600 && shell::game_shell_results_card_shown() == 0; ++t) tick();
    ASSERT_EQ(rally_phase, 2);
    ASSERT_EQ(shell::game_shell_results_card_shown(), 1);
    pointer(false, false, true);  // let go at the results
    tick();
    pointer(false, false, false);
    host_i32[7] = 0;  // no pointer
    tick();

    ASSERT_EQ(app_handle_shell_intent(kIntentPlayAgain), 1);
    ASSERT_EQ(shell::session_seat_rematch_answer(1, 1), 0);
    ASSERT_EQ(shell::session_seat_rematch_answer(2, 1), 0);
    ASSERT_EQ(rally_phase, 1) << "the rematch did not start";
    const int32_t heading = rally_heading[0];
    for (int t = 0; t < 300; ++t) {
        tick();
        ASSERT_EQ(app::rally_latched_input, 0) << "tick " << t;
        ASSERT_EQ(rally_present_shown_input(0), 0) << "tick " << t;
        ASSERT_EQ(rally_input[0], 0) << "tick " << t;
    }
    EXPECT_EQ(rally_heading[0], heading);
}

// Played through the phones: the host's car goes north out of the way; the
// car ahead on the top straight brakes where the straight meets the first
// bend (on the road) or on the grass beyond it, and the other phone drives
// its car at it, running into its back, for 300 ticks or more. Then the
// front phone lets go of the brake: its car drives off, pulling away from
// the car still driving at it.
TEST_F(RallyRaceSession, ACarDrivenIntoFromBehindDrivesOffOnceItLetsGo) {
    struct Row {
        const char *name;
        int32_t brake_at;  // x on the top straight's line
        bool on_road;
    };
    const Row rows[] = {{"where the straight meets the bend", 1640, true}, {"on the grass beyond it", 1900, false}};
    bool first = true;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        if (!first) {
            // A new race in the same room.
            app_start_game(kRally);
            ASSERT_EQ(rally_phase, 1);
            room.take_sent();
        }
        first = false;
        const int32_t front = rally_x[1] > rally_x[2] ? 1 : 2, rear = 3 - front;
        const int32_t front_phone = front == 1 ? kPhoneA : kPhoneB, rear_phone = front == 1 ? kPhoneB : kPhoneA;
        int32_t rear_held = 0, contacts = 0, braked_at = -1, let_go_at = -1;
        int32_t host_turn = app::rally_last_submitted_turn;
        for (int32_t t = 0; t < 3000 && let_go_at < 0; ++t) {
            // Over each input the host's tick sends, the host steers left
            // until its car heads north.
            if (app::rally_last_submitted_turn != host_turn) {
                host_turn = app::rally_last_submitted_turn;
                if (rally_heading[0] == 0 || rally_heading[0] > 26) {
                    ASSERT_EQ(shell::session_seat_rally_input(0, host_turn, 1), 0);
                }
            }
            if (braked_at < 0 && rally_x[front] >= row.brake_at &&
                rally_on_track(rally_x[front], rally_y[front]) == (row.on_road ? 1 : 0)) {
                steer(front_phone, 4);
                braked_at = t;
            } else if (t % 6 == 0) {
                // The rear phone aims its car at the front car.
                int64_t dx = rally_x[front] - rally_x[rear], dy = rally_y[front] - rally_y[rear];
                int32_t best = 0;
                for (int32_t h = 1; h < 32; ++h) {
                    if (rally_heading_x(h) * dx + rally_heading_y(h) * dy >
                        rally_heading_x(best) * dx + rally_heading_y(best) * dy) {
                        best = h;
                    }
                }
                int32_t e = ((best - rally_heading[rear]) % 32 + 32) % 32;
                int32_t input = e == 0 ? 0 : e <= 16 ? 2 : 1;
                if (input != rear_held) {
                    steer(rear_phone, input);
                    rear_held = input;
                }
            }
            const int32_t before = rally_collision_sequence[front];
            for (int32_t result : tick()) ASSERT_EQ(result, 0) << "tick " << t;
            if (rally_collision_sequence[front] != before) contacts += 1;
            if (braked_at >= 0 && t - braked_at >= 300 && contacts >= 3 && let_go_at < 0 && t % 6 == 1) {
                let_go_at = t;
                steer(front_phone, 0);
            }
        }
        ASSERT_GE(let_go_at, 0) << "the rear car never ran into the braking car three times";
        const int32_t x0 = rally_x[front], y0 = rally_y[front];
        int32_t locked = 0, longest = 0;
        for (int32_t t = 0; t < 240; ++t) {
            for (int32_t result : tick()) ASSERT_EQ(result, 0);
            int64_t dx = rally_x[front] - rally_x[rear], dy = rally_y[front] - rally_y[rear];
            locked = dx * dx + dy * dy <= 52 * 52 && rally_speed[front] <= 2 && rally_speed[rear] <= 2 ? locked + 1 : 0;
            longest = std::max(longest, locked);
        }
        EXPECT_LE(longest, 120);
        // Driving off: 240 ticks at its pace (speed 10 on the road is about
        // 1.5 units a tick, the grass holds a car to about 3).
        const double gone = std::hypot(rally_x[front] - x0, rally_y[front] - y0);
        EXPECT_GE(gone, row.on_road ? 100.0 : 30.0) << "from (" << x0 << ", " << y0 << ")";
    }
}

// Played through the phones: the two phones' cars drive east side by side
// on the top straight, 60 units apart, the upper one level with the lower
// or up to 24 units ahead (the host's car out of the way on the grass far
// below). The upper phone turns right into the lower car's side and then
// holds straight on; the lower phone drives straight on. The cars touch,
// and both drive off: neither is held beside the other, the upper car
// covers at least 150 units in the four seconds after the first touch and
// the lower one gets 150 units further east. (With the upper car ahead, the
// lower one heading a little towards it, both used to be put back at every
// tick from the first touch on.)
TEST_F(RallyRaceSession, APhoneTurningIntoTheOtherCarsSideLetsBothDriveOff) {
    while (rally_countdown > 0) {
        for (int32_t result : tick()) ASSERT_EQ(result, 0);
    }
    for (int32_t ahead : {0, 4, 12, 24}) {
        SCOPED_TRACE(testing::Message() << "upper car " << ahead << " units ahead");
        rally_x[0] = 200, rally_y[0] = 1300;
        const int32_t upper = 2, lower = 1;
        rally_x[upper] = 1000 + ahead, rally_y[upper] = 270, rally_x[lower] = 1000, rally_y[lower] = 330;
        for (int32_t car : {upper, lower}) {
            rally_heading[car] = 0, rally_speed[car] = 10;
            rally_motion_remainder_x[car] = rally_motion_remainder_y[car] = 0;
        }
        steer(kPhoneB, 2);
        int32_t touched_at = -1, turned_at = -1;
        for (int32_t t = 0; t < 600 && touched_at < 0; ++t) {
            if (turned_at < 0 && rally_heading[upper] == 4) {
                steer(kPhoneB, 0);
                turned_at = t;
            }
            for (int32_t result : tick()) ASSERT_EQ(result, 0) << "tick " << t;
            if (rally_collision[upper] != 0) touched_at = t;
        }
        ASSERT_GE(touched_at, 0) << "the cars never touched";
        const int32_t ux = rally_x[upper], uy = rally_y[upper], lx = rally_x[lower];
        int32_t beside = 0, longest = 0;
        for (int32_t t = 0; t < 240; ++t) {
            for (int32_t result : tick()) ASSERT_EQ(result, 0);
            int64_t dx = rally_x[upper] - rally_x[lower], dy = rally_y[upper] - rally_y[lower];
            bool slow = std::min(rally_speed[upper], rally_speed[lower]) <= 2;
            beside = dx * dx + dy * dy <= 52 * 52 && slow ? beside + 1 : 0;
            longest = std::max(longest, beside);
        }
        EXPECT_LE(longest, 30);
        EXPECT_GE(std::hypot(rally_x[upper] - ux, rally_y[upper] - uy), 150.0);
        EXPECT_GT(rally_x[lower], lx + 150);
    }
}

}  // namespace
}  // namespace guest_test
