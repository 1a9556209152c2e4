#!/usr/bin/env python3
"""The reader of the tests' reports (tests/reports.py) on small reports made
for it in tests/reports_fixtures: GoogleTest's XML of some rows, ctest's JUnit
of a tree with each form of skip, and reports it must refuse."""

import contextlib
import io
import pathlib
import shutil
import tempfile
import unittest
import xml.etree.ElementTree as ET

import reports

FIXTURES = pathlib.Path(__file__).resolve().parent / "reports_fixtures"
ROWS = FIXTURES / "rows.xml"
TREE = FIXTURES / "tree"


def run_main(*args):
    """The reader's output, its errors and its exit status."""
    out, err = io.StringIO(), io.StringIO()
    with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
        status = reports.main([str(a) for a in args])
    return out.getvalue(), err.getvalue(), status


class CheckTest(unittest.TestCase):
    def test_a_difference_shared_by_a_row_and_a_dialogue_is_one_group(self):
        out, _, status = run_main("check", "--program", "consolemenu", ROWS)
        self.assertEqual(status, 1)
        lines = out.splitlines()
        groups = [line for line in lines if line.startswith("FAILED ") and line.endswith("first differing in")]
        self.assertEqual(
            groups,
            [
                "FAILED WriteFile/ProgramTest.Run/SaveOneLine and 1 row more, first differing in",
                "FAILED Menu/ProgramTest.Run/Threw, first differing in",
            ],
        )
        at = lines.index(groups[0])
        self.assertEqual(
            lines[at + 1 : at + 9],
            [
                "  standard output or the console:",
                '    expected: "file salvato!"',
                '    actual:   "file salvatO!"',
                "  reproduction of WriteFile/ProgramTest.Run/SaveOneLine:",
                "    consolemenu (/s/consolemenu), in a directory of its own",
                '    standard input: "4\\nf\\n1 !\\n0\\n" (10 bytes)',
                "  the other rows:",
                "  Console/DialogueTest.Typed/Pipes_Save",
            ],
        )

    def test_counts_by_program_and_left_out_by_reason_from_properties(self):
        out, _, _ = run_main("check", "--program", "consolemenu", ROWS)
        lines = out.splitlines()
        self.assertIn("  1 row, whole: a mend: a failed write is reported", lines)
        self.assertIn("  1 row, their endings: a mend: an output that fails is reported", lines)
        self.assertIn("  1 row: the address-space limit would bind the wrapper, not the program", lines)
        self.assertEqual(
            lines[-2:],
            [
                "consolemenu: 2 of 4 rows passed; 2 failed (above); 2 left out as beyond the dialogue's texts"
                " (1 whole, 1 their endings); 1 skipped (above)",
                "1 failed before naming their program (above)",
            ],
        )

    def test_verbose_lists_every_row_of_the_programs_under_check(self):
        out, _, _ = run_main("check", "--verbose", "--program", "consolemenu", ROWS)
        lines = out.splitlines()
        self.assertIn("left out  WriteFile/ProgramTest.Run/SaveToFullDevice: a mend: a failed write is reported", lines)
        self.assertIn(
            "passed    MenuConsoleFailure/ProgramTest.Run/FullDeviceAtMenu"
            " (their endings left out: a mend: an output that fails is reported)",
            lines,
        )
        self.assertIn("FAILED    WriteFile/ProgramTest.Run/SaveOneLine", lines)
        self.assertFalse([line for line in lines if "EmptyInput" in line])

    def test_a_program_none_of_whose_rows_ran_fails(self):
        out, _, status = run_main("check", "--program", "tokenecho", ROWS)
        self.assertEqual(status, 1)
        self.assertIn("tokenecho: no row ran", out.splitlines())


class PassedTest(unittest.TestCase):
    def test_passes_only_a_report_whose_every_test_passed(self):
        with tempfile.TemporaryDirectory() as scratch:
            one = pathlib.Path(scratch) / "one.xml"
            one.write_text(
                '<testsuites tests="1" timestamp="2025-01-01T10:00:01.000"><testsuite name="Menu/ProgramTest">'
                '<testcase name="Run/ExitAtOnce" status="run" result="completed" time="0" classname="Menu/ProgramTest"/>'
                "</testsuite></testsuites>\n"
            )
            cases = {
                "one that passed": (one, 0, ""),
                "one failed among others": (ROWS, 1, "FAILED    WriteFile/ProgramTest.Run/SaveOneLine"),
                "one skipped": (TREE / "gtest-reports" / "Memory" / "ProgramTest.Run" / "CountTooLarge.xml", 1, "skipped "),
            }
            for name, (report, status, said) in cases.items():
                with self.subTest(name):
                    out, _, got = run_main("passed", report)
                    self.assertEqual(got, status)
                    self.assertIn(said, out)
            _, err, got = run_main("passed", FIXTURES / "no_test.xml")
            self.assertEqual((got, len(err.splitlines())), (1, 1))


class RefusedReportTest(unittest.TestCase):
    def test_each_report_that_cannot_count_is_one_line_and_status_1(self):
        with tempfile.TemporaryDirectory() as scratch:
            empty_tree = pathlib.Path(scratch) / "empty"
            (empty_tree / "Testing").mkdir(parents=True)
            (empty_tree / "Testing" / "junit.xml").write_text('<testsuite name="(empty)" tests="0"></testsuite>\n')
            # A GoogleTest skip whose own report is not there.
            unreported = pathlib.Path(scratch) / "unreported"
            (unreported / "Testing").mkdir(parents=True)
            junit = (TREE / "Testing" / "junit.xml").read_text()
            (unreported / "Testing" / "junit.xml").write_text(junit)
            cases = {
                "skip without its report": (["skips", unreported], "no report that can be read, where ctest skipped"),
                "cut short": (["check", "--program", "consolemenu", FIXTURES / "cut_short.xml"], "no report that can be read"),
                "no test": (["check", "--program", "consolemenu", FIXTURES / "no_test.xml"], "no test in the reports"),
                "missing": (["verdict", pathlib.Path(scratch) / "none"], "no report that can be read"),
                "junit without a test": (["verdict", empty_tree], "no test in the report"),
                "not GoogleTest's": (["check", "--program", "consolemenu", TREE / "Testing" / "junit.xml"], "no GoogleTest report"),
            }
            for name, (args, said) in cases.items():
                with self.subTest(name):
                    out, err, status = run_main(*args)
                    self.assertEqual((out, status), ("", 1))
                    self.assertEqual(len(err.splitlines()), 1)
                    self.assertIn(said, err)


class CtestTreeTest(unittest.TestCase):
    def test_skips_by_reason_from_each_form_of_skip(self):
        out, _, status = run_main("skips", TREE)
        self.assertEqual(status, 0)
        self.assertEqual(
            out.splitlines(),
            [
                "Skipped tests, by run and reason:",
                "tree: needs a user other than root & its home (1 test)",
                "    build.owner",
                "tree: needs dpkg-buildpackage <dpkg-dev> (2 tests)",
                "    build.core-dumps",
                "    package.dpkg",
                "tree: the address-space limit would bind the wrapper, not the program (1 test)",
                "    Memory/ProgramTest.Run/CountTooLarge",
            ],
        )

    def test_verdict_counts_the_testcases(self):
        out, _, status = run_main("verdict", TREE, TREE)
        self.assertEqual(status, 0)
        self.assertEqual(out, "All tests passed: 1 of 5 in tree, 1 of 5 in tree; the other 8 skipped, as listed above\n")

    def test_a_failed_test_is_no_pass(self):
        with tempfile.TemporaryDirectory() as scratch:
            tree = pathlib.Path(scratch) / "dev"
            shutil.copytree(TREE, tree)
            junit = tree / "Testing" / "junit.xml"
            junit.write_text(junit.read_text().replace('time="0.01" status="run">', 'time="0.01" status="fail">'))
            out, _, status = run_main("verdict", tree)
            self.assertEqual(status, 1)
            self.assertTrue(out.startswith("Not every test passed in "), out)

    def test_a_report_older_than_the_run_is_refused(self):
        with tempfile.TemporaryDirectory() as scratch:
            tree = pathlib.Path(scratch) / "dev"
            shutil.copytree(TREE, tree)
            junit = tree / "Testing" / "junit.xml"
            junit.write_text(junit.read_text().replace("2025-01-01T10:00:00", "2025-01-02T10:00:00"))
            _, err, status = run_main("skips", tree)
            self.assertEqual(status, 1)
            self.assertIn("older than the test run", err)


STUDENT = FIXTURES / "student"


class StudentTest(unittest.TestCase):
    """A student whose consolemenu did not build, with a tokenecho row that
    failed, one not run, and unit tests passed, failed, not built, left out."""

    def test_one_line_a_student_and_who_passed(self):
        out, _, status = run_main("class", STUDENT)
        self.assertEqual(status, 1)
        self.assertEqual(
            out.splitlines(),
            [
                "FAILED  student: consolemenu: did not build: consolemenu/main.cpp:1:13: error: expected ')' before"
                " '{' token; tokenecho: 1 of 2 rows passed, 1 failed, 1 not run; unit tests: 1 of 2 passed, 1 failed,"
                " 1 not built, 1 left out",
                "0 of 1 students passed",
            ],
        )

    def test_the_junit_report_has_a_testsuite_a_program_and_the_failures_where_they_belong(self):
        with tempfile.TemporaryDirectory() as scratch:
            run_main("class", "--report", scratch, STUDENT)
            root = ET.parse(pathlib.Path(scratch) / "student.xml").getroot()
        suites = {s.get("name"): s for s in root.iter("testsuite")}
        self.assertEqual(list(suites), ["consolemenu", "tokenecho"])
        counts = {n: tuple(int(s.get(a)) for a in ("tests", "failures", "skipped")) for n, s in suites.items()}
        self.assertEqual(counts, {"consolemenu": (1, 1, 0), "tokenecho": (7, 3, 2)})
        self.assertEqual(root.get("tests"), "8")
        build = suites["consolemenu"].find("testcase")
        self.assertEqual((build.get("classname"), build.get("name")), ("build", "consolemenu"))
        cases = {f"{c.get('classname')}.{c.get('name')}": c for c in suites["tokenecho"].iter("testcase")}
        failure = cases["Expressions/ProgramTest.Run/SemicolonAlone"].find("failure")
        self.assertTrue(failure.get("message").startswith("standard output:"))
        self.assertIn("standard input:", failure.text)
        self.assertEqual(cases["Expressions/ProgramTest.Run/SemicolonAlone"].get("time"), "0.01")
        skipped = cases["Token.UnsetFieldsAreZero"].find("skipped")
        self.assertEqual(skipped.get("message"), "left open: whether a constructor zeroes the fields it does not set")
        self.assertIsNotNone(cases["Expressions/ProgramTest.Run/NoFinalLineFeed"].find("skipped"))

    def test_the_unit_tests_of_one_tree_grouped_by_their_first_failure(self):
        out, _, status = run_main("source", STUDENT)
        self.assertEqual(status, 1)
        lines = out.splitlines()
        self.assertEqual(lines[0], "consolemenu did not build: consolemenu/main.cpp:1:13: error: expected ')' before '{' token")
        self.assertIn("tokenecho/Tokens has no usable putback(const Token&): tests/check/tokens_probe.cpp:48:59:"
                      " error: 'class Token_stream' has no member named 'putback'", lines)
        at = lines.index("FAILED Token.Accessors, first differing in")
        self.assertEqual(lines[at + 1 : at + 3], ["  Which is: \"token non e' un nmero\"", ""])
        self.assertEqual(lines[-1], "tokenecho/Tokens: 1 of 2 unit tests passed; 1 failed (above); 1 not built; 1 left out")

    def test_a_student_whose_account_is_missing_fails_and_the_check_did_not_run(self):
        with tempfile.TemporaryDirectory() as scratch:
            lost = pathlib.Path(scratch) / "lost"
            lost.mkdir()
            out, _, status = run_main("class", STUDENT, lost)
        self.assertEqual(status, 2)
        lines = out.splitlines()
        self.assertTrue(lines[1].startswith("FAILED  lost: no account of its build that can be read"), lines[1])
        self.assertEqual(lines[2:], ["0 of 2 students passed", "the check could not read the reports of 1 (above)"])


if __name__ == "__main__":
    unittest.main()
