// Maze bombers' host input: which arm of the direction pad a tap lies on.
// The core latches the tap's input and sends it on the next lockstep turn.
#include "guest/games/party/maze_bombers.h"
#include "guest/games/party/maze_bombers_screen.h"

namespace party_games {

// The pad is 3 x 3 squares; the arms are the middle squares of the outer
// rows and columns, the centre and corners are no direction. Left and top
// edges lie inside a square, right and bottom edges outside.
int32_t maze_dpad_hit_test(float design_x, float design_y) {
    constexpr float kSquare = kMazeDpadSize / 3.0f;
    float dx = design_x - kMazeDpadX, dy = design_y - kMazeDpadY;
    if (!(dx >= 0.0f && dy >= 0.0f && dx < kMazeDpadSize && dy < kMazeDpadSize)) return 0;
    int32_t column = static_cast<int32_t>(dx / kSquare), row = static_cast<int32_t>(dy / kSquare);
    if (column > 2) column = 2;
    if (row > 2) row = 2;
    if (row == 0 && column == 1) return 1;
    if (row == 1 && column == 2) return 2;
    if (row == 2 && column == 1) return 3;
    if (row == 1 && column == 0) return 4;
    return 0;
}

}  // namespace party_games
