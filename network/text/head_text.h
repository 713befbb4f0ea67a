// Text helpers for reading HTTP heads: lossy UTF-8 decoding, Unicode white
// space, splitting into lines and pieces, ASCII case folding.
#ifndef TALVEX_NETWORK_TEXT_HEAD_TEXT_H
#define TALVEX_NETWORK_TEXT_HEAD_TEXT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace talvex::net {

// Decodes bytes as UTF-8, replacing each invalid sequence (its longest
// prefix that could still have begun a valid character) with U+FFFD.
std::string decode_utf8_lossy(const uint8_t *bytes, size_t length);

// Splits valid UTF-8 text at runs of Unicode White_Space characters; the
// pieces never include empty ones.
std::vector<std::string_view> split_at_white_space(std::string_view text);

// Removes Unicode White_Space from both ends of valid UTF-8 text.
std::string_view trim_white_space(std::string_view text);

// Splits at every `delimiter`; empty pieces are kept, so "a,,b" gives three
// pieces and "" gives one empty piece.
std::vector<std::string_view> split_at(std::string_view text, char delimiter);

// The lines of a request or answer head: split at LF, one CR before the LF
// dropped.
std::vector<std::string_view> head_lines(std::string_view text);

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b);

}  // namespace talvex::net

#endif
