#!/bin/sh
# The LP program (the suite's executable, keys piped in) against glpsol (Debian's
# glpk-utils) on dense 73 x 2000, sparse 73 x 2000 and dense 40 x 500, whole
# process against whole process, runs interleaved; prints the median times, their
# ratios against the goals and both optima. Exit status 1 when an optimum differs
# or a ratio is above its goal.
# Usage: bench/lp/compare_suite.sh [build-dir] [runs]
set -e
build=${1:-build}
runs=${2:-11}
exe="$build/bench/lp_compare_suite"
suite="$build/bin/sorvata2"
if [ ! -x "$exe" ] || [ ! -x "$suite" ]; then
  echo "build first: cmake --build $build --target lp_compare_suite sorvata2" >&2
  exit 1
fi
command -v glpsol >/dev/null || { echo "glpsol not found (apt-get install glpk-utils)" >&2; exit 1; }
exec "$exe" "$suite" "$runs"
