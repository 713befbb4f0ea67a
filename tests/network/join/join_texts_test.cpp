/*
 * Pins the exact text of the join card and the join link, then the two helpers that handle such
 * text: one copies it into a caller's buffer, the other erases it. The link is the card followed
 * by a fragment holding the secret in hex, which is why the length checks build on each other.
 * Copying is all or nothing, and the codes tell a short buffer (-2) from a null argument (-1).
 */
#include "join_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lan/ipv4.h"

namespace talvex::net {
namespace {

TEST(JoinCard, IsHttpAddressPortAndSlash) {
    EXPECT_EQ(format_join_card(make_ipv4(127, 0, 0, 1), 5000), "http://127.0.0.1:5000/");
    EXPECT_EQ(format_join_card(make_ipv4(192, 168, 1, 20), 0), "http://192.168.1.20:0/");
    EXPECT_EQ(format_join_card(make_ipv4(10, 0, 0, 5), 8), "http://10.0.0.5:8/");

    std::string longest = format_join_card(0xFFFFFFFF, 65535);
    EXPECT_EQ(longest, "http://255.255.255.255:65535/");
    EXPECT_EQ(longest.size(), 29u);
}

TEST(JoinLink, AppendsTheSecretInLowercaseHex) {
    const std::vector<uint8_t> secret = {0x00, 0x0f, 0xab, 0xff, 0x10, 0x9c};
    EXPECT_EQ(format_join_link(make_ipv4(192, 168, 1, 20), 5000, secret),
              "http://192.168.1.20:5000/#secret=000fabff109c");
}

TEST(JoinLink, WithA32ByteSecretIsAtMost101Characters) {
    std::vector<uint8_t> secret(32);
    for (size_t i = 0; i < secret.size(); i++) secret[i] = static_cast<uint8_t>(0xF0 + i);
    // 29 characters of card, 8 of "#secret=" and two hex digits for each of 32 bytes make 101.
    std::string link = format_join_link(0xFFFFFFFF, 65535, secret);
    EXPECT_EQ(link.size(), 101u);
    std::string card = format_join_card(0xFFFFFFFF, 65535);
    ASSERT_EQ(link.compare(0, card.size(), card), 0);
    EXPECT_EQ(link.substr(card.size(), 10), "#secret=f0");
    EXPECT_EQ(link.substr(link.size() - 2), "0f");  // 0xF0 + 31 wraps to 0x0F
}

// Fills the buffer with a marker so that anything written shows up.
struct CopyFixture {
    // Parentheses matter: braces would make a vector of two characters instead of 64 markers.
    std::vector<char> buf = std::vector<char>(64, '#');
    // A length that no text here has, so finding it unchanged shows that nothing was stored.
    size_t out_len = 777;
};

TEST(CopyTextOut, NeedsRoomForTheNulOrWritesNothing) {
    const std::string text = "http://127.0.0.1:5000/";  // 22 bytes
    const size_t n = text.size();

    // The text is 22 bytes, so a capacity of 22 still lacks room for the NUL; 23 is the first that
    // fits.
    for (size_t cap : {size_t{0}, size_t{1}, n - 1, n}) {
        SCOPED_TRACE(cap);
        CopyFixture f;
        EXPECT_EQ(copy_text_out(text, f.buf.data(), cap, &f.out_len), -2);
        EXPECT_EQ(f.out_len, 777u);
        EXPECT_EQ(std::string(f.buf.begin(), f.buf.end()), std::string(64, '#'));
    }

    CopyFixture exact;
    EXPECT_EQ(copy_text_out(text, exact.buf.data(), n + 1, &exact.out_len), 0);
    EXPECT_EQ(exact.out_len, n);
    EXPECT_EQ(std::string(exact.buf.data(), n), text);
    EXPECT_EQ(exact.buf[n], '\0');
    EXPECT_EQ(exact.buf[n + 1], '#');  // nothing past the NUL

    CopyFixture roomy;
    EXPECT_EQ(copy_text_out(text, roomy.buf.data(), roomy.buf.size(), &roomy.out_len), 0);
    EXPECT_EQ(roomy.out_len, n);
    EXPECT_EQ(roomy.buf[n], '\0');
    EXPECT_EQ(roomy.buf[n + 1], '#');
}

TEST(CopyTextOut, NullBufferOrLengthIsABadArgument) {
    CopyFixture f;
    EXPECT_EQ(copy_text_out("abc", nullptr, 64, &f.out_len), -1);
    EXPECT_EQ(f.out_len, 777u);
    EXPECT_EQ(copy_text_out("abc", f.buf.data(), 64, nullptr), -1);
    EXPECT_EQ(f.buf[0], '#');
}

TEST(WipeText, ZeroesAndEmpties) {
    std::string text = "http://10.0.0.5:1/#secret=00ff00ff";  // beyond the inline buffer
    const char *bytes = text.data();
    // Noted before the wipe, which leaves the string with length zero.
    const size_t n = text.size();
    wipe_text(text);
    EXPECT_TRUE(text.empty());
    // The heap buffer is kept by clear(); the secret must be gone from it.
    ASSERT_EQ(text.data(), bytes);
    EXPECT_EQ(std::string(bytes, n), std::string(n, '\0'));
}

}  // namespace
}  // namespace talvex::net
