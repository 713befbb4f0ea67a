// Go fish's host view: the first practice round's deal as the host sees it
// (golden values computed outside the program), the word-by-word checks that
// refuse a broken view with their codes, revisions, a new session taking
// its first view again, the scene's "may ask" flag and the action codes.
#include <gtest/gtest.h>

#include <vector>

#include "core/guest_core_fixture.h"
#include "games/practice_game_fixture.h"
#include "guest/app/app_start.h"
#include "guest/games/board/go_fish.h"
#include "guest/guest_state.h"
#include "guest/shell/entry_navigation.h"
#include "guest/shell/practice.h"

namespace guest_test {
namespace {

using namespace board_games;

using Words = std::vector<int32_t>;

std::vector<int32_t> hand(int32_t seat) {
    std::vector<int32_t> cards;
    for (int32_t rank = 0; rank < kGoFishRanks; ++rank) {
        for (int32_t n = 0; n < go_fish_rank_count(seat, rank); ++n) cards.push_back(rank);
    }
    return cards;
}

Words seat_words(int32_t seat) {
    EXPECT_EQ(go_fish_build_snapshot(seat), kGoFishSnapshotWords);
    return Words(go_fish_snapshot_words, go_fish_snapshot_words + kGoFishHostViewWords);
}

Words accepted_words(void) {
    return Words(go_fish_view_words, go_fish_view_words + kGoFishHostViewWords);
}

int32_t offer(const Words &words, int32_t revision) {
    for (int32_t i = 0; i < kGoFishHostViewWords; ++i) go_fish_view_candidate_words[i] = words[i];
    return go_fish_view_accept(revision);
}

// Each seat in turn asks the next playing seat for the lowest rank it holds.
void play_to_the_end(void) {
    for (int32_t asks = 0; asks < 1000 && go_fish_phase == 1; ++asks) {
        int32_t seat = go_fish_current_seat, target = (seat + 1) % 8;
        while (go_fish_active[target] == 0) target = (target + 1) % 8;
        int32_t rank = 0;
        while (go_fish_rank_count(seat, rank) == 0) ++rank;
        ASSERT_EQ(go_fish_apply_ask(seat, target, rank), 0);
    }
    ASSERT_EQ(go_fish_phase, 2);
}

class GoFishPracticeView : public PracticeGameTest {};

// Round 1 of practice deals with seed 794; the host sees its own hand and of
// the bot only its seven cards.
TEST_F(GoFishPracticeView, FirstRoundDealAndHostViewHash) {
    ASSERT_NO_FATAL_FAILURE(practise(2));
    // Ranks: 0 the ace, 1..9 the two to the ten, 10 jack, 11 queen, 12 king.
    EXPECT_EQ(hand(0), (std::vector<int32_t>{0, 1, 2, 7, 7, 11, 12}));
    EXPECT_EQ(hand(1), (std::vector<int32_t>{3, 4, 4, 6, 6, 8, 9}));
    ASSERT_EQ(go_fish_refresh_host_view(), 1);
    EXPECT_EQ(go_fish_scene_ready, 1);
    EXPECT_EQ(go_fish_view_words[1], 1);
    EXPECT_EQ(go_fish_view_words[2], 0);   // the host's turn
    EXPECT_EQ(go_fish_view_words[3], 38);  // the pond
    EXPECT_EQ(Words(go_fish_view_words + 4, go_fish_view_words + 17), (Words{1, 1, 1, 0, 0, 0, 0, 2, 0, 0, 0, 1, 1}));
    EXPECT_EQ(go_fish_view_seat_hand(1), 7);
    EXPECT_EQ(go_fish_snapshot_hash(0, 0), static_cast<int32_t>(0xe8b62accu));
}

// A new session starts its revisions at 0 again: the first view of the next
// go fish game is accepted and drawn, not held against the old session's
// last revision.
TEST_F(GoFishPracticeView, ANewSessionTakesItsFirstViewAgain) {
    ASSERT_NO_FATAL_FAILURE(practise(2));
    ASSERT_EQ(go_fish_build_host_view(0, 60), 1);
    shell::practice_exit();
    entry_navigation::route = 4;
    shell::practice_enter();
    EXPECT_EQ(go_fish_view_valid, 0);
    EXPECT_EQ(go_fish_view_has_last_good, 0);
    app_start_game(2);
    ASSERT_EQ(app::last_result, 0);
    ASSERT_LT(session::revision, 60);
    EXPECT_EQ(go_fish_refresh_host_view(), 1);
    EXPECT_EQ(go_fish_view_error, 0);
    EXPECT_EQ(go_fish_view_revision, session::revision);
}

class GoFishView : public GuestCoreTest {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        ASSERT_EQ(go_fish_start(1, 3, 2), 1);  // seat 0 to move
        playing_ = seat_words(0);
        play_to_the_end();
        finished_ = seat_words(0);
        go_fish_present_reset();
    }
    Words playing_, finished_;
};

struct Broken {
    const char *what;
    bool finished;  // broken from the finished game's view, else the playing one's
    int32_t word, value;
    int32_t revision;
    int32_t code;
};

// One word broken at a time gives the code of the check it fails; a refused
// view leaves the accepted one as it was.
TEST_F(GoFishView, EachCheckRefusesWithItsCode) {
    ASSERT_EQ(finished_[44] & ~3, 0);
    ASSERT_NE(finished_[44], 3) << "the seeded game must not end in a tie";
    const int32_t loser = finished_[44] ^ 3;
    const Broken cases[] = {
        {"layout word", false, 0, 2, 5, 1},
        {"phase 0", false, 1, 0, 5, 2},
        {"phase 3", false, 1, 3, 5, 2},
        {"no seats", false, 45, 0, 5, 3},
        {"seat count not the mask's", false, 46, 3, 5, 3},
        {"turn of a seat not playing", false, 2, 2, 5, 4},
        {"turn of seat 8", false, 2, 8, 5, 4},
        {"a turn after the end", true, 2, 0, 5, 5},
        {"pond of 53", false, 3, 53, 5, 6},
        {"five of a rank", false, 4, 5, 5, 7},
        {"a negative rank count", false, 10, -1, 5, 7},
        {"hand size against the counts", false, 18, 8, 5, 8},
        {"own books above 13", false, 17, 14, 5, 8},
        {"a play flag off the mask", false, 19 + 3 * 2 + 2, 1, 5, 9},
        {"a seat's books above 13", false, 19 + 3 * 1 + 1, 14, 5, 9},
        {"total books", false, 47, 1, 5, 10},
        {"cards beyond 52", false, 19 + 3 * 1, 8, 5, 10},
        {"a fish ending in 02", false, 43, 210102, 5, 11},
        {"an ask of oneself", false, 43, 100003, 5, 11},
        {"an ask of a seat not playing", false, 43, 100203, 5, 11},
        {"winners while playing", false, 44, 1, 5, 12},
        {"no winners at the end", true, 44, 0, 5, 13},
        {"winners beyond seat 7", true, 44, 256, 5, 13},
        {"a winner not playing", true, 44, 4, 5, 14},
        {"a winner without the most books", true, 44, loser, 5, 16},
        {"a negative revision", false, -1, 0, -1, 17},
        {"a revision older than the view's", false, -1, 0, 6, 17},
    };
    ASSERT_EQ(offer(playing_, 7), 1);
    const Words before = accepted_words();
    const int32_t hash = go_fish_view_hash;
    for (const Broken &c : cases) {
        SCOPED_TRACE(c.what);
        Words words = c.finished ? finished_ : playing_;
        if (c.word >= 0) words[c.word] = c.value;
        EXPECT_EQ(offer(words, c.revision), 0);
        EXPECT_EQ(go_fish_view_error, c.code);
        EXPECT_EQ(accepted_words(), before);
        EXPECT_EQ(go_fish_view_revision, 7);
        EXPECT_EQ(go_fish_view_hash, hash);
    }
    // Unbroken, both views are taken.
    EXPECT_EQ(offer(finished_, 8), 1);
    EXPECT_EQ(go_fish_view_error, 0);
    EXPECT_EQ(accepted_words(), finished_);
    EXPECT_EQ(offer(playing_, 8), 1);
}

// A view is held against the last accepted revision: an older one is
// refused, the same one taken again. Its hash chains the words from 31.
TEST_F(GoFishView, RevisionsNeverGoBack) {
    EXPECT_EQ(offer(playing_, 12), 1);
    EXPECT_EQ(go_fish_view_revision, 12);
    EXPECT_EQ(offer(playing_, 10), 0);
    EXPECT_EQ(go_fish_view_error, 17);
    EXPECT_EQ(go_fish_view_revision, 12);
    EXPECT_EQ(offer(playing_, 12), 1);
    EXPECT_EQ(go_fish_view_error, 0);
    uint32_t h = 31u;
    for (int32_t word : playing_) h = h * 43u + static_cast<uint32_t>(word);
    EXPECT_EQ(go_fish_view_hash, static_cast<int32_t>(h));
    // A seat that does not play has no view to take.
    EXPECT_EQ(go_fish_build_host_view(3, 13), 0);
    EXPECT_EQ(go_fish_view_error, 17);
    EXPECT_EQ(go_fish_view_revision, 12);
}

struct SceneCase {
    const char *what;
    int32_t rank, target;
    int32_t can_act;
};

// The host may ask only on its turn, for a rank it holds, of another seat
// that plays.
TEST_F(GoFishView, TheSceneLetsTheHostAskOnlyALegalAsk) {
    ASSERT_EQ(go_fish_start(1, 3, 2), 1);  // seat 0 holds 2 2 3 7 9 10 J
    const SceneCase cases[] = {
        {"a held rank of seat 1", 1, 1, 1},
        {"a rank not held", 0, 1, 0},
        {"no rank", -1, 1, 0},
        {"rank 13", 13, 1, 0},
        {"of itself", 1, 0, 0},
        {"of a seat not playing", 1, 2, 0},
        {"no target", 1, -1, 0},
    };
    EXPECT_EQ(go_fish_scene_load(0, 1, 1), 0);  // no view yet
    ASSERT_EQ(go_fish_build_host_view(0, 0), 1);
    for (const SceneCase &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(go_fish_scene_load(0, c.rank, c.target), 1);
        EXPECT_EQ(go_fish_scene_can_act, c.can_act);
        EXPECT_EQ(go_fish_scene_ready, 1);
        EXPECT_EQ(go_fish_scene_can_rematch, 0);
    }
    // Seat 1's view: not its turn.
    ASSERT_EQ(go_fish_build_host_view(1, 1), 1);
    ASSERT_EQ(go_fish_scene_load(1, 2, 0), 1);
    EXPECT_EQ(go_fish_scene_can_act, 0);
    EXPECT_EQ(go_fish_scene_load(8, 1, 1), 0);
    // The refresh loads nothing while go fish is not running.
    selected_game = 2;
    app::game_started = 0;
    EXPECT_EQ(go_fish_refresh_host_view(), 0);
    EXPECT_EQ(go_fish_scene_ready, 0);
}

// A seat that plays may be asked even while it holds no card.
TEST_F(GoFishView, APlayingSeatWithNoCardsMayBeAsked) {
    ASSERT_EQ(offer(playing_, 0), 1);
    go_fish_view_words[19 + 3 * 1] = 0;
    EXPECT_EQ(go_fish_view_seat_plays(1), 1);
    EXPECT_EQ(go_fish_view_seat_plays(2), 0);
    EXPECT_EQ(go_fish_view_seat_plays(8), 0);
    EXPECT_EQ(go_fish_view_rank_count(1), 2);
    EXPECT_EQ(go_fish_view_rank_count(13), 0);
    EXPECT_EQ(go_fish_view_held_ranks_mask(), 0b11101000110);
}

struct ActionCase {
    int32_t code;
    int32_t kind, asker, target, rank;
    int32_t valid;  // for seats 0 and 1
};

TEST_F(GoFishView, ActionCodesDecode) {
    const ActionCase cases[] = {
        {100102, 1, 0, 1, 2, 1},   {101012, 1, 1, 0, 12, 1},   {100002, 1, 0, 0, 2, 0},   {100113, 1, 0, 1, 13, 0},
        {102102, 1, 2, 1, 2, 0},   {200012, 2, 0, -1, 12, 1},  {201013, 2, 1, -1, 13, 0}, {210101, 3, 0, 1, -1, 1},
        {211001, 3, 1, 0, -1, 1},  {210102, 3, 0, 1, -1, 0},   {210001, 3, 0, 0, -1, 0},  {0, 0, -1, -1, -1, 0},
        {99999, 0, -1, -1, -1, 0}, {220000, 4, 0, 0, 0, 0},    {220103, 4, 0, 1, 3, 1},   {221012, 4, 1, 0, 12, 1},
        {220113, 4, 0, 1, 13, 0},  {222103, 4, 2, 1, 3, 0},    {230000, 5, 0, -1, 0, 1},
        {231012, 5, 1, -1, 12, 1}, {230013, 5, 0, -1, 13, 0},  {232003, 5, 2, -1, 3, 0},  {240000, 0, -1, -1, -1, 0},
    };
    for (const ActionCase &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(go_fish_action_kind(c.code), c.kind);
        EXPECT_EQ(go_fish_action_asker(c.code), c.asker);
        EXPECT_EQ(go_fish_action_target(c.code), c.target);
        EXPECT_EQ(go_fish_action_rank(c.code), c.rank);
        EXPECT_EQ(go_fish_action_valid(c.code, 3), c.valid);
    }
    EXPECT_EQ(go_fish_action_valid(100102, -1), 0);
}

}  // namespace
}  // namespace guest_test
