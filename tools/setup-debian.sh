#!/usr/bin/env bash
# Installs the Debian packages the game needs, on Debian 12 or 13 (the names are the same on both: none
# carries a version the release decides). Does nothing when they are all present; uses sudo only when
# not root.
#   tools/setup-debian.sh run    what building and running the game need
#   tools/setup-debian.sh deb    that, plus what making and checking the Debian package needs
#   tools/setup-debian.sh test   all that, plus what the tests, benchmarks and fuzzing need (default)
set -euo pipefail

# Building and running the game.
run_packages=(
  g++
  make
  cmake
  ninja-build
  qt6-base-dev
  qt6-base-dev-tools
  qt6-qpa-plugins
  qt6-wayland
  qt6-base-private-dev
  libwayland-dev
  wayland-protocols
  libxcb1-dev
  qt6-translations-l10n
  fonts-liberation
  fonts-dejavu-core
  pkg-config
  libcanberra-dev
  libcanberra-pulse
  sound-theme-freedesktop
)

# Making and checking the Debian package, and what it depends on beyond the packages above, so that
# the tests install it with no download.
deb_packages=(
  xdg-utils
  dpkg-dev
  file
  lintian
  desktop-file-utils
  appstream
)

# Tests, benchmarks, fuzzing, and the Debian 13 stage run from a Debian 12 machine.
test_packages=(
  git
  qt6-tools-dev-tools
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  xvfb
  xauth
  xdotool
  x11-utils
  openbox
  mutter
  kwin-x11
  kwin-wayland
  kwin-style-breeze
  dbus
  weston
  sway
  wtype
  wfrench
  hunspell
  hunspell-fr
  clang
  libclang-rt-dev
  debootstrap
  iproute2
  procps
  shared-mime-info
  libglib2.0-bin
  pulseaudio
  pulseaudio-utils
  at-spi2-core
  python3-pyatspi
  g++-mingw-w64-x86-64-posix
  googletest
  wine
  wine64
  qt6-gtk-platformtheme
  orca
  speech-dispatcher
  speech-dispatcher-espeak-ng
  python3-speechd
)

case "${1:-test}" in
  run) packages=("${run_packages[@]}") ;;
  deb) packages=("${run_packages[@]}" "${deb_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${deb_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 [run|deb|test]" >&2; exit 2 ;;
esac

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
