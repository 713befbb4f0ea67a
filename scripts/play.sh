#!/usr/bin/env bash
# Sets everything up, builds the game program and runs it.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"

SDL_PREFIX="$("$ROOT/scripts/setup.sh" | sed -n 's/^TALVEX_SDL_PREFIX=//p')"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALVEX_TESTS=OFF \
  -DTALVEX_REQUIRE_SDL=ON -DCMAKE_PREFIX_PATH="$SDL_PREFIX" >/dev/null
cmake --build build/release -j "$(nproc)"

exec build/release/bin/quilby_and_reruruv "$@"
