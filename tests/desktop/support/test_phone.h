// A phone for the desktop tests: it joins the program's room with the
// native client from the join link, the way a phone's page does, sends
// commands of any kind from its seat, and reads the envelopes the host sends
// back (its answers, the room view and its game's views).
//
// Envelopes are 36 big-endian 32-bit words (144 bytes). This phone writes
// and checks them from the wire rules alone: word 2 the kind (1 join,
// 2 command, 3 response, 4 snapshot chunk, 5 end-of-game chunk), word 3 the
// game (0 for the room), word 9 the seat, word 13 the payload count, words
// 14 and 15 a chunk's index and count, 16 and 17 the revision and hash a
// chunk belongs to, words 18..33 the payload, word 34 the checksum (h = 29,
// then h * 31 + word over words 0..33 and word 35, wrapping), word 35 = 36.
// A view of up to 64 words comes as one to four chunks of 16 words; the
// phone gathers the chunks of one revision into the whole view.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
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

// A whole view the seat was sent: its game (0 the room), the session
// revision it describes, its hash and its words.
struct SeatView {
    int32_t game = 0, revision = 0, hash = 0;
    std::vector<int32_t> words;
};

// Gathers the snapshot chunks a seat is sent into whole views. A chunk of
// another game, revision, hash or chunk count than the view being gathered
// starts a new view: the host sends every chunk of an update at once.
class ViewChunks {
public:
    // Adds one snapshot chunk; false (and nothing added) for a chunk that
    // breaks the chunk rules (index, count, words).
    bool add(const Envelope &chunk);
    // The whole views gathered, oldest first.
    std::deque<SeatView> &views() { return views_; }

private:
    SeatView view_;
    int32_t chunk_count_ = 0;
    uint32_t received_ = 0;  // bit i: chunk i of view_ came
    std::deque<SeatView> views_;
};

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
    // comes within a time). The chunks of a view are gathered on the way,
    // whoever reads them.
    std::optional<Envelope> next(std::chrono::milliseconds limit);
    // Takes the views gathered so far, then reads the host's envelopes,
    // until a room view passes the check; the last room view seen is kept
    // either way.
    std::optional<RoomView> wait_for_room_view(const RoomViewCheck &check,
                                               std::chrono::milliseconds limit = kStepLimit);
    const std::optional<RoomView> &last_room_view() const { return last_view_; }

    // A command (kind 2) from this phone's seat, the way a phone's page
    // sends one: the payload is the command kind (any of 1..20) and its
    // arguments, one to three words as the kind's arrival rules want; the
    // game's identity and the epoch come from the last envelope sent to the
    // seat, the sequence one past the room's last ack. Waits for its
    // response: the result code, or -1 when unsent or unanswered. Views sent
    // meanwhile are kept for the next wait.
    int32_t command(const std::vector<int32_t> &payload, std::chrono::milliseconds limit = kStepLimit);
    // The same command `count` times, as fast as the client takes them and
    // without waiting for any answer, as a stuck page or a script flooding
    // the room would; how many were sent.
    int32_t flood(const std::vector<int32_t> &payload, int32_t count, std::chrono::milliseconds limit = kStepLimit);
    // Takes the views gathered so far, then reads the host's envelopes,
    // until a whole view of `game` (1 to 64 words, from all its chunks)
    // passes the check; the view's words, or nothing.
    using GameViewCheck = std::function<bool(const std::vector<int32_t> &)>;
    std::optional<std::vector<int32_t>> wait_for_game_view(int32_t game, const GameViewCheck &check,
                                                           std::chrono::milliseconds limit = kStepLimit);
    // Reads every envelope that has come, then (waiting for one when none
    // has) the newest whole view of `game`; the views before it are dropped.
    // For a game that sends a view every tick, where only the race as it
    // stands now matters.
    std::optional<std::vector<int32_t>> newest_game_view(int32_t game, std::chrono::milliseconds limit = kStepLimit);
    // What went wrong, for a failure message.
    const std::string &notes() const { return notes_; }

private:
    bool send(const Envelope &envelope);
    // A command envelope from this phone's seat at the next sequence, or
    // nothing (with a note) without a seat or with a payload of the wrong size.
    std::optional<Envelope> command_envelope(const std::vector<int32_t> &payload);
    // Keeps what a phone keeps of an envelope to its seat: its connection,
    // seat and ack from a response, the identity words from any, and the
    // chunks of its views.
    void follow(const Envelope &envelope);
    // The next gathered view, reading envelopes while there is none.
    std::optional<SeatView> next_view(std::chrono::steady_clock::time_point deadline);

    ViewChunks chunks_;

    TalvexNetworkClient *client_ = nullptr;
    int32_t sequence_ = 0;
    std::optional<RoomView> last_view_;
    int32_t connection_ = 0, seat_ = -1, ack_ = 0;
    std::optional<Envelope> last_to_seat_;
    std::string notes_;
};

}  // namespace talvex::desktop
