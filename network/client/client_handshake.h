// The client side of the WebSocket opening handshake on /session: the
// request the native client writes, and how it reads the room's answer.
// Nothing here touches a socket; client_attempt.cpp drives the exchange.
#ifndef TALVEX_NETWORK_CLIENT_CLIENT_HANDSHAKE_H
#define TALVEX_NETWORK_CLIENT_CLIENT_HANDSHAKE_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace talvex::net {

// The 16 bytes a client offers on every connection so that the room gives it
// back the same connection id.
using ClientCredential = std::array<uint8_t, 16>;

inline constexpr char kClientProtocolToken[] = "talvex-v1";
inline constexpr char kClientResumePrefix[] = "talvex-resume-v1.";
// The room's answer while the credential is still held by an older session.
inline constexpr std::string_view kCredentialUnavailableBody = "resume credential unavailable";

// Longest answer head and body the client reads before giving up on them.
inline constexpr size_t kMaxAnswerHead = 8192;
inline constexpr size_t kMaxAnswerBody = 4096;

// The three tokens in the order the client lists them: protocol, secret,
// resume credential (32 lowercase hexadecimal digits).
std::string client_protocol_list(std::string_view secret_text, const ClientCredential &credential);

// The whole opening request for ws://<authority>/session, with Origin
// "http://<authority>". Nothing when a header value would carry a control
// byte (below 0x20 other than tab, or 0x7F).
std::optional<std::string> build_opening_request(std::string_view authority, std::string_view secret_text,
                                                 const ClientCredential &credential, std::string_view client_key);

struct AnswerHead {
    int status = 0;
    std::vector<std::pair<std::string, std::string>> headers;  // values trimmed

    // The first header of this name (ASCII case ignored), or nothing.
    const std::string *header(std::string_view name) const;
};

// Where the head ends: the length up to and including the empty line, or
// nothing while it is incomplete.
std::optional<size_t> answer_head_length(std::string_view bytes);

// Reads a complete head (status line "HTTP/1.x NNN reason" and header
// lines); nothing when it is malformed.
std::optional<AnswerHead> parse_answer_head(std::string_view head);

// How many body bytes to expect: the Content-Length when there is a valid
// one, else nothing (the body ends when the room closes the connection).
std::optional<size_t> answer_body_length(const AnswerHead &head);

enum class SwitchingCheck {
    accepted,
    wrong_protocol,  // no sub-protocol chosen, or another than talvex-v1
    malformed,       // not a valid 101 answer for this key
};

SwitchingCheck check_switching_answer(const AnswerHead &head, std::string_view client_key);

// Why a handshake did not complete.
struct HandshakeError {
    enum class Kind {
        io,           // the socket failed or closed before a whole answer head
        http_answer,  // a complete answer other than 101; `body` holds its body
        protocol,     // a malformed answer or any other protocol error
    };
    Kind kind = Kind::io;
    std::string body;
};

// False for errors worth another attempt later: socket errors and the room's
// "resume credential unavailable" answer. True for every other answer or
// protocol error, after which the client stops until connect is called.
bool is_final_refusal(const HandshakeError &error);

}  // namespace talvex::net

#endif
