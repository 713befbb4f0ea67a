// Terminal chunks through the network pump and a fake room server: when a
// seat's update carries them, when it does not, and that every seat of a
// flow, and only those, reaches the end of its updates.
#include <gtest/gtest.h>

#include <vector>

#include "fake_room.h"
#include "guest/guest_state.h"
#include "guest/shell/final_ranks.h"
#include "guest/shell/net_session.h"
#include "guest/shell/room_session.h"
#include "guest/shell/session_seats.h"
#include "guest/stage/game_contract.h"
#include "guest/stage/seats.h"
#include "guest/stage/terminal_flow.h"
#include "stage/terminal_flow_fixture.h"

namespace guest_test {
namespace {

using namespace shell;

constexpr int32_t kPhone = 2;      // seat 1
constexpr int32_t kLatePhone = 3;  // seat 2, not a player of the game

// Tic-tac-toe's view as a fixed 14 words, so its seats have something to get.
int32_t fixed_view(int32_t, int32_t seat, int32_t) {
    for (int32_t k = 0; k < 14; ++k) ttt_snapshot_words[k] = seat + k;
    return 14;
}

class TerminalChunkPump : public TerminalFlowTest {
protected:
    void SetUp() override {
        TerminalFlowTest::SetUp();
        GameContractRow row = *game_contract_row(1);
        row.build_snapshot = fixed_view;
        ASSERT_EQ(game_contract_replace(row), 1);
        room_.install();
        net_reset_session();
        session_new();
        ASSERT_EQ(session_assign_seat(1, 1), 0);
        ASSERT_EQ(join(kPhone, -1), 1);
        ASSERT_EQ(join(kLatePhone, -1), 1);
        room_.take_sent();
    }
    void TearDown() override {
        FakeRoom::uninstall();
        game_contract_restore();
        TerminalFlowTest::TearDown();
    }

    // A phone's join envelope, polled at once.
    int32_t join(int32_t connection, int32_t seat) {
        room_.message(connection, phone_envelope(1, session::session_epoch, connection, seat, 1, {}, selected_game));
        return net_poll_event();
    }
    // Tic-tac-toe played by seats 0 and 1 and just won by seat 1, with
    // seat 2 in the room but not playing; the win raised the session.
    void finish_game(void) {
        selected_game = 1;
        room_participant_mask = 3;
        room_participant_count = 2;
        tic_tac_toe_won_by_seat_one();
        room_active_mask = session_connected_mask();
        terminal_flow_check_game_end();
        session::revision += 1;
    }
    // The kinds of the messages sent to a connection since the last call.
    std::vector<int32_t> kinds_sent_to(int32_t connection) {
        std::vector<int32_t> kinds;
        for (const SentMessage &message : room_.take_sent()) {
            if (message.connection == connection) kinds.push_back(message.word(2));
        }
        return kinds;
    }

    FakeRoom room_;
};

const std::vector<int32_t> kViewOnly = {4};
const std::vector<int32_t> kViewAndFlow = {4, 5, 5};

TEST_F(TerminalChunkPump, FollowTheViewOncePerFlowRevision) {
    finish_game();
    ASSERT_EQ(net_broadcast_snapshots(), 1);
    std::vector<SentMessage> sent = room_.take_sent();
    std::vector<int32_t> to_phone;
    for (const SentMessage &message : sent) {
        if (message.connection != kPhone) continue;
        to_phone.push_back(message.word(2));
        if (message.word(2) == 5) {
            EXPECT_EQ(message.word(9), 1) << "seat";
            EXPECT_EQ(message.word(16), session::revision);
            EXPECT_EQ(static_cast<uint32_t>(message.word(17)), terminal_flow_hash());
        }
    }
    EXPECT_EQ(to_phone, kViewAndFlow);
    EXPECT_EQ(network_session_terminal_last_sent_revisions[1], 4);
    EXPECT_EQ(network_session_terminal_last_sent_revision, 4);

    session::revision += 1;  // something else changed; the flow did not
    ASSERT_EQ(net_broadcast_snapshots(), 1);
    EXPECT_EQ(kinds_sent_to(kPhone), kViewOnly);

    ASSERT_EQ(terminal_flow_request_rematch(0, 393), 0);
    session::revision += 1;
    ASSERT_EQ(net_broadcast_snapshots(), 1);
    EXPECT_EQ(kinds_sent_to(kPhone), kViewAndFlow);
    EXPECT_EQ(network_session_terminal_last_sent_revisions[1], 5);
}

// A phone that comes back is sent the flow again even when it has not
// changed since it was last sent (a reloaded page holds nothing).
TEST_F(TerminalChunkPump, AgainAfterAReconnection) {
    finish_game();
    ASSERT_EQ(terminal_flow_request_return(), 1);
    ASSERT_EQ(terminal_flow_confirm_return(), 1);
    ASSERT_EQ(net_broadcast_snapshots(), 1);
    EXPECT_EQ(kinds_sent_to(kPhone), kViewAndFlow);
    int32_t flow_revision = terminal_flow_state_revision();

    room_.disconnect(kPhone);
    ASSERT_EQ(net_poll_event(), 3);
    EXPECT_EQ(terminal_flow_state_revision(), flow_revision) << "a confirmed return ignores who leaves";
    ASSERT_EQ(join(kPhone, 1), 1);
    EXPECT_EQ(kinds_sent_to(kPhone), (std::vector<int32_t>{3, 4, 5, 5}));
    EXPECT_EQ(network_session_terminal_last_sent_revisions[1], flow_revision);
}

// A connected seat that did not play gets its view without terminal chunks
// and is current after it: the broadcast finishes and sends nothing more
// until the session changes again.
TEST_F(TerminalChunkPump, ASeatOutsideTheFlowIsCurrentWithoutThem) {
    finish_game();
    ASSERT_EQ(net_broadcast_snapshots(), 1);
    EXPECT_EQ(kinds_sent_to(kLatePhone), kViewOnly);
    EXPECT_EQ(network_session_broadcast_revision, session::revision);
    EXPECT_EQ(net_broadcast_snapshots(), 1);
    EXPECT_TRUE(room_.take_sent().empty());
}

// Each new game's flow counts its revisions from 1 again: a reset must not
// leave the phones waiting for it to pass what the last game's flow reached.
TEST_F(TerminalChunkPump, TheNextGamesFlowReachesThePhones) {
    finish_game();
    ASSERT_EQ(net_broadcast_snapshots(), 1);
    EXPECT_EQ(kinds_sent_to(kPhone), kViewAndFlow);

    terminal_flow_reset();  // the game was deselected and selected anew
    tic_tac_toe::move_count = 0;
    finish_game();
    ASSERT_EQ(terminal_flow_state_revision(), 4);
    ASSERT_EQ(net_broadcast_snapshots(), 1);
    EXPECT_EQ(kinds_sent_to(kPhone), kViewAndFlow);
}

// A terminal chunk that could not be sent leaves the seat behind, to be
// tried again at the next broadcast with its flow.
TEST_F(TerminalChunkPump, AFailedSendIsTriedAgain) {
    finish_game();
    room_.send_result = -2;
    EXPECT_EQ(net_broadcast_snapshots(), 0);
    EXPECT_EQ(network_session_terminal_last_sent_revisions[1], -1);
    room_.send_result = 0;
    ASSERT_EQ(net_broadcast_snapshots(), 1);
    EXPECT_EQ(kinds_sent_to(kPhone), kViewAndFlow);
    EXPECT_EQ(network_session_terminal_last_sent_revisions[1], 4);
}

}  // namespace
}  // namespace guest_test
