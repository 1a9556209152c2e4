"""Builds a student's source tree for the check of another implementation: the
two programs as a student would, and the unit tests of Token and Token_stream
on the student's tokenecho/Tokens, each in WORK, never in the student's tree.

A student's tree holds MyLib, consolemenu/main, consolemenu/io_helper_functions,
tokenecho/main and tokenecho/Tokens, each with one of the usual suffixes.
"""

import concurrent.futures
import os
import re
import shutil
import subprocess
from pathlib import Path

HEADER = (".h", ".hpp", ".hh")
SOURCE = (".cpp", ".cc", ".cxx")
FILES = {
    "MyLib": HEADER,
    "consolemenu/main": SOURCE,
    "consolemenu/io_helper_functions": HEADER,
    "tokenecho/main": SOURCE,
    "tokenecho/Tokens": HEADER,
}
PROGRAMS = {
    "consolemenu": ("MyLib", "consolemenu/main", "consolemenu/io_helper_functions"),
    "tokenecho": ("MyLib", "tokenecho/main", "tokenecho/Tokens"),
}
# The project's warnings (CMakeLists.txt), shown but not fatal.
WARNINGS = ["-Wall", "-Wextra", "-Wpedantic", "-Wconversion", "-Wsign-conversion", "-Wshadow"]
COMPILE = ["c++", "-std=c++20"] + WARNINGS
GTEST = ["-lgtest_main", "-lgtest", "-pthread"]
# The items of the interface that tests/tokens_test.cpp uses, in its
# order, as a teacher would name them; the keys name the probes' macros.
ITEMS = {
    "default_token": "Token()",
    "char_token": "Token(char)",
    "int_token": "Token(int)",
    "double_token": "Token(double)",
    "sym": "sym()",
    "num": "num()",
    "var": "var()",
    "output": "operator<< on Token&",
    "default_stream": "Token_stream()",
    "get": "get()",
    "putback": "putback(const Token&)",
}
DIAGNOSTIC = re.compile(r"(: (fatal )?error: |: undefined reference to )")
# A compiler's error on one line is cut after so many characters; a
# compile that runs longer is stopped.
ERROR_WIDTH = 300
COMPILE_TIME = 120


def locate(tree, stem):
    """The one file of `stem` in `tree` with a usual suffix, or why there is none."""
    suffixes = FILES[stem]
    found = [stem + s for s in suffixes if (tree / (stem + s)).is_file()]
    if len(found) == 1:
        return found[0], None
    if not found:
        return None, "no %s (%s or %s) in %s" % (stem, ", ".join(suffixes[:-1]), suffixes[-1], tree)
    return None, "more than one %s in %s: %s" % (stem, tree, " and ".join(found))


def first_error(output, status):
    """The compiler's first error, on one line."""
    lines = [line.strip() for line in output.splitlines()]
    error = next((line for line in lines if DIAGNOSTIC.search(line)), None) \
        or next((line for line in lines if line), "the compiler ended with status %d" % status)
    return error if len(error) <= ERROR_WIDTH else error[:ERROR_WIDTH] + "..."


def compile_in(directory, arguments, log):
    """Runs the compiler in `directory`; its words go to `log`. None if it
    succeeded, else its first error."""
    try:
        run = subprocess.run(arguments, cwd=directory, env=dict(os.environ, LC_ALL="C"), stdin=subprocess.DEVNULL,
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, errors="replace",
                             timeout=COMPILE_TIME)
    except subprocess.TimeoutExpired:
        why = "the compiler was stopped after %d s" % COMPILE_TIME
        Path(log).write_text(why + "\n")
        return why
    Path(log).write_text(run.stdout)
    return None if run.returncode == 0 else first_error(run.stdout, run.returncode)


def warnings_in(log):
    return sum(1 for line in Path(log).read_text().splitlines() if ": warning: " in line)


def copy(tree, found, into):
    """Copies the files found into `into`, each under its own name."""
    for name in found.values():
        (into / name).parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(tree / name, into / name)


def build_program(program, found, source, work):
    """One program from the copy in `source`, with the include path of its
    student: the top, for "MyLib.h", and its own folder, for "../MyLib.h"."""
    log = work / (program + ".log")
    error = compile_in(source, COMPILE + ["-I", ".", "-I", program, found[program + "/main"],
                                          "-o", str(work / program)], log)
    if error:
        return {"built": False, "why": "did not build: " + error, "log": str(log)}
    return {"built": True, "warnings": warnings_in(log), "log": str(log)}


def unit_copy(tree, found, checkout, unit):
    """The unit tests' own copy: the student's MyLib and Tokens under their
    names, reached as MyLib.h and tokenecho/Tokens.h as the tests include
    them, beside a copy of the tests. This tree's own tokenecho/ is never on
    its include path."""
    copy(tree, {k: found[k] for k in ("MyLib", "tokenecho/Tokens")}, unit)
    for stem in ("MyLib", "tokenecho/Tokens"):
        if found[stem] != stem + ".h":
            (unit / (stem + ".h")).write_text('#include "%s"\n' % Path(found[stem]).name)
    for name in ("tests/tokens_test.cpp", "tests/support/stream_redirect.h", "tests/check/tokens_probe.cpp"):
        (unit / name).parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(checkout / name, unit / name)


def probe(unit, work, items):
    """Compiles the probes of `items` at once; None if they all compile."""
    defines = ["-DTOKENS_PROBE_" + item for item in items]
    name = items[0] if len(items) == 1 else ("all" if items else "headers")
    return compile_in(unit, COMPILE + ["-w", "-I", ".", "-I", "tokenecho", "-fsyntax-only"] + defines
                      + ["tests/check/tokens_probe.cpp"], work / ("probe-%s.log" % name))


def build_unit_tests(unit, work):
    """The probes, then the tests that the items there allow."""
    header = probe(unit, work, [])
    if header:
        return {"built": False, "why": "tokenecho/Tokens does not compile: " + header, "lacking": []}
    lacking = []
    if probe(unit, work, list(ITEMS)):
        with concurrent.futures.ThreadPoolExecutor() as pool:
            errors = dict(zip(ITEMS, pool.map(lambda item: probe(unit, work, [item]), ITEMS)))
        lacking = [{"item": item, "name": ITEMS[item], "error": errors[item]} for item in ITEMS if errors[item]]
    log = work / "unit.log"
    defines = ["-DTOKENS_LACKS_%s=1" % entry["item"] for entry in lacking]
    error = compile_in(unit, COMPILE + ["-I", ".", "-I", "tokenecho"] + defines
                       + ["tests/tokens_test.cpp", "-o", str(work / "tokens_unit")] + GTEST, log)
    if error:
        return {"built": False, "why": "tests/tokens_test.cpp did not build on tokenecho/Tokens: " + error, "lacking": lacking, "log": str(log)}
    return {"built": True, "binary": str(work / "tokens_unit"), "lacking": lacking, "log": str(log)}


def build(tree, work, checkout):
    """Builds the student's `tree` in `work` with the tests of `checkout`:
    for each program and the unit tests, whether it built, and why not."""
    found, missing = {}, {}
    for stem in FILES:
        found[stem], why = locate(tree, stem)
        if why:
            missing[stem] = why
    source = work / "source"
    copy(tree, {k: v for k, v in found.items() if v}, source)
    result = {}
    with concurrent.futures.ThreadPoolExecutor() as pool:
        jobs = {}
        for program, needs in PROGRAMS.items():
            lacking = [missing[stem] for stem in needs if stem in missing]
            if lacking:
                result[program] = {"built": False, "why": "not built: " + "; ".join(lacking)}
            else:
                jobs[program] = pool.submit(build_program, program, found, source, work)
        unit_needs = [missing[stem] for stem in ("MyLib", "tokenecho/Tokens") if stem in missing]
        if unit_needs:
            result["unit"] = {"built": False, "why": "; ".join(unit_needs),
                              "lacking": []}
        else:
            unit = work / "unit"
            unit_copy(tree, found, checkout, unit)
            jobs["unit"] = pool.submit(build_unit_tests, unit, work)
        for what, job in jobs.items():
            result[what] = job.result()
    return result

