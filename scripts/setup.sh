#!/usr/bin/env bash
# Usage: setup.sh [LIST...]
# Installs the Debian packages of the named lists (build, run, test: the files
# packages/LIST.txt; all three when none is named) that are missing. As root it
# uses apt-get; otherwise it names what is missing and stops.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
lists=("$@")
((${#lists[@]})) || lists=(build run test)
files=()
for list in "${lists[@]}"; do
    if [[ ! -f "$here/packages/$list.txt" ]]; then
        echo "setup.sh: no package list $list (the lists: build, run, test)" >&2
        exit 2
    fi
    files+=("$here/packages/$list.txt")
done

missing=()
while read -r pkg; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$pkg")
    fi
done < <(cat "${files[@]}")

if ((${#missing[@]} == 0)); then
    exit 0
fi
if [[ $(id -u) -ne 0 ]]; then
    echo "These Debian packages are missing: ${missing[*]}" >&2
    echo "Install them as root (sudo apt-get install ${missing[*]}) or run this script as root." >&2
    exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
