// The recorded initial state of a portable replay and the start of its run.
//
// `initial_state.values` lists, in descriptor order, every element of the
// state image whose bytes are not all zero: its location (a scalar by path,
// a collection element by path, field and index) and its bits, the element's
// bytes as hexadecimal digits from the highest address down. The start
// builds the whole image from zero bytes and those values, proves it against
// `initial_state.state_sha256`, restores it into the guest and proves the
// live state again; only then does the run count as started.
#pragma once

#include <cstddef>

#include "runtime/replay/replay_session.h"

// Builds, proves, restores and proves again; true with `started` set and
// the receipt at status 0, tick 0, verified 1. False after recording the
// first failure. The image is freed on every path.
bool replay_apply_initial_state(ReplaySession *session);

// Reads one listed value ({type_name, bits}) of an element of type `type`
// and `width` bytes into `slot`; false after recording its failure.
bool replay_check_initial_scalar(ReplaySession *session, const cJSON *value, const char *type, uint8_t *slot,
                                 size_t width);
