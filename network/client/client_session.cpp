// One established WebSocket session of the native client: reading frames and
// writing through its output buffer without waiting (client_session.h).
#include "client/client_session.h"

#include "client/client_socket.h"
#include "platform/random.h"

namespace talvex::net {

namespace {

constexpr size_t kReadChunk = 16384;

// RFC 6455 wants a fresh, unpredictable key for every frame a client sends.
ws::MaskKey fresh_mask() {
    ws::MaskKey mask;
    fill_random(mask.data(), mask.size());
    return mask;
}

}  // namespace

// The early bytes become the first input, so read_event decodes them before it touches the socket.
// frame_ gets its full size once and is reused by each send.
ClientSession::ClientSession(Socket socket, std::vector<uint8_t> early_bytes)
    : socket_(std::move(socket)), input_(std::move(early_bytes)), frame_(ws::kMaxClientFrameSize) {}

bool ClientSession::queue_frame(size_t frame_size) {
    // A size of 0 from the encoder counts as failure.
    if (frame_size == 0 || !socket_.valid()) return false;
    // Only unsent bytes count. With 1000000 buffered and 600000 of them sent, 400000 are pending
    // and a frame of up to 648576 bytes still fits.
    if (output_.size() - output_sent_ + frame_size > kClientWriteBufferLimit) return false;
    output_.insert(output_.end(), frame_.begin(), frame_.begin() + static_cast<std::ptrdiff_t>(frame_size));
    // True means queued, not sent: flush also succeeds when the socket takes nothing.
    return flush();
}

bool ClientSession::has_room_for(size_t payload_size) const {
    // Measures the frame, not the payload, against the limit queue_frame applies, since header and
    // mask take room too.
    return output_.size() - output_sent_ + ws::frame_size(ws::Role::client, payload_size) <= kClientWriteBufferLimit;
}

bool ClientSession::send_binary(std::span<const uint8_t> payload) {
    return queue_frame(ws::encode_message(ws::Role::client, false, payload, fresh_mask(), frame_));
}

bool ClientSession::send_pong(std::span<const uint8_t> payload) {
    return queue_frame(ws::encode_pong(ws::Role::client, payload, fresh_mask(), frame_));
}

bool ClientSession::answer_close(uint16_t code) {
    if (!ws::is_valid_close_code(code)) code = ws::kCloseNoStatus;
    // Set before queueing, so close() sends no second Close even if this one fails.
    close_sent_ = true;
    return queue_frame(ws::encode_close(ws::Role::client, code, {}, fresh_mask(), frame_));
}

bool ClientSession::flush() {
    while (output_sent_ < output_.size()) {
        IoResult sent = send_now(socket_, output_.data() + output_sent_, output_.size() - output_sent_);
        if (sent.status == IoStatus::would_block) {
            drop_written_part();
            return true;
        }
        if (sent.status != IoStatus::done) return false;
        output_sent_ += sent.length;
    }
    // The buffer and its offset must be reset together.
    output_.clear();
    output_sent_ = 0;
    return true;
}

// While the socket takes only part of the buffer, the written part is cut
// off once it is large, so the buffer does not grow without end.
void ClientSession::drop_written_part() {
    // Erasing moves the unsent rest to the front, so it waits until 524288 bytes are written
    // instead of copying after each partial send.
    if (output_sent_ < kClientWriteBufferLimit / 2) return;
    output_.erase(output_.begin(), output_.begin() + static_cast<std::ptrdiff_t>(output_sent_));
    output_sent_ = 0;
}

ClientSession::Read ClientSession::read_event(ws::Event &event) {
    while (true) {
        // One read can bring several frames, and each call returns one event, so buffered bytes go
        // first.
        if (input_used_ < input_.size()) {
            std::span<const uint8_t> rest(input_.data() + input_used_, input_.size() - input_used_);
            input_used_ += decoder_.feed(rest, event);
            if (event.kind != ws::EventKind::none) return Read::event;
        }
        input_.resize(kReadChunk);
        input_used_ = 0;
        IoResult got = receive_now(socket_, input_.data(), input_.size());
        // Cut to what arrived, or to nothing, so that filler bytes are never decoded as input.
        input_.resize(got.status == IoStatus::done ? got.length : 0);
        if (got.status == IoStatus::would_block) return Read::nothing;
        if (got.status != IoStatus::done) return Read::failed;
    }
}

void ClientSession::close() {
    if (!socket_.valid()) return;
    if (!close_sent_) {
        close_sent_ = true;
        // Must come before the shutdown. It gets one flush without waiting, and what the socket
        // does not take then is lost.
        queue_frame(ws::encode_close(ws::Role::client, ws::kCloseNoStatus, {}, fresh_mask(), frame_));
    }
    shutdown_both(socket_);
    socket_.close();
}

}  // namespace talvex::net
