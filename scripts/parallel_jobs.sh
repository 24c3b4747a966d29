# Sourced by the scripts that build: takes a leading "-j N" (or "-jN") off
# the script's arguments and sets `jobs` to it, else to
# CMAKE_BUILD_PARALLEL_LEVEL, else to the number of cores; exports the
# result as CMAKE_BUILD_PARALLEL_LEVEL for every build step below.
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
case ${1:-} in
-j) jobs=${2:-}; shift 2 || shift ;;
-j*) jobs=${1#-j}; shift ;;
esac
case $jobs in
'' | *[!0-9]* | 0) echo "$(basename "$0"): -j needs a positive number of jobs" >&2; exit 2 ;;
esac
export CMAKE_BUILD_PARALLEL_LEVEL=$jobs
