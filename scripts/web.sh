#!/usr/bin/env bash
# The guide's web edition. With no argument, or a port: installs what is
# missing, builds the guide (build/) and from it the web edition (build-web/,
# with emscripten), and serves build-web/site on 127.0.0.1, printing the
# address. With --build HOST WEB: builds the web edition from the built host
# build HOST into WEB, and nothing else (the tests use this).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc)
# Debian's emscripten runs its JavaScript passes with node, and finds
# Debian's node modules only through NODE_PATH when another node comes first.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

build_web() {
    local host=$1 web=$2
    emcmake cmake -S "$top/src/web" -B "$web" -DQUORVANE_HOST_BUILD="$host" \
        -DQUORVANE_WERROR=ON >/dev/null
    cmake --build "$web" --parallel "$jobs"
}

if [[ ${1:-} == --build ]]; then
    build_web "$(cd "$2" && pwd)" "$3"
    exit 0
fi

port=${1:-8000}
"$top/scripts/setup.sh"
cmake -S "$top" -B "$top/build" >/dev/null
cmake --build "$top/build" --target web-host-inputs --parallel "$jobs"
build_web "$top/build" "$top/build-web"
echo "The web edition is at http://127.0.0.1:$port/ (Ctrl+C ends the server)"
exec python3 -m http.server --bind 127.0.0.1 --directory "$top/build-web/site" "$port"
