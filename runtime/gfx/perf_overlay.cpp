// The performance overlay: its samples, the ring of the last 1,200, and the
// panel drawn from them.
#include "runtime/gfx/perf_overlay.h"

#include <cstdio>
#include <cstring>

namespace {

struct RingEntry {
    uint64_t counter;  // performance counter when the sample was taken
    PerfSample sample;
};

// `lock` guards `current` alone; the ring, its indices, the durations and the counts are accessed
// without it and so must stay on one thread. `on` and `on_mirror` are written together.
struct OverlayState {
    bool on;
    SDL_AtomicInt on_mirror;
    uint64_t render_start;  // 0 when not taken
    uint32_t tick_us, guest_render_us;
    uint32_t lines, rects, sprites, texts;
    SDL_SpinLock lock;
    PerfSample current;  // under `lock`
    RingEntry ring[kPerfRingSize];
    // `next` is the slot written next and wraps; `count` grows to kPerfRingSize and stays there.
    // While the ring is filling, the valid entries are exactly 0 to count - 1.
    size_t next, count;
};

OverlayState g_overlay;

// The panel's text colours: (0.73, 0.41, 1), (1, 0.36, 0.36) and (1, 0.84, 0.4)
// as bytes, each component x 255 truncated.
constexpr SDL_Color kWhite = {255, 255, 255, 255};
constexpr SDL_Color kOverBudget = {186, 104, 255, 255};
constexpr SDL_Color kNearBudget = {255, 91, 91, 255};
constexpr SDL_Color kHalfBudget = {255, 214, 102, 255};

// Filling with 0xFF bytes makes every 32-bit field, reserved ones included, equal kPerfNoValue;
// the kind, size and backend are then overwritten.
PerfSample blank_sample(void) {
    PerfSample sample;
    memset(&sample, 0xFF, sizeof sample);
    sample.kind = 1;
    sample.size = sizeof(PerfSample);
    // Zeroed first because the copy below brings three letters and no terminator.
    memset(sample.backend, 0, sizeof sample.backend);
    memcpy(sample.backend, "SDL", 3);
    return sample;
}

void set_current(const PerfSample &sample) {
    SDL_LockSpinlock(&g_overlay.lock);
    g_overlay.current = sample;
    SDL_UnlockSpinlock(&g_overlay.lock);
}

// A value for a sample field: never the "no value" marker.
uint32_t field(uint64_t value) {
    // The largest value that can be stored is 0xFFFFFFFE; anything bigger is held there.
    return value >= kPerfNoValue ? kPerfNoValue - 1 : static_cast<uint32_t>(value);
}

// Microseconds from counter value a to b; 0 when a is 0 or b is before a.
uint64_t counter_us(uint64_t a, uint64_t b) {
    uint64_t frequency = SDL_GetPerformanceFrequency();
    if (a == 0 || b < a || frequency == 0) return 0;
    uint64_t ticks = b - a;
    // Whole seconds and the remainder are converted apart, so the full tick count is never
    // multiplied by 1000000, which could overflow. With a frequency of 10000000, 25000000 ticks
    // give 2 × 1000000 + 500000 = 2500000 µs.
    return ticks / frequency * 1000000 + ticks % frequency * 1000000 / frequency;
}

// Old ring entries stay in memory but are unreachable once `count` is 0. The durations and draw
// counts are not touched here; perf_overlay_reset clears those itself.
void forget_samples(void) {
    g_overlay.next = 0;
    g_overlay.count = 0;
    g_overlay.render_start = 0;
    set_current(blank_sample());
}

// Starts from a blank sample so the reserved fields keep the "no value" marker. A render start
// that was not taken reaches this as a host time of 0, not as "no value".
PerfSample build_sample(uint64_t host_render_us, uint64_t present_wait_us) {
    PerfSample sample = blank_sample();
    sample.tick = g_overlay.tick_us;
    sample.guest_render = g_overlay.guest_render_us;
    sample.host_render = field(host_render_us);
    // Widening the first term makes the whole sum 64-bit, so it cannot wrap before field() limits
    // it. Tick 4000, guest 3000 and host 2500 give 9500.
    sample.frame_work = field(uint64_t{sample.tick} + sample.guest_render + sample.host_render);
    sample.present_wait = field(present_wait_us);
    sample.lines = g_overlay.lines;
    sample.rects = g_overlay.rects;
    sample.sprites = g_overlay.sprites;
    sample.texts = g_overlay.texts;
    sample.commands = field(uint64_t{sample.lines} + sample.rects + sample.sprites + sample.texts);
    return sample;
}

// Once the ring is full, each new sample replaces the oldest; after slot 1199 the next one is slot
// 0.
void store_sample(const PerfSample &sample, uint64_t counter) {
    g_overlay.ring[g_overlay.next] = {counter, sample};
    set_current(sample);
    g_overlay.next = (g_overlay.next + 1) % kPerfRingSize;
    if (g_overlay.count < kPerfRingSize) ++g_overlay.count;
}

// "%.2f ms" of a microsecond field, empty for no value.
void format_ms(char *out, size_t size, uint32_t us) {
    if (us == kPerfNoValue) {
        out[0] = '\0';
    } else {
        // 9500 becomes "9.50 ms".
        snprintf(out, size, "%.2f ms", us / 1000.0);
    }
}

// "%u" of a count field, empty for no value.
void format_count(char *out, size_t size, uint32_t count) {
    if (count == kPerfNoValue) {
        out[0] = '\0';
    } else {
        snprintf(out, size, "%u", count);
    }
}

// Appends "  <label> <count>" (no separator at the start of the line) when
// the count has a value.
void append_count(char *line, const char *label, uint32_t count) {
    // The text already in the line decides where writing starts, so the buffer must hold a
    // terminated string, empty at first.
    size_t used = strlen(line);
    // Stopping at a full line also keeps the remaining size passed to snprintf above zero.
    if (count == kPerfNoValue || used >= kPerfLineBytes - 1) return;
    char number[16];
    format_count(number, sizeof number, count);
    snprintf(line + used, kPerfLineBytes - used, "%s%s %s", used > 0 ? "  " : "", label, number);
}

void compose_durations(const PerfSample &s, PerfPanel &panel) {
    char tick[32], guest[32];
    format_ms(tick, sizeof tick, s.tick);
    format_ms(guest, sizeof guest, s.guest_render);
    if (s.tick != kPerfNoValue || s.guest_render != kPerfNoValue) {
        snprintf(panel.lines[1], kPerfLineBytes, "tick %s  guest render %s", tick, guest);
    }
    if (s.host_render != kPerfNoValue) {
        char host[32];
        format_ms(host, sizeof host, s.host_render);
        snprintf(panel.lines[2], kPerfLineBytes, "host replay %s", host);
    }
}

void compose_frame_work(const PerfSample &s, uint32_t worst, PerfPanel &panel) {
    if (s.frame_work == kPerfNoValue) return;
    char work[32], wait[32];
    format_ms(work, sizeof work, s.frame_work);
    format_ms(wait, sizeof wait, s.present_wait);
    double worst_ms = worst == kPerfNoValue ? 0.0 : worst / 1000.0;
    const char *verdict = s.frame_work <= kPerfFrameBudgetUs ? "UNDER 16.67 ms" : "OVER 16.67 ms";
    // Label and figure vanish together: format_ms leaves `wait` empty for the same condition.
    const char *wait_label = s.present_wait == kPerfNoValue ? "" : "  present wait ";
    snprintf(panel.lines[3], kPerfLineBytes, "frame work %s (worst %.2f ms)  %s%s%s", work, worst_ms, verdict,
             wait_label, wait);
}

// Depends on perf_overlay_compose having zeroed the line, since every count is appended to what is
// there.
void compose_counts(const PerfSample &s, PerfPanel &panel) {
    char *line = panel.lines[4];
    append_count(line, "commands", s.commands);
    append_count(line, "lines", s.lines);
    append_count(line, "rects", s.rects);
    append_count(line, "sprites", s.sprites);
    append_count(line, "text", s.texts);
}

SDL_Color panel_colour(uint32_t frame_work) {
    if (frame_work == kPerfNoValue) return kWhite;
    // The product needs 64 bits, as a frame work above about 42.9 seconds times 100 would overflow
    // 32. The percentage is truncated: 13333 µs gives 79 and the half-budget colour, 13334 µs
    // gives 80 and the near-budget one.
    uint64_t percent = uint64_t{frame_work} * 100 / kPerfFrameBudgetUs;
    if (percent >= 100) return kOverBudget;
    if (percent >= 80) return kNearBudget;
    if (percent >= 50) return kHalfBudget;
    return kWhite;
}

void draw_panel(SDL_Renderer *renderer, const PerfPanel &panel, int32_t logical_width) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    int32_t width = perf_overlay_panel_width(logical_width);
    if (width > 0) {
        SDL_SetRenderDrawColor(renderer, 20, 28, 38, 170);
        SDL_FRect back = {8, 8, static_cast<float>(width), 108};
        SDL_RenderFillRect(renderer, &back);
    }
    SDL_SetRenderDrawColor(renderer, panel.colour.r, panel.colour.g, panel.colour.b, panel.colour.a);
    // Text rows start at y = 11, 29, 47, 65 and 83, inside the background that spans 8 to 116. An
    // empty line keeps its row, so the others don't move.
    for (size_t i = 0; i < kPerfLineCount; ++i) {
        if (panel.lines[i][0] != '\0')
            SDL_RenderDebugText(renderer, 12, 11 + 18 * static_cast<float>(i), panel.lines[i]);
    }
}

}  // namespace

bool perf_overlay_enabled(void) {
    return g_overlay.on || SDL_GetAtomicInt(&g_overlay.on_mirror) != 0;
}

// The stored values stay until the next call, and each sample built meanwhile uses them.
void perf_overlay_record_durations(uint64_t tick_us, uint64_t render_us) {
    if (!perf_overlay_enabled()) return;
    g_overlay.tick_us = field(tick_us);
    g_overlay.guest_render_us = field(render_us);
}

void perf_overlay_toggle(void) {
    g_overlay.on = !g_overlay.on;
    SDL_SetAtomicInt(&g_overlay.on_mirror, g_overlay.on ? 1 : 0);
    forget_samples();
    SDL_Log("performance HUD %s (F3 toggles)", g_overlay.on ? "on" : "off");
}

void perf_overlay_mark_render_start(void) {
    if (perf_overlay_enabled()) g_overlay.render_start = SDL_GetPerformanceCounter();
}

void perf_overlay_drop_render_start(void) {
    g_overlay.render_start = 0;
}

void perf_overlay_set_counts(uint32_t lines, uint32_t rects, uint32_t sprites, uint32_t texts) {
    g_overlay.lines = lines;
    g_overlay.rects = rects;
    g_overlay.sprites = sprites;
    g_overlay.texts = texts;
}

// The first reading ends the host render time; the next two enclose only the present call. The
// frame is presented whether or not the overlay is on.
bool perf_overlay_present(SDL_Renderer *renderer) {
    if (!perf_overlay_enabled()) {
        g_overlay.render_start = 0;
        return SDL_RenderPresent(renderer);
    }
    uint64_t t1 = SDL_GetPerformanceCounter();
    uint64_t t2 = SDL_GetPerformanceCounter();
    bool presented = SDL_RenderPresent(renderer);
    uint64_t t3 = SDL_GetPerformanceCounter();
    // Tested again after the present, so no sample is stored if the overlay has been switched off
    // by then.
    if (perf_overlay_enabled()) {
        PerfSample sample = build_sample(counter_us(g_overlay.render_start, t1), counter_us(t2, t3));
        store_sample(sample, SDL_GetPerformanceCounter());
    }
    // A render start serves one present; leaving it set would stretch the next host time if no new
    // start were marked.
    g_overlay.render_start = 0;
    return presented;
}

// The sample for this frame is stored only when it is presented, so the panel shows figures from
// an earlier present.
void perf_overlay_draw(SDL_Renderer *renderer, int32_t logical_width) {
    if (renderer == nullptr || !perf_overlay_enabled()) return;
    PerfSample sample = perf_overlay_current_sample();
    PerfPanel panel;
    perf_overlay_compose(sample, perf_overlay_worst_frame_work(sample, SDL_GetPerformanceCounter()), panel);
    draw_panel(renderer, panel, logical_width);
}

void perf_overlay_reset(void) {
    g_overlay.on = false;
    SDL_SetAtomicInt(&g_overlay.on_mirror, 0);
    g_overlay.tick_us = g_overlay.guest_render_us = 0;
    perf_overlay_set_counts(0, 0, 0, 0);
    forget_samples();
}

PerfSample perf_overlay_current_sample(void) {
    SDL_LockSpinlock(&g_overlay.lock);
    PerfSample sample = g_overlay.current;
    SDL_UnlockSpinlock(&g_overlay.lock);
    return sample;
}

// Scans by index, not age, since only the maximum matters. Five seconds fit in 1200 entries up to
// 240 presents per second; at higher rates the oldest have been overwritten.
uint32_t perf_overlay_worst_frame_work(const PerfSample &sample, uint64_t now) {
    uint32_t worst = sample.frame_work;
    uint64_t window = 5 * SDL_GetPerformanceFrequency();
    for (size_t i = 0; i < g_overlay.count; ++i) {
        const RingEntry &entry = g_overlay.ring[i];
        // Entries later than `now` are rejected before the subtraction, which is unsigned and
        // would wrap to a huge age.
        if (entry.counter == 0 || entry.counter > now || now - entry.counter > window) continue;
        uint32_t work = entry.sample.frame_work;
        // The marker is the largest 32-bit value, so it is excluded on both sides; otherwise it
        // would win every comparison.
        if (work != kPerfNoValue && (worst == kPerfNoValue || work > worst)) worst = work;
    }
    return worst;
}

// The lines are cleared first because the helpers write only those that have values and
// append_count reads the old text.
void perf_overlay_compose(const PerfSample &sample, uint32_t worst_frame_work, PerfPanel &panel) {
    memset(panel.lines, 0, sizeof panel.lines);
    const char *backend = sample.backend[0] != '\0' ? sample.backend : "native";
    snprintf(panel.lines[0], kPerfLineBytes, "%.*s  [F3]", static_cast<int>(sizeof sample.backend - 1), backend);
    compose_durations(sample, panel);
    compose_frame_work(sample, worst_frame_work, panel);
    compose_counts(sample, panel);
    panel.colour = panel_colour(sample.frame_work);
}

// Leaves 8 units at each side on narrow screens: 760 gives 744, while 761 gives 750.
int32_t perf_overlay_panel_width(int32_t logical_width) {
    if (logical_width > 760) return 750;
    return logical_width > 16 ? logical_width - 16 : 0;
}
