// The network envelope: the one message shape between the host and a phone.
//
// An envelope is 36 signed 32-bit words, sent as exactly 144 bytes with every
// word big-endian (two's complement for negative values):
//
//   word  0 magic 0x4D455445      word 12 simulation_turn (host: the pause)
//   word  1 version 1             word 13 payload_count 0..16
//   word  2 kind (wire form)      word 14 chunk_index
//   word  3 game_id               word 15 chunk_count
//   word  4 pack_id               word 16 authoritative_revision
//   word  5 rules_version         word 17 authoritative_hash (any value)
//   word  6 snapshot_version      words 18..33 payload_words[0..15]
//   word  7 session_epoch         word 34 checksum
//   word  8 connection_handle     word 35 word_count 36
//   word  9 seat_handle -1..7
//   word 10 sequence
//   word 11 ack
//
// Word 12 is 0 in a phone's envelope. In every envelope the host sends it
// is 1 while the host has paused the game in play (host_pause.h), else 0:
// the page says so and holds its controls.
//
// Kinds: 1 join and 2 command come from a phone; 3 response, 4 private
// snapshot chunk and 5 terminal state chunk go to a phone. Payload words at
// an index >= payload_count must be 0.
//
// Everything lives in guest state. A builder of an outgoing message stages
// the envelope in `network_envelope` (envelope_reset, then the fields), then
// calls envelope_encode_bytes and sends `network_session_outbound_bytes`
// only when that returned 0: a failed encode leaves the outbound bytes as
// they were, which may be another message. A received message is read from
// `network_session_event_bytes` by envelope_decode_bytes into
// `network_decoded_envelope`, which holds every received field even when a
// check failed.
//
// Game-thread only; no operation logs.
#pragma once

#include <cstdint>

namespace shell {

constexpr int32_t kEnvelopeMagic = 0x4D455445;
constexpr int32_t kEnvelopeVersion = 1;
constexpr int32_t kEnvelopeWords = 36;
constexpr int32_t kEnvelopeBytes = 144;
constexpr int32_t kEnvelopePayloadWords = 16;

// Envelope kinds.
constexpr int32_t kEnvelopeJoin = 1;
constexpr int32_t kEnvelopeCommand = 2;
constexpr int32_t kEnvelopeResponse = 3;
constexpr int32_t kEnvelopeSnapshotChunk = 4;
constexpr int32_t kEnvelopeTerminalChunk = 5;

// Codec results (finalise, encode and decode): the first failed check.
constexpr int32_t kEnvelopeValid = 0;
constexpr int32_t kEnvelopeBadMagic = 1;
constexpr int32_t kEnvelopeBadVersion = 2;
constexpr int32_t kEnvelopeBadSize = 3;  // not 144 bytes, or not 36 words
constexpr int32_t kEnvelopeBadKind = 4;
constexpr int32_t kEnvelopeBadPayload = 5;  // count outside 0..16, or a stray word
constexpr int32_t kEnvelopeBadField = 6;    // a field out of range
constexpr int32_t kEnvelopeBadChecksum = 7;

// --- Encoding (envelope_encode.cpp) ---

// Stages a fresh outgoing envelope: magic, version 1, seat -1, word count 36,
// every other field and payload word 0; the wire word count becomes 0.
void envelope_reset(void);
// Checks the staged envelope (payload count 0..16 -> 5; a negative identity,
// sequence, ack, turn, chunk or revision field, or a seat outside -1..7 -> 6;
// a non-zero payload word past the count -> 5), then sets magic, version,
// word count and checksum. The kind is not checked: it is mapped on the wire.
int32_t envelope_finalise(void);
// Finalises and lays the envelope out in `network_envelope_wire_words`
// (count 36); on a failure the wire word count is 0 and the code returned.
int32_t envelope_encode_words(void);
// Encodes into `network_session_outbound_bytes`; 0 when the bytes hold the
// staged envelope, else the finalise code with the bytes untouched.
int32_t envelope_encode_bytes(void);
// Writes value's four bytes, most significant first, at offset..offset+3 of
// the outbound bytes (positions outside the buffer are skipped).
void envelope_put_be_word(int32_t value, int32_t offset);

// The kind as it travels: 0..6 unchanged, anything else 7.
int32_t envelope_kind_to_wire(int32_t kind);
// The kind as received: 1..7 unchanged, anything else 0.
int32_t envelope_kind_from_wire(int32_t wire_kind);

// --- Decoding (envelope_decode.cpp) ---

// Reads a received message of this length: anything but 144 bytes is 3 and
// touches nothing; else the 36 words of `network_session_event_bytes` become
// the wire words (count 36) and envelope_decode's code is returned.
int32_t envelope_decode_bytes(int32_t length);
// Fills `network_decoded_envelope` from the wire words, then checks in order:
// word count (3), wire kind as unsigned < 8 (4), magic (1), version (2),
// word 35 (3), payload count (5), seat -1..7 and non-negative epoch,
// sequence, chunk index and chunk count (6), stray payload words (5),
// checksum (7). 0 when every check passed.
int32_t envelope_decode(void);
// The word at a byte offset of the received bytes, most significant first;
// a byte outside the buffer reads 0.
int32_t envelope_get_be_word(int32_t offset);

// --- Checksums (envelope_checksum.cpp) ---

// h = 29; h = h * 31 + word for words 0..33 in wire order (the kind mapped);
// then h = h * 31 + word 35. Wrapping 32-bit arithmetic; word 34, the
// checksum itself, is left out.
int32_t envelope_checksum(void);
int32_t decoded_envelope_checksum(void);

// --- Identity words of an outgoing envelope (envelope_identity.cpp) ---

// 1 for game 0 (the room), else the selected game's registered rules version.
int32_t envelope_rules_version_for_game(int32_t game_id);
// 1 for game 0, else the selected game's registered snapshot version.
int32_t envelope_snapshot_version_for_game(int32_t game_id);
// Fills the identity words of the staged envelope for a message to this
// connection and seat about this game: game_id, its pack id (0 for the room),
// the two versions above, the session's epoch, connection and seat handles,
// and the pause word below.
void envelope_set_identity(int32_t game_id, int32_t connection, int32_t seat);
// The pause word (word 12) of the host's envelopes: kEnvelopeHostPaused
// while the room's session is paused, else 0. A view's chunks also carry in
// that word, from bit kEnvelopeViewNumberShift up, the number the view speaks
// of its seat as, + 1 (0 for the seat itself), so the pause bit and the
// number never stand in each other's way. From bit kEnvelopeViewSeatsShift
// up, three bits a player for players 0..6, it carries the seat each of the
// game's players sits in, less the player's number (0 where player and seat
// are the same number; player 7 sits in seat 7 whenever there is one), so a
// page colours and names every player by its seat.
inline constexpr int32_t kEnvelopeHostPaused = 1;
inline constexpr int32_t kEnvelopeViewNumberShift = 4;
inline constexpr int32_t kEnvelopeViewSeatsShift = 8;
inline constexpr int32_t kEnvelopeViewSeatsBits = 3;
int32_t envelope_host_pause_word(void);

}  // namespace shell
