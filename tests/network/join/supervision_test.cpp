/*
 * Hands the join link to a supervising process through a pipe whose descriptor number stands in an
 * environment variable. The result is 1 when the message was sent, 0 when the variable is unset,
 * -2 for a malformed number or a bad link length, and -3 when the descriptor cannot be used or the
 * write fails. A malformed number leaves the variable in place; the other outcomes tested with it
 * set remove it, so a second call does nothing. The descriptor is closed only once it has proved
 * to be the write end of a pipe; other descriptors stay open for their owner.
 */
#include "supervision.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "../lan/scoped_env.h"

namespace talvex::net {
namespace {

const std::string kLink = "http://192.168.1.20:5000/#secret=00ff";

bool is_open(int fd) {
    // Reading the descriptor flags changes nothing and fails when the number is not open.
    return fcntl(fd, F_GETFD) != -1;
}

// Everything a pipe's read end holds until the writer closes it.
std::string read_to_eof(int fd) {
    // The read blocks while any write end is open, so call this only after the publisher has
    // closed its end.
    std::string bytes;
    char chunk[256];
    ssize_t n;
    while ((n = read(fd, chunk, sizeof chunk)) > 0) bytes.append(chunk, static_cast<size_t>(n));
    return bytes;
}

std::string expected_message(const std::string &link) {
    std::string m = "TALVEX-SUPERVISION/1\n";
    // The length goes out as four bytes, highest first, and the link follows without a terminator.
    // kLink has 37 characters, so its length bytes are 00 00 00 25 in hex.
    uint32_t n = static_cast<uint32_t>(link.size());
    m += static_cast<char>(n >> 24);
    m += static_cast<char>(n >> 16);
    m += static_cast<char>(n >> 8);
    m += static_cast<char>(n);
    return m + link;
}

// A pipe and the variable, both put back to what they were afterwards.
class Supervision : public ::testing::Test {
protected:
    void SetUp() override {
        // Drops a value inherited from the outside; env_ saved it when it was built and restores
        // it after TearDown.
        env_.unset();
        ASSERT_EQ(pipe2(fds_, 0), 0);
    }
    void TearDown() override {
        for (int fd : fds_) {
            // Tests set an entry to -1 once its descriptor is closed, because the number may since
            // have been given to something else.
            if (fd >= 0 && is_open(fd)) close(fd);
        }
    }
    void point_at(int fd, const std::string &prefix = "") { env_.set(prefix + std::to_string(fd)); }
    bool variable_present() const { return std::getenv(kSupervisionVariable) != nullptr; }

    ScopedEnv env_{kSupervisionVariable};
    int fds_[2] = {-1, -1};
    // The names refer to the array's entries, so assigning -1 through them is what TearDown sees.
    int &read_end_ = fds_[0];
    int &write_end_ = fds_[1];
};

TEST_F(Supervision, UnsetVariableIsANoOp) {
    EXPECT_FALSE(supervision_variable_present());
    EXPECT_EQ(publish_to_supervision(kLink), 0);
    EXPECT_TRUE(is_open(write_end_));
}

TEST_F(Supervision, WritesTheMessageOnceThenClosesAndForgets) {
    point_at(write_end_);
    EXPECT_TRUE(supervision_variable_present());

    EXPECT_EQ(publish_to_supervision(kLink), 1);
    EXPECT_FALSE(is_open(write_end_));
    write_end_ = -1;
    EXPECT_FALSE(variable_present());
    EXPECT_FALSE(supervision_variable_present());
    EXPECT_EQ(read_to_eof(read_end_), expected_message(kLink));  // EOF: the pipe was closed

    EXPECT_EQ(publish_to_supervision(kLink), 0);
}

TEST_F(Supervision, AcceptsPlusSignAndLeadingZeros) {
    // For descriptor 7 the variable would read "+007".
    point_at(write_end_, "+00");
    EXPECT_EQ(publish_to_supervision(kLink), 1);
    write_end_ = -1;
    EXPECT_EQ(read_to_eof(read_end_), expected_message(kLink));
}

TEST_F(Supervision, LinkOf512BytesIsTheLongestSent) {
    // 512 is 00 00 02 00 in the length field, so a wrong byte order would show here too.
    const std::string link(512, 'a');
    point_at(write_end_);
    EXPECT_EQ(publish_to_supervision(link), 1);
    write_end_ = -1;
    EXPECT_EQ(read_to_eof(read_end_), expected_message(link));
}

TEST_F(Supervision, MalformedNumberLeavesVariableAndDescriptorAlone) {
    const std::string fd = std::to_string(write_end_);
    // 18446744073709551616 is 2^64, the first value too large for 64 bits and so malformed. One
    // less still parses and is refused later as a descriptor, with -3.
    const std::string texts[] = {
        "",
        "+",
        "++" + fd,
        "-" + fd,
        "0",
        "+0",
        "000",
        " " + fd,
        fd + " ",
        fd + "a",
        "0x" + fd,
        fd + ".0",
        "18446744073709551616",
        "99999999999999999999999",
        "\xd9\xa1\xd9\xa2",  // Arabic-Indic digits
    };
    for (const std::string &text : texts) {
        SCOPED_TRACE(text);
        env_.set(text);
        EXPECT_EQ(publish_to_supervision(kLink), -2);
        const char *value = std::getenv(kSupervisionVariable);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(std::string(value), text);
        EXPECT_TRUE(is_open(write_end_));
    }
}

TEST_F(Supervision, RegularFileIsRefusedAndLeftOpen) {
    // Open and writable, but not a pipe, so the descriptor is taken to be someone else's and must
    // not be closed.
    FILE *file = tmpfile();
    ASSERT_NE(file, nullptr);
    int fd = fileno(file);
    point_at(fd);

    EXPECT_EQ(publish_to_supervision(kLink), -3);
    EXPECT_TRUE(is_open(fd));
    EXPECT_EQ(lseek(fd, 0, SEEK_END), 0);  // nothing written
    EXPECT_FALSE(variable_present());
    // The refusal has already removed the variable, so this call finds nothing to do.
    EXPECT_EQ(publish_to_supervision(kLink), 0);
    fclose(file);
}

TEST_F(Supervision, ReadEndOfAPipeIsRefusedAndLeftOpen) {
    point_at(read_end_);
    EXPECT_EQ(publish_to_supervision(kLink), -3);
    EXPECT_TRUE(is_open(read_end_));
    EXPECT_TRUE(is_open(write_end_));
    EXPECT_FALSE(variable_present());
}

TEST_F(Supervision, DescriptorThatIsNotOpenIsRefused) {
    for (const char *text : {"2147483648", "18446744073709551615"}) {  // beyond any descriptor
        SCOPED_TRACE(text);
        env_.set(text);
        EXPECT_EQ(publish_to_supervision(kLink), -3);
        EXPECT_FALSE(variable_present());
    }
    // An ordinary small number that was open a moment ago, unlike the two above.
    const int closed = dup(write_end_);
    ASSERT_GE(closed, 0);
    close(closed);
    point_at(closed);
    EXPECT_EQ(publish_to_supervision(kLink), -3);
}

TEST_F(Supervision, BadLinkLengthClosesThePipeWithoutWriting) {
    // Lengths 0 and 513 lie just outside the accepted 1 to 512. Each round needs its own pipe,
    // since the call closes the write end even though it sends nothing.
    for (const std::string &link : {std::string(), std::string(513, 'a')}) {
        SCOPED_TRACE(link.size());
        int fds[2];
        ASSERT_EQ(pipe2(fds, 0), 0);
        point_at(fds[1]);
        EXPECT_EQ(publish_to_supervision(link), -2);
        EXPECT_FALSE(is_open(fds[1]));
        EXPECT_FALSE(variable_present());
        EXPECT_EQ(read_to_eof(fds[0]), "");  // EOF at once
        close(fds[0]);
    }
}

TEST_F(Supervision, GoneReaderGivesAFailureNotSigpipe) {
    // With no reader left, a write fails with EPIPE and raises SIGPIPE.
    close(read_end_);
    read_end_ = -1;
    point_at(write_end_);

    sigset_t before;
    // A null new set only reads the current mask; the first argument is then ignored.
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, nullptr, &before), 0);

    // With SIGPIPE's default action a stray signal would end this process.
    EXPECT_EQ(publish_to_supervision(kLink), -3);
    EXPECT_FALSE(is_open(write_end_));
    write_end_ = -1;
    EXPECT_FALSE(variable_present());

    sigset_t after, pending;
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, nullptr, &after), 0);
    // The caller's mask must come back as it was, and no SIGPIPE may stay pending, or it would
    // strike as soon as the signal is unblocked.
    EXPECT_EQ(sigismember(&after, SIGPIPE), sigismember(&before, SIGPIPE));
    ASSERT_EQ(sigpending(&pending), 0);
    EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
}

}  // namespace
}  // namespace talvex::net
