// A phone for the benchmark: a blocking loopback WebSocket client on the
// project's own codec, joining a room with the three sub-protocol tokens a
// phone's page sends.
#ifndef TALVEX_BENCH_BENCH_PHONE_H
#define TALVEX_BENCH_BENCH_PHONE_H

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "connection/websocket_codec.h"

namespace talvex::bench {

class BenchPhone {
public:
    BenchPhone() = default;
    ~BenchPhone();
    BenchPhone(const BenchPhone &) = delete;
    BenchPhone &operator=(const BenchPhone &) = delete;

    // Connects to 127.0.0.1:port and completes the upgrade with the room's
    // secret token and a resume credential made from `credential`.
    // False when it could not; failure() then says why.
    bool join(uint16_t port, const std::string &secret_token, uint32_t credential);

    // Why the last join failed.
    const std::string &failure() const { return failure_; }

    // Sends one masked binary message.
    bool send(std::span<const uint8_t> payload);

    // The next data message, waiting at most `timeout_ms`; nothing on time-out,
    // close or error.
    std::optional<std::vector<uint8_t>> receive(int timeout_ms);

    // Sends a Close frame and closes the socket.
    void leave();

private:
    static constexpr int kHandshakeWaitMs = 60000;

    bool read_more(int timeout_ms);
    bool failed(const std::string &why);

    int fd_ = -1;
    ws::Decoder decoder_{ws::Role::client};
    std::vector<uint8_t> pending_;
    std::vector<uint8_t> frame_ = std::vector<uint8_t>(ws::kMaxClientFrameSize);
    uint32_t mask_counter_ = 0;
    std::string failure_;
};

// The secret token (64 lower-case hex digits) from a room's join link.
std::string secret_token_of_link(const std::string &link);

}  // namespace talvex::bench

#endif
