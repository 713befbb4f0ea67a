// Chess's board on the host's screen, for the desktop tests that play it or
// look at it: which piece each square shows and whether the host is to move.
#pragma once

#include <cstdint>
#include <string>

#include "guest/games/board/chess.h"
#include "screens.h"

namespace talvex::desktop {

// The pieces' art: a cream piece outlined in deep navy, a navy piece in the
// same outline over a light rim. Every piece stands on the same base, whose
// top edge (77 of the art's 100 units) is outline and whose middle (83.5) is
// the piece's colour; the art is 76 units wide, 6 into its 88-unit square.
inline constexpr Rgb kChessOutline = {0x0a, 0x1a, 0x30};
inline constexpr Rgb kChessWhiteFill = {0xff, 0xf3, 0xd6};
inline constexpr Rgb kChessBlackFill = {0x1c, 0x38, 0x60};

// A square's top-left corner for the host, white at the bottom, from the
// guest's own layout.
inline DesignPoint chess_square_corner(int square) {
    return {board_games::chess_board_left() + 88.0 * board_games::chess_display_column(square, 0),
            board_games::chess_board_top() + 88.0 * board_games::chess_display_row(square, 0)};
}

// A square as the board shows it, one letter as the page's board hook
// writes it: '.' empty, upper case a white piece, lower case a black one.
// The piece on `chosen` is drawn 8 higher: so are the points on it.
inline bool chess_square_holds(const Screen &s, int square, char letter, bool lifted) {
    const DesignPoint c = chess_square_corner(square);
    const double lift = lifted ? 8 : 0;
    const bool edge = s.shows({c.x + 44, c.y + 6 + 0.77 * 76 - lift}, kChessOutline, 24);
    if (letter == '.') return !edge;
    const Rgb fill = letter >= 'a' ? kChessBlackFill : kChessWhiteFill;
    return edge && s.shows({c.x + 44, c.y + 6 + 0.835 * 76 - lift}, fill, 24);
}

// The board shows these 64 letters, square a1 first.
inline ScreenCheck chess_board_shows(const std::string &board, int chosen = -1) {
    return [board, chosen](const Screen &s) {
        for (int square = 0; square < 64; ++square) {
            if (!chess_square_holds(s, square, board[static_cast<size_t>(square)], square == chosen)) return false;
        }
        return true;
    };
}

// The status card at the top of the right panel: gold while the host is to
// pick a piece, a square or a promotion.
inline bool chess_host_to_move(const Screen &s) {
    return s.shows({1760, 420}, palette_rgb(kPaletteGold));
}

inline const std::string kChessSetOut =
    "RNBQKBNR" + std::string(8, 'P') + std::string(32, '.') + std::string(8, 'p') + "rnbqkbnr";

// Every piece in its place and the host to move.
inline bool chess_start_position(const Screen &s) {
    return chess_board_shows(kChessSetOut)(s) && chess_host_to_move(s);
}

}  // namespace talvex::desktop
