#!/usr/bin/env python3
"""Runs the benchmarks of bench/ from a Release build, ours and the reference alternated round
by round in this one run, and prints the ratio table (min and median over the rounds)."""
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

BUILD = sys.argv[1]
ROUNDS = int(os.environ.get("ROUNDS", "7"))
BENCH = os.path.join(BUILD, "bench")


def timed(command):
    start = time.perf_counter()
    result = subprocess.run(command, check=True, stdout=subprocess.PIPE, text=True)
    return time.perf_counter() - start, result.stdout


def gbench(program, name, min_time="0.3"):
    """Seconds per iteration (real time) of one Google Benchmark case, run on its own."""
    _, out = timed([os.path.join(BENCH, program), "--benchmark_filter=^" + name + "$",
                    "--benchmark_min_time=" + min_time, "--benchmark_format=json"])
    runs = [b for b in json.loads(out)["benchmarks"] if b.get("run_type", "iteration") == "iteration"]
    unit = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[runs[0]["time_unit"]]
    return runs[0]["real_time"] * unit


def alternate(ours, reference):
    """(min, median) of ours/reference over the rounds, each round running reference then ours."""
    ratios = []
    for _ in range(ROUNDS):
        ref = reference()
        own = ours()
        ratios.append(own / ref)
    return min(ratios), statistics.median(ratios)


rows = []


def row(path, reference, low, median, goal, met):
    rows.append((path, reference, "%.3f" % low, "%.3f" % median, goal, "yes" if met else "NO"))


def provider_file_update_rows():
    """The provider file update against curl -o and sync (plain) and curl, gzip -dc and sync (gzip),
    both as whole processes in alternated pairs, ratios taken pair by pair; then the update alone
    from 1k to 1M entries for the growth of its time and memory."""
    pairs = max(30, ROUNDS)
    _, out = timed([os.path.join(BENCH, "bench_ProviderFileUpdateBench"), str(pairs)])
    lines = out.splitlines()
    for line in lines:
        if not line.startswith("UPDATE_"):
            notes.append(line)
    for line in lines:
        if not line.startswith("UPDATE_ROW|"):
            continue
        _, kind, low, median, count, ours, ref, peak, size = line.split("|")
        reference = ("curl -o f && sync f" if kind == "plain" else
                     "curl -o f.gzip && gzip -dc f.gzip > f && sync f.gzip f")
        rows.append(("provider file update, %s, 50 MiB, whole process (%s pairs, medians %s s / %s s)"
                     % (kind, count, ours, ref), reference, low, median, "<= 1.3x its time",
                     "yes" if float(median) <= 1.3 else "NO"))
        rows.append(("  peak memory growth / file size, %s" % kind, "-", "-", "%.3f" % (int(peak) / int(size)),
                     "< 1", "yes" if int(peak) < int(size) else "NO"))
    scale = [l.split("|")[1:] for l in lines if l.startswith("UPDATE_SCALE|")]
    if not scale:
        return
    entries = [int(s[0]) for s in scale]
    seconds = [float(s[2]) for s in scale]
    steps = [seconds[i + 1] / seconds[i] for i in range(len(seconds) - 1)]
    rows.append(("provider file update %s entries: %s s" % (" / ".join("%dk" % (e // 1000) for e in entries),
                                                          " / ".join("%.3f" % t for t in seconds)),
                 "-", "-", "-", "linear (each 10x of entries <= 12x the time)",
                 "yes" if all(step <= 12 for step in steps) else "NO"))
    peaks = [int(s[3]) for s in scale]
    rows.append(("  peak memory growth: " + " / ".join("%.1f" % (p / 1024) for p in peaks) + " MiB (files " +
                 " / ".join("%.1f" % (int(s[1]) / 1024) for s in scale) + " MiB)", "-", "-", "-",
                 "flat: grows < 2 MiB with the file", "yes" if max(peaks) - min(peaks) < 2048 else "NO"))


notes = []


def transfer_rows():
    """Downloads, the library's driver and curl as whole processes against the same loopback
    server, alternated pair by pair: one 256 MiB body (the tail of its distribution shows in the
    minimum) and 500 packages of 16 KiB with one and five workers, into /dev/shm and onto a real
    disk (there curl is followed by sync). At least 30 pairs each."""
    pairs = str(max(30, ROUNDS))
    _, out = timed([os.path.join(BENCH, "bench_HttpDownloadBench"), pairs])
    notes.extend(line for line in out.splitlines() if not line.startswith("HTTP_ROW|"))
    _, low, median, peak, capacity = next(l for l in out.splitlines() if l.startswith("HTTP_ROW|")).split("|")
    rows.append(("256 MiB download over loopback, body to /dev/null (server %s MiB/s, peak %s MiB), %s pairs"
                 % (capacity, peak, pairs), "curl -s -o /dev/null", low, median,
                 "throughput >= 0.9 of curl's at the min, >= 0.95 at the median, peak < 32 MiB",
                 "yes" if float(low) >= 0.9 and float(median) >= 0.95 and float(peak) < 32 else "NO"))
    _, out = timed([os.path.join(BENCH, "bench_TransferBench"), pairs, "small"])
    for line in out.splitlines():
        if line.startswith("TRANSFER_ROW|"):
            rows.append(tuple(line.split("|")[1:]))
        else:
            notes.append(line)


transfer_rows()

work = tempfile.mkdtemp(prefix="veskbench-")
driver = os.path.join(BENCH, "bench_LocationDriver")
empty = os.path.join(work, "provider0.xml")
subprocess.run([driver, "generate", "0", empty], check=True)
# The process itself, its libraries loaded, with a file of no entries.
baseline = int(timed([driver, empty])[1].split()[-1]) * 1024
for entries in (10000, 100000):
    path = os.path.join(work, "provider%d.xml" % entries)
    subprocess.run([driver, "generate", str(entries), path], check=True)
    size = os.path.getsize(path)
    peaks = []

    def ours():
        seconds, out = timed([driver, path])
        peaks.append(int(out.split()[-1]) * 1024)
        return seconds

    def xmllint():
        return timed(["xmllint", "--stream", "--noout", path])[0]

    low, median = alternate(ours, xmllint)
    row("parse + filter, %dk entries (%.1f MB), whole process" % (entries // 1000, size / 1e6),
        "xmllint --stream --noout", low, median, "<= 1.5x its time", median <= 1.5)
    rows.append(("  peak memory / file size, %dk entries" % (entries // 1000), "-", "%.2f" % (min(peaks) / size),
                 "%.2f" % statistics.median([p / size for p in peaks]), "<= 3", "yes" if max(peaks) <= 3 * size else "NO"))
    above = [(p - baseline) / size for p in peaks]
    rows.append(("  the same above the empty-file process (%.1f MB)" % (baseline / 1e6), "-", "%.2f" % min(above),
                 "%.2f" % statistics.median(above), "<= 3", "yes" if max(above) <= 3 else "NO"))
    shape = "entries:%d/addresses:1" % entries
    low, median = alternate(lambda: gbench("bench_LocationBench", "BM_ParseAndFilter/" + shape),
                            lambda: gbench("bench_LocationBench", "BM_LibxmlReader/" + shape))
    row("parse + filter, %dk entries, in process" % (entries // 1000), "libxml2 xmlTextReader", low, median,
        "(no goal given)", True)

# Removal of a provider's keys (one fiftieth of them): the time per key must not grow with the
# number of keys (it did a thousandfold from 1k to 100k keys when it was quadratic).
times = {}
for keys in (1000, 10000, 100000, 1000000):
    times[keys] = statistics.median(gbench("bench_ConfigBench", "BM_RemoveServiceProvider/%d" % keys, "0.2")
                                    for _ in range(3))
perKey = {keys: times[keys] / keys * 1e9 for keys in times}
rows.append(("removeServiceProvider 1k / 10k / 100k / 1M keys: " + " / ".join(
    "%.3f" % (times[k] * 1e3) for k in sorted(times)) + " ms", "-", "-", "-", "linear", "yes"
    if perKey[1000000] <= 3 * perKey[1000] else "NO"))
rows.append(("  per key: " + " / ".join("%.1f" % perKey[k] for k in sorted(perKey)) + " ns", "-", "-", "-",
             "flat", "yes" if perKey[1000000] <= 3 * perKey[1000] else "NO"))
for name in ("BM_ListServiceProviders", "BM_ServiceProviderExists"):
    at = [gbench("bench_ConfigBench", "%s/%d" % (name, keys), "0.2") * 1e6 for keys in (1000, 10000, 100000)]
    rows.append(("%s 1k / 10k / 100k keys: %.2f / %.2f / %.2f us" % (name[3:], at[0], at[1], at[2]), "-", "-", "-",
                 "one look-up, no copy of the keys", "yes" if at[2] < 10 * at[0] + 5 else "NO"))

# SHA-512: throughput ratio ours / OpenSSL (higher is better).
sha = os.path.join(BENCH, "bench_Sha512Driver")
low, median = alternate(lambda: timed([sha, "openssl", "8192", "40000"])[0],
                        lambda: timed([sha, "ours", "8192", "40000"])[0])
row("SHA-512 8 KiB x 40000, whole process", "OpenSSL EVP_sha512", low, median, ">= 0.65 of its throughput",
    median >= 0.65)
for size, goal in ((8192, 0.65), (64 << 20, 0.6)):
    low, median = alternate(lambda: gbench("bench_Sha512Bench", "openSslSha512/%d" % size),
                            lambda: gbench("bench_Sha512Bench", "ownSha512/%d" % size))
    row("SHA-512 %s, in process" % ("8 KiB" if size == 8192 else "64 MiB"), "OpenSSL EVP_sha512", low, median,
        ">= %.2f of its throughput" % goal, median >= goal)

shutil.rmtree(work)

provider_file_update_rows()

def checker_row():
    """A connectivity check of 20 loopback entries beside the same 20 connects made by a plain C
    loop in the same process: alternated pairs inside the benchmark, min and median of the
    per-pair ratios."""
    pairs = max(30, 4 * ROUNDS + 1)
    _, out = timed([os.path.join(BENCH, "bench_CheckerBench"), "pairs", str(pairs)])
    _, low, median, check, plain = next(l for l in out.splitlines() if l.startswith("CHECKER_ROW|")).split("|")
    row("connectivity check, 20 entries on loopback (check %s us, plain %s us), %d pairs" % (check, plain, pairs),
        "the same connects, plain C loop", float(low), float(median), "<= 1.3x its time", float(median) <= 1.3)


checker_row()

widths = [max(len(r[i]) for r in rows + [("path", "reference", "min", "median", "goal", "met")]) for i in range(6)]
line = lambda r: " | ".join(c.ljust(w) for c, w in zip(r, widths))
print("\n".join(notes))
print("ratios over %d alternated rounds (time ratios ours/reference unless the goal says throughput)" % ROUNDS)
print(line(("path", "reference", "min", "median", "goal", "met")))
print("-+-".join("-" * w for w in widths))
for r in rows:
    print(line(r))
