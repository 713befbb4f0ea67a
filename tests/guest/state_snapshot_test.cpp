// Writing and restoring the state snapshot image.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "guest/guest_state.h"
#include "guest_state_support.h"

using namespace guest_test;

namespace {

// Signed, because the snapshot functions take int32_t lengths and answer a refusal with the
// negated size.
constexpr int32_t kSize = 84752;

// The range must lie inside the image; nothing here checks it.
std::vector<uint8_t> bytes_at(const std::vector<uint8_t> &image, size_t offset, size_t count) {
    return std::vector<uint8_t>(image.begin() + offset, image.begin() + offset + count);
}

// Comparing bits tells -0.0f from 0.0f and lets a NaN equal itself, which == on floats does not.
uint32_t bits_of(float value) {
    uint32_t bits = 0;
    memcpy(&bits, &value, 4);
    return bits;
}

}  // namespace

// A refusal returns minus the size needed. The buffer is 16 bytes longer than the image, so a
// stray write just past the end would show as well.
TEST(StateSnapshotWriteTest, RefusesNullAndShortBuffersWithoutWriting) {
    std::vector<uint8_t> buffer(kSize + 16, 0xEE);
    EXPECT_EQ(talvex_replay_state_snapshot_size(), kSize);
    EXPECT_EQ(talvex_replay_state_snapshot_write(nullptr, kSize), -kSize);
    EXPECT_EQ(talvex_replay_state_snapshot_write(nullptr, -1), -kSize);
    // Taken as unsigned, -1 and INT32_MIN would look like ample room, so they check that the
    // length is compared as a signed number.
    for (int32_t len : {kSize - 1, 0, -1, INT32_MIN}) {
        EXPECT_EQ(talvex_replay_state_snapshot_write(buffer.data(), len), -kSize) << len;
    }
    EXPECT_EQ(buffer, std::vector<uint8_t>(kSize + 16, 0xEE));
}

TEST(StateSnapshotWriteTest, WritesExactlyTheImageIntoALongerBuffer) {
    // Random state makes it unlikely that a byte the writer skipped would match by chance.
    restore_image(random_image(3));
    std::vector<uint8_t> buffer(100000, 0xEE);
    EXPECT_EQ(talvex_replay_state_snapshot_write(buffer.data(), 100000), kSize);
    for (size_t i = kSize; i < buffer.size(); i++) ASSERT_EQ(buffer[i], 0xEE) << i;
    EXPECT_EQ(bytes_at(buffer, 0, kSize), write_image());
    // The thunks take one more leading argument, null here, and must give the same results as the
    // direct calls.
    EXPECT_EQ(snapshot_write_thunk(nullptr, buffer.data(), kSize), kSize);
    EXPECT_EQ(snapshot_size_thunk(nullptr), kSize);
}

TEST(StateSnapshotWriteTest, EncodesValuesLeastSignificantByteFirst) {
    app::checkers_selected_from = -1;  // bytes 0..3
    app::chess_pending_from = 258;     // bytes 4..7
    app::chess_pending_promotion = 5;  // byte 8, a bool
    app::chess_pending_to = -2;        // bytes 9..12, at an odd offset
    word_scene_winners = 0x01020304;   // the last scalar
    caption_party_active[0] = -1;      // the first collection, bools
    caption_party_active[7] = 0;
    word_scene_scores[7] = 0x7FFFFFFF;    // the last element of the image
    rally_scene_camera::origin_x = 1.0f;  // f32 at 6,651
    ui_scope_cursor[0] = -0.0f;           // f32 collection at 81,648
    std::vector<uint8_t> image = write_image();
    EXPECT_EQ(bytes_at(image, 0, 4), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(bytes_at(image, 4, 4), (std::vector<uint8_t>{0x02, 0x01, 0x00, 0x00}));
    // Any nonzero cell is written as 1: the 5 here, and the -1 in caption_party_active[0] below.
    EXPECT_EQ(image[8], 1);
    EXPECT_EQ(bytes_at(image, 9, 4), (std::vector<uint8_t>{0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(bytes_at(image, 9501, 4), (std::vector<uint8_t>{0x04, 0x03, 0x02, 0x01}));
    EXPECT_EQ(image[9505], 1);
    EXPECT_EQ(image[9512], 0);
    EXPECT_EQ(bytes_at(image, 84748, 4), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0x7F}));
    // 1.0f has the bits 0x3F800000, stored lowest byte first.
    EXPECT_EQ(bytes_at(image, 6651, 4), (std::vector<uint8_t>{0x00, 0x00, 0x80, 0x3F}));
    // Only the sign bit of -0.0f is set, so writing it as a plain zero would lose the last byte.
    EXPECT_EQ(bytes_at(image, 81648, 4), (std::vector<uint8_t>{0x00, 0x00, 0x00, 0x80}));
}

// Offsets are fixed, so an array takes its full capacity in the image even when its length
// variable says that fewer elements are in use.
TEST(StateSnapshotWriteTest, WritesEveryElementWhateverTheLength) {
    chess_history_board_length = 0;
    chess_history_board[8191] = 77;  // 12,129 + 4 * 8191
    std::vector<uint8_t> image = write_image();
    EXPECT_EQ(image[12145 + 4 * 8191], 77);
    game_registry::length = 1;
    game_registry::snapshot_version[49] = 6;
    EXPECT_EQ(write_image()[51723 + 4 * 49], 6);
}

// Byte equality needs images whose bool bytes are 0 or 1, since a larger byte is restored as 1 and
// would be written back as 1.
TEST(StateSnapshotRestoreTest, RestoreThenWriteGivesTheImageBack) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        std::vector<uint8_t> image = random_image(seed);
        restore_image(image);
        std::vector<uint8_t> written = write_image();
        ASSERT_EQ(written.size(), image.size());
        for (size_t i = 0; i < image.size(); i++) ASSERT_EQ(written[i], image[i]) << "seed " << seed << " byte " << i;
        // The reserved column comes back as it was restored.
        EXPECT_EQ(bytes_at(written, 62471, 20), bytes_at(image, 62471, 20));
    }
}

TEST(StateSnapshotRestoreTest, WriteThenRestoreLeavesTheStateAsItWas) {
    restore_image(random_image(9));
    // The low byte of 256 is 0, so a writer that copied the low byte instead of testing the whole
    // cell would store false. After the round trip the cell holds 1: the image is the same
    // although the cell's value is not.
    app::game_started = 256;  // a bool cell holding something other than 1
    std::vector<uint8_t> image = write_image();
    std::vector<uint8_t> interface = interface_bytes();
    restore_image(image);
    EXPECT_EQ(app::game_started, 1);
    EXPECT_EQ(write_image(), image);
    EXPECT_EQ(interface_bytes(), interface);
}

TEST(StateSnapshotRestoreTest, RefusesEveryOtherLengthAndANullBufferChangingNothing) {
    restore_image(random_image(4));
    std::vector<uint8_t> before = write_image();
    std::vector<uint8_t> other = random_image(5);
    // The extra byte gives the kSize + 1 case real memory behind it. INT32_MAX has none, so the
    // length has to be refused before anything is read.
    other.resize(kSize + 1);
    for (int32_t len : {kSize - 1, kSize + 1, 0, -1, INT32_MIN, INT32_MAX}) {
        EXPECT_EQ(talvex_replay_state_snapshot_restore(other.data(), len), -kSize) << len;
    }
    EXPECT_EQ(talvex_replay_state_snapshot_restore(nullptr, kSize), -kSize);
    EXPECT_EQ(talvex_replay_state_snapshot_restore(nullptr, 3), -kSize);
    EXPECT_EQ(snapshot_restore_thunk(nullptr, nullptr, kSize), -kSize);
    EXPECT_EQ(write_image(), before);
}

TEST(StateSnapshotRestoreTest, BoolBytesAboveOneRestoreAsOne) {
    std::vector<uint8_t> image = random_image(6);
    // Every byte of the cell is set first, so a restore that replaced only the low byte would
    // leave a value other than 1.
    app::chess_pending_promotion = 0x7F7F7F7F;
    image[8] = 2;           // app.chess_pending_promotion
    image[9505 + 3] = 255;  // caption_party_active[3]
    image[9505 + 4] = 0;    // caption_party_active[4]
    // Preset to the opposite value, so the 0 expected below can only come from the image.
    caption_party_active[4] = 1;
    restore_image(image);
    EXPECT_EQ(app::chess_pending_promotion, 1);  // the upper bytes end up 0 too
    EXPECT_EQ(caption_party_active[3], 1);
    EXPECT_EQ(caption_party_active[4], 0);
    std::vector<uint8_t> written = write_image();
    EXPECT_EQ(written[8], 1);
    EXPECT_EQ(written[9505 + 3], 1);
}

TEST(StateSnapshotRestoreTest, FloatBitPatternsSurviveExactly) {
    // A quiet and a signalling NaN with payloads, -0, infinity, the smallest subnormal and a NaN
    // with all bits set. Float arithmetic or conversion could change some of them, so both
    // directions must carry the raw bits.
    const uint32_t patterns[] = {0x7FC00001u, 0x7F800001u, 0x80000000u, 0x7F800000u, 0x00000001u, 0xFFFFFFFFu};
    for (uint32_t pattern : patterns) {
        std::vector<uint8_t> image = random_image(7);
        // Lowest byte first: 0x7FC00001 becomes 01 00 C0 7F.
        for (int b = 0; b < 4; b++) image[6651 + b] = static_cast<uint8_t>(pattern >> (8 * b));  // a scalar
        for (int b = 0; b < 4; b++)
            image[81648 + 4 + b] = static_cast<uint8_t>(pattern >> (8 * b));  // ui_scope_cursor[1]
        restore_image(image);
        EXPECT_EQ(bits_of(rally_scene_camera::origin_x), pattern) << std::hex << pattern;
        EXPECT_EQ(bits_of(ui_scope_cursor[1]), pattern) << std::hex << pattern;
        EXPECT_EQ(write_image(), image) << std::hex << pattern;
    }
}

TEST(StateSnapshotRestoreTest, IntegersComeFromSingleBytesAtAnyOffset) {
    std::vector<uint8_t> image = random_image(8);
    const uint8_t min_bytes[] = {0x00, 0x00, 0x00, 0x80};
    memcpy(&image[9], min_bytes, 4);  // app.chess_pending_to, odd offset
    memset(&image[0], 0xFF, 4);       // app.checkers_selected_from
    // An unaligned buffer restores the same state.
    std::vector<uint8_t> shifted(kSize + 1);
    // Starting one byte into the vector puts the image at an odd address, where reading whole
    // words directly would be misaligned.
    memcpy(shifted.data() + 1, image.data(), kSize);
    std::vector<uint8_t> copy = shifted;
    ASSERT_EQ(talvex_replay_state_snapshot_restore(shifted.data() + 1, kSize), kSize);
    EXPECT_EQ(shifted, copy);  // the buffer is only read
    EXPECT_EQ(app::chess_pending_to, INT32_MIN);
    EXPECT_EQ(app::checkers_selected_from, -1);
    EXPECT_EQ(write_image(), image);
}

TEST(StateSnapshotRestoreTest, WritesEveryCoveredCellFromTheImageAlone) {
    // Every cell the image covers takes its value from the image: 0xA5A5A5A5
    // for words, 1 for bools; 22,553 cells in all.
    std::vector<uint8_t> image(kSize, 0xA5);
    restore_image(image);
    size_t cells = 0;
    for (size_t i = 0; i < guest_state_catalog_size; i++) {
        const GuestGlobalInfo &g = guest_state_catalog[i];
        if (g.interface) continue;
        // The cast gives the negative value -1515870811, because the top bit of 0xA5A5A5A5 is set.
        // A bool byte of 0xA5 is above 1 and so becomes 1.
        int32_t expected = std::string_view(g.type) == "bool" ? 1 : static_cast<int32_t>(0xA5A5A5A5u);
        for (size_t c = 0; c < g.capacity; c++, cells++) ASSERT_EQ(cell(g, c), expected) << g.name << "[" << c << "]";
    }
    EXPECT_EQ(cells, 22577u);
}

TEST(StateSnapshotRestoreTest, LengthCompanionsAreStoredAsGiven) {
    std::vector<uint8_t> image = random_image(10);
    const GuestGlobalInfo &length = global_named("game_registry.length");
    const GuestGlobalInfo &max_length = global_named("chess_history_board.max_length");
    const int32_t too_long = 1000, negative = -5;
    // Copies the integer in host byte order, which matches the image only on a little-endian
    // machine.
    memcpy(&image[length.image_offset], &too_long, 4);
    memcpy(&image[max_length.image_offset], &negative, 4);
    restore_image(image);
    // Neither value is clamped or refused: 1000 is kept although the game_registry columns have 50
    // elements. Code that reads a length after a restore cannot assume it is within capacity.
    EXPECT_EQ(game_registry::length, 1000);
    EXPECT_EQ(chess_history_board_max_length, -5);
    EXPECT_EQ(write_image(), image);  // and every array still over its capacity
}

TEST(StateSnapshotRestoreTest, LeavesTheInterfaceGlobalsAlone) {
    for (size_t i = 0; i < guest_state_catalog_size; i++) {
        const GuestGlobalInfo &g = guest_state_catalog[i];
        // A known filler makes a stray write visible, even one that stores zeros.
        if (g.interface) memset(g.address, 0x3C, memory_bytes(g));
    }
    std::vector<uint8_t> interface = interface_bytes();
    restore_image(random_image(11));
    EXPECT_EQ(interface_bytes(), interface);
    // Read directly, so the result does not rest on interface_bytes() alone.
    EXPECT_EQ(host_req_seq, 0x3C3C3C3C);
    EXPECT_EQ(gfx_cmd_u8[65535], 0x3C);
}

TEST(SnapshotCopyBytesTest, CopiesBlocksAndOverlapsFromTheFirstByteUp) {
    uint8_t source[32], target[32] = {};
    for (int i = 0; i < 32; i++) source[i] = static_cast<uint8_t>(i + 1);
    snapshot_copy_bytes(target, source, 0);
    EXPECT_EQ(target[0], 0);
    snapshot_copy_bytes(target, source, 20);
    EXPECT_EQ(memcmp(target, source, 20), 0);
    EXPECT_EQ(target[20], 0);
    // Overlapping, moving up: byte by byte from the first, so the first byte repeats.
    snapshot_copy_bytes(source + 1, source, 20);
    for (int i = 0; i <= 20; i++) EXPECT_EQ(source[i], 1) << i;
    EXPECT_EQ(source[21], 22);
}
