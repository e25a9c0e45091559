#!/usr/bin/env python3
# SPDX-License-Identifier: BSD-3-Clause
# SPDX-FileCopyrightText: 2026 The PLModels developers

"""Seeds the faults of tests/mutants/faults.txt into copies of the library, one
at a time, and runs three checks on each: the test suite, the long soak at its
defaults for a bounded number of operations, and the fuzzer for a bounded
time. Prints which check caught each fault and how fast.

The test programs, the soak and the fuzzer are built once (build-tests and
build-fuzz); each fault only rebuilds the shared library in a worker's own
copy of the sources, and the checks load that library through
LD_LIBRARY_PATH. Everything runs offline.

Exit status: 0 when the suite and the soak caught every fault; 1 when a fault
escaped one of them, did not build, or its line is no longer in the source
(a stale entry of the table).
"""

import argparse
import concurrent.futures
import os
import queue
import re
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TABLE = os.path.join(ROOT, "tests", "mutants", "faults.txt")
WORK = os.path.join(ROOT, "build-mutants")
PLAIN_BASE = os.path.join(ROOT, "build-tests")
FUZZ_BASE = os.path.join(ROOT, "build-fuzz")
SOAK_ROUND_LENGTH = 10000
CONFIGURE_COMMON = ["-G", "Ninja", "-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DPLMODELS_BUILD_EXAMPLES=OFF",
                    "-DPLMODELS_BUILD_BENCHMARKS=OFF"]
FUZZ_CONFIGURE = ["-DPLMODELS_SANITIZE=ON", "-DPLMODELS_BUILD_FUZZERS=ON", "-DPLMODELS_BUILD_TESTS=OFF"]
# Not a check of the library's behaviour: it builds and installs the project.
SUITE_EXCLUDE = "install_and_consume"
# The suite's long-running soak, run only when the other tests missed a fault.
SLOW_SUITES = "tst_treesoak"


class Fault:
    def __init__(self, fields, line):
        self.name = fields.get("fault", "")
        self.file = fields.get("file", "")
        self.near = fields.get("near")
        self.original = fields.get("from", "")
        self.faulty = fields.get("to", "")
        self.line = line

    def locate(self, lines):
        """The index of the line to replace in lines, or an error message."""
        start = 0
        if self.near:
            starts = [i for i, text in enumerate(lines) if self.near in text]
            if not starts:
                return "stale: no line contains %r" % self.near
            start = starts[0]
        found = [i for i in range(start, len(lines)) if lines[i].strip() == self.original]
        if not found:
            return "stale: %s no longer has the line %r" % (self.file, self.original)
        if len(found) > 1 and not self.near:
            return "ambiguous: %s has the line %r %d times (add near:)" % (self.file, self.original, len(found))
        return found[0]

    def apply(self, text):
        lines = text.split("\n")
        index = self.locate(lines)
        if isinstance(index, str):
            raise ValueError(index)
        indent = lines[index][: len(lines[index]) - len(lines[index].lstrip())]
        lines[index] = indent + self.faulty
        return "\n".join(lines)


def read_table(path):
    faults = []
    fields, first = {}, 0
    with open(path, encoding="utf-8") as table:
        for number, raw in enumerate(table.read().split("\n") + [""], start=1):
            if raw.startswith("#"):
                continue
            match = re.match(r"(fault|file|near|from|to):\s?(.*)$", raw)
            if match:
                fields.setdefault("_line", number)
                fields[match.group(1)] = match.group(2).strip()
            elif not raw.strip() and fields:
                faults.append(Fault(fields, fields["_line"]))
                fields = {}
    return faults


def stale_entries(faults):
    problems = []
    names = set()
    for fault in faults:
        if not fault.name or not fault.file or not fault.original or not fault.faulty:
            problems.append("faults.txt:%d: an entry needs fault:, file:, from: and to:" % fault.line)
            continue
        if fault.name in names:
            problems.append("faults.txt:%d: %s is named twice" % (fault.line, fault.name))
        names.add(fault.name)
        path = os.path.join(ROOT, fault.file)
        if not os.path.exists(path):
            problems.append("faults.txt:%d: %s: stale: %s does not exist" % (fault.line, fault.name, fault.file))
            continue
        with open(path, encoding="utf-8") as source:
            where = fault.locate(source.read().split("\n"))
        if isinstance(where, str):
            problems.append("faults.txt:%d: %s: %s" % (fault.line, fault.name, where))
    return problems


def run(command, env=None, cwd=ROOT, timeout=None):
    started = time.monotonic()
    try:
        result = subprocess.run(command, cwd=cwd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                text=True, errors="replace", timeout=timeout)
        status, output = result.returncode, result.stdout
    except subprocess.TimeoutExpired as expired:
        status, output = "timeout", (expired.stdout or b"").decode("utf-8", "replace") if isinstance(
            expired.stdout, bytes) else (expired.stdout or "")
    return status, output, time.monotonic() - started


def must(command, env=None, what=""):
    status, output, _ = run(command, env=env)
    if status != 0:
        sys.stdout.write(output[-4000:])
        sys.exit("mutants: %s failed: %s" % (what or command[0], " ".join(command)))


def source_files():
    for directory, subdirectories, files in os.walk(ROOT):
        relative = os.path.relpath(directory, ROOT)
        subdirectories[:] = [d for d in subdirectories
                             if not d.startswith("build") and d != ".git" and not d.startswith(".")]
        for name in files:
            yield os.path.normpath(os.path.join(relative, name))


def sync_sources(destination):
    """Copies the sources into destination, writing only the files that
    differ, so that a worker's builds stay incremental between runs."""
    for relative in source_files():
        source = os.path.join(ROOT, relative)
        target = os.path.join(destination, relative)
        with open(source, "rb") as handle:
            content = handle.read()
        if os.path.exists(target):
            with open(target, "rb") as handle:
                if handle.read() == content:
                    continue
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "wb") as handle:
            handle.write(content)
        shutil.copymode(source, target)


class Worker:
    """A copy of the sources with a plain and a fuzzer build of the library."""

    def __init__(self, number):
        self.directory = os.path.join(WORK, "worker-%d" % number)
        self.sources = os.path.join(self.directory, "src")
        self.plain = os.path.join(self.directory, "plain")
        self.fuzz = os.path.join(self.directory, "fuzz")

    def prepare(self):
        sync_sources(self.sources)
        if not os.path.exists(os.path.join(self.plain, "build.ninja")):
            must(["cmake", "-S", self.sources, "-B", self.plain, "-DPLMODELS_BUILD_TESTS=OFF"] + CONFIGURE_COMMON,
                 what="configuring " + self.plain)
        if not os.path.exists(os.path.join(self.fuzz, "build.ninja")):
            env = dict(os.environ, CXX="clang++")
            must(["cmake", "-S", self.sources, "-B", self.fuzz] + CONFIGURE_COMMON + FUZZ_CONFIGURE, env=env,
                 what="configuring " + self.fuzz)
        self.build()

    def build(self):
        for directory in (self.plain, self.fuzz):
            status, output, _ = run(["cmake", "--build", directory, "--parallel", "2", "--target", "PLModels"])
            if status != 0:
                return output
        return None


def suite_check(worker, args):
    """The suite in two stages: the long soak rows of tst_treesoak only when
    the quick tests missed the fault. A test that hangs counts as failed once
    its stage's timeout has passed."""
    env = dict(os.environ, LD_LIBRARY_PATH=os.path.join(worker.plain, "models"), QT_QPA_PLATFORM="offscreen",
               QTEST_FUNCTION_TIMEOUT="600000")
    base = ["ctest", "--test-dir", PLAIN_BASE, "--parallel", str(args.suite_jobs)]
    stages = [base + ["-E", SUITE_EXCLUDE + "|" + SLOW_SUITES, "--timeout", "90"],
              base + ["-R", SLOW_SUITES, "--timeout", "900"]]
    seconds = 0.0
    for stage in stages:
        status, output, spent = run(stage, env=env)
        seconds += spent
        if status != 0:
            failed = re.findall(r"^\s*\d+ - (\S+) \(", output, re.M)
            shown = ", ".join(failed[:2]) + (" and %d more" % (len(failed) - 2) if len(failed) > 2 else "")
            return {"caught": True, "text": "caught, %.0f s: %s" % (seconds, shown or "ctest %s" % status)}
    return {"caught": False, "text": "missed (%.0f s)" % seconds}


def soak_check(worker, args):
    env = dict(os.environ, LD_LIBRARY_PATH=os.path.join(worker.plain, "models"), QT_QPA_PLATFORM="offscreen")
    command = [os.path.join(PLAIN_BASE, "tests", "soak", "treesoak"), "--seed", str(args.soak_seed),
               "--operations", str(args.soak_operations)]
    status, output, seconds = run(command, env=env, timeout=args.soak_operations / 100 + 120)
    if status == 0:
        return {"caught": False, "text": "missed in %d operations (%.0f s)" % (args.soak_operations, seconds)}
    after = re.search(r"FAILED after operation (\d+)", output)
    replay = re.search(r"replay with: scripts/soak --seed (\d+)", output)
    if not after or not replay:
        return {"caught": True, "text": "caught (exit %s), %.1f s" % (status, seconds)}
    # The operations of the earlier rounds and those of the failing one,
    # its population included.
    operations = (int(replay.group(1)) - args.soak_seed) * SOAK_ROUND_LENGTH + int(after.group(1))
    return {"caught": True, "text": "caught, %d operations, %.1f s" % (operations, seconds)}


def fuzz_check(worker, args):
    if args.fuzz_seconds <= 0:
        return {"caught": False, "text": "not run"}
    env = dict(os.environ, LD_LIBRARY_PATH=os.path.join(worker.fuzz, "models"),
               ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:quarantine_size_mb=32:malloc_context_size=0",
               UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1",
               LSAN_OPTIONS="suppressions=" + os.path.join(ROOT, "tests", "sanitizer", "lsan.supp"))
    with tempfile.TemporaryDirectory(dir=worker.directory) as corpus:
        command = [os.path.join(FUZZ_BASE, "fuzz", "fuzz_treeforest"), "-max_total_time=%d" % args.fuzz_seconds,
                   "-print_final_stats=1", "-artifact_prefix=%s/" % corpus, "-seed=1", corpus,
                   os.path.join(ROOT, "fuzz", "corpus")]
        status, output, seconds = run(command, env=env, timeout=args.fuzz_seconds + 120)
    executions = re.findall(r"stat::number_of_executed_units:\s*(\d+)", output) or re.findall(r"^#(\d+)", output,
                                                                                               re.M)
    if status == 0:
        return {"caught": False, "text": "missed in %s executions (%.0f s)" % (
            executions[-1] if executions else "?", seconds)}
    if not executions:
        return {"caught": True, "text": "caught by a seed input, %.1f s" % seconds}
    return {"caught": True, "text": "caught, %s executions, %.1f s" % (executions[-1], seconds)}


def check_fault(fault, workers, args):
    worker = workers.get()
    try:
        path = os.path.join(worker.sources, fault.file)
        with open(path, encoding="utf-8") as handle:
            original = handle.read()
        try:
            with open(path, "w", encoding="utf-8") as handle:
                handle.write(fault.apply(original))
            problem = worker.build()
            if problem is not None:
                return fault, {"error": "does not build:\n" + problem[-2000:]}
            return fault, {"suite": suite_check(worker, args), "soak": soak_check(worker, args),
                           "fuzz": fuzz_check(worker, args)}
        finally:
            with open(path, "w", encoding="utf-8") as handle:
                handle.write(original)
    finally:
        workers.put(worker)


def quick_selection(faults, count):
    """count faults in a row, starting at a place that the commit chooses, so
    that successive commits check different ones."""
    status, output, _ = run(["git", "rev-parse", "HEAD"])
    start = int(output.strip()[:8], 16) % len(faults) if status == 0 and output.strip() else 0
    return [faults[(start + i) % len(faults)] for i in range(min(count, len(faults)))]


def build_bases(args):
    print("mutants: building the test programs (build-tests) and the fuzzer (build-fuzz)", flush=True)
    if not os.path.exists(os.path.join(PLAIN_BASE, "build.ninja")):
        must(["cmake", "-S", ROOT, "-B", PLAIN_BASE, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=RelWithDebInfo"])
    must(["cmake", "--build", PLAIN_BASE, "--parallel", str(args.jobs)], what="building build-tests")
    if args.fuzz_seconds > 0:
        env = dict(os.environ, CXX="clang++")
        must(["cmake", "-S", ROOT, "-B", FUZZ_BASE] + CONFIGURE_COMMON + FUZZ_CONFIGURE, env=env)
        must(["cmake", "--build", FUZZ_BASE, "--parallel", str(args.jobs), "--target", "fuzz_treeforest"],
             what="building the fuzzer")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--jobs", type=int, default=6, help="faults checked at once (default 6)")
    parser.add_argument("--quick", type=int, metavar="N", help="only N faults, chosen in turn by the commit")
    parser.add_argument("--faults", help="only these faults (names separated by commas)")
    parser.add_argument("--list", action="store_true", help="list the faults and stop")
    parser.add_argument("--soak-operations", type=int, default=20000, help="soak bound (default 20000)")
    parser.add_argument("--soak-seed", type=int, default=1, help="seed of the soak (default 1)")
    parser.add_argument("--fuzz-seconds", type=int, default=30, help="fuzzer bound, 0 to skip (default 30)")
    parser.add_argument("--suite-jobs", type=int, default=2, help="ctest jobs per fault (default 2)")
    args = parser.parse_args()

    faults = read_table(TABLE)
    problems = stale_entries(faults)
    if args.list:
        for fault in faults:
            print("%-55s %s" % (fault.name, fault.file))
        return 0
    if problems:
        print("\n".join("mutants: " + problem for problem in problems))
        print("mutants: the table is out of step with the code: update tests/mutants/faults.txt")
        return 1
    if args.faults:
        wanted = args.faults.split(",")
        faults = [fault for fault in faults if fault.name in wanted]
    if args.quick:
        faults = quick_selection(faults, args.quick)

    started = time.monotonic()
    build_bases(args)
    os.makedirs(WORK, exist_ok=True)
    workers = queue.Queue()
    prepared = [Worker(number) for number in range(min(args.jobs, len(faults)))]
    print("mutants: preparing %d workers" % len(prepared), flush=True)
    with concurrent.futures.ThreadPoolExecutor(len(prepared)) as pool:
        list(pool.map(Worker.prepare, prepared))
    for worker in prepared:
        workers.put(worker)

    print("mutants: %d faults, %d at a time; soak: %d operations from seed %d; fuzzer: %d s" % (
        len(faults), len(prepared), args.soak_operations, args.soak_seed, args.fuzz_seconds), flush=True)
    results = {}
    with concurrent.futures.ThreadPoolExecutor(len(prepared)) as pool:
        futures = [pool.submit(check_fault, fault, workers, args) for fault in faults]
        for future in concurrent.futures.as_completed(futures):
            fault, result = future.result()
            results[fault.name] = result
            print("  %-55s %s" % (fault.name, summary(result)), flush=True)

    return report(faults, results, time.monotonic() - started)


def summary(result):
    if "error" in result:
        return "ERROR " + result["error"].splitlines()[0]
    return "suite %s; soak %s; fuzzer %s" % (
        "caught" if result["suite"]["caught"] else "MISSED", "caught" if result["soak"]["caught"] else "MISSED",
        "caught" if result["fuzz"]["caught"] else "missed")


def report(faults, results, seconds):
    print()
    print("%-50s  %-48s  %-34s  %s" % ("fault", "test suite", "long soak", "fuzzer"))
    failures = []
    counts = {"suite": 0, "soak": 0, "fuzz": 0}
    for fault in faults:
        result = results[fault.name]
        if "error" in result:
            print("%-52s %s" % (fault.name, result["error"]))
            failures.append(fault.name)
            continue
        for check in counts:
            counts[check] += 1 if result[check]["caught"] else 0
        print("%-50s  %-48s  %-34s  %s" % (fault.name, result["suite"]["text"], result["soak"]["text"],
                                           result["fuzz"]["text"]))
        if not result["suite"]["caught"] or not result["soak"]["caught"]:
            failures.append(fault.name)
    print()
    print("mutants: %d faults in %.0f s: the suite caught %d, the soak %d, the fuzzer %d" % (
        len(faults), seconds, counts["suite"], counts["soak"], counts["fuzz"]))
    if failures:
        print("mutants: FAILED: not caught by the suite and the soak, or not built: " + ", ".join(failures))
        return 1
    print("mutants: every fault was caught by the suite and by the soak")
    return 0


if __name__ == "__main__":
    sys.exit(main())
