// The room's own commands: selecting a game, the rematch request and answer,
// and the return to the lobby. Part of command application.
#pragma once

#include <cstdint>

namespace shell {

int32_t room_select_game(int32_t seat, int32_t game_id, int32_t mask, int32_t count);
// The request and the answer each start the rematch at once when it leaves
// every required seat accepted; mask and count are the command's seats.
int32_t room_request_rematch(int32_t seat, int32_t seed, int32_t arg1, int32_t mask, int32_t count, int32_t epoch);
int32_t room_answer_rematch(int32_t seat, int32_t answer, int32_t arg1, int32_t mask, int32_t count, int32_t epoch);
int32_t room_return_to_lobby(int32_t seat, int32_t arg0, int32_t arg1);

}  // namespace shell
