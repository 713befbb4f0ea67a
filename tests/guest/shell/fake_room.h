// A fake room server behind the shell's network calls: tests queue events
// (one is handed out per poll, as the room server does) and read back every
// message the shell sent, byte for byte, as the runtime would have packed it.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "envelope_test_support.h"
#include "guest/shell/net_host.h"
#include "runtime/net_bridge.h"
#include "runtime/guest_functions.h"

namespace guest_test {

struct FakeEvent {
    int32_t kind;
    int32_t connection;
    std::vector<uint8_t> data;
};

struct SentMessage {
    int32_t connection;
    std::vector<uint8_t> bytes;

    std::string hex() const {
        std::string text;
        char digits[3];
        for (uint8_t byte : bytes) {
            std::snprintf(digits, sizeof digits, "%02x", byte);
            text += digits;
        }
        return text;
    }
    // Word w of the message, big-endian.
    int32_t word(size_t w) const {
        uint32_t value = 0;
        for (size_t b = 0; b < 4; ++b) value = (value << 8) | bytes.at(4 * w + b);
        return static_cast<int32_t>(value);
    }
};

class FakeRoom {
public:
    std::deque<FakeEvent> events;
    std::vector<SentMessage> sent;
    int32_t polls = 0;
    // Sends from now on answer this (0 queued, -2 refused); a refused send
    // is not captured.
    int32_t send_result = 0;
    // The seeds the room draws from now on; 0 is a room that could draw none.
    int32_t seed = 4242;
    // The connections whose resume credentials the shell said it no longer needs.
    std::vector<int32_t> forgotten;

    void install() {
        current() = this;
        shell::net_host_use(&kCalls);
    }
    static void uninstall() {
        current() = nullptr;
        shell::net_host_use(nullptr);
    }

    void connect(int32_t connection) { events.push_back({1, connection, {}}); }
    void disconnect(int32_t connection) { events.push_back({4, connection, {}}); }
    void message(int32_t connection, const EnvelopeWords &words) {
        FakeEvent event{3, connection, {}};
        for (int32_t w : words) {
            uint32_t value = static_cast<uint32_t>(w);
            for (int shift = 24; shift >= 0; shift -= 8) event.data.push_back((value >> shift) & 255u);
        }
        events.push_back(event);
    }
    void raw(int32_t kind, int32_t connection, std::vector<uint8_t> data) {
        events.push_back({kind, connection, std::move(data)});
    }

    std::vector<SentMessage> take_sent() {
        std::vector<SentMessage> taken;
        taken.swap(sent);
        return taken;
    }

private:
    static FakeRoom *&current() {
        static FakeRoom *room = nullptr;
        return room;
    }

    // As the runtime's poll: kind, connection and length into the fields,
    // one byte per element; an event longer than the byte array is lost.
    static int32_t poll(uint32_t fields_key, int32_t fields_capacity, uint32_t bytes_key, int32_t bytes_capacity) {
        FakeRoom *room = current();
        if (room == nullptr || fields_capacity < 3 || bytes_capacity < 0) return -1;
        room->polls += 1;
        if (room->events.empty()) return 0;
        FakeEvent event = room->events.front();
        room->events.pop_front();
        if (event.data.size() > static_cast<size_t>(bytes_capacity)) return -1;
        aot_int_array_set(fields_key, 0, 0, event.kind);
        aot_int_array_set(fields_key, 0, 1, event.connection);
        aot_int_array_set(fields_key, 0, 2, static_cast<int32_t>(event.data.size()));
        for (size_t i = 0; i < event.data.size(); ++i) {
            aot_int_array_set(bytes_key, 0, static_cast<int32_t>(i), event.data[i]);
        }
        return 1;
    }

    static int32_t send(int32_t connection, uint32_t bytes_key, int32_t length) {
        FakeRoom *room = current();
        if (room == nullptr || connection <= 0 || length < 0 || length > 65536) return -1;
        std::vector<uint8_t> bytes(static_cast<size_t>(length));
        if (aot_bytes_of_array(bytes_key, length, bytes.data(), length) != length) return -1;
        if (room->send_result != 0) return room->send_result;
        room->sent.push_back({connection, std::move(bytes)});
        return 0;
    }

    static int32_t random_seed(void) {
        FakeRoom *room = current();
        return room == nullptr ? 0 : room->seed;
    }
    static int32_t forget_resume(int32_t connection) {
        FakeRoom *room = current();
        if (room == nullptr || connection < 1) return -1;
        room->forgotten.push_back(connection);
        return 1;
    }
    static int32_t status(void) { return 1; }
    static int32_t port(void) { return 43210; }
    static int32_t address(void) { return kAddress; }
    static constexpr int32_t kAddress = 192 << 24 | 168 << 16 | 1 << 8 | 23;  // 192.168.1.23

    static constexpr shell::NetHostCalls kCalls = {poll, send, status, port, address, random_seed, forget_resume};
};

// A phone's envelope: kind, identity for the room (game 0, pack 0, versions
// 1), epoch, connection, seat and sequence, the payload words; sealed.
inline EnvelopeWords phone_envelope(int32_t kind, int32_t epoch, int32_t connection, int32_t seat, int32_t sequence,
                                    std::vector<int32_t> payload = {}, int32_t game_id = 0) {
    EnvelopeWords words{};
    words[0] = 0x4D455445;
    words[1] = 1;
    words[2] = kind;
    words[3] = game_id;
    words[4] = 0;
    words[5] = 1;
    words[6] = 1;
    words[7] = epoch;
    words[8] = connection;
    words[9] = seat;
    words[10] = sequence;
    words[13] = static_cast<int32_t>(payload.size());
    for (size_t i = 0; i < payload.size() && i < 16; ++i) words[18 + i] = payload[i];
    words[35] = 36;
    reseal(words);
    return words;
}

}  // namespace guest_test
