// The session's command set and its result codes, as the room session, the
// command application and the seats' submitters name them. On the stage
// because the end-of-game flow's rematch answers with these codes.
#pragma once

#include <cstdint>

namespace shell {

enum CommandKind : int32_t {
    kCommandStart = 1,
    kCommandPlaceMark = 2,
    kCommandRestart = 3,
    kCommandAskRank = 4,
    kCommandSelectGame = 5,
    kCommandMazeInput = 6,
    kCommandCheckersMove = 7,
    kCommandNavalFire = 8,
    kCommandWordChoice = 9,
    kCommandSketchPoint = 10,
    kCommandSketchGuess = 11,
    kCommandCaptionCard = 12,
    kCommandCaptionVote = 13,
    kCommandChessMove = 14,
    kCommandRallyInput = 15,
    kCommandFamilyAction = 16,
    kCommandReserved = 17,
    kCommandRematchRequest = 18,
    kCommandRematchAnswer = 19,
    kCommandReturnToLobby = 20,
};

// A rematch request names a seed in 1..kHighestRematchSeed.
constexpr int32_t kHighestRematchSeed = 1000000;

enum CommandResult : int32_t {
    kResultApplied = 0,
    kResultBadSeat = 3,
    kResultNotAllowed = 4,
    kResultNotApplicable = 7,
    kResultBadArguments = 8,
    kResultWrongPhase = 12,
    // A join refused because every seat of the room is taken: answered with
    // no seat (-1), so the phone can say so at once.
    kResultRoomFull = 15,
};

}  // namespace shell
