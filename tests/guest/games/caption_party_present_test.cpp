// Caption party's presentation on the host, tick by tick: the game's state
// is written by hand for two seats (the host, seat 0, and seat 1), staged
// for seat 0 and taken as the tick's end does; each case checks the stage
// the change plays and what the shown copy holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/guest_core_fixture.h"
#include "guest/app/app.h"
#include "guest/app/app_input.h"
#include "guest/games/party/caption_party.h"
#include "guest/games/party/caption_party_screen.h"
#include "guest/guest_state.h"

namespace guest_test {
namespace {

using namespace party_games;

// The authoritative game as the host's seat sees it; seats 0 and 1 play.
struct Game {
    int32_t phase = 1, round = 0, seconds = 20;
    int32_t own_choice = -1, own_vote = -1;
    int32_t entry_count = 0;
    int32_t winning_entries = 0, winners = 0;
    int32_t score0 = 0, score1 = 0;
};

Game choosing(int32_t round = 0) {
    Game g;
    g.round = round;
    return g;
}
Game voting(int32_t own_vote = -1) {
    Game g;
    g.phase = 2, g.seconds = 15, g.own_choice = 1, g.entry_count = 2, g.own_vote = own_vote;
    return g;
}
Game results(int32_t round = 0) {
    Game g = voting(1);
    g.phase = 3, g.seconds = 3, g.round = round, g.winning_entries = 3, g.score0 = round + 1, g.score1 = round + 1;
    return g;
}
Game finished(void) {
    Game g = results(2);
    g.phase = 4, g.seconds = 0, g.winners = 3;
    return g;
}

void write_game(const Game &g) {
    caption_party_phase = g.phase;
    caption_party_active_mask = 3;
    caption_party_active_count = 2;
    for (int32_t s = 0; s < 8; ++s) {
        caption_party_active[s] = s < 2 ? 1 : 0;
        caption_party_choice[s] = -1;
        caption_party_vote_entry[s] = -1;
        caption_party_scores[s] = 0;
        caption_party_entry_card[s] = -1;
        caption_party_entry_author[s] = -1;
        caption_party_entry_votes[s] = 0;
    }
    caption_party_round_index = g.round;
    caption_party_prompt_id = (1 + 7 * g.round) % 12;
    caption_party_remaining_seconds = g.seconds;
    for (int32_t k = 0; k < 32; ++k) caption_party_hand_cards[k] = k < 8 ? 1 + 3 * k + g.round : -1;
    caption_party_choice[0] = g.own_choice;
    caption_party_vote_entry[0] = g.own_vote;
    caption_party_submitted_mask = g.phase == 1 ? (g.own_choice >= 0 ? 1 : 0) : 3;
    caption_party_voted_mask = g.phase == 2 ? (g.own_vote >= 0 ? 1 : 0) : g.phase > 2 ? 3 : 0;
    caption_party_entry_count = g.entry_count;
    for (int32_t e = 0; e < g.entry_count; ++e) {
        caption_party_entry_card[e] = e == 0 ? 4 : 19;
        caption_party_entry_author[e] = e;  // entry 0 is the host's
        caption_party_entry_votes[e] = g.phase > 2 ? 1 : 0;
    }
    caption_party_round_winning_entry_mask = g.winning_entries;
    caption_party_round_winning_author_mask = g.winning_entries;
    caption_party_scores[0] = g.score0;
    caption_party_scores[1] = g.score1;
    caption_party_winners_mask = g.winners;
}

// A hash that changes with every visible field written above.
int32_t hash_of(const Game &g) {
    return g.phase * 1000003 + g.round * 10007 + g.seconds * 101 + g.own_choice * 11 + g.own_vote * 7 +
           g.entry_count * 3 + g.score0 + 17;
}

class CaptionPartyPresent : public GuestCoreTest {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        caption_present_reset(0);
    }

    // The tick's end: stage the scene for seat 0 and take it.
    int32_t take(const Game &g, int32_t reduced = 0) {
        write_game(g);
        if (caption_scene_stage(0, 0) == 0) return -1;
        caption_present_set_reduced_motion(reduced);
        caption_scene_to_present();
        return caption_present_stage_authoritative(++revision_, hash_of(g));
    }
    static void ticks(int32_t n) {
        for (int32_t i = 0; i < n; ++i) caption_present_progress();
    }
    // The stages shown tick by tick until the presentation rests.
    static std::vector<int32_t> play(int32_t limit = 80) {
        std::vector<int32_t> seen;
        for (int32_t i = 0; i < limit; ++i) {
            caption_present_progress();
            if (seen.empty() || seen.back() != caption_present_stage) seen.push_back(caption_present_stage);
            if (caption_present_stage == kCaptionStageIdle || caption_present_stage == kCaptionStageGameOver) break;
        }
        return seen;
    }

    int32_t revision_ = 0;
};

// The first state shows the round with the host's whole hand at once, so
// the screen that asks for a caption has the cards to pick; the round's
// stages then play over it.
TEST_F(CaptionPartyPresent, FirstStateShowsTheRoundWithItsWholeHand) {
    ASSERT_EQ(take(choosing()), 1);
    EXPECT_EQ(caption_present_stage, kCaptionStageRound);
    EXPECT_EQ(caption_present_stage_ticks, 12);
    EXPECT_EQ(caption_present_prompt, 1);
    EXPECT_EQ(caption_present_hand[3], 10);
    EXPECT_EQ(caption_present_hand_visible_count, 4);
    ticks(12);
    EXPECT_EQ(caption_present_stage, kCaptionStageDealing);
    EXPECT_EQ(caption_present_hand_visible_count, 4);
    ticks(12);
    EXPECT_EQ(caption_present_stage, kCaptionStageIdle);
    EXPECT_EQ(caption_present_hand_visible_count, 4);

    // The scene is filled back from the shown copy for drawing.
    caption_scene_reset();
    ASSERT_EQ(caption_scene_from_present(0), 1);
    EXPECT_EQ(caption_scene_viewer, 0);
    EXPECT_EQ(caption_scene_round, 1);
    EXPECT_EQ(caption_scene_hand[0], 1);
    EXPECT_EQ(caption_scene_ready, 1);
}

// Nothing to take or draw for a seat that does not play, or before any state.
TEST_F(CaptionPartyPresent, NothingForASeatThatDoesNotPlay) {
    EXPECT_EQ(caption_scene_from_present(0), 0);
    write_game(choosing());
    EXPECT_EQ(caption_scene_stage(2, 0), 0);
    EXPECT_EQ(caption_scene_viewer, -1);
    EXPECT_EQ(caption_scene_ready, 0);
    caption_present_staged_phase = 0;
    EXPECT_EQ(caption_present_stage_authoritative(1, 5), 0);  // the idle staged record
    EXPECT_EQ(caption_present_has_identity, 0);
}

// The rules a to h: each row takes its states in order, letting the
// presentation rest (or tick as given) after each, then takes the last one.
struct Row {
    const char *rule;
    std::vector<Game> before;
    int32_t ticks_after_before;  // -1: until the presentation rests
    Game next;
    int32_t stage;
    int32_t shown_phase;
};

TEST_F(CaptionPartyPresent, EachChangePlaysItsStage) {
    Game seconds_down = choosing();
    seconds_down.seconds = 17;
    Game chosen = choosing();
    chosen.own_choice = 2;
    Game last_results = results(2);
    const Row rows[] = {
        {"a: a new game after the last", {results(2), finished()}, -1, choosing(), kCaptionStageNewGame, 1},
        {"b: the next round during the points", {voting(1), results(0)}, 2 * 12 + 3, choosing(1),
         kCaptionStageNextRound, 1},
        {"c: voting opens", {choosing()}, -1, voting(), kCaptionStageDealing, 2},
        {"d: the results", {voting(1)}, -1, results(0), kCaptionStageReveal, 3},
        {"e: the game ends", {voting(1), last_results}, -1, finished(), kCaptionStageGameOver, 4},
        {"f: the host's card arrived", {choosing()}, -1, chosen, kCaptionStageCardSent, 1},
        {"g: the host's vote arrived", {voting()}, -1, voting(0), kCaptionStageVoteSent, 2},
        {"h: a timer moved", {choosing()}, -1, seconds_down, kCaptionStageIdle, 1},
    };
    for (const Row &row : rows) {
        caption_present_reset(0);
        for (const Game &g : row.before) {
            ASSERT_EQ(take(g), 1) << row.rule;
            if (row.ticks_after_before < 0) {
                play();
            }
        }
        if (row.ticks_after_before >= 0) ticks(row.ticks_after_before);
        ASSERT_EQ(take(row.next), 1) << row.rule;
        if (row.stage == kCaptionStageGameOver) {
            // e: the results stages play first, then the game is over.
            EXPECT_EQ(caption_present_stage, kCaptionStageReveal) << row.rule;
            EXPECT_EQ(caption_present_terminal_pending, 1) << row.rule;
            EXPECT_EQ(play(), (std::vector<int32_t>{5, 6, 7, 10})) << row.rule;
        } else {
            EXPECT_EQ(caption_present_stage, row.stage) << row.rule;
        }
        EXPECT_EQ(caption_present_phase, row.shown_phase) << row.rule;
    }
}

// The next round cuts the points short and is shown at once, its prompt
// with its new hand, whole, while its announcement plays.
TEST_F(CaptionPartyPresent, NextRoundDuringPointsShowsTheNewHandAtOnce) {
    take(voting(1));
    play();
    take(results(0));
    ticks(2 * 12 + 3);
    ASSERT_EQ(caption_present_stage, kCaptionStagePoints);
    take(choosing(1));
    EXPECT_EQ(caption_present_stage, kCaptionStageNextRound);
    EXPECT_EQ(caption_present_round, 2);
    EXPECT_EQ(caption_present_phase, 1);
    EXPECT_EQ(caption_present_hand[0], 2);
    EXPECT_EQ(caption_present_hand_visible_count, 4);
    EXPECT_EQ(caption_present_entry_count, 0);  // the last round's captions are gone
    EXPECT_EQ(play(), (std::vector<int32_t>{8, 9, 1, 2, 0}));
    EXPECT_EQ(caption_present_hand[0], 2);
    EXPECT_EQ(caption_present_hand_visible_count, 4);
}

// The results reveal the highest winning entry in the spotlight and count
// the points over the stage.
TEST_F(CaptionPartyPresent, ResultsSpotlightAndPoints) {
    take(voting(1));
    play();
    take(results(0));
    EXPECT_EQ(caption_present_spotlight_entry, -1);
    ticks(12);
    EXPECT_EQ(caption_present_stage, kCaptionStageSpotlight);
    EXPECT_EQ(caption_present_spotlight_entry, 1);
    ticks(12);
    ASSERT_EQ(caption_present_stage, kCaptionStagePoints);
    ticks(1);
    EXPECT_EQ(caption_present_score_progress, 1);  // (12 - 12 + 1) * 2 / 12, at least 1
    ticks(6);
    EXPECT_EQ(caption_present_score_progress, 1);  // 6 * 2 / 12
    ticks(1);
    EXPECT_EQ(caption_present_score_progress, 1);
    ticks(4);
    EXPECT_EQ(caption_present_stage, kCaptionStageIdle);
    EXPECT_EQ(caption_present_scores[0], 1);
}

// A state whose hash did not change is not taken; only the revision moves.
TEST_F(CaptionPartyPresent, UnchangedHashMovesOnlyTheRevision) {
    take(choosing());
    play();
    write_game(choosing());
    caption_present_staged_seconds = 5;  // staged, but the hash says nothing changed
    EXPECT_EQ(caption_present_stage_authoritative(9, hash_of(choosing())), 0);
    EXPECT_EQ(caption_present_last_revision, 9);
    EXPECT_EQ(caption_present_target_seconds, 20);
    EXPECT_EQ(caption_present_seconds, 20);
    EXPECT_EQ(caption_present_stage_authoritative(9, 1234), 0);  // not newer
    EXPECT_EQ(caption_present_stage_authoritative(8, 1234), 0);
    EXPECT_EQ(caption_present_last_hash, hash_of(choosing()));
    EXPECT_EQ(caption_present_stage_authoritative(10, 1234), 1);
    EXPECT_EQ(caption_present_seconds, 5);
}

// With reduced motion every timed stage lasts one tick: the results play
// 5, 6, 7 and rest in three ticks, and the round's stages end in a tick
// each, the whole hand shown throughout.
TEST_F(CaptionPartyPresent, ReducedMotionPlaysEachStageInOneTick) {
    take(choosing(), 1);
    EXPECT_EQ(caption_present_stage_ticks, 1);
    ticks(1);
    ASSERT_EQ(caption_present_stage, kCaptionStageDealing);
    ticks(1);
    EXPECT_EQ(caption_present_stage, kCaptionStageIdle);
    EXPECT_EQ(caption_present_hand_visible_count, 4);

    take(voting(1), 1);
    play();
    take(results(0), 1);
    EXPECT_EQ(caption_present_stage, kCaptionStageReveal);
    std::vector<int32_t> stages;
    for (int32_t i = 0; i < 3; ++i) {
        ticks(1);
        stages.push_back(caption_present_stage);
    }
    EXPECT_EQ(stages, (std::vector<int32_t>{kCaptionStageSpotlight, kCaptionStagePoints, kCaptionStageIdle}));
}

// The host's card: registered with its sequence, shown as sent; refused, it
// is cleared and the stage returns to idle; accepted, the arriving choice
// keeps the sent stage, which then times out.
TEST_F(CaptionPartyPresent, HostCardRefusedOrAccepted) {
    take(choosing());
    play();
    caption_present_submit(kCaptionPendingCard, 2, 5);
    EXPECT_EQ(caption_present_stage, kCaptionStageCardSent);
    EXPECT_EQ(caption_present_pending_slot, 2);
    caption_present_submit(kCaptionPendingCard, 1, 6);  // one at a time
    EXPECT_EQ(caption_present_pending_sequence, 5);
    caption_present_ack(5, 0);
    EXPECT_EQ(caption_present_stage, kCaptionStageIdle);
    EXPECT_EQ(caption_present_pending_kind, kCaptionPendingNone);
    caption_scene_from_present(0);
    EXPECT_EQ(caption_scene_pending_slot, -1);
    EXPECT_EQ(caption_scene_own_choice, -1);

    caption_present_ack(5, 1);  // an old sequence changes nothing
    EXPECT_EQ(caption_present_last_ack_sequence, 5);
    caption_present_submit(kCaptionPendingCard, 4, 6);  // no such position
    caption_present_submit(kCaptionPendingCard, 1, 0);  // no sequence
    EXPECT_EQ(caption_present_pending_kind, kCaptionPendingNone);

    caption_present_submit(kCaptionPendingCard, 2, 6);
    caption_present_ack(6, 1);
    EXPECT_EQ(caption_present_pending_acknowledged, 1);
    ticks(5);
    Game chosen = choosing();
    chosen.own_choice = 2;
    take(chosen);
    EXPECT_EQ(caption_present_stage, kCaptionStageCardSent);
    EXPECT_EQ(caption_present_stage_ticks, 12);
    EXPECT_EQ(play(), (std::vector<int32_t>{kCaptionStageCardSent, kCaptionStageIdle}));
    // The pending card keeps showing the choice; the shown copy takes it with
    // the next change (the timer's next second).
    EXPECT_EQ(caption_present_pending_slot, 2);
    EXPECT_EQ(caption_present_own_choice, -1);
    chosen.seconds = 19;
    take(chosen);
    EXPECT_EQ(caption_present_own_choice, 2);
    EXPECT_EQ(caption_present_stage, kCaptionStageIdle);
}

// The host's tap on a card while the round's stages still play picks the
// position under it and brackets the command; the session refuses it here
// (no game was started), so the card is cleared and the stage idles again.
TEST_F(CaptionPartyPresent, HostTapOnACardIsBracketedAndARefusalClearsIt) {
    take(choosing());
    ticks(13);
    ASSERT_EQ(caption_present_stage, kCaptionStageDealing);
    ASSERT_EQ(caption_present_hand_visible_count, 4);
    selected_game = 8;
    EXPECT_TRUE(app_host_release_party({1200, 700}));  // position 3
    EXPECT_NE(app::last_result, 0);
    EXPECT_GT(caption_present_last_ack_sequence, 0);  // answered under the sequence it was sent with
    EXPECT_EQ(caption_present_pending_kind, kCaptionPendingNone);
    EXPECT_EQ(caption_present_stage, kCaptionStageIdle);
}

// A reset while a game runs: the next state is taken like the first one,
// whatever the target copy still holds.
TEST_F(CaptionPartyPresent, ResetMidGameTakesTheNextStateAsTheFirst) {
    take(voting(1));
    play();
    take(results(0));
    caption_present_reset(0);
    EXPECT_EQ(caption_present_has_identity, 0);
    EXPECT_EQ(caption_present_last_revision, -1);
    EXPECT_EQ(caption_present_viewer, -1);
    EXPECT_EQ(caption_present_stage, kCaptionStageIdle);
    EXPECT_EQ(caption_scene_from_present(0), 0);
    revision_ = 0;  // a new session counts again
    ASSERT_EQ(take(choosing(1)), 1);
    EXPECT_EQ(caption_present_stage, kCaptionStageRound);
    EXPECT_EQ(caption_present_phase, 1);
    EXPECT_EQ(caption_present_round, 2);
    EXPECT_EQ(caption_present_hand[0], 2);
}

}  // namespace
}  // namespace guest_test
