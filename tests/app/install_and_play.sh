#!/usr/bin/env bash
# The game installed as a player gets it: `cmake --install` to a prefix of its own, then a
# level's solution replay played by the installed program, which finds its data beside itself
# and never in the source tree. Then the Debian package: its files and its dependencies.
set -u
cmake=$1 cpack=$2 build=$3 config=$4
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "$*"; exit 1; }

prefix="$dir/prefix"
"$cmake" --install "$build" --prefix "$prefix" >"$dir/install.log" 2>&1 || { cat "$dir/install.log"; fail "cmake --install failed"; }
installed=(bin/velmora share/velmora/catalogue.json share/velmora/levels/save_people/01.json
           share/applications/io.velmora.Velmora.desktop share/metainfo/io.velmora.Velmora.metainfo.xml
           share/icons/hicolor/64x64/apps/velmora.png share/icons/hicolor/128x128/apps/velmora.png
           share/icons/hicolor/256x256/apps/velmora.png share/icons/hicolor/scalable/apps/velmora.svg
           share/man/man6/velmora.6.gz)
for file in "${installed[@]}"; do [ -e "$prefix/$file" ] || fail "not installed: $file"; done

velmora="$prefix/bin/velmora"
export XDG_DATA_HOME="$dir/home" XDG_CACHE_HOME="$dir/cache"
unset VELMORA_DATA
out=$("$velmora" --replay "$prefix/share/velmora/levels/save_people/01.solution.json" 2>/dev/null) ||
    fail "the installed program's replay did not end as recorded: $out"
grep -q '"outcome":"win"' <<<"$out" || fail "not a win: $out"
"$velmora" --headless --frames 60 --profile "$dir/own.sqlite" >/dev/null 2>&1 || fail "--headless --frames 60 failed"

# Without its data it says where it looked, in one line, and never falls back on the source tree.
mv "$prefix/share/velmora" "$dir/moved"
"$velmora" --headless --frames 1 --profile "$dir/own.sqlite" >"$dir/out" 2>&1
code=$?
[ "$code" -eq 1 ] || { cat "$dir/out"; fail "without data it exited $code, not 1"; }
grep -qF "no game data found (looked in $prefix/share/velmora)" "$dir/out" || { cat "$dir/out"; fail "no clear line"; }
[ "$(grep -c . "$dir/out")" -eq 1 ] || { cat "$dir/out"; fail "more than one line"; }
VELMORA_DATA="$dir/moved" "$velmora" --headless --frames 1 --profile "$dir/own.sqlite" >/dev/null 2>&1 || fail "VELMORA_DATA was not used"
mv "$dir/moved" "$prefix/share/velmora"

# The man page names every option of --help; the menu entry and the metainfo validate.
zcat "$prefix/share/man/man6/velmora.6.gz" >"$dir/velmora.6"
for flag in $("$velmora" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    grep -qF -- "${flag//-/\\-}" "$dir/velmora.6" || fail "the man page lacks $flag"
done
desktop-file-validate "$prefix/share/applications/io.velmora.Velmora.desktop" || fail "the desktop file does not validate"
appstreamcli validate --no-net "$prefix/share/metainfo/io.velmora.Velmora.metainfo.xml" >"$dir/appstream.log" 2>&1 ||
    { cat "$dir/appstream.log"; fail "the metainfo does not validate"; }

# The package.
"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$dir/package" >"$dir/cpack.log" 2>&1 || { cat "$dir/cpack.log"; fail "cpack failed"; }
deb=$(ls "$dir"/package/velmora_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "no velmora_*.deb was made"
dpkg-deb --info "$deb" >"$dir/info" || fail "dpkg-deb --info failed"
for want in "Package: velmora" "libsdl2-2.0-0" "libbox2d" "libsqlite3-0" "fonts-comic-neue" "fonts-dejavu-core"; do
    grep -qF "$want" "$dir/info" || { cat "$dir/info"; fail "the package's control lacks $want"; }
done
dpkg-deb --contents "$deb" >"$dir/contents" || fail "dpkg-deb --contents failed"
for file in ./usr/bin/velmora ./usr/share/velmora/catalogue.json ./usr/share/applications/io.velmora.Velmora.desktop \
            ./usr/share/icons/hicolor/256x256/apps/velmora.png ./usr/share/man/man6/velmora.6.gz; do
    grep -qF " $file" "$dir/contents" || fail "the package lacks $file"
done
if [ "$config" = Release ]; then
    size=$(stat -c %s "$deb")
    [ "$size" -le $((3 * 1024 * 1024)) ] || fail "the package is $size bytes, over 3 MiB"
fi
echo "1 passed, 0 failed"
