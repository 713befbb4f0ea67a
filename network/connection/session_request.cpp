// The server side of the WebSocket opening handshake on /session: the room's
// checks and its answers (session_request.h).
#include "connection/session_request.h"

#include <openssl/crypto.h>

#include "connection/resume_table.h"
#include "connection/websocket_handshake.h"
#include "text/head_text.h"
#include "text/hex.h"

namespace talvex::net {

namespace {

// The decoding loop reads two digits per credential byte with no bounds check of its own, so this
// must stay twice the credential's size.
constexpr size_t kResumeDigits = 32;

// Tab passes as well as 0x20 to 0x7E, and so does an empty text.
bool is_visible_ascii(std::string_view text) {
    for (unsigned char c : text) {
        if (!(c == '\t' || (c >= 0x20 && c <= 0x7E))) return false;
    }
    return true;
}

// Splits at every comma; pieces are trimmed and empty ones kept.
std::vector<std::string_view> comma_pieces(std::string_view value) {
    // The pieces are views, so the string behind `value` must outlive them.
    std::vector<std::string_view> pieces = split_at(value, ',');
    for (std::string_view &piece : pieces) piece = trim_white_space(piece);
    return pieces;
}

// Looks through every header of this name, not just the first as UpgradeRequest::header does,
// since a list may be spread over repeated lines. "Connection: keep-alive, Upgrade" names the
// token "upgrade".
bool header_names_token(const UpgradeRequest &request, std::string_view name, std::string_view token) {
    for (const auto &[header_name, value] : request.headers) {
        if (!equals_ignoring_ascii_case(header_name, name)) continue;
        for (std::string_view piece : comma_pieces(value)) {
            if (equals_ignoring_ascii_case(piece, token)) return true;
        }
    }
    return false;
}

bool is_http_11_or_later(std::string_view version) {
    if (version.substr(0, 5) != "HTTP/") return false;
    std::string_view number = version.substr(5);
    size_t dot = number.find('.');
    // Without a dot the minor number counts as 0, so "HTTP/2" reads as 2.0 and passes, while
    // "HTTP/1.0" fails.
    std::string_view major = number.substr(0, dot), minor = dot == number.npos ? "0" : number.substr(dot + 1);
    // Gives -1 for a part that is empty, longer than three digits or not all digits; the length
    // cap keeps the value at 999 or below, so it cannot overflow.
    auto digits = [](std::string_view s) {
        if (s.empty() || s.size() > 3) return -1;
        int v = 0;
        for (char c : s) {
            if (c < '0' || c > '9') return -1;
            v = v * 10 + (c - '0');
        }
        return v;
    };
    int ma = digits(major), mi = digits(minor);
    return ma > 1 || (ma == 1 && mi >= 1);
}

// Constant time for equal lengths, so the comparison does not tell an
// attacker how many leading digits of the room secret were right.
bool equals_secret(std::string_view piece, const std::string &secret_token) {
    // The size test must come first: CRYPTO_memcmp reads piece.size() bytes from both buffers.
    return piece.size() == secret_token.size() && CRYPTO_memcmp(piece.data(), secret_token.data(), piece.size()) == 0;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The credential of the one resume token among the pieces.
std::optional<ResumeCredential> resume_credential_of(const std::vector<std::string_view> &pieces) {
    const std::string_view prefix(kResumeTokenPrefix);
    std::optional<std::string_view> digits;
    for (std::string_view piece : pieces) {
        if (piece.size() < prefix.size() || piece.substr(0, prefix.size()) != prefix) continue;
        // A second resume token refuses the request instead of letting its position decide which
        // one counts.
        if (digits) return std::nullopt;
        digits = piece.substr(prefix.size());
    }
    if (!digits || digits->size() != kResumeDigits) return std::nullopt;
    ResumeCredential credential{};
    for (size_t i = 0; i < credential.size(); ++i) {
        int high = hex_value((*digits)[2 * i]), low = hex_value((*digits)[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // The first digit is the high half: "a7" gives 10 and 7, so 10 * 16 + 7 = 167.
        credential[i] = static_cast<uint8_t>(high << 4 | low);
    }
    return credential;
}

// Steps that only read the request; the credential when all of them pass.
std::optional<ResumeCredential> read_credential(const UpgradeRequest &request, const RoomServerState &state) {
    // With no '?' find returns npos and the whole target is kept; "/session?x=1" is cut to
    // "/session".
    std::string_view path = std::string_view(request.target).substr(0, request.target.find('?'));
    if (path != "/session") return std::nullopt;
    if (request.header("Host") == nullptr) return std::nullopt;
    const std::string *origin = request.header("Origin");
    if (origin == nullptr || !is_visible_ascii(*origin)) return std::nullopt;
    // A configured origin replaces the comparison with Host; it does not add to it.
    bool allowed = state.allowed_origin ? *origin == *state.allowed_origin : origin_matches_host(request, *origin);
    if (!allowed) return std::nullopt;

    const std::string secret_token = lower_hex(state.room_secret);
    const std::string *protocols = request.header("Sec-WebSocket-Protocol");
    if (protocols == nullptr || !is_visible_ascii(*protocols)) return std::nullopt;
    std::vector<std::string_view> pieces = comma_pieces(*protocols);
    // Each piece can fill only one role, so three pieces mean exactly one secret, one protocol
    // token and one resume token, in any order. Empty pieces count too: a trailing comma makes
    // four and is refused.
    if (pieces.size() != 3) return std::nullopt;
    bool has_secret = false, has_protocol = false;
    for (std::string_view piece : pieces) {
        // The comparison stands left of the || so that it runs for every piece, even after a
        // match; swapped, the time taken would depend on where the secret stands.
        has_secret = equals_secret(piece, secret_token) || has_secret;
        has_protocol = has_protocol || piece == kProtocolToken;
    }
    if (!has_secret || !has_protocol) return std::nullopt;
    return resume_credential_of(pieces);
}

}  // namespace

// The pointer leads into `headers`, so it is good only while the request lives and its headers are
// unchanged.
const std::string *UpgradeRequest::header(std::string_view name) const {
    for (const auto &[header_name, value] : headers) {
        if (equals_ignoring_ascii_case(header_name, name)) return &value;
    }
    return nullptr;
}

// Refuses nothing itself: missing words of the first line leave their fields empty, which
// meets_websocket_rules then turns down. The fields are copies, because the views point into the
// local `text`.
UpgradeRequest parse_upgrade_request(const uint8_t *head, size_t length) {
    UpgradeRequest request;
    std::string text = decode_utf8_lossy(head, length);
    std::vector<std::string_view> lines = head_lines(text);
    std::vector<std::string_view> words = split_at_white_space(lines.front());
    if (words.size() > 0) request.method = words[0];
    if (words.size() > 1) request.target = words[1];
    if (words.size() > 2) request.version = words[2];
    for (size_t i = 1; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        // Only the first colon separates, so "Host: room:8080" keeps the value "room:8080".
        size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        request.headers.emplace_back(std::string(trim_white_space(line.substr(0, colon))),
                                     std::string(trim_white_space(line.substr(colon + 1))));
    }
    return request;
}

// Method and version number are compared exactly, the listed tokens without regard to case: "get"
// is refused, "WebSocket" accepted.
bool meets_websocket_rules(const UpgradeRequest &request) {
    if (request.method != "GET" || !is_http_11_or_later(request.version)) return false;
    if (!header_names_token(request, "Connection", "upgrade")) return false;
    if (!header_names_token(request, "Upgrade", "websocket")) return false;
    const std::string *version = request.header("Sec-WebSocket-Version");
    if (version == nullptr || *version != "13") return false;
    const std::string *key = request.header("Sec-WebSocket-Key");
    return key != nullptr && ws::is_valid_client_key(*key);
}

bool origin_matches_host(const UpgradeRequest &request, const std::string &origin) {
    const std::string *host = request.header("Host");
    if (host == nullptr || !is_visible_ascii(*host)) return false;
    return origin == "http://" + *host;
}

// Claiming comes last, after every check that only reads, so a rejected request never holds a
// credential that someone would have to release.
SessionCheckResult check_session_request(const UpgradeRequest &request, RoomServerState &state) {
    std::optional<ResumeCredential> credential = read_credential(request, state);
    if (!credential) return {SessionCheck::rejected};
    std::optional<uint32_t> id = claim_resume_credential(state, *credential);
    // Nothing was claimed here; the second lookup only chooses which refusal to report.
    if (!id) return {every_credential_held(state, *credential) ? SessionCheck::room_full : SessionCheck::unavailable};
    return {SessionCheck::accepted, *id};
}

// Names just the protocol token out of the three the client offered, so the room secret and the
// resume token are not sent back. The empty line at the end closes the head; WebSocket frames
// follow it directly.
std::string switching_protocols_answer(const std::string &accept_key) {
    return "HTTP/1.1 101 Switching Protocols\r\n"
           "Upgrade: websocket\r\n"
           "Connection: Upgrade\r\n"
           "Sec-WebSocket-Accept: " +
           accept_key +
           "\r\n"
           "Sec-WebSocket-Protocol: " +
           kProtocolToken +
           "\r\n"
           "\r\n";
}

// Only `unavailable` gets its own text, which tells a phone that trying again can help;
// `room_full` reads the same as `rejected`. No length is given, so the body ends where the
// connection closes.
std::string rejection_answer(SessionCheck outcome) {
    const char *body = outcome == SessionCheck::unavailable ? "resume credential unavailable" : "session rejected";
    return std::string("HTTP/1.1 403 Forbidden\r\n\r\n") + body;
}

}  // namespace talvex::net
