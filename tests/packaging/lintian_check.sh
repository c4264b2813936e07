#!/usr/bin/env bash
# lintian on the package deb_package made: no error and no warning. Skipped (77) without
# lintian.
#   lintian_check.sh DEB_FOLDER
set -euo pipefail
command -v lintian >/dev/null || { echo "lintian is not installed: skipped"; exit 77; }
deb=$(ls "$1"/tubalon_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || { echo "no package in $1"; exit 1; }
# The package is built outside a Debian source tree: no source package, no upload checks.
out=$(lintian --tag-display-limit 0 --fail-on error,warning "$deb" 2>&1) || {
    echo "$out"
    exit 1
}
echo "${out:-lintian: clean}"
