#!/usr/bin/env bash
# The browser build's test: builds the page (scripts/build-web.sh; the libraries come from its
# cache after the first run) and plays it in headless Chromium (tests/web/browser_test.py).
# With the desktop program built (build/dev), the page's replay line and colours are compared
# with the native ones.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/build-web.sh"
native=()
[ -x "$ROOT/build/dev/app/velmora" ] && native=(--native "$ROOT/build/dev/app/velmora")
# Debian's own python3, where python3-websocket is installed (another python3 may come first on PATH).
exec /usr/bin/python3 "$ROOT/tests/web/browser_test.py" "${native[@]}" "$@"
