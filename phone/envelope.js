// The envelope codec: every message with the room is one envelope of 36
// big-endian 32-bit words (144 bytes). The page seals the envelopes it sends
// (joins and commands) and checks every one it receives in the room's own
// order; an envelope that fails a check is dropped unseen.

export const ENVELOPE_BYTES = 144;
export const ENVELOPE_WORDS = 36;
export const MAGIC = 0x4d455445;
export const PAYLOAD_WORDS = 16;

// The named words 0..17, in wire order; payload words 18..33, checksum 34,
// word count 35 follow.
export const FIELDS = [
  "magic", "version", "kind", "game_id", "pack_id", "rules_version", "snapshot_version",
  "session_epoch", "connection_handle", "seat_handle", "sequence", "ack", "simulation_turn",
  "payload_count", "chunk_index", "chunk_count", "authoritative_revision", "authoritative_hash",
];

// Codec results.
export const CODEC_OK = 0;
export const CODEC_BAD_MAGIC = 1;
export const CODEC_BAD_VERSION = 2;
export const CODEC_BAD_SIZE = 3;
export const CODEC_BAD_KIND = 4;
export const CODEC_BAD_PAYLOAD = 5;
export const CODEC_OUT_OF_RANGE = 6;
export const CODEC_BAD_CHECKSUM = 7;

// Fields that may not be negative in an envelope the page builds.
const NON_NEGATIVE = [
  "game_id", "pack_id", "rules_version", "snapshot_version", "session_epoch", "connection_handle",
  "sequence", "ack", "simulation_turn", "chunk_index", "chunk_count", "authoritative_revision",
];

// A fresh envelope: magic, version 1, no seat, 36 words, everything else 0.
export function emptyEnvelope() {
  const envelope = {};
  for (const name of FIELDS) envelope[name] = 0;
  envelope.magic = MAGIC;
  envelope.version = 1;
  envelope.seat_handle = -1;
  envelope.payload = new Array(PAYLOAD_WORDS).fill(0);
  envelope.checksum = 0;
  envelope.word_count = ENVELOPE_WORDS;
  return envelope;
}

// Kinds 0..6 travel as themselves, anything else as 7.
function kindToWire(kind) {
  return kind >= 0 && kind <= 6 ? kind : 7;
}

// Words 0..35 of an envelope as signed 32-bit integers.
function wireWords(envelope) {
  const words = FIELDS.map((name) => envelope[name] | 0);
  words[2] = kindToWire(envelope.kind | 0);
  for (const word of envelope.payload) words.push(word | 0);
  words.push(envelope.checksum | 0, envelope.word_count | 0);
  return words;
}

// h = 29, then h * 31 + word over words 0..33 and word 35, wrapping at 32
// bits; the checksum word itself is left out.
export function envelopeChecksum(envelope) {
  const words = wireWords(envelope);
  let h = 29;
  for (let i = 0; i < 34; i++) h = (Math.imul(h, 31) + words[i]) >>> 0;
  return (Math.imul(h, 31) + words[35]) >>> 0;
}

function payloadTailClear(envelope) {
  for (let i = envelope.payload_count; i < PAYLOAD_WORDS; i++) {
    if ((envelope.payload[i] | 0) !== 0) return false;
  }
  return true;
}

// Checks an envelope the page is about to send and seals it (magic,
// version, word count, checksum). Returns a codec result.
export function finaliseEnvelope(envelope) {
  const count = envelope.payload_count;
  if (!Number.isInteger(count) || count < 0 || count > PAYLOAD_WORDS) return CODEC_BAD_PAYLOAD;
  if (NON_NEGATIVE.some((name) => envelope[name] < 0)) return CODEC_OUT_OF_RANGE;
  if (envelope.seat_handle < -1 || envelope.seat_handle > 7) return CODEC_OUT_OF_RANGE;
  if (!payloadTailClear(envelope)) return CODEC_BAD_PAYLOAD;
  envelope.magic = MAGIC;
  envelope.version = 1;
  envelope.word_count = ENVELOPE_WORDS;
  envelope.checksum = envelopeChecksum(envelope) | 0;
  return CODEC_OK;
}

// The 144 bytes of an envelope, or null when it does not pass finalise.
export function encodeEnvelope(envelope) {
  if (finaliseEnvelope(envelope) !== CODEC_OK) return null;
  const bytes = new Uint8Array(ENVELOPE_BYTES);
  const view = new DataView(bytes.buffer);
  wireWords(envelope).forEach((word, i) => view.setInt32(4 * i, word, false));
  return bytes;
}

// Reads a received message: { code, envelope }, the envelope holding every
// field even when a check failed (null only for a wrong length).
export function decodeEnvelope(data) {
  const bytes = data instanceof Uint8Array ? data : new Uint8Array(data);
  if (bytes.length !== ENVELOPE_BYTES) return { code: CODEC_BAD_SIZE, envelope: null };
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const words = [];
  for (let i = 0; i < ENVELOPE_WORDS; i++) words.push(view.getInt32(4 * i, false));
  const envelope = emptyEnvelope();
  FIELDS.forEach((name, i) => { envelope[name] = words[i]; });
  envelope.payload = words.slice(18, 34);
  envelope.checksum = words[34];
  envelope.word_count = words[35];
  const code = checkDecoded(envelope, words[2] >>> 0);
  return { code, envelope };
}

function checkDecoded(envelope, wireKind) {
  if (wireKind >= 8) return CODEC_BAD_KIND;
  if (envelope.magic !== MAGIC) return CODEC_BAD_MAGIC;
  if (envelope.version !== 1) return CODEC_BAD_VERSION;
  if (envelope.word_count !== ENVELOPE_WORDS) return CODEC_BAD_SIZE;
  if (envelope.payload_count < 0 || envelope.payload_count > PAYLOAD_WORDS) return CODEC_BAD_PAYLOAD;
  if (envelope.seat_handle < -1 || envelope.seat_handle > 7) return CODEC_OUT_OF_RANGE;
  if (envelope.session_epoch < 0 || envelope.sequence < 0) return CODEC_OUT_OF_RANGE;
  if (envelope.chunk_index < 0 || envelope.chunk_count < 0) return CODEC_OUT_OF_RANGE;
  if (!payloadTailClear(envelope)) return CODEC_BAD_PAYLOAD;
  if ((envelopeChecksum(envelope) | 0) !== envelope.checksum) return CODEC_BAD_CHECKSUM;
  return CODEC_OK;
}
