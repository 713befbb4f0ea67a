// A room server on 127.0.0.1 joined by real peers: headless Chromium loading
// the join link (drive_page.mjs), and the npm "ws" client (ws_peer.mjs). Each
// peer sends one binary message, the test answers it with one binary reply,
// and the peer reports the reply's bytes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "peer_process.h"
#include "talvex_network.h"

using namespace talvex::test;
using Clock = std::chrono::steady_clock;

namespace {

const std::string kE2eDir = std::string(TALVEX_SOURCE_DIR) + "/tests/e2e";

// Chromium and node take minutes to start on a machine loaded with tests
// side by side: the longest one step may take, the whole exchange (the
// peer's start and three steps), and the grace for events still on their way
// after the peer ended. The peer waits longer for any one step than the test
// waits for the whole exchange, so the test gives up first and names what
// did not come.
constexpr std::chrono::seconds kStepLimit{240};
constexpr std::chrono::seconds kExchangeLimit{600 + 3 * kStepLimit.count()};
constexpr std::chrono::seconds kPeerWaitLimit = kExchangeLimit + kStepLimit;
constexpr std::chrono::seconds kAfterPeerEnded{20};

// What the page (and the ws peer) sends: text followed by non-ASCII bytes.
std::string page_message() {
    return std::string("hello from the page") + std::string("\x00\xC3\xA9\xFF\x80", 5);
}

// The room's answer, binary through and through.
std::string room_reply() {
    return std::string("reply from the room") + std::string("\x01\xFE\x00\x7F\x80", 5);
}

std::string hex(const std::string &bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char byte : bytes) {
        out += kDigits[byte >> 4];
        out += kDigits[byte & 0x0F];
    }
    return out;
}

std::vector<uint8_t> read_bundle() {
    std::ifstream in(std::string(TALVEX_TEST_BUILD_DIR) + "/tests/e2e/e2e_site.bundle", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Event {
    uint32_t kind;
    uint32_t connection_id;
    std::string data;
};

class E2eRoom {
public:
    E2eRoom() : bundle_(read_bundle()), event_(new HostEvent) {
        handle_ = talvex_network_host_start_bind(0, 0x7F000001, bundle_.data(), bundle_.size(), &port_);
    }
    ~E2eRoom() { talvex_network_host_stop(handle_); }

    TalvexNetworkHost *handle() const { return handle_; }

    std::string join_link() const {
        char link[256];
        size_t length = 0;
        if (talvex_network_host_copy_join_url(handle_, link, sizeof link, &length) != 0) return {};
        return std::string(link, length);
    }

    std::optional<Event> poll() {
        if (talvex_network_host_poll(handle_, event_.get()) != 1) return std::nullopt;
        return Event{event_->kind, event_->connection_id,
                     std::string(reinterpret_cast<const char *>(event_->data), event_->length)};
    }

private:
    std::vector<uint8_t> bundle_;
    std::unique_ptr<HostEvent> event_;
    TalvexNetworkHost *handle_ = nullptr;
    uint16_t port_ = 0;
};

// Polls the room until an event of `kind` arrives, keeping every event it
// sees in `seen`. Gives up at `deadline`, or kAfterPeerEnded after the peer
// ended (events it caused may still be on their way through the room's
// threads, which a loaded machine may hold up).
std::optional<Event> await_kind(E2eRoom &room, PeerProcess &peer, uint32_t kind, Clock::time_point deadline,
                                std::vector<Event> &seen) {
    std::optional<Clock::time_point> peer_gone;
    while (Clock::now() < deadline && (!peer_gone || Clock::now() < *peer_gone + kAfterPeerEnded)) {
        if (std::optional<Event> event = room.poll()) {
            seen.push_back(*event);
            if (event->kind == kind) return event;
            continue;
        }
        if (!peer_gone && peer.exited()) peer_gone = Clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return std::nullopt;
}

std::vector<std::string> served_targets(const std::vector<Event> &events) {
    std::vector<std::string> targets;
    for (const Event &event : events) {
        if (event.kind == 2) targets.push_back(event.data);
    }
    return targets;
}

bool contains(const std::vector<std::string> &list, const std::string &item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Starts `node SCRIPT JOIN_LINK`; fails the test when node or the packages
// that setup installs are missing.
void start_peer(PeerProcess &peer, const std::string &script, const std::string &package, const std::string &link) {
    std::ifstream package_json(kE2eDir + "/node_modules/" + package + "/package.json");
    ASSERT_TRUE(package_json.good()) << "tests/e2e/node_modules/" << package
                                     << " is missing: run scripts/setup.sh (it runs npm ci in tests/e2e)";
    std::optional<std::string> node = find_on_path("node");
    ASSERT_TRUE(node) << "node is not on PATH: run scripts/setup.sh";
    std::string error;
    const std::string wait_ms = std::to_string(std::chrono::milliseconds(kPeerWaitLimit).count());
    ASSERT_TRUE(peer.start({*node, kE2eDir + "/" + script, link, wait_ms}, error)) << error;
}

// One whole exchange with the peer that `script` runs. `serves_page` says
// whether the peer loads the site over HTTP first (a browser does).
void exchange_with_peer(const std::string &script, const std::string &package, bool serves_page) {
    E2eRoom room;
    ASSERT_NE(room.handle(), nullptr);
    const std::string link = room.join_link();
    ASSERT_EQ(link.rfind("http://127.0.0.1:", 0), 0u) << link;

    PeerProcess peer;
    ASSERT_NO_FATAL_FAILURE(start_peer(peer, script, package, link));
    const Clock::time_point deadline = Clock::now() + kExchangeLimit;
    std::vector<Event> seen;

    std::optional<Event> started = await_kind(room, peer, 1, deadline, seen);
    ASSERT_TRUE(started) << "no session started; peer said: " << peer.output();
    EXPECT_EQ(started->data.rfind("127.0.0.1:", 0), 0u) << started->data;
    if (serves_page) {
        const std::vector<std::string> targets = served_targets(seen);
        EXPECT_TRUE(contains(targets, "/")) << "the page itself was not served";
        EXPECT_TRUE(contains(targets, "/page.js")) << "the page's script was not served";
    }

    std::optional<Event> message = await_kind(room, peer, 3, deadline, seen);
    ASSERT_TRUE(message) << "no message from the peer; peer said: " << peer.output();
    EXPECT_EQ(message->connection_id, started->connection_id);
    EXPECT_EQ(hex(message->data), hex(page_message()));

    const std::string reply = room_reply();
    ASSERT_EQ(talvex_network_host_send(room.handle(), started->connection_id,
                                       reinterpret_cast<const uint8_t *>(reply.data()), reply.size()),
              0);

    std::optional<Event> ended = await_kind(room, peer, 4, deadline, seen);
    ASSERT_TRUE(ended) << "the session did not end; peer said: " << peer.output();
    EXPECT_EQ(ended->connection_id, started->connection_id);

    ASSERT_TRUE(peer.wait(kStepLimit)) << "the peer did not exit within " << kStepLimit.count() << " s";
    EXPECT_EQ(peer.exit_code(), 0) << peer.output();
    EXPECT_NE(peer.output().find("received:" + hex(reply) + "\n"), std::string::npos) << peer.output();
    for (const Event &event : seen) EXPECT_NE(event.kind, 6u) << "overflow event";
    EXPECT_EQ(talvex_network_host_overflow_count(room.handle()), 0u);
}

}  // namespace

TEST(BrowserSession, ChromiumPageExchangesBinaryMessages) {
    exchange_with_peer("drive_page.mjs", "playwright-core", true);
}

TEST(BrowserSession, NodeWsPeerExchangesBinaryMessages) {
    exchange_with_peer("ws_peer.mjs", "ws", false);
}
