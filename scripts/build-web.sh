#!/usr/bin/env bash
# Builds the browser version of Velmora on a Debian 12 machine: build/web/velmora.html with its
# .js, .wasm and .data (the data folder and the two fonts the game draws its text with).
#
# Every library the game links is built for WebAssembly from Debian's own source packages, fetched
# with `apt-get source` through a private sources list and state folder (the machine's apt set-up
# is left as it is). Emscripten's ports would download their sources during the build; this does
# not. The built libraries are kept in $VELMORA_WEB_CACHE (default ~/.cache/velmora-web), keyed by
# the package versions and this script's library recipe, so a second build only builds the game.
#
#   scripts/build-web.sh            build the page
#   scripts/build-web.sh --serve    build it, then serve build/web on http://127.0.0.1:8080/velmora.html
#   scripts/build-web.sh --libs     only make sure the library cache is there
# Environment: VELMORA_WEB_CACHE (cache folder), JOBS (parallel jobs, default: all cores),
#              VELMORA_WEB_MIRROR (Debian mirror for the sources; default: the one apt uses),
#              PORT (for --serve, default 8080).
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
CACHE="${VELMORA_WEB_CACHE:-$HOME/.cache/velmora-web}"
JOBS="${JOBS:-$(nproc)}"
MODE=build
for arg in "$@"; do
  case "$arg" in
    --serve) MODE=serve ;;
    --libs) MODE=libs ;;
    *) echo "build-web: unknown option $arg (--serve, --libs)" >&2; exit 2 ;;
  esac
done

say() { echo "build-web: $*"; }
now() { date +%s; }
T0=$(now)

# --- 1. Debian packages: emscripten and the tools to unpack source packages ----------------------
"$ROOT/scripts/install-deps.sh" --web

# Debian's emscripten runs its JavaScript optimizer with the node on PATH; when that node is not
# Debian's own it does not look in Debian's module folder for acorn.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
EM_TOOLCHAIN=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake

# --- 2. Source packages through a private apt set-up -----------------------------------------------
APT_DIR="$CACHE/apt"
mkdir -p "$APT_DIR/state/lists/partial" "$APT_DIR/cache/archives/partial" "$APT_DIR/parts"

mirror="${VELMORA_WEB_MIRROR:-}"
if [ -z "$mirror" ]; then
  # The first Debian archive the machine's own sources name (deb822 or one-line style).
  mirror=$( { grep -hs '^URIs:' /etc/apt/sources.list.d/*.sources | awk '{print $2}';
              grep -hs '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list |
                sed -E 's/^deb +(\[[^]]*\] +)?//' | awk '{print $1}'; } |
            grep -E '/debian/?$' | head -n1 || true)
  mirror="${mirror:-http://deb.debian.org/debian}"
fi
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] ${mirror%/} bookworm main" \
  > "$APT_DIR/sources.list"
APT_OPTS=(-o "Dir::Etc::SourceList=$APT_DIR/sources.list" -o "Dir::Etc::SourceParts=$APT_DIR/parts"
          -o "Dir::State=$APT_DIR/state" -o "Dir::Cache=$APT_DIR/cache"
          -o "APT::Sandbox::User=$(id -un)" -o "Acquire::Languages=none")

# Source package -> what it gives the game.
SOURCES=(zlib libpng1.6 freetype sqlite3 box2d libsdl2 libsdl2-ttf libsdl2-image libsdl2-mixer)

say "source index from $mirror (private apt state in $APT_DIR)"
apt-get "${APT_OPTS[@]}" -qq update
declare -A VERSION
for pkg in "${SOURCES[@]}"; do
  VERSION[$pkg]=$(apt-cache "${APT_OPTS[@]}" showsrc "$pkg" | awk -v p="$pkg" '
    /^Package:/ {cur=$2} /^Version:/ && cur==p {print $2; exit}')
  [ -n "${VERSION[$pkg]}" ] || { echo "build-web: no source package $pkg on $mirror" >&2; exit 1; }
done

# The cache key: every source version, the compiler, and this script's recipe below.
recipe=$(sed -n '/^# --- recipe begins/,/^# --- recipe ends/p' "$0")
key=$( { for pkg in "${SOURCES[@]}"; do echo "$pkg=${VERSION[$pkg]}"; done; emcc --version | head -n1;
         echo "$recipe"; } | sha256sum | cut -c1-16)
PREFIX="$CACHE/libs-$key"

# --- recipe begins (a change here builds the libraries again) --------------------------------------
LIB_CFLAGS="-O2 -DNDEBUG"
emcmake_lib() {  # emcmake_lib SRC_DIR [cmake options...]: configure, build and install one library
  local src="$1"; shift
  local build="$WORK/build-$(basename "$src")"
  emcmake cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="$LIB_CFLAGS" -DCMAKE_CXX_FLAGS_RELEASE="$LIB_CFLAGS" \
    -DCMAKE_INSTALL_PREFIX="$STAGE" -DCMAKE_PREFIX_PATH="$STAGE" -DCMAKE_FIND_ROOT_PATH="$STAGE" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POLICY_DEFAULT_CMP0074=NEW "$@" > "$build.log" 2>&1 ||
    { tail -n 40 "$build.log"; echo "build-web: configuring $(basename "$src") failed (log: $build.log)" >&2; exit 1; }
  cmake --build "$build" -j"$JOBS" >> "$build.log" 2>&1 &&
    cmake --install "$build" >> "$build.log" 2>&1 ||
    { tail -n 40 "$build.log"; echo "build-web: building $(basename "$src") failed (log: $build.log)" >&2; exit 1; }
}
plain_lib() {  # plain_lib NAME SRC_DIR FLAGS FILES...: a library that needs no configure step
  local name="$1" src="$2" flags="$3"; shift 3
  local out="$WORK/obj-$name"; mkdir -p "$out"
  local objs=() f
  for f in "$@"; do objs+=("$out/$(basename "$f" .c).o"); done
  for f in "$@"; do echo "$src/$f $out/$(basename "$f" .c).o"; done |
    xargs -P "$JOBS" -n2 sh -c "emcc $LIB_CFLAGS $flags -I'$src' -c \"\$0\" -o \"\$1\""
  emar rcs "$STAGE/lib/lib$name.a" "${objs[@]}"
}
build_libs() {
  mkdir -p "$STAGE/include" "$STAGE/lib"

  say "zlib ${VERSION[zlib]}"
  local z; z=$(src_dir zlib)
  plain_lib z "$z" "-DHAVE_UNISTD_H -DHAVE_STDARG_H" adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c gzread.c gzwrite.c \
    infback.c inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c
  cp "$z/zlib.h" "$z/zconf.h" "$STAGE/include/"

  say "libpng ${VERSION[libpng1.6]}"
  local p; p=$(src_dir libpng1.6)
  cp "$p/scripts/pnglibconf.h.prebuilt" "$p/pnglibconf.h"
  plain_lib png16 "$p" "-I$STAGE/include" png.c pngerror.c pngget.c pngmem.c pngpread.c pngread.c \
    pngrio.c pngrtran.c pngrutil.c pngset.c pngtrans.c pngwio.c pngwrite.c pngwtran.c pngwutil.c
  ln -sf libpng16.a "$STAGE/lib/libpng.a"
  cp "$p/png.h" "$p/pngconf.h" "$p/pnglibconf.h" "$STAGE/include/"

  say "FreeType ${VERSION[freetype]}"
  emcmake_lib "$(src_dir freetype)" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON

  say "SQLite ${VERSION[sqlite3]}"
  build_sqlite "$(src_dir sqlite3)"

  say "Box2D ${VERSION[box2d]}"
  emcmake_lib "$(src_dir box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF

  say "SDL2 ${VERSION[libsdl2]} (its configure step takes a few minutes)"
  emcmake_lib "$(src_dir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF

  say "SDL2_ttf ${VERSION[libsdl2-ttf]}"
  emcmake_lib "$(src_dir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
    -DFREETYPE_INCLUDE_DIRS="$STAGE/include/freetype2" -DFREETYPE_LIBRARY="$STAGE/lib/libfreetype.a"

  say "SDL2_image ${VERSION[libsdl2-image]} (PNG through libpng)"
  emcmake_lib "$(src_dir libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DPNG_PNG_INCLUDE_DIR="$STAGE/include" -DPNG_LIBRARY="$STAGE/lib/libpng16.a" \
    -DZLIB_INCLUDE_DIR="$STAGE/include" -DZLIB_LIBRARY="$STAGE/lib/libz.a"

  say "SDL2_mixer ${VERSION[libsdl2-mixer]} (WAVE only: the game makes its own sounds)"
  emcmake_lib "$(src_dir libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON
}
build_sqlite() {  # the amalgamation is made from the full source tree with the host's compiler and tclsh
  local s="$1"
  if [ ! -f "$s/sqlite3.c" ]; then
    (cd "$s" && mkdir -p host && cd host && ../configure --disable-tcl > ../host.log 2>&1 &&
       make -j"$JOBS" sqlite3.c >> ../host.log 2>&1 && cp sqlite3.c sqlite3.h ..) ||
      { tail -n 30 "$s/host.log"; echo "build-web: making the SQLite amalgamation failed" >&2; exit 1; }
  fi
  # One thread, and no shared memory in the browser's file system, so no WAL: the store keeps
  # SQLite's rollback journal (journal_mode=DELETE), which needs only plain files.
  plain_lib sqlite3 "$s" "-DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_WAL -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0" sqlite3.c
  cp "$s/sqlite3.h" "$STAGE/include/"
}
# --- recipe ends -------------------------------------------------------------------------------------

src_dir() {  # the unpacked source tree of a package at the version above
  local pkg="$1" v="${VERSION[$1]}"
  v="${v#*:}"; v="${v%-*}"; v="${v%.dfsg*}"; v="${v%+dfsg*}"; v="${v%~dfsg*}"
  local d; d=$(find "$SRC" -maxdepth 1 -mindepth 1 -type d -name "${pkg}-${v}*" | head -n1)
  [ -n "$d" ] || { echo "build-web: no unpacked source for $pkg ($v) in $SRC" >&2; exit 1; }
  echo "$d"
}

if [ -f "$PREFIX/.complete" ]; then
  say "libraries from the cache: $PREFIX"
else
  WORK="$CACHE/work-$key"; SRC="$WORK/src"; STAGE="$PREFIX.partial"
  rm -rf "$CACHE"/work-* "$CACHE"/libs-*.partial; mkdir -p "$SRC"  # what an interrupted build left
  say "fetching sources: ${SOURCES[*]}"
  for pkg in "${SOURCES[@]}"; do
    (cd "$SRC" && apt-get "${APT_OPTS[@]}" -qq source "$pkg=${VERSION[$pkg]}" > "$SRC/$pkg.log" 2>&1) ||
      { tail -n 20 "$SRC/$pkg.log"; echo "build-web: apt-get source $pkg failed" >&2; exit 1; }
  done
  T1=$(now)
  build_libs
  # The packages' CMake and pkg-config files name the folder they were installed to.
  grep -rlF --include="*.cmake" --include="*.pc" "$STAGE" "$STAGE/lib" | xargs -r sed -i "s|$STAGE|$PREFIX|g"
  touch "$STAGE/.complete"
  rm -rf "$PREFIX"; mv "$STAGE" "$PREFIX"
  rm -rf "$WORK"
  say "libraries built in $(( $(now) - T1 )) s: $PREFIX"
fi
ln -sfn "libs-$key" "$CACHE/current"
[ "$MODE" = libs ] && exit 0

# --- 3. The game -------------------------------------------------------------------------------------
T2=$(now)
cd "$ROOT"
cmake --preset web -DVELMORA_WEB_LIBS="$PREFIX" > /dev/null
cmake --build --preset web -j"$JOBS"
say "game built in $(( $(now) - T2 )) s (whole run $(( $(now) - T0 )) s): $ROOT/build/web/velmora.html"

if [ "$MODE" = serve ]; then
  PORT="${PORT:-8080}"
  say "serving on http://127.0.0.1:$PORT/velmora.html (Ctrl-C stops)"
  exec python3 -m http.server "$PORT" --bind 127.0.0.1 --directory "$ROOT/build/web"
fi
