#!/usr/bin/env bash
# Builds FreeType, HarfBuzz, FriBidi and pugixml for the web (Emscripten) from Debian's source
# packages, into a prefix the `web` preset finds them in (default build/web-deps). A prefix that
# already holds the libraries built from the same source versions is kept as it is, so a CI run
# builds them once. Sources come from `apt-get source`; a deb-src entry matching the system's
# Debian archive is added when there is none.
#
#     scripts/build-web-deps.sh [PREFIX]
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
prefix="$(realpath -m "${1:-$root/build/web-deps}")"
packages=(freetype harfbuzz fribidi pugixml)
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

have_sources() { apt-cache showsrc freetype >/dev/null 2>&1 && apt-cache showsrc freetype | grep -q '^Package:'; }
if ! have_sources; then
    # The binary entries of the system, repeated as deb-src (the deb822 and the one-line forms).
    list=/etc/apt/sources.list.d/lanedash-deb-src.sources
    : | $sudo tee "$list" >/dev/null
    for f in /etc/apt/sources.list.d/*.sources; do
        [ "$f" = "$list" ] && continue
        [ -f "$f" ] || continue
        sed -e 's/^Types: deb$/Types: deb-src/' "$f" | $sudo tee -a "$list" >/dev/null
        echo | $sudo tee -a "$list" >/dev/null
    done
    if [ -f /etc/apt/sources.list ]; then
        grep -E '^deb ' /etc/apt/sources.list | grep -E 'debian|ubuntu' | sed 's/^deb /deb-src /' |
            $sudo tee /etc/apt/sources.list.d/lanedash-deb-src.list >/dev/null || true
    fi
    $sudo apt-get update -qq
fi

# The version of every source package, so that a new Debian upload rebuilds the prefix.
# The recipe's own version: raise it when this script builds something new.
versions="recipe=2 "
for p in "${packages[@]}"; do
    v="$(apt-cache showsrc "$p" | awk '/^Version:/ {print $2; exit}')"
    versions+="$p=$v "
done
stamp="$prefix/.built-from"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$versions" ]; then
    echo "web libraries up to date in $prefix"
    exit 0
fi

work="$prefix/src"
rm -rf "$prefix"
mkdir -p "$work" "$prefix/lib" "$prefix/include"
cd "$work"
for p in "${packages[@]}"; do
    apt-get source -qq "$p" >/dev/null 2>&1 || apt-get source "$p"
done
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
cflags="-O2 -w"

# FreeType: only what the game's fonts need (TrueType/OpenType outlines), no compression or PNG.
ft="$(find . -maxdepth 1 -type d -name 'freetype-*' | head -1)"
emcmake cmake -S "$ft" -B build-freetype -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_C_FLAGS="$cflags" \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON >/dev/null
cmake --build build-freetype -j "$jobs" >/dev/null
cmake --install build-freetype >/dev/null

# HarfBuzz: its single-file build, with its own Unicode tables (no GLib, ICU or FreeType).
hb="$(find . -maxdepth 1 -type d -name 'harfbuzz-*' | head -1)"
em++ $cflags -std=c++11 -fno-exceptions -fno-rtti -DHB_NO_MT -c "$hb/src/harfbuzz.cc" -o harfbuzz.o
emar rcs "$prefix/lib/libharfbuzz.a" harfbuzz.o
mkdir -p "$prefix/include/harfbuzz"
cp "$hb"/src/hb.h "$hb"/src/hb-*.h "$prefix/include/harfbuzz/"
rm -f "$prefix"/include/harfbuzz/hb-ft.h "$prefix"/include/harfbuzz/hb-glib.h \
    "$prefix"/include/harfbuzz/hb-icu.h "$prefix"/include/harfbuzz/hb-gobject*.h

# FriBidi: its generated tables come with the sources; the library is the C files of lib/.
fb="$(find . -maxdepth 1 -type d -name 'fribidi-*' | head -1)"
fbv="$(grep -o "version *: *'[0-9.]*'" "$fb/meson.build" | head -1 | grep -o '[0-9.]*[0-9]')"
IFS=. read -r fbmaj fbmin fbmic <<<"$fbv"
sed -e "s/@PACKAGE@/fribidi/; s/@PACKAGE_NAME@/GNU FriBidi/; s/@PACKAGE_BUGREPORT@//" \
    -e "s/@FRIBIDI_VERSION@/$fbv/; s/@FRIBIDI_MAJOR_VERSION@/$fbmaj/; s/@FRIBIDI_MINOR_VERSION@/$fbmin/" \
    -e "s/@FRIBIDI_MICRO_VERSION@/$fbmic/; s/@FRIBIDI_INTERFACE_VERSION@/4/g; s/@SIZEOF_INT@/4/" \
    -e "s/@FRIBIDI_MSVC_BUILD_PLACEHOLDER@//" "$fb/lib/fribidi-config.h.in" >"$fb/lib/fribidi-config.h"
mkdir -p fribidi-obj "$prefix/include/fribidi"
for c in "$fb"/lib/*.c; do
    emcc $cflags -DHAVE_STDLIB_H=1 -DHAVE_STRING_H=1 -DHAVE_STRINGIZE=1 -DSTDC_HEADERS=1 \
        -I"$fb/lib" -c "$c" -o "fribidi-obj/$(basename "$c" .c).o"
done
emar rcs "$prefix/lib/libfribidi.a" fribidi-obj/*.o
cp "$fb"/lib/fribidi*.h "$prefix/include/fribidi/"

# pugixml: one source file.
px="$(find . -maxdepth 1 -type d -name 'pugixml-*' | head -1)"
em++ $cflags -std=c++11 -c "$px/src/pugixml.cpp" -o pugixml.o
emar rcs "$prefix/lib/libpugixml.a" pugixml.o
cp "$px"/src/pugixml.hpp "$px"/src/pugiconfig.hpp "$prefix/include/"

# What CMake looks for: pkg-config files, a pugixml package, and the header-only libraries
# (nlohmann-json, stb) copied from the system's own packages so that no host folder such as
# /usr/include reaches the web compiler.
mkdir -p "$prefix/lib/cmake/pugixml" "$prefix/share/cmake"
cat >"$prefix/lib/cmake/pugixml/pugixml-config.cmake" <<CFG
if(NOT TARGET pugixml::pugixml)
    add_library(pugixml::pugixml STATIC IMPORTED)
    set_target_properties(pugixml::pugixml PROPERTIES IMPORTED_LOCATION "$prefix/lib/libpugixml.a"
        INTERFACE_INCLUDE_DIRECTORIES "$prefix/include")
endif()
CFG
pc() { # name version cflags libs
    printf 'Name: %s\nDescription: %s for the web\nVersion: %s\nCflags: %s\nLibs: %s\n' "$1" "$1" "$2" "$3" "$4" \
        >"$prefix/lib/pkgconfig/$1.pc"
}
pc harfbuzz "$(basename "$hb" | sed 's/harfbuzz-//; s/+.*//')" "-I$prefix/include/harfbuzz" "-L$prefix/lib -lharfbuzz"
pc fribidi "$fbv" "-I$prefix/include/fribidi" "-L$prefix/lib -lfribidi"
pc stb 0.0 "-I$prefix/include/stb -I$prefix/include" "-L$prefix/lib -lstb"
cp -r /usr/include/nlohmann "$prefix/include/"
cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
mkdir -p "$prefix/include/stb"
cp /usr/include/stb/*.h "$prefix/include/stb/"
# What Debian's libstb holds for us: the image reader and writer.
printf '#define STB_IMAGE_IMPLEMENTATION\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image.h>\n#include <stb_image_write.h>\n' >stb.c
emcc $cflags -I"$prefix/include/stb" -c stb.c -o stb.o
emar rcs "$prefix/lib/libstb.a" stb.o

echo -n "$versions" > "$stamp"
echo "web libraries built in $prefix"
