// Go fish's presentation timeline, tick by tick: the stages each kind of
// change plays at normal and reduced motion, the first view taken silently,
// an older view ignored, a new deal, a new event cutting the one playing
// short, and the host's own ask shown pending until the game answers.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/guest_core_fixture.h"
#include "games/practice_game_fixture.h"
#include "guest/app/app.h"
#include "guest/app/guest_entries.h"
#include "guest/games/board/go_fish.h"
#include "guest/guest_state.h"
#include "runtime/host_frame_flags.h"

namespace guest_test {
namespace {

using namespace board_games;

// Stage and the number of consecutive ticks it was shown for.
using Timeline = std::vector<std::pair<int32_t, int32_t>>;

// The table as one accepted view shows it to the host (seat 0).
struct Table {
    int32_t phase = 1, turn = 0, pond = 30, action = 0, winners = 0;
    std::vector<int32_t> ranks = std::vector<int32_t>(13, 0);
    int32_t hands[8] = {};
    int32_t books[8] = {};
};

class GoFishPresent : public GuestCoreTest {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        go_fish_present_reset();
        table_.ranks[1] = 2;
        table_.ranks[5] = 1;
        table_.hands[0] = 3;
        table_.hands[1] = 5;
    }
    // The view becomes the accepted one and the presentation is fed as the
    // scene load feeds it, under the next revision.
    int32_t show(const Table &t, int32_t reduced = 0) {
        for (int32_t &word : go_fish_view_words) word = 0;
        go_fish_view_words[0] = 1;
        go_fish_view_words[1] = t.phase;
        go_fish_view_words[2] = t.turn;
        go_fish_view_words[3] = t.pond;
        for (int32_t rank = 0; rank < 13; ++rank) go_fish_view_words[4 + rank] = t.ranks[rank];
        for (int32_t seat = 0; seat < 8; ++seat) {
            go_fish_view_words[19 + 3 * seat] = t.hands[seat];
            go_fish_view_words[20 + 3 * seat] = t.books[seat];
            go_fish_view_words[21 + 3 * seat] = seat < 2 ? 1 : 0;
        }
        go_fish_view_words[43] = t.action;
        go_fish_view_words[44] = t.winners;
        go_fish_view_valid = 1;
        EXPECT_EQ(go_fish_present_stage_snapshot(0), 1);
        return go_fish_present_new_snapshot(++revision_, 0, reduced);
    }
    // The stages as each tick leaves them, until the presentation is idle.
    static Timeline play(int32_t limit = 500) {
        Timeline seen;
        for (int32_t tick = 0; tick < limit && go_fish_present_stage != 0; ++tick) {
            if (!seen.empty() && seen.back().first == go_fish_present_stage) {
                seen.back().second += 1;
            } else {
                seen.emplace_back(go_fish_present_stage, 1);
            }
            go_fish_present_tick();
        }
        return seen;
    }
    Table table_;
    int32_t revision_ = 0;
};

// Seat 1 asks the host for its 2s and makes a book with them.
Table seat_one_catches(Table t) {
    t.turn = 1;
    t.action = 100000 + 1000 * 1 + 100 * 0 + 1;
    t.hands[0] -= t.ranks[1];
    t.hands[1] += t.ranks[1] - 4;
    t.books[1] += 1;
    t.ranks[1] = 0;
    return t;
}

// The host asks seat 1 for its 6s and fishes a king: the turn passes.
Table host_misses(Table t) {
    t.action = 210000 + 1000 * 0 + 100 * 1 + 1;
    t.ranks[12] += 1;
    t.hands[0] += 1;
    t.pond -= 1;
    t.turn = 1;
    return t;
}

TEST_F(GoFishPresent, AnotherSeatsCatchPlaysTheAskThePassAndTheBook) {
    Table before = table_;
    before.turn = 1;
    ASSERT_EQ(show(before), 1);
    EXPECT_EQ(go_fish_present_stage, 0);  // the first view is taken silently
    ASSERT_EQ(show(seat_one_catches(before)), 1);
    EXPECT_EQ(go_fish_present_event_asker, 1);
    EXPECT_EQ(go_fish_present_event_target, 0);
    EXPECT_EQ(go_fish_present_event_rank, 1);
    EXPECT_EQ(go_fish_present_event_quantity, 2);
    EXPECT_EQ(go_fish_present_book_seat, 1);
    EXPECT_EQ(go_fish_present_book_delta, 1);
    EXPECT_EQ(play(), (Timeline{{1, 10}, {2, 12}, {5, 16}}));
    EXPECT_EQ(go_fish_present_results_ready(), 0);
}

TEST_F(GoFishPresent, TheHostsMissPlaysTheFishTheNewCardAndTheHandOff) {
    ASSERT_EQ(show(table_), 1);
    go_fish_present_pending_ask(5, 1, 4);
    EXPECT_EQ(go_fish_present_asking(), 1);
    ASSERT_EQ(show(host_misses(table_)), 1);
    EXPECT_EQ(go_fish_present_asking(), 0);  // the changed view answers the ask
    EXPECT_EQ(go_fish_present_event_kind, 3);
    EXPECT_EQ(go_fish_present_event_rank, 5);  // the rank the host asked for
    EXPECT_EQ(go_fish_present_draw_rank, 12);
    EXPECT_EQ(go_fish_present_stage, 1);
    EXPECT_FLOAT_EQ(go_fish_present_progress(), 0.1f);
    EXPECT_EQ(play(), (Timeline{{1, 10}, {3, 12}, {4, 12}, {6, 12}}));
}

// With the pond empty the host asks seat 1 for its 6s, which it does not
// hold: nothing passes and the turn goes on, so no "Cards passed!" banner
// plays, only the ask and the hand-off.
TEST_F(GoFishPresent, AMissWithThePondEmptyPlaysTheAskAndTheHandOffOnly) {
    Table before = table_;
    before.pond = 0;
    ASSERT_EQ(show(before), 1);
    Table after = before;
    after.action = 220000 + 1000 * 0 + 100 * 1 + 5;
    after.turn = 1;
    ASSERT_EQ(show(after), 1);
    EXPECT_EQ(go_fish_present_event_kind, 4);
    EXPECT_EQ(go_fish_present_event_rank, 5);
    EXPECT_EQ(go_fish_present_event_quantity, 0);
    EXPECT_EQ(play(), (Timeline{{1, 10}, {6, 12}}));
}

// With reduced motion each stage lasts 3 ticks. An ask that ends the game
// plays the end alone: the host's top bar says the game is over from that
// frame, so no "Cards passed!" or "Book complete!" may follow it, and the
// results may show at once.
TEST_F(GoFishPresent, ReducedMotionPlaysEachStageForThreeTicks) {
    Table before = table_;
    before.turn = 1;
    ASSERT_EQ(show(before, 1), 1);
    Table after = seat_one_catches(before);
    after.phase = 2;
    after.turn = -1;
    after.winners = 2;
    ASSERT_EQ(show(after, 1), 1);
    EXPECT_EQ(go_fish_present_results_ready(), 1);
    const Timeline timeline = play();
    EXPECT_EQ(timeline, (Timeline{{7, 3}}));
    EXPECT_EQ(go_fish_present_results_ready(), 1);
    // A rematch deals again: the new deal plays at once.
    Table dealt = table_;
    ASSERT_EQ(show(dealt, 1), 1);
    EXPECT_EQ(play(), (Timeline{{8, 3}, {9, 3}}));
}

TEST_F(GoFishPresent, AHandOffWithoutAnAskPlaysItsOwnStage) {
    ASSERT_EQ(show(table_), 1);
    Table passed = table_;
    passed.turn = 1;
    ASSERT_EQ(show(passed), 1);
    EXPECT_EQ(play(), (Timeline{{6, 12}}));
    // The turn passed over a seat whose phone went, the last action as it
    // was: only the hand-off plays, not that action over again.
    Table asked = host_misses(passed);
    asked.turn = 0;
    ASSERT_EQ(show(asked), 1);
    play();
    Table passed_over = asked;
    passed_over.turn = 1;
    ASSERT_EQ(show(passed_over), 1);
    EXPECT_EQ(go_fish_present_event_kind, 0);
    EXPECT_EQ(play(), (Timeline{{6, 12}}));
}

// The end cuts whatever plays short and stands alone, whatever the last
// move was: a fish, a catch and a book, or the turn passing on.
TEST_F(GoFishPresent, TheEndPlaysAloneWhateverEndedTheGame) {
    const std::pair<const char *, Table (*)(Table)> endings[] = {
        {"a catch and a book", seat_one_catches},
        {"a miss", host_misses},
        {"no move: the last other phone went", [](Table t) { return t; }},
    };
    for (const auto &[name, ending] : endings) {
        SCOPED_TRACE(name);
        go_fish_present_reset();
        Table before = table_;
        ASSERT_EQ(show(before), 1);
        ASSERT_EQ(show(host_misses(before)), 1);  // a move still playing
        go_fish_present_tick();
        Table after = ending(before);
        after.phase = 2;
        after.turn = -1;
        after.winners = 1;
        ASSERT_EQ(show(after), 1);
        EXPECT_EQ(go_fish_present_results_ready(), 1);
        EXPECT_EQ(go_fish_present_queue_count, 0);
        EXPECT_EQ(play(), (Timeline{{7, 16}}));
    }
}

// Only a newer revision is taken; an unchanged view queues nothing.
TEST_F(GoFishPresent, OnlyNewerChangedViewsQueue) {
    ASSERT_EQ(show(table_), 1);
    ASSERT_EQ(show(table_), 1);
    EXPECT_EQ(go_fish_present_stage, 0);
    revision_ -= 1;  // the same revision again, with other words
    EXPECT_EQ(show(host_misses(table_)), 0);
    EXPECT_EQ(go_fish_present_stage, 0);
    EXPECT_EQ(go_fish_present_turn, 0);
}

// The screen keeps pace with the table: a new event cuts the one playing
// short and plays in full, so the banner never tells of a move long over;
// nothing waits, however many come.
TEST_F(GoFishPresent, ANewEventCutsThePlayingOneShort) {
    Table t = table_;
    ASSERT_EQ(show(t), 1);
    ASSERT_EQ(show(host_misses(t)), 1);  // plays its ask
    go_fish_present_tick();
    go_fish_present_tick();
    ASSERT_EQ(show(seat_one_catches(host_misses(t))), 1);
    EXPECT_EQ(go_fish_present_event_asker, 1);
    EXPECT_EQ(go_fish_present_stage_ticks, 1);
    EXPECT_EQ(play(), (Timeline{{1, 10}, {2, 12}, {5, 16}}));

    for (int32_t n = 0; n < 11; ++n) {
        t.turn = 1 - t.turn;  // each view from the second on hands the turn on
        ASSERT_EQ(show(t), 1);
        EXPECT_EQ(go_fish_present_queue_count, 0);
    }
    EXPECT_EQ(go_fish_present_queue_overflow_count, 0);
    EXPECT_EQ(play(), (Timeline{{6, 12}}));  // the tenth hand-off alone, in full
    EXPECT_EQ(go_fish_present_turn, t.turn);
}

// The host's ask: a refused one stops showing at once, an accepted one
// shows until the next changed view or for 120 ticks at most; an old
// acknowledgement changes nothing.
TEST_F(GoFishPresent, ThePendingAskShowsUntilAnswered) {
    ASSERT_EQ(show(table_), 1);
    go_fish_present_pending_ask(1, 0, 3);  // of the host itself
    go_fish_present_pending_ask(13, 1, 3);
    go_fish_present_pending_ask(1, 8, 3);
    EXPECT_EQ(go_fish_present_asking(), 0);
    go_fish_present_pending_ask(1, 1, 3);
    EXPECT_EQ(go_fish_present_asking(), 1);
    go_fish_present_pending_ask(5, 1, 4);  // one ask at a time
    EXPECT_EQ(go_fish_present_pending_rank, 1);
    go_fish_present_ack(3, 0);
    EXPECT_EQ(go_fish_present_asking(), 0);

    go_fish_present_pending_ask(5, 1, 4);
    go_fish_present_ack(3, 0);  // not newer than the last acknowledged
    go_fish_present_ack(4, 1);
    EXPECT_EQ(go_fish_present_asking(), 1);
    for (int32_t tick = 0; tick < 118; ++tick) go_fish_present_tick();
    EXPECT_EQ(go_fish_present_asking(), 1);
    go_fish_present_tick();
    EXPECT_EQ(go_fish_present_asking(), 0);
}

constexpr int kPointerWords = 544;  // pointer 0: id, is_down, went_down, went_up

// Practice at the host's first turn, its view taken, the ask button where
// the screen puts it.
class GoFishPresentHost : public PracticeGameTest {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(practise(2));
        app_tick();
        ASSERT_EQ(go_fish_view_valid, 1);
        ASSERT_EQ(go_fish_current_seat, 0);
    }
    // Pointer 0 released on the ask button of the 2000 x 900 display, with
    // the ace and seat 1 picked (the host holds an ace).
    static void tap_ask(void) {
        app::selected_rank = 0;
        app::selected_target = 1;
        host_f32[50] = 2000;
        host_f32[51] = 900;
        host_i32[7] = 1;
        host_f32[0] = 1700;
        host_f32[1] = 770;
        host_i32[kPointerWords + 3] = 1;
        app_tick();
        host_i32[kPointerWords + 3] = 0;
    }
};

// The session refuses the ask: it is answered in the same tick and never
// shows as "Asking...".
TEST_F(GoFishPresentHost, ARefusedAskNeverShowsAsking) {
    // The host holds the session paused (the join card about to open), so
    // the session refuses every command.
    host_i32[15] = host_frame_flags::kJoinCardOpening;
    const int32_t sequence = session::seats::last_processed_sequence[0] + 1;
    tap_ask();
    host_i32[15] = 0;
    EXPECT_NE(app::last_result, 0);
    EXPECT_EQ(go_fish_present_last_ack_sequence, sequence);
    EXPECT_EQ(go_fish_present_asking(), 0);
    EXPECT_EQ(go_fish_present_pending_rank, -1);
    EXPECT_EQ(go_fish_current_seat, 0);
}

// An accepted ask stays pending until the changed view arrives, which the
// next frame's refresh brings, and its stages play from there.
TEST_F(GoFishPresentHost, AnAcceptedAskShowsUntilTheChangedView) {
    tap_ask();
    ASSERT_EQ(app::last_result, 0);
    EXPECT_EQ(go_fish_action_asker(go_fish_last_public_action), 0);
    EXPECT_EQ(go_fish_present_pending_rank, 0);
    EXPECT_EQ(go_fish_present_stage, 0);
    EXPECT_EQ(app::selected_rank, -1);
    ASSERT_EQ(guest_entry_render(), 0);
    EXPECT_EQ(go_fish_present_pending_rank, -1);
    EXPECT_EQ(go_fish_present_stage, 1);
    EXPECT_EQ(go_fish_present_event_asker, 0);
    EXPECT_EQ(go_fish_present_event_rank, 0);
}

}  // namespace
}  // namespace guest_test
