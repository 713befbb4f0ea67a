// The bytes a first join gets at a fresh start, computed outside the project:
// the response to a phone's join (versions 0/1/1, epoch 1, connection 0,
// seat -1, sequence 1) on connection 2: seat 1, ack 0, payload [0, 2].
#pragma once

#include <cstdint>

namespace guest_test {

inline constexpr const char *kFirstJoinAnswer =
    "4d4554450000000100000003000000000000000000000001000000010000000100000002000000010000000100000000"
    "000000000000000200000000000000000000000000000000000000000000000200000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000000000000000000058d4e82b00000024";

// The room view chunk that follows it, the host on the home screen (view
// word 13 is 1, the host away from the room's screens): its hash and
// checksum with the catalog focus on game 1 (view word 8), and the hash
// with no focus.
inline constexpr int32_t kFirstViewHash = static_cast<int32_t>(0x610827d6);
inline constexpr int32_t kFirstViewChecksum = static_cast<int32_t>(0x6bf89c4a);
inline constexpr int32_t kFirstViewHashWithoutFocus = static_cast<int32_t>(0x17614e33);

}  // namespace guest_test
