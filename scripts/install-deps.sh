#!/usr/bin/env bash
# Installs, as root, the Debian packages that are missing. "example" (the default): what the
# library and the example host need to build and run (its local provider makes certificates
# with openssl and starts tinyproxy). "test": that and what the tests, the benchmarks and the
# format check need. The proxy that the example and the tests start themselves is kept from
# running as a system daemon.
set -euo pipefail
set_name=${1:-example}
packages=(
  cmake g++ make pkg-config
  libcurl4-openssl-dev zlib1g-dev libssl-dev
  gsoap libgsoap-dev
  openssl tinyproxy
)
if [ "$set_name" = test ]; then
  packages+=(
    libgtest-dev libgmock-dev
    util-linux iproute2 tzdata
    python3 default-jdk-headless
    libbenchmark-dev libxml2-utils libxml2-dev curl clang-format netcat-openbsd
    clang libclang-rt-14-dev
  )
elif [ "$set_name" != example ]; then
  echo "usage: $0 [example|test]" >&2
  exit 2
fi

# Debian's tinyproxy package starts and enables a daemon; the tests start their own.
keep_proxy_daemon_off() {
  dpkg-query -W -f='${Status}' tinyproxy 2>/dev/null | grep -q 'install ok installed' || return 0
  if [ -d /run/systemd/system ]; then
    systemctl stop tinyproxy >/dev/null 2>&1 || true
  elif [ -x /etc/init.d/tinyproxy ]; then
    /etc/init.d/tinyproxy stop >/dev/null 2>&1 || true
  fi
  systemctl disable tinyproxy >/dev/null 2>&1 || true
  update-rc.d tinyproxy disable >/dev/null 2>&1 || true
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "missing packages: ${missing[*]} (run this script as root)" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  # No service starts while packages install (policy-rc.d 101: action forbidden).
  policy=/usr/sbin/policy-rc.d
  if [ ! -e "$policy" ]; then
    printf '#!/bin/sh\nexit 101\n' >"$policy"
    chmod 755 "$policy"
    trap 'rm -f "$policy"' EXIT
  fi
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if [ "$(id -u)" -eq 0 ]; then
  keep_proxy_daemon_off
fi
