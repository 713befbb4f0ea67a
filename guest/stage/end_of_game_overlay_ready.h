// Which participants are ready for a rematch, as the results card shows
// them: a row of seat chips, or a mark on a seat's own score block.
#pragma once

#include <cstdint>

namespace shell {

// The seats the card shows ready, or -1 when it shows no readiness: from
// the host's request to the rematch's start (phases 2 to 4), and before the
// request once a phone said it is ready; a pause for a seat gone keeps
// showing the answers it holds. The host counts as ready only from its own
// request.
int32_t overlay_ready_mask(void);

// A row with a place per participant in seat order, centred in the width:
// the first place's left edge and each place's width, at most `widest`,
// narrowed when there are many. No places (count 0) without participants.
struct OverlaySeatRow {
    float left, place_w;
    int32_t count;
};
OverlaySeatRow overlay_seat_row(float x, float w, float widest, float gap);

// A row of one chip per participant, h high, centred in the width: seat
// colour, name and "Ready" or "Waiting".
void overlay_draw_ready_row(float x, float y, float w, float h, int32_t ready_mask);

// A score block's mark for a ready seat: a ring around the block and a
// check on its corner.
void overlay_draw_ready_ring(float x, float y, float w, float h);
void overlay_draw_ready_check(float x, float y, float w);

}  // namespace shell
