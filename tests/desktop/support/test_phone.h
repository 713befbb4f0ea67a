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
#include <vector>

#include "step_limit.h"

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

    // Every wait but next()'s is given at least kStepLimit (step_limit.h).

    // Connects and waits until the room's WebSocket session is open.
    bool connect(std::chrono::milliseconds limit = kStepLimit);
    // Sends a first join (no seat, the current epoch) and waits for its
    // answer; the seat the room gave, or -1 when refused or not answered.
    int32_t join(std::chrono::milliseconds limit = kStepLimit);
    // The next envelope from the host, checked against the wire rules, or
    // nothing once `limit` has passed (exactly: a test may ask that nothing
    // comes within a time).
    std::optional<Envelope> next(std::chrono::milliseconds limit);
    // Reads the host's envelopes until a room view passes the check; the
    // last room view seen is kept either way.
    std::optional<RoomView> wait_for_room_view(const RoomViewCheck &check,
                                               std::chrono::milliseconds limit = kStepLimit);
    const std::optional<RoomView> &last_room_view() const { return last_view_; }

    // A command (kind 2) from this phone's seat, the way a phone's page
    // sends one: the game's identity and the epoch from the last envelope
    // sent to the seat, the sequence one past the room's last ack. Waits for
    // its response: the result code, or -1 when unsent or unanswered.
    int32_t command(const std::vector<int32_t> &payload, std::chrono::milliseconds limit = kStepLimit);
    // Reads the host's envelopes until a view of `game` (one chunk, up to 16
    // words) passes the check; the view's words, or nothing.
    using GameViewCheck = std::function<bool(const std::vector<int32_t> &)>;
    std::optional<std::vector<int32_t>> wait_for_game_view(int32_t game, const GameViewCheck &check,
                                                           std::chrono::milliseconds limit = kStepLimit);
    // What went wrong, for a failure message.
    const std::string &notes() const { return notes_; }

private:
    bool send(const Envelope &envelope);
    // Keeps what a phone keeps of an envelope to its seat: its connection,
    // seat and ack from a response, the identity words from any.
    void follow(const Envelope &envelope);

    TalvexNetworkClient *client_ = nullptr;
    int32_t sequence_ = 0;
    std::optional<RoomView> last_view_;
    int32_t connection_ = 0, seat_ = -1, ack_ = 0;
    std::optional<Envelope> last_to_seat_;
    std::string notes_;
};

}  // namespace talvex::desktop
