#!/usr/bin/env bash
# Installs a built tree into a temporary prefix and builds two small hosts against it, one
# with find_package(VeskClientCmn), one with pkg-config; both run without LD_LIBRARY_PATH from
# a copy of the prefix moved elsewhere. Then checks that a build without the host stand-ins
# installs none of them. Usage: check-package.sh <build tree> [extra compiler flags]
set -euo pipefail
cd "$(dirname "$0")/.."
tree=$1
flags=${2:-}
work=$(mktemp -d /tmp/vesk-package-XXXXXX)
trap 'rm -rf "$work"' EXIT
unset LD_LIBRARY_PATH

cmake --install "$tree" --prefix "$work/prefix" >/dev/null
include=$work/prefix/include/vesk
lib=$(dirname "$(find "$work/prefix" -name 'libvesk_client_cmn.so' | head -1)")
fail() { echo "package check: $*" >&2; exit 1; }

# What is installed: no internal header, none that includes libcurl's, the SOAP headers apart.
for internal in cmn/HttpURLConnection.h cmn/FileLock.h cmn/FileHandles.h cmn/TextUtil.h cmn/VeskLog.h \
  conn/SpConfigParser.h; do
  [ ! -e "$include/$internal" ] || fail "internal header $internal installed"
done
[ ! -d "$include/cmn/internal" ] || fail "internal folder installed"
! grep -rl 'curl/curl.h' "$include" || fail "an installed header includes curl/curl.h"
[ -e "$include/soap/soapH.h" ] && [ ! -e "$include/soapH.h" ] || fail "SOAP headers not in their own folder"
for library in vesk_client_cmn vesk_soap vesk_host; do
  readelf -d "$lib/lib$library.so" | grep -q 'R.*PATH.*\[\$ORIGIN\]' || fail "lib$library.so has no \$ORIGIN run path"
done

# Every installed header compiles on its own include paths; each host runs from a moved prefix.
(cd "$include" && find cmn conn -name '*.h' | sort | sed 's/.*/#include "&"/') >"$work/AllHeaders.cpp"
cmake -S tests/consumer -B "$work/cmake-consumer" -DCMAKE_PREFIX_PATH="$work/prefix" \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_BUILD_RPATH="\$ORIGIN/../lib" -DCMAKE_SKIP_BUILD_RPATH=OFF >/dev/null
cmake --build "$work/cmake-consumer" >/dev/null
export PKG_CONFIG_PATH=$lib/pkgconfig
read -r -a pc_flags <<<"$(pkg-config --cflags --libs vesk_client_cmn)"
# shellcheck disable=SC2086
g++ -std=c++17 $flags -fsyntax-only "${pc_flags[@]}" "$work/AllHeaders.cpp"
mkdir -p "$work/prefix/bin"
# shellcheck disable=SC2086
g++ -std=c++17 $flags -o "$work/prefix/bin/pc-consumer" tests/consumer/Consumer.cpp -Wl,--as-needed \
  "${pc_flags[@]}" -Wl,-rpath,'$ORIGIN/../lib'
cp "$work/cmake-consumer/vesk_consumer" "$work/prefix/bin/cmake-consumer"
mv "$work/prefix" "$work/moved"
"$work/moved/bin/cmake-consumer"
"$work/moved/bin/pc-consumer"

# Without the stand-ins: the host brings its own log class and functions.
cmake -S . -B "$work/no-standins" -DCMAKE_BUILD_TYPE=Release -DVESK_BUILD_TESTS=OFF -DVESK_HOST_STANDINS=OFF >/dev/null
cmake --build "$work/no-standins" -j "${VESK_JOBS:-$(nproc)}" >/dev/null
cmake --install "$work/no-standins" --prefix "$work/bare" >/dev/null
[ -z "$(find "$work/bare" -name 'libvesk_host*' -o -name 'Log.h' -o -name 'HostProcess.h')" ] ||
  fail "stand-ins installed though switched off"
! grep -rl 'vesk_host' "$work/bare" --include='*.cmake' --include='*.pc' || fail "stand-ins named in the package files"
echo "package check passed"
