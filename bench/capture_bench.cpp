// bench_capture: the cost of a screenshot.
//
// Encodes a 1920 × 1080 frame as PNG 30 times, into memory and into a file
// under the system's temporary folder, and reports the median, minimum and
// maximum times. Target: the file write within 50 ms.
//
// Then measures one frame's event pump together with the host-frame write
// on a hidden window (offscreen driver, software renderer). Target: 20 us.
#include <unistd.h>

#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/gfx/graphics.h"
#include "runtime/gfx/image_writers.h"
#include "runtime/input.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kRuns = 30;

double ms_since(uint64_t start) {
    return static_cast<double>(SDL_GetTicksNS() - start) / 1e6;
}

// A frame with varied bytes, as a rendered scene would have.
std::vector<uint8_t> test_frame() {
    std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>((i * 31) ^ (i >> 11));
    return pixels;
}

template <typename Run>
std::vector<double> time_runs(Run run) {
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        uint64_t start = SDL_GetTicksNS();
        if (!run()) return {};
        times.push_back(ms_since(start));
    }
    std::sort(times.begin(), times.end());
    return times;
}

void report(const char *what, const std::vector<double> &times) {
    if (times.empty()) {
        printf("%s: FAILED\n", what);
        return;
    }
    printf("%s: %d runs  median %.2f ms  min %.2f ms  max %.2f ms\n", what, kRuns, times[times.size() / 2],
           times.front(), times.back());
}

// write_png_rgba of a 1920 × 1080 frame; returns whether the target was met.
bool bench_png_writer() {
    const std::vector<uint8_t> pixels = test_frame();
    std::vector<uint8_t> file(png_file_size(kWidth, kHeight));
    report("encode_png_rgba 1920x1080 to memory",
           time_runs([&] { return encode_png_rgba(kWidth, kHeight, pixels.data(), file.data(), file.size()) == 1; }));

    const char *tmp = getenv("TMPDIR");
    std::string path = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/talvex_bench_capture_" +
                       std::to_string(getpid()) + ".png";
    std::vector<double> written =
        time_runs([&] { return write_png_rgba(path.c_str(), kWidth, kHeight, pixels.data()) == 1; });
    remove(path.c_str());
    report("write_png_rgba 1920x1080 to a file", written);
    bool met = !written.empty() && written[written.size() / 2] <= 50.0;
    printf("  target: median within 50 ms (%s); file %zu bytes\n", met ? "met" : "MISSED", file.size());
    return met;
}

// One pump plus the host-frame write, as every frame does them.
void bench_pump_and_host_frame() {
    SDL_setenv_unsafe("SDL_VIDEO_DRIVER", "offscreen", 1);
    SDL_setenv_unsafe("SDL_RENDER_DRIVER", SDL_SOFTWARE_RENDERER, 1);
    SDL_setenv_unsafe("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    SDL_setenv_unsafe("TALVEX_WINDOW_HIDDEN", "1", 1);
    SDL_SetLogPriorities(SDL_LOG_PRIORITY_WARN);
    if (!gfx_init(1280, 720, "bench")) {
        printf("pump + host frame: graphics did not start\n");
        return;
    }
    SDL_SetLogPriorities(SDL_LOG_PRIORITY_WARN);
    static int32_t lanes[768];
    static float floats[64];
    constexpr int kFrames = 2000;
    std::vector<double> micros;
    for (int i = 0; i < kFrames; ++i) {
        uint64_t start = SDL_GetTicksNS();
        runtime_clear_pump_mark();
        host_frame_write(lanes, floats);
        micros.push_back(static_cast<double>(SDL_GetTicksNS() - start) / 1e3);
    }
    gfx_shutdown();
    std::sort(micros.begin(), micros.end());
    double median = micros[micros.size() / 2];
    printf("pump + host frame: %d frames  median %.2f us  p99 %.2f us  max %.2f us\n", kFrames, median,
           micros[micros.size() * 99 / 100], micros.back());
    printf("  target: median within 20 us (%s)\n", median <= 20.0 ? "met" : "MISSED");
}

}  // namespace

int main() {
    bench_png_writer();
    bench_pump_and_host_frame();
    return 0;
}
