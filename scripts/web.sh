#!/usr/bin/env bash
# Builds the browser version of the game into build/web: longhaul.html, .js, .wasm and .data
# (the assets and fonts, preloaded). SDL2, Bullet and SQLite are built with emscripten from the
# Debian source packages, fetched and built once into build/web-deps (never committed).
# Serve it with ./scripts/web-serve.sh and open it from a phone on the same network.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
deps=$root/build/web-deps
prefix=$deps/prefix
jobs=${WEB_JOBS:-3}

./scripts/web-deps.sh
# emscripten's JavaScript tools find their node modules here when run offline.
export NODE_PATH=/usr/share/nodejs
mkdir -p "$deps/src" "$prefix"

# apt-get source unpacks NAME-VERSION next to the download; the newest one is used.
fetch_source() {
  local package=$1 pattern=$2
  if ! compgen -G "$deps/src/$pattern" >/dev/null; then
    (cd "$deps/src" && apt-get source -qq "$package" >/dev/null 2>&1)
  fi
  compgen -G "$deps/src/$pattern" | sort | tail -1
}

build_sdl() {
  [ -f "$prefix/lib/libSDL2.a" ] && return
  local source
  source=$(fetch_source libsdl2 'libsdl2-2*+dfsg')
  # Without threads: the game's loop runs on the browser's frame callback.
  emcmake cmake -S "$source" -B "$deps/sdl2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF >/dev/null
  cmake --build "$deps/sdl2" -j "$jobs" >/dev/null
  cmake --install "$deps/sdl2" >/dev/null
}

build_bullet() {
  [ -f "$prefix/lib/libBulletDynamics.a" ] && return
  local source
  source=$(fetch_source bullet 'bullet-3*')
  # Single precision, as the desktop's libbullet-dev.
  emcmake cmake -S "$source" -B "$deps/bullet" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF \
    -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
    -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF >/dev/null
  cmake --build "$deps/bullet" -j "$jobs" >/dev/null
  cmake --install "$deps/bullet" >/dev/null
}

build_sqlite() {
  [ -f "$prefix/lib/libsqlite3.a" ] && return
  local source
  source=$(fetch_source sqlite3 'sqlite3-3*')
  # The source tree makes its single-file form with host tools (tclsh); emcc compiles that.
  mkdir -p "$deps/sqlite"
  (cd "$deps/sqlite" && "$source/configure" --quiet >/dev/null && make -s sqlite3.c >/dev/null)
  emcc -O2 -c "$deps/sqlite/sqlite3.c" -o "$deps/sqlite/sqlite3.o" -DSQLITE_THREADSAFE=0 \
    -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0
  emar rcs "$prefix/lib/libsqlite3.a" "$deps/sqlite/sqlite3.o"
  mkdir -p "$prefix/include" "$prefix/lib/pkgconfig"
  cp "$deps/sqlite/sqlite3.h" "$source/src/sqlite3ext.h" "$prefix/include/" 2>/dev/null ||
    cp "$deps/sqlite/sqlite3.h" "$prefix/include/"
  printf 'prefix=%s\nlibdir=${prefix}/lib\nincludedir=${prefix}/include\n\nName: SQLite\nDescription: SQL database engine\nVersion: %s\nLibs: -L${libdir} -lsqlite3\nCflags: -I${includedir}\n' \
    "$prefix" "$(cat "$source/VERSION")" >"$prefix/lib/pkgconfig/sqlite3.pc"
}

# Header-only libraries come from the machine's Debian packages, copied so that the compiler
# never sees the host's other headers.
copy_headers() {
  mkdir -p "$prefix/include"
  for folder in glm nlohmann stb; do
    [ -d "$prefix/include/$folder" ] || cp -r "/usr/include/$folder" "$prefix/include/"
  done
}

build_sdl
build_bullet
build_sqlite
copy_headers
[ "${1:-}" = "--deps" ] && exit 0

export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig
export PKG_CONFIG_PATH=
cmake --preset web >/dev/null
start=$(date +%s)
cmake --build --preset web -- -j "$jobs"
echo "built in $(($(date +%s) - start)) s"

out=$root/build/web
cp web/longhaul.html "$out/"
cp web/longhaul-page.js "$out/"
total=0
for file in longhaul.html longhaul-page.js longhaul.js longhaul.wasm longhaul.data; do
  bytes=$(stat -c %s "$out/$file")
  gz=$(gzip -9 -c "$out/$file" | wc -c)
  total=$((total + gz))
  printf '%-18s %9d bytes (%d gzipped)\n' "$file" "$bytes" "$gz"
done
awk -v total="$total" 'BEGIN { printf "download: %d bytes gzipped (%.1f MiB)\n", total, total / 1048576 }'
