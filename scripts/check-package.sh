#!/usr/bin/env bash
# Installs a built tree into a temporary prefix and builds against it: a program generated from
# the installed headers that refers to every function and static member they declare (it must
# link and load), and two small hosts, one with find_package(VeskClientCmn) (declaring C++14),
# one with pkg-config; both run without LD_LIBRARY_PATH from a copy of the prefix moved
# elsewhere. Checks that the CMake package reports a missing gSOAP to a quiet consumer. Then
# builds the library without the host stand-ins, against the headers of a host with its own
# logging class and trace-file buffer (tests/consumer/host-platform) and without a run path, as a
# distribution would, and runs that host. Usage: check-package.sh <build tree> [extra compiler flags]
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
  conn/SpConfigParser.h conn/HttpConnect.h; do
  [ ! -e "$include/$internal" ] || fail "internal header $internal installed"
done
[ ! -d "$include/cmn/internal" ] || fail "internal folder installed"
! grep -rl 'curl/curl.h' "$include" || fail "an installed header includes curl/curl.h"
[ -e "$include/soap/soapH.h" ] && [ ! -e "$include/soapH.h" ] || fail "SOAP headers not in their own folder"
for library in vesk_client_cmn vesk_soap vesk_host; do
  readelf -d "$lib/lib$library.so" | grep -q 'R.*PATH.*\[\$ORIGIN\]' || fail "lib$library.so has no \$ORIGIN run path"
done

# Every installed header compiles on its own include paths, and all they declare links; each
# host runs from a moved prefix.
export PKG_CONFIG_PATH=$lib/pkgconfig
pkg-config --print-requires vesk_client_cmn | grep -qx 'gsoapssl++' || fail "gsoapssl++ is not a public requirement"
read -r -a pc_flags <<<"$(pkg-config --cflags --libs vesk_client_cmn)"
read -r -a pc_cflags <<<"$(pkg-config --cflags vesk_client_cmn)"
python3 scripts/interface-references.py "$include" "$work/References.cpp" "${pc_cflags[@]}"
# shellcheck disable=SC2086
g++ -std=c++17 $flags -fPIC -o "$work/references" "$work/References.cpp" "${pc_flags[@]}" -Wl,-rpath,"$lib"
"$work/references"
cmake -S tests/consumer -B "$work/cmake-consumer" -DCMAKE_PREFIX_PATH="$work/prefix" \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_BUILD_RPATH="\$ORIGIN/../lib" -DCMAKE_SKIP_BUILD_RPATH=OFF >/dev/null
cmake --build "$work/cmake-consumer" >/dev/null
mkdir -p "$work/prefix/bin"
# shellcheck disable=SC2086
g++ -std=c++17 $flags -o "$work/prefix/bin/pc-consumer" tests/consumer/Consumer.cpp -Wl,--as-needed \
  "${pc_flags[@]}" -Wl,-rpath,'$ORIGIN/../lib'
cp "$work/cmake-consumer/vesk_consumer" "$work/prefix/bin/cmake-consumer"
mv "$work/prefix" "$work/moved"
"$work/moved/bin/cmake-consumer"
"$work/moved/bin/pc-consumer"

# Asked for quietly where pkg-config finds no gSOAP, the package is not found, with the reason,
# and the consumer's configure goes on.
mkdir -p "$work/quiet" "$work/no-pc"
printf '%s\n' 'cmake_minimum_required(VERSION 3.20)' 'project(vesk_quiet_consumer LANGUAGES NONE)' \
  'find_package(VeskClientCmn QUIET)' \
  'if(VeskClientCmn_FOUND OR NOT VeskClientCmn_NOT_FOUND_MESSAGE MATCHES "gsoapssl")' \
  '  message(FATAL_ERROR "found: ${VeskClientCmn_FOUND}; ${VeskClientCmn_NOT_FOUND_MESSAGE}")' \
  'endif()' >"$work/quiet/CMakeLists.txt"
PKG_CONFIG_LIBDIR=$work/no-pc PKG_CONFIG_PATH='' cmake -S "$work/quiet" -B "$work/quiet/build" \
  -DCMAKE_PREFIX_PATH="$work/moved" >"$work/quiet.log" 2>&1 || { cat "$work/quiet.log"; fail "quiet find_package"; }

# Without the stand-ins, against the other host's headers, without a run path.
cmake -S . -B "$work/no-standins" -DCMAKE_BUILD_TYPE=Release -DVESK_BUILD_TESTS=OFF -DVESK_HOST_STANDINS=OFF \
  -DVESK_HOST_INCLUDE_DIR="$PWD/tests/consumer/host-platform/include" -DVESK_INSTALL_RUNPATH=OFF >/dev/null
cmake --build "$work/no-standins" -j "${VESK_JOBS:-$(nproc)}" >/dev/null
cmake --install "$work/no-standins" --prefix "$work/bare" >/dev/null
[ -z "$(find "$work/bare" -name 'libvesk_host*' -o -name 'Log.h' -o -name 'HostProcess.h')" ] ||
  fail "stand-ins installed though switched off"
! grep -rl 'vesk_host' "$work/bare" --include='*.cmake' --include='*.pc' || fail "stand-ins named in the package files"
[ -z "$(find "$work/no-standins" -name 'vesk_example_host')" ] || fail "the example built without the stand-ins"
bare_lib=$(dirname "$(find "$work/bare" -name 'libvesk_client_cmn.so' | head -1)")
for library in vesk_client_cmn vesk_soap; do
  ! readelf -d "$bare_lib/lib$library.so" | grep -q 'R.*PATH' || fail "lib$library.so has a run path though switched off"
done
cmake -S tests/consumer/host-platform -B "$work/own-platform" -DCMAKE_PREFIX_PATH="$work/bare" \
  -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build "$work/own-platform" >/dev/null
LD_LIBRARY_PATH=$bare_lib "$work/own-platform/vesk_own_platform_host"
echo "package check passed"
