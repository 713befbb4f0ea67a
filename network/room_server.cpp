// Starting and stopping a room server: checking its config, building its host
// record and shared state, and starting and ending its listener thread
// (room_server.h).
#include "room_server.h"

#include "lan/advertise.h"
#include "listener.h"
#include "platform/random.h"

namespace talvex::net {

HostRecord::~HostRecord() {
    // The listener is joined before either queue is closed. A record without state returns from
    // this call at once, which is why both queues are checked for null below.
    stop_room_server(*this);
    // Letting go of the ends closes them for the other side.
    if (commands) commands->close();
    if (events) events->close();
}

// All bounds are inclusive: a secret of 16 to 64 bytes, 1 to 8 connections and a budget of 65536
// to 1048576 bytes. Port and bind address are not checked here.
bool host_config_is_valid(const HostConfig &config) {
    return config.room_secret.size() >= kMinRoomSecret && config.room_secret.size() <= kMaxRoomSecret &&
           config.max_connections >= 1 && config.max_connections <= kMaxConnectionsLimit &&
           config.byte_budget >= kMinByteBudget && config.byte_budget <= kMaxByteBudget;
}

std::unique_ptr<HostRecord> make_host_record(HostConfig &config) {
    auto host = std::make_unique<HostRecord>();
    host->events = make_event_queue();
    host->commands = std::make_shared<CommandQueue>(kCommandQueueCapacity);
    // The state shares the host's event queue but not the command queue, which the listener
    // receives separately. The secret and origin are copied; only the bundle is moved out of the
    // config.
    host->state = std::make_shared<RoomServerState>(host->events, config);
    return host;
}

namespace {

bool start_listener(HostRecord &host, Socket listening) {
    auto socket = std::make_shared<Socket>(std::move(listening));
    // Running the lambda moves its captures out, hence mutable, so it can serve one run only. It
    // holds its own references to the queue and state.
    return host.listener.start(kListenerThreadName, [commands = host.commands, socket, state = host.state]() mutable {
        run_listener(std::move(commands), std::move(*socket), std::move(state));
    });
}

}  // namespace

StartResult start_room_server(HostConfig config) {
    // The failure starts as network_failure with a null host, so each bare return below reports a
    // network failure.
    StartResult result;
    if (!host_config_is_valid(config)) {
        result.failure = StartFailure::invalid_configuration;
        return result;
    }

    std::optional<uint32_t> advertised;
    // Address 0 binds all interfaces and names none of them, so a concrete address is chosen for
    // advertising. This is settled before a socket is opened.
    if (config.bind_address == 0) {
        AdvertiseChoice choice = choose_advertised_address();
        if (choice.outcome == AdvertiseOutcome::invalid_configuration) {
            result.failure = StartFailure::invalid_configuration;
            return result;
        }
        if (choice.outcome != AdvertiseOutcome::chosen) return result;
        advertised = choice.address;
    }

    std::optional<Socket> listening = listen_tcp(Endpoint{config.bind_address, config.port});
    if (!listening) return result;
    // With port 0 the system picks the port, so the real endpoint is read back from the socket.
    std::optional<Endpoint> local = local_endpoint(*listening);
    if (!local) return result;

    std::unique_ptr<HostRecord> host = make_host_record(config);
    host->local_address = local->address;
    host->local_port = local->port;
    host->advertised_address = advertised;

    // The listener's wake-up takes a descriptor, which the process may not
    // have left.
    if (!host->state->listener_wake.valid() || !start_listener(*host, std::move(*listening))) {
        host->state->stop_flag.store(true);  // nothing runs; keep the record's release quiet
        return result;
    }
    result.host = std::move(host);
    return result;
}

HostConfig make_host_config(uint16_t port, uint32_t bind_address, PathMap bundle) {
    HostConfig config;
    config.room_secret.resize(kDefaultRoomSecret);
    fill_random(config.room_secret.data(), config.room_secret.size());
    config.bundle = std::move(bundle);
    config.port = port;
    config.bind_address = bind_address;
    return config;
}

StartResult start_loopback_host(uint16_t port, PathMap bundle) {
    return start_room_server(make_host_config(port, kLoopbackAddress, std::move(bundle)));
}

void stop_room_server(HostRecord &host) {
    if (!host.state) return;
    // The exchange lets just the first caller post the stop; later ones only join. A failed start
    // has already set the flag, so its record's destructor takes this branch too.
    if (host.state->stop_flag.exchange(true, std::memory_order_acq_rel)) {
        host.listener.join();
        return;
    }
    Command stop{Command::Type::stop, {}};
    host.commands->offer(stop);
    // Raised last, so that a listener woken by it finds the flag set and the command already
    // offered.
    host.state->listener_wake.raise();
    host.listener.join();
}

}  // namespace talvex::net
