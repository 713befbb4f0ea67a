// guest_load_sprite: the record it fills and the reference it gives back.
#include "runtime/guest_sprites.h"

#include <gtest/gtest.h>

#include "runtime/gfx/sprite_fixture.h"
#include "runtime/guest_functions.h"
#include "runtime/key_store.h"
#include "runtime/state_key.h"

namespace talvex::test {
namespace {

class GuestSprites : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        // The key store is shared by the whole process. Without this reset, values left by another
        // test would break the zero counts expected in RefusedRequestsChangeNothing.
        aot_reset();
        write_text("a.svg", solid_svg(4, 4, "red"));
        write_text("b.svg", solid_svg(4, 4, "blue"));
        path_a_ = asset("a.svg");
        path_b_ = asset("b.svg");
        // The guest names a path by the hash of its text, so the text must be registered under
        // that hash before a load can find it.
        aot_register_literal(fnv1a(path_a_), path_a_.c_str());
        aot_register_literal(fnv1a(path_b_), path_b_.c_str());
    }
    void TearDown() override {
        aot_reset();
        SpriteTest::TearDown();
    }

    static int32_t scalar(const char *name) { return aot_i32_get(fnv1a(name)); }

    std::string path_a_, path_b_;
};

TEST_F(GuestSprites, AScalarRecordTakesTheHandleAndSize) {
    const uint32_t record = fnv1a("kit.art.backdrop");
    // Index -1 with capacity 0 means a record that is not in an array. The function gets only the
    // hash of the name, yet its fields land under the hash of the full dotted name: FNV-1a can be
    // continued from an earlier hash.
    ASSERT_EQ(guest_load_sprite(record, -1, 0, fnv1a(path_a_), 20, 9), 1);
    const int32_t handle = scalar("kit.art.backdrop.sprite_ref");
    EXPECT_EQ(handle, 1);
    EXPECT_EQ(scalar("kit.art.backdrop.width"), 20);
    EXPECT_EQ(scalar("kit.art.backdrop.height"), 9);

    // The same image again: one reference, not two.
    ASSERT_EQ(guest_load_sprite(record, -1, 0, fnv1a(path_a_), 20, 9), 1);
    // The record holds one reference however often it loads the same image, so a single release is
    // enough to free it.
    EXPECT_EQ(gfx_sprite_lookup(handle)->reference_count, 1);

    // Another image: the old one is released.
    ASSERT_EQ(guest_load_sprite(record, -1, 0, fnv1a(path_b_), 20, 9), 1);
    // The record held the only reference, so replacing it frees the old sprite and its handle
    // names nothing.
    EXPECT_EQ(gfx_sprite_lookup(handle), nullptr);
    EXPECT_EQ(gfx_sprite_live_count(), 1);
}

TEST_F(GuestSprites, AnArrayRecordTakesOneElement) {
    const uint32_t record = fnv1a("scene.cards");
    // Element 2 of 3. Here the record and the field are separate keys, unlike the dotted scalar
    // names above.
    ASSERT_EQ(guest_load_sprite(record, 2, 3, fnv1a(path_a_), 8, 6), 1);
    EXPECT_EQ(aot_int_array_get(record, fnv1a("sprite_ref"), 2), 1);
    EXPECT_EQ(aot_int_array_get(record, fnv1a("width"), 2), 8);
    EXPECT_EQ(aot_int_array_get(record, fnv1a("height"), 2), 6);
    // The neighbouring element is untouched.
    EXPECT_EQ(aot_int_array_get(record, fnv1a("sprite_ref"), 1), 0);
}

TEST_F(GuestSprites, RefusedRequestsChangeNothing) {
    const uint32_t record = fnv1a("scene.cards");
    // With capacity 3 the last valid index is 2.
    EXPECT_EQ(guest_load_sprite(record, 3, 3, fnv1a(path_a_), 8, 6), 0);  // index past the capacity
    EXPECT_EQ(guest_load_sprite(record, -1, 0, fnv1a(path_a_), 0, 6), 0);
    EXPECT_EQ(guest_load_sprite(record, -1, 0, fnv1a("no such literal"), 8, 6), 0);
    EXPECT_EQ(guest_load_sprite(record, -1, 0, kNoTextKey, 8, 6), 0);
    EXPECT_EQ(gfx_sprite_capacity(), 0);  // nothing was loaded
    // A refused request does not even create empty fields.
    EXPECT_EQ(key_store_scalar_count(), 0u);
    EXPECT_EQ(key_store_array_count(), 0u);
}

}  // namespace
}  // namespace talvex::test
