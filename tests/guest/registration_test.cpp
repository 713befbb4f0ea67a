// The registration entry against the key store: kinds, counts, order, keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "guest/app/registration.h"
#include "guest/core/guest_text.h"
#include "guest/guest_state.h"
#include "guest_state_support.h"
#include "runtime/guest_functions.h"
#include "runtime/host_buffers.h"
#include "runtime/key_store.h"

using namespace guest_test;

namespace {

// Store keys are the FNV-1a hash of the dotted name, so tests can spell names instead of numbers.
uint32_t key(std::string_view text) {
    return talvex::fnv1a(text);
}

// Each test starts with the globals back at their start and the store reset and registered anew,
// so values written by one test don't reach the next. The reset in TearDown keeps these bindings
// from outliving the test.
class RegistrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_guest_state_to_start();
        aot_reset();
        aot_register_guest_state();
    }
    void TearDown() override { aot_reset(); }
};

// Gives the name an array is keyed under. A column loses its last segment, so
// "session.seats.client_id" becomes "session.seats"; the cut is at the last dot because the
// record's own path may contain dots. Other kinds keep their whole name.
std::string path_of(const GuestGlobalInfo &g) {
    std::string name = g.name;
    return std::string_view(g.kind) == "column" ? name.substr(0, name.rfind('.')) : name;
}

// The other half of the split: "client_id" for that column, and empty for a global that is not a
// column.
std::string field_of(const GuestGlobalInfo &g) {
    std::string name = g.name;
    return std::string_view(g.kind) == "column" ? name.substr(name.rfind('.') + 1) : "";
}

// Position of a scalar in registration order, found by its key, or SIZE_MAX when no entry has it.
size_t scalar_index(std::string_view name) {
    for (size_t i = 0; i < key_store_scalar_count(); i++) {
        if (key_store_scalar_at(i)->state_key == key(name)) return i;
    }
    return SIZE_MAX;
}

}  // namespace

TEST_F(RegistrationTest, BindsEveryGlobalAndLiteralByKind) {
    EXPECT_EQ(aot_bindings_complete(), 1);
    size_t i32_scalars = 0, f32_scalars = 0;
    for (size_t i = 0; i < key_store_scalar_count(); i++) {
        const ScalarRegistration *s = key_store_scalar_at(i);
        EXPECT_EQ(s->bound, 1u);
        i32_scalars += s->kind == KEY_STORE_SCALAR_I32;
        f32_scalars += s->kind == KEY_STORE_SCALAR_F32;
    }
    EXPECT_EQ(i32_scalars, 2486u);
    // 2486 + 34 = 2520, the number of scalars in the catalog, so no scalar is left over with
    // another kind.
    EXPECT_EQ(f32_scalars, 34u);

    size_t kinds[6] = {};
    for (size_t i = 0; i < key_store_array_count(); i++) {
        EXPECT_EQ(key_store_array_at(i)->bound, 1u);
        // The element kind is used directly as an index, so a new kind numbered 6 or higher needs
        // a larger table.
        kinds[key_store_array_at(i)->element_kind]++;
    }
    EXPECT_EQ(key_store_array_count(), 477u);
    EXPECT_EQ(kinds[KEY_STORE_ELEMENT_I32], 455u);
    EXPECT_EQ(kinds[KEY_STORE_ELEMENT_F32], 21u);
    // 455 + 21 + 1 = 477, which accounts for every registered array.
    EXPECT_EQ(kinds[KEY_STORE_ELEMENT_U8], 1u);
    EXPECT_EQ(key_store_literal_count(), 644u);
}

TEST_F(RegistrationTest, ScalarsComeInByteOrderOfTheirDottedNames) {
    std::vector<const GuestGlobalInfo *> expected;
    for (size_t i = 0; i < guest_state_catalog_size; i++) {
        if (is_scalar(guest_state_catalog[i])) expected.push_back(&guest_state_catalog[i]);
    }
    // The catalog is sorted by symbol, while registration follows the dotted names, so the
    // expected list has to be sorted again. strcmp compares bytes, independent of locale.
    std::sort(expected.begin(), expected.end(),
              [](const GuestGlobalInfo *a, const GuestGlobalInfo *b) { return strcmp(a->name, b->name) < 0; });
    // Fatal on purpose: the loop below uses one index for both lists.
    ASSERT_EQ(key_store_scalar_count(), expected.size());
    for (size_t i = 0; i < expected.size(); i++) {
        const ScalarRegistration *s = key_store_scalar_at(i);
        // Stops at the first mismatch, since one missing or extra scalar shifts every later entry
        // and would repeat the failure for each.
        ASSERT_EQ(s->state_key, key(expected[i]->name)) << i << " " << expected[i]->name;
        ASSERT_EQ(s->value.address, expected[i]->address) << expected[i]->name;
        uint32_t kind = std::string_view(expected[i]->type) == "f32" ? KEY_STORE_SCALAR_F32 : KEY_STORE_SCALAR_I32;
        ASSERT_EQ(s->kind, kind) << expected[i]->name;
    }
    EXPECT_EQ(key_store_scalar_at(0)->state_key, key("app.checkers_selected_from"));
    EXPECT_EQ(key_store_scalar_at(2519)->state_key, key("word_scene_winners"));
    // "." sorts before "_".
    EXPECT_LT(scalar_index("caption_party_active.length"), scalar_index("caption_party_active_count"));
    // A name that is a prefix of another comes first.
    EXPECT_LT(scalar_index("caption_present_stage"), scalar_index("caption_present_stage_ticks"));
}

TEST_F(RegistrationTest, ArraysComeByNameThenField) {
    std::vector<const GuestGlobalInfo *> expected;
    for (size_t i = 0; i < guest_state_catalog_size; i++) {
        if (!is_scalar(guest_state_catalog[i])) expected.push_back(&guest_state_catalog[i]);
    }
    std::sort(expected.begin(), expected.end(), [](const GuestGlobalInfo *a, const GuestGlobalInfo *b) {
        // Comparing path and field as a pair differs from comparing whole names. A column "f" of
        // record "x" sorts before a plain array "x.a", because path "x" precedes "x.a", although
        // "x.f" as a string would come after it.
        return std::make_pair(path_of(*a), field_of(*a)) < std::make_pair(path_of(*b), field_of(*b));
    });
    ASSERT_EQ(key_store_array_count(), expected.size());
    for (size_t i = 0; i < expected.size(); i++) {
        const ArrayRegistration *a = key_store_array_at(i);
        std::string field = field_of(*expected[i]);
        ASSERT_EQ(a->state_key, key(path_of(*expected[i]))) << expected[i]->name;
        // A plain array has no field and is registered with field key 0.
        ASSERT_EQ(a->field_key, field.empty() ? 0u : key(field)) << expected[i]->name;
        ASSERT_EQ(a->capacity, expected[i]->capacity) << expected[i]->name;
        ASSERT_EQ(a->data, expected[i]->address) << expected[i]->name;
    }
    EXPECT_EQ(key_store_array_at(0)->state_key, key("caption_party_active"));
    EXPECT_EQ(key_store_array_at(476)->state_key, key("word_scene_scores"));
}

TEST_F(RegistrationTest, RecordColumnsBindUnderRecordAndFieldKeys) {
    game_registry::enabled[3] = 1;
    EXPECT_EQ(aot_int_array_get(key("game_registry"), key("enabled"), 3), 1);
    // The joined name is not a key for a column: the lookup yields 0 although the element was just
    // set to 1. Record and field have to be passed separately.
    EXPECT_EQ(aot_int_array_get(key("game_registry.enabled"), 0, 3), 0);
    // The opposite direction, written by key and read through the C++ name. Index 7 is the last of
    // the 8 seats.
    aot_int_array_set(key("session.seats"), key("client_id"), 7, 1234);
    EXPECT_EQ(session::seats::client_id[7], 1234);
    // The reserved column of pack_registry is bound like the others.
    aot_int_array_set(key("pack_registry"), key("description"), 4, 9);
    EXPECT_EQ(pack_registry::description[4], 9);
}

TEST_F(RegistrationTest, KeysReachTheGuestGlobals) {
    // Fixes the hash of this name at compile time, so the numeric key used in the next call is
    // known to mean app.lobby.
    static_assert(talvex::fnv1a("app.lobby") == 0xA6C2DDCEu);
    aot_i32_set(0xA6C2DDCEu, 3);
    EXPECT_EQ(app::lobby, 3);
    // 2.5 is exact in binary floating point, so the comparison needs no tolerance.
    runtime_host_frame::display::raster_scale = 2.5f;
    EXPECT_EQ(aot_f32_get(key("runtime_host_frame.display.raster_scale")), 2.5f);
    // The query takes the array's own key and selects the companion by its second argument. SetUp
    // has restored the starting values, so the maximum is the capacity and the length is 0.
    EXPECT_EQ(aot_length_query(key("host_i32"), AOT_MAX_LENGTH), 768);
    EXPECT_EQ(aot_length_query(key("host_i32"), AOT_LENGTH), 0);
    EXPECT_EQ(aot_length_query(key("game_registry"), AOT_MAX_LENGTH), 50);
    EXPECT_EQ(aot_length_query(key("runtime_host_frame.keys"), AOT_MAX_LENGTH), 512);
    EXPECT_EQ(aot_length_query(key("chess_history_board"), AOT_MAX_LENGTH), 8192);
}

TEST_F(RegistrationTest, LiteralsComeBySignedKey) {
    ASSERT_EQ(key_store_literal_count(), 644u);
    for (size_t i = 0; i < key_store_literal_count(); i++) {
        const LiteralEntry *literal = key_store_literal_at(i);
        ASSERT_EQ(literal->string_key, key(literal->text)) << literal->text;
        if (i > 0) {
            // Keys are ordered as signed numbers: 0x800ABEA2 is negative as an int32 and comes
            // first, while 0x7FFCAB2C is a large positive and comes last. Strict order also rules
            // out two literals sharing a key.
            ASSERT_LT(static_cast<int32_t>(key_store_literal_at(i - 1)->string_key),
                      static_cast<int32_t>(literal->string_key));
        }
    }
    EXPECT_EQ(key_store_literal_at(0)->string_key, 0x800ABEA2u);
    EXPECT_EQ(key_store_literal_at(643)->string_key, 0x7FFCAB2Cu);
    EXPECT_STREQ(key_store_literal_at(643)->text, "Pick a game. Pass the fun.");
    for (const char *text :
         {"", "Quilby & Derariv", "10 games vs. a bot", "Tap Fire, or pick again.", "assets/fonts/Basic-Regular.ttf",
          "../../assets/art/canonical/gameplay/overhead_rally_ui.svg"}) {
        const LiteralEntry *literal = key_store_find_literal(key(text));
        // Must be fatal, as the next line dereferences the result.
        ASSERT_NE(literal, nullptr) << text;
        EXPECT_STREQ(literal->text, text);
    }
    static_assert(guest::text_key("") == talvex::kNoTextKey);
    static_assert(guest::text_key("Pick a game") == talvex::fnv1a("Pick a game"));
}

TEST_F(RegistrationTest, RegisteringAgainBindsTheSameAddresses) {
    std::vector<void *> first;
    for (size_t i = 0; i < key_store_scalar_count(); i++) first.push_back(key_store_scalar_at(i)->value.address);
    // No reset comes before this second call, so entries that were appended instead of rebound
    // would show up in the counts below.
    aot_register_guest_state();
    ASSERT_EQ(key_store_scalar_count(), first.size());
    for (size_t i = 0; i < first.size(); i++) ASSERT_EQ(key_store_scalar_at(i)->value.address, first[i]);
    EXPECT_EQ(key_store_array_count(), 477u);
    EXPECT_EQ(key_store_literal_count(), 644u);
}

TEST_F(RegistrationTest, HostBuffersAreTheGuestArrays) {
    // Set to a non-zero value first, so that the later check for 0 shows binding clears the
    // buffer.
    host_i32[5] = 9;
    ASSERT_EQ(runtime_bind_host_buffers(), 1);
    const HostBuffers *buffers = runtime_host_buffers();
    // Equal pointers mean host and guest share the same memory: what one side writes the other
    // reads without a copy.
    EXPECT_EQ(buffers->host_i32, host_i32);
    EXPECT_EQ(buffers->host_f32, host_f32);
    EXPECT_EQ(buffers->gfx_cmd_i32, gfx_cmd_i32);
    EXPECT_EQ(buffers->gfx_cmd_f32, gfx_cmd_f32);
    EXPECT_EQ(buffers->gfx_cmd_u8, gfx_cmd_u8);
    EXPECT_EQ(host_i32[5], 0);
    EXPECT_EQ(key_store_array_count(), 477u);  // nothing runtime-held was added
}
