# Scripts written before the harness's layers sourced this file with their arguments and found their
# test started. Kept for those not moved yet (orca.sh, lecteur_ecran.sh); a new script sources
# lib/harnais.sh and calls commencer (README, "Adding an end-to-end test").
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/harnais.sh"
commencer e2e "$@"
