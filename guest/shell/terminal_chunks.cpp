// Terminal-state chunks. Chunk 0 carries the flow's phase, result and masks,
// chunk 1 the destination seat's own outcome, score and rank with the rounds
// and the rematch state; both carry the flow hash so the phone can tell
// whether it holds the whole record.
#include "guest/shell/terminal_chunks.h"

#include "guest/guest_state.h"
#include "guest/shell/envelope.h"
#include "guest/shell/final_ranks.h"
#include "guest/shell/net_session.h"
#include "guest/stage/terminal_flow.h"

namespace shell {

namespace {

constexpr int32_t kLayoutVersion = 1;
constexpr int32_t kLastSeat = 7;

int32_t terminal_revision_sent(int32_t seat) {
    return seat >= 0 && seat <= kLastSeat ? network_session_terminal_last_sent_revisions[seat] : -1;
}

void fill_flow_words(int32_t seat, int32_t (&words)[kEnvelopePayloadWords]) {
    const int32_t values[kEnvelopePayloadWords] = {
        kLayoutVersion,
        terminal_flow_is_open(),
        terminal_flow::phase,
        terminal_flow::game_id,
        terminal_flow::round_id,
        terminal_flow::result_kind,
        terminal_flow::winner_mask,
        seat,
        terminal_flow::participant_mask,
        terminal_flow::connected_mask,
        terminal_flow::required_mask,
        terminal_flow::requested_mask,
        terminal_flow::accepted_mask,
        terminal_flow::declined_mask,
        terminal_flow::interruption_reason,
        terminal_flow::state_revision,
    };
    for (int32_t k = 0; k < kEnvelopePayloadWords; ++k) words[k] = values[k];
}

// Words 11..15 stay 0.
void fill_seat_words(int32_t seat, int32_t (&words)[kEnvelopePayloadWords]) {
    words[0] = terminal_flow::round_index;
    words[1] = terminal_flow::round_total;
    words[2] = terminal_flow::score_count;
    words[3] = terminal_flow_outcome_for_seat(seat);
    words[4] = terminal_flow_score_at(seat);
    words[5] = terminal_flow_rank_at(seat);
    words[6] = terminal_flow_waiting_mask();
    words[7] = terminal_flow::rematch_seed;
    words[8] = terminal_flow::restart_pending != 0 ? 1 : 0;
    words[9] = terminal_flow::restart_transition_count;
    words[10] = terminal_flow::return_requested != 0 ? 1 : 0;
    for (int32_t k = 11; k < kEnvelopePayloadWords; ++k) words[k] = 0;
}

}  // namespace

int32_t net_build_terminal_chunk(int32_t connection, int32_t seat, int32_t chunk_index) {
    network_session_terminal_chunk_count = kTerminalChunkCount;
    network_session_terminal_hash = static_cast<int32_t>(terminal_flow_hash());
    if (terminal_flow::state_revision < 1 || seat < 0 || seat > kLastSeat || chunk_index < 0 ||
        chunk_index >= kTerminalChunkCount || !seat_mask_bit(terminal_flow::participant_mask, seat)) {
        return 0;
    }
    envelope_reset();
    network_envelope::kind = kEnvelopeTerminalChunk;
    envelope_set_identity(selected_game, connection, seat);
    network_envelope::chunk_index = chunk_index;
    network_envelope::chunk_count = kTerminalChunkCount;
    network_envelope::authoritative_revision = session::revision;
    network_envelope::authoritative_hash = network_session_terminal_hash;
    network_envelope::payload_count = kEnvelopePayloadWords;
    if (chunk_index == 0) {
        fill_flow_words(seat, network_envelope::payload_words);
    } else {
        fill_seat_words(seat, network_envelope::payload_words);
    }
    return envelope_encode_bytes() == kEnvelopeValid ? 1 : 0;
}

int32_t net_send_terminal_update(int32_t connection, int32_t seat, int32_t ok) {
    int32_t revision = terminal_flow::state_revision;
    if (ok == 0 || revision <= 0 || terminal_revision_sent(seat) >= revision) return ok;
    // Without this a seat taken back during the game, which has no terminal
    // chunks, would never count as current and would be sent its whole view
    // again every tick while the flow lasts.
    if (!seat_mask_bit(terminal_flow::participant_mask, seat)) return ok;
    for (int32_t index = 0; index < kTerminalChunkCount; ++index) {
        if (net_build_terminal_chunk(connection, seat, index) == 0 || net_send_outbound(connection) == 0) ok = 0;
    }
    if (ok == 0) return 0;
    network_session_terminal_last_sent_revisions[seat] = revision;
    if (network_session_terminal_last_sent_revision < revision) network_session_terminal_last_sent_revision = revision;
    return 1;
}

}  // namespace shell
