// A wake-up a thread can wait on beside its socket (an eventfd): another
// thread raises it after handing over work, the waiter clears it before
// taking the work. Making one takes a descriptor, which the process may not
// have left: its owner checks `valid()` and does without what needs it.
#ifndef TALVEX_NETWORK_PLATFORM_WAKE_SIGNAL_H
#define TALVEX_NETWORK_PLATFORM_WAKE_SIGNAL_H

namespace talvex::net {

class WakeSignal {
public:
    WakeSignal();
    ~WakeSignal();
    WakeSignal(const WakeSignal &) = delete;
    WakeSignal &operator=(const WakeSignal &) = delete;

    // Whether the signal could be made. One that could not does nothing.
    bool valid() const { return fd_ >= 0; }
    void raise();
    void clear();
    // Readable while raised: for poll().
    int fd() const { return fd_; }

private:
    int fd_;
};

}  // namespace talvex::net

#endif
