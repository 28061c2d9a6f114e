#!/usr/bin/env bash
# Installs the Debian packages that Harvel and its tests need; packages already present are left alone.
set -euo pipefail
pkgs=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  qt6-webengine-dev qt6-webengine-dev-tools libqt6webenginecore6-bin qt6-pdf-dev
  libsqlite3-dev libmspack-dev libcurl4-openssl-dev libsodium-dev
  gcab binutils
  libgtest-dev clang
  poppler-utils python3 python3-pyftpdlib cabextract sqlite3
  fonts-dejavu-core
)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi
