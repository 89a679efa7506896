"""Times cat, quillmoss-run and a window run on each corpus, alternating
the three, and prints medians, ratios and peak memory."""
import os
import statistics
import subprocess
import sys
import time

build, corpus, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
# The Windows build's quillmoss-run.exe, timed under Wine for information.
wine_exe = sys.argv[4] if len(sys.argv) > 4 else None
run_tool = os.path.join(build, "tools", "quillmoss-run")
window_tool = os.path.join(build, "bench", "window-bench")
has_window = os.path.exists(window_tool)
out = os.path.join(corpus, "out")
master = os.path.join(out, "Master.txt")


def fresh():
    for name in ("Master.txt", "cat.txt"):
        try:
            os.remove(os.path.join(out, name))
        except FileNotFoundError:
            pass
    # The last run's dirty pages go to disk now, not during the next run.
    os.sync()


def timed(argv, stdout=subprocess.DEVNULL):
    """Wall time and peak resident memory (KiB) of one process."""
    start = time.perf_counter()
    proc = subprocess.Popen(argv, stdout=stdout)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"failed: {' '.join(argv[:2])} ...")
    return wall, usage.ru_maxrss


def window_run(folder):
    """The window tool prints: seconds from click to return, longest gap
    between dispatching pumps in ms."""
    text = subprocess.run([window_tool, folder + "/", out + "/"], check=True,
                          capture_output=True, text=True).stdout.split()
    return float(text[0]), float(text[1])


rows = []
for name in ("many", "tiny", "big"):
    folder = os.path.join(corpus, name)
    files = sorted(os.path.join(folder, f) for f in os.listdir(folder))
    size = sum(os.path.getsize(f) for f in files)
    cat_t, run_t, win_t, gaps, rss = [], [], [], [], []
    for _ in range(runs):
        fresh()
        with open(os.path.join(out, "cat.txt"), "wb") as sink:
            cat_t.append(timed(["cat"] + files, stdout=sink)[0])
        fresh()
        t, kib = timed([run_tool, folder + "/", out + "/"])
        run_t.append(t)
        rss.append(kib)
        if has_window:
            fresh()
            t, gap = window_run(folder)
            win_t.append(t)
            gaps.append(gap)
    fresh()
    row = {
        "corpus": name, "files": len(files), "mib": size / 2**20,
        "cat": statistics.median(cat_t), "run": statistics.median(run_t),
        "rss": max(rss) / 1024,
        "win": statistics.median(win_t) if win_t else None,
        "gap": max(gaps) if gaps else None,
    }
    rows.append(row)

print(f"{'corpus':6} {'files':>6} {'MiB':>7} {'cat s':>7} {'run s':>7} {'run/cat':>7} "
      f"{'window s':>8} {'win/run':>7} {'max gap ms':>10} {'run peak MiB':>12}")
for r in rows:
    win = f"{r['win']:8.3f} {r['win'] / r['run']:7.2f} {r['gap']:10.1f}" if r["win"] else f"{'-':>8} {'-':>7} {'-':>10}"
    print(f"{r['corpus']:6} {r['files']:6d} {r['mib']:7.1f} {r['cat']:7.3f} {r['run']:7.3f} "
          f"{r['run'] / r['cat']:7.2f} {win} {r['rss']:12.1f}")
big = rows[-1]
if wine_exe:
    wine = [os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cmake", "wine-run.sh")]

    def z(path):
        return "Z:" + os.path.abspath(path).replace("/", "\\") + "\\"

    line = []
    for name in ("many", "tiny", "big"):
        times = []
        for _ in range(max(1, runs // 2)):
            fresh()
            times.append(timed(wine + [wine_exe, z(os.path.join(corpus, name)), z(out)])[0])
        line.append(f"{name} {statistics.median(times):.3f} s")
    fresh()
    print("Windows build under Wine (information only, includes Wine's start-up): " + ", ".join(line))
print(f"peak memory limit for big: {2.3 * big['mib'] + 32:.1f} MiB (2.3 x article + 32 MiB)")
