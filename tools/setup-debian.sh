#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing the game need.
# Does nothing when they are all present; uses sudo only when not root.
set -euo pipefail
packages=(
  g++ make cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev-tools qt6-translations-l10n qt6-qpa-plugins
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation
  xvfb xauth xdotool x11-utils openbox
  weston qt6-wayland
  wfrench
  hunspell
  hunspell-fr
  clang libclang-rt-14-dev
  appstream desktop-file-utils dpkg-dev file
  libcanberra-dev
  libcanberra-pulse
  sound-theme-freedesktop
  pulseaudio
  pulseaudio-utils
  at-spi2-core
  python3-pyatspi
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
