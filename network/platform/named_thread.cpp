#include "platform/named_thread.h"

#include <pthread.h>

#include <system_error>

#include "platform/fault.h"

namespace talvex::net {

NamedThread::~NamedThread() {
    // A thread still running here would make std::thread terminate the
    // process anyway; end it deliberately with the same outcome.
    if (thread_.joinable()) fatal_fault();
}

bool NamedThread::start(std::string name, std::function<void()> body) {
    name_ = std::move(name);
    std::string system_name = name_.substr(0, kSystemNameLimit);
    finished_ = std::make_shared<std::atomic<bool>>(false);
    try {
        thread_ = std::thread([system_name, body = std::move(body), finished = finished_]() {
            pthread_setname_np(pthread_self(), system_name.c_str());
            body();
            finished->store(true, std::memory_order_release);
        });
    } catch (const std::system_error &) {
        return false;
    }
    return true;
}

void NamedThread::join() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace talvex::net
