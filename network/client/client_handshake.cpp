// The native client's side of the opening handshake: the request it writes and
// the reading of the room's answer (client_handshake.h).
#include "client/client_handshake.h"

#include "connection/websocket_handshake.h"
#include "text/head_text.h"
#include "text/hex.h"

namespace talvex::net {

namespace {

// Keeps a value from breaking the request apart: a CR or LF inside it would end its header line
// early. The loop reads unsigned char so that bytes from 0x80 up pass; as a signed char they would
// be negative and count as below 0x20.
bool is_control_free(std::string_view value) {
    for (unsigned char c : value) {
        if ((c < 0x20 && c != '\t') || c == 0x7F) return false;
    }
    return true;
}

// Header values are trimmed of the HTTP white space only: an answer is not
// trusted to be UTF-8.
std::string_view trim_http_space(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

std::optional<int> parse_status_line(std::string_view line) {
    // "HTTP/1.1 101 Switching Protocols": version, space, three digits, and
    // either the end of the line or a space and a reason.
    if (line.size() < 12 || line.substr(0, 7) != "HTTP/1." || line[8] != ' ') return std::nullopt;
    if (line.size() > 12 && line[12] != ' ') return std::nullopt;
    int status = 0;
    for (size_t i = 9; i < 12; ++i) {
        if (line[i] < '0' || line[i] > '9') return std::nullopt;
        // For "101" the value goes 1, 10, 101.
        status = status * 10 + (line[i] - '0');
    }
    return status;
}

// "keep-alive, Upgrade" splits into "keep-alive" and " Upgrade"; trimming and ignoring case make
// the second piece match "upgrade".
bool lists_token(std::string_view value, std::string_view token) {
    for (std::string_view piece : split_at(value, ',')) {
        if (equals_ignoring_ascii_case(trim_http_space(piece), token)) return true;
    }
    return false;
}

}  // namespace

std::string client_protocol_list(std::string_view secret_text, const ClientCredential &credential) {
    // The first token must become a std::string, since two character arrays cannot be joined with
    // +.
    return std::string(kClientProtocolToken) + ", " + std::string(secret_text) + ", " + kClientResumePrefix +
           lower_hex(credential);
}

std::optional<std::string> build_opening_request(std::string_view authority, std::string_view secret_text,
                                                 const ClientCredential &credential, std::string_view client_key) {
    const std::string host(authority);
    const std::string origin = "http://" + host;
    const std::string protocols = client_protocol_list(secret_text, credential);
    // The origin needs no check of its own, being a fixed prefix plus the checked host. On
    // nothing, run_handshake ends as refused before a byte is sent.
    if (!is_control_free(host) || !is_control_free(protocols) || !is_control_free(client_key)) return std::nullopt;
    return "GET /session HTTP/1.1\r\n"
           "Host: " +
           host +
           "\r\n"
           "Upgrade: websocket\r\n"
           "Connection: Upgrade\r\n"
           "Sec-WebSocket-Key: " +
           std::string(client_key) +
           "\r\n"
           "Sec-WebSocket-Version: 13\r\n"
           "Origin: " +
           origin +
           "\r\n"
           "Sec-WebSocket-Protocol: " +
           protocols +
           "\r\n"
           "\r\n";
}

// The pointer leads into `headers`, so it holds only while this AnswerHead lives and its list is
// unchanged.
const std::string *AnswerHead::header(std::string_view name) const {
    for (const auto &[header_name, value] : headers) {
        if (equals_ignoring_ascii_case(header_name, name)) return &value;
    }
    return nullptr;
}

std::optional<size_t> answer_head_length(std::string_view bytes) {
    size_t end = bytes.find("\r\n\r\n");
    if (end == std::string_view::npos) return std::nullopt;
    // The 4 counts both CR LF pairs, so the length is also the offset of the first body byte or
    // early frame.
    return end + 4;
}

std::optional<AnswerHead> parse_answer_head(std::string_view head) {
    std::optional<size_t> length = answer_head_length(head);
    if (!length) return std::nullopt;
    // Cutting 2 bytes removes the empty line but keeps the last header's CR LF, so each find below
    // succeeds. "HTTP/1.1 101 X", "A: b" and the empty line make 24 bytes; 22 stay, the status
    // line takes 16, the header 6, and the loop ends on an empty rest.
    std::string_view rest = head.substr(0, *length - 2);  // every line ends in CR LF
    size_t line_end = rest.find("\r\n");
    std::optional<int> status = parse_status_line(rest.substr(0, line_end));
    if (!status) return std::nullopt;
    AnswerHead answer;
    answer.status = *status;
    rest.remove_prefix(line_end + 2);
    while (!rest.empty()) {
        line_end = rest.find("\r\n");
        std::string_view line = rest.substr(0, line_end);
        rest.remove_prefix(line_end + 2);
        size_t colon = line.find(':');
        // One bad line makes the whole head malformed; it is not skipped.
        if (colon == std::string_view::npos || colon == 0) return std::nullopt;
        std::string_view name = line.substr(0, colon);
        // This turns away "Name : value" as well as a folded line, which begins with white space.
        if (name.find_first_of(" \t") != std::string_view::npos) return std::nullopt;
        answer.headers.emplace_back(std::string(name), std::string(trim_http_space(line.substr(colon + 1))));
    }
    return answer;
}

std::optional<size_t> answer_body_length(const AnswerHead &head) {
    const std::string *value = head.header("Content-Length");
    // Nine digits give at most 999999999, which fits even a 32-bit size_t, so the sum below cannot
    // overflow. With nothing returned, read_body reads until the close or its own cap.
    if (value == nullptr || value->empty() || value->size() > 9) return std::nullopt;
    size_t length = 0;
    for (char c : *value) {
        if (c < '0' || c > '9') return std::nullopt;
        length = length * 10 + static_cast<size_t>(c - '0');
    }
    return length;
}

SwitchingCheck check_switching_answer(const AnswerHead &head, std::string_view client_key) {
    const std::string *upgrade = head.header("Upgrade");
    const std::string *connection = head.header("Connection");
    const std::string *accept = head.header("Sec-WebSocket-Accept");
    // Each null test stands before its dereference and relies on short-circuiting. Upgrade must
    // match as a whole value, while Connection may list other tokens too.
    if (head.status != 101 || upgrade == nullptr || !equals_ignoring_ascii_case(*upgrade, "websocket") ||
        connection == nullptr || !lists_token(*connection, "upgrade") || accept == nullptr ||
        !ws::accept_key_matches(client_key, *accept)) {
        return SwitchingCheck::malformed;
    }
    const std::string *protocol = head.header("Sec-WebSocket-Protocol");
    // Compared exactly, case included: an answer that repeats the client's whole list is a wrong
    // protocol.
    if (protocol == nullptr || *protocol != kClientProtocolToken) return SwitchingCheck::wrong_protocol;
    return SwitchingCheck::accepted;
}

bool is_final_refusal(const HandshakeError &error) {
    switch (error.kind) {
        case HandshakeError::Kind::io:
            return false;
        case HandshakeError::Kind::http_answer:
            // The status plays no part here, only the body, and it must match in full: one extra
            // byte, even a line end, makes the refusal final.
            return error.body != kCredentialUnavailableBody;
        case HandshakeError::Kind::protocol:
            return true;
    }
    // Reached only by a value outside the enumerators, which then counts as final.
    return true;
}

}  // namespace talvex::net
