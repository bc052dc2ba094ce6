#!/usr/bin/python3
"""Zire's headless picture of rock salt against Jmol's, side by side in one run.

Each of RUNS rounds times Jmol's headless render of the rock-salt CIF, then three of Zire's
`--render` of the same CIF and three of the bundled cell file NACL, alternately, the CIF
first in one round and the cell file in the next (Zire's figure is the noisier one). Prints each median and the ratios. Processes are started with posix_spawn, so
the figures hold little of the harness's own start-up. Jmol is not a dependency of the build:
install it with `apt-get install jmol` (its JmolData.jar draws without a display).
    bench/versus_jmol.py [BUILD_DIR] [RUNS]
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "build")
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 5
ZIRE = os.path.join(BUILD, "zire")
JAR = os.environ.get("JMOL_DATA_JAR", "/usr/share/java/JmolData.jar")
CIF = os.path.join(HERE, "tests", "data", "cif", "nacl.cif")


def timed(args, log):
    """Wall milliseconds of one run of `args`, its output into `log`; an error if it fails."""
    start = time.perf_counter_ns()
    pid = os.posix_spawn(args[0], args, os.environ,
                         file_actions=[(os.POSIX_SPAWN_OPEN, 1, log, os.O_WRONLY | os.O_CREAT, 0o644),
                                       (os.POSIX_SPAWN_DUP2, 1, 2)])
    _, status = os.waitpid(pid, 0)
    elapsed = (time.perf_counter_ns() - start) / 1e6
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{args[0]} failed; its output is in {log}")
    return elapsed


def main():
    if not os.access(ZIRE, os.X_OK):
        sys.exit(f"no program at {ZIRE} (build it first)")
    if not os.access(JAR, os.R_OK):
        sys.exit(f"no JmolData.jar at {JAR} (apt-get install jmol)")
    java = subprocess.run(["sh", "-c", "command -v java"], capture_output=True, text=True).stdout
    with tempfile.TemporaryDirectory() as work:
        log = os.path.join(work, "log")
        jmol_png = os.path.join(work, "jmol.png")
        jmol = [java.strip(), "-Xmx512m", "-jar", JAR, "-n", "-o", "-g", "640x480", "-J",
                f"load '{CIF}'; write image png '{jmol_png}'; exit"]
        zire = [ZIRE, "--workdir", os.path.join(work, "w"), "--render"]
        cif = zire + [os.path.join(work, "cif.png"), CIF]
        cell = zire + [os.path.join(work, "cell.png"), "NACL"]
        timed(cell, log)  # sets the work folder up
        timed(jmol, log)  # and brings Java into the disk cache
        if not os.path.getsize(jmol_png):
            sys.exit(f"Jmol wrote no picture; its output is in {log}")
        times = {"jmol": [], "cif": [], "cell": []}
        for round_number in range(RUNS):
            times["jmol"].append(timed(jmol, log))
            # A run just after Jmol's comes out slower (the machine is still recovering from
            # the Java process): the CIF and the cell file take that place in turn.
            order = (("cif", cif), ("cell", cell))
            if round_number % 2:
                order = order[::-1]
            for _ in range(3):
                for key, args in order:
                    times[key].append(timed(args, log))
    median = {k: statistics.median(v) for k, v in times.items()}
    print(f"Jmol, rock-salt CIF:  median {median['jmol']:.1f} ms over {RUNS} runs")
    for key, what in (("cif", "rock-salt CIF: "), ("cell", "NACL cell file:")):
        print(f"Zire, {what} median {median[key]:.2f} ms over {3 * RUNS} runs, "
              f"{median['jmol'] / median[key]:.0f} times faster")


if __name__ == "__main__":
    main()
