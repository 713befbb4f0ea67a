/*
 * Finds a standing player by one colour sample at a fixed spot inside an arena cell.
 */
#include "maze_screens.h"

#include "guest/core/ui/palette.h"
#include "guest/games/party/maze_bombers_screen.h"
#include "screens.h"

namespace talvex::desktop {

using namespace party_games;

DesignPoint maze_body_in_cell(int x, int y) {
    // For cell (0, 0) this is 0.32 of a cell right of kMazeBoardLeft and -3.25 + 70.785 = 67.535
    // below kMazeBoardTop.
    return {kMazeBoardLeft + kMazeCell * x + 0.32 * kMazeCell, kMazeBoardTop + kMazeCell * y - 3.25 + 0.66 * 107.25};
}

bool maze_player_in_cell(const Screen &s, int seat, int x, int y) {
    return s.shows(maze_body_in_cell(x, y), palette_rgb(ui_seat_colour(seat)), 12);
}

bool maze_player_stands_in_cell(const Screen &s, int x, int y) {
    for (int seat = 0; seat < 8; ++seat) {
        if (maze_player_in_cell(s, seat, x, y)) return true;
    }
    return false;
}

}  // namespace talvex::desktop
