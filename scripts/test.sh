#!/usr/bin/env bash
# Sets everything up and runs every test: the unit and integration tests under
# AddressSanitizer and UndefinedBehaviorSanitizer (ctest), then every libFuzzer
# target over its seed corpus for a few seconds. Between the two it runs the
# benchmarks CI reports (Release; their figures are printed, not judged).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"

SDL_PREFIX="$("$ROOT/scripts/setup.sh" | sed -n 's/^TALVEX_SDL_PREFIX=//p')"
JOBS="$(nproc)"

# A compiler cache beside the SDL prefix: a later run (a CI runner that keeps
# /var/cache, or this machine) recompiles only what changed. Paths under the
# clone are hashed relative to it, so a fresh clone at another path still hits.
export CCACHE_DIR="${CCACHE_DIR:-${TALVEX_DEPS_HOME:-/var/cache/talvex-deps}/ccache}"
export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1
CACHE=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
FUZZ_SECONDS="${TALVEX_FUZZ_SECONDS:-5}"

echo "== building tests (sanitizers on)"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTALVEX_SANITIZE=ON -DTALVEX_WERROR=ON -DTALVEX_REQUIRE_SDL=ON \
  -DCMAKE_PREFIX_PATH="$SDL_PREFIX" "${CACHE[@]}" >/dev/null
cmake --build build/test -j "$JOBS"

echo "== running tests"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
ctest --test-dir build/test --output-on-failure -j "$JOBS"

echo "== benchmarks (Release)"
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALVEX_SANITIZE=OFF -DTALVEX_BENCH=ON \
  -DTALVEX_TESTS=OFF -DTALVEX_REQUIRE_SDL=ON -DCMAKE_PREFIX_PATH="$SDL_PREFIX" "${CACHE[@]}" >/dev/null
cmake --build build/bench -j "$JOBS" --target bench_frame_pacing bench_capture bench_sprite_bake bench_render_frame \
  bench_guest_frame bench_replay bench_startup bench_chess bench_maze_step bench_rally_tick bench_rally_frame
build/bench/bench/bench_frame_pacing
build/bench/bench/bench_capture
build/bench/bench/bench_sprite_bake
build/bench/bench/bench_render_frame
build/bench/bench/bench_guest_frame
build/bench/bench/bench_replay
build/bench/bench/bench_startup
build/bench/bench/bench_chess
build/bench/bench/bench_maze_step
build/bench/bench/bench_rally_tick
build/bench/bench/bench_rally_frame

echo "== building fuzz targets (clang, libFuzzer)"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTALVEX_FUZZ=ON -DTALVEX_WERROR=ON "${CACHE[@]}" >/dev/null
cmake --build build/fuzz -j "$JOBS"

echo "== running fuzz targets for ${FUZZ_SECONDS}s each"
fuzz_passed=0
fuzz_failed=0
for target in build/fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name="$(basename "$target")"; name="${name#fuzz_}"
  scratch="$(mktemp -d)"
  if "$target" -max_total_time="$FUZZ_SECONDS" -print_final_stats=0 "$scratch" "fuzz/corpus/$name" \
       >"$scratch.log" 2>&1; then
    echo "fuzz $name: ok"; fuzz_passed=$((fuzz_passed + 1))
  else
    echo "fuzz $name: FAILED"; tail -40 "$scratch.log"; fuzz_failed=$((fuzz_failed + 1))
  fi
  rm -rf "$scratch" "$scratch.log"
done
echo "fuzz: $fuzz_passed passed, $fuzz_failed failed"
[ "$fuzz_failed" -eq 0 ]
