// The quick demo's tic-tac-toe bot: a fixed scan, so the same board always
// gives the same cell. Marks are 1 for the host's seat and 2 for the bot's.
#include "guest/games/board/tic_tac_toe.h"
#include "guest/guest_state.h"
#include "guest/shell/solo_demo.h"

namespace shell {

namespace {

// Chooses the demo bot's cell by trying tests in order of urgency and returning the first hit. The
// move function checks that seat 1 is to move, runs the line test over the empty cells for a win
// and then for a block, and falls back on a fixed preference. It only returns the cell;
// solo_demo_bot_step places it.
constexpr int32_t kBotSeat = 1;
constexpr int32_t kHostMark = 1;
constexpr int32_t kBotMark = 2;
constexpr int32_t kCentre = 4;
constexpr int32_t kLines[8][3] = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {0, 3, 6},
                                  {1, 4, 7}, {2, 5, 8}, {0, 4, 8}, {2, 4, 6}};

bool empty(int32_t cell) {
    return board_games::ttt_cell_value(cell) == 0;
}

int32_t first_cell_completing(int32_t mark) {
    for (int32_t cell = 0; cell < board_games::kTttCells; ++cell) {
        if (solo_demo_ttt_completes_line(cell, mark) != 0) return cell;
    }
    return -1;
}

bool bot_to_move(void) {
    return solo_demo::active != 0 && selected_game == 1 && tic_tac_toe::phase == 1 &&
           tic_tac_toe::current_seat == kBotSeat;
}

}  // namespace

int32_t solo_demo_corner_cell(int32_t index) {
    constexpr int32_t kCorners[] = {0, 2, 6, 8};
    return index >= 0 && index < 4 ? kCorners[index] : 8;
}

int32_t solo_demo_edge_cell(int32_t index) {
    constexpr int32_t kEdges[] = {1, 3, 5, 7};
    return index >= 0 && index < 4 ? kEdges[index] : 7;
}

int32_t solo_demo_ttt_completes_line(int32_t cell, int32_t mark) {
    // The range test comes first, so a cell outside the board is never read.
    if (cell < 0 || cell >= board_games::kTttCells || !empty(cell)) return 0;
    for (const auto &line : kLines) {
        bool full = true;
        // The line is read as if the mark already stood in the cell: with mark 2 on 0 and 1, cell
        // 2 fills {0, 1, 2} and gives 1.
        for (int32_t at : line) full = full && board_games::ttt_cell_with_trial(at, cell, mark) == mark;
        if (full) return 1;
    }
    return 0;
}

int32_t solo_demo_ttt_move(void) {
    if (!bot_to_move()) return -1;
    // Winning goes before blocking: with the bot on 0 and 1 and the host on 3 and 4, the answer is
    // 2, not 5.
    int32_t win = first_cell_completing(kBotMark);
    if (win >= 0) return win;
    int32_t block = first_cell_completing(kHostMark);
    if (block >= 0) return block;
    if (empty(kCentre)) return kCentre;
    for (int32_t i = 0; i < 4; ++i) {
        if (empty(solo_demo_corner_cell(i))) return solo_demo_corner_cell(i);
    }
    for (int32_t i = 0; i < 4; ++i) {
        if (empty(solo_demo_edge_cell(i))) return solo_demo_edge_cell(i);
    }
    // Centre, corners and edges cover all nine cells, so this is reached only on a full board.
    return -1;
}

}  // namespace shell
