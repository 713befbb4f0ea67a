// Session commands: the builder that stages one command, and the fixed order
// of checks a command passes before the game sees it. Phones' commands and
// the commands of seats driven on this computer go through the same checks.
#pragma once

#include <cstdint>

namespace shell {

// Stages a command with protocol version 1.
void command_builder_fill(int32_t epoch, int32_t client_id, int32_t seat, int32_t stable_handle, int32_t sequence,
                          int32_t kind, int32_t arg0, int32_t arg1);
// As command_builder_fill, in the current session epoch.
void command_builder_fill_current(int32_t client_id, int32_t seat, int32_t stable_handle, int32_t sequence,
                                  int32_t kind, int32_t arg0, int32_t arg1);
// Validates the staged command and, when it passes, consumes its sequence,
// raises the revision and applies it: the command result code, also kept in
// `session.last_result`. A refused command changes nothing else.
int32_t command_builder_apply(void);
// 3 for a seat outside 0..7 or free; else stages and applies the command.
int32_t session_submit_for_seat(int32_t epoch, int32_t client_id, int32_t seat, int32_t stable_handle, int32_t sequence,
                                int32_t kind, int32_t arg0, int32_t arg1);
// 1 when the arguments lie in the ranges the session allows for the kind.
int32_t command_arguments_in_range(int32_t kind, int32_t arg0, int32_t arg1);

}  // namespace shell
