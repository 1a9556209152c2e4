"""Runs GoogleTest tests each in a process of its own, some at a time, until a
deadline, and keeps one GoogleTest XML report a test: the test's own, or one
written here for a test that ended before it wrote its report (killed at its
time limit, ended by a signal, its output past the cap), was not built, or was
not run before the deadline."""

import concurrent.futures
import os
import signal
import subprocess
import time
import xml.etree.ElementTree as ET

# Of a test that ended before its report, the end of what it wrote.
TAIL = 2000
# The property of a report written here for a test that did not run, with why;
# such a test counts as neither passed nor failed.
NOT_RUN = "check_not_run"


def listed(binary, gtest_filter, environment, report):
    """The tests of a GoogleTest binary that the filter selects, as (suite,
    name), from its own listing in XML."""
    run = subprocess.run([binary, "--gtest_list_tests", "--gtest_filter=" + gtest_filter,
                          "--gtest_output=xml:%s" % report], env=environment, stdin=subprocess.DEVNULL,
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, errors="replace",
                         timeout=60)
    if run.returncode != 0:
        raise RuntimeError("%s could not list its tests (status %d): %s"
                           % (binary, run.returncode, run.stderr.strip()[-TAIL:]))
    return [(suite.get("name"), case.get("name")) for suite in ET.parse(report).getroot().iter("testsuite")
            for case in suite.iter("testcase")]


def write_report(path, suite, name, seconds, failure=None, text="", not_run=None):
    """A GoogleTest report of one test that failed with the message `failure`,
    or that did not run, and why."""
    failures = "1" if failure else "0"
    suites = ET.Element("testsuites", tests="1", failures=failures, errors="0", name="AllTests")
    element = ET.SubElement(suites, "testsuite", name=suite, tests="1", failures=failures, errors="0",
                            skipped="0" if failure else "1")
    case = ET.SubElement(element, "testcase", name=name, classname=suite, status="run",
                         result="completed" if failure else "skipped", time="%.3f" % seconds)
    if failure:
        ET.SubElement(case, "failure", message=failure, type="").text = text
    else:
        properties = ET.SubElement(case, "properties")
        ET.SubElement(properties, "property", name=NOT_RUN, value=not_run)
        ET.SubElement(case, "skipped", message=not_run)
    ET.ElementTree(suites).write(path, encoding="UTF-8", xml_declaration=True)


class Runner:
    """Runs tests `jobs` at a time, none past `deadline` (time.monotonic());
    `cap` says why a test did not run by then. Each runs in a directory of its
    own under `scratch`, with standard input empty."""

    def __init__(self, jobs, deadline, cap, scratch):
        self.pool = concurrent.futures.ThreadPoolExecutor(max_workers=jobs)
        self.deadline, self.cap, self.scratch = deadline, cap, scratch
        self.runs = []

    def submit(self, binary, suite, name, report, environment, time_limit, skips_itself=False):
        """Runs the test `suite`.`name` of `binary` for at most `time_limit`
        seconds; its report goes to `report`. A test that `skips_itself` past
        the deadline runs whenever it comes."""
        directory = self.scratch / str(len(self.runs))
        self.runs.append(self.pool.submit(self.run_one, binary, suite, name, report, environment, time_limit,
                                          skips_itself, directory))

    def wait(self):
        for run in self.runs:
            run.result()
        self.pool.shutdown()

    def run_one(self, binary, suite, name, report, environment, time_limit, skips_itself, directory):
        start = time.monotonic()
        left = self.deadline - start
        if left <= 0 and not skips_itself:
            write_report(report, suite, name, 0.0, not_run=self.cap)
            return
        directory.mkdir(parents=True)
        log = directory / "output"
        limit = time_limit if skips_itself else min(time_limit, left)
        with open(log, "wb") as output:
            process = subprocess.Popen([binary, "--gtest_filter=%s.%s" % (suite, name), "--gtest_color=no",
                                        "--gtest_output=xml:%s" % report], cwd=directory, env=environment,
                                       stdin=subprocess.DEVNULL, stdout=output, stderr=subprocess.STDOUT,
                                       start_new_session=True)
            try:
                status, why = process.wait(timeout=limit), None
            except subprocess.TimeoutExpired:
                status, why = None, "killed after %d s" % time_limit
            # Whatever the test left running goes with it.
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            process.wait()
        seconds = time.monotonic() - start
        if status is None and limit < time_limit:
            report.unlink(missing_ok=True)
            write_report(report, suite, name, seconds, not_run=self.cap)
            return
        if status == -signal.SIGXFSZ:
            why = "wrote past the cap on its output and files"
        elif status is not None and status < 0:
            why = "ended by %s" % signal.Signals(-status).name
        elif status not in (None, 0, 1):
            why = "ended with status %d" % status
        elif status is not None and not report.is_file():
            why = "ended with status %d without its report" % status
        if why:
            report.unlink(missing_ok=True)
            write_report(report, suite, name, seconds, failure=why,
                         text=log.read_bytes()[-TAIL:].decode(errors="replace"))
