"""Runs the unit tests of Token and Token_stream that source_tree.py built on a
student's header, each test apart, so that a crash or a hang costs that test.

usage: unit_tests.py WORK REFERENCE TIME_LIMIT JOBS

WORK is source_tree.py's directory (its build.json names the tests' binary and
what the header lacks); REFERENCE is this tree's tokens_unit, which holds every
test. Writes WORK/unit-reports/NNN.xml, one GoogleTest report a test: the
test's own, or one written here for a test that was not built, or that ended
before it wrote its report (killed at TIME_LIMIT seconds, a signal, a capped
output). JOBS tests run at a time.
"""

import concurrent.futures
import json
import os
import resource
import signal
import subprocess
import sys
import time
import xml.etree.ElementTree as ET
from pathlib import Path

# What a test may write on its standard output and error, and in files.
OUTPUT_CAP = 1 << 20
# Of a test that ended before its report, the end of what it wrote.
TAIL = 2000


def listed(binary, into):
    """The tests of a GoogleTest binary, as (suite, name), from its own listing."""
    report = into / "list.xml"
    run = subprocess.run([binary, "--gtest_list_tests", "--gtest_output=xml:%s" % report],
                         env=test_environment(), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True, errors="replace", timeout=60)
    if run.returncode != 0:
        raise RuntimeError("%s --gtest_list_tests ended with status %d: %s"
                           % (binary, run.returncode, run.stderr.strip()[-TAIL:]))
    tests = [(suite.get("name"), case.get("name")) for suite in ET.parse(report).getroot().iter("testsuite")
             for case in suite.iter("testcase")]
    if not tests:
        raise RuntimeError("%s lists no test" % binary)
    return tests


def test_environment():
    """The caller's environment without GoogleTest's variables, in the check."""
    environment = {k: v for k, v in os.environ.items() if not k.startswith("GTEST_")}
    environment["E2E_CHECK"] = "1"
    return environment


def report_of(suite, name, seconds, message, text):
    """A GoogleTest report of one test that failed with `message`."""
    suites = ET.Element("testsuites", tests="1", failures="1", errors="0", name="AllTests")
    element = ET.SubElement(suites, "testsuite", name=suite, tests="1", failures="1", errors="0", skipped="0")
    case = ET.SubElement(element, "testcase", name=name, classname=suite, status="run", result="completed",
                         time="%.3f" % seconds)
    ET.SubElement(case, "failure", message=message, type="").text = text
    return ET.ElementTree(suites)


def run_one(binary, suite, name, report, scratch, time_limit):
    """Runs one test in `scratch`; its report is left in `report`."""
    scratch.mkdir(parents=True)
    log = scratch / "output"
    start = time.monotonic()
    with open(log, "wb") as output:
        process = subprocess.Popen([binary, "--gtest_filter=%s.%s" % (suite, name), "--gtest_color=no",
                                    "--gtest_output=xml:%s" % report], cwd=scratch, env=test_environment(),
                                   stdin=subprocess.DEVNULL, stdout=output, stderr=subprocess.STDOUT,
                                   start_new_session=True)
        try:
            status = process.wait(timeout=time_limit)
            why = None
        except subprocess.TimeoutExpired:
            why = "killed after %d s" % time_limit
        # Whatever the test left running goes with it.
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        if why:
            process.wait()
    seconds = time.monotonic() - start
    if why is None:
        if status == -signal.SIGXFSZ:
            why = "wrote more than %d bytes" % OUTPUT_CAP
        elif status < 0:
            why = "ended by %s" % signal.Signals(-status).name
        elif status not in (0, 1):
            why = "ended with status %d" % status
        elif not report.is_file():
            why = "ended with status %d without its report" % status
    if why is None:
        return
    text = log.read_bytes()[-TAIL:].decode(errors="replace")
    report.unlink(missing_ok=True)
    report_of(suite, name, seconds, why, text).write(report, encoding="UTF-8",
                                                                                  xml_declaration=True)


def main():
    if len(sys.argv) != 5:
        print("usage: unit_tests.py WORK REFERENCE TIME_LIMIT JOBS", file=sys.stderr)
        return 2
    work, reference = Path(sys.argv[1]).resolve(), sys.argv[2]
    time_limit, jobs = int(sys.argv[3]), int(sys.argv[4])
    # Inherited by every test: a write past the cap ends it.
    resource.setrlimit(resource.RLIMIT_FSIZE, (OUTPUT_CAP, OUTPUT_CAP))
    unit = json.loads((work / "build.json").read_text())["unit"]
    reports = work / "unit-reports"
    reports.mkdir()
    every = listed(reference, reports)
    built = set(listed(unit["binary"], work)) if unit["built"] else set()
    lacking = ", ".join(entry["name"] for entry in unit["lacking"])
    why_not_built = "not built: " + (unit["why"] if not unit["built"] else "the header has no usable " + lacking)
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        runs = []
        for k, (suite, name) in enumerate(every):
            report = reports / ("%03d.xml" % k)
            if (suite, name) in built:
                runs.append(pool.submit(run_one, unit["binary"], suite, name, report, work / "unit-runs" / str(k),
                                        time_limit))
            else:
                report_of(suite, name, 0.0, why_not_built, "").write(report, encoding="UTF-8",
                                                                     xml_declaration=True)
        for run in runs:
            run.result()
    return 0


if __name__ == "__main__":
    sys.exit(main())
