#!/usr/bin/env bash
# Installs the Debian packages that Harvel and its tests need, and the two
# decimal-comma locales the tests run under; what is already present is left alone.
set -euo pipefail
pkgs=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  qt6-webengine-dev qt6-webengine-dev-tools libqt6webenginecore6-bin qt6-pdf-dev
  libsqlite3-dev libmspack-dev libcurl4-openssl-dev libsodium-dev
  gcab binutils
  libgtest-dev clang
  poppler-utils python3 python3-pyftpdlib cabextract sqlite3
  fonts-dejavu-core fonts-liberation
  locales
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

# Swedish and German write numbers with a decimal comma: the tests check
# that no number text of either program follows the desktop's language.
missing_locales=()
for l in sv_SE de_DE; do
  locale -a 2>/dev/null | grep -qix "$l\.utf-\?8" || missing_locales+=("$l")
done
if [ ${#missing_locales[@]} -gt 0 ]; then
  for l in "${missing_locales[@]}"; do
    sed -i "s/^# *\($l\.UTF-8 UTF-8\)\$/\1/" /etc/locale.gen
    grep -qx "$l.UTF-8 UTF-8" /etc/locale.gen || echo "$l.UTF-8 UTF-8" >> /etc/locale.gen
  done
  locale-gen --keep-existing
  for l in "${missing_locales[@]}"; do
    locale -a | grep -qix "$l\.utf-\?8" || { echo "deps: the locale $l.UTF-8 could not be made" >&2; exit 1; }
  done
fi
