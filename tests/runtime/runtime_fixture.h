// Helpers for the runtime's tests: environment variables that SDL sees,
// scratch folders, small guest bundles and captured SDL log lines.
#pragma once

#include <SDL3/SDL.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "network/support/bundle_bytes.h"

namespace talvex::test {

// Sets or unsets one variable, in the C runtime's and SDL's copy of the
// environment, and puts back what was there before.
class SdlEnv {
public:
    explicit SdlEnv(const char *name) : name_(name) {
        if (const char *old = SDL_getenv(name)) saved_ = old;
    }
    ~SdlEnv() {
        if (saved_)
            set(*saved_);
        else
            unset();
    }
    SdlEnv(const SdlEnv &) = delete;
    SdlEnv &operator=(const SdlEnv &) = delete;

    void set(const std::string &value) { SDL_setenv_unsafe(name_.c_str(), value.c_str(), 1); }
    void unset() { SDL_unsetenv_unsafe(name_.c_str()); }

private:
    std::string name_;
    std::optional<std::string> saved_;
};

// A fresh folder under the system's temporary folder, removed with all it
// holds at the end.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "talvex-runtime-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (mkdtemp(name.data()) != nullptr) path_ = name.data();
    }
    ~ScratchDir() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir &) = delete;
    ScratchDir &operator=(const ScratchDir &) = delete;

    const std::string &path() const { return path_; }
    std::string file(const std::string &name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline void write_file(const std::string &path, const std::vector<uint8_t> &bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file of `size` bytes that takes no room on disk.
inline bool write_sparse_file(const std::string &path, int64_t size) {
    std::ofstream(path, std::ios::binary).close();
    return truncate(path.c_str(), size) == 0;
}

// A guest bundle with one page at "/".
inline std::vector<uint8_t> small_bundle() {
    return make_bundle({{"index.html", "text/html; charset=utf-8", bytes_of("<p>phone</p>")}});
}

// Reads from `fd` until `want` bytes arrived, it closes or the time is up.
inline std::string read_for(int fd, size_t want, std::chrono::milliseconds limit) {
    std::string bytes;
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (bytes.size() < want) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p = {fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        char chunk[4096];
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n <= 0) break;
        bytes.append(chunk, static_cast<size_t>(n));
    }
    return bytes;
}

// Sends one GET for "/" to 127.0.0.1:port and reads the answer to its end.
inline std::string http_get_root(uint16_t port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    if (connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0) {
        const std::string request = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) > 0) {
            answer = read_for(fd, SIZE_MAX, std::chrono::seconds(60));  // a loaded machine's room
        }
    }
    close(fd);
    return answer;
}

// Collects SDL log lines while it lives, then restores the earlier output.
class SdlLogCapture {
public:
    SdlLogCapture() {
        SDL_GetLogOutputFunction(&old_function_, &old_userdata_);
        SDL_SetLogOutputFunction(&SdlLogCapture::collect, this);
    }
    ~SdlLogCapture() { SDL_SetLogOutputFunction(old_function_, old_userdata_); }
    SdlLogCapture(const SdlLogCapture &) = delete;
    SdlLogCapture &operator=(const SdlLogCapture &) = delete;

    const std::vector<std::string> &lines() const { return lines_; }

private:
    static void collect(void *self, int, SDL_LogPriority, const char *message) {
        static_cast<SdlLogCapture *>(self)->lines_.push_back(message);
    }
    SDL_LogOutputFunction old_function_ = nullptr;
    void *old_userdata_ = nullptr;
    std::vector<std::string> lines_;
};

}  // namespace talvex::test
