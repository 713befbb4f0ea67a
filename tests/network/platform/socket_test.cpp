#include <gtest/gtest.h>

#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include "platform/socket.h"
#include "support/tcp_client.h"

using namespace talvex::net;

namespace {

int int_option(const Socket &socket, int level, int option) {
    int value = -1;
    socklen_t length = sizeof value;
    EXPECT_EQ(getsockopt(socket.fd(), level, option, &value, &length), 0);
    return value;
}

}  // namespace

// A port another socket listens on cannot be taken, and the caller learns why.
TEST(Socket, ListeningOnATakenPortReportsItsErrno) {
    std::optional<Socket> first = listen_tcp(Endpoint{0x7F000001, 0});
    ASSERT_TRUE(first);
    std::optional<Endpoint> local = local_endpoint(*first);
    ASSERT_TRUE(local);
    int error = 0;
    EXPECT_FALSE(listen_tcp(Endpoint{0, local->port}, &error));  // every interface, that port included
    EXPECT_EQ(error, EADDRINUSE);
}

// A phone that leaves Wi-Fi range without closing must end its connection
// within about a minute; the kernel does the watching, so the options are
// what there is to see.
TEST(Socket, AcceptedConnectionsAreWatchedForVanishedPeers) {
    std::optional<Socket> listening = listen_tcp(Endpoint{0x7F000001, 0});
    ASSERT_TRUE(listening);
    std::optional<Endpoint> local = local_endpoint(*listening);
    ASSERT_TRUE(local);
    talvex::test::TcpClient client(local->port);
    ASSERT_TRUE(client.connected());
    pollfd waiting{listening->fd(), POLLIN, 0};
    ASSERT_EQ(poll(&waiting, 1, 5000), 1);
    AcceptResult accepted = accept_connection(*listening);
    ASSERT_EQ(accepted.status, AcceptStatus::accepted);

    EXPECT_EQ(int_option(accepted.socket, SOL_SOCKET, SO_KEEPALIVE), 1);
    EXPECT_EQ(int_option(accepted.socket, IPPROTO_TCP, TCP_KEEPIDLE), 30);
    EXPECT_EQ(int_option(accepted.socket, IPPROTO_TCP, TCP_KEEPINTVL), 5);
    EXPECT_EQ(int_option(accepted.socket, IPPROTO_TCP, TCP_KEEPCNT), 3);
    EXPECT_EQ(int_option(accepted.socket, IPPROTO_TCP, TCP_USER_TIMEOUT), 60000);
}
