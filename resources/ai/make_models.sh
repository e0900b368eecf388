#!/usr/bin/env bash
# Trains every built-in network with the program's own training tool and
# writes them into resources/ai/models/, which the build copies into ai/
# beside the program. Run it after changing the pair script or the tool:
#   resources/ai/make_models.sh BUILD_DIR [--seed N]
# The same seed gives the same files. The files are committed: training all
# of them takes longer than the rest of a cold build on two cores, and each
# is a few kilobytes (no training pictures inside).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "$1" && pwd)"; shift
pairs="$(mktemp -d)"
trap 'rm -rf "$pairs"' EXIT
python3 "$here/make_training_pairs.py" "$pairs"
out="$here/models.new"
rm -rf "$out"
"$build/tarvo-train-models" --pairs "$pairs" "$@" "$out"
rm -rf "$here/models"
mv "$out" "$here/models"
