#!/usr/bin/env bash
# Installs what is missing, builds the Windows edition (build/windows/
# quorvane-guide.exe and its release zip) and, where Wine is installed, starts it.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$top/scripts/setup.sh"
cmake -S "$top" -B "$top/build" -DQUORVANE_WINDOWS=ON >/dev/null
cmake --build "$top/build" --parallel "$(nproc)" --target windows
exe="$top/build/windows/quorvane-guide.exe"
echo "$exe"
if command -v wine >/dev/null; then
    exec wine "$exe"
fi
