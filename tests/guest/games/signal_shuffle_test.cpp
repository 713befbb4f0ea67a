// Signal shuffle called directly: the refused starts, the views with their
// check words and hashes (golden values computed outside the program), the
// checks of a signal as a table, and a round that never closes.
#include <gtest/gtest.h>

#include <climits>
#include <tuple>
#include <vector>

#include "core/guest_core_fixture.h"
#include "family_frame_rules.h"
#include "family_reset_support.h"
#include "guest/games/family/family_table.h"
#include "guest/games/family/signal_shuffle.h"
#include "guest/guest_state.h"

namespace guest_test {
namespace {

using namespace family_games;

std::vector<int32_t> view_words(int32_t first, int32_t count) {
    return std::vector<int32_t>(signal_shuffle_snapshot_words + first, signal_shuffle_snapshot_words + first + count);
}

class SignalShuffle : public GuestCoreTest {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        signal_shuffle_reset();
    }
    // The seat's signal as the frame sends it: the game's epoch and round.
    int32_t send(int32_t seat, int32_t signal, int32_t ordinal) {
        return signal_shuffle_submit(signal_shuffle_epoch, signal_shuffle_round, seat, signal, ordinal);
    }
};

TEST_F(SignalShuffle, ResetAllPutsEveryGlobalBackAndARefusedStartChangesNothing) {
    fill_prefix("signal_shuffle_", 77);
    family_table_reset_all();
    expect_prefix_reset("signal_shuffle_", {{"signal_shuffle_deadline_tick", 8},
                                            {"signal_shuffle_network_response_seat", -1},
                                            {"signal_shuffle_network_response_result", 7},
                                            {"signal_shuffle_guest_viewer", -1},
                                            {"signal_shuffle_input", -1},
                                            {"signal_shuffle_last_input", -1},
                                            {"signal_shuffle_arrival_tick", -1}});
    EXPECT_EQ(signal_shuffle_build_snapshot(0), 0);

    ASSERT_EQ(signal_shuffle_start(9, 7, 3, 2, 1), 1);
    ASSERT_EQ(send(0, 1, 1), 0);
    const std::vector<uint8_t> before = write_image();
    // (seed, mask, count, epoch)
    const std::tuple<int32_t, int32_t, int32_t, int32_t> refused[] = {
        {0, 3, 2, 1}, {5, 3, 2, 0}, {5, 1, 1, 1}, {5, 511, 9, 1}, {5, 5, 2, 1}, {5, 0, 0, 1}, {5, -1, 32, 1},
    };
    for (const auto &[seed, mask, count, epoch] : refused) {
        EXPECT_EQ(signal_shuffle_start(seed, mask, count, epoch, 1), 0) << seed << " " << mask << " " << count;
    }
    EXPECT_EQ(write_image(), before);
}

TEST_F(SignalShuffle, ViewsOfBothSeatsAfterOneSignal) {
    ASSERT_EQ(signal_shuffle_start(7, 3, 2, 1, 1), 1);
    EXPECT_EQ(send(0, 2, 1), 0);
    ASSERT_EQ(signal_shuffle_build_snapshot(0), 24);
    std::vector<int32_t> expected = {1, 1, 0, 1, 0, 7, 3, 2, 0, 1, 1, static_cast<int32_t>(0x2D65202Fu)};
    expected.insert(expected.end(), 8, 0);
    expected.insert(expected.end(), {1, 2, 1, 1});
    EXPECT_EQ(view_words(0, 24), expected);
    EXPECT_EQ(view_words(24, 8), std::vector<int32_t>(8, 0));
    EXPECT_EQ(static_cast<uint32_t>(signal_shuffle_snapshot_hash), 0x2DD11112u);
    EXPECT_EQ(signal_shuffle_snapshot_word_count, 24);

    ASSERT_EQ(signal_shuffle_build_snapshot(1), 24);
    EXPECT_EQ(view_words(20, 4), (std::vector<int32_t>{1, -1, 0, 1}));
    EXPECT_EQ(static_cast<uint32_t>(signal_shuffle_snapshot_words[11]), 0x82CF8B10u);
    EXPECT_EQ(static_cast<uint32_t>(signal_shuffle_snapshot_hash), 0xBF85DC2Cu);

    // A viewer outside the seats zeroes the count and the hash.
    EXPECT_EQ(signal_shuffle_build_snapshot(2), 0);
    EXPECT_EQ(signal_shuffle_snapshot_word_count, 0);
    EXPECT_EQ(signal_shuffle_snapshot_hash, 0);
}

TEST_F(SignalShuffle, ThreeSeatsEachSendOnce) {
    ASSERT_EQ(signal_shuffle_start(8, 7, 3, 5, 1), 1);
    // (seat, signal, ordinal, result): seat 1's refused signals use up no
    // ordinal of the game, but the frame's ordinal still rises on an 8.
    const int32_t sends[][4] = {{2, 3, 1, 0}, {0, 0, 1, 0}, {1, 4, 1, 8}, {1, -1, 2, 8}, {1, 1, 3, 0}, {1, 2, 4, 6}};
    for (const auto &s : sends) EXPECT_EQ(send(s[0], s[1], s[2]), s[3]) << s[0] << " " << s[1];
    EXPECT_EQ(signal_shuffle_last_processed_sequence[1], 3);
    EXPECT_EQ(signal_shuffle_submitted_mask, 7);
    EXPECT_EQ(signal_shuffle_revision, 3);
    EXPECT_EQ((std::vector<int32_t>(signal_shuffle_arrival_tick, signal_shuffle_arrival_tick + 4)),
              (std::vector<int32_t>{0, 0, 0, -1}));

    const uint32_t checks[3] = {0x72B220A8u, 0xC81CA8EEu, 0x1D8737C1u};
    const uint32_t hashes[3] = {0x33B0D698u, 0x7DD299CCu, 0xB800F1EAu};
    const int32_t own[3][2] = {{0, 1}, {1, 3}, {3, 1}};  // viewer's last signal and ordinal
    for (int32_t viewer = 0; viewer < 3; ++viewer) {
        ASSERT_EQ(signal_shuffle_build_snapshot(viewer), 24);
        EXPECT_EQ(static_cast<uint32_t>(signal_shuffle_snapshot_words[11]), checks[viewer]) << viewer;
        EXPECT_EQ(static_cast<uint32_t>(signal_shuffle_snapshot_hash), hashes[viewer]) << viewer;
        EXPECT_EQ(view_words(21, 2), (std::vector<int32_t>{own[viewer][0], own[viewer][1]})) << viewer;
    }
    // The round never closes: everything more is refused and nothing moves.
    for (int32_t seat = 0; seat < 3; ++seat) EXPECT_EQ(send(seat, 1, 10), 6);
    EXPECT_EQ(signal_shuffle_phase, 1);
    EXPECT_EQ(signal_shuffle_tick, 0);
    EXPECT_EQ(signal_shuffle_round, 0);
    EXPECT_EQ(signal_shuffle_winner_mask, 0);
}

// One table of a signal's checks, each on a fresh two-seat game (seed 7,
// epoch 3) through the operation that takes the ticks as arguments.
TEST_F(SignalShuffle, SignalChecksTable) {
    struct Row {
        const char *what;
        int32_t epoch, round, seat, signal, ordinal, open_tick, arrival_tick;
        int32_t result;
    };
    const Row rows[] = {
        {"accepted at the deadline", 3, 0, 1, 3, 1, 0, 8, 0},
        {"seat below 0", 3, 0, -1, 0, 1, 0, 0, 6},
        {"seat at the count", 3, 0, 2, 0, 1, 0, 0, 6},
        {"ordinal not rising", 3, 0, 0, 0, 0, 0, 0, 6},
        {"wrong epoch", 4, 0, 0, 0, 1, 0, 0, 8},
        {"wrong round", 3, 1, 0, 0, 1, 0, 0, 8},
        {"signal 4", 3, 0, 0, 4, 1, 0, 0, 8},
        {"signal -1", 3, 0, 0, -1, 1, 0, 0, 8},
        {"other open tick", 3, 0, 0, 0, 1, 1, 1, 8},
        {"after the deadline", 3, 0, 0, 0, 1, 0, 9, 8},
        {"before the open tick", 3, 0, 0, 0, 1, 0, -1, 8},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_EQ(signal_shuffle_start(7, 3, 2, 3, 0), 1);
        EXPECT_EQ(signal_shuffle_submit_at(row.epoch, row.round, row.seat, row.signal, row.ordinal, row.open_tick,
                                           row.arrival_tick),
                  row.result);
        int32_t accepted = row.result == 0 ? 1 : 0;
        EXPECT_EQ(signal_shuffle_revision, accepted);
        EXPECT_EQ(signal_shuffle_submitted_mask, accepted * 2);
        if (row.seat == 1) {
            EXPECT_EQ(signal_shuffle_last_processed_sequence[1], accepted * row.ordinal);
        }
    }
    // A seat below the count but outside the mask (only a restored state
    // has one), and a game not in play.
    ASSERT_EQ(signal_shuffle_start(7, 3, 2, 3, 0), 1);
    signal_shuffle_active_mask = 1;
    EXPECT_EQ(send(1, 0, 1), 5);
    signal_shuffle_phase = 0;
    EXPECT_EQ(send(0, 0, 1), 12);
}

// A restored seat count above 8 lets a seat past the checks that bound it
// by the count: it reads no ordinal and no signal past the per-seat arrays.
TEST_F(SignalShuffle, RestoredSeatCountAboveEight) {
    ASSERT_EQ(signal_shuffle_start(7, 3, 2, 3, 0), 1);
    signal_shuffle_active_count = 40;
    EXPECT_EQ(send(12, 0, 1), 5);
    ASSERT_EQ(signal_shuffle_build_snapshot(30), 24);
    EXPECT_EQ(view_words(21, 2), (std::vector<int32_t>{0, 0}));
}

class SignalShuffleFrame : public FamilyGameFrameTest {};

// Game 26 through the frame, which passes its own epoch and the game's
// round with every signal.
TEST_F(SignalShuffleFrame, RulesTable) {
    const std::vector<FrameRule> rules = {
        {"accepted", {}, {0, 2, 0}, 0, true, 1, 1, nullptr},
        {"signal 4", {}, {0, 4, 0}, 8, true, 0, 0, nullptr},
        {"second signal", {{0, 1, 0}}, {0, 2, 0}, 6, false, 0, 0, nullptr},
        {"seat outside the table", {}, {3, 1, 0}, 6, false, 0, 0, nullptr},
        {"the frame's epoch is not the game's", {}, {0, 1, 0}, 8, true, 0, 0, [] { signal_shuffle_epoch = 9; }},
        {"not in play", {}, {0, 1, 0}, 12, true, 0, 0, [] { signal_shuffle_phase = 0; }},
        {"the game's ordinal ahead", {}, {0, 1, 0}, 6, false, 0, 0,
         [] { signal_shuffle_last_processed_sequence[0] = 5; }},
    };
    run_rules(26, 8, 3, rules, &signal_shuffle_revision, &signal_shuffle_submitted_mask);
}

TEST_F(SignalShuffleFrame, ThreeSeatsAtEpochFive) {
    ASSERT_EQ(family_table_start(26, 8, 7, 3, 5), 1);
    EXPECT_EQ(signal_shuffle_epoch, 5);
    EXPECT_EQ(signal_shuffle_accessibility_mode, 1);
    const int32_t sends[][3] = {{2, 3, 0}, {0, 0, 0}, {1, 4, 8}, {1, -1, 8}, {1, 1, 0}, {1, 2, 6}};
    for (const auto &s : sends) EXPECT_EQ(act(26, s[0], s[1]), s[2]) << s[0] << " " << s[1];
    EXPECT_EQ(signal_shuffle_last_processed_sequence[1], 3);
    EXPECT_EQ(family_table_gameplay_ordinal[1], 3);
    EXPECT_EQ(family_table_last_session_sequence[1], 3);

    const uint32_t checks[3] = {0x72B220A8u, 0xC81CA8EEu, 0x1D8737C1u};
    const uint32_t hashes[3] = {0x33B0D698u, 0x7DD299CCu, 0xB800F1EAu};
    for (int32_t viewer = 0; viewer < 3; ++viewer) {
        expect_frame_view(26, viewer, signal_shuffle_snapshot_words, 24, 0);
        EXPECT_EQ(static_cast<uint32_t>(family_table_snapshot_words[11]), checks[viewer]) << viewer;
        EXPECT_EQ(static_cast<uint32_t>(signal_shuffle_snapshot_hash), hashes[viewer]) << viewer;
    }
}

}  // namespace
}  // namespace guest_test
