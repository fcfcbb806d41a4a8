#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer test build in build/test and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DIDIOM_SANITIZE=ON -DIDIOM_BENCH=OFF
cmake --build build/test
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# The backend's storage tests also run on PostgreSQL: a throw-away cluster, stopped however the tests end.
# IDIOM_TEST_PG names another database instead; IDIOM_SKIP_PG=1 skips those tests on purpose.
if [ -z "${IDIOM_TEST_PG:-}" ] && [ "${IDIOM_SKIP_PG:-}" != "1" ]; then
  pg_cluster="$(scripts/pg_test_cluster.sh start)"
  trap "'$PWD/scripts/pg_test_cluster.sh' stop '${pg_cluster%% *}'" EXIT
  export IDIOM_TEST_PG="${pg_cluster#* }"
fi
cd build/test
ctest --output-on-failure -j "$(nproc)" "$@"
