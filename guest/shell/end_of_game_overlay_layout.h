// The results overlay's fixed geometry on the design canvas, shared by its
// drawing and its hit tests.
#pragma once

namespace shell {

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
