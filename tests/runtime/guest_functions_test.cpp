/*
 * Checks how array cells, lengths, texts and record fields are reached through hashed keys. The
 * tests bind local C++ storage or register literals under a key, call the guest functions, then
 * compare the returned value with the storage or registration behind it. The fixture empties the
 * store around each test, so array counts start from zero and no binding to a test's locals
 * carries over to the next. A write under an unknown key makes an array held by the runtime, which
 * grows on demand, while a bound array keeps its size and drops what does not fit.
 */
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "key_store_fixture.h"
#include "runtime/guest_functions.h"

namespace {

// Owns a text returned by aot_text_of_key.
std::string take_text(char *text) {
    // A null result gets a marker of its own, so a refused key can be told apart from a text of
    // length zero.
    if (text == nullptr) return "<none>";
    std::string copy(text);
    // The buffer belongs to the caller and comes from the C heap, so it is released with free(),
    // and not before the copy is made.
    free(text);
    return copy;
}

// Returns the first registration in table order with this state key, whatever its field or element
// kind, or null. It does not look for a second match, so use it with keys that hold a single
// array.
const ArrayRegistration *only_array(uint32_t state_key) {
    for (size_t i = 0; i < key_store_array_count(); i++) {
        if (key_store_array_at(i)->state_key == state_key) return key_store_array_at(i);
    }
    return nullptr;
}

}  // namespace

TEST_F(KeyStoreTest, IntArraySetOnUnknownKeyGrowsARuntimeArrayExactly) {
    // Index 9 needs ten cells, and the array grows to exactly index + 1 without rounding up. The
    // nine cells skipped over must read as 0.
    aot_int_array_set(key("scratch"), 0, 9, 42);
    const ArrayRegistration *a = only_array(key("scratch"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->bound, 0u);
    EXPECT_EQ(a->element_kind, static_cast<uint32_t>(KEY_STORE_ELEMENT_I32));
    EXPECT_EQ(a->capacity, 10u);
    for (int i = 0; i < 9; i++) EXPECT_EQ(aot_int_array_get(key("scratch"), 0, i), 0) << i;
    EXPECT_EQ(aot_int_array_get(key("scratch"), 0, 9), 42);
    aot_int_array_set(key("scratch"), 0, 3, 7);
    EXPECT_EQ(a->capacity, 10u);  // never shrinks
    EXPECT_EQ(aot_int_array_get(key("scratch"), 0, 3), 7);
}

TEST_F(KeyStoreTest, RuntimeArraysStopAtOneMebiElement) {
    // 1048576 is 2^20, one past the last index allowed. The registration is made before the limit
    // stops the growth, which leaves an array of capacity 0 that a later write within the limit
    // can still grow.
    aot_int_array_set(key("big"), 0, 1048576, 1);
    EXPECT_EQ(key_store_array_count(), 1u);  // created, but the write is dropped
    EXPECT_EQ(only_array(key("big"))->capacity, 0u);
    aot_int_array_set(key("big"), 0, 1048575, 5);
    EXPECT_EQ(only_array(key("big"))->capacity, 1048576u);
    EXPECT_EQ(aot_int_array_get(key("big"), 0, 1048575), 5);
    aot_f32_array_set(key("bigf"), 0, 1048576, 1.0f);
    EXPECT_EQ(only_array(key("bigf"))->capacity, 0u);
}

TEST_F(KeyStoreTest, NegativeIndicesReadZeroAndWriteNothing) {
    int32_t cells[2] = {3, 4};
    aot_bind_i32_array(key("a"), 0, cells, 2);
    EXPECT_EQ(aot_int_array_get(key("a"), 0, -1), 0);
    aot_int_array_set(key("a"), 0, -1, 9);
    // Neither "b" nor "c" exists yet. A negative index is refused before an array is created, so
    // the count stays at the one bound array; an index that is too large does leave an empty
    // registration behind.
    aot_int_array_set(key("b"), 0, -1, 9);
    aot_f32_array_set(key("c"), 0, -1, 9.0f);
    EXPECT_EQ(key_store_array_count(), 1u);
    EXPECT_EQ(cells[0], 3);
}

TEST_F(KeyStoreTest, BoundArraysDropWritesPastTheirCapacity) {
    // The storage has one cell more than is bound, so a stray write would show up in cells[2]
    // instead of damaging other memory.
    int32_t cells[3] = {};
    aot_bind_i32_array(key("a"), 0, cells, 2);  // cells[2] lies outside the binding
    aot_int_array_set(key("a"), 0, 2, 9);
    EXPECT_EQ(cells[2], 0);
    // Bound storage belongs to the guest and cannot be grown, unlike an array held by the runtime.
    EXPECT_EQ(only_array(key("a"))->capacity, 2u);
    EXPECT_EQ(aot_int_array_get(key("a"), 0, 2), 0);
}

TEST_F(KeyStoreTest, ByteAndShortArraysKeepTheLowBits) {
    uint8_t bytes[4] = {};
    aot_bind_u8_array(key("bytes"), 0, bytes, 4);
    // 300 is 256 + 44, so the low eight bits leave 44.
    aot_int_array_set(key("bytes"), 0, 1, 300);
    EXPECT_EQ(bytes[1], 44);
    EXPECT_EQ(aot_int_array_get(key("bytes"), 0, 1), 44);
    aot_int_array_set(key("bytes"), 0, 2, -1);
    EXPECT_EQ(aot_int_array_get(key("bytes"), 0, 2), 255);  // zero-extended
    aot_int_array_set(key("bytes"), 0, 4, 1);               // past the end: dropped
    // The dropped write did not make a separate i32 array under the same key either.
    EXPECT_EQ(key_store_array_count(), 1u);

    uint16_t shorts[2] = {};
    key_store_bind_array(key("shorts"), 0, KEY_STORE_ELEMENT_U16, shorts, 2);
    // No i32 or byte array has this key, so the write reaches the 16-bit one, where 70000 wraps to
    // 4464.
    aot_int_array_set(key("shorts"), 0, 0, 70000);
    EXPECT_EQ(shorts[0], 70000 - 65536);
    EXPECT_EQ(aot_int_array_get(key("shorts"), 0, 0), 70000 - 65536);
}

TEST_F(KeyStoreTest, IntegerReadsFallBackFromI32ToBytesToShorts) {
    // The lengths 1, 3 and 5 make the index pick the kind: 0 lies in each of the three arrays, 2
    // is past the words, 4 is past the bytes as well, and 5 is outside them all.
    int32_t words[1] = {11};
    uint8_t bytes[3] = {21, 22, 23};
    uint16_t shorts[5] = {31, 32, 33, 34, 35};
    aot_bind_i32_array(key("mixed"), 0, words, 1);
    aot_bind_u8_array(key("mixed"), 0, bytes, 3);
    key_store_bind_array(key("mixed"), 0, KEY_STORE_ELEMENT_U16, shorts, 5);
    EXPECT_EQ(aot_int_array_get(key("mixed"), 0, 0), 11);  // the i32 array answers first
    EXPECT_EQ(aot_int_array_get(key("mixed"), 0, 2), 23);  // out of its range: the bytes
    EXPECT_EQ(aot_int_array_get(key("mixed"), 0, 4), 35);  // then the shorts
    EXPECT_EQ(aot_int_array_get(key("mixed"), 0, 5), 0);
    // A write goes to the first kind that exists; the others are not tried.
    aot_int_array_set(key("mixed"), 0, 2, 99);
    // The i32 array exists but ends at index 0, so the write to index 2 is lost, although a read
    // of that index is answered by the bytes.
    EXPECT_EQ(bytes[2], 23);
}

TEST_F(KeyStoreTest, F32ArraySetCreatesAndGrowsARuntimeArray) {
    // The array is keyed by state and field together, and index 3 gives it four cells.
    aot_f32_array_set(key("floats"), key("x"), 3, 2.5f);
    const ArrayRegistration *a = only_array(key("floats"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->field_key, key("x"));
    EXPECT_EQ(a->capacity, 4u);
    EXPECT_EQ(static_cast<const float *>(a->data)[3], 2.5f);
    EXPECT_EQ(static_cast<const float *>(a->data)[0], 0.0f);
}

TEST_F(KeyStoreTest, LengthQueryPrefersCompanionsThenLiterals) {
    int32_t length = 3, max_length = 768;
    aot_bind_i32_scalar(talvex::fnv1a("host_i32.length"), &length);
    aot_bind_i32_scalar(talvex::fnv1a("host_i32.max_length"), &max_length);
    // The query receives a hash, not a name. The companion is found by continuing that hash over
    // ".length" or ".max_length", which gives the same key as hashing the full name.
    EXPECT_EQ(aot_length_query(key("host_i32"), AOT_LENGTH), 3);
    EXPECT_EQ(aot_length_query(key("host_i32"), AOT_MAX_LENGTH), 768);
    EXPECT_EQ(aot_length_query(key("host_i32"), AOT_CHAR_LENGTH), 0);
    EXPECT_EQ(aot_length_query(key("host_i32"), 4), 0);

    // Five letters, the second two bytes long.
    const char *text = "h\xC3\xA9llo";
    aot_register_literal(talvex::fnv1a(text), text);
    // The bytes are 1 + 2 + 3 = 6. A literal has no separate maximum, so both byte lengths agree,
    // while the character length counts the two-byte letter once.
    EXPECT_EQ(aot_length_query(talvex::fnv1a(text), AOT_LENGTH), 6);
    EXPECT_EQ(aot_length_query(talvex::fnv1a(text), AOT_MAX_LENGTH), 6);
    EXPECT_EQ(aot_length_query(talvex::fnv1a(text), AOT_CHAR_LENGTH), 5);
    EXPECT_EQ(aot_length_query(talvex::fnv1a(text), 0), 0);

    // A lead byte with nothing after it still counts as one character, and the count must not step
    // over the terminating zero.
    aot_register_literal(key("lone"), "\xC0");
    EXPECT_EQ(aot_length_query(key("lone"), AOT_CHAR_LENGTH), 1);
    aot_register_literal(key("none"), nullptr);
    EXPECT_EQ(aot_length_query(key("none"), AOT_LENGTH), 0);
    EXPECT_EQ(aot_length_query(key("missing"), AOT_LENGTH), 0);
}

TEST_F(KeyStoreTest, TextOfKeyReadsByteArraysUpToTheirLength) {
    uint8_t bytes[4] = {72, 105, 0, 0};
    int32_t length = 3;
    aot_bind_u8_array(key("name"), 0, bytes, 4);
    aot_bind_i32_scalar(talvex::fnv1a("name.length"), &length);
    // Length 3 takes in bytes[2], which is 0. The text is refused as a whole, not cut short to
    // "Hi".
    EXPECT_EQ(take_text(aot_text_of_key(key("name"))), "<none>");  // a 0 inside the length
    bytes[2] = 33;
    EXPECT_EQ(take_text(aot_text_of_key(key("name"))), "Hi!");
    // Zero is a valid length and gives an empty text, unlike the lengths 5 and -1 below, which
    // give null.
    length = 0;
    EXPECT_EQ(take_text(aot_text_of_key(key("name"))), "");
    length = 5;
    EXPECT_EQ(take_text(aot_text_of_key(key("name"))), "<none>");  // above the capacity
    length = -1;
    EXPECT_EQ(take_text(aot_text_of_key(key("name"))), "<none>");
}

TEST_F(KeyStoreTest, TextOfKeyRefusesIntegerArrayValuesAboveAByte) {
    int32_t words[2] = {65, 256};
    aot_bind_i32_array(key("w"), 0, words, 2);
    // This length is held by the runtime and not bound to a guest variable; the text lookup
    // accepts either.
    aot_i32_set(talvex::fnv1a("w.length"), 2);
    // 256 does not fit in a byte, and the text is refused instead of keeping the low bits as a
    // write to a byte array does.
    EXPECT_EQ(take_text(aot_text_of_key(key("w"))), "<none>");
    words[1] = 66;
    EXPECT_EQ(take_text(aot_text_of_key(key("w"))), "AB");
    // Without a ".length" companion the text is empty.
    int32_t other[1] = {67};
    aot_bind_i32_array(key("other"), 0, other, 1);
    EXPECT_EQ(take_text(aot_text_of_key(key("other"))), "");
}

TEST_F(KeyStoreTest, TextOfKeyFallsBackToTheLiteralTable) {
    aot_register_literal(key("Pick a game"), "Pick a game");
    EXPECT_EQ(take_text(aot_text_of_key(key("Pick a game"))), "Pick a game");
    EXPECT_EQ(take_text(aot_text_of_key(key("unknown"))), "<none>");
    // A literal registered with a null text gives the same null result as an unknown key.
    aot_register_literal(key("empty"), nullptr);
    EXPECT_EQ(take_text(aot_text_of_key(key("empty"))), "<none>");
}

TEST_F(KeyStoreTest, CopyLiteralWritesBytesAndZerosPastTheText) {
    aot_register_literal(key("abc"), "abc");
    // The arguments are destination key and offset, source key and offset, then the count. Source
    // positions 1 to 5 of "abc" give 'b' (98), 'c' (99) and three zeros past the end, and the
    // unknown destination grows to five cells.
    guest_copy_literal(key("dst"), 0, key("abc"), 1, 5);
    const int32_t expected[5] = {98, 99, 0, 0, 0};
    for (int i = 0; i < 5; i++) EXPECT_EQ(aot_int_array_get(key("dst"), 0, i), expected[i]) << i;
    EXPECT_EQ(only_array(key("dst"))->capacity, 5u);

    uint8_t bytes[4] = {9, 9, 9, 9};
    aot_bind_u8_array(key("gfx"), 0, bytes, 4);
    // Source position -1 reads as 0 and position 0 as 'a'. Destination positions 4 and 5 lie past
    // the four bound bytes.
    guest_copy_literal(key("gfx"), 2, key("abc"), -1, 4);  // 0, 'a' fit; the rest is dropped
    EXPECT_EQ(bytes[2], 0);
    EXPECT_EQ(bytes[3], 'a');
    // A count of zero leaves the destination untouched.
    guest_copy_literal(key("gfx"), 0, key("abc"), 0, 0);
    EXPECT_EQ(bytes[0], 9);
}

TEST_F(KeyStoreTest, CopyFromAnArrayReadsEverythingBeforeWriting) {
    int32_t cells[6] = {1, 2, 3, 4, 0, 0};
    aot_bind_i32_array(key("a"), 0, cells, 6);
    // Copying cell by cell in ascending order would read cells already overwritten and spread the
    // first value: 1, 1, 1, 1, 1, 0.
    guest_copy_literal(key("a"), 1, key("a"), 0, 4);  // overlapping, moving up
    const int32_t expected[6] = {1, 1, 2, 3, 4, 0};
    for (int i = 0; i < 6; i++) EXPECT_EQ(cells[i], expected[i]) << i;

    // A source array takes precedence over a literal of the same key, and a
    // source with neither copies zeros.
    aot_register_literal(key("a"), "zzzz");
    guest_copy_literal(key("b"), 0, key("a"), 0, 2);
    // After the overlapping copy cells[1] is 1; the literal would have given 'z', which is 122.
    EXPECT_EQ(aot_int_array_get(key("b"), 0, 1), 1);
    guest_copy_literal(key("b"), 0, key("nothing"), 0, 2);
    // This cell held 1 from the copy before, so the 0 shows that zeros are really written and not
    // skipped.
    EXPECT_EQ(aot_int_array_get(key("b"), 0, 1), 0);
}

TEST_F(KeyStoreTest, CopyPositionsSaturateInsteadOfWrapping) {
    aot_register_literal(key("xy"), "xy");
    // Offsets near the top of the range must not wrap to small positions.
    guest_copy_literal(key("dst"), INT32_MAX - 1, key("xy"), 0, 4);
    // The first two positions are far above the limit for runtime arrays, and the next two would
    // pass INT32_MAX. Nothing may land at the start of the array.
    EXPECT_EQ(aot_int_array_get(key("dst"), 0, 0), 0);
    EXPECT_EQ(aot_int_array_get(key("dst"), 0, 1), 0);
}

TEST_F(KeyStoreTest, RecordFieldReadsScalarsOrColumns) {
    int32_t sprite_ref = 77;
    int32_t column[4] = {0, 0, 0, 55};
    aot_bind_i32_scalar(talvex::fnv1a("kit.art.backdrop.sprite_ref"), &sprite_ref);
    aot_bind_i32_array(key("records"), key("sprite_ref"), column, 4);
    // A negative index selects the scalar whose key continues the record's key over "." and the
    // field name. An index from 0 up selects a cell of the column array keyed by record and field,
    // and one past its end reads 0.
    EXPECT_EQ(aot_record_field_i32(key("kit.art.backdrop"), -1, "sprite_ref"), 77);
    EXPECT_EQ(aot_record_field_i32(key("records"), 3, "sprite_ref"), 55);
    EXPECT_EQ(aot_record_field_i32(key("records"), 4, "sprite_ref"), 0);
}
