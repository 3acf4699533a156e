#!/usr/bin/python3
"""Frames of a level in the browser page against the same level in the desktop window, side by
side on the same pinned cores, interleaved round by round.

  bench/web/compare_frames.py [--native build/release/app/velmora] [--page build/web]
                              [--mode save_people] [--level 4] [--frames 300] [--rounds 5] [--cores 0,1,2]

Each round plays the level in the desktop program's window (under Xvfb when there is no display;
software GL, as a phone's browser without a GPU path) for --frames frames with --frame-times,
then in headless Chromium from a local server, reading the page's own frame times. A frame's time
is the work of one frame of the game (the engine's step: input, physics, the game, drawing), the
same span on both; beside it, the CPU a frame of every process and thread involved (the desktop
program with its GL driver's threads; chromium's browser, renderer and GPU processes). The first
60 frames (loading, the sounds being made) are left out.
Time to first frame: the page's start to its first frame, beside the desktop program's start to
the end of a one-frame windowed run. Prints min and median over the rounds, and the ratios.
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
import browser_test  # noqa: E402  (the page's server and the DevTools client)

SKIP = 60
TICK = os.sysconf("SC_CLK_TCK")


def pinned(cores, command):
    return ["taskset", "-c", cores] + command


def run_cpu_seconds(command, env):
    """Runs a command; the CPU seconds (user + system) it and its threads used."""
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    _, status, usage = os.wait4(process.pid, 0)
    if status != 0:
        raise RuntimeError(f"{command} failed ({status})")
    return usage.ru_utime + usage.ru_stime


def tree_cpu_seconds(root_pid):
    """CPU seconds of a process and all its descendants (chromium's renderer and GPU processes)."""
    parents, cpu = {}, {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        parents[int(entry)] = int(fields[1])
        cpu[int(entry)] = (int(fields[11]) + int(fields[12])) / TICK
    total = 0.0
    for pid in cpu:
        ancestor = pid
        while ancestor not in (0, 1, root_pid) and ancestor in parents:
            ancestor = parents[ancestor]
        if ancestor == root_pid:
            total += cpu[pid]
    return total


def native_round(args, env):
    with tempfile.TemporaryDirectory() as home:
        times = os.path.join(home, "frames.txt")
        subprocess.run(pinned(args.cores, [args.native, "--mode", args.mode, "--level", str(args.level),
                                           "--frames", str(SKIP + args.frames), "--frame-times", times]),
                       check=True, capture_output=True, timeout=300, env={**env, "XDG_DATA_HOME": home})
        with open(times) as f:
            frames = [float(line) for line in f][SKIP:]
        # CPU of the level's frames alone: a run of SKIP + N frames less one of SKIP frames.
        level = [args.native, "--mode", args.mode, "--level", str(args.level), "--frames"]
        long_run = run_cpu_seconds(pinned(args.cores, level + [str(SKIP + args.frames)]), {**env, "XDG_DATA_HOME": home})
        short_run = run_cpu_seconds(pinned(args.cores, level + [str(SKIP)]), {**env, "XDG_DATA_HOME": home})
        cpu_ms = (long_run - short_run) * 1000 / args.frames
        start = time.monotonic()
        subprocess.run(pinned(args.cores, [args.native, "--frames", "1"]), check=True, capture_output=True,
                       timeout=120, env={**env, "XDG_DATA_HOME": home})
        first = (time.monotonic() - start) * 1000
    return statistics.median(frames), first, cpu_ms


def page_round(args, base, workdir):
    browser = browser_test.Browser(workdir, prefix=pinned(args.cores, []))
    try:
        page = browser.open(f"{base}/velmora.html?mode={args.mode}&level={args.level}")
        page.wait(lambda s: s["frames"] >= SKIP, 300, "the page's first frames")
        cpu_start, frames_start = tree_cpu_seconds(browser.process.pid), page.eval("velmora.frames.length")
        page.wait(lambda s: s["frames"] >= frames_start + args.frames, 300, "the page's frames")
        cpu_ms = (tree_cpu_seconds(browser.process.pid) - cpu_start) * 1000 / (page.eval("velmora.frames.length") - frames_start)
        frames = page.eval(f"velmora.frames.slice({SKIP}, {SKIP + args.frames})")
        first = page.eval("velmora.firstFrameMs")
        browser.close_page(page)
    finally:
        browser.quit()
    return statistics.median(frames), first, cpu_ms


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--native", default=os.path.join(root, "build", "release", "app", "velmora"))
    parser.add_argument("--page", default=os.path.join(root, "build", "web"))
    parser.add_argument("--mode", default="save_people")
    parser.add_argument("--level", type=int, default=4)
    parser.add_argument("--frames", type=int, default=300)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--cores", default="0,1,2")
    args = parser.parse_args()
    for path in (args.native, os.path.join(args.page, "velmora.html")):
        if not os.path.exists(path):
            raise SystemExit(f"compare_frames: {path} is missing (build the release preset and scripts/build-web.sh)")

    workdir = tempfile.mkdtemp(prefix="velmora-frames-")
    env = dict(os.environ)
    xvfb = None
    if not env.get("DISPLAY"):
        display = f":{90 + os.getpid() % 9}"
        xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1920x1080x24"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        env["DISPLAY"] = display
        time.sleep(1)
    server = browser_test.serve(args.page)
    base = f"http://127.0.0.1:{server.server_address[1]}"
    native, page = [], []
    try:
        for round_number in range(args.rounds):
            native.append(native_round(args, env))
            page.append(page_round(args, base, workdir))
            print(f"round {round_number + 1}: frame's work window {native[-1][0]:.2f} ms, page {page[-1][0]:.2f} ms;"
                  f" CPU a frame (all processes) window {native[-1][2]:.2f} ms, page {page[-1][2]:.2f} ms;"
                  f" first frame window {native[-1][1]:.0f} ms, page {page[-1][1]:.0f} ms", flush=True)
    finally:
        server.shutdown()
        if xvfb:
            xvfb.terminate()
        shutil.rmtree(workdir, ignore_errors=True)

    def figures(rows, column):
        values = [row[column] for row in rows]
        return min(values), statistics.median(values)

    (wmin, wmed), (pmin, pmed) = figures(native, 0), figures(page, 0)
    (fwmin, fwmed), (fpmin, fpmed) = figures(native, 1), figures(page, 1)
    ratios = sorted(p[0] / n[0] for n, p in zip(native, page))
    cpu_ratios = sorted(p[2] / n[2] for n, p in zip(native, page))
    (cwmin, cwmed), (cpmin, cpmed) = figures(native, 2), figures(page, 2)
    print(json.dumps({"level": f"{args.mode}/{args.level:02d}", "cores": args.cores, "rounds": args.rounds,
                      "window_frame_ms": {"min": round(wmin, 2), "median": round(wmed, 2)},
                      "page_frame_ms": {"min": round(pmin, 2), "median": round(pmed, 2)},
                      "page_over_window": {"min": round(ratios[0], 2), "median": round(statistics.median(ratios), 2)},
                      "window_cpu_ms": {"min": round(cwmin, 2), "median": round(cwmed, 2)},
                      "page_cpu_ms": {"min": round(cpmin, 2), "median": round(cpmed, 2)},
                      "page_over_window_cpu": {"min": round(cpu_ratios[0], 2), "median": round(statistics.median(cpu_ratios), 2)},
                      "first_frame_ms": {"window_median": round(fwmed), "page_median": round(fpmed),
                                         "window_min": round(fwmin), "page_min": round(fpmin)}}))


if __name__ == "__main__":
    main()
