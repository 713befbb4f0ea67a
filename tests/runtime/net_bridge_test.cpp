// The runtime's side of the room server, on a real room on 127.0.0.1.
#include "runtime/net_bridge.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "runtime/join_card.h"
#include "runtime/key_store.h"
#include "runtime/state_key.h"
#include "runtime_fixture.h"
#include "talvex_network.h"

namespace talvex::test {
namespace {

using namespace std::chrono_literals;

// Starts the room server through its runtime entry points and checks what the guest-facing calls
// return, both with a room and without one. The fixture points the asset root at a scratch folder
// and binds member arrays under hashed keys; start_with writes a bundle there and starts the room.
// HTTP requests or a network client then cause events, which poll_event collects through those
// arrays. One room runs at a time, so a test that starts a second one stops the first, and
// TearDown stops whatever is left before the bindings go.
class NetBridge : public ::testing::Test {
protected:
    void SetUp() override {
        aot_reset();
        advertise_.set("127.0.0.1");
        root_.set(dir_.path());
        aot_bind_i32_array(kFields, 0, fields_, 8);
        aot_bind_i32_array(kBytes, 0, bytes_, 256);
        aot_bind_i32_array(kOut, 0, out_, 8);
    }
    void TearDown() override {
        runtime_net_stop();
        // The recorder a test installs is a local of its own body, so the pointer is dropped here
        // before a later test can show a card through it.
        join_card_set_dialog(nullptr);
        aot_reset();
    }
    int32_t start_with(const std::vector<uint8_t> &bundle) {
        write_file(dir_.file("network_guest.bundle"), bundle);
        return runtime_net_start();
    }
    // Polls until an event arrives or two seconds pass.
    int32_t poll_event(int32_t fields_capacity = 3, int32_t bytes_capacity = 256) {
        // 200 tries of 10 ms make the two seconds. A negative result ends the wait as an event
        // does, so callers can expect a refusal; 0 means that nothing came.
        for (int i = 0; i < 200; ++i) {
            int32_t r = guest_net_host_poll(kFields, fields_capacity, kBytes, bytes_capacity);
            if (r != 0) return r;
            std::this_thread::sleep_for(10ms);
        }
        return 0;
    }

    // The guest calls name an array by the hash of its name. SetUp binds the members below under
    // the same keys, so what a poll writes shows up in fields_ and bytes_, and what a send reads
    // is put in out_.
    static constexpr uint32_t kFields = talvex::fnv1a("network_session_event_fields");
    static constexpr uint32_t kBytes = talvex::fnv1a("network_session_event_bytes");
    static constexpr uint32_t kOut = talvex::fnv1a("network_session_outbound_bytes");
    int32_t fields_[8] = {};
    int32_t bytes_[256] = {};
    int32_t out_[8] = {};
    ScratchDir dir_;
    SdlEnv advertise_{"TALVEX_NETWORK_ADVERTISE_IPV4"};
    SdlEnv root_{"TALVEX_ASSET_ROOT"};
};

TEST_F(NetBridge, StartsOnceAndServesTheBundle) {
    int32_t port = start_with(small_bundle());
    ASSERT_GT(port, 0);
    EXPECT_EQ(guest_net_host_port(), port);
    // A second start is refused with -2 while the room runs; the checks after it show that the
    // first room still serves.
    EXPECT_EQ(runtime_net_start(), -2);
    EXPECT_EQ(http_get_root(static_cast<uint16_t>(port)).rfind("HTTP/1.1 200 OK\r\n", 0), 0u);

    char card[256];
    int32_t n = runtime_net_copy_join_card(card, sizeof card);
    EXPECT_EQ(std::string(card), "http://127.0.0.1:" + std::to_string(port) + "/");
    EXPECT_EQ(n, static_cast<int32_t>(strlen(card)));
    EXPECT_EQ(guest_net_host_address(), 127 << 24 | 1);  // the card's 127.0.0.1
    char link[256];
    ASSERT_GT(runtime_net_copy_join_link(link, sizeof link), 0);
    EXPECT_EQ(std::string(link).rfind(std::string(card) + "#secret=", 0), 0u);
    // Ten bytes cannot hold the link. The call fails and leaves an empty string rather than a
    // cut-off link.
    EXPECT_LT(runtime_net_copy_join_link(link, 10), 0);
    EXPECT_EQ(link[0], '\0');
}

TEST_F(NetBridge, WithoutARoom) {
    char card[16] = "left over";
    EXPECT_EQ(runtime_net_copy_join_card(card, sizeof card), -3);
    EXPECT_EQ(card[0], '\0');
    // A null buffer gives -1 rather than the -3 for a missing room, so the arguments are checked
    // first.
    EXPECT_EQ(runtime_net_copy_join_card(nullptr, 16), -1);
    EXPECT_EQ(guest_net_host_poll(kFields, 3, kBytes, 256), -1);
    EXPECT_EQ(guest_net_host_send(1, kOut, 0), -1);
    EXPECT_EQ(guest_net_host_port(), 0);
    EXPECT_EQ(guest_net_host_address(), 0);
    EXPECT_EQ(guest_net_host_status(), 0);
    int32_t seed = guest_net_random_seed();
    EXPECT_GE(seed, 1);
}

TEST_F(NetBridge, BundleSizeBounds) {
    EXPECT_EQ(runtime_net_start(), -1);  // no bundle at all
    EXPECT_EQ(start_with({}), -1);
    // Two entries (one may hold at most 16 MiB) filling the bundle to
    // exactly 32 MiB, then one byte more.
    std::vector<uint8_t> big(16u << 20, 'x');
    // With the second entry empty, this bundle's size is 16 MiB plus all the framing. Subtracting
    // it from the limit gives the bytes the second entry needs, and the assertion on full.size()
    // confirms that the framing did not grow with the payload.
    std::vector<uint8_t> framing = make_bundle({{"index.html", "text/html", big}, {"b.bin", "text/plain", {}}});
    std::vector<uint8_t> rest(kGuestBundleLimit - framing.size(), 'y');
    std::vector<uint8_t> full = make_bundle({{"index.html", "text/html", big}, {"b.bin", "text/plain", rest}});
    ASSERT_EQ(full.size(), kGuestBundleLimit);
    EXPECT_GT(start_with(full), 0);
    // Without this stop the next start would return -2 for the running room and never reach the
    // size check.
    runtime_net_stop();
    rest.push_back('y');
    EXPECT_EQ(start_with(make_bundle({{"index.html", "text/html", big}, {"b.bin", "text/plain", rest}})), -1);
    // Bytes that are not a bundle give -3, apart from the -1 of a missing, empty or oversized one.
    // Getting -3 and not -2 also shows that the failed start before it left no room behind.
    EXPECT_EQ(start_with(bytes_of("not a bundle")), -3);
}

TEST_F(NetBridge, PollCopiesOneEventIntoTheGuestArrays) {
    int32_t port = start_with(small_bundle());
    ASSERT_GT(port, 0);
    ASSERT_FALSE(http_get_root(static_cast<uint16_t>(port)).empty());
    // Too small a fields array refuses before taking the event.
    EXPECT_EQ(guest_net_host_poll(kFields, 2, kBytes, 256), -1);
    ASSERT_EQ(poll_event(), 1);
    EXPECT_EQ(fields_[0], 2);  // file served
    EXPECT_GT(fields_[1], 0);
    EXPECT_EQ(fields_[2], 1);
    EXPECT_EQ(bytes_[0], '/');
}

TEST_F(NetBridge, AnEventLongerThanTheBytesArrayIsLost) {
    int32_t port = start_with(small_bundle());
    ASSERT_GT(port, 0);
    ASSERT_FALSE(http_get_root(static_cast<uint16_t>(port)).empty());
    // The event carries the path "/", one byte, which a capacity of 0 cannot take. Unlike the
    // short fields array, this is found only after the event has left the queue, so the next poll
    // returns 0.
    EXPECT_EQ(poll_event(3, 0), -1);
    EXPECT_EQ(guest_net_host_poll(kFields, 3, kBytes, 256), 0);
}

TEST_F(NetBridge, SendChecksTheGuestBytes) {
    int32_t port = start_with(small_bundle());
    ASSERT_GT(port, 0);
    char link[256];
    int32_t n = runtime_net_copy_join_link(link, sizeof link);
    ASSERT_GT(n, 0);
    TalvexNetworkClient *client = talvex_network_client_create(link, static_cast<size_t>(n));
    ASSERT_NE(client, nullptr);
    ASSERT_EQ(talvex_network_client_connect(client), 0);
    ASSERT_EQ(poll_event(), 1);
    ASSERT_EQ(fields_[0], 1);  // session started
    int32_t connection = fields_[1];

    // Elements are 32-bit but go out as one byte each, so 256 and -1, the nearest values outside 0
    // to 255, are refused. A refused send must leave nothing queued, which the client's first
    // non-empty message proves below.
    out_[0] = 256;
    EXPECT_EQ(guest_net_host_send(connection, kOut, 1), -1);
    out_[0] = -1;
    EXPECT_EQ(guest_net_host_send(connection, kOut, 1), -1);
    EXPECT_EQ(guest_net_host_send(connection, kOut, 65537), -1);
    EXPECT_EQ(guest_net_host_send(0, kOut, 0), -1);
    EXPECT_EQ(guest_net_host_send(connection, kOut, 0), 0);
    out_[0] = 7;
    out_[1] = 255;
    EXPECT_EQ(guest_net_host_send(connection, kOut, 2), 0);

    // The empty message polls like an empty queue; the first non-empty one
    // to arrive is the second send, so the refused ones never went out.
    uint8_t received[16] = {};
    int32_t length = 0;
    // Waits up to three seconds. A negative length ends the loop too and then fails the check for
    // 2.
    for (int i = 0; i < 300 && length == 0; ++i) {
        length = talvex_network_client_poll(client, received, sizeof received);
        if (length == 0) std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(length, 2);
    EXPECT_EQ(received[0], 7);
    EXPECT_EQ(received[1], 255);
    talvex_network_client_destroy(client);
}

TEST(BytesOfArray, OneByteAnElement) {
    aot_reset();
    int32_t values[4] = {0, 128, 255, 256};
    const uint32_t key = talvex::fnv1a("bytes");
    aot_bind_i32_array(key, 0, values, 4);
    uint8_t buffer[4] = {9, 9, 9, 9};
    EXPECT_EQ(aot_bytes_of_array(key, 3, buffer, 4), 3);
    EXPECT_EQ(buffer[1], 128);
    EXPECT_EQ(buffer[3], 9);
    // Elements 0 to 2 would fit, but the fourth is 256. The buffer keeping its 9 where element 0
    // would have put a 0 shows that nothing is written on refusal.
    uint8_t untouched[4] = {9, 9, 9, 9};
    EXPECT_EQ(aot_bytes_of_array(key, 4, untouched, 4), -1);
    EXPECT_EQ(untouched[0], 9);
    EXPECT_EQ(aot_bytes_of_array(key, 3, buffer, 2), -1);
    EXPECT_EQ(aot_bytes_of_array(key, -1, buffer, 4), -1);
    EXPECT_EQ(aot_bytes_of_array(key, 0, buffer, 0), 0);
    // The bound array is a local, so its binding must be gone before the test returns.
    aot_reset();
}

// The card's dialog and clipboard, recorded instead of shown.
struct DialogRecord {
    // The two callbacks are static functions without an object to record into, so the record is
    // static and keeps its values from one card to the next. Set button before showing a card: it
    // is the choice that show reports back.
    static inline int button = -1;
    static inline bool shown = false;
    static inline std::string title, message, clipboard;
    static bool show(const SDL_MessageBoxData *data, int *chosen) {
        shown = true;
        title = data->title;
        message = data->message;
        *chosen = button;
        return true;
    }
    static bool clip(const char *text) {
        clipboard = text;
        return true;
    }
};

TEST_F(NetBridge, JoinCardCopiesTheLinkOnlyWhenAsked) {
    const JoinCardDialog recorder = {DialogRecord::show, DialogRecord::clip};
    join_card_set_dialog(&recorder);

    // Button 1 asks for the copy and button 0 declines. The order matters because the clipboard
    // record is not cleared in between: it has to stay empty through the card without a room and
    // the declined one, and only the last card fills it.
    DialogRecord::button = 1;
    runtime_show_join_card();
    EXPECT_EQ(DialogRecord::title, "quilby_and_reruruv browser guest");
    EXPECT_EQ(DialogRecord::message,
              "LAN host ready\n\nCopy the private join link and send it only to players you trust. Press F1 to "
              "reopen this card.");
    EXPECT_EQ(DialogRecord::clipboard, "");  // no room, no link

    int32_t port = start_with(small_bundle());
    ASSERT_GT(port, 0);
    DialogRecord::button = 0;
    runtime_show_join_card();
    EXPECT_EQ(DialogRecord::message.rfind("http://127.0.0.1:" + std::to_string(port) + "/\n\n", 0), 0u);
    EXPECT_EQ(DialogRecord::clipboard, "");
    DialogRecord::button = 1;
    runtime_show_join_card();
    char link[256];
    ASSERT_GT(runtime_net_copy_join_link(link, sizeof link), 0);
    EXPECT_EQ(DialogRecord::clipboard, link);
}

}  // namespace
}  // namespace talvex::test
