// The two texts a host hands out so that phones can find the room:
//
//   join card  "http://192.168.1.20:5000/"             shown on screen
//   join link  card + "#secret=" + hex(room secret)     grants entry
//
// Both are plain ASCII built anew from data fixed at the start. Whoever
// holds the join link can join the room, so callers should wipe_text()
// their copies once handed out.
#ifndef TALVEX_NET_JOIN_TEXTS_H
#define TALVEX_NET_JOIN_TEXTS_H

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace talvex::net {

// `address` is the advertised address when the room listens on 0.0.0.0,
// else the address the listening socket is bound to; `port` is the
// listening socket's port. At most 29 characters.
std::string format_join_card(uint32_t address, uint16_t port);

// The join card followed by "#secret=" and the secret in lowercase hex,
// two digits per byte, high digit first.
std::string format_join_link(uint32_t address, uint16_t port, std::span<const uint8_t> secret);

// Hands `text` out through a caller's buffer: when text.size() < cap the
// bytes and a NUL go to buf, *out_len gets the length and the result is 0;
// otherwise -2 and nothing at all is written. -1 when buf or out_len is
// null.
int32_t copy_text_out(std::string_view text, char *buf, size_t cap, size_t *out_len);

// Overwrites a text's bytes with zeros (in a way the compiler keeps) and
// empties it.
void wipe_text(std::string &text);

}  // namespace talvex::net

#endif
