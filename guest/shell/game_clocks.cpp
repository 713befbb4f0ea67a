// Game clock steps. A step that changed the game raises the revision, so
// every seat is sent its new view, and runs the end-of-game check, which
// opens the flow when the game has just finished.
#include "guest/shell/game_clocks.h"

#include "guest/guest_state.h"
#include "guest/shell/final_ranks.h"
#include "guest/stage/game_contract.h"

namespace shell {

namespace {

constexpr int32_t kMaze = 3;
constexpr int32_t kWordMatch = 6;
constexpr int32_t kSketchGuess = 7;
constexpr int32_t kCaptionParty = 8;
constexpr int32_t kRally = 10;
constexpr int32_t kOneStep = 1;

int32_t clock_step(int32_t game_id, int32_t ticks) {
    if (selected_game != game_id || session::paused || session::session_ended) return 0;
    int32_t result = game_contract_row(game_id)->clock_step(ticks);
    if (result != 0) {
        session::revision += 1;
        terminal_flow_check_game_end();
    }
    return result;
}

}  // namespace

int32_t session_word_clock_step(int32_t ticks) {
    return clock_step(kWordMatch, ticks);
}

int32_t session_sketch_clock_step(int32_t ticks) {
    return clock_step(kSketchGuess, ticks);
}

int32_t session_caption_clock_step(int32_t ticks) {
    return clock_step(kCaptionParty, ticks);
}

int32_t session_maze_step(void) {
    return clock_step(kMaze, kOneStep);
}

int32_t session_rally_step(void) {
    return clock_step(kRally, kOneStep);
}

}  // namespace shell
