// Hit tests of the host's taps on design coordinates, and the maze input
// word the host's d-pad and bomb button latch.
#include "guest/app/app_input.h"
#include "guest/games/board/go_fish.h"
#include "guest/games/board/tic_tac_toe.h"

namespace {

constexpr float kBackLeft = 576.0f;
constexpr float kBackRight = 976.0f;
constexpr float kBackTop = 570.0f;
constexpr float kBackBottom = 690.0f;
constexpr int32_t kBombBit = 8;

}  // namespace

int32_t ttt_board_hit_test(float x, float y) {
    return board_games::ttt_hit_cell(x, y);
}

int32_t go_fish_primary_button_hit(float x, float y) {
    float left = static_cast<float>(board_games::go_fish_button_x());
    float top = static_cast<float>(board_games::go_fish_button_y());
    float width = static_cast<float>(board_games::go_fish_button_w());
    float height = static_cast<float>(board_games::go_fish_button_h());
    // The left and top edges count and the right and bottom ones do not: with left 100 and width
    // 50, x = 149.5 hits and x = 150 misses.
    return x >= left && x < left + width && y >= top && y < top + height ? 1 : 0;
}

int32_t recovery_back_button_hit(float x, float y) {
    return x >= kBackLeft && x < kBackRight && y >= kBackTop && y < kBackBottom ? 1 : 0;
}

int32_t maze_input_bits(int32_t direction, int32_t bomb) {
    // A direction outside 0..4 becomes 0, so it can never reach into the bomb bit. At most 4 is
    // left, which makes adding 8 the same as setting that bit: direction 3 with the bomb gives 11.
    int32_t bits = direction >= 0 && direction <= 4 ? direction : 0;
    return bomb != 0 ? bits + kBombBit : bits;
}
