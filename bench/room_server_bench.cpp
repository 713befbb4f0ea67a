// bench_room_server: eight phones on loopback against one room server.
//
//   (a) inbound throughput: one poller calls talvex_network_host_poll
//       without pausing while the phones send at paced rates (one second
//       each) and then as fast as they can;
//   (b) round trip phone -> poll -> talvex_network_host_send -> phone, with
//       the poller polling continuously and echoing every message; split
//       into its inbound (send to poll) and outbound (poll to receive) legs;
//   (c) 60 Hz both ways: every phone sends 60 messages/s while a 60 Hz host
//       frame loop drains its events and sends one message to every phone;
//       checks that nothing overflows and nothing is lost.
//
// Phones and the poller share one process, so one steady clock times both
// ends of a message.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench_phone.h"
#include "bundle_writer.h"
#include "talvex_network.h"

using talvex::bench::BenchPhone;
using Clock = std::chrono::steady_clock;

namespace {

// Sizes the room, the thread count of each phone load and the message totals. A phone's index
// selects both its BenchPhone and its worker thread, so one thread drives one phone.
constexpr size_t kPhones = 8;

int64_t now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// Copies the value in the machine's own byte order, which get_u64 reads back unchanged because
// both ends run in this process. memcpy also lets the fields sit at unaligned addresses. The
// caller provides at least eight bytes.
void put_u64(uint8_t *at, uint64_t value) {
    std::memcpy(at, &value, sizeof value);
}
uint64_t get_u64(const uint8_t *at) {
    uint64_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// Takes the vector by value, so sorting leaves the caller's samples in order. The result is always
// a real sample, not an interpolation: with 8000 values, p 0.99 gives 0.99 * 7999 + 0.5 = 7919.51,
// so index 7919. A p of 1.0 gives the last index, the maximum, and an empty vector gives 0.
double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t index = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[index];
}

// A room with eight joined phones, their connection ids in join order.
class BenchRoom {
public:
    // Starts a host for a bundle holding one two-byte page. A failed start leaves a null handle,
    // which join_phones reports. The encoded bundle is a member, so its bytes outlive the host,
    // which the destructor's body stops before any member is destroyed.
    BenchRoom() : event_(new HostEvent) {
        std::vector<talvex::tools::PackedFile> files{{"index.html", "text/html; charset=utf-8", {'o', 'k'}}};
        bundle_ = talvex::tools::encode_bundle(files);
        handle_ = talvex_network_host_start(0, bundle_.data(), bundle_.size(), &port_);
    }
    // The phones leave while the host still runs, and only then is the host stopped. Any thread
    // that uses the room must have been joined before this runs.
    ~BenchRoom() {
        for (auto &phone : phones) phone->leave();
        talvex_network_host_stop(handle_);
    }

    // Joins the phones one at a time, waiting for each session before starting the next, so ids[k]
    // is the connection of phones[k]. It polls the room itself, so it must finish before another
    // thread begins polling. On failure the phones added so far stay in the vector and the
    // destructor makes them leave.
    bool join_phones() {
        if (handle_ == nullptr) return false;
        char link[256];
        size_t length = 0;
        if (talvex_network_host_copy_join_url(handle_, link, sizeof link, &length) != 0) return false;
        const std::string secret = talvex::bench::secret_token_of_link(std::string(link, length));
        for (uint32_t i = 0; i < kPhones; ++i) {
            phones.push_back(std::make_unique<BenchPhone>());
            if (!phones.back()->join(port_, secret, i + 1)) return false;
            if (!await_session_started()) return false;
        }
        return true;
    }

    TalvexNetworkHost *handle() const { return handle_; }
    // Refers to the single buffer that every poll() passes to the host. Read it on the polling
    // thread and before the next poll().
    HostEvent &event() { return *event_; }
    bool poll() { return talvex_network_host_poll(handle_, event_.get()) == 1; }

    std::vector<std::unique_ptr<BenchPhone>> phones;
    std::vector<uint32_t> ids;

private:
    // Discards events of other kinds while it waits, and gives up after five seconds. The short
    // sleep follows each poll that did not bring the awaited event.
    bool await_session_started() {
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (Clock::now() < deadline) {
            if (poll() && event_->kind == TALVEX_EVENT_SESSION_STARTED) {
                ids.push_back(event_->connection_id);
                return true;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return false;
    }

    std::vector<uint8_t> bundle_;
    std::unique_ptr<HostEvent> event_;
    TalvexNetworkHost *handle_ = nullptr;
    uint16_t port_ = 0;
};

// Runs body(0) to body(count - 1), each on its own thread, and returns only when all have
// finished. That is why the callers' lambdas may capture locals by reference. An exception
// escaping the body would end the process.
void run_threads(size_t count, const std::function<void(size_t)> &body) {
    std::vector<std::thread> threads;
    for (size_t i = 0; i < count; ++i) threads.emplace_back(body, i);
    for (std::thread &thread : threads) thread.join();
}

// ---------------------------------------------------------------- (a)
// Counts what one continuously polling thread takes out of a room.
class CountingPoller {
public:
    // The thread starts inside the initialiser list and uses the other members at once. Members
    // are initialised in declaration order, so thread_ has to stay the last one declared.
    explicit CountingPoller(BenchRoom &room) : room_(room), thread_([this] { run(); }) {}
    ~CountingPoller() {
        stop_ = true;
        thread_.join();
    }

    size_t messages() const { return messages_.load(); }
    int64_t last_message_ns() const { return last_message_ns_.load(); }

    // Waits until no event has arrived for `quiet`, at most five seconds.
    void settle(std::chrono::milliseconds quiet) {
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        size_t seen = messages();
        auto since = Clock::now();
        // Only a change in the message count restarts the quiet period; other kinds of event do
        // not. The count is sampled every 10 ms, so the wait ends up to about that much later than
        // the quiet period itself.
        while (Clock::now() < deadline && Clock::now() - since < quiet) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (messages() != seen) seen = messages(), since = Clock::now();
        }
    }

private:
    // Spins without sleeping, so waiting for a wake-up adds nothing to the measurement. Events
    // other than messages are taken out and dropped here; the benchmark reads overflow from the
    // host's own counter.
    void run() {
        while (!stop_.load(std::memory_order_relaxed)) {
            if (room_.poll() && room_.event().kind == TALVEX_EVENT_MESSAGE) {
                last_message_ns_.store(now_ns(), std::memory_order_relaxed);
                messages_.fetch_add(1, std::memory_order_relaxed);
            }
        }
    }

    BenchRoom &room_;
    std::atomic<bool> stop_{false};
    std::atomic<size_t> messages_{0};
    std::atomic<int64_t> last_message_ns_{0};
    std::thread thread_;
};

constexpr size_t kThroughputPayload = 16;

// Every phone sends `count` messages back to back.
void flood(BenchRoom &room, size_t count) {
    run_threads(kPhones, [&](size_t i) {
        uint8_t payload[kThroughputPayload] = {};
        for (size_t n = 0; n < count; ++n) {
            put_u64(payload, n);
            if (!room.phones[i]->send(payload)) return;
        }
    });
}

// Every phone sends `per_ms` messages each millisecond for one second.
void paced(BenchRoom &room, size_t per_ms) {
    run_threads(kPhones, [&](size_t i) {
        uint8_t payload[kThroughputPayload] = {};
        // The deadline advances by a fixed millisecond from the previous deadline, not from the
        // current time. A phone that falls behind finds sleep_until returning at once and catches
        // up, so the offered rate holds. At 32 per millisecond, eight phones offer 8 * 32 * 1000 =
        // 256,000 messages in the second.
        auto next = Clock::now();
        for (size_t ms = 0; ms < 1000; ++ms) {
            for (size_t n = 0; n < per_ms; ++n) {
                put_u64(payload, n);
                if (!room.phones[i]->send(payload)) return;
            }
            next += std::chrono::milliseconds(1);
            std::this_thread::sleep_until(next);
        }
    });
}

bool bench_inbound_throughput() {
    constexpr size_t kFloodPerPhone = 25000;
    BenchRoom room;
    if (!room.join_phones()) return false;
    // Declared after the room, so it is destroyed first and its thread is joined before the host
    // stops. From here on this thread must not poll the room.
    CountingPoller poller(room);
    std::printf("(a) inbound throughput, %zu-byte messages, one poller polling continuously\n", kThroughputPayload);

    // Paced steps first: the highest rate with nothing dropped is what the room sustains.
    for (size_t per_ms : {1, 2, 4, 8, 16, 32}) {
        const size_t before = poller.messages();
        const uint32_t overflow_before = talvex_network_host_overflow_count(room.handle());
        paced(room, per_ms);
        // Lets messages still under way be counted in this step, not in the next. Both counters
        // run on through the whole room, hence the differences against the values taken before the
        // step.
        poller.settle(std::chrono::milliseconds(200));
        std::printf("    paced %6zu msg/s offered: %6zu delivered, overflow +%u\n", kPhones * per_ms * 1000,
                    poller.messages() - before, talvex_network_host_overflow_count(room.handle()) - overflow_before);
    }

    const size_t before = poller.messages();
    const uint32_t overflow_before = talvex_network_host_overflow_count(room.handle());
    const int64_t start = now_ns();
    flood(room, kFloodPerPhone);
    const int64_t sent = now_ns();
    poller.settle(std::chrono::milliseconds(300));
    const size_t delivered = poller.messages() - before;
    // The rate runs from the start of the flood to the last message polled, so the quiet time
    // spent in settle does not lower it. For example, 200,000 messages with the last one 0.5 s
    // after the start give 400,000 msg/s.
    std::printf("    flood: %zu sent in %.3f s; %zu delivered, %.0f msg/s into poll; overflow +%u\n",
                kPhones * kFloodPerPhone, static_cast<double>(sent - start) / 1e9, delivered,
                static_cast<double>(delivered) / (static_cast<double>(poller.last_message_ns() - start) / 1e9),
                talvex_network_host_overflow_count(room.handle()) - overflow_before);
    return true;
}

// ---------------------------------------------------------------- (b)
struct RoundTrips {
    // One entry is added to each vector per answered round, so equal indexes belong to the same
    // round and inbound plus outbound make up its total.
    std::vector<double> total_ms, inbound_ms, outbound_ms;
};

// Echoes every message back with the time it was polled appended.
void echo_poller(BenchRoom &room, const std::atomic<bool> &stop, size_t &refused) {
    // Bytes 0 to 7 return the phone's send time, 8 to 15 the round number, and 16 to 23 carry the
    // poll time, so 24 bytes are sent.
    uint8_t reply[32];
    while (!stop.load(std::memory_order_relaxed)) {
        if (!room.poll() || room.event().kind != TALVEX_EVENT_MESSAGE) continue;
        const HostEvent &event = room.event();
        // Taken before the reply is built and sent, so the cost of the send call falls in the
        // outbound leg.
        const int64_t polled = now_ns();
        std::memcpy(reply, event.data, 16);
        put_u64(reply + 16, static_cast<uint64_t>(polled));
        if (talvex_network_host_send(room.handle(), event.connection_id, reply, 24) != 0) ++refused;
    }
}

bool bench_round_trip() {
    constexpr size_t kRounds = 1000;
    BenchRoom room;
    if (!room.join_phones()) return false;

    std::atomic<bool> stop{false};
    // A plain counter is enough: only the poller thread writes it, and it is read after that
    // thread has been joined.
    size_t refused = 0;
    std::thread poller(echo_poller, std::ref(room), std::cref(stop), std::ref(refused));
    std::vector<RoundTrips> per_phone(kPhones);
    std::vector<size_t> lost(kPhones, 0);
    run_threads(kPhones, [&](size_t i) {
        std::mt19937 random(static_cast<uint32_t>(i + 1));
        std::uniform_int_distribution<int> gap_us(0, 5000);  // keeps the phones out of step
        uint8_t payload[16];
        for (size_t n = 0; n < kRounds; ++n) {
            std::this_thread::sleep_for(std::chrono::microseconds(gap_us(random)));
            const int64_t sent = now_ns();
            put_u64(payload, sent);
            put_u64(payload + 8, n);
            if (!room.phones[i]->send(payload)) return;
            auto reply = room.phones[i]->receive(1000);
            const int64_t got = now_ns();
            // The order of the tests matters: the reply must exist and have its full length before
            // its fields are read. The round number keeps a late echo of an earlier round from
            // being timed as the answer to this one.
            if (!reply || reply->size() != 24 || get_u64(reply->data() + 8) != n) {
                ++lost[i];
                continue;
            }
            const int64_t polled = static_cast<int64_t>(get_u64(reply->data() + 16));
            per_phone[i].total_ms.push_back(static_cast<double>(got - sent) / 1e6);
            per_phone[i].inbound_ms.push_back(static_cast<double>(polled - sent) / 1e6);
            per_phone[i].outbound_ms.push_back(static_cast<double>(got - polled) / 1e6);
        }
    });
    // Set only after every phone has finished, since the phones depend on the poller for their
    // echoes.
    stop = true;
    poller.join();

    // The samples are pooled before any percentile is taken, because percentiles of single phones
    // cannot be combined into one for the room.
    RoundTrips all;
    size_t lost_total = 0;
    for (size_t i = 0; i < kPhones; ++i) {
        all.total_ms.insert(all.total_ms.end(), per_phone[i].total_ms.begin(), per_phone[i].total_ms.end());
        all.inbound_ms.insert(all.inbound_ms.end(), per_phone[i].inbound_ms.begin(), per_phone[i].inbound_ms.end());
        all.outbound_ms.insert(all.outbound_ms.end(), per_phone[i].outbound_ms.begin(), per_phone[i].outbound_ms.end());
        lost_total += lost[i];
    }
    auto line = [](const char *name, const std::vector<double> &ms) {
        std::printf("    %-30s p50 %.3f ms  p90 %.3f ms  p99 %.3f ms  max %.3f ms\n", name, percentile(ms, 0.5),
                    percentile(ms, 0.9), percentile(ms, 0.99), percentile(ms, 1.0));
    };
    std::printf("(b) round trip: %zu phones x %zu rounds, 0-5 ms random gap, poller polling continuously\n", kPhones,
                kRounds);
    // Each line sorts its own samples, so the percentiles of the two legs need not add up to the
    // percentile of the whole trip.
    line("phone -> poll -> send -> phone", all.total_ms);
    line("  phone -> poll", all.inbound_ms);
    line("  send -> phone", all.outbound_ms);
    std::printf("    samples %zu, lost %zu, sends refused %zu, overflow count %u\n", all.total_ms.size(), lost_total,
                refused, talvex_network_host_overflow_count(room.handle()));
    return true;
}

// ---------------------------------------------------------------- (c)
struct HostTally {
    size_t messages = 0, overflow_events = 0, sends = 0, refused = 0;
};

// Empties the queue instead of taking one event per frame; with eight phones at 60 Hz, about eight
// messages are due in each frame.
void drain_events(BenchRoom &room, HostTally &tally) {
    while (room.poll()) {
        if (room.event().kind == TALVEX_EVENT_MESSAGE) ++tally.messages;
        if (room.event().kind == TALVEX_EVENT_OVERFLOW) ++tally.overflow_events;
    }
}

// The host side of (c): a 60 Hz frame loop that drains the events and sends
// one message to every phone per frame.
void host_frame_loop(BenchRoom &room, size_t frames, HostTally &tally) {
    const auto frame = std::chrono::nanoseconds(1000000000 / 60);
    uint8_t message[32] = {};
    auto next = Clock::now();
    for (size_t f = 0; f < frames; ++f) {
        drain_events(room, tally);
        put_u64(message, f);
        for (uint32_t id : room.ids) {
            ++tally.sends;
            if (talvex_network_host_send(room.handle(), id, message, sizeof message) != 0) ++tally.refused;
        }
        // Counting from the previous deadline keeps the average at 60 Hz even when a frame runs
        // long; the following sleeps shorten to make up for it.
        next += frame;
        std::this_thread::sleep_until(next);
    }
}

// One phone of (c): sends at 60 Hz and counts what arrives in between.
size_t phone_at_60hz(BenchPhone &phone, size_t frames, size_t phase_us) {
    const auto frame = std::chrono::nanoseconds(1000000000 / 60);
    uint8_t message[32] = {};
    size_t received = 0;
    // The caller passes index * 2000, so the phones start 0 to 14 ms into a frame of about 16.7 ms
    // and their sends spread across it instead of arriving together.
    auto next = Clock::now() + std::chrono::microseconds(phase_us);
    for (size_t f = 0; f < frames; ++f) {
        std::this_thread::sleep_until(next);
        put_u64(message, f);
        if (!phone.send(message)) break;
        next += frame;
        while (Clock::now() < next) {
            // The remaining time is cut to whole milliseconds, and the wait is at least 1: with
            // 0.4 ms left, left is 0 and receive gets 1. That can overrun the deadline slightly,
            // but next is unaffected, so the delay does not build up.
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
            if (phone.receive(static_cast<int>(std::max<int64_t>(left, 1)))) ++received;
        }
    }
    while (phone.receive(300)) ++received;  // the host's last frames
    return received;
}

bool bench_sixty_hertz() {
    constexpr size_t kSeconds = 5;
    constexpr size_t kFrames = 60 * kSeconds;
    BenchRoom room;
    if (!room.join_phones()) return false;

    HostTally tally;
    std::vector<size_t> phone_received(kPhones, 0);
    std::thread host(host_frame_loop, std::ref(room), kFrames, std::ref(tally));
    run_threads(kPhones, [&](size_t i) { phone_received[i] = phone_at_60hz(*room.phones[i], kFrames, i * 2000); });
    // The tally and the room's polling belong to the host thread until this join. Afterwards this
    // thread may poll, and its drain picks up messages that came after the last host frame.
    host.join();
    const auto deadline = Clock::now() + std::chrono::milliseconds(300);
    while (Clock::now() < deadline) drain_events(room, tally);

    size_t phones_total = 0;
    for (size_t n : phone_received) phones_total += n;
    std::printf("(c) 60 Hz both ways: %zu phones, %zu s, 32-byte messages, host polls once per 60 Hz frame\n", kPhones,
                kSeconds);
    // The sent figure is the planned load, 8 phones * 300 frames = 2400. The other direction has
    // the same plan, but its figure is counted in the frame loop.
    std::printf("    phones -> host: sent %zu, polled %zu\n", kPhones * kFrames, tally.messages);
    std::printf("    host -> phones: sent %zu (refused %zu), received %zu\n", tally.sends, tally.refused, phones_total);
    std::printf("    overflow count %u, kind-6 events %zu\n", talvex_network_host_overflow_count(room.handle()),
                tally.overflow_events);
    return true;
}

}  // namespace

int main() {
    std::printf("bench_room_server: %zu phones on 127.0.0.1, %u hardware threads\n", kPhones,
                std::thread::hardware_concurrency());
    // A benchmark returns false only when its room could not be filled, and the ones after it are
    // then skipped. Loss and overflow appear in the printed figures and do not change the exit
    // code.
    bool ok = bench_inbound_throughput() && bench_round_trip() && bench_sixty_hertz();
    if (!ok) std::fprintf(stderr, "bench_room_server: a room did not start or a phone could not join\n");
    return ok ? 0 : 1;
}
