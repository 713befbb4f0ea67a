/*
 * Holds the IPv4 parser to one spelling per address: four decimal numbers from 0 to 255, without
 * leading zeros or any extra character. That strictness is what lets accepted text survive parsing
 * and printing unchanged.
 */
#include "lan/ipv4.h"

#include <gtest/gtest.h>

namespace talvex::net {
namespace {

// The first octet is the highest byte: 192, 168, 1 and 20 are C0, A8, 01 and 14, giving
// 0xC0A80114.
TEST(Ipv4Text, ParsesCanonicalFormsAndPrintsThemBack) {
    struct Case {
        const char *text;
        uint32_t address;
    } cases[] = {
        {"0.0.0.0", 0},
        {"127.0.0.1", make_ipv4(127, 0, 0, 1)},
        {"192.168.1.20", 0xC0A80114},
        {"10.0.0.5", make_ipv4(10, 0, 0, 5)},
        {"255.255.255.255", 0xFFFFFFFF},
        {"1.22.200.9", make_ipv4(1, 22, 200, 9)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<uint32_t> parsed = parse_ipv4(c.text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(*parsed, c.address);
        EXPECT_EQ(format_ipv4(c.address), c.text);
    }
}

TEST(Ipv4Text, RefusesEverythingButTheStrictForm) {
    // Views carry their own length, so the entry of 8 characters reaches the parser with its NUL;
    // a plain C string would end before it and look valid.
    const std::string_view refused[] = {
        "",
        "192.168.001.20",  // leading zeros
        "192.168.1.020",
        "00.1.1.1",
        "192.168.1.20 ",  // trailing space
        " 192.168.1.20",
        "192.168.1.256",  // out of range
        "1234.1.1.1",     // four digits
        "1.1.1.1000",
        "192.168.1",  // three numbers
        "1.2.3.4.5",  // five numbers
        "1..2.3",
        "1.2.3.",
        ".1.2.3",
        "1.2.3.4.",
        "+1.2.3.4",
        "1.2.3.-4",
        "0x7f.0.0.1",
        "127.1",
        "1.2.3.4\n",
        std::string_view("1.2.3.4\0", 8),  // embedded NUL
        "\xef\xbc\x91.2.3.4",              // fullwidth digit one
    };
    for (std::string_view text : refused) {
        SCOPED_TRACE(std::string(text));
        EXPECT_FALSE(parse_ipv4(text).has_value());
    }
}

}  // namespace
}  // namespace talvex::net
