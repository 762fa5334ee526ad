#!/usr/bin/env bash
# Installs, as root, the Debian packages the build, the tests and the example host need.
set -euo pipefail
packages=(
  cmake g++ make pkg-config
  libcurl4-openssl-dev zlib1g-dev libssl-dev openssl
  gsoap libgsoap-dev
  libgtest-dev libgmock-dev
  tinyproxy util-linux iproute2 tzdata
  python3 default-jdk-headless
  libbenchmark-dev libxml2-utils curl netcat-openbsd
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  echo "missing packages: ${missing[*]} (run this script as root)" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
