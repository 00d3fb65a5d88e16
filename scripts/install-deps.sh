#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need, only when missing.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config make git
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-charts-dev qt6-l10n-tools
  libsqlcipher-dev sqlcipher libxlsxwriter-dev zlib1g-dev qtkeychain-qt6-dev libssl-dev libicu-dev
  poppler-utils unzip
  libxtst-dev libx11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-nanum locales qt6-translations-l10n
  xvfb x11-utils  # a test reads the window titles under a virtual X server
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Tests check number formatting under a decimal-comma locale, and the print setup's fonts under a
# Korean locale, where the font list shows Korean names.
generate=()
for loc in de_DE ko_KR; do
  if ! locale -a 2>/dev/null | grep -qi "^${loc}\.utf8$"; then
    "${sudo_cmd[@]}" sed -i "s/^# *${loc}.UTF-8 UTF-8/${loc}.UTF-8 UTF-8/" /etc/locale.gen
    grep -q "^${loc}.UTF-8 UTF-8" /etc/locale.gen || echo "${loc}.UTF-8 UTF-8" | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
    generate+=("$loc")
  fi
done
if [ "${#generate[@]}" -gt 0 ]; then
  "${sudo_cmd[@]}" locale-gen >/dev/null
fi
