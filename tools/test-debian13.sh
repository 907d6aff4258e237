#!/usr/bin/env bash
# The suite on Debian 13 from a Debian 12 machine: a minimal trixie root made with debootstrap (kept in
# build-debian13/ and brought up to date on later runs), the project's own set-up inside it, then the
# normal build with warnings as errors and every test, with a loopback of its own so that the
# end-to-end tests' displays and sockets never meet the host's.
#   tools/test-debian13.sh          set up if needed, build, run the suite
#   tools/test-debian13.sh shell    a shell in the root, with the same mounts
set -euo pipefail
cd "$(dirname "$0")/.."
racine=${PENDU_DEBIAN13_ROOT:-$PWD/build-debian13}
miroir=${PENDU_DEBIAN_MIRROR:-http://deb.debian.org/debian}
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

if [ ! -x "$racine/usr/bin/apt-get" ]; then
  echo "Debian 13: making a minimal root in $racine"
  $SUDO rm -rf "$racine"
  $SUDO debootstrap --variant=minbase trixie "$racine" "$miroir"
fi

montes=()
demonter() {
  local i
  for ((i = ${#montes[@]} - 1; i >= 0; i--)); do
    $SUDO umount -R -l "${montes[i]}" 2>/dev/null || true
  done
}
trap demonter EXIT
monter() {  # monter OPTIONS... POINT
  local point=${*: -1}
  $SUDO mkdir -p "$point"
  $SUDO mount "$@"
  montes+=("$point")
}
monter -t proc proc "$racine/proc"
monter -t sysfs sys "$racine/sys"
monter --rbind /dev "$racine/dev"
monter --make-rslave "$racine/dev"
monter -t tmpfs -o mode=1777 tmpfs "$racine/tmp"
$SUDO cp /etc/resolv.conf "$racine/etc/resolv.conf"

# The sources as they stand here, tracked or new, the build folders left out; the root's own build
# folder is kept so that a second run only rebuilds what changed.
$SUDO mkdir -p "$racine/src"
$SUDO find "$racine/src" -mindepth 1 -maxdepth 1 ! -name build -exec rm -rf {} +
git ls-files -z -co --exclude-standard | tar --null -T - -cf - | $SUDO tar -xf - -C "$racine/src"

# dans_racine [--isole] COMMAND: COMMAND in the root, from the sources; --isole gives it a loopback of
# its own and no other network.
dans_racine() {
  local avant=()
  if [ "$1" = --isole ]; then
    avant=(unshare -n sh -c 'ip link set lo up && exec "$@"' isole)
    shift
  fi
  $SUDO "${avant[@]}" chroot "$racine" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
    LANG=C.UTF-8 CI="${CI:-}" CMAKE_ARGS="${CMAKE_ARGS:-}" bash -c "cd /src && $1"
}

if [ "${1:-}" = shell ]; then
  dans_racine "exec bash -i"
  exit
fi
echo "Debian 13: set-up"
dans_racine "tools/setup-debian.sh test"
echo "Debian 13: build and suite"
dans_racine --isole "make test-normal"
