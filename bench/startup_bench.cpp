// bench_startup: from process start to the first drawn home frame.
//
// Runs the built game program several times as a child process, headless:
// the offscreen video driver with the software renderer (as the desktop
// tests run it), the join link handed to a supervision pipe so no join card
// waits for a person, the room advertised on 127.0.0.1, and a screenshot of
// the first presented frame after which the program stops. The clock starts
// just before the process is spawned and stops when the program logs the
// screenshot of that frame ("Talvex parity capture: ..."), which it writes
// after the frame is drawn and before it is presented.
//
// The log lines the program prints on the way split the time into phases;
// each line is timed when it arrives on the pipe. Reports every run, the
// median, minimum and maximum of the whole and of each phase, and the
// program's CPU time (user and system, the whole run with its shut-down),
// which tells work apart from waiting on a busy machine.
// Target: the median at most 1,000 ms on an 8-core machine.
//
// Usage: bench_startup [runs [program]]   (default 7 runs of the program built
// beside it; another build's program may be named to compare the two)
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDefaultRuns = 7;
constexpr double kTargetMs = 1000.0;
constexpr auto kRunDeadline = std::chrono::seconds(60);

// Each phase ends at the first log line that begins with its mark.
struct Phase {
    const char *name;
    const char *mark;
};

const Phase kPhases[] = {
    {"program and libraries loaded", "Talvex provenance: "},
    {"SDL, window, renderer, loading screen", "Talvex renderer loading screen presented: "},
    {"registration, room server, guest main", "Talvex window presentation: mode=windowed logical=2000x900 "},
    {"first tick: fonts and art loaded", "Talvex render contract "},
    {"first frame drawn and captured", "Talvex parity capture: "},
};
constexpr int kPhaseCount = sizeof kPhases / sizeof kPhases[0];

struct Run {
    bool ok = false;
    double cpu_ms = 0;  // user and system time of the whole run, shut-down included
    double at_ms[kPhaseCount] = {};  // arrival of each phase's mark after the spawn
    std::string log;
};

double ms_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The environment of the child: ours without TALVEX_ and SDL_ variables,
// plus the headless settings.
std::vector<std::string> child_environment(int supervision_fd, const std::string &screenshot) {
    std::vector<std::string> env;
    for (char **e = environ; *e != nullptr; ++e) {
        if (strncmp(*e, "TALVEX_", 7) != 0 && strncmp(*e, "SDL_", 4) != 0) env.emplace_back(*e);
    }
    env.insert(env.end(), {"SDL_VIDEODRIVER=offscreen", "SDL_RENDER_DRIVER=software", "SDL_FRAMEBUFFER_ACCELERATION=0",
                           "TALVEX_NETWORK_ADVERTISE_IPV4=127.0.0.1",
                           "TALVEX_NETWORK_SUPERVISION_HANDLE=" + std::to_string(supervision_fd),
                           "TALVEX_SCREENSHOT_ONCE=" + screenshot, "TALVEX_EXIT_AFTER_SCREENSHOT=1",
                           "TALVEX_PARITY_CAPTURE_STAGE=startup_bench"});
    return env;
}

pid_t spawn(const std::string &program, std::vector<std::string> &env, int stderr_fd) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, stderr_fd, 2);
    std::vector<char *> envp;
    for (std::string &e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    char *argv[] = {const_cast<char *>(program.c_str()), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Takes the complete lines of `pending`, noting when each phase's mark came.
void take_lines(std::string *pending, Run *run, int *next_phase, Clock::time_point start) {
    size_t end;
    while ((end = pending->find('\n')) != std::string::npos) {
        std::string line = pending->substr(0, end);
        pending->erase(0, end + 1);
        run->log += line + "\n";
        for (int p = *next_phase; p < kPhaseCount; p++) {
            if (line.rfind(kPhases[p].mark, 0) != 0) continue;
            for (int q = *next_phase; q <= p; q++) run->at_ms[q] = ms_between(start, Clock::now());
            *next_phase = p + 1;
            break;
        }
    }
}

Run run_once(const std::string &program, const std::string &screenshot) {
    Run run;
    int err[2];
    int link[2];
    if (pipe2(err, O_CLOEXEC) != 0) return run;
    if (pipe2(link, O_CLOEXEC) != 0) return run;
    fcntl(link[1], F_SETFD, 0);  // the child inherits the supervision pipe's write end
    std::vector<std::string> env = child_environment(link[1], screenshot);
    std::filesystem::remove(screenshot);

    Clock::time_point start = Clock::now();
    pid_t pid = spawn(program, env, err[1]);
    close(err[1]);
    close(link[1]);
    if (pid < 0) {
        close(err[0]);
        close(link[0]);
        return run;
    }
    std::string pending;
    int next_phase = 0;
    Clock::time_point deadline = start + kRunDeadline;
    char buffer[4096];
    while (Clock::now() < deadline) {
        struct pollfd p = {err[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        ssize_t n = read(err[0], buffer, sizeof buffer);
        if (n <= 0) break;  // the program closed its standard error: it has ended
        pending.append(buffer, static_cast<size_t>(n));
        take_lines(&pending, &run, &next_phase, start);
    }
    if (Clock::now() >= deadline) kill(pid, SIGKILL);
    int status = 0;
    struct rusage usage = {};
    wait4(pid, &status, 0, &usage);
    run.cpu_ms = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
                 (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
    close(err[0]);
    close(link[0]);
    run.ok = next_phase == kPhaseCount && WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
             std::filesystem::exists(screenshot);
    return run;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void report_line(const char *name, const std::vector<double> &values) {
    printf("  %-40s median %7.1f ms  min %7.1f ms  max %7.1f ms\n", name, median(values),
           *std::min_element(values.begin(), values.end()), *std::max_element(values.begin(), values.end()));
}

std::string load_average(void) {
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one.empty() ? "unknown" : one + " " + five + " " + fifteen;
}

}  // namespace

int main(int argc, char **argv) {
    int runs = argc > 1 ? atoi(argv[1]) : kDefaultRuns;
    if (runs < 1) runs = kDefaultRuns;
    const std::string program = argc > 2 ? argv[2] : TALVEX_PROGRAM_PATH;
    std::filesystem::path scratch = std::filesystem::temp_directory_path() / ("bench_startup." + std::to_string(getpid()));
    std::filesystem::create_directories(scratch);
    const std::string screenshot = (scratch / "home.bmp").string();

    printf("bench_startup: %s, %d runs, %ld processors, load average %s\n", program.c_str(), runs,
           sysconf(_SC_NPROCESSORS_ONLN), load_average().c_str());
    std::vector<double> totals;
    std::vector<double> cpu;
    std::vector<double> phases[kPhaseCount];
    int failed = 0;
    for (int i = 0; i < runs; i++) {
        Run run = run_once(program, screenshot);
        if (!run.ok) {
            printf("  run %d FAILED; its log:\n%s\n", i + 1, run.log.c_str());
            failed++;
            continue;
        }
        totals.push_back(run.at_ms[kPhaseCount - 1]);
        cpu.push_back(run.cpu_ms);
        printf("  run %d: %.1f ms (", i + 1, run.at_ms[kPhaseCount - 1]);
        for (int p = 0; p < kPhaseCount; p++) {
            double took = run.at_ms[p] - (p > 0 ? run.at_ms[p - 1] : 0.0);
            phases[p].push_back(took);
            printf("%s%.0f", p > 0 ? " + " : "", took);
        }
        printf("), CPU %.0f ms\n", run.cpu_ms);
    }
    std::filesystem::remove_all(scratch);
    if (totals.empty()) {
        printf("bench_startup: every run failed\n");
        return 1;
    }
    printf("process start to the first drawn home frame, %zu runs:\n", totals.size());
    report_line("whole start-up", totals);
    for (int p = 0; p < kPhaseCount; p++) report_line(kPhases[p].name, phases[p]);
    report_line("CPU time of the whole run (with shut-down)", cpu);
    printf("target: median <= %.0f ms: %s\n", kTargetMs, median(totals) <= kTargetMs ? "met" : "NOT met");
    return failed == 0 ? 0 : 1;
}
