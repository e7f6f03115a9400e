#!/usr/bin/env bash
# Builds a Release tree in build-bench and runs the benchmarks: start-up of the
# guide against a bare Qt program of the same shape, in a private X server with
# and without a window manager, then the page switch and the pictures in
# process, then memory over page switches through the menus and by direct
# trigger (bench/menu_memory.py). Prints figures only. Optional argument:
# rounds per setting (10). The scripts run under Debian's python3, which has
# python3-xlib (a python3 earlier on PATH may not).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$top/build-bench"
rounds="${1:-10}"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DQUORVANE_BENCHMARKS=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)" \
    --target quorvane-guide guide_app bench_probe bench_bare_shape bench_inprocess \
    bench_bare_shape_mended bench_memory_direct >/dev/null
/usr/bin/python3 "$top/bench/startup.py" "$build" "$rounds"
/usr/bin/python3 "$top/bench/menu_memory.py" "$build"
