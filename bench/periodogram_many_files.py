#!/usr/bin/python3
"""Many small light curves in one run: FILES files of 100 points over 3,000 days, periods PMIN
to 100 days on the grid that D_phi = 0.1 allows for the longest span, scanned by one zet-batch
process on one thread and on every core (whole processes: wall and CPU time, the load average
before each run). The one-thread run may take only the first ONE files of the same grid, when
the whole list would take too long on one thread; the speed-up is then taken per file. The
outputs of a run are removed before the next, so that no run replaces files of another. At the
default grid each ".dat" periodogram takes about 7 MB: 10,000 files need about 72 GB of disk;
with SWEEP given as "sweep", finished ".dat" periodograms are deleted while the run goes on (the
temporaries, named NAME.zet-XXXXXX, are left alone), so that such a run fits a smaller disk.
With --no-files anywhere among the arguments, the runs write no ".dat" periodogram at all.

Usage: bench/periodogram_many_files.py [ZET_BATCH] [FILES] [PMIN] [ONE] [SWEEP] [--no-files]
"""
import glob
import math
import os
import random
import resource
import subprocess
import sys
import tempfile
import threading
import time


def sweep_until(process, work):
    while process.poll() is None:
        time.sleep(1)
        for done in glob.glob(os.path.join(work, "*p0t1.dat")):
            try:
                os.remove(done)
            except FileNotFoundError:
                pass


def main():
    no_files = "--no-files" in sys.argv
    if no_files:
        sys.argv.remove("--no-files")
    here = os.path.dirname(os.path.abspath(__file__))
    zet = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        here, "..", "build", "src", "cli", "zet-batch"))
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 10000
    pmin = float(sys.argv[3]) if len(sys.argv) > 3 else 0.2
    one_count = min(count, int(sys.argv[4])) if len(sys.argv) > 4 else count
    sweep = len(sys.argv) > 5 and sys.argv[5] == "sweep"
    cores = os.cpu_count() or 1
    with tempfile.TemporaryDirectory() as work:
        names, span = [], 0.0
        for s in range(1, count + 1):
            rng = random.Random(s)
            period = 0.3 + 5 * rng.random()
            times = sorted(2455000 + 3000 * rng.random() for _ in range(100))
            span = max(span, times[-1] - times[0])
            name = os.path.join(work, f"star{s}.dat")
            with open(name, "w") as out:
                for t in times:
                    y = 12 + 0.2 * math.sin(2 * math.pi * t / period) + 0.05 * rng.random()
                    out.write(f"{t:.6f} {y:.5f}\n")
            names.append(name)
        nf = math.ceil(span * (1 / pmin - 1 / 100) / 0.1)

        def run(threads, files):
            for old in glob.glob(os.path.join(work, "*p0t1.*")):
                # A sweeper that keeps a full-size run within the disk may have taken it first.
                try:
                    os.remove(old)
                except FileNotFoundError:
                    pass
            args = [zet, "periodogram", *files, "--pmin", str(pmin), "--pmax", "100", "--trend",
                    "0", "--harmonics", "1", "--frequencies", str(nf), "--threads", str(threads),
                    "--progress", "60", "--summary", os.path.join(work, "summary.txt")]
            if no_files:
                args.append("--no-files")
            load = os.getloadavg()[0]
            before = resource.getrusage(resource.RUSAGE_CHILDREN)
            start = time.perf_counter()
            running = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                       text=True)
            sweeper = threading.Thread(target=sweep_until, args=(running, work)) if sweep else None
            if sweeper:
                sweeper.start()
            stdout, stderr = running.communicate()
            done = subprocess.CompletedProcess(args, running.returncode, stdout, stderr)
            wall = time.perf_counter() - start
            if sweeper:
                sweeper.join()
            if done.returncode != 0:
                sys.exit(f"zet-batch ended with {done.returncode}:\n" +
                         "\n".join(done.stderr.splitlines()[-5:]))
            after = resource.getrusage(resource.RUSAGE_CHILDREN)
            cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
            print(f"{len(files)} files on {threads} thread(s): {wall:.2f} s wall, {cpu:.2f} s CPU "
                  f"({cpu / wall:.2f} cores busy), {wall / len(files) * 1000:.2f} ms per file; "
                  f"load before {load:.1f}", flush=True)
            return wall / len(files)

        print(f"{count} files of 100 points, {nf + 1} frequencies, {cores} cores" +
              (", no periodogram files" if no_files else ""), flush=True)
        one = run(1, names[:one_count])
        if one_count < count:
            run(cores, names[:one_count])
        every = run(cores, names)
        print(f"speed-up per file {one / every:.2f}, {one / every / cores:.2f} x cores")


if __name__ == "__main__":
    main()
