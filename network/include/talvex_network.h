/*
 * talvex_network: the room server, native client and realtime input
 * scheduler of the living-room game collection, as 44 plain C functions.
 *
 * Conventions shared by every function:
 *   - pointer arguments are checked first; a null where one is required
 *     gives the function's bad-argument result and has no other effect;
 *   - results are 0 for success, -1 for bad arguments, -2 for a refusal,
 *     further negative values per function, or a null handle;
 *   - nothing is logged and nothing calls back into the caller;
 *   - no failure crosses this interface except as a result value. A fault
 *     inside the library (allocation failure, broken invariant) ends the
 *     process.
 * Byte runs of the realtime functions cross as arrays of 32-bit integers
 * holding one byte value per element.
 */
#ifndef TALVEX_NETWORK_H
#define TALVEX_NETWORK_H

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#define TALVEX_NETWORK_API __declspec(dllexport)
#else
#define TALVEX_NETWORK_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Largest message a host event or a send may carry. */
#define TALVEX_NETWORK_MAX_MESSAGE 65536u

/* Host event kinds. */
enum {
    TALVEX_EVENT_SESSION_STARTED = 1, /* data: peer address "a.b.c.d:port" */
    TALVEX_EVENT_FILE_SERVED = 2,     /* data: request target */
    TALVEX_EVENT_MESSAGE = 3,         /* data: the message bytes */
    TALVEX_EVENT_SESSION_ENDED = 4,   /* no data */
    TALVEX_EVENT_NO_SESSION = 5,      /* no data */
    TALVEX_EVENT_OVERFLOW = 6         /* no data; connection id 0 = refused connection */
};

/* The record talvex_network_host_poll fills: 65,548 bytes, no padding. */
typedef struct HostEvent {
    uint32_t kind;
    uint32_t connection_id;
    uint32_t length;                          /* valid bytes in data */
    uint8_t data[TALVEX_NETWORK_MAX_MESSAGE]; /* bytes from length on are left as they were */
} HostEvent;

typedef struct TalvexNetworkHost TalvexNetworkHost;
typedef struct TalvexNetworkClient TalvexNetworkClient;

/* ---- version, release and seed ---- */
TALVEX_NETWORK_API int32_t talvex_network_abi_version(void);
TALVEX_NETWORK_API int32_t talvex_network_client_abi_version(void);
TALVEX_NETWORK_API int32_t talvex_network_supported(void);
TALVEX_NETWORK_API const char *talvex_network_release_id(void);
TALVEX_NETWORK_API int32_t talvex_network_random_seed(void);

/* ---- room server (host) ---- */
TALVEX_NETWORK_API TalvexNetworkHost *talvex_network_host_start(uint16_t port, const uint8_t *bundle, size_t bundle_len,
                                                                uint16_t *out_port);
TALVEX_NETWORK_API TalvexNetworkHost *talvex_network_host_start_bind(uint16_t port, uint32_t ipv4,
                                                                     const uint8_t *bundle, size_t bundle_len,
                                                                     uint16_t *out_port);
TALVEX_NETWORK_API void talvex_network_host_stop(TalvexNetworkHost *handle);
TALVEX_NETWORK_API int32_t talvex_network_host_status(const TalvexNetworkHost *handle);
TALVEX_NETWORK_API uint16_t talvex_network_host_port(const TalvexNetworkHost *handle);
TALVEX_NETWORK_API int32_t talvex_network_host_poll(TalvexNetworkHost *handle, HostEvent *out);
TALVEX_NETWORK_API int32_t talvex_network_host_send(TalvexNetworkHost *handle, uint32_t connection_id,
                                                    const uint8_t *data, size_t len);
TALVEX_NETWORK_API uint32_t talvex_network_host_overflow_count(const TalvexNetworkHost *handle);
/* The room no longer needs this connection id's resume credential (its phone
   holds no seat): 1 forgotten, 0 kept (unknown, or held by a session or
   handshake), -1 bad handle. A phone naming it again is a new phone. */
TALVEX_NETWORK_API int32_t talvex_network_host_forget_resume(TalvexNetworkHost *handle, uint32_t connection_id);
TALVEX_NETWORK_API int32_t talvex_network_host_copy_join_card(const TalvexNetworkHost *handle, char *buf, size_t cap,
                                                              size_t *out_len);
TALVEX_NETWORK_API int32_t talvex_network_host_copy_join_url(const TalvexNetworkHost *handle, char *buf, size_t cap,
                                                             size_t *out_len);
TALVEX_NETWORK_API int32_t talvex_network_host_publish_supervision_join_url(const TalvexNetworkHost *handle);

/* ---- native client ---- */
TALVEX_NETWORK_API TalvexNetworkClient *talvex_network_client_create(const char *link, size_t length);
TALVEX_NETWORK_API void talvex_network_client_destroy(TalvexNetworkClient *client);
TALVEX_NETWORK_API int32_t talvex_network_client_connect(TalvexNetworkClient *client);
TALVEX_NETWORK_API int32_t talvex_network_client_disconnect(TalvexNetworkClient *client);
TALVEX_NETWORK_API int32_t talvex_network_client_set_background(TalvexNetworkClient *client, uint32_t flag);
TALVEX_NETWORK_API int32_t talvex_network_client_send(TalvexNetworkClient *client, const uint8_t *bytes, size_t length);
TALVEX_NETWORK_API int32_t talvex_network_client_poll(TalvexNetworkClient *client, uint8_t *buffer, size_t capacity);
TALVEX_NETWORK_API int32_t talvex_network_client_checkpoint(TalvexNetworkClient *client, int32_t seat,
                                                            int32_t sequence);
TALVEX_NETWORK_API int32_t talvex_network_client_status(const TalvexNetworkClient *client);
TALVEX_NETWORK_API int32_t talvex_network_client_resume_seat(const TalvexNetworkClient *client);
TALVEX_NETWORK_API int32_t talvex_network_client_last_sequence(const TalvexNetworkClient *client);

/* ---- realtime input scheduler (one session per process) ---- */
TALVEX_NETWORK_API int32_t talvex_realtime_start(int32_t setting_1, int32_t setting_2, int32_t setting_3,
                                                 int32_t input_lead, int32_t seat_count);
TALVEX_NETWORK_API int32_t talvex_realtime_stop(void);
TALVEX_NETWORK_API int32_t talvex_realtime_advance(void);
TALVEX_NETWORK_API int32_t talvex_realtime_schedule(int32_t seat, int32_t epoch, int32_t sequence, int32_t tick,
                                                    int32_t buttons, int32_t x, int32_t y);
TALVEX_NETWORK_API int32_t talvex_realtime_apply_snapshot(int32_t revision, int32_t tick, int32_t count,
                                                          const uint32_t *buttons, const int32_t *x, const int32_t *y,
                                                          const int32_t *applied_sequence, const int32_t *epoch,
                                                          const int32_t *connected);
TALVEX_NETWORK_API int32_t talvex_realtime_current_tick(void);
TALVEX_NETWORK_API int32_t talvex_realtime_current_epoch(int32_t seat);
TALVEX_NETWORK_API int32_t talvex_realtime_read_control(int32_t seat, uint32_t *buttons, int32_t *x, int32_t *y);
TALVEX_NETWORK_API int32_t talvex_realtime_record_hash(int32_t tick, uint32_t hash_low, uint32_t hash_high);
TALVEX_NETWORK_API int32_t talvex_realtime_resync_required(void);
TALVEX_NETWORK_API int32_t talvex_realtime_disconnect(int32_t seat);
TALVEX_NETWORK_API int32_t talvex_realtime_reconnect(int32_t seat);
TALVEX_NETWORK_API int32_t talvex_realtime_pause(void);
TALVEX_NETWORK_API int32_t talvex_realtime_focus_lost(void);
TALVEX_NETWORK_API int32_t talvex_realtime_rematch(void);
TALVEX_NETWORK_API int32_t talvex_realtime_build_payload(int32_t *out, int32_t capacity, int32_t seat, int32_t epoch,
                                                         int32_t sequence, int32_t tick, int32_t buttons, int32_t x,
                                                         int32_t y);
TALVEX_NETWORK_API int32_t talvex_realtime_submit_payload(const uint32_t *bytes, uint32_t length);

#ifdef __cplusplus
}
#endif

#endif /* TALVEX_NETWORK_H */
