// One connection attempt of the native client: the non-blocking connect and the
// opening handshake under one deadline (client_attempt.h).
#include "client/client_attempt.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "client/client_socket.h"
#include "connection/websocket_handshake.h"
#include "platform/random.h"

namespace talvex::net {

namespace {

using Clock = std::chrono::steady_clock;

enum class Step { go_on, abandoned, failed };  // failed: worth another attempt later

// The state of one attempt between its steps.
struct Attempt {
    Attempt(const ClientIdentity &who, const std::function<bool()> &wanted) : identity(who), still_wanted(wanted) {}

    const ClientIdentity &identity;
    const std::function<bool()> &still_wanted;
    const Clock::time_point deadline = Clock::now() + kAttemptDeadline;
    Socket socket;
    std::string answer;  // bytes read so far: the head, then the body

    // Milliseconds to wait in the next step, at most one step and never past
    // the deadline; 0 when the deadline has passed.
    int step_ms() const {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, kClientStep.count()));
    }

    Step before_waiting() const {
        if (!still_wanted()) return Step::abandoned;
        return Clock::now() >= deadline ? Step::failed : Step::go_on;
    }
};

AttemptOutcome outcome_of(Step step) {
    return step == Step::abandoned ? AttemptOutcome::abandoned : AttemptOutcome::failed;
}

AttemptOutcome outcome_of(const HandshakeError &error) {
    return is_final_refusal(error) ? AttemptOutcome::refused : AttemptOutcome::failed;
}

Step finish_connect(Attempt &attempt, ConnectProgress progress) {
    while (progress == ConnectProgress::pending) {
        Step step = attempt.before_waiting();
        if (step != Step::go_on) return step;
        progress = check_connect(attempt.socket, attempt.step_ms());
    }
    return progress == ConnectProgress::done ? Step::go_on : Step::failed;
}

// Writes the whole request; a socket error fails the attempt like a time-out.
Step write_request(Attempt &attempt, std::string_view request) {
    size_t done = 0;
    while (done < request.size()) {
        IoResult sent =
            send_now(attempt.socket, reinterpret_cast<const uint8_t *>(request.data()) + done, request.size() - done);
        if (sent.status == IoStatus::done) {
            done += sent.length;
            continue;
        }
        if (sent.status != IoStatus::would_block) return Step::failed;
        Step step = attempt.before_waiting();
        if (step != Step::go_on) return step;
        wait_writable(attempt.socket, attempt.step_ms());
    }
    return Step::go_on;
}

enum class ReadMore { got, closed, failed, step };

// Reads what the socket has into the answer, or waits one step.
ReadMore read_more(Attempt &attempt, Step &step) {
    uint8_t buffer[4096];
    IoResult got = receive_now(attempt.socket, buffer, sizeof buffer);
    if (got.status == IoStatus::done) {
        attempt.answer.append(reinterpret_cast<const char *>(buffer), got.length);
        return ReadMore::got;
    }
    if (got.status == IoStatus::closed) return ReadMore::closed;
    if (got.status == IoStatus::failed) return ReadMore::failed;
    step = attempt.before_waiting();
    if (step == Step::go_on) wait_readable(attempt.socket, attempt.step_ms());
    return ReadMore::step;
}

// Reads until the answer head is complete. Returns its length, or sets
// `step` or `error` when the attempt ends here.
std::optional<size_t> read_head(Attempt &attempt, Step &step, std::optional<HandshakeError> &error) {
    while (true) {
        if (std::optional<size_t> length = answer_head_length(attempt.answer)) return length;
        if (attempt.answer.size() > kMaxAnswerHead) {
            error = HandshakeError{HandshakeError::Kind::protocol, {}};
            return std::nullopt;
        }
        switch (read_more(attempt, step)) {
            case ReadMore::got:
                break;
            case ReadMore::closed:
            case ReadMore::failed:
                error = HandshakeError{HandshakeError::Kind::io, {}};
                return std::nullopt;
            case ReadMore::step:
                if (step != Step::go_on) return std::nullopt;
                break;
        }
    }
}

// Reads the body of a refusal: its Content-Length, else up to the close.
// The body is only compared with the one answer worth retrying, so reading
// stops once it is longer than any answer the room writes.
Step read_body(Attempt &attempt, size_t head_length, std::optional<size_t> expected, std::string &body) {
    size_t want = std::min(expected.value_or(kMaxAnswerBody + 1), kMaxAnswerBody + 1);
    Step step = Step::go_on;
    while (attempt.answer.size() - head_length < want) {
        ReadMore more = read_more(attempt, step);
        if (more == ReadMore::closed || more == ReadMore::failed) break;  // the answer is over
        if (more == ReadMore::step && step != Step::go_on) return step;
    }
    body = attempt.answer.substr(head_length, want);
    return Step::go_on;
}

AttemptResult run_handshake(Attempt &attempt) {
    std::array<uint8_t, 16> nonce;
    fill_random(nonce.data(), nonce.size());
    ws::ClientKey key_chars = ws::make_client_key(nonce);
    std::string_view key(key_chars.data(), key_chars.size());
    std::optional<std::string> request = build_opening_request(attempt.identity.authority, attempt.identity.secret_text,
                                                               attempt.identity.credential, key);
    if (!request) return {AttemptOutcome::refused, nullptr};
    if (Step step = write_request(attempt, *request); step != Step::go_on) return {outcome_of(step), nullptr};

    Step step = Step::go_on;
    std::optional<HandshakeError> error;
    std::optional<size_t> head_length = read_head(attempt, step, error);
    if (error) return {outcome_of(*error), nullptr};
    if (!head_length) return {outcome_of(step), nullptr};

    std::optional<AnswerHead> head = parse_answer_head(std::string_view(attempt.answer).substr(0, *head_length));
    if (!head) return {AttemptOutcome::refused, nullptr};
    if (head->status != 101) {
        HandshakeError refusal{HandshakeError::Kind::http_answer, {}};
        step = read_body(attempt, *head_length, answer_body_length(*head), refusal.body);
        if (step != Step::go_on) return {outcome_of(step), nullptr};
        return {outcome_of(refusal), nullptr};
    }
    if (check_switching_answer(*head, key) != SwitchingCheck::accepted) return {AttemptOutcome::refused, nullptr};

    std::vector<uint8_t> early(attempt.answer.begin() + static_cast<std::ptrdiff_t>(*head_length),
                               attempt.answer.end());
    return {AttemptOutcome::connected, std::make_unique<ClientSession>(std::move(attempt.socket), std::move(early))};
}

}  // namespace

AttemptResult attempt_connection(const ClientIdentity &identity, const std::function<bool()> &still_wanted) {
    Attempt attempt(identity, still_wanted);
    ConnectStart start = start_connect(identity.server);
    if (start.progress == ConnectProgress::failed) return {AttemptOutcome::failed, nullptr};
    attempt.socket = std::move(start.socket);
    if (Step step = finish_connect(attempt, start.progress); step != Step::go_on) return {outcome_of(step), nullptr};
    if (!set_no_delay(attempt.socket)) return {AttemptOutcome::failed, nullptr};
    return run_handshake(attempt);
}

}  // namespace talvex::net
