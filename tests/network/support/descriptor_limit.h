// Runs a test as a process that has run out of file descriptors: its soft
// limit lowered to a little above what is open, and the rest of the table
// taken by placeholder descriptors that the test gives back one by one.
#ifndef TALVEX_TESTS_NETWORK_DESCRIPTOR_LIMIT_H
#define TALVEX_TESTS_NETWORK_DESCRIPTOR_LIMIT_H

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace talvex::test {

// Calls `seen` with each number listed in a folder of /proc/self (its
// descriptors, its threads), but the folder's own descriptor; false when it
// cannot tell.
template <typename Seen>
bool each_listed_number(const char *folder_path, Seen seen) {
    DIR *folder = opendir(folder_path);
    if (folder == nullptr) return false;
    while (dirent *entry = readdir(folder)) {
        char *end = nullptr;
        long number = std::strtol(entry->d_name, &end, 10);
        if (end != entry->d_name && *end == '\0' && number != dirfd(folder)) seen(static_cast<int>(number));
    }
    closedir(folder);
    return true;
}

// Calls `seen` with each descriptor open in this process; false when it
// cannot tell.
template <typename Seen>
bool each_open_descriptor(Seen seen) {
    return each_listed_number("/proc/self/fd", seen);
}

// How many threads this process runs now, or -1 when it cannot tell.
inline int running_thread_count() {
    int count = 0;
    return each_listed_number("/proc/self/task", [&count](int) { ++count; }) ? count : -1;
}

// The highest descriptor open in this process, or -1 when it cannot tell.
inline int highest_open_descriptor() {
    int highest = -1;
    each_open_descriptor([&highest](int fd) {
        if (fd > highest) highest = fd;
    });
    return highest;
}

// How many descriptors this process holds open, or -1 when it cannot tell.
inline int open_descriptor_count() {
    int count = 0;
    return each_open_descriptor([&count](int) { ++count; }) ? count : -1;
}

// Lowers the soft descriptor limit so that `headroom` descriptors are left
// above the highest one open now; puts the limit back when it goes.
class LoweredDescriptorLimit {
public:
    explicit LoweredDescriptorLimit(int headroom) {
        lowered_ = getrlimit(RLIMIT_NOFILE, &original_) == 0;
        const int highest = highest_open_descriptor();
        lowered_ = lowered_ && highest >= 0;
        if (!lowered_) return;
        rlimit limit = original_;
        limit.rlim_cur = static_cast<rlim_t>(highest + 1 + headroom);
        lowered_ = limit.rlim_cur <= original_.rlim_cur && setrlimit(RLIMIT_NOFILE, &limit) == 0;
        lowered_limit_ = limit.rlim_cur;
    }
    ~LoweredDescriptorLimit() {
        if (lowered_) setrlimit(RLIMIT_NOFILE, &original_);
    }
    LoweredDescriptorLimit(const LoweredDescriptorLimit &) = delete;
    LoweredDescriptorLimit &operator=(const LoweredDescriptorLimit &) = delete;

    bool lowered() const { return lowered_; }
    // How many descriptors the process may hold while it is lowered.
    size_t limit() const { return static_cast<size_t>(lowered_limit_); }

private:
    rlimit original_{};
    rlim_t lowered_limit_ = 0;
    bool lowered_ = false;
};

// Takes every descriptor the limit leaves, so that the next one anybody in
// the process asks for is refused with EMFILE.
class DescriptorFill {
public:
    DescriptorFill() {
        while (true) {
            int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                full_ = errno == EMFILE;
                return;
            }
            held_.push_back(fd);
        }
    }
    ~DescriptorFill() { give_back(held_.size()); }
    DescriptorFill(const DescriptorFill &) = delete;
    DescriptorFill &operator=(const DescriptorFill &) = delete;

    // Whether the table filled up (and not some other failure).
    bool full() const { return full_; }
    size_t held() const { return held_.size(); }
    bool holds(int fd) const {
        for (int held : held_) {
            if (held == fd) return true;
        }
        return false;
    }

    void give_back(size_t count) {
        for (; count > 0 && !held_.empty(); --count) {
            close(held_.back());
            held_.pop_back();
        }
    }

private:
    std::vector<int> held_;
    bool full_ = false;
};

// What each descriptor of the process refers to (its /proc/self/fd link),
// read through a folder opened beforehand, so it can be read while no
// descriptor is left.
class DescriptorTable {
public:
    DescriptorTable() : folder_(opendir("/proc/self/fd")) {}
    ~DescriptorTable() {
        if (folder_ != nullptr) closedir(folder_);
    }
    DescriptorTable(const DescriptorTable &) = delete;
    DescriptorTable &operator=(const DescriptorTable &) = delete;

    bool readable() const { return folder_ != nullptr; }

    // Each open descriptor but the table's own, with what it refers to.
    std::map<int, std::string> read() {
        std::map<int, std::string> open;
        rewinddir(folder_);
        while (dirent *entry = readdir(folder_)) {
            char *end = nullptr;
            long fd = std::strtol(entry->d_name, &end, 10);
            if (end == entry->d_name || *end != '\0' || fd == dirfd(folder_)) continue;
            char target[256];
            const std::string path = std::string("/proc/self/fd/") + entry->d_name;
            ssize_t length = readlink(path.c_str(), target, sizeof target);
            open[static_cast<int>(fd)] = length > 0 ? std::string(target, static_cast<size_t>(length)) : std::string();
        }
        return open;
    }

private:
    DIR *folder_;
};

}  // namespace talvex::test

#endif
