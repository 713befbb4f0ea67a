#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <thread>

#include "support/room_fixture.h"
#include "support/ws_client.h"

using namespace talvex::test;
using namespace std::chrono_literals;

namespace {

const std::string kRejected = "HTTP/1.1 403 Forbidden\r\n\r\nsession rejected";
const std::string kUnavailable = "HTTP/1.1 403 Forbidden\r\n\r\nresume credential unavailable";

}  // namespace

TEST(WebSocketSessions, TokenAndOriginTable) {
    Room room;
    const std::string secret = secret_token_of(room.handle());
    std::string upper_secret = secret;
    for (char &c : upper_secret) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string host = "http://127.0.0.1:" + std::to_string(room.port());
    std::string bad_letter = resume_token(5);
    bad_letter.back() = 'G';

    struct Case {
        const char *name;
        std::optional<std::string> protocols;
        std::optional<std::string> origin;  // nullopt: matching origin; "": none
        bool accept;
    };
    const Case cases[] = {
        {"three tokens, upper-case credential", "talvex-v1," + secret + "," + resume_token(0xABCDEF), {}, true},
        {"any order", resume_token(2) + " , " + secret + ",talvex-v1", {}, true},
        {"fourth token", session_protocols(secret, 3) + ", extra", {}, false},
        {"empty piece", "talvex-v1,," + secret + "," + resume_token(3), {}, false},
        {"trailing comma", session_protocols(secret, 3) + ",", {}, false},
        {"upper-case secret", "talvex-v1, " + upper_secret + ", " + resume_token(3), {}, false},
        {"two resume tokens", secret + ", " + resume_token(3) + ", " + resume_token(4), {}, false},
        {"31 digits", "talvex-v1, " + secret + ", " + resume_token(3).substr(0, 48), {}, false},
        {"33 digits", "talvex-v1, " + secret + ", " + resume_token(3) + "0", {}, false},
        {"letter outside A-F", "talvex-v1, " + secret + ", " + bad_letter, {}, false},
        {"no protocol header", std::nullopt, {}, false},
        {"no origin", session_protocols(secret, 3), std::string(), false},
        {"https origin", session_protocols(secret, 3), "https://127.0.0.1:" + std::to_string(room.port()), false},
        {"other port", session_protocols(secret, 3), "http://127.0.0.1:1", false},
        {"wrong protocol token", "talvex-v2, " + secret + ", " + resume_token(3), {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WsClient client(room.port());
        UpgradeOptions options;
        options.protocols = c.protocols;
        options.origin = c.origin;
        std::string answer = client.upgrade(options);
        std::optional<PolledEvent> event = room.next_event();
        ASSERT_TRUE(event);
        if (c.accept) {
            EXPECT_TRUE(session_accepted(answer)) << answer;
            EXPECT_EQ(event->kind, 1u);
            EXPECT_EQ(event->data.rfind("127.0.0.1:", 0), 0u) << event->data;
            client.send_frame(talvex::ws::Opcode::close, {0x03, 0xE8});
            EXPECT_TRUE(client.peer_closed());
            std::optional<PolledEvent> ended = room.next_event();
            ASSERT_TRUE(ended);
            EXPECT_EQ(ended->kind, 4u);
        } else {
            EXPECT_EQ(answer, kRejected);
            EXPECT_EQ(event->kind, 5u);
        }
    }
}

TEST(WebSocketSessions, IdsComeFromTheConnectionCounter) {
    Room room;
    WsClient client(room.port());
    uint32_t id = open_session(room, client, 1);
    EXPECT_EQ(id, 2u);  // connection number 1, session id 2
}

namespace {

// A second phone offering a credential that a live session holds is refused.
void expect_credential_busy(Room &room, int credential) {
    WsClient twin(room.port());
    UpgradeOptions options;
    options.protocols = session_protocols(secret_token_of(room.handle()), credential);
    EXPECT_EQ(twin.upgrade(options), kUnavailable);
    std::optional<PolledEvent> refused = room.next_event();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->kind, 5u);
}

// The next event is the end of this session.
void expect_session_ended(Room &room, uint32_t id) {
    std::optional<PolledEvent> ended = room.next_event();
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->kind, 4u);
    EXPECT_EQ(ended->connection_id, id);
}

// A phone with this credential joins and leaves; the connection id it had.
uint32_t join_and_leave(Room &room, int credential) {
    WsClient client(room.port());
    uint32_t id = open_session(room, client, credential);
    client.send_frame(talvex::ws::Opcode::close, {});
    EXPECT_TRUE(client.peer_closed());
    expect_session_ended(room, id);
    return id;
}

}  // namespace

TEST(WebSocketSessions, ResumeKeepsTheIdAndRefusesWhileLive) {
    Room room;
    uint32_t first_id;
    {
        WsClient client(room.port());
        first_id = open_session(room, client, 7);
        expect_credential_busy(room, 7);
    }
    expect_session_ended(room, first_id);

    WsClient again(room.port());
    EXPECT_EQ(open_session(room, again, 7), first_id);
}

// The room remembers eight credentials at a time: a new phone past them
// takes the place of the one that left longest ago, so a room takes new
// phones all evening, while a remembered phone keeps its id.
TEST(WebSocketSessions, TenPhonesJoinAndLeaveOneAfterAnother) {
    Room room;
    std::vector<uint32_t> ids;
    for (int credential = 1; credential <= 10; ++credential) {
        SCOPED_TRACE(credential);
        ids.push_back(join_and_leave(room, credential));
        EXPECT_NE(ids.back(), 0u);
    }
    EXPECT_EQ(std::set<uint32_t>(ids.begin(), ids.end()).size(), 10u);

    // Phones 3 to 10 are remembered; 1 and 2 gave their places to 9 and 10.
    EXPECT_EQ(join_and_leave(room, 10), ids[9]);
    EXPECT_EQ(join_and_leave(room, 3), ids[2]);
    // Phone 1 comes back as a new phone, in the place of phone 4, whose
    // session now ended longest ago; phone 5 is still known, phone 4 not.
    uint32_t first_again = join_and_leave(room, 1);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), first_again), 0);
    EXPECT_EQ(join_and_leave(room, 5), ids[4]);
    uint32_t fourth_again = join_and_leave(room, 4);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), fourth_again), 0);
    EXPECT_NE(fourth_again, first_again);
}

// The oldest credential is kept while its phone is in the room: the place
// given to a new phone is always one whose session ended.
TEST(WebSocketSessions, ALiveCredentialIsNeverGivenAway) {
    Room room;
    uint32_t staying_id;
    {
        WsClient staying(room.port());
        staying_id = open_session(room, staying, 1);
        std::vector<uint32_t> ids;
        for (int credential = 2; credential <= 9; ++credential) ids.push_back(join_and_leave(room, credential));
        EXPECT_EQ(join_and_leave(room, 3), ids[1]);  // phone 2 made room for 9, phone 3 is known
        expect_credential_busy(room, 1);
    }
    expect_session_ended(room, staying_id);
    EXPECT_EQ(join_and_leave(room, 1), staying_id);
}

// Every credential the room can remember is held by a live session (phones,
// or sessions opened with the secret that never join): a new phone cannot get
// in until one leaves, and its page must say that the room is full instead of
// retrying. A page cannot read a refused handshake, so the room accepts this
// one only to close it at once with the room-full code; a phone whose own
// credential is still held keeps the 403 it tries again on.
TEST(WebSocketSessions, ANewPhoneFindingEveryCredentialHeldIsToldTheRoomIsFull) {
    Room room;
    std::vector<std::unique_ptr<WsClient>> holders;
    std::vector<uint32_t> ids;
    for (int credential = 1; credential <= 8; ++credential) {
        holders.push_back(std::make_unique<WsClient>(room.port()));
        ids.push_back(open_session(room, *holders.back(), credential));
    }

    WsClient newcomer(room.port());
    UpgradeOptions options;
    options.protocols = session_protocols(secret_token_of(room.handle()), 9);
    EXPECT_TRUE(session_accepted(newcomer.upgrade(options)));
    talvex::ws::Event full = newcomer.next();
    EXPECT_EQ(full.kind, talvex::ws::EventKind::close);
    EXPECT_EQ(full.close_code, 4015);
    EXPECT_EQ(std::string(full.payload.begin(), full.payload.end()), "room full");
    EXPECT_TRUE(newcomer.peer_closed());
    std::optional<PolledEvent> refused = room.next_event();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->kind, 5u);  // no session started

    expect_credential_busy(room, 3);

    // One leaves: the new phone gets in, with an id of its own.
    holders[0]->send_frame(talvex::ws::Opcode::close, {});
    EXPECT_TRUE(holders[0]->peer_closed());
    expect_session_ended(room, ids[0]);
    WsClient again(room.port());
    uint32_t id = open_session(room, again, 9);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), id), 0);
}

TEST(WebSocketSessions, MessagesBothWaysAndLimits) {
    Room room;
    WsClient client(room.port());
    uint32_t id = open_session(room, client, 1);

    std::vector<uint8_t> largest(65536);
    for (size_t i = 0; i < largest.size(); ++i) largest[i] = static_cast<uint8_t>(i * 7);
    ASSERT_TRUE(client.send_message(largest));
    std::optional<PolledEvent> in = room.next_event();
    ASSERT_TRUE(in);
    EXPECT_EQ(in->kind, 3u);
    EXPECT_EQ(in->connection_id, id);
    EXPECT_EQ(in->data, std::string(largest.begin(), largest.end()));

    ASSERT_TRUE(client.send_message({'h', 'i'}, true));
    in = room.next_event();
    ASSERT_TRUE(in);
    EXPECT_EQ(in->data, "hi");

    // Every size the game may send arrives, the largest included.
    for (size_t size : {size_t(0), size_t(65533), size_t(65536)}) {
        std::vector<uint8_t> out(size + 1, 0x42);  // never empty: a null pointer is refused
        ASSERT_EQ(talvex_network_host_send(room.handle(), id, out.data(), size), 0);
        talvex::ws::Event event = client.next();
        ASSERT_EQ(event.kind, talvex::ws::EventKind::message) << size;
        EXPECT_FALSE(event.is_text);
        EXPECT_EQ(event.payload.size(), size);
    }

    client.send_frame(talvex::ws::Opcode::ping, {'p'});
    talvex::ws::Event pong = client.next();
    EXPECT_EQ(pong.kind, talvex::ws::EventKind::pong);
    EXPECT_EQ(std::string(pong.payload.begin(), pong.payload.end()), "p");

    // 65,537 bytes end the session.
    std::vector<uint8_t> frame(talvex::ws::kMaxClientFrameSize + 1);
    std::string too_big = "\x82\xFF";
    for (int shift = 56; shift >= 0; shift -= 8) too_big.push_back(static_cast<char>((65537ull >> shift) & 0xFF));
    too_big += std::string(4, '\0') + std::string(65537, 'z');
    client.send_raw(too_big);
    std::optional<PolledEvent> ended = room.next_event();
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->kind, 4u);
    EXPECT_EQ(ended->connection_id, id);

    // A send to the ended id comes back as kind 5.
    const uint8_t late[1] = {1};
    EXPECT_EQ(talvex_network_host_send(room.handle(), id, late, 1), 0);
    std::optional<PolledEvent> bounced = room.next_event();
    ASSERT_TRUE(bounced);
    EXPECT_EQ(bounced->kind, 5u);
    EXPECT_EQ(bounced->connection_id, id);
    EXPECT_EQ(talvex_network_host_overflow_count(room.handle()), 0u);
}

// The game sends a burst without waiting: small messages and messages of
// the largest size mixed. The phone reads nothing until the whole burst is
// sent, on a small receive buffer, so the first message stalls the session's
// write and the rest wait in its outbox, to be written several at once with
// some only just fitting beside the others. Every one arrives whole and in
// the order sent, and nothing is counted as dropped.
TEST(WebSocketSessions, ABurstArrivesWholeAndInOrder) {
    Room room;
    WsClient client(room.port(), kSlowReader);
    uint32_t id = open_session(room, client, 1);

    const size_t sizes[] = {65536, 0,     125, 126,   1,     2,     65535, 65536, 144, 144,   144,
                            16000, 65536, 7,   65536, 3,     40000, 65536, 127,   200, 65536, 1,
                            65536, 144,   144, 65536, 144,   60000, 65536, 5,     9,   65536};
    std::vector<std::vector<uint8_t>> sent;
    for (size_t n = 0; n < std::size(sizes); ++n) {
        std::vector<uint8_t> message(sizes[n] + 1);  // never empty: a null pointer is refused
        for (size_t i = 0; i < message.size(); ++i) message[i] = static_cast<uint8_t>(n * 31 + i);
        ASSERT_EQ(talvex_network_host_send(room.handle(), id, message.data(), sizes[n]), 0) << n;
        message.resize(sizes[n]);
        sent.push_back(std::move(message));
    }
    for (size_t n = 0; n < sent.size(); ++n) {
        talvex::ws::Event event = client.next(30s);
        ASSERT_EQ(event.kind, talvex::ws::EventKind::message) << n;
        EXPECT_EQ(std::vector<uint8_t>(event.payload.begin(), event.payload.end()), sent[n])
            << "message " << n << " of " << sizes[n] << " bytes";
    }
    EXPECT_EQ(talvex_network_host_overflow_count(room.handle()), 0u);
}

TEST(WebSocketSessions, CloseIsEchoed) {
    Room room;
    WsClient closing(room.port());
    uint32_t id = open_session(room, closing, 1);
    closing.send_frame(talvex::ws::Opcode::close, {0x03, 0xE8});
    talvex::ws::Event echo = closing.next();
    EXPECT_EQ(echo.kind, talvex::ws::EventKind::close);
    EXPECT_EQ(echo.close_code, 1000);
    std::optional<PolledEvent> ended = room.next_event();
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->kind, 4u);
    EXPECT_EQ(ended->connection_id, id);
}

// The stop ends every session at once with a Close that says the room has
// gone away (1001), which a phone's page tells apart from a dropped
// connection (no Close at all).
TEST(WebSocketSessions, StopClosesEverySessionAsGoingAway) {
    Room room;
    WsClient first(room.port());
    open_session(room, first, 1);
    WsClient second(room.port());
    open_session(room, second, 2);
    auto begin = std::chrono::steady_clock::now();
    room.stop();
    EXPECT_LT(std::chrono::steady_clock::now() - begin, 2s);
    for (WsClient *phone : {&first, &second}) {
        talvex::ws::Event bye = phone->next();
        EXPECT_EQ(bye.kind, talvex::ws::EventKind::close);
        EXPECT_EQ(bye.close_code, 1001);
    }
}

TEST(WebSocketSessions, OutgoingQueueOverflowIsCounted) {
    Room room;
    WsClient client(room.port());
    uint32_t id = open_session(room, client, 1);
    // The phone never reads: the socket buffers fill and the session's write
    // stalls. Big messages then wait in its outbox until the byte budget is
    // nearly spent; small ones fill the outbox's 32 places and overflow.
    std::vector<uint8_t> chunk(60000, 1);
    for (int i = 0; i < 2000 && talvex_network_host_overflow_count(room.handle()) == 0; ++i) {
        if (talvex_network_host_send(room.handle(), id, chunk.data(), chunk.size()) != 0) {
            talvex_network_host_send(room.handle(), id, chunk.data(), 1);
            std::this_thread::sleep_for(1ms);
        }
    }
    EXPECT_GE(talvex_network_host_overflow_count(room.handle()), 1u);
    bool saw_overflow = false;
    while (std::optional<PolledEvent> event = room.next_event(300ms)) {
        saw_overflow = saw_overflow || (event->kind == 6u && event->connection_id == id);
    }
    EXPECT_TRUE(saw_overflow);
}

namespace {

std::vector<uint8_t> numbered(int i) {
    return {static_cast<uint8_t>(i >> 8), static_cast<uint8_t>(i & 0xFF)};
}

int number_of(const std::string &data) {
    return data.size() == 2 ? (static_cast<uint8_t>(data[0]) << 8) | static_cast<uint8_t>(data[1]) : -1;
}

}  // namespace

// A phone floods the room with 3,000 messages while the game does not poll:
// alone, it may fill the whole queue, and the rest of its flood waits on its
// connection instead of being dropped. Once a second phone joins, the flood
// keeps to its share: the newcomer's message goes in at the first place the
// game frees, ahead of the flood's rest, and every message of both arrives,
// in order.
TEST(WebSocketSessions, AFloodingPhoneLosesNothingAndDoesNotSilenceAnother) {
    constexpr int kFlood = 3000;
    Room room;
    WsClient flooder(room.port());
    const uint32_t flooder_id = open_session(room, flooder, 1);
    for (int i = 0; i < kFlood; ++i) ASSERT_TRUE(flooder.send_message(numbered(i)));

    WsClient visitor(room.port());
    UpgradeOptions options;
    options.protocols = session_protocols(secret_token_of(room.handle()), 2);
    ASSERT_TRUE(session_accepted(visitor.upgrade(options)));
    ASSERT_TRUE(visitor.send_message({'h'}));
    ASSERT_TRUE(visitor.send_frame(talvex::ws::Opcode::close, {0x03, 0xE8}));

    int flood_seen = 0;
    int flood_before_visitor = -1;
    std::vector<uint32_t> visitor_kinds;
    bool all_came = room.poll_at_game_pace([&](const PolledEvent &event) {
        if (event.connection_id == flooder_id) {
            EXPECT_EQ(event.kind, 3u);
            EXPECT_EQ(number_of(event.data), flood_seen);
            flood_seen += 1;
        } else {
            visitor_kinds.push_back(event.kind);
            if (event.kind == 3u) {
                EXPECT_EQ(event.data, "h");
                flood_before_visitor = flood_seen;
            }
        }
        return flood_seen < kFlood || visitor_kinds.size() < 3;
    });
    ASSERT_TRUE(all_came) << flood_seen << " flood messages and " << visitor_kinds.size() << " visitor events seen";
    EXPECT_EQ(visitor_kinds, (std::vector<uint32_t>{1u, 3u, 4u}));
    // Only what the flood held of the queue when the message came is ahead
    // of it (256 places; the margin is for a loaded machine, on which the
    // visitor's thread may wait some ticks to run), not the flood's rest.
    EXPECT_GE(flood_before_visitor, 0);
    EXPECT_LT(flood_before_visitor, kFlood / 2);
    EXPECT_EQ(visitor.next().kind, talvex::ws::EventKind::close);
    EXPECT_FALSE(room.next_event(200ms));
    EXPECT_EQ(talvex_network_host_overflow_count(room.handle()), 0u);
}
