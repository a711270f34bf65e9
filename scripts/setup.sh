#!/usr/bin/env bash
# Installs what the library, its tests and its demo need, and nothing twice:
# Debian packages, ROOT from PyPI in a project-local virtual environment, and the
# browser-test packages from npm. A second run only checks and costs seconds.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

ROOT_WHEEL_VERSION=0.1a12          # ROOT 6.40.00; the version the tests are run with
APT_PACKAGES="qtbase5-dev chromium fonts-dejavu-core cmake ninja-build make g++ googletest libgtest-dev python3-venv nodejs npm xrootd-server xvfb xauth"
QT_INCLUDE=/usr/include/x86_64-linux-gnu/qt5

missing=""
for p in $APT_PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
# node and npm may come from outside Debian; only ask apt for them when absent.
command -v node >/dev/null 2>&1 && missing=$(echo "$missing" | sed 's/ nodejs//')
command -v npm  >/dev/null 2>&1 && missing=$(echo "$missing" | sed 's/ npm//')
if [ -n "${missing// }" ]; then
  echo "setup: installing Debian packages:$missing"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing >/dev/null
fi

rootexe=$(ls .venv/lib/python3*/site-packages/ROOT/bin/root.exe 2>/dev/null | head -n 1 || true)
if [ -z "$rootexe" ] || ! ls -d .venv/lib/python3*/site-packages/[Rr][Oo][Oo][Tt]-"$ROOT_WHEEL_VERSION".dist-info >/dev/null 2>&1; then
  echo "setup: installing ROOT $ROOT_WHEEL_VERSION into .venv"
  [ -x .venv/bin/pip ] || python3 -m venv .venv
  .venv/bin/pip install -q --pre "ROOT==$ROOT_WHEEL_VERSION"
  rootexe=$(ls .venv/lib/python3*/site-packages/ROOT/bin/root.exe | head -n 1)
fi

# The zoom widget's constructor takes Qt types; ACLiC must see Qt's headers.
rootrc=$(dirname "$(dirname "$rootexe")")/etc/system.rootrc
if ! grep -q "^ACLiC.IncludePaths:.*$QT_INCLUDE" "$rootrc"; then
  echo "ACLiC.IncludePaths:     -I$QT_INCLUDE" >> "$rootrc"
fi

# ROOT's CMake configuration in the wheel names its libraries under
# python3.X/mock_site_packages/ (where the wheel was built): that name is made
# to point at the environment's site-packages, so that CMake finds ROOT there.
site=$(dirname "$(dirname "$(dirname "$rootexe")")")
if [ "$(readlink "$site/../mock_site_packages" 2>/dev/null)" != "site-packages" ]; then
  ln -sfn site-packages "$site/../mock_site_packages"
fi

# The command drawlist-compare on the path of the project's environment: a
# launcher that runs scripts/drawlist-compare of the tree whose .venv it is
# called through, written only when it differs.
launcher='#!/bin/sh
# drawlist-compare, installed by scripts/setup.sh: the command of the project beside this environment.
exec "$(cd "$(dirname "$0")/../.." && pwd)/scripts/drawlist-compare" "$@"'
if [ "$(cat .venv/bin/drawlist-compare 2>/dev/null)" != "$launcher" ]; then
  printf '%s\n' "$launcher" > .venv/bin/drawlist-compare.tmp && chmod 755 .venv/bin/drawlist-compare.tmp &&
    mv -f .venv/bin/drawlist-compare.tmp .venv/bin/drawlist-compare
fi

# The trend command beside it, the same way.
launcher='#!/bin/sh
# drawlist-trend, installed by scripts/setup.sh: the command of the project beside this environment.
exec "$(cd "$(dirname "$0")/../.." && pwd)/scripts/drawlist-trend" "$@"'
if [ "$(cat .venv/bin/drawlist-trend 2>/dev/null)" != "$launcher" ]; then
  printf '%s\n' "$launcher" > .venv/bin/drawlist-trend.tmp && chmod 755 .venv/bin/drawlist-trend.tmp &&
    mv -f .venv/bin/drawlist-trend.tmp .venv/bin/drawlist-trend
fi

# Dask's distributed scheduler for trends and comparisons on a cluster, at the
# pinned versions of requirements-dask.txt; pip is asked only when one differs.
if ! .venv/bin/python - requirements-dask.txt <<'PY' 2>/dev/null
import sys
from importlib.metadata import version
for line in open(sys.argv[1]):
    line = line.split("#")[0].strip()
    if line:
        name, want = line.split("==")
        if version(name) != want:
            sys.exit(1)
PY
then
  echo "setup: installing $(grep -v '^#' requirements-dask.txt | tr '\n' ' ')into .venv"
  .venv/bin/pip install -q -r requirements-dask.txt
fi

# The npm packages are installed again only when the lock file's content
# changes: a checkout that merely touches the file costs nothing.
if [ -f package-lock.json ]; then
  lock_sum=$(sha256sum package-lock.json | cut -d' ' -f1)
  if [ ! -f node_modules/.package-lock.json ] || [ "$(cat node_modules/.drawlist-lock.sha256 2>/dev/null)" != "$lock_sum" ]; then
    echo "setup: installing npm packages"
    npm ci --silent --no-audit --no-fund
    echo "$lock_sum" > node_modules/.drawlist-lock.sha256
  fi
fi
exit 0
