// Sketch guess's practice bot at seat 1. As the artist it draws the round's
// word from its template, up to four points a step, each from where the
// drawing stands (a refused point is simply sent again). As a guesser it
// waits for the last five seconds of the drawing timer and then picks the
// word whose template lies nearest to what has been drawn.
#include "guest/games/party/sketch_guess.h"
#include "guest/guest_state.h"
#include "guest/shell/practice_bots.h"
#include "guest/shell/practice_sketch_templates.h"
#include "guest/shell/seat_submit.h"

namespace shell {

namespace {

constexpr int32_t kBotSeat = 1;
constexpr int32_t kSketchGuess = 7;
constexpr int32_t kDrawing = 1;
constexpr int32_t kPointsPerStep = 4;
constexpr int32_t kGuessAtSeconds = 5;
// The distance of a drawn point with no template point to measure against.
constexpr int32_t kNoTemplateDistance = 2000;
constexpr int32_t kNoSum = 2147483647;

// The game's drawn point count, as far as its arrays reach.
int32_t drawn_points(void) {
    int32_t count = sketch_guess_point_count;
    return count < 0 ? 0 : count > party_games::kSketchMaxPoints ? party_games::kSketchMaxPoints : count;
}

// The squared grid distance from cell p to the nearest point of the loaded
// template.
int32_t nearest_template_distance(int32_t p) {
    int32_t best = kNoTemplateDistance;
    for (int32_t k = 0; k < practice_party_template_count; ++k) {
        int32_t q = practice_party_template_coord[k];
        // In 64 bits: a restored state's cells may lie anywhere.
        int64_t dx = p % party_games::kSketchColumns - q % party_games::kSketchColumns;
        int64_t dy = int64_t{p / party_games::kSketchColumns} - q / party_games::kSketchColumns;
        int64_t d = dx * dx + dy * dy;
        if (d < best) best = static_cast<int32_t>(d);
    }
    return best;
}

void draw_step(void) {
    practice_load_party_templates(sketch_guess_group, sketch_guess_correct_choice);
    for (int32_t i = 0; i < kPointsPerStep; ++i) {
        int32_t next = sketch_guess_point_count;
        if (next < 0 || next >= practice_party_template_count) return;
        session_seat_sketch_point(kBotSeat, practice_party_template_coord[next], practice_party_template_start[next]);
    }
}

}  // namespace

void practice_add_template_point(int32_t x, int32_t y, int32_t start) {
    if (practice_party_template_count < 0 || practice_party_template_count >= party_games::kSketchMaxPoints) return;
    practice_party_template_coord[practice_party_template_count] = x + party_games::kSketchColumns * y;
    practice_party_template_start[practice_party_template_count] = start;
    practice_party_template_count += 1;
}

void practice_load_party_templates(int32_t group, int32_t choice) {
    practice_party_template_count = 0;
    const TemplatePoint *points = nullptr;
    int32_t count = practice_sketch_template(group, choice, &points);
    for (int32_t k = 0; k < count; ++k) practice_add_template_point(points[k].x, points[k].y, points[k].start);
}

// The lowest sum wins and the lowest choice a tie; the template arrays are
// left holding the last choice's template.
int32_t practice_sketch_bot_guess(void) {
    int32_t best_sum = kNoSum;
    int32_t result = 0;
    int32_t drawn = drawn_points();
    for (int32_t choice = 0; choice < party_games::kSketchChoices; ++choice) {
        practice_load_party_templates(sketch_guess_group, choice);
        int32_t sum = 0;
        for (int32_t j = 0; j < drawn; ++j) sum += nearest_template_distance(sketch_guess_point_coord[j]);
        if (sum < best_sum) {
            best_sum = sum;
            result = choice;
        }
    }
    return result;
}

void practice_sketch_bot_step(void) {
    if (practice_session_halted() || selected_game != kSketchGuess || sketch_guess_phase != kDrawing) return;
    if (sketch_guess_artist_seat == kBotSeat) {
        draw_step();
        return;
    }
    if (sketch_guess_remaining_seconds > kGuessAtSeconds || sketch_guess_point_count <= 1) return;
    if (party_games::sketch_guess_mask_has_seat(sketch_guess_guessed_mask, kBotSeat) != 0) return;
    session_seat_sketch_guess(kBotSeat, practice_sketch_bot_guess());
}

}  // namespace shell
