#!/usr/bin/env python3
"""The reader of the tests' reports: GoogleTest's XML reports and ctest's JUnit
report, turned into the output of the check of another implementation, the
test command's verdict line and its list of the tests skipped, by reason.
  usage: tests/reports.py check [--verbose] --program NAME... REPORT...
         tests/reports.py source [--verbose] STUDENT
         tests/reports.py class [--report OUT] STUDENT...
         tests/reports.py verdict TREE...
         tests/reports.py skips TREE...
         tests/reports.py passed REPORT
It counts from the reports' elements and attributes alone. A report that
cannot be read, or that holds no test, is a failure in one line."""

import argparse
import dataclasses
import datetime
import json
import pathlib
import re
import sys
import textwrap
import xml.etree.ElementTree as ET

# The properties that the rows record (tests/support/program_case.h).
PROGRAM = "program"
LEFT_OUT = "left_out"  # row, ending or after_output
LEFT_OUT_KIND = "left_out_kind"  # mend or open_choice
LEFT_OUT_WHY = "left_out_why"
FIRST_DIFFERENCE = "first_difference"
REPRODUCTION = "reproduction"

PASSED, FAILED, SKIPPED = "passed", "FAILED", "skipped"

# Where ctest's trees keep their reports (CMakePresets.json, tests/CMakeLists.txt).
JUNIT = pathlib.Path("Testing/junit.xml")
GTEST_REPORTS = pathlib.Path("gtest-reports")


class ReportError(Exception):
    """A report that cannot be read, or holds what no report may: one line."""


@dataclasses.dataclass
class TestResult:
    """One test of a GoogleTest report."""

    name: str  # as --gtest_filter names it: Suite.Test
    outcome: str  # PASSED, FAILED or SKIPPED
    message: str  # the skip's reason or the failures' messages, without file:line
    properties: dict
    seconds: str = "0"  # as the report gives it
    failures: list = dataclasses.field(default_factory=list)  # each failure's message, without file:line


@dataclasses.dataclass
class CtestResult:
    """One test of ctest's JUnit report."""

    name: str  # as ctest names it
    outcome: str  # PASSED, FAILED, SKIPPED, or "not run"
    skipped_message: str  # ctest's own: SKIP_REGULAR_EXPRESSION_MATCHED or SKIP_RETURN_CODE=77
    output: str  # the test's <system-out>


def parse(path):
    """The root element of the XML file at PATH."""
    try:
        return ET.parse(path).getroot()
    except (OSError, ET.ParseError) as error:
        raise ReportError(f"{path}: no report that can be read ({error})") from None


def without_location(message):
    """A GoogleTest message without the "file:line" line that begins it."""
    first, newline, rest = message.partition("\n")
    if newline and (re.fullmatch(r".+:\d+", first) or first == "unknown file"):
        return rest
    return message


def read_gtest_report(path):
    """The tests that ran in one GoogleTest XML report, in its order."""
    root = parse(path)
    if root.tag != "testsuites":
        raise ReportError(f"{path}: no GoogleTest report (its root is <{root.tag}>)")
    results = []
    for case in root.iter("testcase"):
        if case.get("status") == "notrun":  # a disabled test
            continue
        failures = case.findall("failure") + case.findall("error")
        skipped = case.find("skipped")
        if failures:
            outcome = FAILED
            message = "\n".join(without_location(f.get("message", "")) for f in failures)
        elif skipped is not None or case.get("result") == "skipped":
            outcome = SKIPPED
            message = without_location(skipped.get("message", "") if skipped is not None else "")
        else:
            outcome, message = PASSED, ""
        properties = {p.get("name"): p.get("value", "") for p in case.iterfind("properties/property")}
        results.append(TestResult(f"{case.get('classname')}.{case.get('name')}", outcome, message, properties,
                                  case.get("time", "0"), [without_location(f.get("message", "")) for f in failures]))
    return results


def read_gtest_reports(paths):
    """The tests of several GoogleTest reports; at least one test."""
    results = [result for path in paths for result in read_gtest_report(path)]
    if not results:
        raise ReportError(f"no test in the reports {', '.join(map(str, paths))}")
    return results


def read_gtest_directory(directory):
    """The tests of every GoogleTest report under DIRECTORY, as
    gtest_discover_tests' XML_OUTPUT_DIR leaves them, one file a test."""
    return read_gtest_reports(sorted(pathlib.Path(directory).rglob("*.xml")))


def by_program(results):
    """The results that name their program, by it; and those that do not."""
    programs, unnamed = {}, []
    for result in results:
        if PROGRAM in result.properties:
            programs.setdefault(result.properties[PROGRAM], []).append(result)
        else:
            unnamed.append(result)
    return programs, unnamed


def difference_key(difference):
    """What rows that differ alike share: the expected and the actual text
    around their first difference, whatever stream the row names (a dialogue
    has its console where a plain row has its standard output); otherwise
    all of it."""
    where, colon, texts = difference.partition(":")
    return texts if colon and texts.startswith("\n") else difference


def failure_groups(results):
    """The failed results grouped by their first difference (or, where they
    recorded none, their messages), each as the streams named in it and the
    results: the largest group first."""
    groups = {}
    for result in results:
        if result.outcome == FAILED:
            difference = result.properties.get(FIRST_DIFFERENCE, result.message)
            groups.setdefault(difference_key(difference), []).append((difference, result))
    shown = []
    for key, members in groups.items():
        wheres = sorted({d.partition(":")[0] for d, _ in members}) if key != members[0][0] else []
        shown.append((" or ".join(wheres) + ":" + key if wheres else key, [r for _, r in members]))
    return sorted(shown, key=lambda group: (-len(group[1]), group[1][0].name))


def read_ctest_junit(path):
    """The tests of ctest's JUnit report (ctest --output-junit)."""
    root = parse(path)
    if root.tag != "testsuite":
        raise ReportError(f"{path}: no JUnit report of ctest (its root is <{root.tag}>)")
    results = []
    for case in root.iter("testcase"):
        skipped = case.find("skipped")
        if case.find("failure") is not None or case.get("status") == "fail":
            outcome = FAILED
        elif skipped is not None:
            outcome = SKIPPED
        elif case.get("status") == "run":
            outcome = PASSED
        else:
            outcome = "not run"
        results.append(
            CtestResult(
                case.get("name", ""),
                outcome,
                skipped.get("message", "") if skipped is not None else "",
                case.findtext("system-out", ""),
            )
        )
    if not results:
        raise ReportError(f"{path}: no test in the report")
    return results


def report_time(root):
    """When the run of a report began, as its timestamp attribute says."""
    try:
        return datetime.datetime.fromisoformat(root.get("timestamp", ""))
    except ValueError:
        return None


def reason_of_skip(test, tree, run_began):
    """Why ctest's test was skipped. A GoogleTest test says so in its own
    report, which gtest_discover_tests names after the test; a script exits
    77 with its reason as its one line of output."""
    name = test.name.split("  #", 1)[0]
    report = tree / GTEST_REPORTS / f"{name}.xml"
    if test.skipped_message.startswith("SKIP_RETURN_CODE="):
        lines = test.output.splitlines()
    elif report.is_file():
        began = report_time(parse(report))
        if run_began and began and began < run_began:
            raise ReportError(f"{report}: older than the test run of {tree}, which left no report of {name}")
        results = read_gtest_report(report)
        if [r.outcome for r in results] != [SKIPPED]:
            raise ReportError(f"{report}: no single skipped test, where ctest skipped {name}")
        lines = results[0].message.splitlines()
    else:
        raise ReportError(f"{report}: no report that can be read, where ctest skipped {name}")
    reason = " ".join(line for line in lines if line)
    return reason or "(no reason in the output)"


def ctest_tree(tree):
    """The tests of a tree's last ctest run, and when it began."""
    junit = pathlib.Path(tree) / JUNIT
    return read_ctest_junit(junit), report_time(parse(junit))


def verdict(trees):
    """The test command's last line, and its exit status."""
    counts, skipped = [], 0
    for tree in trees:
        tests, _ = ctest_tree(tree)
        bad = [t.name for t in tests if t.outcome in (FAILED, "not run")]
        if bad:
            return f"Not every test passed in {tree}: {len(bad)} failed or did not run, {bad[0]} first", 1
        skips = sum(t.outcome == SKIPPED for t in tests)
        counts.append(f"{len(tests) - skips} of {len(tests)} in {pathlib.Path(tree).name}")
        skipped += skips
    rest = f"the other {skipped} skipped, as listed above" if skipped else "none skipped"
    return f"All tests passed: {', '.join(counts)}; {rest}", 0


def skips(trees):
    """The tests that each tree's last ctest run skipped, by run and reason."""
    lines = ["Skipped tests, by run and reason:"]
    for tree in map(pathlib.Path, trees):
        tests, began = ctest_tree(tree)
        found = sorted(
            (reason_of_skip(t, tree, began), t.name.split("  #", 1)[0]) for t in tests if t.outcome == SKIPPED
        )
        groups = {}
        for reason, name in found:
            groups.setdefault(reason, []).append(name)
        for reason, names in groups.items():
            lines.append(f"{tree.name}: {reason} ({len(names)} test{'' if len(names) == 1 else 's'})")
            lines.extend(f"    {name}" for name in names)
    if len(lines) == 1:
        lines.append("none")
    return lines


# What a row's left_out leaves out, as the check's lines say it.
LEFT_OUT_SHOWN = {"row": "whole", "ending": "their endings", "after_output": "all after their prompt"}


def rows_of(group):
    return f"{len(group)} row" + ("s" if len(group) != 1 else "")


def indented(text, by="    "):
    return textwrap.indent(text, by)


def names_on_lines(names):
    """Names, several a line."""
    return textwrap.wrap(", ".join(names), width=100, initial_indent="  ", subsequent_indent="  ",
                         break_on_hyphens=False, break_long_words=False)


def check(results, programs, verbose):
    """The check's output for the programs under check, and its exit status."""
    named, unnamed = by_program(results)
    rows = {p: named.get(p, []) for p in programs}
    # A row of a program not under check, or that names none, is not the check's.
    unnamed_failures = [r for r in unnamed if r.outcome == FAILED]
    ours = [r for p in programs for r in rows[p]] + unnamed_failures
    ours.sort(key=lambda r: r.name)
    lines = []
    if verbose:
        for r in ours:
            why = r.properties.get(LEFT_OUT_WHY, "")
            if r.outcome == SKIPPED and r.properties.get(LEFT_OUT) == "row":
                lines.append(f"{'left out':<9} {r.name}: {why}")
            elif r.outcome == SKIPPED:
                lines.append(f"{SKIPPED:<9} {r.name}: {r.message}")
            else:
                left = r.properties.get(LEFT_OUT)
                detail = f" ({LEFT_OUT_SHOWN[left]} left out: {why})" if left in ("ending", "after_output") else ""
                lines.append(f"{r.outcome:<9} {r.name}{detail}")
        lines.append("")
    for difference, group in failure_groups(ours):
        # The row that is simplest to reproduce stands for the group.
        first = min(group, key=lambda r: (len(r.properties.get(REPRODUCTION, "")), r.name))
        group = [first] + [r for r in group if r is not first]
        others = f" and {rows_of(group[1:])} more" if len(group) > 1 else ""
        lines.append(f"FAILED {first.name}{others}, first differing in")
        lines.append(indented(difference, "  "))
        reproduction = first.properties.get(REPRODUCTION)
        if reproduction:
            lines.append(f"  reproduction of {first.name}:")
            lines.append(indented(reproduction))
        if len(group) > 1:
            lines.append("  the other rows:")
            lines.extend(names_on_lines(r.name for r in group[1:]))
        lines.append("")
    left_out, skipped = {}, {}
    for r in ours:
        left = r.properties.get(LEFT_OUT)
        if left:
            key = (LEFT_OUT_SHOWN.get(left, left), r.properties.get(LEFT_OUT_WHY, r.message))
            left_out.setdefault(key, []).append(r)
        elif r.outcome == SKIPPED:
            skipped.setdefault(r.message, []).append(r)
    if left_out:
        lines.append("Left out as beyond the dialogue's texts, by reason" + ("" if verbose else " (--verbose names the rows)") + ":")
        for (what, why), group in sorted(left_out.items()):
            lines.append(f"  {rows_of(group)}, {what}: {why}")
    if skipped:
        lines.append("Skipped, by reason:")
        for why, group in sorted(skipped.items()):
            lines.append(f"  {rows_of(group)}: {why}")
            lines.extend(names_on_lines(r.name for r in group))
    status = 0
    for program in programs:
        count = {}
        for r in rows[program]:
            left = r.properties.get(LEFT_OUT)
            count[r.outcome] = count.get(r.outcome, 0) + (left != "row")
            if left:
                count[left] = count.get(left, 0) + 1
        passed, failed = count.get(PASSED, 0), count.get(FAILED, 0)
        if passed + failed == 0:
            lines.append(f"{program}: no row ran")
            status = 1
            continue
        line = f"{program}: {passed} of {passed + failed} rows passed; "
        line += f"{failed} failed (above)" if failed else "none failed"
        kinds = [f"{count[k]} {shown}" for k, shown in LEFT_OUT_SHOWN.items() if count.get(k)]
        line += f"; {sum(count.get(k, 0) for k in LEFT_OUT_SHOWN)} left out as beyond the dialogue's texts"
        if kinds:
            line += f" ({', '.join(kinds)})"
        if count.get(SKIPPED):
            line += f"; {count[SKIPPED]} skipped (above)"
        lines.append(line)
        status = status or int(failed > 0)
    if unnamed_failures:
        lines.append(f"{len(unnamed_failures)} failed before naming their program (above)")
        status = 1
    return lines, status


# What the check of a student's source tree leaves in the student's directory
# (tests/check/student.py): build.json, what was built and why not, and one
# GoogleTest report a test under reports/<suite>/; the unit tests', which
# name no program, under reports/tokens_unit.
UNIT_SUITE = "tokens_unit"
# The property of a test that did not run within the student's time
# (tests/check/apart.py, and the rows under E2E_DEADLINE).
NOT_RUN = "check_not_run"
PROGRAMS = ("consolemenu", "tokenecho")
# How a unit test's failure begins when it was not built (tests/check/student.py).
NOT_BUILT = "not built: "
# What counted() counts, in the order the lines give them.
COUNTS = ("passed", "failed", "not built", "left out", "not run", "skipped")
# Of a compiler's words, what a report keeps.
COMPILER_TAIL = 20000


@dataclasses.dataclass
class Student:
    """One student's check: what was built, the rows by program, the unit tests."""

    name: str
    built: dict  # build.json
    rows: dict  # program: [TestResult], for each program whose rows ran
    unnamed: list  # rows whose report names no program (a row killed, say)
    units: list


def read_student(work):
    """The student's check from its directory."""
    work = pathlib.Path(work)
    try:
        built = json.loads((work / "build.json").read_text())
    except (OSError, ValueError) as error:
        raise ReportError(f"{work.name}: no account of its build that can be read ({error})") from None
    reports = work / "reports"
    paths = [p for suite in sorted(reports.iterdir()) if suite.name != UNIT_SUITE
             for p in sorted(suite.rglob("*.xml"))] if reports.is_dir() else []
    named, unnamed = by_program([r for path in paths for r in read_gtest_report(path)])
    ran = [p for p in PROGRAMS if built[p]["built"] and "why" not in built[p]]
    if ran and not any(named.get(p) for p in ran):
        raise ReportError(f"{work.name}: no row in its reports")
    units = read_gtest_directory(reports / UNIT_SUITE)
    return Student(work.name, built, {p: named.get(p, []) for p in ran}, unnamed, units)


def not_run(result):
    return result.properties.get(NOT_RUN)


def not_built(result):
    """Whether a unit test was not built: the header lacks what it needs."""
    return result.outcome == FAILED and result.message.startswith(NOT_BUILT)


def counted(results):
    """Rows or unit tests counted: passed, failed, not built, left out (whole
    or in part), not run and skipped otherwise."""
    count = dict.fromkeys(COUNTS, 0)
    for r in results:
        left = r.properties.get(LEFT_OUT)
        if not_run(r) or not_built(r):
            count["not run" if not_run(r) else "not built"] += 1
            continue
        if left:
            count["left out"] += 1
        if left == "row":
            continue
        if r.outcome == SKIPPED:
            count["skipped"] += 1
        else:
            count["passed" if r.outcome == PASSED else "failed"] += 1
    return count


def passed_student(student):
    """Whether the student passed: both programs built and ended, and every
    row and unit test ran, but those left out, and passed."""
    if len(student.rows) < len(PROGRAMS) or student.unnamed:
        return False
    for results in [*student.rows.values(), student.units]:
        count = counted(results)
        if count["failed"] or count["not built"] or count["not run"] or not count["passed"]:
            return False
    return True


def summary(count, tests):
    """How many of the tests passed, and the rest: '151 of 151 rows passed,
    19 left out'."""
    parts = [f"{count['passed']} of {count['passed'] + count['failed']}{tests} passed"]
    return ", ".join(parts + [f"{count[k]} {k}" for k in COUNTS[1:] if count[k]])


def student_line(student):
    """A student's one line in the check of a class."""
    parts = []
    for program in PROGRAMS:
        if program in student.rows:
            parts.append(f"{program}: {summary(counted(student.rows[program]), ' rows')}")
        else:
            parts.append(f"{program}: {student.built[program]['why']}")
    if student.unnamed:
        parts.append(f"{len(student.unnamed)} rows failed before naming their program")
    parts.append(f"unit tests: {summary(counted(student.units), '')}")
    return f"{'passed' if passed_student(student) else FAILED:<7} {student.name}: " + "; ".join(parts)


def warnings_of(entry):
    """The compiler's warnings on a program, one a line."""
    log = pathlib.Path(entry.get("log", ""))
    if not entry.get("warnings") or not log.is_file():
        return []
    return [line for line in log.read_text(errors="replace").splitlines() if ": warning: " in line]


def unit_lines(units):
    """The unit tests' part of the check of one source tree, and whether they
    all passed: the failures grouped by their message, the tests left out by
    reason, and one line."""
    lines = []
    # A test's first failure stands for it.
    firsts = [dataclasses.replace(r, message=r.failures[0]) if r.failures else r for r in units]
    for difference, group in failure_groups(firsts):
        others = f" and {len(group) - 1} more" if len(group) > 1 else ""
        lines.append(f"FAILED {group[0].name}{others}, first differing in")
        lines.append(indented(difference, "  "))
        if len(group) > 1:
            lines.append("  the others:")
            lines.extend(names_on_lines(r.name for r in group[1:]))
        lines.append("")
    left_out, unrun = {}, {}
    for r in units:
        if not_run(r):
            unrun.setdefault(not_run(r), []).append(r)
        elif r.properties.get(LEFT_OUT):
            left_out.setdefault(r.properties.get(LEFT_OUT_WHY, r.message), []).append(r)
    if left_out:
        lines.append("Unit tests left out as beyond the interface, by reason:")
        lines.extend(f"  {', '.join(r.name for r in group)}: {why}" for why, group in sorted(left_out.items()))
    lines.extend(f"{len(group)} unit tests {why}" for why, group in sorted(unrun.items()))
    count = counted(units)
    line = f"tokenecho/Tokens: {count['passed']} of {count['passed'] + count['failed']} unit tests passed; "
    line += f"{count['failed']} failed (above)" if count["failed"] else "none failed"
    line += "".join(f"; {count[k]} {k}" for k in ("not built", "left out", "not run") if count[k])
    lines.append(line)
    return lines, int(bool(count["failed"] or count["not built"] or count["not run"]))


def source(work, verbose):
    """The check's output for one student's source tree, and its exit status."""
    student = read_student(work)
    lines, status = [], 0
    for program in PROGRAMS:
        entry = student.built[program]
        if program not in student.rows:
            lines.append(f"{program} {entry['why']}")
            status = 1
        warnings = warnings_of(entry)
        if warnings:
            lines.append(f"{program} built with {len(warnings)} warnings of this project's set:")
            lines.extend(indented(w, "  ") for w in warnings[:20])
    lines.extend(f"tokenecho/Tokens has no usable {e['name']}: {e['error']}" for e in student.built["unit"]["lacking"])
    if not student.built["unit"]["built"]:
        lines.append(f"the unit tests not built: {student.built['unit']['why']}")
    if student.rows or student.unnamed:
        results = [r for rows in student.rows.values() for r in rows] + student.unnamed
        row_lines, row_status = check(results, list(student.rows), verbose)
        lines += row_lines
        if any(not_run(r) for r in results):
            row_status = 1
        status = status or row_status
    unit, unit_status = unit_lines(student.units)
    return lines + unit, status or unit_status


def junit_case(suite, result):
    """One <testcase> in JUnit's format of a row or unit test."""
    classname, _, name = result.name.partition(".")
    case = ET.SubElement(suite, "testcase", classname=classname, name=name, time=result.seconds)
    if result.outcome == SKIPPED:
        why = not_run(result) or result.properties.get(LEFT_OUT_WHY) or result.message
        ET.SubElement(case, "skipped", message=why)
    elif result.outcome == FAILED:
        failure = ET.SubElement(case, "failure", message=result.properties.get(FIRST_DIFFERENCE, result.message))
        failure.text = result.properties.get(REPRODUCTION, result.message)
    return case


def junit(student):
    """The student's report in JUnit's format: a <testsuite> a program, with
    its rows and, for tokenecho, the unit tests of its Tokens; a program that
    did not build has one test, its build, that failed."""
    root = ET.Element("testsuites", name=student.name)
    groups = [(p, student.rows.get(p, []) + (student.units if p == "tokenecho" else [])) for p in PROGRAMS]
    if student.unnamed:
        groups.append(("rows that named no program", student.unnamed))
    for name, results in groups:
        suite = ET.SubElement(root, "testsuite", name=name)
        entry = student.built.get(name, {})
        if name in PROGRAMS and name not in student.rows:
            case = ET.SubElement(suite, "testcase", classname="build", name=name, time="0")
            ET.SubElement(case, "failure", message=entry["why"])
        for result in sorted(results, key=lambda r: r.name):
            junit_case(suite, result)
        log = pathlib.Path(entry.get("log", ""))
        if entry.get("log") and log.is_file():
            ET.SubElement(suite, "system-err").text = log.read_text(errors="replace")[-COMPILER_TAIL:]
        cases = suite.findall("testcase")
        suite.set("tests", str(len(cases)))
        suite.set("failures", str(sum(c.find("failure") is not None for c in cases)))
        suite.set("errors", "0")
        suite.set("skipped", str(sum(c.find("skipped") is not None for c in cases)))
        suite.set("time", f"{sum(float(c.get('time') or 0) for c in cases):.3f}")
    for attribute in ("tests", "failures", "errors", "skipped"):
        root.set(attribute, str(sum(int(s.get(attribute)) for s in root.iter("testsuite"))))
    return ET.ElementTree(root)


def a_class(works, report):
    """One line a student and how many passed, with the exit status; with
    `report`, each student's JUnit report in it, named for the student. A
    student whose reports cannot be read fails, and the check did not run."""
    lines, passed, unread = [], 0, 0
    for work in works:
        try:
            student = read_student(work)
        except ReportError as error:
            lines.append(f"{FAILED:<7} {error}")
            unread += 1
            continue
        lines.append(student_line(student))
        passed += passed_student(student)
        if report:
            junit(student).write(pathlib.Path(report) / f"{student.name}.xml", encoding="UTF-8",
                                 xml_declaration=True)
    lines.append(f"{passed} of {len(works)} students passed")
    if unread:
        lines.append(f"the check could not read the reports of {unread} (above)")
        return lines, 2
    return lines, int(passed < len(works))


def all_passed(path):
    """Whether every test of one GoogleTest report passed: one line a test
    that did not, and the exit status."""
    results = read_gtest_reports([path])
    lines = [f"{r.outcome:<9} {r.name}{': ' + r.message if r.message else ''}" for r in results if r.outcome != PASSED]
    return lines, int(bool(lines))


def main(argv):
    parser = argparse.ArgumentParser(prog="tests/reports.py", description=__doc__.splitlines()[0])
    commands = parser.add_subparsers(dest="command", required=True)
    check_command = commands.add_parser("check", help="the check of another implementation, from GoogleTest's reports")
    check_command.add_argument("--verbose", action="store_true", help="also list every row")
    check_command.add_argument("--program", action="append", required=True, help="a program under check")
    check_command.add_argument("reports", nargs="+", help="GoogleTest's XML reports")
    source_command = commands.add_parser("source", help="the check of a student's source tree, from its directory")
    source_command.add_argument("--verbose", action="store_true", help="also list every row")
    source_command.add_argument("student", help="the directory that tests/check/student.py left")
    class_command = commands.add_parser("class", help="the check of a class: one line a student")
    class_command.add_argument("--report", help="a directory for each student's report in JUnit's format")
    class_command.add_argument("students", nargs="+", help="the directories that tests/check/student.py left")
    for name, what in (("verdict", "the test command's verdict line"), ("skips", "the tests skipped, by reason")):
        commands.add_parser(name, help=f"{what}, from the trees' ctest runs").add_argument("trees", nargs="+")
    passed_command = commands.add_parser("passed", help="whether every test of a GoogleTest report passed")
    passed_command.add_argument("report", help="a GoogleTest XML report")
    args = parser.parse_args(argv)
    try:
        if args.command == "check":
            lines, status = check(read_gtest_reports(args.reports), args.program, args.verbose)
        elif args.command == "source":
            lines, status = source(args.student, args.verbose)
        elif args.command == "class":
            lines, status = a_class(args.students, args.report)
        elif args.command == "passed":
            lines, status = all_passed(args.report)
        elif args.command == "verdict":
            line, status = verdict(args.trees)
            lines = [line]
        else:
            lines, status = skips(args.trees), 0
    except ReportError as error:
        print(error, file=sys.stderr)
        return 1
    print("\n".join(lines))
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
