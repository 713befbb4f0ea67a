/*
 * Feeds bundle bytes to the parser and checks either the exact error or the map that comes back.
 * Most inputs are built in memory, whole ones by make_bundle and deliberately inconsistent ones by
 * entry_with_lengths. The parser's result holds an error or a map, and two helpers unpack it,
 * failing the test when it holds the other one. The path rule and the map builder are also called
 * directly, without bundle bytes. The last test reads a bundle from the build directory, which
 * must exist before the tests run.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "guest_bundle.h"
#include "support/bundle_bytes.h"

using namespace talvex::net;
using namespace talvex::test;

namespace {

// An accepted bundle has no error to return, so truncated stands in. A case that expects truncated
// still fails then, through the EXPECT_TRUE.
BundleError error_of(const std::vector<uint8_t> &bytes) {
    BundleResult result = parse_guest_bundle(bytes.data(), bytes.size());
    EXPECT_TRUE(std::holds_alternative<BundleError>(result)) << "bundle was accepted";
    return std::holds_alternative<BundleError>(result) ? std::get<BundleError>(result) : BundleError::truncated;
}

// The returned reference points into `result`, so callers keep the parse result in a variable for
// as long as they use the map. On a refusal the static empty map takes its place, since a local
// one would be gone on return.
const PathMap &map_of(const BundleResult &result) {
    EXPECT_TRUE(std::holds_alternative<PathMap>(result))
        << "refused: " << bundle_error_name(std::get<BundleError>(result));
    static const PathMap empty;
    return std::holds_alternative<PathMap>(result) ? std::get<PathMap>(result) : empty;
}

const RawEntry kIndex{"index.html", "text/html", bytes_of("<p>hi</p>")};

// A header claiming one entry, followed by an entry header with these lengths
// and then `tail` bytes.
std::vector<uint8_t> entry_with_lengths(uint32_t p, uint32_t t, uint32_t d, const std::string &tail) {
    // The lengths are written as given and never compared with `tail`, so a header can promise
    // more than follows: lengths 5, 1, 0 with tail "ab" claim a five-byte path and supply two.
    std::vector<uint8_t> out = bundle_header(1);
    put_u16(out, p);
    put_u16(out, t);
    put_u32(out, d);
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

std::vector<uint8_t> without_last(std::vector<uint8_t> bytes, size_t n) {
    // `n` must not exceed the size, or the unsigned subtraction wraps to a huge length.
    bytes.resize(bytes.size() - n);
    return bytes;
}

struct ErrorCase {
    const char *name;
    std::vector<uint8_t> bytes;
    BundleError expected;
};

}  // namespace

// Several inputs break two rules at once, and the expected error shows which check runs first.
// With path length 2 and type length 1, "/a\xFF" has a bad leading slash and a type that is not
// UTF-8, and the type is reported. In "/a\t" the tab is valid UTF-8, so the path rule is reached
// first and bad_path comes back.
TEST(GuestBundle, RefusalsComeInCheckOrder) {
    std::vector<uint8_t> trailing = make_bundle({kIndex});
    trailing.push_back(0);
    std::vector<uint8_t> bad_magic_last = {'T', 'G', 'B', '2'};
    // One byte over the path limit of 128. The case supplies all 129 bytes and the type byte, so
    // the refusal cannot come from missing data.
    std::string big_path(129, 'a');
    const ErrorCase cases[] = {
        {"empty", {}, BundleError::truncated},
        {"three bytes", {'T', 'G', 'B'}, BundleError::truncated},
        {"magic differs in last byte", bad_magic_last, BundleError::bad_header},
        {"magic checked before length", {'X', 'G', 'B', '1', 0}, BundleError::bad_header},
        {"magic and one byte", {'T', 'G', 'B', '1', 0}, BundleError::truncated},
        {"version 2", bundle_header(1, 2), BundleError::bad_header},
        {"version checked before count", {'T', 'G', 'B', '1', 0, 2, 0}, BundleError::bad_header},
        {"seven bytes", {'T', 'G', 'B', '1', 0, 1, 0}, BundleError::truncated},
        {"count 0", bundle_header(0), BundleError::bad_entry_count},
        {"count 257", bundle_header(257), BundleError::bad_entry_count},
        {"count 1, nothing after", bundle_header(1), BundleError::truncated},
        {"entry header cut", without_last(entry_with_lengths(1, 1, 0, ""), 2), BundleError::truncated},
        {"path length 0", entry_with_lengths(0, 1, 0, ""), BundleError::bad_lengths},
        {"path length 129 is lengths, not path", entry_with_lengths(129, 1, 0, big_path + "x"),
         BundleError::bad_lengths},
        {"type length 65", entry_with_lengths(1, 65, 0, ""), BundleError::bad_lengths},
        {"data length 16 MiB + 1", entry_with_lengths(1, 1, 16777217, ""), BundleError::bad_lengths},
        {"path runs past end", entry_with_lengths(5, 1, 0, "ab"), BundleError::truncated},
        {"path not UTF-8", entry_with_lengths(2, 1, 0, "\xC3\x28x"), BundleError::bad_path},
        {"type runs past end (after valid path)", entry_with_lengths(1, 4, 0, "a/x"), BundleError::truncated},
        {"type UTF-8 checked before path rule", entry_with_lengths(2, 1, 0, "/a\xFF"), BundleError::bad_content_type},
        {"path rule before type bytes", entry_with_lengths(2, 1, 0, "/a\t"), BundleError::bad_path},
        {"type holds a tab", entry_with_lengths(1, 2, 0, "at\t"), BundleError::bad_content_type},
        {"type holds DEL", entry_with_lengths(1, 2, 0, "at\x7F"), BundleError::bad_content_type},
        {"data runs past end", entry_with_lengths(1, 1, 3, "atxy"), BundleError::truncated},
        {"duplicate path", make_bundle({{"a", "t", {}}, {"a", "u", {}}}), BundleError::duplicate_path},
        {"one trailing byte", trailing, BundleError::trailing_bytes},
    };
    for (const ErrorCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The message is evaluated only on a mismatch, so the second parse costs nothing when the
        // case passes.
        EXPECT_EQ(error_of(c.bytes), c.expected) << bundle_error_name(error_of(c.bytes));
    }
}

// Only a whole segment of "." or ".." is refused, so "..a" and "a/.b" pass. Valid UTF-8 outside
// ASCII is refused too, and the length must be 1 to 128.
TEST(GuestBundle, PathRule) {
    const std::pair<std::string, bool> cases[] = {
        {"index.html", true},
        {"assets/app.js", true},
        {"a/.b", true},
        {"..a", true},
        {std::string(128, 'x'), true},
        {"A", true},
        {"/index.html", false},
        {"a//b", false},
        {"a/", false},
        {"./a", false},
        {"a/../b", false},
        {"a/.", false},
        {"..", false},
        {"a\\b", false},
        {"caf\xC3\xA9", false},
        {"", false},
        {std::string(129, 'x'), false},
    };
    for (const auto &[path, valid] : cases) EXPECT_EQ(bundle_path_is_valid(path), valid) << path;
}

// Paths come back sorted by byte value, not in bundle order: "A" (0x41) precedes "b" (0x62)
// although it was packed after it.
TEST(GuestBundle, AcceptsEmptyFileAndKeepsByteOrder) {
    std::vector<uint8_t> bytes = make_bundle(
        {{"b", "text/plain", bytes_of("B")}, {"A", "text/plain", bytes_of("a")}, {"index.html", "text/html", {}}});
    BundleResult result = parse_guest_bundle(bytes.data(), bytes.size());
    const PathMap &map = map_of(result);
    // Stops here on a wrong count, before at() could throw for an absent path.
    ASSERT_EQ(map.size(), 3u);
    std::vector<std::string> order;
    for (const auto &[path, entry] : map) order.push_back(path);
    EXPECT_EQ(order, (std::vector<std::string>{"A", "b", "index.html"}));
    EXPECT_TRUE(map.at("index.html").data.empty());
    EXPECT_EQ(map.at("b").content_type, "text/plain");
}

TEST(GuestBundle, DataLimitsPerEntryAndInTotal) {
    const std::vector<uint8_t> max_data(16777216, 0x5A);
    std::vector<uint8_t> two = make_bundle({{"a", "t", max_data}, {"b", "t", max_data}});
    BundleResult accepted = parse_guest_bundle(two.data(), two.size());
    EXPECT_EQ(map_of(accepted).size(), 2u);

    // Each entry is within the 16 MiB limit of its own, so only the sum, 32 MiB plus one byte, can
    // cause this refusal.
    std::vector<uint8_t> three = make_bundle({{"a", "t", max_data}, {"b", "t", max_data}, {"c", "t", {1}}});
    EXPECT_EQ(error_of(three), BundleError::bad_lengths);
}

// Entries passed straight to build_path_map skip the byte parser, so it has to refuse bad ones
// itself. If it accepted one, std::get would throw and fail the test.
TEST(GuestBundle, BuildPathMapRepeatsChecks) {
    EXPECT_EQ(std::get<BundleError>(build_path_map({})), BundleError::bad_entry_count);
    EXPECT_EQ(std::get<BundleError>(build_path_map({{"/x", "t", {}}})), BundleError::bad_path);
    EXPECT_EQ(std::get<BundleError>(build_path_map({{"x", "", {}}})), BundleError::bad_content_type);
    EXPECT_EQ(std::get<BundleError>(build_path_map({{"x", "t", {}}, {"x", "t", {}}})), BundleError::duplicate_path);
}

TEST(GuestBundle, PackerOutputRoundTrips) {
    const std::string bundle = std::string(TALVEX_TEST_BUILD_DIR) + "/tests/fixture_guest.bundle";
    // Binary mode keeps line-ending translation from altering the bytes on platforms that do it.
    std::ifstream in(bundle, std::ios::binary);
    ASSERT_TRUE(in) << bundle;
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    BundleResult result = parse_guest_bundle(bytes.data(), bytes.size());
    const PathMap &map = map_of(result);
    ASSERT_EQ(map.size(), 3u);
    EXPECT_EQ(map.at("index.html").content_type, "text/html; charset=utf-8");
    EXPECT_EQ(map.at("app.js").content_type, "text/javascript; charset=utf-8");
    EXPECT_EQ(map.at("assets/style.css").content_type, "text/css; charset=utf-8");
    std::ifstream js(std::string(TALVEX_SOURCE_DIR) + "/tests/fixtures/guest_site/app.js", std::ios::binary);
    std::vector<uint8_t> original{std::istreambuf_iterator<char>(js), std::istreambuf_iterator<char>()};
    // Compares every byte with the source file, so a packer that changed the content in any way
    // would fail here.
    EXPECT_EQ(map.at("app.js").data, original);
}
