/*
 * Checks the hash that turns names into keys, and the tables of scalars, arrays and literals that
 * are searched by those keys. The tests register entries, then compare lookups, counts, capacities
 * and table positions. Scalars and arrays may be bound to guest memory or held by the runtime, and
 * a later binding takes over the existing registration. The scalar and literal tables double when
 * full, while the array table stops at 512 and reports a failure that lasts until aot_reset().
 */
#include <string>
#include <vector>

#include "key_store_fixture.h"
#include "runtime/guest_functions.h"

TEST(StateKeyTest, HashesNamesTextsAndContinuations) {
    // Hashing no bytes leaves the 32-bit FNV-1a starting value, which is why a hash can be
    // continued from an earlier result.
    static_assert(talvex::fnv1a("") == 0x811C9DC5u);
    static_assert(talvex::fnv1a("app.lobby") == 0xA6C2DDCEu);
    static_assert(talvex::fnv1a("runtime_host_frame") == 0xBB7881A8u);
    // A nested name's key is its parent's key continued over "." and the field.
    static_assert(talvex::fnv1a_continue(talvex::fnv1a_continue(talvex::fnv1a("app"), "."), "lobby") ==
                  talvex::fnv1a("app.lobby"));
    // The suffix may be added in one piece or in several: the hash depends on the sequence of
    // bytes, not on how it is split.
    static_assert(talvex::fnv1a_continue(talvex::fnv1a("host_i32"), ".length") == talvex::fnv1a("host_i32.length"));
    // Bytes above 0x7F hash as unsigned bytes.
    EXPECT_EQ(talvex::fnv1a("\xC3\xA9"), ((((0x811C9DC5u ^ 0xC3u) * 16777619u) ^ 0xA9u) * 16777619u));
}

TEST_F(KeyStoreTest, BoundScalarsReadAndWriteTheGuestGlobal) {
    int32_t lobby = 3;
    float scale = 1.5f;
    ASSERT_NE(aot_bind_i32_scalar(key("app.lobby"), &lobby), nullptr);
    ASSERT_NE(aot_bind_f32_scalar(key("scale"), &scale), nullptr);
    EXPECT_EQ(aot_i32_get(key("app.lobby")), 3);
    aot_i32_set(key("app.lobby"), -7);
    EXPECT_EQ(lobby, -7);
    aot_f32_set(key("scale"), 2.25f);
    EXPECT_EQ(scale, 2.25f);
    // One registration per kind: the f32 of a key is not its i32.
    EXPECT_EQ(aot_f32_get(key("app.lobby")), 0.0f);
    EXPECT_EQ(aot_i32_get(key("unknown")), 0);
    // The two reads that found nothing returned zero without adding a registration.
    EXPECT_EQ(key_store_scalar_count(), 2u);
}

TEST_F(KeyStoreTest, UnboundScalarsAreHeldByTheRuntimeUntilBound) {
    // One key holds two values here, an integer and a float, each with its own registration.
    aot_i32_set(key("held"), 41);
    aot_f32_set(key("held"), 0.5f);
    EXPECT_EQ(aot_i32_get(key("held")), 41);
    EXPECT_EQ(aot_f32_get(key("held")), 0.5f);
    EXPECT_EQ(key_store_scalar_count(), 2u);
    // Binding later points the same registration at the guest global.
    int32_t guest = 9;
    // The held value 41 is not carried into the guest variable: the next read gives the guest's 9.
    // The count stays at 2 because the registration is reused.
    ScalarRegistration *s = aot_bind_i32_scalar(key("held"), &guest);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->bound, 1u);
    EXPECT_EQ(aot_i32_get(key("held")), 9);
    EXPECT_EQ(key_store_scalar_count(), 2u);
}

TEST_F(KeyStoreTest, ScalarTableGrowsFrom2048ByDoublingWithoutMessage) {
    // No table is allocated until the first registration.
    EXPECT_EQ(key_store_scalar_capacity(), 0u);
    // 2049 is one more than the first capacity, so the last binding forces a single doubling to
    // 4096. The vector gets its full size up front, so the bound addresses stay valid.
    std::vector<int32_t> cells(2049);
    testing::internal::CaptureStderr();
    for (size_t i = 0; i < cells.size(); i++) {
        std::string name = "scalar_" + std::to_string(i);
        ASSERT_NE(aot_bind_i32_scalar(talvex::fnv1a(name), &cells[i]), nullptr);
        if (i == 0) {
            EXPECT_EQ(key_store_scalar_capacity(), 2048u);
        }
    }
    // Growth is normal operation and must neither print anything nor mark the bindings incomplete.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(key_store_scalar_capacity(), 4096u);
    EXPECT_EQ(key_store_scalar_count(), 2049u);
    EXPECT_EQ(aot_bindings_complete(), 1);
    // Registration order is kept across growth.
    EXPECT_EQ(key_store_scalar_at(2048)->state_key, talvex::fnv1a("scalar_2048"));
    EXPECT_EQ(key_store_scalar_at(0)->value.address, &cells[0]);
}

TEST_F(KeyStoreTest, The513thArrayIsAProvisioningFailureReportedOnce) {
    // One row more than the array table can hold.
    static int32_t data[513][2];
    testing::internal::CaptureStderr();
    for (int i = 0; i < 512; i++) aot_bind_i32_array(talvex::fnv1a("array_" + std::to_string(i)), 0, data[i], 2);
    EXPECT_EQ(aot_bindings_complete(), 1);
    aot_bind_i32_array(key("array_512"), 0, data[512], 2);
    // This write needs a new registration, so it meets the same limit. The exact comparison below
    // shows that the second failure adds no message.
    aot_int_array_set(key("another"), 0, 0, 1);  // also fails, silently
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Talvex mobile AOT could not provision array registration 513\n");
    // The flag covers the bindings as a whole: one failed array is enough to clear it, although
    // the 512 before it stay registered.
    EXPECT_EQ(aot_bindings_complete(), 0);
    EXPECT_EQ(key_store_array_count(), 512u);
    EXPECT_EQ(aot_int_array_get(key("another"), 0, 0), 0);
    // The reset clears the flag.
    aot_reset();
    EXPECT_EQ(aot_bindings_complete(), 1);
}

TEST_F(KeyStoreTest, ArrayBindingsAreKeyedByStateFieldAndKind) {
    int32_t enabled[4] = {1, 0, 1, 1};
    int32_t ids[4] = {5, 6, 7, 8};
    float xs[2] = {0.5f, 1.5f};
    aot_bind_i32_array(key("game_registry"), key("enabled"), enabled, 4);
    aot_bind_i32_array(key("game_registry"), key("game_id"), ids, 4);
    // Same state and field as the first binding but another element kind, so it adds a third
    // registration instead of replacing the integers.
    aot_bind_f32_array(key("game_registry"), key("enabled"), xs, 2);
    ASSERT_EQ(key_store_array_count(), 3u);
    EXPECT_EQ(aot_int_array_get(key("game_registry"), key("enabled"), 2), 1);
    EXPECT_EQ(aot_int_array_get(key("game_registry"), key("game_id"), 3), 8);
    // Not under the key of the dotted path.
    EXPECT_EQ(aot_int_array_get(key("game_registry.game_id"), 0, 3), 0);
    // Table positions follow the order of binding, so position 2 is the float array.
    const ArrayRegistration *f = key_store_array_at(2);
    EXPECT_EQ(f->element_kind, static_cast<uint32_t>(KEY_STORE_ELEMENT_F32));
    EXPECT_EQ(f->capacity, 2u);
    EXPECT_EQ(f->data, xs);
}

TEST_F(KeyStoreTest, BindingIgnoresMissingDataAndEmptyCapacity) {
    int32_t cells[2] = {};
    // Null data, capacity 0 and capacity -1 are each refused before a registration is made, so no
    // empty entry is left behind.
    aot_bind_i32_array(key("a"), 0, nullptr, 2);
    aot_bind_i32_array(key("a"), 0, cells, 0);
    aot_bind_i32_array(key("a"), 0, cells, -1);
    EXPECT_EQ(key_store_array_count(), 0u);
}

TEST_F(KeyStoreTest, BindingReplacesRuntimeHeldData) {
    aot_int_array_set(key("buffer"), 0, 5, 99);  // runtime-held, 6 elements
    ASSERT_EQ(key_store_array_count(), 1u);
    EXPECT_EQ(key_store_array_at(0)->bound, 0u);
    int32_t guest[3] = {7, 8, 9};
    aot_bind_i32_array(key("buffer"), 0, guest, 3);  // frees the runtime data (LSan would see a leak)
    ASSERT_EQ(key_store_array_count(), 1u);
    EXPECT_EQ(key_store_array_at(0)->bound, 1u);
    EXPECT_EQ(aot_int_array_get(key("buffer"), 0, 1), 8);
    // Index 5 lay inside the six cells the runtime held, but lies outside the three bound now. The
    // old 99 must not be reachable any more.
    EXPECT_EQ(aot_int_array_get(key("buffer"), 0, 5), 0);
}

TEST_F(KeyStoreTest, LiteralsAreReplacedByKeyAndClearedKeepingCapacity) {
    aot_register_literal(key("one"), "one");
    // The same key again replaces the text in its slot, so the count stays at 1.
    aot_register_literal(key("one"), "uno");
    ASSERT_EQ(key_store_literal_count(), 1u);
    EXPECT_STREQ(key_store_literal_at(0)->text, "uno");
    EXPECT_EQ(key_store_literal_at(0)->reserved, 0u);
    EXPECT_EQ(key_store_literal_capacity(), 512u);

    static std::vector<std::string> texts;
    texts.clear();
    for (int i = 0; i < 600; i++) texts.push_back("text " + std::to_string(i));
    for (const std::string &t : texts) aot_register_literal(talvex::fnv1a(t), t.c_str());
    // 600 new texts and the earlier "one" make 601, which passes 512 and doubles the table once.
    EXPECT_EQ(key_store_literal_count(), 601u);
    EXPECT_EQ(key_store_literal_capacity(), 1024u);

    aot_clear_literals();
    EXPECT_EQ(key_store_literal_count(), 0u);
    // Clearing keeps the allocated table for the next set of literals, whereas aot_reset() brings
    // the capacity back to 0.
    EXPECT_EQ(key_store_literal_capacity(), 1024u);
    EXPECT_EQ(key_store_find_literal(key("one")), nullptr);
}

TEST_F(KeyStoreTest, ResetForgetsEverythingButLeavesGuestDataAlone) {
    int32_t guest[2] = {4, 5};
    int32_t scalar = 6;
    aot_bind_i32_array(key("g"), 0, guest, 2);
    aot_bind_i32_scalar(key("s"), &scalar);
    // This array of 101 cells belongs to the runtime, so the reset has to release it, while the
    // guest's own array and scalar must keep their contents.
    aot_int_array_set(key("held"), 0, 100, 1);
    aot_register_literal(key("t"), "t");
    aot_reset();
    EXPECT_EQ(key_store_scalar_count(), 0u);
    EXPECT_EQ(key_store_scalar_capacity(), 0u);
    EXPECT_EQ(key_store_array_count(), 0u);
    EXPECT_EQ(key_store_literal_count(), 0u);
    EXPECT_EQ(key_store_literal_capacity(), 0u);
    // The binding is gone, so the key reads as unknown and not as the guest's 6.
    EXPECT_EQ(aot_i32_get(key("s")), 0);
    EXPECT_EQ(guest[1], 5);
    EXPECT_EQ(scalar, 6);
}

// Lookups go through an index that grows with the tables: every registration
// is found by its keys and kind, and nothing else is.
TEST_F(KeyStoreTest, EveryRegistrationIsFoundByItsKeysAfterTheTablesGrow) {
    static int32_t arrays[512][1];
    static std::vector<std::string> texts;
    texts.clear();
    // 5000 scalars take the table from 2048 through 4096 to 8192, and the 1500 literals take
    // theirs from 512 to 2048. The arrays fill their table to its limit of 512.
    for (int i = 0; i < 5000; i++) aot_i32_set(talvex::fnv1a("s" + std::to_string(i)), i);
    // The arrays share one state key, so a lookup has to compare the field key as well to tell
    // them apart.
    for (int i = 0; i < 512; i++) aot_bind_i32_array(key("shared"), talvex::fnv1a(std::to_string(i)), arrays[i], 1);
    for (int i = 0; i < 1500; i++) texts.push_back("literal " + std::to_string(i));
    for (const std::string &t : texts) aot_register_literal(talvex::fnv1a(t), t.c_str());
    for (int i = 0; i < 5000; i++) {
        uint32_t k = talvex::fnv1a("s" + std::to_string(i));
        // Comparing pointers shows that the lookup gives the entry at its place in the table after
        // growth, not an outdated address.
        ASSERT_EQ(key_store_find_scalar(k, KEY_STORE_SCALAR_I32), key_store_scalar_at(static_cast<size_t>(i)));
        ASSERT_EQ(key_store_find_scalar(k, KEY_STORE_SCALAR_F32), nullptr);
    }
    for (int i = 0; i < 512; i++) {
        uint32_t field = talvex::fnv1a(std::to_string(i));
        ASSERT_EQ(key_store_find_array(key("shared"), field, KEY_STORE_ELEMENT_I32), key_store_array_at(i));
        ASSERT_EQ(key_store_find_array(key("shared"), field, KEY_STORE_ELEMENT_U8), nullptr);
    }
    for (size_t i = 0; i < texts.size(); i++) {
        ASSERT_EQ(key_store_find_literal(talvex::fnv1a(texts[i])), key_store_literal_at(i));
    }
    // The registered texts end at "literal 1499", so this is the first name without an entry.
    EXPECT_EQ(key_store_find_literal(key("literal 1500")), nullptr);
    // After the literals are cleared, a new registration is found in its new place.
    aot_clear_literals();
    // This text stood at position 700 before and now takes position 0. An index entry left over
    // from before the clearing would point to the old place.
    aot_register_literal(talvex::fnv1a(texts[700]), texts[700].c_str());
    EXPECT_EQ(key_store_find_literal(talvex::fnv1a(texts[700])), key_store_literal_at(0));
    // Position 0 used to belong to this text and is in use again, so a leftover index entry would
    // return another literal's registration.
    EXPECT_EQ(key_store_find_literal(talvex::fnv1a(texts[0])), nullptr);
}
