/*
 * Checks the client's side of the WebSocket opening handshake as plain text, without a socket. A
 * request is built from host, secret, credential and key; an answer is first measured, then parsed
 * into a head, and that head is checked against the key that was sent. The last test covers what
 * follows a failure: whether the error is final or may be tried again.
 */
#include "client/client_handshake.h"

#include <gtest/gtest.h>

#include "connection/websocket_handshake.h"

namespace {

using namespace talvex::net;

// Byte i is i * 17, which repeats one hex digit: 0x00, 0x11, up to 0xff for the sixteenth byte.
// The request test can therefore spell out the expected hex text.
ClientCredential counting_credential() {
    ClientCredential credential{};
    for (size_t i = 0; i < credential.size(); ++i) credential[i] = static_cast<uint8_t>(i * 17);
    return credential;
}

TEST(ClientHandshake, RequestNamesTheRoomAndListsTheThreeTokensInOrder) {
    const std::string secret(64, 'c');
    auto request = build_opening_request("127.0.0.1:4000", secret, counting_credential(), "dGzwNZDubEXaLNZzj06wLD==");
    ASSERT_TRUE(request.has_value());
    // rfind with position 0 matches only at the very start of the text.
    EXPECT_EQ(request->rfind("GET /session HTTP/1.1\r\n", 0), 0u);
    // The line breaks on both sides make the search match a complete header line, not part of a
    // longer one.
    EXPECT_NE(request->find("\r\nHost: 127.0.0.1:4000\r\n"), std::string::npos);
    EXPECT_NE(request->find("\r\nOrigin: http://127.0.0.1:4000\r\n"), std::string::npos);
    EXPECT_NE(request->find("\r\nSec-WebSocket-Key: dGzwNZDubEXaLNZzj06wLD==\r\n"), std::string::npos);
    EXPECT_NE(request->find("\r\nSec-WebSocket-Version: 13\r\n"), std::string::npos);
    EXPECT_NE(request->find("\r\nSec-WebSocket-Protocol: talvex-v1, " + secret +
                            ", talvex-resume-v1.00112233445566778899aabbccddeeff\r\n"),
              std::string::npos);
    EXPECT_EQ(request->substr(request->size() - 4), "\r\n\r\n");
}

TEST(ClientHandshake, ControlBytesInAHeaderValueAreRefused) {
    // CR LF inside a value would end the header early and turn the rest into a header of its own,
    // so no request is built. DEL is refused as well, while a tab is allowed.
    EXPECT_FALSE(build_opening_request("127.0.0.1:4000\r\nX: y", "ab", counting_credential(), "k").has_value());
    EXPECT_FALSE(
        build_opening_request("127.0.0.1:4000", std::string("a\x7f", 2), counting_credential(), "k").has_value());
    EXPECT_TRUE(build_opening_request("127.0.0.1:4000", "a\tb", counting_credential(), "k").has_value());
}

TEST(ClientHandshake, AnswerHeadParsing) {
    EXPECT_FALSE(answer_head_length("HTTP/1.1 403 Forbidden\r\n").has_value());
    // The length includes the blank line but not the body: 22 characters of status line and 4 for
    // the two line breaks.
    EXPECT_EQ(answer_head_length("HTTP/1.1 403 Forbidden\r\n\r\nbody"), 26u);

    // The padded 29 must come back without its spaces, and the header is found by a name in
    // different case.
    auto head = parse_answer_head("HTTP/1.1 403 Forbidden\r\nContent-Length:  29 \r\nX-A: b\r\n\r\n");
    ASSERT_TRUE(head.has_value());
    EXPECT_EQ(head->status, 403);
    ASSERT_NE(head->header("content-length"), nullptr);
    EXPECT_EQ(*head->header("content-length"), "29");
    EXPECT_EQ(answer_body_length(*head), 29u);
    // HTTP/1.0 and a missing reason phrase are both accepted.
    EXPECT_EQ(parse_answer_head("HTTP/1.0 101\r\n\r\n")->status, 101);

    const char *malformed[] = {
        "HTTP/1.1 403 Forbidden\r\n",  // incomplete
        "HTTP/2 403 Forbidden\r\n\r\n",
        "HTTP/1.1 40 Forbidden\r\n\r\n",
        "HTTP/1.1 4033 Forbidden\r\n\r\n",
        "HTTP/1.1 403 Forbidden\r\nno colon\r\n\r\n",
        "HTTP/1.1 403 Forbidden\r\nBad Name: x\r\n\r\n",
        "SSH-2.0-OpenSSH\r\n\r\n",
    };
    for (const char *text : malformed) EXPECT_FALSE(parse_answer_head(text).has_value()) << text;
}

TEST(ClientHandshake, SwitchingAnswerMustMatchTheKeyAndChooseTheProtocol) {
    const std::string key = "dGzwNZDubEXaLNZzj06wLD==";
    const std::string base =
        "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n";
    // base ends after a complete header line, so extra adds whole lines and the final "\r\n"
    // closes the head. An extra that does not parse would leave an empty optional to dereference.
    auto check = [&](const std::string &extra) {
        return check_switching_answer(*parse_answer_head(base + extra + "\r\n"), key);
    };
    EXPECT_EQ(check("Sec-WebSocket-Protocol: talvex-v1\r\n"), SwitchingCheck::accepted);
    EXPECT_EQ(check(""), SwitchingCheck::wrong_protocol);
    EXPECT_EQ(check("Sec-WebSocket-Protocol: talvex-v2\r\n"), SwitchingCheck::wrong_protocol);
    // Unlike header names, the protocol name is compared with its case.
    EXPECT_EQ(check("Sec-WebSocket-Protocol: TALVEX-V1\r\n"), SwitchingCheck::wrong_protocol);

    auto other_key = parse_answer_head(base + "Sec-WebSocket-Protocol: talvex-v1\r\n\r\n");
    // The accept value is derived from the key, so the same answer fails for a different key.
    EXPECT_EQ(check_switching_answer(*other_key, "AQIDBAUGBwgJCgsMDQ4PEA=="), SwitchingCheck::malformed);
    auto not_101 = parse_answer_head(
        "HTTP/1.1 200 OK\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n"
        "Sec-WebSocket-Protocol: talvex-v1\r\n\r\n");
    // All the headers are right here; the status alone makes the answer malformed.
    EXPECT_EQ(check_switching_answer(*not_101, key), SwitchingCheck::malformed);
}

TEST(ClientHandshake, OnlySocketErrorsAndTheBusyCredentialAreRetried) {
    using Kind = HandshakeError::Kind;
    EXPECT_FALSE(is_final_refusal({Kind::io, {}}));
    EXPECT_FALSE(is_final_refusal({Kind::http_answer, "resume credential unavailable"}));
    EXPECT_TRUE(is_final_refusal({Kind::http_answer, "session rejected"}));
    // The text must match exactly: one trailing newline turns the retryable answer into a final
    // one.
    EXPECT_TRUE(is_final_refusal({Kind::http_answer, "resume credential unavailable\n"}));
    EXPECT_TRUE(is_final_refusal({Kind::http_answer, ""}));
    EXPECT_TRUE(is_final_refusal({Kind::protocol, {}}));
}

}  // namespace
