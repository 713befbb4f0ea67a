#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine for building, running and testing.
# Idempotent: a second run only checks what is already there.
#
#   1. Debian packages (compilers, libraries, headers SDL3 needs);
#   2. SDL3 and SDL3_image, built from Debian trixie's source packages into a
#      prefix outside the clone, keyed by their versions, so later runs reuse it;
#   3. the program's fonts from pinned npm packages, copied into assets/fonts;
#   4. the pinned npm packages the browser tests drive their browsers with.
#
# Prints the SDL prefix on its last line as "TALVEX_SDL_PREFIX=<path>".
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
DEPS_HOME="${TALVEX_DEPS_HOME:-/var/cache/talvex-deps}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

log() { echo "setup: $*" >&2; }

# ---------------------------------------------------------------- packages
DEB_PACKAGES=(
  build-essential cmake ninja-build pkg-config git dpkg-dev ccache
  libcjson-dev libstb-dev libssl-dev librsvg2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev python3 curl nodejs
  # headers SDL3 builds its X11, Wayland and GL back-ends against
  libx11-dev libxext-dev libxrandr-dev libxcursor-dev libxfixes-dev libxi-dev
  libxss-dev libxtst-dev libxkbcommon-dev libwayland-dev wayland-protocols
  libegl-dev libgles-dev libgl-dev libdrm-dev libgbm-dev
  # for the end-to-end test of the room server against a real browser, and
  # the phone page's engine tests: WebKit (WebKitGTK's WebDriver and its
  # MiniBrowser) and Gecko (Firefox ESR) beside Chromium
  chromium webkit2gtk-driver firefox-esr
  # for the desktop tests: a private X display, real input, window captures,
  # the window list (the join card's message box), and the DAMAGE
  # extension's client library to count presented frames
  xvfb xdotool x11-apps x11-utils libxdamage-dev
)

missing_packages() {
  local p
  for p in "${DEB_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}

install_packages() {
  local missing
  missing="$(missing_packages)"
  if [ -z "$missing" ]; then return; fi
  log "installing Debian packages: $(echo $missing | tr '\n' ' ')"
  $SUDO apt-get update -q >&2
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends $missing >&2
}

# ---------------------------------------------------------------- SDL3
# A private apt configuration pointing at trixie's sources, so the system's
# own apt lists and sources stay untouched.
TRIXIE_DIR="$DEPS_HOME/trixie-apt"
APT_OPTS=(
  -o "Dir::Etc::SourceList=$TRIXIE_DIR/sources.list"
  -o "Dir::Etc::SourceParts=/dev/null"
  -o "Dir::State::Lists=$TRIXIE_DIR/lists"
  -o "Dir::Cache::archives=$TRIXIE_DIR/archives"
)

# The URI of the main Debian archive this machine's apt already uses: the
# entry for the release's own suite (so not the security archive, nor a
# third-party source), from sources.list, *.list or deb822 *.sources files.
debian_mirror_uri() {
  local codename f
  codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
  [ -n "$codename" ] || return 0
  {
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -f "$f" ] || continue
      # deb [options] URI suite components...
      awk -v c="$codename" '$1 == "deb" {
        i = 2
        if ($2 ~ /^\[/) { while (i <= NF && $i !~ /\]$/) i++; i++ }
        if ($(i + 1) == c) print $i
      }' "$f"
    done
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      # Stanzas separated by blank lines; Types, URIs and Suites fields.
      awk -v c="$codename" 'BEGIN { RS = ""; FS = "\n" } {
        types = ""; uris = ""; suites = ""; enabled = "yes"
        for (k = 1; k <= NF; k++) {
          if ($k ~ /^#/) continue
          if ($k ~ /^Types:/) types = $k
          if ($k ~ /^URIs:/) { uris = $k; sub(/^URIs:[ \t]*/, "", uris) }
          if ($k ~ /^Suites:/) { suites = $k; sub(/^Suites:/, "", suites) }
          if ($k ~ /^Enabled:[ \t]*no/) enabled = "no"
        }
        if (enabled == "yes" && types ~ /[ \t]deb([ \t]|$)/ && (suites " ") ~ ("[ \t]" c "[ \t]")) {
          split(uris, u, /[ \t]+/); print u[1]
        }
      }' "$f"
    done
  } | head -n 1
}

trixie_update() {
  local mirror
  mirror="$(debian_mirror_uri)"
  if [ -z "$mirror" ]; then
    log "no Debian archive found in this machine's apt sources; cannot fetch SDL3's source packages"
    exit 1
  fi
  mkdir -p "$TRIXIE_DIR/lists/partial" "$TRIXIE_DIR/archives/partial"
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror trixie main" \
    > "$TRIXIE_DIR/sources.list"
  apt-get "${APT_OPTS[@]}" update -q >&2
}

source_version() {
  apt-cache "${APT_OPTS[@]}" showsrc "$1" | awk '/^Version:/ {print $2; exit}'
}

# Downloads, unpacks (with Debian's patches) and installs one source package.
build_source_package() {
  local name="$1" version="$2" prefix="$3"
  shift 3
  local work
  work="$(mktemp -d)"
  log "building $name $version into $prefix"
  (cd "$work" && apt-get "${APT_OPTS[@]}" source --download-only "$name=$version" >&2)
  (cd "$work" && dpkg-source --no-check -x ./*.dsc src >&2)
  cmake -S "$work/src" -B "$work/build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_INSTALL_LIBDIR=lib "$@" >&2
  cmake --build "$work/build" >&2
  cmake --install "$work/build" >&2
  rm -rf "$work"
}

setup_sdl() {
  # Versions known to build; a later trixie revision is taken when these are gone.
  local sdl_version="${TALVEX_SDL3_VERSION:-3.2.10+ds-1}"
  local image_version="${TALVEX_SDL3_IMAGE_VERSION:-3.2.4+ds-1+deb13u1}"
  local prefix="$DEPS_HOME/sdl3-${sdl_version}_image-${image_version}"
  if [ -f "$prefix/.complete" ]; then echo "$prefix"; return; fi

  trixie_update
  if ! apt-cache "${APT_OPTS[@]}" showsrc "libsdl3" | grep -qx "Version: $sdl_version"; then
    sdl_version="$(source_version libsdl3)"
  fi
  if ! apt-cache "${APT_OPTS[@]}" showsrc "libsdl3-image" | grep -qx "Version: $image_version"; then
    image_version="$(source_version libsdl3-image)"
  fi
  prefix="$DEPS_HOME/sdl3-${sdl_version}_image-${image_version}"
  if [ -f "$prefix/.complete" ]; then echo "$prefix"; return; fi

  rm -rf "$prefix"
  build_source_package libsdl3 "$sdl_version" "$prefix" \
    -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TESTS=OFF -DSDL_TEST_LIBRARY=OFF -DSDL_EXAMPLES=OFF \
    -DSDL_INSTALL_TESTS=OFF -DSDL_X11=ON -DSDL_WAYLAND=ON -DSDL_OFFSCREEN=ON -DSDL_DUMMYVIDEO=ON
  build_source_package libsdl3-image "$image_version" "$prefix" \
    -DSDLIMAGE_VENDORED=OFF -DSDLIMAGE_DEPS_SHARED=OFF -DSDLIMAGE_SAMPLES=OFF -DSDLIMAGE_TESTS=OFF \
    -DSDLIMAGE_BACKEND_STB=ON -DSDLIMAGE_AVIF=OFF -DSDLIMAGE_WEBP=OFF -DSDLIMAGE_TIF=OFF \
    -DSDLIMAGE_JXL=OFF -DSDLIMAGE_JPG=OFF -DSDLIMAGE_PNG=ON
  touch "$prefix/.complete"
  echo "$prefix"
}

# ---------------------------------------------------------------- fonts
setup_fonts() {
  local fonts="$ROOT/tools/fonts" dest="$ROOT/assets/fonts"
  mkdir -p "$dest"
  if [ ! -d "$fonts/node_modules/@expo-google-fonts" ]; then
    log "installing font packages"
    (cd "$fonts" && npm ci --no-audit --no-fund --loglevel=error >&2)
  fi
  cp -f "$fonts/node_modules/@expo-google-fonts/lilita-one/400Regular/LilitaOne_400Regular.ttf" "$dest/LilitaOne-Regular.ttf"
  cp -f "$fonts/node_modules/@expo-google-fonts/varela-round/400Regular/VarelaRound_400Regular.ttf" "$dest/VarelaRound-Regular.ttf"
  cp -f "$fonts/node_modules/@expo-google-fonts/basic/Basic_400Regular.ttf" "$dest/Basic-Regular.ttf"
}

# ---------------------------------------------------------------- end-to-end test
# The node packages that drive Chromium and Firefox and the second WebSocket
# peer, pinned in tests/e2e/package.json: installed again whenever one of
# them is missing or of another version than its pin.
e2e_packages_pinned() {
  node -e '
    const { existsSync, readFileSync } = require("fs");
    const { join } = require("path");
    const dir = process.argv[1];
    const pins = JSON.parse(readFileSync(join(dir, "package.json"))).dependencies;
    for (const [name, version] of Object.entries(pins)) {
      const file = join(dir, "node_modules", name, "package.json");
      if (!existsSync(file) || JSON.parse(readFileSync(file)).version !== version) process.exit(1);
    }' "$1"
}

setup_e2e() {
  local e2e="$ROOT/tests/e2e"
  if ! e2e_packages_pinned "$e2e"; then
    log "installing end-to-end test packages"
    (cd "$e2e" && npm ci --no-audit --no-fund --loglevel=error >&2)
  fi
}

install_packages
mkdir -p "$DEPS_HOME"
SDL_PREFIX="$(setup_sdl)"
setup_fonts
setup_e2e
echo "TALVEX_SDL_PREFIX=$SDL_PREFIX"
