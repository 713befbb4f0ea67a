// The practice bots of the two-seat board games. Each is a fixed scan over
// the game's legality queries: the same position always gives the same move,
// and the scan order decides every tie. A bot submits through the seat
// submitter exactly as a player's tap does and never changes the game itself.
#include "guest/games/board/checkers.h"
#include "guest/guest_state.h"
#include "guest/shell/practice_bots.h"
#include "guest/shell/seat_submit.h"

namespace shell {

// The lowest-numbered legal jump when a jump is due (only the forced piece's
// while one is set), else the lowest-numbered legal step; nothing when the
// seat has no move.
void practice_checkers_bot_move(int32_t seat) {
    using namespace board_games;
    bool jump_exists = checkers_player_has_jump(seat) != 0;
    for (int32_t from = 0; from < kCheckersSquares; ++from) {
        if (checkers_forced_piece >= 0 && from != checkers_forced_piece) continue;
        for (int32_t to = 0; to < kCheckersSquares; ++to) {
            bool taken = checkers_is_legal_jump(from, to, seat) != 0 ||
                         (!jump_exists && checkers_is_legal_step(from, to, seat) != 0);
            if (!taken) continue;
            session_seat_checkers_move(seat, from, to);
            return;
        }
    }
}

}  // namespace shell
