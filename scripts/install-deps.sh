#!/usr/bin/env bash
# The one list of Debian packages Velmora needs to build, run and test.
# Installs what is missing with apt-get (as root, or through sudo); does nothing when all are present.
#   --fuzz  also clang 14 and its runtime libraries (libFuzzer, the sanitizers), for the fuzz preset
#   --web   also emscripten, what unpacks and prepares Debian's source packages for it, and Chromium
#           with a WebSocket client for the browser test (scripts/build-web.sh)
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev
  libbox2d-dev libsqlite3-dev zlib1g-dev nlohmann-json3-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-comic-neue
  xvfb xauth
  dpkg-dev file desktop-file-utils appstream
)
FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev)
WEB_PACKAGES=(emscripten dpkg-dev xz-utils tcl python3 python3-websocket chromium)

for arg in "$@"; do
  case "$arg" in
    --fuzz) PACKAGES+=("${FUZZ_PACKAGES[@]}") ;;
    --web) PACKAGES+=("${WEB_PACKAGES[@]}") ;;
    *) echo "install-deps: unknown option $arg (--fuzz, --web)" >&2; exit 2 ;;
  esac
done

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#PACKAGES[@]} packages present"
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "install-deps: missing ${missing[*]} and neither root nor sudo is available" >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}"
"${SUDO[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
