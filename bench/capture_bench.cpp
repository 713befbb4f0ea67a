// bench_capture: the cost of a screenshot.
//
// Encodes a 1920 × 1080 frame as PNG 30 times, into memory and into a file
// under the system's temporary folder, and reports the median, minimum and
// maximum times. Target: the file write within 50 ms.
#include <unistd.h>

#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/gfx/image_writers.h"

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

}  // namespace

int main() {
    bench_png_writer();
    return 0;
}
