#!/usr/bin/env bash
# Builds the DXF library (dxflib) and the Excel workbook library
# (libxlsxwriter) for 64-bit Windows with MinGW-w64, as static libraries,
# from Debian's own source packages of the versions the host uses, into a
# cache folder outside the clone (as build_qt.sh does for Qt). zlib is
# Debian's MinGW-w64 build (libz-mingw-w64-dev); the workbook library's own
# copy of minizip is built in, so nothing but zlib is needed beside it.
#
#   packaging/windows/build_libs.sh            build when the cache lacks them
#   packaging/windows/build_libs.sh --prefix   print the folder it builds into
#
# The folder holds include/ (dxflib's headers in include/dxflib, as the
# host's package has them), lib/ and lib/pkgconfig/ (dxflib.pc,
# xlsxwriter.pc, for other builds); the CMake build is given it as
# -DVOSK_MINGW_LIBS=PREFIX and takes the static libraries from lib/.
# Its name carries the versions and a digest of this script and the
# toolchain file, so a changed recipe builds anew; only a finished build gets
# its stamp. Both libraries together take about a minute on two cores.
set -euo pipefail

DXFLIB_VERSION=3.26.4-1
XLSXWRITER_VERSION=1.1.4-2
HERE=$(cd "$(dirname "$0")" && pwd)
CACHE=${VOSK_CACHE:-$HOME/.cache/vosk}
RECIPE=$(cat "$HERE/build_libs.sh" "$HERE/../../cmake/mingw-w64-x86_64.cmake" | sha256sum | cut -c1-10)
PREFIX=$CACHE/libs-dxflib-${DXFLIB_VERSION%%-*}-xlsxwriter-${XLSXWRITER_VERSION%%-*}-mingw64-$RECIPE
JOBS=${JOBS:-2}

if [ "${1:-}" = --prefix ]; then echo "$PREFIX"; exit 0; fi
if [ -f "$PREFIX/.complete" ]; then echo "libraries for Windows: $PREFIX"; exit 0; fi

WORK=$CACHE/libs-work
mkdir -p "$WORK"
start=$(date +%s)

# Debian's sources through a list of their own: the machine's package lists
# stay as they are.
APT_DIR=$WORK/apt
mkdir -p "$APT_DIR/lists/partial" "$APT_DIR/cache/archives/partial"
cat > "$APT_DIR/sources.list" <<EOF
deb-src http://deb.debian.org/debian bookworm main
deb-src http://deb.debian.org/debian bookworm-updates main
deb-src http://deb.debian.org/debian-security bookworm-security main
EOF
APT=(apt-get -o "Dir::State::Lists=$APT_DIR/lists" -o "Dir::Etc::SourceList=$APT_DIR/sources.list"
     -o "Dir::Etc::SourceParts=$APT_DIR/none" -o "Dir::Cache=$APT_DIR/cache" -o "APT::Sandbox::User=root")

# The unpacked source of package $1 at version $2 in $WORK/$1.
fetch() {
  local package=$1 version=$2
  if [ -d "$WORK/$package" ]; then return; fi
  [ -n "${updated:-}" ] || { "${APT[@]}" update -qq; updated=1; }
  rm -rf "$WORK/src" && mkdir "$WORK/src"
  (cd "$WORK/src" && "${APT[@]}" source -qq "$package=$version")
  mv "$WORK/src/$package-${version%%-*}" "$WORK/$package"
  rm -rf "$WORK/src"
}
fetch dxflib "$DXFLIB_VERSION"
fetch libxlsxwriter "$XLSXWRITER_VERSION"

TRIPLET=x86_64-w64-mingw32
CXX=$TRIPLET-g++-posix
AR=$TRIPLET-ar
rm -rf "$PREFIX"
mkdir -p "$PREFIX/include/dxflib" "$PREFIX/lib/pkgconfig"

# dxflib is a handful of sources without a build of its own worth running
# for a static library: compiled directly, headers where the host's
# package puts them (include/dxflib).
DXF_OBJ=$WORK/dxflib-obj-$RECIPE
rm -rf "$DXF_OBJ" && mkdir -p "$DXF_OBJ"
for src in "$WORK"/dxflib/src/*.cpp; do
  "$CXX" -O2 -std=gnu++17 -w -c "$src" -o "$DXF_OBJ/$(basename "${src%.cpp}").o" &
  while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do wait -n; done
done
wait
"$AR" rcs "$PREFIX/lib/libdxflib.a" "$DXF_OBJ"/*.o
cp "$WORK"/dxflib/src/*.h "$PREFIX/include/dxflib/"
rm -rf "$DXF_OBJ"
cat > "$PREFIX/lib/pkgconfig/dxflib.pc" <<EOF
prefix=$PREFIX
Name: dxflib
Description: DXF reading and writing (static, MinGW-w64)
Version: ${DXFLIB_VERSION%%-*}
Libs: -L\${prefix}/lib -ldxflib
Cflags: -I\${prefix}/include/dxflib
EOF

# libxlsxwriter with its own CMake build: static, its bundled minizip,
# Debian's MinGW zlib.
XLSX_BUILD=$WORK/xlsxwriter-build-$RECIPE
rm -rf "$XLSX_BUILD"
cmake -S "$WORK/libxlsxwriter" -B "$XLSX_BUILD" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$HERE/../../cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
  -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF \
  -DUSE_SYSTEM_MINIZIP=OFF -DUSE_DTOA_LIBRARY=ON -DUSE_STANDARD_TMPFILE=OFF -DUSE_OPENSSL_MD5=OFF -DUSE_NO_MD5=OFF \
  -DZLIB_LIBRARY=/usr/$TRIPLET/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/$TRIPLET/include
cmake --build "$XLSX_BUILD" -j"$JOBS"
cmake --install "$XLSX_BUILD"
rm -rf "$XLSX_BUILD"
# The installed file names the host's paths of the build; this one names
# the static zlib it was built with.
cat > "$PREFIX/lib/pkgconfig/xlsxwriter.pc" <<EOF
prefix=$PREFIX
Name: xlsxwriter
Description: Excel workbook writing (static, MinGW-w64)
Version: ${XLSXWRITER_VERSION%%-*}
Libs: -L\${prefix}/lib -lxlsxwriter
Libs.private: /usr/$TRIPLET/lib/libz.a
Cflags: -I\${prefix}/include
EOF

echo "$(( $(date +%s) - start ))" > "$PREFIX/.build-seconds"
touch "$PREFIX/.complete"
echo "libraries for Windows built in $(( $(date +%s) - start )) s: $PREFIX"
