/*
 * Plays one seat of the room over the native client: it packs words into envelopes, sends them,
 * and polls for what the host sends back. Replies are read through next(), which hands each valid
 * envelope to follow(); that keeps the seat's identity and passes snapshot chunks to ViewChunks.
 * Whoever happens to be reading, finished views queue there until a view wait takes them. The
 * order is connect(), join(), then commands, since a command copies its identity from an envelope
 * already sent to the seat. Waits run on the steady clock, and those that time out leave a line in
 * notes_.
 */
#include "test_phone.h"

#include <algorithm>
#include <thread>
#include <vector>

#include "talvex_network.h"

namespace talvex::desktop {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int32_t kMagic = 0x4D455445;
constexpr int32_t kKindJoin = 1;
constexpr int32_t kKindCommand = 2;
constexpr int32_t kKindResponse = 3;
constexpr int32_t kKindSnapshotChunk = 4;
constexpr int32_t kConnected = 1;
constexpr int32_t kChunkWords = 16;
constexpr int32_t kMostChunks = 4;
constexpr auto kPollPause = std::chrono::milliseconds(5);

// Each byte is widened to unsigned before its shift, so a first byte of 0x80 or more does not
// shift into the sign bit of an int. Bytes 0, 0, 0, 36 give 36.
int32_t read_word(const uint8_t *bytes) {
    return static_cast<int32_t>(uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 |
                                uint32_t(bytes[3]));
}

}  // namespace

// Unsigned arithmetic makes the wrap well defined. Word 34 is skipped because it holds the result,
// so the same function serves an envelope being built and one just received. The first step gives
// 29 * 31 + word 0, that is 899 + word 0.
int32_t envelope_checksum(const std::array<int32_t, 36> &words) {
    uint32_t h = 29;
    for (size_t i = 0; i < 34; ++i) h = h * 31u + static_cast<uint32_t>(words[i]);
    h = h * 31u + static_cast<uint32_t>(words[35]);
    return static_cast<int32_t>(h);
}

// A refused link does not throw: client_ stays null, and the other methods test for that before
// they use the client.
TestPhone::TestPhone(const std::string &join_link) {
    client_ = talvex_network_client_create(join_link.data(), join_link.size());
    if (client_ == nullptr) notes_ += "the join link was refused by the native client\n";
}

TestPhone::~TestPhone() {
    if (client_ == nullptr) return;
    talvex_network_client_disconnect(client_);
    talvex_network_client_destroy(client_);
}

bool TestPhone::connect(std::chrono::milliseconds limit) {
    if (client_ == nullptr || talvex_network_client_connect(client_) != 0) return false;
    const auto deadline = Clock::now() + patient(limit);
    while (Clock::now() < deadline) {
        if (talvex_network_client_status(client_) == kConnected) return true;
        std::this_thread::sleep_for(kPollPause);
    }
    // The raised limit is reported, not the one passed: a call with 5000 ms says 300 s.
    notes_ += "not connected within " + std::to_string(patient(limit).count() / 1000) + " s (status " +
              std::to_string(talvex_network_client_status(client_)) + ")\n";
    return false;
}

// Writes each word high byte first, with shifts of 24, 16, 8 and 0, the reverse of read_word().
// The callers make sure client_ is not null.
bool TestPhone::send(const Envelope &envelope) {
    std::array<uint8_t, 144> bytes{};
    for (size_t w = 0; w < 36; ++w) {
        const uint32_t value = static_cast<uint32_t>(envelope.words[w]);
        for (size_t b = 0; b < 4; ++b) bytes[4 * w + b] = static_cast<uint8_t>(value >> (24 - 8 * b));
    }
    return talvex_network_client_send(client_, bytes.data(), bytes.size()) == 0;
}

// By the time the answer is returned here, next() has already run follow() on it, so connection_,
// seat_ and ack_ are set for the first command.
int32_t TestPhone::join(std::chrono::milliseconds limit) {
    // Room identity with nothing selected: pack 0, rules and snapshot
    // version 1; epoch 0 names the current session; no seat yet.
    Envelope join;
    join.words[0] = kMagic;
    join.words[1] = 1;
    join.words[2] = kKindJoin;
    join.words[5] = 1;
    join.words[6] = 1;
    join.words[9] = -1;
    join.words[10] = ++sequence_;
    // Word 35 is set before word 34 because the checksum covers it.
    join.words[35] = 36;
    join.words[34] = envelope_checksum(join.words);
    if (client_ == nullptr || !send(join)) {
        notes_ += "the join could not be sent\n";
        return -1;
    }
    const auto deadline = Clock::now() + patient(limit);
    while (Clock::now() < deadline) {
        // Only the time left is passed on, so unrelated envelopes cannot stretch the wait beyond
        // its deadline.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        std::optional<Envelope> e = next(left);
        if (!e) break;
        if (e->kind() == kKindResponse && e->words[10] == sequence_) {
            if (e->payload(0) != 0) notes_ += "the join was answered " + std::to_string(e->payload(0)) + "\n";
            return e->payload(0) == 0 ? e->seat() : -1;
        }
    }
    notes_ += "the join was not answered within " + std::to_string(patient(limit).count() / 1000) + " s\n";
    return -1;
}

// The limit is used as given, without patient(); a limit of zero returns nothing without polling.
// A message of the wrong size or with a bad checksum is noted and skipped, and the wait goes on.
std::optional<Envelope> TestPhone::next(std::chrono::milliseconds limit) {
    if (client_ == nullptr) return std::nullopt;
    std::vector<uint8_t> buffer(TALVEX_NETWORK_MAX_MESSAGE);
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        int32_t got = talvex_network_client_poll(client_, buffer.data(), buffer.size());
        if (got == 0) {
            std::this_thread::sleep_for(kPollPause);
            continue;
        }
        if (got != 144) {
            notes_ += "a message of " + std::to_string(got) + " bytes\n";
            continue;
        }
        Envelope e;
        for (size_t w = 0; w < 36; ++w) e.words[w] = read_word(buffer.data() + 4 * w);
        if (e.words[0] != kMagic || e.words[35] != 36 || e.words[34] != envelope_checksum(e.words)) {
            notes_ += "an envelope that breaks the wire rules\n";
            continue;
        }
        follow(e);
        return e;
    }
    return std::nullopt;
}

// The ranges are checked before any state changes. They also keep the writes below within 64 words
// and the shift within four bits.
bool ViewChunks::add(const Envelope &chunk) {
    const int32_t index = chunk.words[14], count = chunk.words[15], words = chunk.words[13];
    if (count < 1 || count > kMostChunks || index < 0 || index >= count || words < 1 || words > kChunkWords) {
        return false;
    }
    // The received_ test matters after a view is finished: view_ is then blank with no words, and
    // a chunk whose game, revision and hash are all 0 would otherwise match it and write into an
    // empty vector.
    const bool same_view = received_ != 0 && view_.game == chunk.game() && view_.revision == chunk.words[16] &&
                           view_.hash == chunk.words[17] && chunk_count_ == count;
    if (!same_view) {
        // Replaces whatever was being gathered, so an unfinished view is dropped. Room is made for
        // full chunks first.
        view_ = SeatView{chunk.game(), chunk.words[16], chunk.words[17], std::vector<int32_t>(kChunkWords * count)};
        chunk_count_ = count;
        received_ = 0;
    }
    for (int32_t k = 0; k < words; ++k) view_.words[static_cast<size_t>(kChunkWords * index + k)] = chunk.payload(k);
    received_ |= 1u << index;
    // Only the last chunk tells the true length: index 2 of 3 with 5 words gives 16 * 2 + 5 = 37.
    // Earlier chunks that arrive after it still fit.
    if (index == count - 1) view_.words.resize(static_cast<size_t>(kChunkWords * index + words));
    // With three chunks the mask is binary 111. A repeated chunk sets a bit already set, so it
    // cannot complete a view by itself.
    if (received_ == (1u << count) - 1) {
        views_.push_back(std::move(view_));
        view_ = SeatView{};
        received_ = 0;
    }
    return true;
}

// Queued views are handed out even when the deadline has passed; the deadline only bounds reading
// more.
std::optional<SeatView> TestPhone::next_view(Clock::time_point deadline) {
    std::deque<SeatView> &views = chunks_.views();
    while (views.empty() && Clock::now() < deadline) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (!next(left)) break;
    }
    if (views.empty()) return std::nullopt;
    SeatView view = std::move(views.front());
    views.pop_front();
    return view;
}

std::optional<RoomView> TestPhone::wait_for_room_view(const RoomViewCheck &check, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + patient(limit);
    while (std::optional<SeatView> seen = next_view(deadline)) {
        // Views of a game taken from the queue here are discarded, so a later wait_for_game_view()
        // will not see them.
        if (seen->game != 0 || seen->words.size() != 16) continue;
        RoomView view;
        std::copy(seen->words.begin(), seen->words.end(), view.begin());
        last_view_ = view;
        if (check(view)) return view;
    }
    std::string seen;
    if (last_view_) {
        for (int32_t w : *last_view_) seen += " " + std::to_string(w);
    }
    notes_ += "no room view passed the check; the last one:" + (seen.empty() ? std::string(" none") : seen) + "\n";
    return std::nullopt;
}

// The response is handled first so that the answer giving the seat already counts as sent to it
// and fills last_to_seat_.
void TestPhone::follow(const Envelope &e) {
    if (e.kind() == kKindResponse) {
        connection_ = e.words[8];
        seat_ = e.seat();
        ack_ = e.words[11];
    }
    if (seat_ >= 0 && e.seat() == seat_) {
        last_to_seat_ = e;
        if (e.kind() == kKindSnapshotChunk && !chunks_.add(e)) {
            notes_ += "a view chunk that breaks the chunk rules: " + std::to_string(e.words[14]) + " of " +
                      std::to_string(e.words[15]) + " with " + std::to_string(e.words[13]) + " words\n";
        }
    }
}

// Changes no state but the notes: until a response moves ack_, every command built carries the
// same sequence.
std::optional<Envelope> TestPhone::command_envelope(const std::vector<int32_t> &payload) {
    if (client_ == nullptr || !last_to_seat_) {
        notes_ += "no seat to send a command from\n";
        return std::nullopt;
    }
    if (payload.empty() || payload.size() > 3) {
        notes_ += "a command is one to three words\n";
        return std::nullopt;
    }
    Envelope command;
    command.words[0] = kMagic;
    command.words[1] = 1;
    command.words[2] = kKindCommand;
    for (size_t w = 3; w <= 7; ++w) command.words[w] = last_to_seat_->words[w];  // game, pack, versions, epoch
    command.words[8] = connection_;
    command.words[9] = seat_;
    command.words[10] = ack_ + 1;
    command.words[13] = static_cast<int32_t>(payload.size());
    for (size_t k = 0; k < payload.size(); ++k) command.words[18 + k] = payload[k];
    command.words[35] = 36;
    command.words[34] = envelope_checksum(command.words);
    return command;
}

int32_t TestPhone::command(const std::vector<int32_t> &payload, std::chrono::milliseconds limit) {
    std::optional<Envelope> built = command_envelope(payload);
    if (!built) return -1;
    const Envelope &command = *built;
    if (!send(command)) {
        notes_ += "the command could not be sent\n";
        return -1;
    }
    const auto deadline = Clock::now() + patient(limit);
    while (Clock::now() < deadline) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        std::optional<Envelope> e = next(left);
        if (!e) break;
        // Matching on the sequence passes over other responses. A refusal's code is returned as it
        // is, without a note.
        if (e->kind() == kKindResponse && e->words[10] == command.words[10]) return e->payload(0);
    }
    notes_ += "the command was not answered within " + std::to_string(patient(limit).count() / 1000) + " s\n";
    return -1;
}

// One envelope is built and sent repeatedly, so every copy has the same sequence. Nothing is read
// meanwhile, and ack_ stays put.
int32_t TestPhone::flood(const std::vector<int32_t> &payload, int32_t count, std::chrono::milliseconds limit) {
    std::optional<Envelope> command = command_envelope(payload);
    if (!command) return 0;
    // The client holds a bounded queue of messages on their way: a full one
    // refuses, and the flood goes on as soon as it has room again.
    int32_t sent = 0;
    const auto deadline = Clock::now() + patient(limit);
    while (sent < count && Clock::now() < deadline) {
        if (send(*command)) {
            sent += 1;
        } else {
            std::this_thread::yield();
        }
    }
    if (sent < count) notes_ += "only " + std::to_string(sent) + " of the flood's commands were sent\n";
    return sent;
}

std::optional<std::vector<int32_t>> TestPhone::wait_for_game_view(int32_t game, const GameViewCheck &check,
                                                                  std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + patient(limit);
    // Starts empty on each call, so the failure note shows only a view seen during this wait.
    std::vector<int32_t> last;
    while (std::optional<SeatView> seen = next_view(deadline)) {
        if (seen->game != game) continue;
        last = seen->words;
        if (check(last)) return last;
    }
    std::string seen;
    for (int32_t w : last) seen += " " + std::to_string(w);
    if (seen.empty()) seen = " none";
    notes_ += "no view of game " + std::to_string(game) + " passed the check; the last one:" + seen + "\n";
    return std::nullopt;
}

std::optional<std::vector<int32_t>> TestPhone::newest_game_view(int32_t game, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + patient(limit);
    std::optional<std::vector<int32_t>> newest;
    do {
        // What has come so far, bounded so that a host sending without end
        // cannot hold the phone here.
        for (int32_t read = 0; read < 4096 && next(kPollPause); ++read) {
        }
        // The queue runs oldest first, so the last match overwrites the earlier ones.
        for (SeatView &view : chunks_.views()) {
            if (view.game == game) newest = std::move(view.words);
        }
        // Clears the room's and other games' views too, not just those of the game asked for.
        chunks_.views().clear();
    } while (!newest && Clock::now() < deadline);
    if (!newest) notes_ += "no view of game " + std::to_string(game) + " came\n";
    return newest;
}

}  // namespace talvex::desktop
