# SPDX-License-Identifier: MIT
# web_lib.bash -- the browser tests' shared steps, on top of lib.bash: the site make web built,
# playwright-core in place, tests/web/play.mjs run against it, pictures compared pixel for pixel
#
# Sourced by the tests/e2e/web_*.sh scripts; not a test of its own.
source "$(dirname "${BASH_SOURCE[0]}")/lib.bash"

WEB_SITE=${PELLORAN_WEB_SITE:-$E2E_SRC/build-web/site}
WEB_OUT=$E2E_DIR/page
[[ -f $WEB_SITE/index.html && -f $WEB_SITE/pelloran.wasm ]] ||
    fail "no browser build in $WEB_SITE: make web builds it (make test does)"
[[ -d ${PELLORAN_NODE_MODULES:-$E2E_SRC/build-web/node/node_modules}/playwright-core ]] ||
    fail "playwright-core is not installed in build-web/node: scripts/install-deps --test puts it there"
command -v chromium >/dev/null || fail "Debian's chromium is not installed"

# play COMMAND [ARGS...]: tests/web/play.mjs against the site, its pictures in $WEB_OUT.
play() {
    node "$E2E_SRC/tests/web/play.mjs" "$WEB_SITE" "$WEB_OUT" "$@" >>"$E2E_DIR/play.log" 2>&1 || {
        cat "$E2E_DIR/play.log" >&2
        fail "the page: play.mjs $*"
    }
}

# same_picture A.ppm B.ppm WHAT: the two 640 x 480 pictures are the same, every pixel.
same_picture() {
    python3 - "$1" "$2" "$3" <<'PY' || fail "$3: the page's picture is not the native game's"
import sys
def read(path):
    data = open(path, "rb").read()
    fields = data.split(maxsplit=4)
    assert fields[0] == b"P6" and fields[3] == b"255", path
    return int(fields[1]), int(fields[2]), fields[4]
a, b, what = read(sys.argv[1]), read(sys.argv[2]), sys.argv[3]
if a[:2] != b[:2]:
    sys.exit(f"{what}: sizes {a[:2]} and {b[:2]}")
width = a[0]
differ = [i for i in range(0, len(a[2]), 3) if a[2][i:i + 3] != b[2][i:i + 3]]
if differ:
    i = differ[0] // 3
    sys.exit(f"{what}: {len(differ)} pixels differ, the first at ({i % width}, {i // width}): "
             f"{tuple(a[2][3 * i:3 * i + 3])} against {tuple(b[2][3 * i:3 * i + 3])}")
print(f"{what}: all {len(a[2]) // 3} pixels the same")
PY
}
