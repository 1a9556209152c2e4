"""The check of one student's source tree: builds it (source_tree.py), then runs
the rows on the programs that built and the unit tests on the student's
tokenecho/Tokens, each test apart, within the student's time cap.

usage: student.py DIR WORK CHECKOUT TREE TIME_LIMIT CAP JOBS FILTER

TREE is the suite's build tree; TIME_LIMIT the seconds a run of a program
(and a unit test) may take; CAP the seconds the whole student may take, after
which what has not run is reported as not run; JOBS the tests run at a time;
FILTER the GoogleTest filter of the rows that the check runs. Leaves in WORK
build.json and one GoogleTest report a test under WORK/reports/<suite>/.
"""

import json
import os
import resource
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import apart  # noqa: E402
import source_tree  # noqa: E402

# The shortest dialogue of each program: one that never ends it would cost
# every row the time limit.
SHORTEST = {"consolemenu": "0\n", "tokenecho": ";\n"}
SUITES = ("programs_e2e", "dialogue_e2e", "doc_sessions")
# A row runs its program a few times: after so many time limits it is killed.
ROW_TIME = 5
# What a test, and each program it runs, may write in a file, its captured
# output included; a row's own file-size limit, lower, still binds.
FILE_CAP = 64 << 20


def check_environment(time_limit):
    """The environment of every test: none of the caller's variables that
    would change what runs, and the check's own."""
    environment = {k: v for k, v in os.environ.items() if not k.startswith(("E2E_", "GTEST_"))}
    environment.update(E2E_CHECK="1", E2E_TIME_LIMIT=str(time_limit))
    return environment


def ends(program, work, time_limit):
    """Whether the program ends its shortest dialogue within the time limit."""
    directory = work / ("shortest-" + Path(program).name)
    directory.mkdir()
    try:
        subprocess.run([program], cwd=directory, input=SHORTEST[Path(program).name].encode(),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=time_limit,
                       start_new_session=True)
    except subprocess.TimeoutExpired:
        return False
    return True


def main():
    if len(sys.argv) != 9:
        print("usage: student.py DIR WORK CHECKOUT TREE TIME_LIMIT CAP JOBS FILTER", file=sys.stderr)
        return 2
    tree, work, checkout, suite_tree = (Path(argument).resolve() for argument in sys.argv[1:5])
    time_limit, cap, jobs = (int(argument) for argument in sys.argv[5:8])
    row_filter = sys.argv[8]
    deadline = time.monotonic() + cap
    work.mkdir(parents=True, exist_ok=True)
    built = source_tree.build(tree, work, checkout)
    environment = check_environment(time_limit)
    for program in source_tree.PROGRAMS:
        if not built[program]["built"]:
            continue
        path = str(work / program)
        if ends(path, work, time_limit):
            environment["E2E_" + program.upper()] = path
        else:
            built[program]["why"] = "gave no ending within %d s on the input %r: its rows not run" % (
                time_limit, SHORTEST[program])
    resource.setrlimit(resource.RLIMIT_FSIZE, (FILE_CAP, FILE_CAP))

    reports = work / "reports"
    # A row past the cap skips as not run, naming its program (E2E_DEADLINE);
    # it runs its program a few times, each under the time limit.
    environment["E2E_DEADLINE"] = str(int(time.time() + cap))
    runner = apart.Runner(jobs, deadline, "not run: the student's time cap was reached", work / "runs")
    # The unit tests first: they take a second, where the rows may take the
    # student's whole time.
    unit = built["unit"]
    reference = suite_tree / "tests" / "tokens_unit"
    (reports / "tokens_unit").mkdir(parents=True)
    every = apart.listed(reference, "*", environment, work / "tokens_unit.list.xml")
    present = set()
    if unit["built"]:
        # The student's code runs as the listing starts: it may fail there.
        try:
            present = set(apart.listed(unit["binary"], "*", environment, work / "student-unit.list.xml"))
        except (RuntimeError, subprocess.TimeoutExpired) as error:
            unit.update(built=False, why="the unit tests could not list themselves: %s"
                        % str(error).splitlines()[0][:source_tree.ERROR_WIDTH])
    lacking = ", ".join(entry["name"] for entry in unit["lacking"])
    not_built = "not built: " + (unit["why"] if not unit["built"] else "tokenecho/Tokens has no usable " + lacking)
    for k, (group, name) in enumerate(every):
        report = reports / "tokens_unit" / ("%04d.xml" % k)
        if (group, name) in present:
            runner.submit(unit["binary"], group, name, report, environment, time_limit)
        else:
            apart.write_report(report, group, name, 0.0, failure=not_built)
    under_check = [p for p in source_tree.PROGRAMS if "E2E_" + p.upper() in environment]
    for suite in SUITES if under_check else ():
        binary = suite_tree / "tests" / suite
        if not binary.is_file():
            continue
        (reports / suite).mkdir(parents=True)
        for k, (group, name) in enumerate(apart.listed(binary, row_filter, environment, work / (suite + ".list.xml"))):
            runner.submit(binary, group, name, reports / suite / ("%04d.xml" % k), environment, ROW_TIME * time_limit,
                          skips_itself=True)
    (work / "build.json").write_text(json.dumps(built, indent=1) + "\n")
    runner.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
