// The results overlay's fixed geometry on the design canvas, shared by its
// drawing and its hit tests, and the result kinds it tells apart.
#pragma once

#include <cstdint>

namespace shell {

// Result kinds of the end-of-game flow that the card tells apart: a game
// everyone lost, and those that show scores (a final score, a final
// ranking, and the last of several rounds).
enum OverlayResultKind : int32_t {
    kResultEveryoneLost = 2,
    kResultFinalScore = 4,
    kResultFinalRanking = 5,
    kResultRounds = 6,
};

struct OverlayButton {
    float x, w;
};

// The button row, y 610 to 730.
inline constexpr float kOverlayButtonTop = 610;
inline constexpr float kOverlayButtonHeight = 120;
// "Play again" and "Waiting" take the wide place; "Accept" and "Ready" its
// left part, "Decline" its right part; "Lobby" is always last.
inline constexpr OverlayButton kPlayAgainButton = {488, 672};
inline constexpr OverlayButton kAcceptButton = {488, 320};
inline constexpr OverlayButton kDeclineButton = {840, 320};
inline constexpr OverlayButton kLobbyButton = {1192, 320};

}  // namespace shell
