// The host's pause through the guest's tick: behind "Leave this game?" or
// "How to play" over a game in play nothing moves on, in a hosted room and
// in solo practice alike (the round clocks, the action games' simulations,
// the practice bot), the phones are told in their envelopes, and "Keep
// playing" goes on where the game stood. The join card's frame, which the
// runtime marks before the card blocks its loop, pauses the game the same
// way for that frame, so the phones hear of it first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/guest_core_fixture.h"
#include "fake_room.h"
#include "guest/app/app.h"
#include "guest/app/app_start.h"
#include "guest/app/guest_entries.h"
#include "guest/games/board/go_fish.h"
#include "guest/guest_state.h"
#include "guest/shell/envelope.h"
#include "guest/shell/game_registry.h"
#include "guest/shell/practice.h"
#include "guest/shell/seat_submit.h"
#include "guest/stage/game_shell.h"
#include "guest/stage/lockstep.h"
#include "hosted_room.h"
#include "runtime/host_frame_flags.h"

namespace guest_test {
namespace {

constexpr int32_t kPhone = 2;  // the phone's connection id, seat 1
constexpr int32_t kCommandKind = 2, kResponseKind = 3, kViewKind = 4;
constexpr int32_t kPauseWord = 12;  // the envelope word that carries the pause
constexpr int32_t kResultWord = 18;
constexpr int32_t kEscape = 41;
constexpr int32_t kKeyWords = 32;
constexpr int32_t kFlagsWord = 15;
// Longer than a word match round's 20 s and a caption's 20 s.
constexpr int32_t kDialogTicks = 1500;

enum class Dialog { kLeave, kHelp };

// How far the game has come: its round clock, its simulation's step, or
// whose turn it is and how far the deck is dealt.
int32_t round_clock(int32_t round, int32_t phase, int32_t seconds, int32_t accumulator) {
    return ((round * 8 + phase) * 100 + seconds) * 60 + accumulator;
}
int32_t word_match_progress() {
    return round_clock(word_match_round_index, word_match_phase, word_match_remaining_seconds,
                       word_match_tick_accumulator);
}
int32_t caption_progress() {
    return round_clock(caption_party_round_index, caption_party_phase, caption_party_remaining_seconds,
                       caption_party_tick_accumulator);
}
int32_t sketch_progress() {
    return round_clock(sketch_guess_round_index, sketch_guess_phase, sketch_guess_remaining_seconds,
                       sketch_guess_tick_accumulator);
}
int32_t maze_progress() {
    return lockstep::next_commit_turn * 100 + maze_simulation_phase;
}
int32_t rally_progress() {
    return rally_scheduler_tick;
}
int32_t go_fish_progress() {
    return go_fish_deck_cursor * 8 + go_fish_current_seat;
}

struct PausedGame {
    const char *name;
    int32_t game;
    bool practice;
    Dialog dialog;
    int32_t (*progress)();
};

class HostPause : public HostedRoom, public ::testing::WithParamInterface<PausedGame> {
protected:
    void SetUp() override { GuestCoreTest::SetUp(); }

    static void ticks(int32_t n) {
        for (int32_t i = 0; i < n; ++i) app_tick();
    }
    static void tap_key(int32_t key) {
        host_i32[kKeyWords + key] = 1;
        app_tick();
        host_i32[kKeyWords + key] = 0;
        app_tick();
    }
    void start(const PausedGame &c) {
        if (c.practice) {
            room.install();
            ASSERT_EQ(guest_entry_main(), 0);
            host_f32[50] = 2000;
            host_f32[51] = 900;
            entry_navigation::route = 4;
            shell::practice_enter();
        } else {
            ASSERT_NO_FATAL_FAILURE(open_room({kPhone}));
        }
        app_start_game(c.game);
        ASSERT_EQ(app::last_result, 0) << c.name;
        ASSERT_EQ(app::game_started, 1) << c.name;
        app_tick();
        if (c.game == 2) {
            ASSERT_NO_FATAL_FAILURE(hand_go_fish_turn_to_the_bot());
        }
        room.take_sent();
    }
    // The host asks the bot for a rank the bot does not hold until the turn
    // passes to the bot: then its clock is what moves the game on.
    static void hand_go_fish_turn_to_the_bot() {
        for (int guard = 0; guard < 20 && go_fish_current_seat == 0; ++guard) {
            int32_t asked = -1;
            for (int32_t rank = 0; rank < board_games::kGoFishRanks && asked < 0; ++rank) {
                if (go_fish_rank_counts[rank] > 0 && go_fish_rank_counts[board_games::kGoFishRanks + rank] == 0) {
                    asked = rank;
                }
            }
            ASSERT_GE(asked, 0);
            ASSERT_EQ(shell::session_seat_ask_go_fish(0, 1, asked), 0);
            app_tick();
        }
        ASSERT_EQ(go_fish_current_seat, 1);
    }
    static void open_dialog(Dialog dialog) {
        if (dialog == Dialog::kLeave) {
            tap_key(kEscape);
        } else {
            tap(1916, 56);  // the help button
        }
    }
    static void close_dialog(Dialog dialog) {
        if (dialog == Dialog::kLeave) {
            tap(776, 630);  // "Keep playing"
        } else {
            tap(1000, 630);  // "Got it"
        }
    }
    // A phone's pick of word match's first slot, at its next sequence.
    static EnvelopeWords phone_pick(int32_t sequence) {
        EnvelopeWords words = phone_envelope(kCommandKind, session::session_epoch, kPhone, 1, sequence, {9, 0}, 6);
        words[4] = game_registry_pack_id(6);
        words[5] = shell::envelope_rules_version_for_game(6);
        words[6] = shell::envelope_snapshot_version_for_game(6);
        reseal(words);
        return words;
    }
};

TEST_P(HostPause, NothingMovesOnBehindTheDialogAndKeepPlayingGoesOnWhereItStood) {
    const PausedGame &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(start(c));
    open_dialog(c.dialog);
    ASSERT_NE(game_shell_state::modal, 0) << c.name;
    EXPECT_EQ(session::paused, 1) << c.name;
    const int32_t revision = session::revision;
    const int32_t stood = c.progress();
    if (!c.practice) {
        // The phone was sent its view again as the dialog opened, saying
        // that the host paused the game.
        std::vector<SentMessage> sent = room.take_sent();
        ASSERT_FALSE(sent.empty()) << c.name << ": the phone was not told";
        EXPECT_EQ(sent.back().word(2), kViewKind) << c.name;
        EXPECT_EQ(sent.back().word(kPauseWord), 1) << c.name;
    }

    ticks(kDialogTicks);
    EXPECT_EQ(session::revision, revision) << c.name << ": the game moved on behind the dialog";
    EXPECT_EQ(c.progress(), stood) << c.name;
    for (const SentMessage &m : room.take_sent()) EXPECT_EQ(m.word(kPauseWord), 1) << c.name << " kind " << m.word(2);

    close_dialog(c.dialog);
    EXPECT_EQ(game_shell_state::modal, 0) << c.name;
    EXPECT_EQ(session::paused, 0) << c.name;
    EXPECT_EQ(c.progress(), stood) << c.name << ": the game did not go on where it stood";
    for (int tick = 0; tick < 120 && session::revision == revision; ++tick) app_tick();
    EXPECT_GT(session::revision, revision) << c.name << ": the game did not go on after the dialog";
    EXPECT_NE(c.progress(), stood) << c.name;
    if (!c.practice) {
        std::vector<SentMessage> sent = room.take_sent();
        ASSERT_FALSE(sent.empty()) << c.name;
        EXPECT_EQ(sent.back().word(kPauseWord), 0) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryTimedGame, HostPause,
    ::testing::Values(PausedGame{"room_word_match", 6, false, Dialog::kLeave, word_match_progress},
                      PausedGame{"room_caption_party", 8, false, Dialog::kLeave, caption_progress},
                      PausedGame{"room_sketch_guess", 7, false, Dialog::kHelp, sketch_progress},
                      PausedGame{"room_maze_bombers", 3, false, Dialog::kLeave, maze_progress},
                      PausedGame{"room_overhead_rally", 10, false, Dialog::kHelp, rally_progress},
                      PausedGame{"practice_word_match", 6, true, Dialog::kLeave, word_match_progress},
                      PausedGame{"practice_caption_party", 8, true, Dialog::kHelp, caption_progress},
                      PausedGame{"practice_sketch_guess", 7, true, Dialog::kLeave, sketch_progress},
                      PausedGame{"practice_maze_bombers", 3, true, Dialog::kLeave, maze_progress},
                      PausedGame{"practice_overhead_rally", 10, true, Dialog::kLeave, rally_progress},
                      PausedGame{"practice_go_fish_bot", 2, true, Dialog::kLeave, go_fish_progress}),
    [](const ::testing::TestParamInfo<PausedGame> &info) { return std::string(info.param.name); });

class HostPauseRoom : public HostPause {};

// A phone's pick that arrives behind the dialog is refused as paused, with
// the pause in the answer, so its page keeps the pick and sends it again
// once the host is back; then it is taken.
TEST_F(HostPauseRoom, APickBehindTheDialogIsRefusedAsPausedAndTakenAfter) {
    ASSERT_NO_FATAL_FAILURE(start({"room_word_match", 6, false, Dialog::kLeave, word_match_progress}));
    open_dialog(Dialog::kLeave);
    room.take_sent();
    room.message(kPhone, phone_pick(1));
    app_tick();
    std::vector<SentMessage> sent = room.take_sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0].word(2), kResponseKind);
    EXPECT_EQ(sent[0].word(kResultWord), 7);
    EXPECT_EQ(sent[0].word(kPauseWord), 1);
    EXPECT_EQ(word_match_submitted_mask, 0);

    close_dialog(Dialog::kLeave);
    room.take_sent();
    room.message(kPhone, phone_pick(1));
    app_tick();
    sent = room.take_sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0].word(2), kResponseKind);
    EXPECT_EQ(sent[0].word(kResultWord), 0);
    EXPECT_EQ(sent[0].word(kPauseWord), 0);
    EXPECT_EQ(word_match_submitted_mask, 2);
}

// The runtime marks the frame before its join card, which blocks the loop
// while it is open: that frame pauses the game and sends the phone its view
// with the pause; the frame after the card, unmarked, lifts it.
TEST_F(HostPauseRoom, TheJoinCardsFrameTellsThePhonesBeforeTheCardOpens) {
    ASSERT_NO_FATAL_FAILURE(start({"room_word_match", 6, false, Dialog::kLeave, word_match_progress}));
    ticks(30);
    room.take_sent();
    const int32_t stood = word_match_progress();
    host_i32[kFlagsWord] |= host_frame_flags::kJoinCardOpening;
    app_tick();
    EXPECT_EQ(session::paused, 1);
    EXPECT_EQ(word_match_progress(), stood);
    std::vector<SentMessage> sent = room.take_sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().word(2), kViewKind);
    EXPECT_EQ(sent.back().word(kPauseWord), 1);

    host_i32[kFlagsWord] &= ~host_frame_flags::kJoinCardOpening;
    app_tick();
    EXPECT_EQ(session::paused, 0);
    sent = room.take_sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().word(kPauseWord), 0);
}

// Leaving from the dialog is no command refused as paused: the room goes
// back to the game list, and nothing stays paused.
TEST_F(HostPauseRoom, LeaveFromTheDialogReturnsToTheGameList) {
    ASSERT_NO_FATAL_FAILURE(start({"room_caption_party", 8, false, Dialog::kLeave, caption_progress}));
    open_dialog(Dialog::kLeave);
    ASSERT_EQ(session::paused, 1);
    tap(1224, 630);  // "Leave"
    EXPECT_EQ(app::last_result, 0);
    EXPECT_EQ(selected_game, 0);
    EXPECT_EQ(app::game_started, 0);
    EXPECT_EQ(session::paused, 0);
}

}  // namespace
}  // namespace guest_test
