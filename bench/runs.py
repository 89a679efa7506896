"""Times quillmoss-run and a window run against their floors on each
corpus, alternating them within every run, and prints the medians of the
ratios taken in the same run, peak memory and the window's longest gap
between pumps that dispatched events.

    runs.py BUILD CORPUS RUNS [--pieces SIZES] [--wine EXE [--wine-floor EXE] [--wine-only]]
"""
import argparse
import os
import statistics
import subprocess
import sys

ap = argparse.ArgumentParser()
ap.add_argument("build")
ap.add_argument("corpus")
ap.add_argument("runs", type=int)
ap.add_argument("--pieces", help="piece sizes to compare, comma-separated bytes")
ap.add_argument("--wine", help="the Windows build's quillmoss-run.exe, timed under Wine")
ap.add_argument("--wine-floor", help="the Windows build's floor-loop.exe, the tool's floor under Wine")
ap.add_argument("--wine-only", action="store_true", help="only the Windows build's figures")
args = ap.parse_args()

build, corpus, runs = args.build, args.corpus, args.runs
bench = os.path.join(build, "bench")
measure_tool = os.path.join(bench, "measure")
run_tool = os.path.join(build, "tools", "quillmoss-run")
floor_tool = os.path.join(bench, "floor-loop")
piece_tool = os.path.join(bench, "piece-bench")
window_tool = os.path.join(bench, "window-bench")
has_window = os.path.exists(window_tool)
out = os.path.join(corpus, "out")
master = os.path.join(out, "Master.txt")

# Corpus, and whether its floor is the bare loop of small-article calls.
CORPORA = [("many", True), ("tiny", True), ("big", False), ("huge-line", False),
           ("short-lines", False), ("short-64", False)]


def fresh():
    for name in os.listdir(out):
        os.remove(os.path.join(out, name))
    # The last run's dirty pages go now, not during the next run.
    os.sync()


def measured(argv, stdout=subprocess.DEVNULL, cpu=False):
    """Wall time in seconds and peak resident memory in KiB of one command,
    taken by a small parent so that the peak is the command's own; with
    `cpu`, also its processor time in seconds."""
    proc = subprocess.run([measure_tool] + argv, stdout=stdout, stderr=subprocess.PIPE, text=True)
    if proc.returncode != 0:
        sys.exit(f"failed: {' '.join(argv[:2])} ...")
    seconds, kib, cpu_seconds = proc.stderr.split()[-3:]
    return (float(seconds), int(kib), float(cpu_seconds)) if cpu else (float(seconds), int(kib))


def cat(files):
    fresh()
    with open(os.path.join(out, "cat.txt"), "wb") as sink:
        return measured(["cat"] + files, stdout=sink)[0]


def window_run(folder):
    """Seconds from click to return, and the longest gap between
    dispatching pumps in ms, in wall time and in the thread's CPU time."""
    fresh()
    text = subprocess.run([window_tool, folder + "/", out + "/"], check=True,
                          capture_output=True, text=True).stdout.split()
    return float(text[0]), float(text[1]), float(text[2])


def listing(name):
    folder = os.path.join(corpus, name)
    files = sorted(os.path.join(folder, f) for f in os.listdir(folder))
    return folder, files, sum(os.path.getsize(f) for f in files)


def median(xs):
    return statistics.median(xs) if xs else None


# The Linux build's figures.
if not args.wine_only:
    rows = {}
    for name, small in CORPORA:
        folder, files, size = listing(name)
        t = {k: [] for k in ("cat", "floor", "run", "win", "gap", "cpugap", "rss",
                             "run/cat", "run/floor", "cpu run/floor", "win/run")}
        for _ in range(runs):
            c = cat(files)
            if small:
                fresh()
                f, _, fcpu = measured([floor_tool, folder + "/", master], cpu=True)
            fresh()
            r, kib, rcpu = measured([run_tool, folder + "/", out + "/"], cpu=True)
            t["cat"].append(c)
            t["run"].append(r)
            t["rss"].append(kib)
            t["run/cat"].append(r / c)
            if small:
                t["floor"].append(f)
                t["run/floor"].append(r / f)
                t["cpu run/floor"].append(rcpu / fcpu)
            if has_window:
                w, gap, cpugap = window_run(folder)
                t["win"].append(w)
                t["gap"].append(gap)
                t["cpugap"].append(cpugap)
                t["win/run"].append(w / r)
        fresh()
        rows[name] = {"files": len(files), "mib": size / 2**20, "rss": max(t["rss"]) / 1024,
                      "gap_max": max(t["gap"]) if t["gap"] else None,
                      "cpugap_max": max(t["cpugap"]) if t["cpugap"] else None,
                      **{k: median(v) for k, v in t.items() if k != "rss"}}
        print(f"measured {name}", file=sys.stderr, flush=True)


    def cell(v, fmt):
        return format(v, fmt) if v is not None else "-"


    print(f"Medians of {runs} runs; ratios are taken within each run.")
    print("Longest gap: median and worst of the runs, in wall time, then the worst in the thread's CPU time.")
    print("| corpus | files | MiB | cat s | floor s | run s | run / cat | run / floor | window s "
          "| window / run | longest gap ms | run peak MiB |")
    print("|---|---|---|---|---|---|---|---|---|---|---|---|")
    for name, _ in CORPORA:
        r = rows[name]
        gap = f"{r['gap']:.1f}, {r['gap_max']:.1f}; {r['cpugap_max']:.1f}" if r["gap"] is not None else "-"
        print(f"| {name} | {r['files']:,} | {r['mib']:.1f} | {r['cat']:.3f} | {cell(r['floor'], '.3f')} "
              f"| {r['run']:.3f} | {r['run/cat']:.2f} | {cell(r['run/floor'], '.2f')} | {cell(r['win'], '.3f')} "
              f"| {cell(r['win/run'], '.2f')} | {gap} | {r['rss']:.1f} |")

    linear = rows["short-lines"]["run"] / rows["short-64"]["run"]
    peak = max(r["rss"] for r in rows.values())
    gap = max((rows[n]["gap"] or 0) for n in ("big", "short-lines"))
    win_run = max((r["win/run"] or 0) for r in rows.values())
    targets = [
        ("many / the floor loop", rows["many"]["run/floor"], 1.10),
        ("tiny / the floor loop", rows["tiny"]["run/floor"], 1.10),
        ("many / the floor loop, processor time", rows["many"]["cpu run/floor"], 1.10),
        ("tiny / the floor loop, processor time", rows["tiny"]["cpu run/floor"], 1.10),
        ("big / cat", rows["big"]["run/cat"], 2.3),
        ("huge-line / cat", rows["huge-line"]["run/cat"], 2.0),
        ("short-lines / cat", rows["short-lines"]["run/cat"], 8.0),
        ("short-lines 256 MB / 64 MB", linear, 4.5),
        ("peak resident memory of quillmoss-run, MiB", peak, 32),
    ]
    if has_window:
        targets += [("longest gap ms, big and short-lines (median)", gap, 20),
                    ("window run / quillmoss-run, worst corpus", win_run, 1.15)]
    print()
    print("| figure | measured | target | |")
    print("|---|---|---|---|")
    for what, value, limit in targets:
        print(f"| {what} | {value:.2f} | {limit} or less | {'met' if value <= limit else 'NOT MET'} |")

    if args.pieces:
        # The piece size: the same alternation, one run per size.
        sizes = [int(s) for s in args.pieces.split(",")]
        print()
        print("| corpus | " + " | ".join(f"{s >> 10} KiB: run / cat, peak MiB" for s in sizes) + " |")
        print("|---|" + "---|" * len(sizes))
        for name in ("many", "big", "huge-line", "short-lines"):
            folder, files, _ = listing(name)
            ratios = {s: [] for s in sizes}
            peaks = {s: 0 for s in sizes}
            for _ in range(runs):
                c = cat(files)
                for s in sizes:
                    fresh()
                    r, kib = measured([piece_tool, str(s), folder + "/", out + "/"])
                    ratios[s].append(r / c)
                    peaks[s] = max(peaks[s], kib / 1024)
            fresh()
            print(f"| {name} | " + " | ".join(f"{median(ratios[s]):.2f}, {peaks[s]:.1f}" for s in sizes) + " |")

if args.wine:
    os.environ.update(LANG="C.UTF-8", LC_ALL="C.UTF-8")  # Wine's code page, also without a locale
    wine = [os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts", "wine-run.sh")]
    # One Wine server for the whole comparison, kept for a while after
    # each program ends, so that no run pays for its start.
    subprocess.run(["wineserver", "-p30"], env={**os.environ, "WINEPREFIX": os.environ.get("QM_WINEPREFIX", "")})

    def z(path):
        return "Z:" + os.path.abspath(path).replace("/", "\\") + "\\"

    if args.wine_floor:
        # The tool against the Windows floor loop, alternating, the least
        # of at least five runs of each; Wine's start of a program is in both.
        n = max(5, runs)
        print()
        print(f"Windows build under Wine against its floor loop, least of {n} runs:")
        print("| corpus | floor s | quillmoss-run.exe s | run / floor | target | |")
        print("|---|---|---|---|---|---|")
        # Folders of small articles, whose floor is the calls alone; single
        # large articles, whose floor moves the bytes in 1 MiB pieces.
        for name, target in (("many", 1.3), ("tiny", 1.3), ("big", 2.0), ("huge-line", 2.0), ("short-lines", 2.0)):
            folder = os.path.join(corpus, name)
            fresh()
            measured(wine + [args.wine_floor, z(folder), z(out) + "Master.txt"])  # warm-up
            floors, times = [], []
            for _ in range(n):
                fresh()
                floors.append(measured(wine + [args.wine_floor, z(folder), z(out) + "Master.txt"])[0])
                fresh()
                times.append(measured(wine + [args.wine, z(folder), z(out)])[0])
            ratio = min(times) / min(floors)
            print(f"| {name} | {min(floors):.3f} | {min(times):.3f} | {ratio:.2f} | {target} or less "
                  f"| {'met' if ratio <= target else 'NOT MET'} |")
    if not args.wine_only:
        line = []
        for name in ("many", "tiny", "big"):
            times = []
            for _ in range(max(1, runs // 3)):
                fresh()
                times.append(measured(wine + [args.wine, z(os.path.join(corpus, name)), z(out)])[0])
            line.append(f"{name} {statistics.median(times):.3f} s")
        print()
        print("Windows build under Wine (information only, includes Wine's start-up): " + ", ".join(line))
        folder, files, size = listing("wine")
        fresh()
        seconds = measured(wine + [args.wine, z(folder), z(out)])[0]
        got = os.path.getsize(master)
        with open(os.path.join(corpus, "expected-bytes")) as f:
            expect = int(f.read())
        print(f"Windows build under Wine, one article of {size / 2**30:.2f} GiB: {seconds:.1f} s, "
              f"master {got:,} bytes, expected {expect:,}: {'ok' if got == expect else 'WRONG'}")
        fresh()
