// A wake-up a thread can wait on beside its socket (an eventfd): another
// thread raises it after handing over work, the waiter clears it before
// taking the work.
#ifndef TALVEX_NETWORK_PLATFORM_WAKE_SIGNAL_H
#define TALVEX_NETWORK_PLATFORM_WAKE_SIGNAL_H

namespace talvex::net {

class WakeSignal {
public:
    WakeSignal();
    ~WakeSignal();
    WakeSignal(const WakeSignal &) = delete;
    WakeSignal &operator=(const WakeSignal &) = delete;

    void raise();
    void clear();
    // Readable while raised: for poll().
    int fd() const { return fd_; }

private:
    int fd_;
};

}  // namespace talvex::net

#endif
