#!/usr/bin/env bash
# One entry for a fresh Debian 12 machine: installs what is missing, then runs a make target.
#   ./build.sh run    installs what the game needs, builds the game alone and starts it
#   ./build.sh test   installs everything, builds and runs every test (normal, then under ASan+UBSan)
set -euo pipefail
cd "$(dirname "$0")"
cible=${1:-run}
case "$cible" in
  run) tools/setup-debian.sh run ;;
  *) tools/setup-debian.sh test ;;
esac
exec make "${@:-run}"
