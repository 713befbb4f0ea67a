/*
 * Exercises both ends of the WebSocket opening handshake: checking a client key, deriving the
 * accept key from it, building a client key from a nonce and comparing a received accept key. The
 * table puts each key through both the validator and the derivation, so the two must agree on what
 * is valid. The last test chains the calls, each result feeding the next.
 */
#include "connection/websocket_handshake.h"

#include <string>

#include <gtest/gtest.h>

namespace ws = talvex::ws;

namespace {

std::string text(const ws::AcceptKey &key) {
    // Copied by size, not up to a NUL; the sample key below gives 28 characters, the base64 of a
    // 20-byte SHA-1 digest.
    return std::string(key.data(), key.size());
}

// RFC 6455, section 1.3.
TEST(WebSocketHandshake, AcceptKeyOfTheRfcSample) {
    ws::AcceptKey key;
    ASSERT_TRUE(ws::compute_accept_key("dGhlIHNhbXBsZSBub25jZQ==", key));
    EXPECT_EQ(text(key), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
}

TEST(WebSocketHandshake, ClientKeyMustBeBase64OfSixteenBytes) {
    struct Case {
        const char *key;
        bool valid;
    };
    // Sixteen bytes always encode to 24 characters: 15 bytes give 20, and the last byte gives two
    // more plus "==".
    const Case cases[] = {
        {"dGhlIHNhbXBsZSBub25jZQ==", true},
        {"AQIDBAUGBwgJCgsMDQ4PEA==", true},
        {"++//++//++//++//++//+w==", true},
        {"", false},
        {"dGhlIHNhbXBsZSBub25jZQ=", false},    // 23 characters
        {"dGhlIHNhbXBsZSBub25jZQ===", false},  // 25 characters
        {"dGhlIHNhbXBsZSBub25jZQAA", false},   // no padding: 18 bytes
        {"dGhlIHNhbXBsZSBub25jZ===", false},   // padding too early
        {"dGhlIHNhbXBsZSBub25j-Q==", false},   // URL-safe alphabet
        {"dGhlIHNhbXBsZSBub25j Q==", false},
        {" dGhlIHNhbXBsZSBub25jZQ==", false},  // white space is trimmed by the caller
        {"dGhlIHNhbXBsZSBub25jZQ=A", false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ws::is_valid_client_key(c.key), c.valid) << '"' << c.key << '"';
        ws::AcceptKey key;
        EXPECT_EQ(ws::compute_accept_key(c.key, key), c.valid) << '"' << c.key << '"';
    }
}

TEST(WebSocketHandshake, ClientKeyFromNonceAndAcceptCheck) {
    // RFC 6455 section 4.1: the nonce 0x01 .. 0x10.
    std::array<uint8_t, 16> nonce;
    for (size_t i = 0; i < nonce.size(); ++i) nonce[i] = static_cast<uint8_t>(i + 1);
    ws::ClientKey key = ws::make_client_key(nonce);
    std::string key_text(key.data(), key.size());
    EXPECT_EQ(key_text, "AQIDBAUGBwgJCgsMDQ4PEA==");
    EXPECT_TRUE(ws::is_valid_client_key(key_text));

    ws::AcceptKey accept;
    ASSERT_TRUE(ws::compute_accept_key(key_text, accept));
    EXPECT_TRUE(ws::accept_key_matches(key_text, text(accept)));
    // A well-formed accept key, but derived from another client key, so it must not match.
    EXPECT_FALSE(ws::accept_key_matches(key_text, "s3pPLMBiTxaQ9kYGzzhZRbK+xOo="));
    EXPECT_FALSE(ws::accept_key_matches(key_text, text(accept) + " "));
    EXPECT_FALSE(ws::accept_key_matches(key_text, ""));
    EXPECT_TRUE(ws::accept_key_matches("dGhlIHNhbXBsZSBub25jZQ==", "s3pPLMBiTxaQ9kYGzzhZRbK+xOo="));
}

}  // namespace
