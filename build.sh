#!/usr/bin/env bash
# One entry for a fresh Debian 12 machine: installs what is missing, then runs a make target.
#   ./build.sh run    builds and starts the game
#   ./build.sh test   builds and runs every test (normal, then under ASan+UBSan)
set -euo pipefail
cd "$(dirname "$0")"
tools/setup-debian.sh
exec make "${@:-run}"
