// Caption party's next match on the host's screen, frame by frame through
// the guest's tick: in a room of eight, the rematch the seven phones accept
// (their captions then coming in one a frame), and in solo practice, "Play
// again". Each frame is read as the render entry reads it, from the scene
// the presentation fills. From the new match's first frame the screen is the
// new match (its prompt and round 1, every score 0, nothing of the last
// match's results), and whenever it asks the host to pick its caption, the
// host's four cards are there to pick.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "games/practice_game_fixture.h"
#include "guest/app/app.h"
#include "guest/app/app_input.h"
#include "guest/app/app_start.h"
#include "guest/games/party/caption_party.h"
#include "guest/games/party/caption_party_screen.h"
#include "guest/guest_state.h"
#include "guest/shell/seat_submit.h"
#include "guest/stage/terminal_flow.h"
#include "shell/race_game.h"
#include "stage/results_hold_support.h"

namespace guest_test {
namespace {

using namespace party_games;

constexpr int32_t kCaptionParty = 8;
constexpr int32_t kRoomSeats = 8;
// Frames watched from the new match's start: longer than every stage the
// new match's entrance plays.
constexpr int32_t kWatchedFrames = 120;

// The frame the render entry draws now, as the scene it fills: what is wrong
// with it for the new match's first round, or "" when it is that round with
// the host's cards.
std::string new_match_frame_fault(void) {
    if (caption_scene_from_present(0) == 0) return "nothing to draw";
    if (caption_scene_phase != 1) return "phase " + std::to_string(caption_scene_phase) + ", not choosing";
    if (caption_scene_round != 1) return "round " + std::to_string(caption_scene_round);
    if (caption_scene_prompt != caption_party_prompt_id) return "the last match's prompt";
    for (int32_t seat = 0; seat < 8; ++seat) {
        if (caption_scene_scores[seat] != 0) return "seat " + std::to_string(seat) + "'s old score";
    }
    // "Pick your caption" is asked while the host has chosen nothing: its
    // whole hand must be on the screen to pick from.
    if (caption_scene_own_choice < 0) {
        if (caption_scene_hand_visible_count != kCaptionHandCards) {
            return std::to_string(caption_scene_hand_visible_count) + " of the host's cards to pick from";
        }
        for (int32_t p = 0; p < kCaptionHandCards; ++p) {
            if (caption_scene_hand[p] != caption_party_hand_cards[p]) return "a card of another hand";
        }
    }
    return "";
}

// Every frame from the new match's start, while the host has not picked.
void expect_new_match_frames(const std::function<void(int32_t)> &each_frame) {
    for (int32_t frame = 0; frame < kWatchedFrames; ++frame) {
        each_frame(frame);
        app_tick();
        ASSERT_EQ(caption_party_phase, 1) << "frame " << frame;
        EXPECT_EQ(new_match_frame_fault(), "") << "frame " << frame;
    }
}

class CaptionPartyNewMatch : public PracticeGameTest {};

// A room of eight plays a match out on its clocks; the host asks for a
// rematch and the seventh acceptance starts it within a frame's tick. Then
// the phones' captions come in, one a frame: "Captions in 7/8".
TEST_F(CaptionPartyNewMatch, ARematchOfEightShowsTheNewMatchWithTheHostsCardsFromItsFirstFrame) {
    room.install();
    open_test_room(kRoomSeats);
    entry_navigation::route = 1;
    app_start_game(kCaptionParty);
    ASSERT_EQ(app::game_started, 1);
    for (int32_t tick = 0; tick < 10000 && caption_party_phase != 4; ++tick) app_tick();
    ASSERT_EQ(caption_party_phase, 4);
    tick_until_results_card();
    ASSERT_EQ(shell::game_shell_results_card_shown(), 1);
    int32_t last_prompt = caption_party_prompt_id;

    // The first match's seed is the room's random one, so its last prompt
    // may be any; the rematch's seed is chosen so that its first prompt (the
    // seed's own, mod the prompts) differs, or a stale prompt would pass.
    const int32_t rematch_seed = 4242 % kCaptionPrompts == last_prompt ? 4243 : 4242;
    ASSERT_EQ(shell::session_seat_rematch_request(0, rematch_seed), 0);
    for (int32_t seat = 1; seat < kRoomSeats; ++seat) {
        ASSERT_EQ(shell::session_seat_rematch_answer(seat, 1), 0) << seat;
    }
    ASSERT_EQ(shell::terminal_flow_is_open(), 0);
    ASSERT_EQ(caption_party_phase, 1);
    ASSERT_NE(caption_party_prompt_id, last_prompt) << "pick a seed whose first prompt differs";
    expect_new_match_frames([](int32_t frame) {
        if (frame >= 1 && frame < kRoomSeats) {
            ASSERT_EQ(shell::session_seat_caption_card(frame, 0), 0) << frame;
        }
    });
    EXPECT_EQ(caption_party_submitted_mask, 0b11111110);
}

// Practice: the bot's match played out, then "Play again".
TEST_F(CaptionPartyNewMatch, PracticePlayAgainShowsTheNewMatchWithTheHostsCardsFromItsFirstFrame) {
    ASSERT_NO_FATAL_FAILURE(practise(kCaptionParty));
    for (int32_t tick = 0; tick < 10000 && caption_party_phase != 4; ++tick) app_tick();
    ASSERT_EQ(caption_party_phase, 4);
    tick_until_results_card();
    ASSERT_EQ(shell::game_shell_results_card_shown(), 1);
    ASSERT_EQ(app_handle_shell_intent(kIntentPlayAgain), 1);
    ASSERT_EQ(caption_party_phase, 1);
    expect_new_match_frames([](int32_t) {});
}

}  // namespace
}  // namespace guest_test
