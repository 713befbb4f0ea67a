// PLACEHOLDER: stands in for chess's rules until they land. It records its
// call and arguments and returns the answer a test set for it, else 0.
#include "guest/games/board/chess.h"

#include "guest/placeholders/call_record.h"

namespace board_games {

// PLACEHOLDER
int32_t chess_is_promotion_move(int32_t from, int32_t to) {
    return placeholder_record("chess_is_promotion_move", from, to);
}

}  // namespace board_games
