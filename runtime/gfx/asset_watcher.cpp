// The watcher thread: inotify with one watch per folder, an eventfd to stop,
// both waited on with poll.
#include "runtime/gfx/asset_watcher.h"

#include <SDL3/SDL.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

namespace {

// Files written (and closed), created, moved, deleted or touched; a watched
// folder itself moved or deleted.
constexpr uint32_t kFolderEvents = IN_CLOSE_WRITE | IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                   IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
constexpr auto kStopWait = std::chrono::milliseconds(5000);

// Everything one watcher thread uses. Shared with the thread, so a thread
// left running after a stop keeps its descriptors open until it ends.
struct WatchContext {
    int inotify_fd = -1;
    int stop_fd = -1;
    std::unordered_map<int, std::string> folders;  // watch descriptor -> folder
    std::mutex mutex;
    std::condition_variable ended_signal;
    bool ended = false;

    ~WatchContext() {
        if (inotify_fd >= 0) close(inotify_fd);
        if (stop_fd >= 0) close(stop_fd);
    }
};

struct Watcher {
    std::shared_ptr<WatchContext> context;
    std::thread thread;

    // A watcher never stopped must not end the process at exit.
    ~Watcher() {
        if (thread.joinable()) thread.detach();
    }
};

std::atomic<int32_t> g_changed{0};
std::atomic<int32_t> g_threads_alive{0};
std::atomic<void (*)(void)> g_batch_hook{nullptr};
Watcher g_watcher;

bool watch_folder(WatchContext &context, const std::string &path, uint32_t flags) {
    int wd = inotify_add_watch(context.inotify_fd, path.c_str(), kFolderEvents | flags);
    if (wd < 0) return false;
    context.folders[wd] = path;  // a folder moved within the tree keeps its descriptor
    return true;
}

// The folders below `top`, without following symbolic links.
void watch_below(WatchContext &context, const std::string &top) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::recursive_directory_iterator it(top, fs::directory_options::skip_permission_denied, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        std::error_code type_error;
        if (it->is_symlink(type_error) || !it->is_directory(type_error)) continue;
        watch_folder(context, it->path().string(), IN_DONT_FOLLOW);
    }
}

// A folder created or moved in gets watches of its own, with all below it.
void note_event(WatchContext &context, const inotify_event &event) {
    if (event.mask & IN_IGNORED) {
        context.folders.erase(event.wd);
        return;
    }
    if (!(event.mask & IN_ISDIR) || !(event.mask & (IN_CREATE | IN_MOVED_TO)) || event.len == 0) return;
    auto parent = context.folders.find(event.wd);
    if (parent == context.folders.end()) return;
    std::string path = parent->second + "/" + event.name;
    if (watch_folder(context, path, IN_DONT_FOLLOW)) watch_below(context, path);
}

// Reads every queued notification. False when the descriptor failed.
bool drain_events(WatchContext &context) {
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        ssize_t length = read(context.inotify_fd, buffer, sizeof buffer);
        if (length < 0 && errno == EINTR) continue;
        if (length < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        if (length <= 0) return false;
        for (char *p = buffer; p < buffer + length;) {
            const inotify_event *event = reinterpret_cast<const inotify_event *>(p);
            note_event(context, *event);
            p += sizeof(inotify_event) + event->len;
        }
    }
}

void run_watcher(std::shared_ptr<WatchContext> context) {
    pollfd waits[2] = {{context->stop_fd, POLLIN, 0}, {context->inotify_fd, POLLIN, 0}};
    for (;;) {
        int ready = poll(waits, 2, -1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0 || waits[0].revents != 0 || (waits[1].revents & (POLLERR | POLLHUP | POLLNVAL))) break;
        if (!(waits[1].revents & POLLIN)) continue;
        if (!drain_events(*context)) break;
        if (void (*hook)(void) = g_batch_hook.load()) hook();
        g_changed.exchange(1);
    }
    g_threads_alive.fetch_sub(1);
    std::lock_guard<std::mutex> lock(context->mutex);
    context->ended = true;
    context->ended_signal.notify_all();
}

// Whether the thread ended within the stop's wait.
bool wait_for_end(WatchContext &context) {
    std::unique_lock<std::mutex> lock(context.mutex);
    return context.ended_signal.wait_for(lock, kStopWait, [&context] { return context.ended; });
}

bool begins_with_one(const char *text) {
    return text != nullptr && text[0] == '1';
}

}  // namespace

bool asset_watch_switch(const char *watch_assets, const char *dev) {
    if (watch_assets != nullptr && watch_assets[0] != '\0') return begins_with_one(watch_assets);
    return begins_with_one(dev);
}

bool gfx_asset_watch_enabled(void) {
    static const bool enabled = asset_watch_switch(SDL_getenv("TALVEX_GFX_WATCH_ASSETS"), SDL_getenv("TALVEX_DEV"));
    return enabled;
}

void gfx_start_asset_watcher(void) {
    if (!gfx_asset_watch_enabled()) return;
    const char *root = SDL_getenv("TALVEX_ASSET_ROOT");
    asset_watcher_start(root != nullptr && root[0] != '\0' ? root : ".");
}

bool asset_watcher_start(const char *root) {
    if (g_watcher.context) return true;
    if (root == nullptr || root[0] == '\0') return false;
    auto context = std::make_shared<WatchContext>();
    context->stop_fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    context->inotify_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (context->stop_fd < 0 || context->inotify_fd < 0 || !watch_folder(*context, root, 0)) return false;
    watch_below(*context, root);
    g_threads_alive.fetch_add(1);
    try {
        g_watcher.thread = std::thread(run_watcher, context);
    } catch (...) {
        g_threads_alive.fetch_sub(1);
        return false;
    }
    g_watcher.context = std::move(context);
    return true;
}

void gfx_stop_asset_watcher(void) {
    std::shared_ptr<WatchContext> context = std::move(g_watcher.context);
    if (!context) return;
    eventfd_write(context->stop_fd, 1);
    if (g_watcher.thread.joinable()) {
        if (wait_for_end(*context)) {
            g_watcher.thread.join();
        } else {
            g_watcher.thread.detach();
        }
    }
}

bool asset_watcher_take_change(void) {
    return g_changed.exchange(0) != 0;
}

int32_t asset_watcher_threads_alive(void) {
    return g_threads_alive.load();
}

void asset_watcher_set_batch_hook(void (*hook)(void)) {
    g_batch_hook.store(hook);
}
