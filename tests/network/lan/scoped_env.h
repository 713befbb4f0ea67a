// Sets or unsets one environment variable for the life of a test and puts
// back what was there before.
#ifndef TALVEX_TESTS_SCOPED_ENV_H
#define TALVEX_TESTS_SCOPED_ENV_H

#include <cstdlib>
#include <optional>
#include <string>

class ScopedEnv {
public:
    explicit ScopedEnv(const char *name) : name_(name) {
        if (const char *old = std::getenv(name)) saved_ = old;
    }
    ~ScopedEnv() {
        if (saved_)
            setenv(name_.c_str(), saved_->c_str(), 1);
        else
            unsetenv(name_.c_str());
    }
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

    void set(const std::string &value) { setenv(name_.c_str(), value.c_str(), 1); }
    void unset() { unsetenv(name_.c_str()); }

private:
    std::string name_;
    std::optional<std::string> saved_;
};

#endif
