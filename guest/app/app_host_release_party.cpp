// The host's release on a party or action game's screen: a word pick, a
// sketch guess, a caption card or vote, a maze d-pad or bomb tap.
#include "guest/app/app_input.h"
#include "guest/core/host_frame.h"
#include "guest/core/ui/integer_helpers.h"
#include "guest/core/ui/page_layouts.h"
#include "guest/games/party/caption_party.h"
#include "guest/games/party/maze_bombers.h"
#include "guest/games/party/sketch_guess.h"
#include "guest/games/party/word_match.h"
#include "guest/guest_state.h"
#include "guest/shell/session.h"

namespace {

constexpr int32_t kHostSeat = 0;
constexpr int32_t kCaptionCard = 1;
constexpr int32_t kCaptionVote = 2;

// The host picks once a round: when seat 0's bit is in the submitted mask, later releases are no
// longer taken here.
bool word_match_host_picks(void) {
    return selected_game == 6 && word_match_phase == 1 && word_match_active[kHostSeat] != 0 &&
           word_match_mask_has_seat(word_match_submitted_mask, kHostSeat) == 0;
}

void word_match_release(DesignPoint point) {
    int32_t slot = party_games::word_match_choice_hit_test(point.x, point.y);
    if (slot < 0) return;
    // The presentation is given the choice's id, the session its slot. Unlike the sketch and
    // caption paths, no tag or ack follows.
    party_games::word_present_submit_local(party_games::word_match_choice_id(slot));
    app::last_result = shell::session_seat_word_choice(kHostSeat, slot);
}

void sketch_guess_release(DesignPoint point) {
    int32_t choice = party_games::sketch_guess_choice_hit_test(point.x, point.y);
    // Checked here and not in the dispatcher, so a release after the host has guessed is still
    // taken but sends nothing.
    if (choice < 0 || ui_mask_has_seat(sketch_guess_guessed_mask, kHostSeat) != 0) return;
    // Taken from the session's revision before the call, so 42 at revision 41; submit and ack must
    // carry the same value even if the call advances the revision.
    int32_t tag = session::revision + 1;
    party_games::sketch_present_submit_choice(choice, tag);
    int32_t result = shell::session_seat_sketch_guess(kHostSeat, choice);
    app::last_result = result;
    party_games::sketch_present_ack(tag, result == 0 ? 1 : 0);
}

// The mask must belong to the phase: submitted cards with phase 1, votes with phase 2. A seat
// already in it is done for that phase.
bool caption_host_may(int32_t phase, int32_t done_mask) {
    return selected_game == 8 && caption_party_phase == phase && caption_party_active[kHostSeat] != 0 &&
           ui_mask_has_seat(done_mask, kHostSeat) == 0;
}

// One path serves cards and votes: kind picks both the hit test and the session call, and the
// presentation gets it too.
void caption_release(DesignPoint point, int32_t kind) {
    party_games::caption_scene_stage(0, 0);
    int32_t choice = kind == kCaptionCard ? party_games::caption_scene_pick_hit(point.x, point.y)
                                          : party_games::caption_vote_pointer(point.x, point.y);
    if (choice < 0) return;
    int32_t tag = app_local_sequence_tag();
    party_games::caption_present_submit(kind, choice, tag);
    int32_t result = kind == kCaptionCard ? shell::session_seat_caption_card(kHostSeat, choice)
                                          : shell::session_seat_caption_vote(kHostSeat, choice);
    app::last_result = result;
    party_games::caption_present_ack(tag, result == 0 ? 1 : 0);
}

// Latched in any phase; the tick sends the latch only while the maze is in
// play. A press held over a tick was latched while held (app_keys.cpp), so
// only a press and release within one tick is latched here.
void maze_release(void) {
    if (host_frame_pointer_pressed(0) == 0) return;
    int32_t input = app_maze_input_at_pointer();
    // A release that hits no control keeps whatever was latched before.
    if (input != 0) app::maze_latched_input = input;
}

}  // namespace

// Combines the d-pad direction and the side box under pointer 0 into one input value; maze_release
// treats 0 as nothing to latch.
int32_t app_maze_input_at_pointer(void) {
    float x = host_frame_pointer_x(0);
    float y = host_frame_pointer_y(0);
    // The canvas test uses the raw pointer position, so it comes before the conversion to design
    // coordinates that the hit tests need.
    if (host_frame_point_in_canvas(x, y) == 0) return 0;
    float design_x = host_frame_pointer_design_x(x);
    float design_y = host_frame_pointer_design_y(y);
    int32_t direction = party_games::maze_dpad_hit_test(design_x, design_y);
    return maze_input_bits(direction, ui_point_in_side_box(design_x, design_y));
}

// True means a game took the release, not that the session accepted it. The conditions exclude one
// another by game, and for captions by phase, so their order does not matter.
bool app_host_release_party(DesignPoint point) {
    if (word_match_host_picks()) {
        word_match_release(point);
    } else if (selected_game == 7 && sketch_guess_phase == 1 && sketch_guess_artist_seat != 0) {
        // When the host is the artist this is skipped; the pen was already followed by
        // app_host_sketch_strokes earlier in the tick.
        sketch_guess_release(point);
    } else if (caption_host_may(1, caption_party_submitted_mask)) {
        caption_release(point, kCaptionCard);
    } else if (caption_host_may(2, caption_party_voted_mask)) {
        caption_release(point, kCaptionVote);
    } else if (selected_game == 3) {
        maze_release();
    } else {
        return false;
    }
    return true;
}
