// A phone for the desktop tests: it joins the program's room with the
// native client from the join link, the way a phone's page does, and reads
// the envelopes the host sends back (its answers and the room view).
//
// Envelopes are 36 big-endian 32-bit words (144 bytes). This phone writes
// and checks them from the wire rules alone: word 2 the kind (1 join,
// 3 response, 4 snapshot chunk), word 3 the game (0 for the room), word 9
// the seat, words 18..33 the payload, word 34 the checksum (h = 29, then
// h * 31 + word over words 0..33 and word 35, wrapping), word 35 = 36.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct TalvexNetworkClient;

namespace talvex::desktop {

struct Envelope {
    std::array<int32_t, 36> words{};
    int32_t kind() const { return words[2]; }
    int32_t game() const { return words[3]; }
    int32_t seat() const { return words[9]; }
    int32_t payload(int k) const { return words[18 + k]; }
};

// The checksum of words 0..33 and 35.
int32_t envelope_checksum(const std::array<int32_t, 36> &words);

// The room view a seat is sent while no game is selected: 16 words
// (1 role, 8 catalog focus game, 12 pregame game, 15 pregame flags, ...).
using RoomView = std::array<int32_t, 16>;
using RoomViewCheck = std::function<bool(const RoomView &)>;

class TestPhone {
public:
    explicit TestPhone(const std::string &join_link);
    ~TestPhone();
    TestPhone(const TestPhone &) = delete;
    TestPhone &operator=(const TestPhone &) = delete;

    // Connects and waits until the room's WebSocket session is open.
    bool connect(std::chrono::milliseconds limit);
    // Sends a first join (no seat, the current epoch) and waits for its
    // answer; the seat the room gave, or -1 when refused or not answered.
    int32_t join(std::chrono::milliseconds limit);
    // The next envelope from the host, checked against the wire rules.
    std::optional<Envelope> next(std::chrono::milliseconds limit);
    // Reads the host's envelopes until a room view passes the check; the
    // last room view seen is kept either way.
    std::optional<RoomView> wait_for_room_view(const RoomViewCheck &check, std::chrono::milliseconds limit);
    const std::optional<RoomView> &last_room_view() const { return last_view_; }
    // What went wrong, for a failure message.
    const std::string &notes() const { return notes_; }

private:
    bool send(const Envelope &envelope);

    TalvexNetworkClient *client_ = nullptr;
    int32_t sequence_ = 0;
    std::optional<RoomView> last_view_;
    std::string notes_;
};

}  // namespace talvex::desktop
