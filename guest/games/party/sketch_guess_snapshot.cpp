// What one seat is sent of sketch guess: the round and its artist, the word
// (only to the artist until the reveal), who has guessed (not what), its
// own guess, every score, the seats whose phones are gone and the round's
// stroke points, two to a word; 64
// words and their hash. Also the whole state's hash, the host presentation's
// change detector. Both hashes wrap at 32 bits (unsigned, so the wrap is
// defined).
#include "guest/games/party/sketch_guess.h"
#include "guest/guest_state.h"

namespace party_games {

namespace {

constexpr int32_t kViewFormat = 1;
constexpr int32_t kSeats = 8;
constexpr int32_t kDrawing = 1;
constexpr int32_t kFinished = 3;
constexpr int32_t kFirstScoreWord = 17;
// A packed point takes 11 bits; the second of a word sits above the first.
constexpr int32_t kSecondPointShift = 2048;

uint32_t u(int32_t value) {
    return static_cast<uint32_t>(value);
}

}  // namespace

int32_t sketch_guess_packed_point(int32_t index) {
    if (index < 0 || index >= sketch_guess_point_count || index >= kSketchMaxPoints) return 0;
    int32_t coord = sketch_guess_point_coord[index];
    return sketch_guess_point_start[index] != 0 ? coord + kSketchStrokeStartFlag : coord;
}

int32_t sketch_guess_build_snapshot(int32_t seat) {
    for (int32_t &word : sketch_guess_snapshot_words) word = 0;
    sketch_guess_snapshot_word_count = 0;
    if (seat < 0 || seat >= kSeats || sketch_guess_active[seat] == 0) return 0;
    int32_t *w = sketch_guess_snapshot_words;
    int32_t phase = sketch_guess_phase;
    bool drawing = phase == kDrawing;
    bool sees_word = seat == sketch_guess_artist_seat || !drawing;
    w[0] = kViewFormat;
    w[1] = phase >= kDrawing && phase <= kFinished ? phase : 0;
    w[2] = seat;
    w[3] = sketch_guess_active_mask;
    // The playing seats whose phones are gone (their count is word 3's bits).
    w[4] = sketch_guess_away_word();
    w[5] = sketch_guess_round_index + 1;
    w[6] = sketch_guess_active_count;
    w[7] = sketch_guess_artist_seat;
    w[8] = sketch_guess_group;
    // A guesser never learns the word before the reveal.
    w[9] = sees_word ? sketch_guess_correct_choice : -1;
    w[10] = sketch_guess_remaining_seconds;
    w[11] = sketch_guess_guessed_mask;
    w[12] = sketch_guess_guessed_count;
    w[13] = sketch_guess_guess[seat];  // -1 until it guesses; never another's
    w[14] = sketch_guess_point_count;
    w[15] = phase == kFinished ? sketch_guess_winners_mask : 0;
    w[16] = drawing ? 0 : sketch_guess_correct_guessers_mask;
    for (int32_t s = 0; s < kSeats; ++s) w[kFirstScoreWord + s] = sketch_guess_scores[s];
    for (int32_t i = 0; kSketchFirstPointWord + i < kSketchViewWords; ++i) {
        w[kSketchFirstPointWord + i] =
            sketch_guess_packed_point(2 * i) + sketch_guess_packed_point(2 * i + 1) * kSecondPointShift;
    }
    sketch_guess_snapshot_word_count = kSketchViewWords;
    return kSketchViewWords;
}

int32_t sketch_guess_snapshot_hash(int32_t seat, int32_t revision) {
    uint32_t h = u(revision) * 31u + u(seat) * 37u + 19u;
    for (int32_t i = 0; i < kSketchViewWords; ++i) h = h * 43u + u(sketch_guess_snapshot_words[i]);
    return static_cast<int32_t>(h);
}

int32_t sketch_guess_state_hash(void) {
    uint32_t h = u(sketch_guess_phase) * 37u + u(sketch_guess_seed) * 41u + 31u;
    const int32_t scalars[] = {sketch_guess_active_mask,       sketch_guess_active_count, sketch_guess_round_index,
                               sketch_guess_artist_seat,       sketch_guess_group,        sketch_guess_correct_choice,
                               sketch_guess_remaining_seconds, sketch_guess_guessed_mask, sketch_guess_point_count};
    for (int32_t value : scalars) h = h * 43u + u(value);
    for (int32_t seat = 0; seat < kSeats; ++seat) {
        h = h * 47u + u(sketch_guess_guess[seat]);
        h = h * 47u + u(sketch_guess_scores[seat]);
    }
    for (int32_t k = 0; k < kSketchMaxPoints; ++k) {
        h = h * 47u + u(sketch_guess_point_coord[k]);
        h = h * 47u + (sketch_guess_point_start[k] != 0 ? 1u : 0u);
    }
    return static_cast<int32_t>(h);
}

}  // namespace party_games
