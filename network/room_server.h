// A room server: one HTTP and WebSocket server on the local network, owned by
// one host handle. This file holds what it is made of: the host config it is
// started from, the state its threads share and the host record behind the
// handle, and the start and stop operations.
#ifndef TALVEX_NETWORK_ROOM_SERVER_H
#define TALVEX_NETWORK_ROOM_SERVER_H

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "connection/finishing_answer.h"
#include "guest_bundle.h"
#include "host_events.h"
#include "platform/named_thread.h"
#include "platform/wake_signal.h"
#include "queues/byte_budget.h"

namespace talvex::net {

inline constexpr size_t kMaxConnectionsLimit = 8;
inline constexpr size_t kMinByteBudget = 65536;
inline constexpr size_t kMaxByteBudget = 1048576;
inline constexpr size_t kMinRoomSecret = 16;
inline constexpr size_t kMaxRoomSecret = 64;
inline constexpr size_t kDefaultRoomSecret = 32;

struct HostConfig {
    std::vector<uint8_t> room_secret;
    std::optional<std::string> allowed_origin;
    PathMap bundle;
    size_t max_connections = kMaxConnectionsLimit;
    size_t byte_budget = kMaxByteBudget;
    uint16_t port = 0;
    uint32_t bind_address = 0;  // host byte order; 0 = all interfaces
};

class SessionOutbox;  // a session's outgoing queue (connection/session_outbox.h)

// Connection id -> the outgoing queue of that id's live session.
struct ConnectionTable {
    std::mutex lock;
    std::map<uint32_t, std::shared_ptr<SessionOutbox>> sessions;
};

using ResumeCredential = std::array<uint8_t, 16>;

struct ResumeEntry {
    uint32_t connection_id;
    bool active;
    uint64_t ended_order = 0;  // when its last session ended, in release order
};

// Resume credential -> the connection id it keeps while the room remembers it.
struct ResumeTable {
    std::mutex lock;
    std::map<ResumeCredential, ResumeEntry> entries;
    uint64_t releases = 0;  // releases so far: the source of ended_order
};

// Answers whose connection threads have done their part and that now wait
// only on their peers, handed to the listener (finishing_answers.h).
struct HandedAnswers {
    std::mutex lock;
    std::vector<FinishingAnswer> answers;
};

// Shared by the host record, the listener and every connection thread; freed
// when the last of them lets go.
struct RoomServerState {
    RoomServerState(std::shared_ptr<EventQueue> event_sender, HostConfig &config)
        : events(std::move(event_sender)),
          room_secret(config.room_secret),
          allowed_origin(config.allowed_origin),
          max_connections(config.max_connections),
          budget(config.byte_budget),
          path_map(std::move(config.bundle)) {}

    std::shared_ptr<EventQueue> events;
    const std::vector<uint8_t> room_secret;
    const std::optional<std::string> allowed_origin;
    // Request slots taken (connection/request_slot.h): at most
    // max_connections. A slot is taken when the listener starts a thread
    // and given back when its session is accepted or, for any other request,
    // once the listener has joined the thread. Threads running a session
    // hold none.
    std::atomic<size_t> requests_in_progress{0};
    std::atomic<uint64_t> overflow_count{0};
    const size_t max_connections;
    ByteBudget budget;  // holds the queued-bytes counter
    const PathMap path_map;
    ConnectionTable connections;
    ResumeTable resumes;
    std::atomic<uint32_t> id_counter{1};
    std::atomic<bool> stop_flag{false};
    HandedAnswers handed_answers;
    // Set when the listener thread has ended: the room accepts no connection
    // and routes no message any more.
    std::atomic<bool> listener_ended{false};
    // Raised when a command is queued or an answer handed over, so an idle
    // listener wakes at once.
    WakeSignal listener_wake;

    void count_overflow() { overflow_count.fetch_add(1, std::memory_order_relaxed); }
    bool stopping() const { return stop_flag.load(std::memory_order_acquire); }
    // Whether the room takes connections: neither stopped nor its listener
    // gone. Running short of descriptors only pauses accepting, and counts as
    // accepting.
    bool accepting() const { return !stopping() && !listener_ended.load(std::memory_order_acquire); }
};

// What a host handle points to.
struct HostRecord {
    std::shared_ptr<CommandQueue> commands;  // sending end
    std::shared_ptr<EventQueue> events;      // receiving end
    uint32_t local_address = 0;
    uint16_t local_port = 0;
    std::shared_ptr<RoomServerState> state;
    NamedThread listener;
    std::optional<uint32_t> advertised_address;  // only when bound to all interfaces

    ~HostRecord();
};

enum class StartFailure { invalid_configuration, network_failure };

struct StartResult {
    std::unique_ptr<HostRecord> host;  // null on failure
    StartFailure failure = StartFailure::network_failure;
};

StartResult start_room_server(HostConfig config);

inline constexpr uint32_t kLoopbackAddress = 0x7F000001;  // 127.0.0.1

// The config both C start functions give: a fresh 32-byte room secret, no
// allowed origin, 8 connections, a 1 MiB budget.
HostConfig make_host_config(uint16_t port, uint32_t bind_address, PathMap bundle);

// Builds the config of a loopback room (fresh 32-byte secret, no allowed
// origin, 8 connections, 1 MiB budget, 127.0.0.1) and starts it.
StartResult start_loopback_host(uint16_t port, PathMap bundle);

// Sets the stop flag, posts the stop command and waits for the listener,
// which itself waits for every connection thread. A second call does nothing.
void stop_room_server(HostRecord &host);

// Creates the event and command queues and the room server state for a
// config (its bundle is moved into the state), in a host record that has no
// socket or thread yet.
std::unique_ptr<HostRecord> make_host_record(HostConfig &config);

// Checks the config's ranges (secret length, connection limit, budget).
bool host_config_is_valid(const HostConfig &config);

}  // namespace talvex::net

#endif
