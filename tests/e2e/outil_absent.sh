#!/usr/bin/env bash
# Stands in for an end-to-end test whose tools this machine lacks, so that the test shows in the
# results: skipped (77) on a developer's machine, failed in CI, where every tool must be installed.
# Usage: outil_absent.sh TOOL...
echo "outils absents: $*"
if [ "${CI:-}" = true ]; then
    echo "ECHEC: outils absents sous CI=true (tools/setup-debian.sh test les installe)" >&2
    exit 1
fi
echo "test saute"
exit 77
