// Terminal-state chunks: the end-of-game flow as each of its seats sees it,
// sent as two kind-5 envelopes after the seat's snapshot chunks whenever the
// flow has moved past the revision that seat was last sent.
#pragma once

#include <cstdint>

namespace shell {

// Terminal chunks per update.
constexpr int32_t kTerminalChunkCount = 2;

// Stages and encodes terminal chunk 0 or 1 for a seat of the flow; 1 when
// the outbound bytes hold it, 0 when the flow has nothing to show yet, the
// seat is not one of the flow's participants, or the index is not 0 or 1.
int32_t net_build_terminal_chunk(int32_t connection, int32_t seat, int32_t chunk_index);

// The end of a seat's update: when its snapshot chunks went out (ok 1) and
// the flow has moved past the revision the seat was last sent, sends both
// terminal chunks and records the revision. 1 when the seat is current, 0
// when a chunk failed (the seat is tried again at the next broadcast). A
// seat that did not play the finished game has no terminal chunks to get
// and counts as current without them.
int32_t net_send_terminal_update(int32_t connection, int32_t seat, int32_t ok);

}  // namespace shell
