// A small blocking WebSocket client for tests, on the project's own codec:
// sends an upgrade request with chosen headers, then frames messages.
#ifndef TALVEX_TESTS_NETWORK_WS_CLIENT_H
#define TALVEX_TESTS_NETWORK_WS_CLIENT_H

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "connection/websocket_codec.h"
#include "support/room_fixture.h"
#include "support/tcp_client.h"

namespace talvex::test {

struct UpgradeOptions {
    std::string target = "/session";
    std::optional<std::string> origin;  // default: "http://" + host
    std::optional<std::string> protocols;
    bool send_host = true;
};

class WsClient {
public:
    explicit WsClient(uint16_t port, TcpOptions options = {})
        : tcp_(port, options), host_("127.0.0.1:" + std::to_string(port)) {}

    // Sends the upgrade request and reads the answer head (and, for a
    // refusal, the body up to the close).
    std::string upgrade(const UpgradeOptions &options) {
        std::string request = "GET " + options.target + " HTTP/1.1\r\n";
        if (options.send_host) request += "Host: " + host_ + "\r\n";
        request += "Upgrade: websocket\r\nConnection: Upgrade\r\n";
        request += "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n";
        std::string origin = options.origin.value_or("http://" + host_);
        if (!origin.empty()) request += "Origin: " + origin + "\r\n";
        if (options.protocols) request += "Sec-WebSocket-Protocol: " + *options.protocols + "\r\n";
        request += "\r\n";
        tcp_.send_text(request);
        // The room answers an upgrade or closes it: a loaded machine may only
        // take long to, so the wait is the room's longest.
        std::string answer;
        while (answer.find("\r\n\r\n") == std::string::npos) {
            std::string more = read_some(TcpClient::kAnswerWait);
            if (more.empty()) return answer;
            answer += more;
        }
        size_t end = answer.find("\r\n\r\n") + 4;
        pending_.assign(answer.begin() + static_cast<long>(end), answer.end());
        answer.resize(end);
        if (answer.rfind("HTTP/1.1 101", 0) != 0)
            answer += std::string(pending_.begin(), pending_.end()) + tcp_.read_to_end(TcpClient::kAnswerWait);
        return answer;
    }

    bool send_message(const std::vector<uint8_t> &payload, bool text = false) {
        std::vector<uint8_t> frame(ws::kMaxClientFrameSize);
        size_t n = ws::encode_message(ws::Role::client, text, payload, {1, 2, 3, 4}, frame);
        return n != 0 && tcp_.send_text(std::string(frame.begin(), frame.begin() + static_cast<long>(n)));
    }

    bool send_raw(const std::string &bytes) { return tcp_.send_text(bytes); }

    bool send_frame(ws::Opcode opcode, const std::vector<uint8_t> &payload) {
        std::vector<uint8_t> frame(ws::kMaxClientFrameSize);
        size_t n = ws::encode_frame(ws::Role::client, opcode, payload, {9, 8, 7, 6}, frame);
        return n != 0 && tcp_.send_text(std::string(frame.begin(), frame.begin() + static_cast<long>(n)));
    }

    // The next event from the server, or kind none on time-out or close.
    ws::Event next(std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        auto deadline = std::chrono::steady_clock::now() + timeout;
        while (true) {
            if (!pending_.empty()) {
                ws::Event event;
                size_t used = decoder_.feed(pending_, event);
                pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(used));
                if (event.kind != ws::EventKind::none) {
                    last_payload_.assign(event.payload.begin(), event.payload.end());
                    event.payload = last_payload_;
                    return event;
                }
            }
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return {};
            std::string more = read_some(left);
            if (more.empty()) return {};
            pending_.insert(pending_.end(), more.begin(), more.end());
        }
    }

    bool peer_closed(std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        bool closed = false;
        tcp_.read_to_end(timeout, &closed);
        return closed;
    }

    TcpClient &tcp() { return tcp_; }

private:
    std::string read_some(std::chrono::milliseconds timeout) {
        pollfd p{tcp_.fd(), POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(timeout.count())) <= 0) return {};
        char buffer[16384];
        ssize_t n = recv(tcp_.fd(), buffer, sizeof buffer, 0);
        return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
    }

    TcpClient tcp_;
    std::string host_;
    ws::Decoder decoder_{ws::Role::client};
    std::vector<uint8_t> pending_;
    std::vector<uint8_t> last_payload_;
};

// The secret token of a room, from its join link.
inline std::string secret_token_of(TalvexNetworkHost *room) {
    char link[256];
    size_t length = 0;
    if (talvex_network_host_copy_join_url(room, link, sizeof link, &length) != 0) return {};
    std::string text(link, length);
    return text.substr(text.find("#secret=") + 8);
}

inline std::string resume_token(int n) {
    char digits[33];
    std::snprintf(digits, sizeof digits, "%032X", n);
    return std::string("talvex-resume-v1.") + digits;
}

// The three sub-protocol tokens a page sends.
inline std::string session_protocols(const std::string &secret, int credential = 1) {
    return "talvex-v1, " + secret + ", " + resume_token(credential);
}

// True for the room's 101 answer that picks the protocol token.
inline bool session_accepted(const std::string &answer) {
    return answer.rfind("HTTP/1.1 101 Switching Protocols\r\n", 0) == 0 &&
           answer.find("\r\nSec-WebSocket-Protocol: talvex-v1\r\n") != std::string::npos &&
           answer.find("\r\nSec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n") != std::string::npos;
}

// Opens a session and returns its connection id from the kind-1 event.
inline uint32_t open_session(Room &room, WsClient &client, int credential) {
    UpgradeOptions options;
    options.protocols = session_protocols(secret_token_of(room.handle()), credential);
    EXPECT_TRUE(session_accepted(client.upgrade(options)));
    std::optional<PolledEvent> started = room.next_event(TcpClient::kAnswerWait);
    EXPECT_TRUE(started && started->kind == 1u);
    return started ? started->connection_id : 0;
}

}  // namespace talvex::test

#endif
