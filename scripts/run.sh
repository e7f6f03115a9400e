#!/usr/bin/env bash
# Installs what is missing of the build and run lists, builds the guide and
# starts it.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$top/scripts/setup.sh" build run
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build" --parallel "$(nproc)" --target quorvane-guide
exec "$top/build/quorvane-guide"
