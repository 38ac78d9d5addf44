#!/usr/bin/env python3
"""One table of the program's performance figures: start-up and memory against a floor (a bare
Qt Quick window built in-tree) measured in the same run, interleaved, as median and min-max over
several runs; then the figures of the other benchmarks. Run in the test desktop:
    bash scripts/with-test-env.sh python3 bench/run_bench.py build [runs]
BENCH_BEFORE=<an older varuno_pc> measures it too, and runs the benchmarks built beside it;
BENCH_STARTUP_ONLY=1 skips the others.
The floor runs in homes of its own: cold (new each run, no shader caches) and warm."""
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
runs = int(sys.argv[2] if len(sys.argv) > 2 else os.environ.get("BENCH_RUNS", "5"))
bin_dir = os.path.join(build, "bin")
work = tempfile.mkdtemp(prefix="varuno-bench.")
rows = []


def row(figure, values, unit, goal="-", floor=None):
    rows.append((figure, values, unit, goal, floor))


# (moment, path) of every API call the stand-in received, stamped as its line arrives: the
# stand-in writes one line per request as it takes it, so this is when the call reached it.
api_calls = []
# The same for the pictures asked for: banners, covers, avatars and the rest, wherever the
# stand-in keeps them.
picture_calls = []
PICTURE = re.compile(r"^/content/.*\.(png|jpe?g|webp|gif)(\?.*)?$", re.IGNORECASE)


def read_requests(stream):
    for line in stream:
        m = re.match(r"standin: \w+ (\S+)", line)
        if not m:
            continue
        if PICTURE.match(m.group(1)):
            picture_calls.append((time.monotonic_ns(), m.group(1)))
        elif not m.group(1).startswith(("/content/", "/web/")):
            api_calls.append((time.monotonic_ns(), m.group(1)))


def picture_requests(since, until):
    """(requests, distinct pictures) the stand-in saw between two moments."""
    paths = [p for t, p in picture_calls if since <= t <= until]
    return len(paths), len(set(paths))


def standin():
    ready = os.path.join(work, "standin.json")
    proc = subprocess.Popen([os.path.join(bin_dir, "varuno-standin"), "--port", "0", "--ws-port", "0",
                             "--data", os.path.join(work, "standin"),
                             "--media", os.path.join(build, "tests", "standin-media")],
                            stdout=open(ready, "w"), stderr=subprocess.PIPE, text=True, bufsize=1)
    import threading
    threading.Thread(target=read_requests, args=(proc.stderr,), daemon=True).start()
    for _ in range(1200):
        if os.path.getsize(ready) > 0:
            break
        time.sleep(0.1)
    return proc, json.loads(open(ready).readline())


def home_env(name, base, ws):
    home = os.path.join(work, "home-" + name)
    env = dict(os.environ)
    for sub in ("config", "data", "cache"):
        os.makedirs(os.path.join(home, sub), exist_ok=True)
    env.update(HOME=home, XDG_CONFIG_HOME=home + "/config", XDG_DATA_HOME=home + "/data",
               XDG_CACHE_HOME=home + "/cache", VARUNO_BENCH_MARKS="1", VARUNO_AUDIO_OUTPUT="null",
               VARUNO_API_BASE_URL=base, VARUNO_LOGIN_SOCKET_URL=ws, VARUNO_CONTENT_BASE_URL=base + "/content",
               VARUNO_PLACEHOLDER_COVER=base + "/content/images/placeholder.png",
               VARUNO_DEFAULT_ARTWORK=base + "/content/images/artwork.png")
    return env


def floor_env(name):
    """The floor in a home of its own, so its shader caches are as cold (or warm) as ours."""
    home = os.path.join(work, "floor-" + name)
    env = dict(os.environ, VARUNO_BENCH_MARKS="1")
    for sub in ("config", "data", "cache"):
        os.makedirs(os.path.join(home, sub), exist_ok=True)
    env.update(HOME=home, XDG_CONFIG_HOME=home + "/config", XDG_DATA_HOME=home + "/data",
               XDG_CACHE_HOME=home + "/cache")
    return env


def memory(pid):
    values = {}
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            key, _, rest = line.partition(":")
            if key in ("Rss", "Pss"):
                values[key] = int(rest.split()[0]) / 1024.0
    with open(f"/proc/{pid}/status") as f:
        values["Threads"] = int(re.search(r"Threads:\s+(\d+)", f.read()).group(1))
    return values


def cpu_seconds(pid):
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def idle_cpu(pid, seconds):
    before = cpu_seconds(pid)
    time.sleep(seconds)
    return (cpu_seconds(pid) - before) / seconds * 100.0


class MapWatch:
    """The moments windows are mapped, seen on the root window as they happen (xev), so a
    program that reports nothing itself (an older build) is timed the same way."""

    def __init__(self):
        self.proc = subprocess.Popen(["stdbuf", "-oL", "xev", "-root", "-event", "substructure"],
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.maps = []
        import threading
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            if line.startswith("MapNotify"):
                self.maps.append(time.monotonic_ns())

    def first_after(self, t):
        later = [m for m in self.maps if m > t]
        return (later[0] - t) / 1e6 if later else None

    def close(self):
        self.proc.terminate()


watch = None


def start(program, env, wanted):
    """Starts a program and waits for its marks; returns (process, {mark: ms since start}).
    "mapped" comes from the root window; the rest from the program's own marks, when it has
    them (waited for only while it keeps reporting)."""
    log = open(os.path.join(work, "log-%d.txt" % time.monotonic_ns()), "w+")
    started = time.monotonic_ns()
    proc = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=log)
    marks = {}
    deadline = time.time() + 30
    while time.time() < deadline:
        log.seek(0)
        for line in log:
            m = re.match(r"mark (\w+) (\d+)", line)
            if m:
                marks[m.group(1)] = (int(m.group(2)) - started) / 1e6
        mapped = watch.first_after(started)
        if mapped is not None:
            marks["windowMapped"] = mapped
        calls = [c for c, _ in api_calls if c > started]
        if calls:
            marks["firstRequest"] = (calls[0] - started) / 1e6
        if all(m in marks for m in wanted):
            break
        # An older program draws home but never reports its pictures: ten seconds more at most.
        if "home" in marks and "pictures" not in marks and time.monotonic_ns() - started > (marks["home"] + 10000) * 1e6:
            break
        # A program without marks: once mapped, a second more and no longer.
        if mapped is not None and not marks and time.monotonic_ns() - started > mapped * 1e6 + 1e9:
            break
        time.sleep(0.01)
    return proc, marks


def stop(proc):
    proc.terminate()
    try:
        proc.wait(10)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def after_map(marks, key):
    if key in marks and "windowMapped" in marks:
        return marks[key] - marks["windowMapped"]
    return None


def window_of(pid):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                         capture_output=True, text=True).stdout.split()
    return out[0] if out else None


def startup_figures(base, ws, programs):
    """Interleaved runs of the floor and each (label, program); figures by key and label."""
    floor_prog = os.path.join(bin_dir, "bench_floor")
    f = {}
    add = lambda key, value: f.setdefault(key, []).append(value)
    # Homes warmed by one start, for the warm starts.
    proc, _ = start(floor_prog, floor_env("warm"), ["windowMapped", "firstFrame"])
    time.sleep(1)
    stop(proc)
    for label, prog in programs:
        proc, _ = start(prog, home_env("warm-" + label, base, ws), ["windowMapped", "home", "pictures"])
        time.sleep(1)
        stop(proc)
    for i in range(runs):
        # The floor cold (a new user: no shader caches) and warm.
        proc, marks = start(floor_prog, floor_env("cold%d" % i), ["windowMapped", "firstFrame"])
        add("floor cold map", marks.get("windowMapped"))
        add("floor cold frame", marks.get("firstFrame"))
        stop(proc)
        proc, marks = start(floor_prog, floor_env("warm"), ["windowMapped", "firstFrame"])
        add("floor map", marks.get("windowMapped"))
        add("floor frame", marks.get("firstFrame"))
        time.sleep(5.0)
        mem = memory(proc.pid)
        add("floor rss", mem["Rss"]); add("floor pss", mem["Pss"]); add("floor threads", mem["Threads"])
        add("floor idle", idle_cpu(proc.pid, 3))
        stop(proc)
        # The same bare window drawn by Qt Quick's software renderer, as the program draws
        # where there is no graphics processor: shown beside the goals, not used by them.
        proc, marks = start(floor_prog, dict(floor_env("soft%d" % i), QT_QUICK_BACKEND="software"),
                            ["windowMapped", "firstFrame"])
        add("floor soft frame", marks.get("firstFrame"))
        time.sleep(5.0)
        add("floor soft rss", memory(proc.pid)["Rss"])
        stop(proc)
        for label, prog in programs:
            started = time.monotonic_ns()
            proc, marks = start(prog, home_env("cold%d-%s" % (i, label), base, ws),
                                ["windowMapped", "firstFrame", "home", "firstRequest", "pictures"])
            add(label + " cold map", marks.get("windowMapped")); add(label + " cold frame", marks.get("firstFrame"))
            add(label + " cold home", marks.get("home"))
            add(label + " cold pictures", marks.get("pictures"))
            add(label + " cold request", after_map(marks, "firstRequest"))
            # Late pictures of the start are counted too.
            time.sleep(2.0)
            asked, distinct = picture_requests(started, time.monotonic_ns())
            add(label + " picture requests", asked / distinct if distinct else None)
            stop(proc)

            started = time.monotonic_ns()
            proc, marks = start(prog, home_env("warm-" + label, base, ws),
                                ["windowMapped", "firstFrame", "home", "firstRequest", "pictures"])
            add(label + " warm map", marks.get("windowMapped")); add(label + " warm frame", marks.get("firstFrame"))
            add(label + " warm home", marks.get("home"))
            add(label + " warm pictures", marks.get("pictures"))
            add(label + " warm request", after_map(marks, "firstRequest"))
            time.sleep(5.0)
            mem = memory(proc.pid)
            add(label + " rss", mem["Rss"]); add(label + " pss", mem["Pss"]); add(label + " threads", mem["Threads"])
            add(label + " idle home", idle_cpu(proc.pid, 4))
            asked, _ = picture_requests(started, time.monotonic_ns())
            add(label + " warm picture requests", asked)
            win = window_of(proc.pid)
            if win:
                subprocess.run(["xdotool", "windowminimize", "--sync", win], capture_output=True, timeout=10)
                time.sleep(1)
                add(label + " idle min", idle_cpu(proc.pid, 4))
            stop(proc)
    return f


def fmt(values, unit):
    values = [v for v in values if v is not None]
    if not values:
        return "no value", ""
    med = statistics.median(values)
    return f"{med:.1f} {unit}", f"{min(values):.1f}-{max(values):.1f}"


def main():
    programs = [("now", os.path.join(bin_dir, "varuno_pc"))]
    # BENCH_BEFORE names an older build of the program to measure in the same run.
    if os.environ.get("BENCH_BEFORE"):
        programs.append(("before", os.environ["BENCH_BEFORE"]))
    global watch
    watch = MapWatch()
    proc, ready = standin()
    try:
        f = startup_figures(ready["baseUrl"], ready["wsUrl"], programs)
    finally:
        stop(proc)
        watch.close()
    med = lambda k: statistics.median([v for v in f.get(k, []) if v is not None] or [float("nan")])
    row("floor: start to window mapped", f["floor map"], "ms")
    row("floor: cold start to first frame (new user)", f["floor cold frame"], "ms")
    row("floor: start to first frame", f["floor frame"], "ms")
    row("floor: RSS 5 s after the window", f["floor rss"], "MB")
    row("floor: PSS 5 s after the window", f["floor pss"], "MB")
    row("floor: threads", f["floor threads"], "")
    row("floor: idle CPU", f["floor idle"], "%")
    row("floor in software: cold start to first frame", f["floor soft frame"], "ms")
    row("floor in software: RSS 5 s after the window", f["floor soft rss"], "MB")
    for label, _ in programs:
        g = lambda k: f.get(label + " " + k, [])
        row(f"{label}: cold start to window mapped (fresh home)", g("cold map"), "ms", "<= 1.5x floor", med("floor cold map"))
        row(f"{label}: warm start to window mapped", g("warm map"), "ms", "<= 1.5x floor", med("floor map"))
        # Both cold: a new user's first start against the floor's first start.
        row(f"{label}: cold start to first frame (new user)", g("cold frame"), "ms", "<= 1.5x floor cold",
            med("floor cold frame"))
        row(f"{label}: warm start to first frame", g("warm frame"), "ms", "-", med("floor frame"))
        # Negative: the call reached the server before the window was on the screen.
        row(f"{label}: window mapped to first API call, fresh home", g("cold request"), "ms", "<= 300")
        row(f"{label}: window mapped to first API call, warm", g("warm request"), "ms", "<= 300")
        row(f"{label}: cold start to home modules drawn", g("cold home"), "ms", "<= 2.5x floor cold",
            med("floor cold frame"))
        row(f"{label}: cold start to home pictures drawn", g("cold pictures"), "ms", "-", med("floor cold frame"))
        # A warmed home keeps the last home answer: it is drawn before the fresh one comes.
        row(f"{label}: warm start to home drawn (last answer kept)", g("warm home"), "ms", "<= 1.5x floor frame",
            med("floor frame"))
        row(f"{label}: warm start to home pictures drawn", g("warm pictures"), "ms", "<= 2x floor frame",
            med("floor frame"))
        row(f"{label}: requests per picture, cold start", g("picture requests"), "", "1")
        row(f"{label}: picture requests, warm start", g("warm picture requests"), "", "-")
        row(f"{label}: RSS 5 s after the window, home shown", g("rss"), "MB", "<= 1.3x floor", med("floor rss"))
        row(f"{label}: PSS 5 s after the window, home shown", g("pss"), "MB", "-", med("floor pss"))
        row(f"{label}: threads 5 s after the window", g("threads"), "", "-", med("floor threads"))
        row(f"{label}: idle CPU, home shown (software GL)", g("idle home"), "%", "<= 10")
        row(f"{label}: idle CPU, minimised", g("idle min"), "%", "<= 1")

    print(f"Start-up and memory: {runs} runs each, interleaved with the floor (bench_floor)\n")
    print(f"| {'figure':<52} | {'median':>12} | {'min-max':>15} | {'ratio':>6} | {'goal':<20} |")
    print(f"|{'-' * 54}|{'-' * 14}|{'-' * 17}|{'-' * 8}|{'-' * 22}|")
    for figure, values, unit, goal, floor in rows:
        median, spread = fmt(values, unit)
        clean = [v for v in values if v is not None]
        ratio = f"{statistics.median(clean) / floor:.2f}x" if floor and clean else "-"
        print(f"| {figure:<52} | {median:>12} | {spread:>15} | {ratio:>6} | {goal:<20} |")
    sys.stdout.flush()

    # The other benchmarks print their own tables (medians over their own repetitions).
    if os.environ.get("BENCH_STARTUP_ONLY"):
        return
    # An older build's own benchmarks, found beside its program, run after ours.
    folders = [(label, os.path.dirname(os.path.abspath(prog))) for label, prog in programs]
    for label, folder in folders:
        for name, args in (("ime_bench_suggestion", []), ("bench_storage", []), ("bench_catalogue", [])):
            program = os.path.join(folder, name)
            if os.path.exists(program):
                print(f"\n{name} ({label}):" if len(folders) > 1 else f"\n{name}:")
                sys.stdout.flush()
                subprocess.run([program] + args, env=dict(os.environ, QT_QPA_PLATFORM="xcb"), timeout=900)
    shutil.rmtree(work, ignore_errors=True)


main()
