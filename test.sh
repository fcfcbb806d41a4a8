#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer test build in build/test and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
# With clang, the fuzz programs are built in build/fuzz and CTest runs each briefly with the other tests.
fuzz_bin=""
if command -v clang++ >/dev/null 2>&1; then
  cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DIDIOM_FUZZ=ON -DIDIOM_TESTS=OFF -DIDIOM_BENCH=OFF
  cmake --build build/fuzz --target fuzzers
  fuzz_bin="$PWD/build/fuzz/bin"
fi
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DIDIOM_SANITIZE=ON -DIDIOM_BENCH=OFF -DIDIOM_FUZZ_BIN="$fuzz_bin"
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
