// Caption party with phones that leave and come back, as the room's seats
// tell the game: a seat whose phone is gone is not waited for, offers no
// caption and casts no vote (a player who is there and lets the clock run
// out still gets a card and a vote), a caption whose author leaves at the
// vote leaves the vote, and a game left with fewer than two connected
// players ends on the scores it has.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/guest_core_fixture.h"
#include "guest/core/ui/layout.h"
#include "guest/games/party/caption_party.h"
#include "guest/games/party/caption_party_screen.h"
#include "guest/guest_state.h"
#include "guest/stage/seats.h"

namespace guest_test {
namespace {

using namespace party_games;

constexpr int32_t kCaptionParty = 8;
constexpr int32_t kChooseTicks = 1200;
constexpr int32_t kVoteTicks = 900;
constexpr int32_t kResultTicks = 180;
constexpr int32_t kChoosing = 1, kVoting = 2, kResults = 3, kFinished = 4;
constexpr int32_t kBadChoice = 11;
constexpr int32_t kSecondsWord = 8;
constexpr int32_t kVoteWord = 12;
constexpr int32_t kAwayWord = 54;
constexpr int32_t kVoteGivenBackWord = 55;
constexpr int32_t kFirstCardWord = 30;

void run_clock(int32_t ticks) {
    for (int32_t t = 0; t < ticks; ++t) caption_party_advance_clock(1, 0);
}

std::vector<int32_t> sorted_authors(void) {
    std::vector<int32_t> authors(caption_party_entry_author, caption_party_entry_author + caption_party_entry_count);
    std::sort(authors.begin(), authors.end());
    return authors;
}

int32_t entry_of(int32_t author) {
    for (int32_t e = 0; e < caption_party_entry_count; ++e) {
        if (caption_party_entry_author[e] == author) return e;
    }
    return -1;
}

// The first entry the seat may vote for: not its own, still in the vote.
int32_t other_entry(int32_t seat) {
    for (int32_t e = 0; e < caption_party_entry_count; ++e) {
        if (caption_party_entry_author[e] != seat && caption_party_entry_card[e] >= 0) return e;
    }
    return -1;
}

std::vector<int32_t> scores(int32_t seats) {
    return std::vector<int32_t>(caption_party_scores, caption_party_scores + seats);
}

int32_t votes_counted(void) {
    int32_t total = 0;
    for (int32_t e = 0; e < caption_party_entry_count; ++e) total += caption_party_entry_votes[e];
    return total;
}

class CaptionPartyDeparted : public GuestCoreTest {
protected:
    // `seats` connected seats (0 the host), caption party selected and
    // started with seed 1.
    void start(int32_t seats) {
        set_connected_seats(seats);
        selected_game = kCaptionParty;
        ASSERT_EQ(caption_party_start(1, (1 << seats) - 1, seats), 1);
    }
    // Four players, every caption in and the vote open; `seat3_entry` is
    // the caption of seat 3, the one that will leave.
    void open_vote_of_four(int32_t *seat3_entry) {
        ASSERT_NO_FATAL_FAILURE(start(4));
        for (int32_t seat = 0; seat < 4; ++seat) ASSERT_NO_FATAL_FAILURE(submit(seat));
        ASSERT_EQ(caption_party_phase, kVoting);
        *seat3_entry = entry_of(3);
    }
    static void submit(int32_t seat) { ASSERT_EQ(caption_party_submit(seat, 0), 0) << seat; }
    static void vote(int32_t seat) { ASSERT_EQ(caption_party_vote(seat, other_entry(seat)), 0) << seat; }
    static std::vector<int32_t> view(int32_t viewer, int32_t from, int32_t count) {
        EXPECT_EQ(caption_build_snapshot(viewer), 64);
        return std::vector<int32_t>(caption_party_snapshot_words + from, caption_party_snapshot_words + from + count);
    }
};

enum class Act { Submit, Vote, Leave, Back };
struct Step {
    Act act;
    int32_t seat;
    int32_t phase_after;
};
struct Case {
    const char *name;
    std::vector<Step> steps;
    std::vector<int32_t> authors;  // the captions' authors once voting is open
};

void play(const Step &step) {
    switch (step.act) {
        case Act::Submit:
            ASSERT_EQ(caption_party_submit(step.seat, 0), 0) << step.seat;
            break;
        case Act::Vote:
            ASSERT_EQ(caption_party_vote(step.seat, other_entry(step.seat)), 0) << step.seat;
            break;
        case Act::Leave:
            ASSERT_NO_FATAL_FAILURE(seat_phone_leaves(step.seat));
            break;
        case Act::Back:
            ASSERT_NO_FATAL_FAILURE(seat_phone_back(step.seat));
            break;
    }
    EXPECT_EQ(caption_party_phase, step.phase_after) << step.seat;
}

// Four players, seat 3's phone coming and going while the captions come
// in: voting opens once every player still connected has submitted, and
// only their captions are in it.
TEST_F(CaptionPartyDeparted, VotingOpensOnceEveryConnectedPlayerHasACaptionIn) {
    const std::vector<Case> cases = {
        {"a phone gone before the others submit",
         {{Act::Leave, 3, kChoosing},
          {Act::Submit, 0, kChoosing},
          {Act::Submit, 1, kChoosing},
          {Act::Submit, 2, kVoting}},
         {0, 1, 2}},
        {"the last player leaves instead of submitting",
         {{Act::Submit, 0, kChoosing},
          {Act::Submit, 1, kChoosing},
          {Act::Submit, 2, kChoosing},
          {Act::Leave, 3, kVoting}},
         {0, 1, 2}},
        {"a player who submitted, then left, takes its caption along",
         {{Act::Submit, 3, kChoosing},
          {Act::Leave, 3, kChoosing},
          {Act::Submit, 0, kChoosing},
          {Act::Submit, 1, kChoosing},
          {Act::Submit, 2, kVoting}},
         {0, 1, 2}},
        {"a player back in time is waited for",
         {{Act::Leave, 3, kChoosing},
          {Act::Back, 3, kChoosing},
          {Act::Submit, 0, kChoosing},
          {Act::Submit, 1, kChoosing},
          {Act::Submit, 2, kChoosing},
          {Act::Submit, 3, kVoting}},
         {0, 1, 2, 3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(start(4));
        for (const Step &step : c.steps) ASSERT_NO_FATAL_FAILURE(play(step));
        EXPECT_EQ(sorted_authors(), c.authors);
        EXPECT_EQ(caption_party_submitted_mask, (1 << c.authors.size()) - 1);
    }
}

// The clock runs out on a round with seat 3's phone gone from the start and
// only the host acting: the two players who are there get a card and a vote
// each, seat 3 neither. Each vote counts once, and the gone seat scores
// nothing; every view marks it away.
TEST_F(CaptionPartyDeparted, AGoneSeatGetsNoCardAndNoVoteWhenTheClockRunsOut) {
    ASSERT_NO_FATAL_FAILURE(start(4));
    seat_phone_leaves(3);
    EXPECT_EQ(view(0, kAwayWord, 1), std::vector<int32_t>{0b1000});
    submit(0);
    run_clock(kChooseTicks);
    ASSERT_EQ(caption_party_phase, kVoting);
    EXPECT_EQ(sorted_authors(), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(caption_party_submitted_mask, 0b0111);
    vote(0);
    int32_t host_pick = caption_party_vote_entry[0];
    run_clock(kVoteTicks);
    ASSERT_EQ(caption_party_phase, kResults);
    EXPECT_EQ(caption_party_voted_mask, 0b0111);
    EXPECT_EQ(caption_party_vote_entry[3], -1);
    EXPECT_EQ(votes_counted(), 3);
    EXPECT_EQ(caption_party_scores[3], 0);
    // The host's vote went where it was cast, and the views agree.
    EXPECT_GE(caption_party_entry_votes[host_pick], 1);
    EXPECT_EQ(view(2, kAwayWord, 1), std::vector<int32_t>{0b1000});
}

// A player leaves at the vote: its caption leaves the vote (its place stays,
// empty, so the others keep theirs), the vote cast for it is given back and
// its own vote is withdrawn; voting closes once the players still there have
// voted, and the results show only their captions.
TEST_F(CaptionPartyDeparted, ACaptionWhoseAuthorLeavesAtTheVoteLeavesTheVote) {
    int32_t gone_entry = -1;
    ASSERT_NO_FATAL_FAILURE(open_vote_of_four(&gone_entry));
    ASSERT_EQ(caption_party_vote(0, gone_entry), 0);
    vote(3);
    seat_phone_leaves(3);
    EXPECT_EQ(caption_party_entry_count, 4);
    EXPECT_EQ(caption_party_entry_card[gone_entry], -1);
    EXPECT_EQ(caption_party_voted_mask, 0);
    EXPECT_EQ(caption_party_vote_entry[0], kCaptionVoteGivenBack);
    EXPECT_EQ(view(1, kFirstCardWord + gone_entry, 1), std::vector<int32_t>{-1});
    EXPECT_EQ(caption_party_vote(1, gone_entry), kBadChoice);
    // On the host's screen the captions still in the vote close up: a tap on
    // each of the three cells is the caption drawn there, in entry order.
    ASSERT_EQ(caption_scene_stage(0, 0), 1);
    EXPECT_EQ(caption_vote_cell_count(), 3);
    std::vector<int32_t> tapped;
    for (int32_t cell = 0; cell < 3; ++cell) {
        caption_layout_card_cell(cell, 3);
        tapped.push_back(caption_vote_pointer(ui_rect_x_get() + ui_rect_w_get() / 2, ui_rect_y_get() + 20));
    }
    std::vector<int32_t> in_vote;
    for (int32_t e = 0; e < 4; ++e) {
        if (e != gone_entry) in_vote.push_back(e == entry_of(0) ? -1 : e);  // the host's own is not votable
    }
    EXPECT_EQ(tapped, in_vote);
    vote(0);
    vote(1);
    EXPECT_EQ(caption_party_phase, kVoting);
    vote(2);
    ASSERT_EQ(caption_party_phase, kResults);
    EXPECT_EQ(caption_party_entry_count, 3);
    EXPECT_EQ(sorted_authors(), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(votes_counted(), 3);
    EXPECT_EQ(caption_party_scores[3], 0);
    for (int32_t seat = 0; seat < 3; ++seat) {
        int32_t entry = caption_party_vote_entry[seat];
        ASSERT_GE(entry, 0) << seat;
        ASSERT_LT(entry, 3) << seat;
        EXPECT_NE(caption_party_entry_author[entry], seat) << seat;
    }
}

// A voter whose caption left with its author is told so as it is asked for
// its vote again: its view's vote reads none and word 55 says it was given
// back, the host's staged scene carries it for its status card, and neither
// the seat that left, nor a seat that voted for another caption, nor the
// voter once it has voted again, nor anyone in the results reads it.
TEST_F(CaptionPartyDeparted, AVoterWhoseCaptionLeftIsToldSoInItsView) {
    int32_t gone_entry = -1;
    ASSERT_NO_FATAL_FAILURE(open_vote_of_four(&gone_entry));
    ASSERT_EQ(caption_party_vote(0, gone_entry), 0);
    ASSERT_EQ(caption_party_vote(1, gone_entry), 0);
    vote(2);
    seat_phone_leaves(3);
    ASSERT_EQ(caption_party_phase, kVoting);
    EXPECT_EQ(caption_party_voted_mask, 0b0100);
    // Words 12 (the vote) and 55 (given back) for seats 0..3.
    const std::vector<std::vector<int32_t>> told = {{-1, 1}, {-1, 1}, {other_entry(2), 0}, {-1, 0}};
    for (int32_t seat = 0; seat < 4; ++seat) {
        EXPECT_EQ(view(seat, kVoteWord, 1)[0], told[seat][0]) << seat;
        EXPECT_EQ(view(seat, kVoteGivenBackWord, 1)[0], told[seat][1]) << seat;
    }
    ASSERT_EQ(caption_scene_stage(0, 0), 1);
    EXPECT_EQ(caption_scene_own_vote, kCaptionVoteGivenBack);
    vote(1);
    EXPECT_EQ(view(1, kVoteGivenBackWord, 1)[0], 0);
    EXPECT_EQ(view(1, kVoteWord, 1)[0], caption_party_vote_entry[1]);
    EXPECT_EQ(view(0, kVoteGivenBackWord, 1)[0], 1);
    // The clock gives the host a vote by default; the results read no vote given back.
    run_clock(kVoteTicks);
    ASSERT_EQ(caption_party_phase, kResults);
    for (int32_t seat = 0; seat < 3; ++seat) {
        EXPECT_GE(view(seat, kVoteWord, 1)[0], 0) << seat;
        EXPECT_EQ(view(seat, kVoteGivenBackWord, 1)[0], 0) << seat;
    }
}

// A voter whose caption left with its author has a fair time to vote
// again: the vote's clock is topped up to ten seconds when less is left (a
// vote with more left keeps it), every view reads the new time, and the
// voter's own vote, cast with a second to spare, counts where it was cast.
TEST_F(CaptionPartyDeparted, AVoteGivenBackHasTenSecondsToVoteAgain) {
    struct Case {
        int32_t left_before, left_after;
    };
    for (const Case &c : {Case{3, 10}, Case{1, 10}, Case{10, 10}, Case{12, 12}}) {
        SCOPED_TRACE(c.left_before);
        int32_t gone_entry = -1;
        ASSERT_NO_FATAL_FAILURE(open_vote_of_four(&gone_entry));
        ASSERT_EQ(caption_party_vote(1, gone_entry), 0);
        vote(0);
        vote(2);
        run_clock((kCaptionVoteSeconds - c.left_before) * 60);
        ASSERT_EQ(caption_party_remaining_seconds, c.left_before);
        seat_phone_leaves(3);
        ASSERT_EQ(caption_party_phase, kVoting);
        EXPECT_EQ(caption_party_remaining_seconds, c.left_after);
        EXPECT_EQ(view(1, kSecondsWord, 1)[0], c.left_after);
        EXPECT_EQ(view(0, kSecondsWord, 1)[0], c.left_after);
        EXPECT_EQ(view(1, kVoteGivenBackWord, 1)[0], 1);
        run_clock((c.left_after - 1) * 60);
        ASSERT_EQ(caption_party_phase, kVoting);
        EXPECT_EQ(view(1, kSecondsWord, 1)[0], 1);
        vote(1);
        ASSERT_EQ(caption_party_phase, kResults);
        EXPECT_EQ(votes_counted(), 3);
    }
}

// A phone back during the vote is waited for: without a caption of its own
// it may vote for any, and voting closes at its vote.
TEST_F(CaptionPartyDeparted, APlayerBackAtTheVoteIsWaitedFor) {
    ASSERT_NO_FATAL_FAILURE(start(3));
    seat_phone_leaves(2);
    submit(0);
    submit(1);
    ASSERT_EQ(caption_party_phase, kVoting);
    seat_phone_back(2);
    vote(0);
    vote(1);
    EXPECT_EQ(caption_party_phase, kVoting);
    ASSERT_EQ(caption_party_vote(2, 0), 0);
    EXPECT_EQ(caption_party_phase, kResults);
    EXPECT_EQ(votes_counted(), 3);
}

// Fewer than two players still connected end the game at once, in any
// phase, on the scores it has: a round cut short scores nothing more, and
// every seat with the top score wins, a gone one too.
TEST_F(CaptionPartyDeparted, FewerThanTwoConnectedPlayersEndTheGame) {
    struct End {
        const char *name;
        int32_t phase;  // the phase of round 2 in which seats 1 and 2 leave
    };
    const End ends[] = {{"while choosing", kChoosing}, {"at the vote", kVoting}, {"at the results", kResults}};
    for (const End &end : ends) {
        SCOPED_TRACE(end.name);
        ASSERT_NO_FATAL_FAILURE(start(3));
        // Round 1: seats 0 and 1 vote for seat 2's caption.
        for (int32_t seat = 0; seat < 3; ++seat) submit(seat);
        ASSERT_EQ(caption_party_vote(0, entry_of(2)), 0);
        ASSERT_EQ(caption_party_vote(1, entry_of(2)), 0);
        vote(2);
        run_clock(kResultTicks);
        ASSERT_EQ(caption_party_phase, kChoosing);
        std::vector<int32_t> so_far = scores(3);
        ASSERT_EQ(so_far[2], 2);
        if (end.phase >= kVoting) {
            for (int32_t seat = 0; seat < 3; ++seat) submit(seat);
        }
        if (end.phase >= kResults) {
            ASSERT_EQ(caption_party_vote(0, entry_of(2)), 0);
            ASSERT_EQ(caption_party_vote(1, entry_of(2)), 0);
            vote(2);
            so_far = scores(3);
            ASSERT_EQ(so_far[2], 4);
        }
        ASSERT_EQ(caption_party_phase, end.phase);
        seat_phone_leaves(1);
        EXPECT_EQ(caption_party_phase, end.phase);
        seat_phone_leaves(2);
        EXPECT_EQ(caption_party_phase, kFinished);
        EXPECT_EQ(caption_party_round_index, 1);
        EXPECT_EQ(scores(3), so_far);
        EXPECT_EQ(caption_party_winners_mask, 0b100);  // seat 2, gone, has the top score
    }
}

}  // namespace
}  // namespace guest_test
