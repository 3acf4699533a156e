#!/usr/bin/python3
"""The browser build in a real browser: Debian's chromium, headless, driven over the DevTools
protocol, loads build/web/velmora.html from a local HTTP server on 127.0.0.1 and checks what a
player meets there:
  - a shipped solution replay run in the page prints the same outcome line as `velmora --replay`
    and ends in a win;
  - a hostile replay is refused with one line and plays nothing;
  - a screenshot of level 1 shows the game's colours (those of the native headless screenshot);
  - a touch drag on level 1 fires an arrow that wins the level and credits the coins; after a
    reload the coins are still there (IndexedDB);
  - a second tab on the same profile says so and does not start;
and prints the page's size (gzip), its time to first frame and its frame times.

  tests/web/browser_test.py [--page build/web] [--native build/dev/app/velmora] [--bench LEVEL]
Exits 0 when every check passes; the last line is "N passed, M failed".
"""
import argparse
import base64
import functools
import gzip
import http.server
import json
import os
import shutil
import socket
import sqlite3
import statistics
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request
import zlib

import websocket  # Debian's python3-websocket

CANVAS_W, CANVAS_H = 1920, 1080
VIEW_W, VIEW_H = 1280, 720


# --- a small DevTools client ---------------------------------------------------------------------
class Page:
    def __init__(self, ws_url):
        self.ws = websocket.create_connection(ws_url, timeout=60, suppress_origin=True)
        self.next_id = 0
        self.events = []

    def call(self, method, **params):
        self.next_id += 1
        call_id = self.next_id
        self.ws.send(json.dumps({"id": call_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get("id") == call_id:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            self.events.append(message)

    def eval(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression[:60]}: {result['exceptionDetails'].get('text')}")
        return result["result"].get("value")

    def state(self):
        try:
            return self._state()
        except RuntimeError:  # the page is between two documents (a reload)
            return None

    def _state(self):
        return self.eval("window.velmora ? JSON.stringify({output: velmora.output, exit: velmora.exitStatus,"
                         " refused: velmora.refused, first: velmora.firstFrameMs, frames: velmora.frames.length,"
                         " saved: velmora.saved, origin: performance.timeOrigin}) : null")

    def wait(self, predicate, timeout, what):
        deadline = time.monotonic() + timeout
        last = None
        while time.monotonic() < deadline:
            raw = self.state()
            last = json.loads(raw) if raw else None
            if last and predicate(last):
                return last
            time.sleep(0.2)
        tail = (last or {}).get("output", [])[-5:]
        raise TimeoutError(f"{what}: not within {timeout} s (last lines: {tail})")

    def close(self):
        self.ws.close()


class Browser:
    def __init__(self, workdir, prefix=()):  # prefix: a command to start it under (taskset)
        exe = os.environ.get("CHROMIUM") or shutil.which("chromium") or shutil.which("chromium-browser")
        if not exe:
            raise SystemExit("browser test: no chromium on PATH (scripts/install-deps.sh --web installs it)")
        self.profile = tempfile.mkdtemp(prefix="chromium-", dir=workdir)
        args = [exe, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                f"--user-data-dir={self.profile}", "--remote-debugging-port=0", "--remote-allow-origins=*",
                f"--window-size={VIEW_W},{VIEW_H}", "--autoplay-policy=no-user-gesture-required", "about:blank"]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # chromium refuses to start as root otherwise
        self.process = subprocess.Popen(list(prefix) + args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + 30
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if time.monotonic() > deadline or self.process.poll() is not None:
                raise SystemExit("browser test: chromium did not start")
            time.sleep(0.1)
        with open(port_file) as f:
            self.port = int(f.readline())

    def open(self, url):
        request = urllib.request.Request(f"http://127.0.0.1:{self.port}/json/new?about:blank", method="PUT")
        with urllib.request.urlopen(request, timeout=30) as response:
            target = json.load(response)
        page = Page(target["webSocketDebuggerUrl"])
        page.target = target["id"]
        page.call("Emulation.setDeviceMetricsOverride", width=VIEW_W, height=VIEW_H, deviceScaleFactor=1, mobile=False)
        page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
        page.call("Page.enable")
        page.call("Page.navigate", url=url)
        return page

    def close_page(self, page):
        page.close()
        urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/close/{page.target}", timeout=30).close()
        # Closing goes on after the answer; the page's profile lock goes with the page.
        deadline = time.monotonic() + 15
        while time.monotonic() < deadline:
            with urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/list", timeout=30) as response:
                if all(target["id"] != page.target for target in json.load(response)):
                    break
            time.sleep(0.1)
        time.sleep(0.5)

    def quit(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()


# --- a local server for the page -----------------------------------------------------------------
class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".js": "text/javascript", ".data": "application/octet-stream"}

    def log_message(self, *args):
        pass


def serve(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


# --- pictures --------------------------------------------------------------------------------------
def decode_png(data):
    """The pixels of an 8-bit RGB or RGBA PNG, as rows of bytes (what chromium and the game write)."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and not interlace, "unsupported PNG"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + ((left + up) >> 1)) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, channels, rows


def colour_shares(png, step=4):
    """Share of each colour (4 bits a channel) among the picture's pixels, sampled every `step`."""
    width, height, channels, rows = decode_png(png)
    counts, total = {}, 0
    for y in range(0, height, step):
        row = rows[y]
        for x in range(0, width, step):
            i = x * channels
            key = (row[i] >> 4, row[i + 1] >> 4, row[i + 2] >> 4)
            counts[key] = counts.get(key, 0) + 1
            total += 1
    return {key: n / total for key, n in counts.items()}


def canvas_to_view(x, y):
    """Where a point of the game's 1920 x 1080 canvas is on the letterboxed page."""
    scale = min(VIEW_W / CANVAS_W, VIEW_H / CANVAS_H)
    return (VIEW_W - CANVAS_W * scale) / 2 + x * scale, (VIEW_H - CANVAS_H * scale) / 2 + y * scale


# --- the checks ------------------------------------------------------------------------------------
class Run:
    def __init__(self, args, browser, base):
        self.args, self.browser, self.base = args, browser, base
        self.passed, self.failed = 0, 0

    def check(self, name, function):
        start = time.monotonic()
        try:
            detail = function()
            self.passed += 1
            print(f"ok   {name} ({time.monotonic() - start:.1f} s){': ' + detail if detail else ''}", flush=True)
        except Exception as error:  # every failure is reported, then the next check runs
            self.failed += 1
            print(f"FAIL {name}: {error}", flush=True)

    def page(self, query):
        return self.browser.open(f"{self.base}/velmora.html{query}")

    def solution_replay(self):
        page = self.page("?replay=save_people/01")
        try:
            state = page.wait(lambda s: s["exit"] is not None or s["refused"], 180, "the replay's end")
        finally:
            self.browser.close_page(page)
        lines = [line for line in state["output"] if line.startswith("{")]
        assert len(lines) == 1, f"expected one outcome line, got {lines}"
        outcome = json.loads(lines[0])
        assert outcome["outcome"] == "win", f"the replay ended {outcome['outcome']}"
        assert state["exit"] == 0, f"exit status {state['exit']}"
        if self.args.native:
            native = subprocess.run([self.args.native, "--replay", os.path.join(self.args.data, "levels/save_people/01.solution.json")],
                                    capture_output=True, text=True, timeout=120).stdout.strip().splitlines()[-1]
            assert json.loads(native) == outcome, f"the page's line differs from the native one:\n  {lines[0]}\n  {native}"
            return "the same line as the native --replay"
        return lines[0]

    def hostile_replays(self):
        refused = []
        for query in ("?replay=../../saves/velmora/prefs", "?replay=hostile-replay.json"):
            page = self.page(query)
            try:
                state = page.wait(lambda s: s["exit"] is not None or s["refused"], 60, f"{query} refused")
            finally:
                self.browser.close_page(page)
            errors = [line for line in state["output"] if "error" in line or "--replay" in line]
            assert not any(line.startswith("{") for line in state["output"]), f"{query} played: {state['output']}"
            assert len(errors) == 1, f"{query}: expected one error line, got {errors}"
            assert state["exit"] not in (0, None) or state["refused"], f"{query}: exit status {state['exit']}"
            refused.append(errors[0])
        return " / ".join(refused)

    def level_screenshot(self):
        page = self.page("?mode=save_people&level=1")
        try:
            page.wait(lambda s: s["frames"] >= 90, 90, "90 frames of level 1")
            shot = base64.b64decode(page.call("Page.captureScreenshot", format="png")["data"])
        finally:
            self.browser.close_page(page)
        with open(os.path.join(self.args.out, "web-level1.png"), "wb") as f:
            f.write(shot)
        page_colours = colour_shares(shot)
        native_colours = colour_shares(self.native_screenshot()) if self.args.native else None
        assert len([c for c, share in page_colours.items() if share > 0.002]) >= 8, "the page shows few colours"
        if native_colours:
            main = sorted(native_colours, key=native_colours.get, reverse=True)[:4]
            missing = [c for c in main if page_colours.get(c, 0) < 0.25 * native_colours[c]]
            assert not missing, f"the native picture's main colours {missing} are missing from the page"
        return f"{os.path.join(self.args.out, 'web-level1.png')}"

    def native_screenshot(self):
        path = os.path.join(self.args.out, "native-level1.png")
        subprocess.run([self.args.native, "--headless", "--screenshot", path, "--frames", "90",
                        "--mode", "save_people", "--level", "1"], check=True, capture_output=True, timeout=120,
                       env={**os.environ, "XDG_DATA_HOME": tempfile.mkdtemp(dir=self.args.out)})
        with open(path, "rb") as f:
            return f.read()

    def coins(self, page):
        raw = page.eval("(() => { try { const b = FS.readFile('/saves/velmora/prefs.sqlite');"
                        " let s = ''; for (const x of b) s += String.fromCharCode(x); return btoa(s); }"
                        " catch (e) { return null; } })()")
        if raw is None:
            return None
        path = os.path.join(self.args.out, "page-prefs.sqlite")
        with open(path, "wb") as f:
            f.write(base64.b64decode(raw))
        with sqlite3.connect(path) as db:
            row = db.execute("SELECT value FROM prefs WHERE key = 'Gold'").fetchone()
        return int(row[0]) if row else 0

    def touch_drag(self, page, start, end, steps=6):
        x0, y0 = canvas_to_view(*start)
        x1, y1 = canvas_to_view(*end)
        page.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x0, "y": y0, "id": 1}])
        for i in range(1, steps + 1):
            time.sleep(0.05)
            x, y = x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps
            page.call("Input.dispatchTouchEvent", type="touchMove", touchPoints=[{"x": x, "y": y, "id": 1}])
        time.sleep(0.15)
        page.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def touch_win_and_reload(self):
        page = self.page("?mode=save_people&level=1")
        try:
            page.wait(lambda s: s["frames"] >= 60, 90, "level 1 running")
            before = self.coins(page) or 0
            time.sleep(1.0)  # the level's intro settles
            saved_before = json.loads(page.state())["saved"]
            # The shot of the level's solution: pull back to the right, flat, and let go.
            self.touch_drag(page, (960, 540), (760, 540))
            deadline = time.monotonic() + 60
            after = before
            while time.monotonic() < deadline and after == before:
                time.sleep(0.5)
                after = self.coins(page) or 0
            assert after > before, f"no coins credited after the touch drag (still {before}): no arrow won the level"
            # The credit syncs the store, which copies it to IndexedDB at once: no waiting for
            # the page to be hidden.
            page.wait(lambda s: s["saved"] > saved_before, 20, "the credit copied to IndexedDB")
            origin = json.loads(page.state())["origin"]
            page.call("Page.reload")
            page.wait(lambda s: s["origin"] != origin and s["frames"] >= 10, 90, "the page after the reload")
            kept = self.coins(page)
        finally:
            self.browser.close_page(page)
        assert kept == after, f"the reload lost coins: {after} before, {kept} after"
        return f"touch shot won level 1; coins {before} -> {after}, {kept} after the reload"

    def second_tab(self):
        first = self.page("")
        try:
            first.wait(lambda s: s["frames"] >= 5, 90, "the first tab running")
            second = self.page("")
            try:
                state = second.wait(lambda s: s["refused"] or s["frames"] > 0, 30, "the second tab's answer")
                assert state["refused"] and state["frames"] == 0, f"the second tab started: {state['output'][-3:]}"
            finally:
                self.browser.close_page(second)
        finally:
            self.browser.close_page(first)
        return state["refused"]

    def figures(self):
        sizes = {}
        for name in ("velmora.html", "velmora.js", "velmora.wasm", "velmora.data"):
            with open(os.path.join(self.args.page, name), "rb") as f:
                sizes[name] = len(gzip.compress(f.read(), 9))
        total = sum(sizes[n] for n in ("velmora.js", "velmora.wasm", "velmora.data"))
        print("page size, gzip: " + ", ".join(f"{n} {s / 1e6:.2f} MB" for n, s in sizes.items())
              + f"; wasm+js+data {total / 1e6:.2f} MB (limit 6 MB)")
        assert total <= 6_000_000, f"the page transfers {total / 1e6:.2f} MB gzipped"
        page = self.page(f"?mode={self.args.bench_mode}&level={self.args.bench_level}")
        try:
            page.wait(lambda s: s["frames"] >= 60 + self.args.bench_frames, 180, "the benchmark frames")
            first = page.eval("velmora.firstFrameMs")
            frames = page.eval(f"velmora.frames.slice(60, {60 + self.args.bench_frames})")
        finally:
            self.browser.close_page(page)
        print(f"page: first frame {first:.0f} ms after the page started; {self.args.bench_mode} level "
              f"{self.args.bench_level}: {len(frames)} frames, work per frame min {min(frames):.2f} ms, "
              f"median {statistics.median(frames):.2f} ms")
        return f"{total / 1e6:.2f} MB gzip"


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--page", default=os.path.join(root, "build", "web"), help="the built page's folder")
    parser.add_argument("--native", help="the desktop program, to compare the replay line and the colours with")
    parser.add_argument("--data", default=os.path.join(root, "data"))
    parser.add_argument("--out", help="where screenshots go (default: a fresh temporary folder)")
    parser.add_argument("--bench-mode", default="save_people")
    parser.add_argument("--bench-level", default="4")
    parser.add_argument("--bench-frames", type=int, default=300)
    args = parser.parse_args()
    if not os.path.exists(os.path.join(args.page, "velmora.html")):
        raise SystemExit(f"browser test: no {args.page}/velmora.html: run scripts/build-web.sh first")
    workdir = tempfile.mkdtemp(prefix="velmora-browser-test-")
    args.out = args.out or workdir
    os.makedirs(args.out, exist_ok=True)

    # The page's files, and a hostile replay beside them.
    site = os.path.join(workdir, "site")
    os.makedirs(site)
    for name in os.listdir(args.page):
        os.symlink(os.path.join(os.path.abspath(args.page), name), os.path.join(site, name))
    with open(os.path.join(site, "hostile-replay.json"), "w") as f:
        json.dump({"version": 1, "level": "save_people/01", "seed": 1,
                   "inputs": [{"t": 1e308, "down": [1e300, -1e300]}] * 3, "expect": "win"}, f)

    server = serve(site)
    browser = Browser(workdir)
    run = Run(args, browser, f"http://127.0.0.1:{server.server_address[1]}")
    try:
        run.check("solution replay in the page ends win", run.solution_replay)
        run.check("hostile replays are refused with one line", run.hostile_replays)
        run.check("level 1 shows the game's colours", run.level_screenshot)
        run.check("a touch drag fires an arrow; a reload keeps the coins", run.touch_win_and_reload)
        run.check("a second tab on the profile says so and does not start", run.second_tab)
        run.check("size and frame figures", run.figures)
    finally:
        browser.quit()
        server.shutdown()
        if not args.out.startswith(workdir):
            shutil.rmtree(workdir, ignore_errors=True)
    print(f"browser: {run.passed} passed, {run.failed} failed")
    return 0 if run.failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
