# SPDX-License-Identifier: MIT
# web_serve.sh -- make web-serve's server sends each file with validators (ETag, Last-Modified)
# and its type, gzip where asked, and answers a load of an unchanged file with 304 and no body,
# of a changed one with the new file
source "$(dirname "$0")/web_lib.bash"

mkdir -p "$E2E_DIR/site"
cp "$WEB_SITE"/* "$E2E_DIR/site/"
python3 - "$E2E_SRC/scripts/web-serve" "$E2E_DIR/site" <<'PY' || fail "web-serve's answers"
import os, subprocess, sys, time, urllib.request, urllib.error
server = subprocess.Popen([sys.executable, sys.argv[1], "--port", "0", sys.argv[2]],
                          stdout=subprocess.PIPE, text=True, env={**os.environ, "PELLORAN_SERVE_QUIET": "1"})
try:
    url = server.stdout.readline().split()[1]
    def get(name, **headers):
        request = urllib.request.Request(url + name, headers=headers)
        try:
            with urllib.request.urlopen(request) as answer:
                return answer.status, answer.headers, answer.read()
        except urllib.error.HTTPError as answer:
            return answer.code, answer.headers, answer.read()
    for name, kind in [("", "text/html"), ("pelloran.wasm", "application/wasm"),
                       ("pelloran.data", "application/octet-stream"), ("storage.js", "text/javascript")]:
        for encoding in ["gzip", "identity"]:
            status, headers, body = get(name, **{"Accept-Encoding": encoding})
            tag, date = headers.get("ETag"), headers.get("Last-Modified")
            assert status == 200 and tag and date, f"/{name} ({encoding}): {status}, ETag {tag}, Last-Modified {date}"
            assert headers.get("Content-Type", "").startswith(kind), f"/{name}: {headers.get('Content-Type')}"
            assert (headers.get("Content-Encoding") == "gzip") == (encoding == "gzip"), f"/{name}: {headers.get('Content-Encoding')}"
            status, _, again = get(name, **{"Accept-Encoding": encoding, "If-None-Match": tag})
            assert status == 304 and not again, f"/{name} ({encoding}) unchanged: {status}, {len(again)} bytes"
            status, _, _ = get(name, **{"Accept-Encoding": encoding, "If-Modified-Since": date})
            assert status == 304, f"/{name} ({encoding}) not modified since {date}: {status}"
    # A rebuilt file is sent whole again.
    _, headers, _ = get("storage.js")
    time.sleep(0.05)
    path = os.path.join(sys.argv[2], "storage.js")
    with open(path, "a") as f:
        f.write("\n")
    status, _, body = get("storage.js", **{"If-None-Match": headers["ETag"]})
    assert status == 200 and body.endswith(b"\n"), f"a changed file: {status}"
    print("every file with ETag and Last-Modified; 304 when unchanged, the file when changed")
finally:
    server.terminate()
PY
pass
