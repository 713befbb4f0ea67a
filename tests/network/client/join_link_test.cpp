/*
 * Checks which join links parse_join_link takes apart and which it turns down, then puts a few of
 * them through the client's create call. Accepted links are compared field by field: authority
 * text, numeric address and port, and secret text. Refused links must come back as an empty
 * optional, or as a null client from the create call.
 */
#include "client/join_link.h"

#include <gtest/gtest.h>

#include <string>

#include "client_support.h"
#include "lan/ipv4.h"

namespace {

using talvex::net::parse_join_link;
using talvex::test::hex_secret;

// 64 digits lie inside the accepted range of 32 to 128, so a refused link built with this secret
// is refused for some other part.
const std::string kDigits64 = hex_secret(64, 'f');

TEST(ClientJoinLink, AcceptsTheRoomsFormAndItsVariants) {
    struct Case {
        std::string link;
        std::string authority;
        uint32_t address;
        uint16_t port;
    };
    const Case cases[] = {
        {"http://192.168.1.20:40123/#secret=" + kDigits64, "192.168.1.20:40123",
         talvex::net::make_ipv4(192, 168, 1, 20), 40123},
        {"http://127.0.0.1:1/#secret=" + hex_secret(32), "127.0.0.1:1", 0x7F000001, 1},
        {"http://127.0.0.1:65535/#secret=" + hex_secret(128), "127.0.0.1:65535", 0x7F000001, 65535},
        {"http://10.0.0.1:+80/#secret=" + kDigits64, "10.0.0.1:+80", talvex::net::make_ipv4(10, 0, 0, 1), 80},
        {"http://10.0.0.1:0080/#secret=" + kDigits64, "10.0.0.1:0080", talvex::net::make_ipv4(10, 0, 0, 1), 80},
        {"http://0.0.0.0:9/#secret=" + kDigits64, "0.0.0.0:9", 0, 9},
    };
    for (const Case &c : cases) {
        auto parsed = parse_join_link(c.link);
        // Stops the test here, since the lines below dereference the optional.
        ASSERT_TRUE(parsed.has_value()) << c.link;
        EXPECT_EQ(parsed->authority, c.authority);
        EXPECT_EQ(parsed->server.address, c.address);
        EXPECT_EQ(parsed->server.port, c.port);
    }
}

TEST(ClientJoinLink, SecretDigitsAreKeptInLowercase) {
    auto parsed = parse_join_link("http://127.0.0.1:80/#secret=" + std::string(32, 'A') + std::string(32, 'b'));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->secret_text, std::string(32, 'a') + std::string(32, 'b'));
}

TEST(ClientJoinLink, RefusesEverythingElse) {
    // Most entries spoil one part of an accepted link. Secrets of 30 and 130 digits are even in
    // number, so they fail on length alone; the port of twenty nines does not fit even in 64 bits.
    const std::string refused[] = {
        "",
        "http://",
        "https://127.0.0.1:80/#secret=" + kDigits64,
        "HTTP://127.0.0.1:80/#secret=" + kDigits64,
        "ws://127.0.0.1:80/#secret=" + kDigits64,
        "http:///#secret=" + kDigits64,                 // no authority
        "http://127.0.0.1/#secret=" + kDigits64,        // no port
        "http://127.0.0.1:/#secret=" + kDigits64,       // empty port
        "http://127.0.0.1:0/#secret=" + kDigits64,      // port 0
        "http://127.0.0.1:65536/#secret=" + kDigits64,  // port too large
        "http://127.0.0.1:99999999999999999999/#secret=" + kDigits64,
        "http://127.0.0.1:+/#secret=" + kDigits64,
        "http://127.0.0.1:++80/#secret=" + kDigits64,
        "http://127.0.0.1:-80/#secret=" + kDigits64,
        "http://127.0.0.1:80:90/#secret=" + kDigits64,
        "http://127.0.0.1: 80/#secret=" + kDigits64,
        "http://localhost:80/#secret=" + kDigits64,  // host name
        "http://256.0.0.1:80/#secret=" + kDigits64,
        "http://1.2.3:80/#secret=" + kDigits64,
        "http://1.2.3.4.5:80/#secret=" + kDigits64,
        "http://[::1]:80/#secret=" + kDigits64,
        "http://127.0.0.1:80#secret=" + kDigits64,  // no slash before the marker
        "http://127.0.0.1:80/?secret=" + kDigits64,
        "http://127.0.0.1:80/#secret=" + hex_secret(31),
        "http://127.0.0.1:80/#secret=" + hex_secret(30),
        "http://127.0.0.1:80/#secret=" + hex_secret(33),  // odd
        "http://127.0.0.1:80/#secret=" + hex_secret(129),
        "http://127.0.0.1:80/#secret=" + hex_secret(130),
        "http://127.0.0.1:80/#secret=" + hex_secret(63) + "g",
        "http://127.0.0.1:80/#secret=" + kDigits64 + " ",
        "http://127.0.0.1:80/#secret=" + kDigits64 + "/#secret=" + kDigits64,
        "http://127.0.0.1:80/#secret=",
    };
    for (const std::string &link : refused) EXPECT_FALSE(parse_join_link(link).has_value()) << link;
}

TEST(ClientJoinLink, CreateChecksLengthEncodingAndForm) {
    using talvex::test::make_client;
    EXPECT_EQ(talvex_network_client_create(nullptr, 10), nullptr);
    std::string good = "http://127.0.0.1:80/#secret=" + kDigits64;
    EXPECT_EQ(talvex_network_client_create(good.data(), 0), nullptr);
    // The byte just past the given length is still a digit of the secret, so a create call that
    // ignored the length would see a good link.
    EXPECT_EQ(talvex_network_client_create(good.data(), good.size() - 1), nullptr);  // 63 digits
    EXPECT_NE(make_client(good), nullptr);

    // The longest link the room can hand out fits within the 512-byte limit;
    // one byte more is refused before it is looked at.
    std::string longest = "http://255.255.255.255:65535/#secret=" + hex_secret(128);
    // 7 bytes of scheme, 21 of authority, 9 of marker and 128 digits make 165 bytes.
    EXPECT_NE(make_client(longest), nullptr);
    // The good link has 92 bytes, so 421 more bring it to exactly 513.
    std::string too_long = good + std::string(513 - good.size(), 'a');
    EXPECT_EQ(make_client(too_long), nullptr);

    std::string not_utf8 = good;
    // Index 10 is the first dot of the address. 0xC0 cannot occur anywhere in valid UTF-8.
    not_utf8[10] = static_cast<char>(0xC0);
    EXPECT_EQ(make_client(not_utf8), nullptr);
}

}  // namespace
