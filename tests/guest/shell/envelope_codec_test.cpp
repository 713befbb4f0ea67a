// The network envelope codec: the bytes it sends (against envelopes computed
// outside the project), the checks of the encoder and of the decoder in
// their order, and round trips through the 144 bytes.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "core/guest_core_fixture.h"
#include "envelope_test_support.h"
#include "guest/guest_state.h"
#include "guest/shell/envelope.h"
#include "guest/shell/game_registry.h"

namespace guest_test {
namespace {

using EnvelopeCodecTest = GuestCoreTest;

// A phone's first join: pack 0, rules 1, snapshot 1, no connection id yet,
// asking for a free seat.
void stage_phone_join(int32_t epoch) {
    // Reset comes first because fields not named below keep their reset values. Two calls in one
    // test therefore differ in the epoch alone.
    shell::envelope_reset();
    network_envelope::kind = shell::kEnvelopeJoin;
    network_envelope::rules_version = 1;
    network_envelope::snapshot_version = 1;
    network_envelope::session_epoch = epoch;
    network_envelope::connection_handle = 0;
    network_envelope::seat_handle = -1;
    network_envelope::sequence = 1;
}

// The outbound buffer keeps one byte per int32_t element, so this stores the value in each
// element. Tests fill it with a recognisable pattern first, so that bytes the encoder wrote, or
// left alone, can be told apart.
void fill_outbound(int32_t value) {
    for (int32_t &byte : network_session_outbound_bytes) byte = value;
}

// Offsets into the hex string are byte offsets times two. Byte 36 starts word 9, the seat, and
// byte 136 starts word 34, the checksum, which is followed by word 35, the word count.
TEST_F(EnvelopeCodecTest, ResetEnvelopeEncodesToTheKnownTail) {
    fill_outbound(0xAA);
    // A stale count of 36 makes the reset's own clearing visible; the encoder then sets it to 36
    // again.
    network_envelope_wire_word_count = 36;
    shell::envelope_reset();
    EXPECT_EQ(network_envelope_wire_word_count, 0);
    ASSERT_EQ(shell::envelope_encode_bytes(), 0);
    std::string hex = outbound_hex();
    EXPECT_EQ(hex.substr(0, 8), "4d455445");
    EXPECT_EQ(hex.substr(36 * 2, 8), "ffffffff");  // seat -1
    // The last eight bytes are the checksum f9cbd6ec and then 0x24, which is 36, the number of
    // words in an envelope.
    EXPECT_EQ(hex.substr(136 * 2), "f9cbd6ec00000024");
    EXPECT_EQ(network_envelope_wire_word_count, 36);
    // Encoding also stores the checksum in the staged record, not just in the bytes.
    EXPECT_EQ(network_envelope::checksum, static_cast<int32_t>(0xf9cbd6ec));
}

// The two envelopes differ in the epoch alone, 1 against 0, and their checksums differ too. The
// first is read back from the record after finalising; the second comes straight from the checksum
// function, with no finalise before it.
TEST_F(EnvelopeCodecTest, PhoneJoinChecksumsMatchTheKnownValues) {
    stage_phone_join(1);
    ASSERT_EQ(shell::envelope_finalise(), 0);
    EXPECT_EQ(network_envelope::checksum, static_cast<int32_t>(0x16a1776d));
    stage_phone_join(0);
    EXPECT_EQ(shell::envelope_checksum(), static_cast<int32_t>(0x25d0700e));
}

// Compares all 144 bytes, so a field that moves, changes width or changes byte order shows up
// here. The payload count 2 lands in word 13 and payload word 1 in word 19, since the payload
// starts at word 18.
TEST_F(EnvelopeCodecTest, JoinAnswerEncodesToTheKnownBytes) {
    shell::envelope_reset();
    network_envelope::kind = shell::kEnvelopeResponse;
    network_envelope::rules_version = 1;
    network_envelope::snapshot_version = 1;
    network_envelope::session_epoch = 1;
    network_envelope::connection_handle = 2;
    network_envelope::seat_handle = 1;
    network_envelope::sequence = 1;
    // Both payload words count although the first stays 0: the count says how many words belong to
    // the payload, not how many are non-zero.
    network_envelope::payload_count = 2;
    network_envelope::payload_words[1] = 2;
    ASSERT_EQ(shell::envelope_encode_bytes(), 0);
    EXPECT_EQ(outbound_hex(),
              "4d45544500000001000000030000000000000000000000010000000100000001000000020000000100000001"
              "0000000000000000000000020000000000000000000000000000000000000000000000020000000000000000"
              "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
              "0000000058d4e82b00000024");
}

// The two directions treat an unknown kind differently. On the way out 9 and -1 become 7, while on
// the way in 8 and -3 become 0.
TEST_F(EnvelopeCodecTest, KindTravelsThroughTheWireMapping) {
    struct Case {
        int32_t kind, wire;
    } cases[] = {{0, 0}, {3, 3}, {6, 6}, {7, 7}, {9, 7}, {-1, 7}};
    for (const Case &c : cases) {
        shell::envelope_reset();
        network_envelope::kind = c.kind;
        // This stops at the 36 words without going on to bytes, so the mapped kind can be read
        // directly from word 2.
        ASSERT_EQ(shell::envelope_encode_words(), 0) << c.kind;
        EXPECT_EQ(network_envelope_wire_words[2], c.wire) << c.kind;
    }
    EXPECT_EQ(shell::envelope_kind_from_wire(0), 0);
    EXPECT_EQ(shell::envelope_kind_from_wire(7), 7);
    EXPECT_EQ(shell::envelope_kind_from_wire(8), 0);
    EXPECT_EQ(shell::envelope_kind_from_wire(-3), 0);
}

// Each case spoils a staged envelope; the encoder refuses it with the code of
// the first failing check, leaves the outbound bytes and clears the count.
TEST_F(EnvelopeCodecTest, FinaliseRefusesInCheckOrder) {
    namespace e = network_envelope;
    // Code 5 covers the payload: a count outside 0 to 16, or a non-zero word at or past the count.
    // Code 6 covers the ranges: a negative field, or a seat outside -1 to 7. The cases with two
    // faults fix the order: payload count first, then ranges, then stray words. Count -1 with game
    // -1 gives 5, yet seat 8 with a stray word gives 6.
    struct Case {
        const char *name;
        std::function<void()> spoil;
        int32_t code;
    } cases[] = {
        {"payload count 17", [] { e::payload_count = 17; }, 5},
        {"payload count -1 before a negative game", [] { e::payload_count = -1, e::game_id = -1; }, 5},
        {"game", [] { e::game_id = -1; }, 6},
        {"pack", [] { e::pack_id = -1; }, 6},
        {"rules", [] { e::rules_version = -1; }, 6},
        {"snapshot", [] { e::snapshot_version = -1; }, 6},
        {"epoch", [] { e::session_epoch = -1; }, 6},
        {"connection", [] { e::connection_handle = -1; }, 6},
        {"sequence", [] { e::sequence = -1; }, 6},
        {"ack", [] { e::ack = -1; }, 6},
        {"turn", [] { e::simulation_turn = -1; }, 6},
        {"chunk index", [] { e::chunk_index = -1; }, 6},
        {"chunk count", [] { e::chunk_count = -1; }, 6},
        {"revision", [] { e::authoritative_revision = -1; }, 6},
        {"seat 8", [] { e::seat_handle = 8; }, 6},
        {"seat -2", [] { e::seat_handle = -2; }, 6},
        {"a range error before a stray word", [] { e::seat_handle = 8, e::payload_words[9] = 1; }, 6},
        {"stray payload word", [] { e::payload_count = 2, e::payload_words[5] = 1; }, 5},
        {"stray word with no payload", [] { e::payload_words[0] = -1; }, 5},
    };
    // The expected hex of an outbound buffer still holding the fill value 0x5A in its 144 bytes.
    std::string untouched;
    for (int i = 0; i < 144; ++i) untouched += "5a";
    for (const Case &c : cases) {
        fill_outbound(0x5A);
        shell::envelope_reset();
        // Set after the reset, which clears the count itself; a 0 afterwards can then come only
        // from the refusing encoder.
        network_envelope_wire_word_count = 36;
        c.spoil();
        EXPECT_EQ(shell::envelope_encode_bytes(), c.code) << c.name;
        EXPECT_EQ(network_envelope_wire_word_count, 0) << c.name;
        EXPECT_EQ(outbound_hex(), untouched) << c.name;
    }
}

// The hash and the payload words have no range check, so negative values must pass. With a count
// of 16 no word lies past the payload, and the last one, word 18 + 15 = 33, holds -1 - 15 = -16.
TEST_F(EnvelopeCodecTest, AnyHashAndPayloadValuesEncode) {
    shell::envelope_reset();
    network_envelope::authoritative_hash = -123456;
    network_envelope::payload_count = 16;
    for (int32_t i = 0; i < 16; ++i) network_envelope::payload_words[i] = -1 - i;
    EXPECT_EQ(shell::envelope_encode_bytes(), 0);
    EXPECT_EQ(outbound_words()[17], -123456);
    EXPECT_EQ(outbound_words()[33], -16);
}

// The put and get functions take byte offsets that need not be multiples of four, and treat each
// of the four bytes separately at the buffer's ends.
TEST_F(EnvelopeCodecTest, BigEndianWordsAtAnyOffset) {
    fill_outbound(0);
    // Offset 140 is the last place where a whole word fits, and its hex starts at digit 280. The
    // top bit is set, so the value is negative as an int32_t and its bytes must still come out
    // unchanged.
    shell::envelope_put_be_word(static_cast<int32_t>(0x80FF0102), 140);
    EXPECT_EQ(outbound_hex().substr(280), "80ff0102");
    // Positions past the buffer are skipped, not written elsewhere.
    shell::envelope_put_be_word(0x01020304, 142);
    // At offset 142 only 01 and 02 fall inside the buffer, onto bytes that already hold 01 and 02,
    // so the tail reads the same.
    EXPECT_EQ(outbound_hex().substr(280), "80ff0102");
    shell::envelope_put_be_word(0x01020304, -2);
    // At offset -2 the bytes 01 and 02 fall before the buffer and are skipped; 03 and 04 land on
    // bytes 0 and 1.
    EXPECT_EQ(outbound_hex().substr(0, 4), "0304");

    // With each byte equal to its index, the result shows which positions were read. Positions
    // outside the buffer read as 0: offset 142 gives 8E 8F 00 00, and offset -1 gives 00 00 01 02.
    for (int32_t i = 0; i < 144; ++i) network_session_event_bytes[i] = i;
    EXPECT_EQ(shell::envelope_get_be_word(0), 0x00010203);
    EXPECT_EQ(shell::envelope_get_be_word(142), static_cast<int32_t>(0x8E8F0000));
    EXPECT_EQ(shell::envelope_get_be_word(-1), 0x000102);
    // A first byte of 255 sets the sign bit, so the word must come back negative with its other
    // bytes intact.
    network_session_event_bytes[0] = 255;
    EXPECT_EQ(shell::envelope_get_be_word(0), static_cast<int32_t>(0xFF010203));
}

// The identity words of a message to a phone come from the registry and the
// session; a game the registry does not hold cannot be encoded.
TEST_F(EnvelopeCodecTest, IdentityWordsFollowTheRegistry) {
    // The registry must be filled before the identity is set, as pack, rules and snapshot are
    // looked up there.
    game_registry_register_games();
    session::session_epoch = 4;
    // The game passed in decides the words, not the selected one: with game 10 selected, passing 0
    // still gives the room's rules 1 and snapshot 1 instead of 2 and 3. Game 15 gets pack -1,
    // which the encoder's range check then refuses with 6.
    struct Case {
        int32_t selected, game, pack, rules, snapshot, code;
    } cases[] = {
        {0, 0, 0, 1, 1, 0},     // the room
        {10, 10, 0, 2, 3, 0},   // overhead rally
        {10, 0, 0, 1, 1, 0},    // the room view while rally is selected
        {6, 6, 0, 1, 2, 0},     // word match
        {15, 15, -1, 0, 0, 6},  // a catalog entry: no pack, not sent
    };
    for (const Case &c : cases) {
        selected_game = c.selected;
        shell::envelope_reset();
        shell::envelope_set_identity(c.game, 9, 3);
        EXPECT_EQ(network_envelope::game_id, c.game) << c.game;
        EXPECT_EQ(network_envelope::pack_id, c.pack) << c.game;
        EXPECT_EQ(network_envelope::rules_version, c.rules) << c.game;
        EXPECT_EQ(network_envelope::snapshot_version, c.snapshot) << c.game;
        // The epoch is not an argument; it is taken from the session, set to 4 above. The 9 and
        // the 3 are passed straight through as connection and seat.
        EXPECT_EQ(network_envelope::session_epoch, 4);
        EXPECT_EQ(network_envelope::connection_handle, 9);
        EXPECT_EQ(network_envelope::seat_handle, 3);
        EXPECT_EQ(shell::envelope_encode_bytes(), c.code) << c.game;
    }
}

using EnvelopeDecodeTest = GuestCoreTest;

// The checksum is the one that the staged phone join with epoch 1 produces, so encoder and decoder
// agree on it. It is checked twice: as it arrived in word 34, and as recomputed from the decoded
// record.
TEST_F(EnvelopeDecodeTest, ArrivingJoinDecodesIntoTheRecord) {
    put_event_words(first_join_words());
    ASSERT_EQ(shell::envelope_decode_bytes(144), 0);
    EXPECT_EQ(network_envelope_wire_word_count, 36);
    EXPECT_EQ(network_decoded_envelope::kind, 1);
    EXPECT_EQ(network_decoded_envelope::seat_handle, -1);
    EXPECT_EQ(network_decoded_envelope::session_epoch, 1);
    EXPECT_EQ(network_decoded_envelope::checksum, static_cast<int32_t>(0x16a1776d));
    EXPECT_EQ(shell::decoded_envelope_checksum(), static_cast<int32_t>(0x16a1776d));
}

// Each case changes words of a valid join; `reseal` recomputes the checksum
// so that the check under test is the first to fail.
TEST_F(EnvelopeDecodeTest, FirstFailingCheckDecides) {
    // Codes: 1 magic, 2 version, 3 word count, 4 kind, 5 payload, 6 ranges, 7 checksum, 0
    // accepted. The kind is judged before the magic, and the checksum after the stray words. Word
    // indices: 2 kind, 9 seat, 13 payload count, 18 to 33 payload, 34 checksum, 35 word count. A
    // negative ack, game or pack is accepted here, though the encoder refuses all three.
    struct Case {
        const char *name;
        std::function<void(EnvelopeWords &)> spoil;
        bool reseal;
        int32_t code;
    } cases[] = {
        {"kind 9 before a bad magic", [](EnvelopeWords &w) { w[2] = 9, w[0] = 1; }, true, 4},
        {"kind 8", [](EnvelopeWords &w) { w[2] = 8; }, true, 4},
        {"kind read unsigned", [](EnvelopeWords &w) { w[2] = -1; }, true, 4},
        {"bad magic before version", [](EnvelopeWords &w) { w[0] = 0x4D455446, w[1] = 2; }, true, 1},
        {"version 2", [](EnvelopeWords &w) { w[1] = 2; }, true, 2},
        {"word count 35", [](EnvelopeWords &w) { w[35] = 35; }, true, 3},
        {"payload count 17 before a bad seat", [](EnvelopeWords &w) { w[13] = 17, w[9] = 8; }, true, 5},
        {"payload count -1", [](EnvelopeWords &w) { w[13] = -1; }, true, 5},
        {"seat 8", [](EnvelopeWords &w) { w[9] = 8; }, true, 6},
        {"seat -2", [](EnvelopeWords &w) { w[9] = -2; }, true, 6},
        {"negative epoch", [](EnvelopeWords &w) { w[7] = -1; }, true, 6},
        {"negative sequence", [](EnvelopeWords &w) { w[10] = -1; }, true, 6},
        {"negative chunk index", [](EnvelopeWords &w) { w[14] = -1; }, true, 6},
        {"negative chunk count", [](EnvelopeWords &w) { w[15] = -1; }, true, 6},
        {"bad seat before a stray word", [](EnvelopeWords &w) { w[9] = 8, w[18 + 5] = 1; }, true, 6},
        {"count 2 with word 5 set", [](EnvelopeWords &w) { w[13] = 2, w[18 + 5] = 1; }, true, 5},
        {"stray word before a bad checksum", [](EnvelopeWords &w) { w[18 + 15] = 1; }, false, 5},
        {"bad checksum", [](EnvelopeWords &w) { w[34] ^= 1; }, false, 7},
        {"unsealed change", [](EnvelopeWords &w) { w[10] = 2; }, false, 7},
        {"negative authoritative hash", [](EnvelopeWords &w) { w[17] = -5; }, true, 0},
        {"negative ack", [](EnvelopeWords &w) { w[11] = -1; }, true, 0},
        {"negative game, left to the room", [](EnvelopeWords &w) { w[3] = -7, w[4] = -1; }, true, 0},
        {"kind 7", [](EnvelopeWords &w) { w[2] = 7; }, true, 0},
        {"kind 0", [](EnvelopeWords &w) { w[2] = 0; }, true, 0},
        {"full payload", [](EnvelopeWords &w) { w[13] = 16, w[18 + 15] = -9; }, true, 0},
    };
    for (const Case &c : cases) {
        // A fresh copy per case keeps one case's damage out of the next.
        EnvelopeWords words = first_join_words();
        c.spoil(words);
        // Without resealing, a changed word also leaves the checksum wrong. The stray word in 18 +
        // 15 relies on that: it must yield 5 although 7 would apply as well.
        if (c.reseal) reseal(words);
        put_event_words(words);
        EXPECT_EQ(shell::envelope_decode_bytes(144), c.code) << c.name;
        // The record holds what arrived, whatever the verdict.
        EXPECT_EQ(network_decoded_envelope::seat_handle, words[9]) << c.name;
        // A refused envelope still overwrites the decoded record, so code that reads the record
        // has to go by the returned code first.
        EXPECT_EQ(network_decoded_envelope::checksum, words[34]) << c.name;
        EXPECT_EQ(network_decoded_envelope::payload_words[15], words[33]) << c.name;
    }
}

// The same ack of -1 passes the decoder but is refused by the encoder's range check, so a decoded
// record cannot be assumed to be encodable again.
TEST_F(EnvelopeDecodeTest, NegativeAckDecodesButDoesNotEncode) {
    EnvelopeWords words = first_join_words();
    words[11] = -1;
    reseal(words);
    put_event_words(words);
    ASSERT_EQ(shell::envelope_decode_bytes(144), 0);
    EXPECT_EQ(network_decoded_envelope::ack, -1);
    // Staging resets the outgoing record, leaving the ack as the one value the encoder can object
    // to.
    stage_phone_join(1);
    network_envelope::ack = -1;
    EXPECT_EQ(shell::envelope_finalise(), 6);
}

// A wrong length is refused with 3 before anything is stored, unlike the later checks, which leave
// the arrived values in the record. The event bytes hold a valid join, so the length alone is at
// fault, even at 288, twice the right size.
TEST_F(EnvelopeDecodeTest, WrongLengthTouchesNothing) {
    put_event_words(first_join_words());
    // Recognisable values in the words, the count and the decoded kind would expose a partial
    // write.
    for (int32_t i = 0; i < 36; ++i) network_envelope_wire_words[i] = 1000 + i;
    network_envelope_wire_word_count = 7;
    network_decoded_envelope::kind = 42;
    for (int32_t length : {143, 145, 0, -144, 288}) {
        EXPECT_EQ(shell::envelope_decode_bytes(length), 3) << length;
        EXPECT_EQ(network_envelope_wire_word_count, 7) << length;
        for (int32_t i = 0; i < 36; ++i) EXPECT_EQ(network_envelope_wire_words[i], 1000 + i) << length;
        EXPECT_EQ(network_decoded_envelope::kind, 42) << length;
    }
}

// The word-level decoder works on the wire words that the byte-level call left behind. They stay
// valid throughout, so the 3 comes from the count alone, and restoring 36 makes the same words
// decode again.
TEST_F(EnvelopeDecodeTest, WireWordCountIsCheckedFirst) {
    put_event_words(first_join_words());
    ASSERT_EQ(shell::envelope_decode_bytes(144), 0);
    network_envelope_wire_word_count = 0;
    EXPECT_EQ(shell::envelope_decode(), 3);
    network_envelope_wire_word_count = 36;
    EXPECT_EQ(shell::envelope_decode(), 0);
}

using EnvelopeRoundTripTest = GuestCoreTest;

// Random envelopes that the encoder accepts, through the 144 bytes and back:
// every field survives, and a single flipped bit never decodes as valid.
TEST_F(EnvelopeRoundTripTest, EncodedEnvelopesDecodeFieldForField) {
    namespace e = network_envelope;
    namespace d = network_decoded_envelope;
    // The fixed seed gives the same envelopes on each run, so a failing round number can be
    // reproduced.
    std::mt19937 rng(20261214);
    auto any = [&rng] { return static_cast<int32_t>(rng()); };
    // A shift of 1 to 31 always clears the sign bit, as the range checks require, and spreads the
    // sizes: a shift of 1 leaves up to 31 bits, a shift of 31 leaves 0 or 1.
    auto non_negative = [&rng] { return static_cast<int32_t>(rng() >> (1 + rng() % 31)); };
    for (int round = 0; round < 500; ++round) {
        // Needed in each round: a shorter payload than the last one would otherwise leave old
        // words past its count, and the encoder would refuse them with 5.
        shell::envelope_reset();
        // Kinds 0 to 7 travel unchanged; a larger one would be sent as 7 and fail the comparison
        // below.
        e::kind = static_cast<int32_t>(rng() % 8);
        e::game_id = non_negative();
        e::pack_id = non_negative();
        e::rules_version = non_negative();
        e::snapshot_version = non_negative();
        e::session_epoch = non_negative();
        e::connection_handle = non_negative();
        // The remainder 0 to 8 less one gives -1 to 7, the whole range of seats that the encoder
        // accepts.
        e::seat_handle = static_cast<int32_t>(rng() % 9) - 1;
        e::sequence = non_negative();
        e::ack = non_negative();
        e::simulation_turn = non_negative();
        e::chunk_index = non_negative();
        e::chunk_count = non_negative();
        e::authoritative_revision = non_negative();
        e::authoritative_hash = any();
        // Gives 0 to 16, so both the empty and the full payload can occur.
        e::payload_count = static_cast<int32_t>(rng() % 17);
        for (int32_t i = 0; i < e::payload_count; ++i) e::payload_words[i] = any();
        ASSERT_EQ(shell::envelope_encode_bytes(), 0) << round;
        // Stands in for the network: the sent bytes become the received ones, element by element.
        for (int32_t i = 0; i < 144; ++i) network_session_event_bytes[i] = network_session_outbound_bytes[i];
        ASSERT_EQ(shell::envelope_decode_bytes(144), 0) << round;
        // Listed in wire order, so a reported field number up to 17 is also the word's index; 18
        // is the checksum, word 34, and 19 the word count, word 35.
        const int32_t staged[] = {e::magic,
                                  e::version,
                                  e::kind,
                                  e::game_id,
                                  e::pack_id,
                                  e::rules_version,
                                  e::snapshot_version,
                                  e::session_epoch,
                                  e::connection_handle,
                                  e::seat_handle,
                                  e::sequence,
                                  e::ack,
                                  e::simulation_turn,
                                  e::payload_count,
                                  e::chunk_index,
                                  e::chunk_count,
                                  e::authoritative_revision,
                                  e::authoritative_hash,
                                  e::checksum,
                                  e::word_count};
        // Must keep the same order and length as the staged list, since the two are compared by
        // index.
        const int32_t decoded[] = {d::magic,
                                   d::version,
                                   d::kind,
                                   d::game_id,
                                   d::pack_id,
                                   d::rules_version,
                                   d::snapshot_version,
                                   d::session_epoch,
                                   d::connection_handle,
                                   d::seat_handle,
                                   d::sequence,
                                   d::ack,
                                   d::simulation_turn,
                                   d::payload_count,
                                   d::chunk_index,
                                   d::chunk_count,
                                   d::authoritative_revision,
                                   d::authoritative_hash,
                                   d::checksum,
                                   d::word_count};
        for (size_t f = 0; f < std::size(staged); ++f) ASSERT_EQ(decoded[f], staged[f]) << round << " field " << f;
        // Compares all 16 words, not just those within the count, so the unused ones must come
        // back as 0 too.
        for (int32_t i = 0; i < 16; ++i) ASSERT_EQ(d::payload_words[i], e::payload_words[i]) << round;

        // Picks one of 1152 bits; bit 1151, for example, is bit 7 of byte 143. The exclusive or
        // flips it and keeps the element within 0 to 255.
        int32_t bit = static_cast<int32_t>(rng() % (144 * 8));
        network_session_event_bytes[bit / 8] ^= 1 << (bit % 8);
        // Any refusal will do, since the code depends on the word hit: a flip in the magic gives
        // 1, one in the hash 7. The damage does not carry over, because the next round copies all
        // 144 bytes again.
        EXPECT_NE(shell::envelope_decode_bytes(144), 0) << round << " bit " << bit;
    }
}

}  // namespace
}  // namespace guest_test
