#!/usr/bin/env bash
# Stands in for an end-to-end test whose tools this machine lacks, so that the test shows in the
# results: skipped (77) on a developer's machine, failed in CI, where every tool must be installed.
# Usage: outil_absent.sh TOOL...
source "$(dirname "$0")/lib/processus.sh"
sauter "outils absents: $*"
