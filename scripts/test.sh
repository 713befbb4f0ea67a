#!/usr/bin/env bash
# Sets everything up and runs every test: the unit and integration tests under
# AddressSanitizer and UndefinedBehaviorSanitizer (ctest); the network and
# runtime tests again as the program ships (Release, no sanitizers) and under
# ThreadSanitizer; then every libFuzzer target over its seed corpus for a few
# seconds. Before the fuzz targets it runs the benchmarks CI reports (Release;
# their figures are printed, not judged; a bench that finds the program broken,
# as the sprite bench does when a file of the asset tree cannot be baked,
# exits non-zero and fails the run).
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

# The sanitized build hides what only the shipped build does (SDL's memory
# functions are replaced only without AddressSanitizer), and the library's
# threads are where a race would hide: the network and runtime suites run
# again in those two builds. Only their executables (and the program the
# runtime tests start) are built.
SUITES=(network_tests runtime_tests)
SUITE_LABELS="^($(IFS='|'; echo "${SUITES[*]}"))\$"

# The Release build also holds the benchmarks (below), so they reuse its
# compiled libraries.
echo "== building and running the network and runtime tests (Release, no sanitizers)"
cmake -S . -B build/release-tests -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALVEX_SANITIZE=OFF -DTALVEX_WERROR=ON \
  -DTALVEX_BENCH=ON -DTALVEX_REQUIRE_SDL=ON -DCMAKE_PREFIX_PATH="$SDL_PREFIX" "${CACHE[@]}" >/dev/null
cmake --build build/release-tests -j "$JOBS" --target "${SUITES[@]}"
ctest --test-dir build/release-tests --output-on-failure -j "$JOBS" -L "$SUITE_LABELS"

echo "== building and running the network and runtime tests (ThreadSanitizer)"
cmake -S . -B build/tsan-tests -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVEX_SANITIZE=thread -DTALVEX_WERROR=ON \
  -DTALVEX_REQUIRE_SDL=ON -DCMAKE_PREFIX_PATH="$SDL_PREFIX" "${CACHE[@]}" >/dev/null
cmake --build build/tsan-tests -j "$JOBS" --target "${SUITES[@]}"
# ThreadSanitizer's shadow memory needs fixed address ranges, which address
# randomisation of many bits may take: the runs go without it.
TSAN_OPTIONS="halt_on_error=1" setarch "$(uname -m)" -R \
  ctest --test-dir build/tsan-tests --output-on-failure -j "$JOBS" -L "$SUITE_LABELS"

echo "== benchmarks (Release)"
BENCH=(bench_frame_pacing bench_capture bench_sprite_bake bench_render_frame bench_guest_frame bench_replay
  bench_startup bench_chess bench_maze_step bench_rally_tick bench_rally_frame bench_room_join bench_flood_round_trip)
cmake --build build/release-tests -j "$JOBS" --target "${BENCH[@]}"
for bench in "${BENCH[@]}"; do
  "build/release-tests/bench/$bench"
done

echo "== building fuzz targets (clang, libFuzzer)"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTALVEX_FUZZ=ON -DTALVEX_WERROR=ON "${CACHE[@]}" >/dev/null
cmake --build build/fuzz -j "$JOBS"

echo "== running fuzz targets for ${FUZZ_SECONDS}s each"
# Each target runs alone on one core for its seconds, so they run $JOBS at a
# time; their reports are printed in name order once all have ended.
fuzz_dir="$(mktemp -d)"
run_fuzz_target() {
  local target="$1" dir="$2" name scratch
  name="$(basename "$target")"; name="${name#fuzz_}"
  scratch="$(mktemp -d)"
  if "$target" -max_total_time="$FUZZ_SECONDS" -print_final_stats=0 "$scratch" "fuzz/corpus/$name" \
       >"$dir/$name.log" 2>&1; then
    echo ok >"$dir/$name.status"
  else
    echo failed >"$dir/$name.status"
  fi
  rm -rf "$scratch"
}
export -f run_fuzz_target
export FUZZ_SECONDS
find build/fuzz/fuzz -maxdepth 1 -name 'fuzz_*' -type f -perm -u+x -print0 | sort -z |
  xargs -0 -r -P "$JOBS" -I{} bash -c 'run_fuzz_target "$1" "$2"' _ {} "$fuzz_dir"
fuzz_passed=0
fuzz_failed=0
for status in "$fuzz_dir"/*.status; do
  [ -e "$status" ] || continue
  name="$(basename "$status" .status)"
  if [ "$(cat "$status")" = ok ]; then
    echo "fuzz $name: ok"; fuzz_passed=$((fuzz_passed + 1))
  else
    echo "fuzz $name: FAILED"; tail -40 "$fuzz_dir/$name.log"; fuzz_failed=$((fuzz_failed + 1))
  fi
done
rm -rf "$fuzz_dir"
echo "fuzz: $fuzz_passed passed, $fuzz_failed failed"
[ "$fuzz_passed" -gt 0 ] && [ "$fuzz_failed" -eq 0 ]
