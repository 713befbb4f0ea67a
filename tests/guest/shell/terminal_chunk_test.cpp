// Terminal-state chunks as built for one seat: their words, identity and
// hash, and the seats and states for which none is built.
#include <gtest/gtest.h>

#include <vector>

#include "envelope_test_support.h"
#include "guest/guest_state.h"
#include "guest/shell/final_ranks.h"
#include "guest/shell/game_registry.h"
#include "guest/shell/terminal_chunks.h"
#include "guest/stage/terminal_flow.h"
#include "stage/terminal_flow_fixture.h"

namespace guest_test {
namespace {

using namespace shell;

class TerminalChunk : public TerminalFlowTest {
protected:
    void SetUp() override {
        TerminalFlowTest::SetUp();
        game_registry_register_games();
        session::session_epoch = 1;
        // Appears as word 16 of the expected envelope, so another value here changes the hex
        // below.
        session::revision = 9;
    }
    // The win has to be on the board before the end check, which turns it into the flow the chunks
    // are built from. The session's revision is not raised, so it stays 9.
    void finish_tic_tac_toe(void) {
        tic_tac_toe_won_by_seat_one();
        terminal_flow_check_game_end();
    }
};

// Cuts out the 16 payload words, 18 to 33 of the envelope, so element 0 here is word 18. Word 34,
// right after them, is checked apart.
std::vector<int32_t> outbound_payload(void) {
    EnvelopeWords words = outbound_words();
    return std::vector<int32_t>(words.begin() + 18, words.begin() + 34);
}

TEST_F(TerminalChunk, TicTacToeWonBySeatOne) {
    finish_tic_tac_toe();
    ASSERT_EQ(net_build_terminal_chunk(2, 1, 0), 1);
    // Comparing the whole envelope once also pins the header words that no other check reads; seat
    // 1 is word 9 and the flow's hash is word 17.
    EXPECT_EQ(outbound_hex(),
              "4d45544500000001000000050000000100000000000000010000000100000001000000020000000100000000000000000000"
              "000000000010000000000000000200000009bfd632a60000000100000001000000010000000100000006000000010000000200"
              "0000010000000300000003000000030000000000000000000000000000000000000004d48daf4500000024");
    EXPECT_EQ(outbound_payload(), (std::vector<int32_t>{1, 1, 1, 1, 6, 1, 2, 1, 3, 3, 3, 0, 0, 0, 0, 4}));
    EXPECT_EQ(network_session_terminal_chunk_count, 2);
    EXPECT_EQ(static_cast<uint32_t>(network_session_terminal_hash), 0xBFD632A6u);

    ASSERT_EQ(net_build_terminal_chunk(2, 1, 1), 1);
    // Elements 3 to 5 depend on the seat: 1, 1, 1 for the winner here and 2, 0, 2 for the loser
    // below.
    EXPECT_EQ(outbound_payload(), (std::vector<int32_t>{1, 1, 2, 1, 1, 1, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EnvelopeWords words = outbound_words();
    EXPECT_EQ(words[14], 1);
    EXPECT_EQ(words[15], 2);
    EXPECT_EQ(static_cast<uint32_t>(words[34]), 0x9FEAAA45u);

    // The loser's chunk 1 tells it so.
    ASSERT_EQ(net_build_terminal_chunk(7, 0, 1), 1);
    EXPECT_EQ(outbound_payload(), (std::vector<int32_t>{1, 1, 2, 2, 0, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(TerminalChunk, RematchStateTravelsInChunkOne) {
    finish_tic_tac_toe();
    // Request, answer and start follow the handshake's order. The 393 passed here comes back as
    // element 7 of chunk 1.
    ASSERT_EQ(terminal_flow_request_rematch(0, 393), 0);
    ASSERT_EQ(terminal_flow_answer_rematch(1, 1), 0);
    ASSERT_EQ(terminal_flow_begin_rematch(), 1);
    ASSERT_EQ(net_build_terminal_chunk(2, 1, 1), 1);
    EXPECT_EQ(outbound_payload(), (std::vector<int32_t>{1, 1, 2, 0, 1, 1, 0, 393, 0, 1, 0, 0, 0, 0, 0, 0}));
    ASSERT_EQ(net_build_terminal_chunk(2, 1, 0), 1);
    std::vector<int32_t> flow = outbound_payload();
    EXPECT_EQ(flow[1], 0) << "a started rematch is not open";
    // This element was 1 right after the win.
    EXPECT_EQ(flow[2], 7);
    // No longer 0xBFD632A6 although the session's revision is still 9: the hash follows the flow's
    // state.
    EXPECT_EQ(static_cast<uint32_t>(outbound_words()[17]), 0x22991CF2u);
}

TEST_F(TerminalChunk, NoneBuiltWithoutSomethingToShowOrForOutsiders) {
    EXPECT_EQ(net_build_terminal_chunk(2, 1, 0), 0) << "revision 0";
    // The refused build still leaves a count and a hash here, so the return value is what tells
    // that no chunk was made.
    EXPECT_EQ(network_session_terminal_chunk_count, 2);
    EXPECT_EQ(static_cast<uint32_t>(network_session_terminal_hash), 0x7B7B0E71u);
    finish_tic_tac_toe();
    // A marker: a built envelope starts with byte 0x4d, so a surviving 7 shows that the refused
    // calls wrote nothing there.
    network_session_outbound_bytes[0] = 7;
    for (int32_t seat : {2, -1, 8}) EXPECT_EQ(net_build_terminal_chunk(2, seat, 0), 0) << seat;
    for (int32_t index : {-1, 2}) EXPECT_EQ(net_build_terminal_chunk(2, 1, index), 0) << index;
    EXPECT_EQ(network_session_outbound_bytes[0], 7) << "nothing staged for sending";
}

}  // namespace
}  // namespace guest_test
