/*
 * Plays the phone's side of a room's WebSocket over one blocking loopback socket. Incoming bytes
 * take one path: read_more appends them to pending_, join cuts the upgrade answer's head off the
 * front, and receive feeds what follows to the decoder. Outgoing messages and the Close frame are
 * encoded into the shared frame_ buffer and written by send_all. join has to succeed before
 * messages can pass, and leave or the destructor closes the socket.
 */
#include "bench_phone.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>

#include "connection/websocket_handshake.h"

namespace talvex::bench {

namespace {

bool send_all(int fd, const uint8_t *data, size_t size) {
    size_t done = 0;
    while (done < size) {
        // The kernel may take fewer bytes than offered, so each round goes on from done.
        // MSG_NOSIGNAL makes a write to a closed connection return an error instead of raising
        // SIGPIPE, which would end the benchmark.
        ssize_t n = ::send(fd, data + done, size - done, MSG_NOSIGNAL);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

int connect_loopback(uint16_t port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);  // as browsers do for WebSockets
    if (connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Pads the credential with zeros to 32 hex digits, so 1 becomes 31 zeros and a 1; the 33rd char
// holds the terminator.
std::string resume_token(uint32_t credential) {
    char digits[33];
    std::snprintf(digits, sizeof digits, "%032x", credential);
    return std::string("talvex-resume-v1.") + digits;
}

std::string upgrade_request(uint16_t port, const std::string &secret_token, uint32_t credential,
                            const ws::ClientKey &key) {
    const std::string host = "127.0.0.1:" + std::to_string(port);
    return "GET /session HTTP/1.1\r\nHost: " + host + "\r\nOrigin: http://" + host +
           "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
           "Sec-WebSocket-Key: " +
           std::string(key.data(), key.size()) + "\r\nSec-WebSocket-Protocol: talvex-v1, " + secret_token + ", " +
           resume_token(credential) + "\r\n\r\n";
}

// The value of header `name` in an answer head, or empty.
std::string header_value(const std::string &head, const std::string &name) {
    // The leading line break ties the name to the start of a line, so the tail of a longer header
    // name does not match. The case must match too.
    size_t at = head.find("\r\n" + name + ": ");
    if (at == std::string::npos) return {};
    // Skips the line break, the name and the colon with its space: 24 characters for
    // Sec-WebSocket-Accept.
    at += name.size() + 4;
    return head.substr(at, head.find("\r\n", at) - at);
}

// The status line of an answer head.
std::string first_line(const std::string &head) { return head.substr(0, head.find("\r\n")); }

}  // namespace

BenchPhone::~BenchPhone() {
    if (fd_ >= 0) close(fd_);
}

// Expects no open socket in fd_, which is overwritten here. After a refused upgrade the socket
// stays open until leave or the destructor.
bool BenchPhone::join(uint16_t port, const std::string &secret_token, uint32_t credential) {
    fd_ = connect_loopback(port);
    if (fd_ < 0) return failed("no connection");
    std::array<uint8_t, 16> nonce{};
    // Sixteen consecutive byte values from the low byte of credential * 31, so credential 1 gives
    // 31 to 46.
    for (size_t i = 0; i < nonce.size(); ++i) nonce[i] = static_cast<uint8_t>(credential * 31 + i);
    const ws::ClientKey key = ws::make_client_key(nonce);
    const std::string request = upgrade_request(port, secret_token, credential, key);
    if (!send_all(fd_, reinterpret_cast<const uint8_t *>(request.data()), request.size())) {
        return failed("the upgrade request could not be sent");
    }

    // As long as a phone's page would wait: a loaded machine may answer late,
    // and a benchmark that gave up early would report a refusal that was not.
    std::string head;
    while (head.find("\r\n\r\n") == std::string::npos) {
        if (!read_more(kHandshakeWaitMs)) {
            return failed(head.empty() ? "no answer to the upgrade (closed or timed out)"
                                       : "the upgrade's answer ended early: " + first_line(head));
        }
        // Rebuilt from all pending bytes, because the blank line that ends the head may be split
        // between two reads.
        head.assign(pending_.begin(), pending_.end());
    }
    const size_t end = head.find("\r\n\r\n") + 4;
    // Bytes after the head are already WebSocket frames that came with the answer; they stay in
    // pending_ for receive.
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(end));
    head.resize(end);
    const bool upgraded = head.rfind("HTTP/1.1 101", 0) == 0 &&
                          ws::accept_key_matches(std::string_view(key.data(), key.size()),
                                                 header_value(head, "Sec-WebSocket-Accept")) &&
                          header_value(head, "Sec-WebSocket-Protocol") == "talvex-v1";
    return upgraded || failed("the upgrade was answered " + first_line(head));
}

// Returns false so that a caller can record the reason and fail in one expression.
bool BenchPhone::failed(const std::string &why) {
    failure_ = why;
    return false;
}

bool BenchPhone::send(std::span<const uint8_t> payload) {
    ++mask_counter_;
    // The counter's low two bytes vary the mask: message 1 starts with 1, 0 and message 256 with
    // 0, 1.
    const ws::MaskKey mask{static_cast<uint8_t>(mask_counter_), static_cast<uint8_t>(mask_counter_ >> 8), 0x5A, 0xA5};
    size_t size = ws::encode_message(ws::Role::client, false, payload, mask, frame_);
    // A size of 0 counts as a failed encoding, and nothing is sent.
    return size != 0 && send_all(fd_, frame_.data(), size);
}

std::optional<std::vector<uint8_t>> BenchPhone::receive(int timeout_ms) {
    while (true) {
        // Bytes already read are decoded first, so a message that arrived together with an earlier
        // one is returned without waiting on the socket.
        while (!pending_.empty()) {
            ws::Event event;
            size_t used = decoder_.feed(pending_, event);
            std::optional<std::vector<uint8_t>> message;
            // Copied before the erase below, which would invalidate any view into pending_.
            if (event.kind == ws::EventKind::message) message.emplace(event.payload.begin(), event.payload.end());
            pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(used));
            if (message) return message;
            if (event.kind == ws::EventKind::close || event.kind == ws::EventKind::error) return std::nullopt;
            // No event yet: the inner loop ends and more bytes are read behind those still
            // pending.
            if (event.kind == ws::EventKind::none) break;
        }
        if (!read_more(timeout_ms)) return std::nullopt;
    }
}

// A time-out, an error and the peer's close all give false, so callers cannot tell them apart.
bool BenchPhone::read_more(int timeout_ms) {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, timeout_ms) <= 0) return false;
    uint8_t buffer[16384];
    ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    pending_.insert(pending_.end(), buffer, buffer + n);
    return true;
}

void BenchPhone::leave() {
    // Makes leave harmless after a failed connection or a second call.
    if (fd_ < 0) return;
    const ws::MaskKey mask{1, 2, 3, 4};
    size_t size = ws::encode_close(ws::Role::client, ws::kCloseNormal, {}, mask, frame_);
    send_all(fd_, frame_.data(), size);
    close(fd_);
    // Keeps the destructor from closing the same descriptor number again, which might belong to
    // another file by then.
    fd_ = -1;
}

std::string secret_token_of_link(const std::string &link) {
    const size_t at = link.find("#secret=");
    // The marker is 8 characters long; everything after it, to the end of the link, is the token.
    return at == std::string::npos ? std::string() : link.substr(at + 8);
}

}  // namespace talvex::bench
