// The room's resume credentials: each phone names a 16-byte credential when
// it opens its session, and keeps the same connection id whenever it comes
// back with it. A room remembers at most 8 credentials at a time; when a new
// one arrives and all 8 are taken, the credential whose session ended longest
// ago is forgotten to make room (never one a session or handshake holds), so
// a room takes new phones all evening. The room forgets at once the
// credentials it says it no longer needs (a phone that left without a seat,
// or whose seat went to another phone), so the ones forgotten to make room
// are, as far as it can be helped, never those of phones whose seats are
// held for them. A phone whose credential was forgotten comes back as a new
// phone, with a new connection id.
#ifndef TALVEX_NETWORK_CONNECTION_RESUME_TABLE_H
#define TALVEX_NETWORK_CONNECTION_RESUME_TABLE_H

#include <cstdint>
#include <optional>

#include "room_server.h"

namespace talvex::net {

inline constexpr size_t kMaxResumeCredentials = 8;

// Draws a new connection id from the room's id counter, skipping 0.
uint32_t draw_connection_id(RoomServerState &state);

// The connection id this credential may use now, or nothing when it is held
// by a live session or handshake, or when it is new and every remembered
// credential is held.
std::optional<uint32_t> claim_resume_credential(RoomServerState &state, const ResumeCredential &credential);

// True when this credential is new to the room and every credential the room
// remembers is held: a new phone finds the room full until one leaves.
bool every_credential_held(RoomServerState &state, const ResumeCredential &credential);

// Marks the credential of this connection id as free again.
void release_resume_credential(RoomServerState &state, uint32_t connection_id);

// The room no longer needs this connection id's credential: forgotten when
// no session or handshake holds it (true), else kept (false), since a phone
// holding it again is one the room has yet to hear from.
bool forget_resume_credential(RoomServerState &state, uint32_t connection_id);

}  // namespace talvex::net

#endif
