// One whole match in-process: the host and two phones (through the pump's
// fake room server) play the race game from its selection to a rematch and
// back to the lobby. Every message the phones are sent is checked: the
// answers to their commands, their views and the end-of-game chunks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/guest_core_fixture.h"
#include "fake_room.h"
#include "guest/app/app.h"
#include "guest/app/app_input.h"
#include "guest/app/guest_entries.h"
#include "guest/guest_state.h"
#include "guest/shell/envelope.h"
#include "guest/shell/game_registry.h"
#include "guest/shell/seat_submit.h"
#include "guest/stage/terminal_flow.h"
#include "race_game.h"

namespace guest_test {
namespace {

using namespace shell;

constexpr int32_t kPhoneA = 3;  // connection of seat 1
constexpr int32_t kPhoneB = 4;  // connection of seat 2
constexpr int32_t kAnswer = 3;
constexpr int32_t kView = 4;
constexpr int32_t kEndOfGame = 5;
constexpr int32_t kPayload = 18;

// What a phone is sent, in order: its connection and the envelope kind.
struct Expected {
    int32_t connection, kind;
};

class CommandApplicationMatch : public GuestCoreTest {
protected:
    FakeRoom room;
    int32_t sequence[3] = {0, 0, 0};  // the phones' last sent sequence, by seat

    void SetUp() override {
        GuestCoreTest::SetUp();
        race_log_clear();
        install_race_game();
        room.install();
        ASSERT_EQ(guest_entry_main(), 0);
        room.take_sent();
        // The host is hosting a room (route 1).
        entry_navigation::route = 1;
        // The program has ticked before any phone arrives.
        tick();
    }
    void TearDown() override {
        FakeRoom::uninstall();
        race_log_clear();
        GuestCoreTest::TearDown();
    }

    static int32_t seat_of(int32_t connection) { return connection == kPhoneA ? 1 : 2; }

    std::vector<SentMessage> tick() {
        app_tick();
        return room.take_sent();
    }
    std::vector<SentMessage> join(int32_t connection) {
        room.message(connection, phone_envelope(1, session::session_epoch, 0, -1, 1));
        return tick();
    }
    // The phone's next command: the kind and its arguments.
    std::vector<SentMessage> command(int32_t connection, std::vector<int32_t> payload) {
        int32_t seat = seat_of(connection);
        sequence[seat] += 1;
        EnvelopeWords words =
            phone_envelope(2, session::session_epoch, connection, seat, sequence[seat], payload, selected_game);
        // The game's identity as the host's messages carry it.
        words[4] = game_registry_pack_id(selected_game);
        words[5] = envelope_rules_version_for_game(selected_game);
        words[6] = envelope_snapshot_version_for_game(selected_game);
        reseal(words);
        room.message(connection, words);
        return tick();
    }

    // The identity every message to a phone carries.
    static void expect_identity(const SentMessage &m, int32_t connection, int32_t kind) {
        EXPECT_EQ(m.connection, connection);
        EXPECT_EQ(m.word(0), 0x4D455445);
        EXPECT_EQ(m.word(2), kind);
        EXPECT_EQ(m.word(4), game_registry_pack_id(m.word(3)));
        EXPECT_EQ(m.word(7), session::session_epoch);
        EXPECT_EQ(m.word(8), connection);
        EXPECT_EQ(m.word(9), seat_of(connection));
        EXPECT_EQ(m.word(35), 36);
    }
    void expect_answer(const SentMessage &m, int32_t connection, int32_t result) {
        expect_identity(m, connection, kAnswer);
        int32_t seat = seat_of(connection);
        EXPECT_EQ(m.word(10), sequence[seat]);
        EXPECT_EQ(m.word(11), session::seats::last_processed_sequence[seat]);
        EXPECT_EQ(m.word(kPayload), result);
        EXPECT_EQ(m.word(kPayload + 1), session::revision);
    }
    // The seat's view as it stands now: the race game's while one is
    // selected, else the room's.
    static void expect_view(const SentMessage &m, int32_t connection) {
        expect_identity(m, connection, kView);
        int32_t seat = seat_of(connection);
        EXPECT_EQ(m.word(3), selected_game);
        EXPECT_EQ(m.word(14), 0);
        EXPECT_EQ(m.word(15), 1);
        EXPECT_EQ(m.word(16), session::revision);
        if (selected_game == 0) {
            EXPECT_EQ(m.word(13), 16);  // the room view
            EXPECT_EQ(m.word(kPayload + 2), seat);
            return;
        }
        std::vector<int32_t> view = race_view(seat);
        ASSERT_EQ(m.word(13), static_cast<int32_t>(view.size()));
        for (size_t k = 0; k < view.size(); ++k) EXPECT_EQ(m.word(kPayload + k), view[k]) << "view word " << k;
        EXPECT_EQ(m.word(17), race_view_hash(seat, session::revision));
    }
    // The two end-of-game chunks: the flow, then the seat's own result.
    static void expect_end_of_game(const SentMessage &flow, const SentMessage &own, int32_t connection) {
        int32_t seat = seat_of(connection);
        for (const SentMessage *m : {&flow, &own}) {
            expect_identity(*m, connection, kEndOfGame);
            EXPECT_EQ(m->word(15), 2);
            EXPECT_EQ(m->word(17), static_cast<int32_t>(terminal_flow_hash()));
        }
        EXPECT_EQ(flow.word(14), 0);
        EXPECT_EQ(flow.word(kPayload + 1), terminal_flow_is_open());
        EXPECT_EQ(flow.word(kPayload + 2), terminal_flow::phase);
        EXPECT_EQ(flow.word(kPayload + 3), kRaceGameId);
        EXPECT_EQ(flow.word(kPayload + 6), terminal_flow::winner_mask);
        EXPECT_EQ(flow.word(kPayload + 7), seat);
        EXPECT_EQ(flow.word(kPayload + 12), terminal_flow::accepted_mask);
        EXPECT_EQ(flow.word(kPayload + 15), terminal_flow::state_revision);
        EXPECT_EQ(own.word(14), 1);
        EXPECT_EQ(own.word(kPayload + 4), terminal_flow::scores[seat]);
        EXPECT_EQ(own.word(kPayload + 5), terminal_flow::ranks[seat]);
        EXPECT_EQ(own.word(kPayload + 7), terminal_flow::rematch_seed);
    }

    // Checks what was sent against the expected order (the end-of-game
    // chunks come as a pair); an answer carries `result`.
    void expect_sent(const std::vector<SentMessage> &sent, const std::vector<Expected> &expected,
                     int32_t result = 0) {
        std::string order;
        for (const SentMessage &m : sent) order += std::to_string(m.connection) + ":" + std::to_string(m.word(2)) + " ";
        size_t i = 0;
        for (const Expected &e : expected) {
            SCOPED_TRACE("message " + std::to_string(i) + " of " + order);
            size_t count = e.kind == kEndOfGame ? 2 : 1;
            ASSERT_LE(i + count, sent.size());
            if (e.kind == kAnswer) expect_answer(sent[i], e.connection, result);
            if (e.kind == kView) expect_view(sent[i], e.connection);
            if (e.kind == kEndOfGame) expect_end_of_game(sent[i], sent[i + 1], e.connection);
            i += count;
        }
        EXPECT_EQ(i, sent.size()) << order;
    }
    // A phone's command changed something: its answer and view at once, the
    // other phone's view at the end of the tick.
    void expect_command(const std::vector<SentMessage> &sent, int32_t connection, int32_t result) {
        int32_t other = connection == kPhoneA ? kPhoneB : kPhoneA;
        expect_sent(sent, {{connection, kAnswer}, {connection, kView}, {other, kView}}, result);
    }
};

TEST_F(CommandApplicationMatch, HostAndTwoPhonesFromSelectionToRematchAndBack) {
    // Two phones take seats 1 and 2; each sees the room.
    // The first friend resets the catalog preview, whose focus change resends
    // every view at the end of the tick.
    std::vector<SentMessage> sent = join(kPhoneA);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].word(9), 1);
    expect_view(sent[1], kPhoneA);
    expect_view(sent[2], kPhoneA);
    // The third in the room moves the catalog's focus off tic-tac-toe, a
    // game for two, which resends every view at the end of the tick.
    sent = join(kPhoneB);
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].word(9), 2);
    expect_view(sent[1], kPhoneB);
    expect_view(sent[2], kPhoneA);
    expect_view(sent[3], kPhoneB);

    // The host selects the race: both phones now see the game.
    ASSERT_EQ(session_seat_select_game(0, kRaceGameId), 0);
    EXPECT_EQ(room_participant_mask, 0b111);
    expect_sent(tick(), {{kPhoneA, kView}, {kPhoneB, kView}});

    // A phone may not start it; the host does.
    expect_command(command(kPhoneA, {1, 5}), kPhoneA, 4);
    EXPECT_TRUE(race_log().starts.empty());
    ASSERT_EQ(session_seat_start(0, 21), 0);
    EXPECT_EQ(race_log().starts.back(), (RaceStart{kRaceGameId, 21, 0b111, 3, session::session_epoch}));
    expect_sent(tick(), {{kPhoneA, kView}, {kPhoneB, kView}});

    // Round 1: picks, the race game's own refusals, and a move of another game.
    expect_command(command(kPhoneA, {9, 2}), kPhoneA, 0);
    expect_command(command(kPhoneB, {9, 1}), kPhoneB, 0);
    expect_command(command(kPhoneB, {9, 1}), kPhoneB, 6);
    expect_command(command(kPhoneA, {2, 4}), kPhoneA, 7);
    ASSERT_EQ(session_seat_word_choice(0, 0), 0);
    expect_sent(tick(), {{kPhoneA, kView}, {kPhoneB, kView}});
    EXPECT_EQ(race_state().scores[1], 2);
    EXPECT_EQ(race_state().scores[2], 1);

    // The game's clock runs with the tick: the round ends on the third.
    app::game_started = 1;
    EXPECT_TRUE(tick().empty());
    EXPECT_TRUE(tick().empty());
    expect_sent(tick(), {{kPhoneA, kView}, {kPhoneB, kView}});
    EXPECT_EQ(race_state().round_index, 1);
    app::game_started = 0;

    // Round 2: seat 1 reaches three points and wins; the flow opens and both
    // phones get its chunks.
    sent = command(kPhoneA, {9, 1});
    expect_sent(sent, {{kPhoneA, kAnswer}, {kPhoneA, kView}, {kPhoneA, kEndOfGame}, {kPhoneB, kView},
                       {kPhoneB, kEndOfGame}});
    EXPECT_EQ(terminal_flow_phase(), 1);
    EXPECT_EQ(terminal_flow::winner_mask, 0b10);
    EXPECT_EQ(terminal_flow::ranks[1], 1);
    EXPECT_EQ(terminal_flow::ranks[2], 2);
    EXPECT_EQ(terminal_flow::ranks[0], 3);
    expect_command(command(kPhoneB, {9, 3}), kPhoneB, 12);  // the race is over

    // The host asks for a rematch; a phone may not; both phones accept.
    ASSERT_EQ(session_seat_rematch_request(0, 555), 0);
    expect_sent(tick(), {{kPhoneA, kView}, {kPhoneA, kEndOfGame}, {kPhoneB, kView}, {kPhoneB, kEndOfGame}});
    EXPECT_EQ(terminal_flow_phase(), 2);
    expect_command(command(kPhoneB, {18, 7}), kPhoneB, 4);
    sent = command(kPhoneA, {19, 1});
    expect_sent(sent, {{kPhoneA, kAnswer}, {kPhoneA, kView}, {kPhoneA, kEndOfGame}, {kPhoneB, kView},
                       {kPhoneB, kEndOfGame}});
    EXPECT_EQ(terminal_flow_phase(), 3);
    EXPECT_EQ(race_log().starts.size(), 1u);
    sent = command(kPhoneB, {19, 1});
    expect_sent(sent, {{kPhoneB, kAnswer}, {kPhoneB, kView}, {kPhoneB, kEndOfGame}, {kPhoneA, kView},
                       {kPhoneA, kEndOfGame}});
    ASSERT_EQ(race_log().starts.size(), 2u);
    EXPECT_EQ(race_log().starts.back(), (RaceStart{kRaceGameId, 555, 0b111, 3, session::session_epoch}));
    EXPECT_EQ(terminal_flow_phase(), 7);
    EXPECT_EQ(terminal_flow_is_open(), 0);
    EXPECT_EQ(race_state().phase, 1);
    EXPECT_EQ(race_state().scores[1], 0);

    // The rematch: seat 2 wins at once with three.
    sent = command(kPhoneB, {9, 3});
    expect_sent(sent, {{kPhoneB, kAnswer}, {kPhoneB, kView}, {kPhoneB, kEndOfGame}, {kPhoneA, kView},
                       {kPhoneA, kEndOfGame}});
    EXPECT_EQ(terminal_flow_phase(), 1);
    EXPECT_EQ(terminal_flow::winner_mask, 0b100);
    EXPECT_EQ(terminal_flow::restart_transition_count, 1);

    // Both phones say they are ready before the host asks: each is told at
    // once, and the host's "Play again" then starts the next rematch itself.
    sent = command(kPhoneA, {19, 1});
    expect_sent(sent, {{kPhoneA, kAnswer}, {kPhoneA, kView}, {kPhoneA, kEndOfGame}, {kPhoneB, kView},
                       {kPhoneB, kEndOfGame}});
    sent = command(kPhoneB, {19, 1});
    expect_sent(sent, {{kPhoneB, kAnswer}, {kPhoneB, kView}, {kPhoneB, kEndOfGame}, {kPhoneA, kView},
                       {kPhoneA, kEndOfGame}});
    EXPECT_EQ(terminal_flow_phase(), 1);
    EXPECT_EQ(terminal_flow_accepted_mask(), 0b110);
    EXPECT_EQ(app_handle_shell_intent(kIntentPlayAgain), 1);
    EXPECT_EQ(app::last_result, 0);
    ASSERT_EQ(race_log().starts.size(), 3u);
    EXPECT_EQ(race_log().starts.back().seed, terminal_flow::rematch_seed);
    EXPECT_EQ(terminal_flow_phase(), 7);
    EXPECT_EQ(terminal_flow::restart_transition_count, 2);
    EXPECT_EQ(race_state().phase, 1);
    expect_sent(tick(), {{kPhoneA, kView}, {kPhoneA, kEndOfGame}, {kPhoneB, kView}, {kPhoneB, kEndOfGame}});

    // The host leaves for the lobby: the return is asked and confirmed, the
    // game deselected, every game reset; the phones see the room again.
    app::lobby = 3;
    EXPECT_EQ(app_handle_shell_intent(5), 1);
    EXPECT_EQ(app::last_result, 0);
    EXPECT_EQ(app::lobby, 1);
    EXPECT_EQ(selected_game, 0);
    EXPECT_EQ(room_last_game_id, kRaceGameId);
    EXPECT_EQ(terminal_flow_phase(), 0);
    EXPECT_EQ(race_state().phase, 0);
    expect_sent(tick(), {{kPhoneA, kView}, {kPhoneB, kView}});
    EXPECT_TRUE(tick().empty());
    expect_command(command(kPhoneA, {9, 1}), kPhoneA, 7);  // no game any more
}

}  // namespace
}  // namespace guest_test
