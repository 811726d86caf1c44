#!/bin/sh
# Solves the LP benchmark's problems with SimplexSolve and with glpsol (Debian's
# glpk-utils) in one run and prints the time ratios.
# Usage: bench/lp/compare_glpsol.sh [build-dir] [M N]...
set -e
build=${1:-build}
[ $# -gt 0 ] && shift
exe="$build/bench/lp_compare"
if [ ! -x "$exe" ]; then
  echo "build the lp_compare target first: cmake --build $build --target lp_compare" >&2
  exit 1
fi
command -v glpsol >/dev/null || { echo "glpsol not found (apt-get install glpk-utils)" >&2; exit 1; }
exec "$exe" "$@"
