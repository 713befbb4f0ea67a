#include <string>
#include <vector>

#include "key_store_fixture.h"
#include "runtime/guest_functions.h"

using ::testing::HasSubstr;

TEST(StateKeyTest, HashesNamesTextsAndContinuations) {
  static_assert(talvex::fnv1a("") == 0x811C9DC5u);
  static_assert(talvex::fnv1a("app.lobby") == 0xA6C2DDCEu);
  static_assert(talvex::fnv1a("runtime_host_frame") == 0xBB7881A8u);
  // A nested name's key is its parent's key continued over "." and the field.
  static_assert(talvex::fnv1a_continue(talvex::fnv1a_continue(talvex::fnv1a("app"), "."), "lobby") ==
                talvex::fnv1a("app.lobby"));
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
  EXPECT_EQ(key_store_scalar_count(), 2u);
}

TEST_F(KeyStoreTest, UnboundScalarsAreHeldByTheRuntime) {
  aot_i32_set(key("held"), 41);
  aot_f32_set(key("held"), 0.5f);
  EXPECT_EQ(aot_i32_get(key("held")), 41);
  EXPECT_EQ(aot_f32_get(key("held")), 0.5f);
  EXPECT_EQ(key_store_scalar_count(), 2u);
  // Binding later points the same registration at the guest global.
  int32_t guest = 9;
  ScalarRegistration* s = aot_bind_i32_scalar(key("held"), &guest);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->bound, 1u);
  EXPECT_EQ(aot_i32_get(key("held")), 9);
  EXPECT_EQ(key_store_scalar_count(), 2u);
}

TEST_F(KeyStoreTest, ScalarTableGrowsFrom2048By DoublingWithoutMessage) {
}
