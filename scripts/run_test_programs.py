#!/usr/bin/env python3
"""Runs every test of a build folder, each test program once per shard.

CTest keeps one entry per test case (so `ctest -R <case>` and per-case
timeouts work); starting a Qt program for each of thousands of cases costs
more than the cases themselves. Here every GoogleTest program CTest knows runs
in a few processes (shards of its cases), several at a time, and each case reports
pass, skip or fail from the program's XML report. A case CTest lists that no
report mentions (a crash, a timeout) counts as failed. Entries that are no
GoogleTest cases run through ctest as before.

    run_test_programs.py BUILD_DIR [-j JOBS] [--timeout SECONDS] [--programs REGEX]
"""

import argparse
import json
import math
import os
import re
import subprocess
import sys
import threading
import time
import xml.etree.ElementTree as ET
from concurrent.futures import ThreadPoolExecutor, as_completed

CASES_PER_SHARD = 60  # a shard of about a minute keeps the cores evenly busy
# Programs of a few cases that each run for minutes, in more shards than
# their count of cases gives (the halves of the hostile-files journey apart).
MIN_SHARDS = {"journey_test_journey_hostile_files": 2}


def ctest_entries(build):
    out = subprocess.run(["ctest", "--show-only=json-v1"], cwd=build, check=True,
                         capture_output=True, text=True).stdout
    return json.loads(out)["tests"]


def group_programs(entries):
    programs, others = {}, []
    for t in entries:
        cmd = t.get("command") or []
        props = {p["name"]: p["value"] for p in t.get("properties", [])}
        filt = [a for a in cmd[1:] if a.startswith("--gtest_filter=")]
        if not cmd or not filt:
            others.append(t["name"])
            continue
        exe = cmd[0]
        p = programs.setdefault(exe, {"cases": [], "env": props.get("ENVIRONMENT", []),
                                      "cwd": props.get("WORKING_DIRECTORY"),
                                      "timeout": 0.0})
        p["cases"].append(filt[0][len("--gtest_filter="):])
        p["timeout"] = max(p["timeout"], float(props.get("TIMEOUT", 0) or 0))
    return programs, others


def make_jobs(programs, history):
    jobs = []
    for exe, p in programs.items():
        name = os.path.basename(exe)
        n = max(1, math.ceil(len(p["cases"]) / CASES_PER_SHARD), min(MIN_SHARDS.get(name, 1), len(p["cases"])))
        for i in range(n):
            key = f"{name}:{i}/{n}"
            jobs.append({"key": key, "exe": exe, "cases": p["cases"][i::n], "prog": p,
                         "guess": history.get(key, 60.0)})
    jobs.sort(key=lambda j: -j["guess"])  # longest first
    return jobs


def run_job(job, build, logdir, timeout):
    p = job["prog"]
    env = dict(os.environ)
    for kv in p["env"]:
        k, _, v = kv.partition("=")
        env[k] = v
    tag = job["key"].replace(":", "-").replace("/", "of")
    xml = os.path.join(logdir, tag + ".xml")
    log = os.path.join(logdir, tag + ".log")
    if os.path.exists(xml):
        os.remove(xml)
    # Cases a test names DISABLED_ run too, as under ctest.
    # The shard's cases by name, not by gtest's sharding variables: those would
    # reach the programs that cases start themselves (under xvfb-run, alone).
    cmd = [job["exe"], "--gtest_filter=" + ":".join(job["cases"]),
           "--gtest_also_run_disabled_tests", "--gtest_output=xml:" + xml]
    start = time.monotonic()
    with open(log, "wb") as out:
        proc = subprocess.Popen(cmd, cwd=p["cwd"] or build, env=env, stdout=out, stderr=subprocess.STDOUT)
        # Waited for here to read its CPU time (with the children it waited for).
        reaped = threading.Lock()
        timed_out = []

        def kill():
            with reaped:
                if proc.returncode is None:
                    timed_out.append(True)
                    proc.kill()

        timer = threading.Timer(timeout, kill)
        timer.start()
        _, status, usage = os.wait4(proc.pid, 0)
        with reaped:
            proc.returncode = os.waitstatus_to_exitcode(status)
        timer.cancel()
        rc = "timeout" if timed_out else proc.returncode
    job.update(rc=rc, seconds=time.monotonic() - start, cpu=usage.ru_utime + usage.ru_stime, xml=xml, log=log)
    return job


def read_report(xml):
    results = {}
    if not os.path.exists(xml):
        return results
    try:
        root = ET.parse(xml).getroot()
    except ET.ParseError:
        return results
    for case in root.iter("testcase"):
        full = case.get("classname", "") + "." + case.get("name", "")
        if case.find("failure") is not None:
            results[full] = "failed"
        elif case.get("result") == "skipped" or case.find("skipped") is not None:
            results[full] = "skipped"
        elif case.get("result") == "completed" or case.get("status") == "run":
            results[full] = "passed"
        else:
            results[full] = "not run"
    return results


def log_section(log, case, limit=4000):
    """The lines a failing case printed, from its RUN line on."""
    try:
        text = open(log, "rb").read().decode("utf-8", "replace")
    except OSError:
        return ""
    start = text.find("[ RUN      ] " + case)
    if start < 0:
        return text[-limit:]
    end = text.find("[ RUN      ] ", start + 1)
    section = text[start:end if end > 0 else len(text)]
    return section[-limit:]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("-j", "--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--timeout", type=float, default=1500.0, help="seconds a shard may take")
    ap.add_argument("--programs", help="only the test programs whose name matches (a regular expression); "
                    "the other ctest entries do not run")
    args = ap.parse_args()
    build = os.path.abspath(args.build)
    logdir = os.path.join(build, "test-logs")
    os.makedirs(logdir, exist_ok=True)
    history_file = os.path.join(logdir, "shard-times.json")
    # A fresh build folder starts from the times of a two-core run kept beside
    # this script, so the longest shards still start first.
    history = {}
    for f in (os.path.join(os.path.dirname(os.path.abspath(__file__)), "shard-times.json"), history_file):
        try:
            history.update(json.load(open(f)))
        except (OSError, ValueError):
            pass

    programs, others = group_programs(ctest_entries(build))
    if args.programs:
        pick = re.compile(args.programs)
        programs = {exe: p for exe, p in programs.items() if pick.search(os.path.basename(exe))}
        others = []
    jobs = make_jobs(programs, history)
    expected = sum(len(p["cases"]) for p in programs.values())
    print(f"{expected} cases in {len(programs)} programs, {len(jobs)} shards, {args.jobs} at a time",
          flush=True)

    failed, counts = [], {"passed": 0, "skipped": 0}
    done_jobs = []
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = [pool.submit(run_job, j, build, logdir, args.timeout) for j in jobs]
        for f in as_completed(futures):
            j = f.result()
            done_jobs.append(j)
            results = read_report(j["xml"])
            j["results"] = results
            bad = [c for c, r in results.items() if r in ("failed", "not run")]
            for c, r in results.items():
                if r in counts:
                    counts[r] += 1
            status = "ok" if j["rc"] == 0 and not bad else f"FAILED (exit {j['rc']})"
            print(f"{status:>18}  {j['key']:<44} {len(results):4d} cases {j['seconds']:7.1f} s "
                  f"(CPU {j['cpu']:7.1f} s)", flush=True)
            for c in bad:
                failed.append(c)
                print(f"----- {c} ({results[c]})\n{log_section(j['log'], c)}", flush=True)
            if j["rc"] != 0 and not bad:
                # The program ended badly outside a reported case (crash, timeout, exit code).
                failed.append(j["key"])
                text = open(j["log"], "rb").read().decode("utf-8", "replace")
                print(f"----- {j['key']}: exit {j['rc']}\n{text[-4000:]}", flush=True)
            history[j["key"]] = round(j["seconds"], 1)

    # Every case ctest lists must have a result.
    reported = set()
    for j in done_jobs:
        reported.update(j["results"].keys())
    for p in programs.values():
        for c in p["cases"]:
            if c not in reported:
                failed.append(c)
                print(f"----- {c}: no result (the program stopped before it)", flush=True)

    try:
        json.dump(history, open(history_file, "w"), indent=0, sort_keys=True)
    except OSError:
        pass

    if others:
        regex = "^(" + "|".join(n.replace(".", r"\.") for n in others) + ")$"
        rc = subprocess.run(["ctest", "--output-on-failure", "-R", regex], cwd=build).returncode
        if rc != 0:
            failed.append("ctest entries: " + ", ".join(others))

    total_failed = len(set(failed))
    print(f"\nCPU time of the test programs: {sum(j['cpu'] for j in done_jobs):.0f} s")
    print(f"\n{counts['passed']} passed, {counts['skipped']} skipped, {total_failed} failed "
          f"of {expected} cases (+{len(others)} other entries)")
    if failed:
        print("Failed:\n  " + "\n  ".join(sorted(set(failed))))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
