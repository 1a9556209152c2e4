// What every way of running a row shares: its skips in this build, its
// runner's options, the verdict on what its run left, and what it records in
// GoogleTest's report for the check of another implementation.
#include "program_case.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <variant>

#include "instrumented.h"

namespace e2e {
namespace {

// The bytes as a C string literal would spell them.
std::string c_literal(std::string_view bytes)
{
    // Goes byte by byte, so a character of several UTF-8 bytes comes out as several escapes: the
    // two bytes of é read \xc3\xa9. A difference in invisible bytes thus stays visible in a
    // message.
    std::string q = "\"";
    for (const char c : bytes) {
        if (c == '\n')
            q += "\\n";
        else if (c == '\t')
            q += "\\t";
        else if (c == '\r')
            q += "\\r";
        else if (c == '"' || c == '\\')
            q += std::string("\\") + c;
        else if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) {
            // Room for the four characters of an escape such as \x1b and the closing null. The
            // cast to unsigned char matters where char is signed: a byte 0xc3 would else be
            // widened as a negative int and print as ffffffc3.
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(c));
            q += hex;
        } else
            q += c;
    }
    return q + "\"";
}

// How many bytes around a difference are shown, on each side.
constexpr size_t kContext = 30;

// The bytes of `s` from `at - kContext` to `at + kContext`, with "..." where
// they are cut.
std::string around(const std::string& s, size_t at)
{
    // The test comes before the subtraction because size_t has no negative values: with `at` 10,
    // 10 - 30 would wrap to a huge number. So `at` 50 gives bytes 20 to 79, and `at` 10 gives
    // bytes 0 to 39.
    const size_t from = at > kContext ? at - kContext : 0;
    // substr cuts the count at the end of the text but throws if `from` lies past it, so `at` must
    // be at most s.size(). That holds for an offset from std::mismatch or from find.
    return (from > 0 ? "..." : "") + c_literal(std::string_view(s).substr(from, at - from + kContext))
           + (s.size() > at + kContext ? "..." : "");
}

// Where two texts part, with some bytes around it from each, if they do; with
// the byte offset and the sizes, for the suite's own messages, or without.
std::optional<std::string> where_they_part(const std::string& expected, const std::string& actual, bool with_offset)
{
    if (expected == actual)
        return std::nullopt;
    // With both ends given, mismatch stops at the end of the shorter text. For "ab" against "abc"
    // it stops at 2, the size of the first, and around() then shows all of "ab" beside "abc".
    const auto [e, a] = std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
    const size_t at = static_cast<size_t>(e - expected.begin());
    if (!with_offset)
        return "\n  expected: " + around(expected, at) + "\n  actual:   " + around(actual, at);
    const auto sized = [](const std::string& s) { return " (" + std::to_string(s.size()) + " bytes)"; };
    return " differ at byte " + std::to_string(at) + "\n  expected: " + around(expected, at) + sized(expected)
           + "\n  actual:   " + around(actual, at) + sized(actual);
}

// The last bytes of a text, as a literal.
std::string tail_of(const std::string& s)
{
    // Twice the context is 60 bytes: a text of 60 is shown whole, one of 61 loses its first byte
    // to the dots.
    return s.size() > 2 * kContext ? "..." + c_literal(std::string_view(s).substr(s.size() - 2 * kContext))
                                   : c_literal(s);
}

// The files that differ, each with where it does.
std::vector<std::string> file_differences(const Files& expected, const Files& actual, bool with_offset)
{
    // The union of both sides' names, each once and in sorted order, so that a file present on one
    // side only is still visited and the order of the findings does not depend on which side holds
    // it.
    std::set<std::string> names;
    for (const Files* some : {&expected, &actual})
        for (const auto& [name, content] : *some)
            names.insert(name);
    std::vector<std::string> found;
    // The two one-sided cases come first: by the time the contents are compared, both maps are
    // known to hold the name, and at() cannot throw.
    for (const std::string& name : names) {
        if (!actual.contains(name))
            found.push_back("file " + name + ": missing");
        else if (!expected.contains(name))
            found.push_back("file " + name + ": not expected, holds " + shown_bytes(actual.at(name)));
        else if (const std::optional<std::string> apart
                 = where_they_part(expected.at(name), actual.at(name), with_offset))
            found.push_back("file " + name + ":" + *apart);
    }
    return found;
}

// Everything the run left that the row does not expect, first to last, each
// after where it is.
std::vector<std::string> differences(
    const ProgramCase& row, const ProgramRun& run, const Files& files, bool with_offset)
{
    // A run cut short by the time limit is reported by this alone: its output stops wherever the
    // program had got to, and comparing it would only add differences that follow from the cut.
    if (run.timed_out)
        return {"no ending within " + std::to_string(run_time_limit().count()) + " s; by then standard output held "
                + tail_of(run.out) + " and standard error " + tail_of(run.err)};
    // The shift by 20 turns the cap from bytes into MiB. As with the time limit, nothing else is
    // compared once the program was stopped.
    if (run.output_capped)
        return {"standard output or error past " + std::to_string(kOutputCap >> 20)
                + " MiB, where the program was stopped; standard output ended in " + tail_of(run.out)};
    std::vector<std::string> found;
    const bool after_left_out = left_out_in_check(row.beyond_texts, Beyond::after_output);
    // Even where what follows the output is left out, the row's `out` must be there as a prefix.
    // If it is not, the whole output is compared, and the difference shows where the prefix breaks
    // off.
    if (!after_left_out || !run.out.starts_with(row.out)) {
        if (const std::optional<std::string> apart = where_they_part(row.out, run.out, with_offset))
            found.push_back("standard output:" + *apart);
    } else {
        // The search covers only what comes after the prefix. With `out` "Name: " and an output of
        // "Name: x\n", it looks through "x\n", so a text that also occurs in `out` itself does not
        // count.
        const std::string rest = run.out.substr(row.out.size());
        // find() reports an empty text at offset 0 of anything, so an empty entry has to be ruled
        // out or it would fail every run.
        for (const std::string& text : row.never_after_out)
            if (const size_t at = rest.find(text); !text.empty() && at != std::string::npos)
                found.push_back("standard output, after " + tail_of(row.out) + ", holds " + c_literal(text)
                                + ":\n  actual:   " + around(rest, at));
    }
    // This is also skipped for a row marked after_output, since left_out_in_check counts the
    // ending as part of what follows the output.
    if (!left_out_in_check(row.beyond_texts, Beyond::ending)) {
        if (const std::optional<std::string> apart = where_they_part(row.err, run.err, with_offset))
            found.push_back("standard error:" + *apart);
        if (run.status != row.status)
            found.push_back(
                "exit status: expected " + std::to_string(row.status) + ", actual " + std::to_string(run.status));
    }
    // The files are compared whatever the row leaves out: neither ending nor after_output excuses
    // a difference in the directory.
    const std::vector<std::string> in_files = file_differences(files_after(row), files, with_offset);
    found.insert(found.end(), in_files.begin(), in_files.end());
    // The order is part of the contract: first_difference takes the front, so standard output goes
    // before standard error, then the exit status, then the files by name.
    return found;
}

const char* left_out_value(Beyond what)
{
    // No default label, so a compiler that warns about unhandled enumerators can point here when
    // Beyond gains one. `nothing` leaves the switch and gets the empty string; the caller asks
    // only for the other values.
    switch (what) {
    case Beyond::run:
        return "row";
    case Beyond::ending:
        return "ending";
    case Beyond::after_output:
        return "after_output";
    case Beyond::nothing:
        break;
    }
    return "";
}

// How standard input is set up, where it is not a pipe that holds the input.
std::string input_setup(Input from)
{
    // An empty answer means there is nothing special to tell, and reproduction() then leaves the
    // line out.
    switch (from) {
    case Input::pipe:
        return "";
    case Input::closed:
        return "closed: no descriptor 0 at all";
    case Input::terminal_lines:
        return "a terminal, one line a read, then the end-of-input key (Ctrl-D)";
    case Input::read_error_after_input:
        return "a socket that the other end resets: once it is read, a read fails (ECONNRESET), later ones find the "
               "end";
    case Input::nonblocking:
        return "a non-blocking pipe that holds it from the start and stays open: once it is read, a read finds "
               "nothing waiting (EAGAIN)";
    }
    return "";
}

std::string output_setup(const OutputTo& to)
{
    // The file has to be dealt with first: std::get<Output> below throws if the variant holds
    // another alternative.
    if (const OutputFile* file = std::get_if<OutputFile>(&to))
        return "the file " + file->name.string() + ", created or emptied first";
    switch (std::get<Output>(to)) {
    case Output::pipe:
        return "";
    case Output::closed:
        return "closed: no descriptor 1 at all";
    case Output::reader_gone:
        return "a pipe that nobody reads any more (SIGPIPE at its default action)";
    case Output::full_pipe:
        return "a non-blocking pipe, full from the start and read only once the program has ended: every write fails "
               "(EAGAIN)";
    }
    return "";
}

}  // namespace

std::string reason_of(const BeyondTexts& beyond)
{
    return (beyond.kind == Departure::mend ? "a mend: " : "left open: ") + std::string(beyond.why);
}

std::optional<std::string> why_left_out_of_check(Program program, const BeyondTexts& beyond)
{
    // Recorded ahead of every return, so the report names the program for a plain run and for a
    // row that is left out alike.
    testing::Test::RecordProperty(property::program, name_of(program));
    if (!checking_another_implementation())
        return std::nullopt;
    if (!under_check(program))
        return "not under check: " + name_of(program);
    // Tested before the properties of what is left out are recorded: a row that the deadline stops
    // carries the reason it did not run, and none of the left_out properties.
    if (past_check_deadline()) {
        const std::string why = "not run: the student's time cap was reached";
        testing::Test::RecordProperty(property::not_run, why);
        return why;
    }
    // For ending and after_output this only records what will be left out; the function goes on to
    // return nothing, the row runs, and differences() does the leaving out. Only Beyond::run keeps
    // the row from running.
    if (beyond.what != Beyond::nothing) {
        testing::Test::RecordProperty(property::left_out, left_out_value(beyond.what));
        testing::Test::RecordProperty(property::left_out_kind, beyond.kind == Departure::mend ? "mend" : "open_choice");
        testing::Test::RecordProperty(property::left_out_why, reason_of(beyond));
    }
    if (beyond.what == Beyond::run)
        return "left out as beyond the dialogue's texts: " + reason_of(beyond);
    return std::nullopt;
}

bool left_out_in_check(const BeyondTexts& beyond, Beyond what)
{
    // Outside the check each row is held to everything it expects, whatever its beyond_texts say.
    if (!checking_another_implementation())
        return false;
    // Leaving out what follows the start of the output leaves out the ending too.
    return beyond.what == what || (what == Beyond::ending && beyond.what == Beyond::after_output);
}

std::string shown_bytes(std::string_view bytes, std::size_t limit)
{
    // The limit counts bytes before they are escaped, so the literal can be up to four times as
    // long. At the default limit, 300 bytes are shown whole, and of 301 the first 300.
    if (bytes.size() <= limit)
        return c_literal(bytes) + " (" + std::to_string(bytes.size()) + " bytes)";
    return c_literal(bytes.substr(0, limit)) + "... (the first " + std::to_string(limit) + " of "
           + std::to_string(bytes.size()) + " bytes)";
}

std::optional<std::string> where_texts_part(
    const std::string& where, const std::string& expected, const std::string& actual)
{
    if (const std::optional<std::string> apart = where_they_part(expected, actual, false))
        return where + ":" + *apart;
    return std::nullopt;
}

std::optional<std::string> where_files_part(const Files& expected, const Files& actual)
{
    const std::vector<std::string> found = file_differences(expected, actual, false);
    if (found.empty())
        return std::nullopt;
    return found.front();
}

void record_failure(const std::string& first_difference, const std::string& reproduction)
{
    // Recording a property does not fail a test; the caller still needs an assertion that does.
    testing::Test::RecordProperty(property::first_difference, first_difference);
    testing::Test::RecordProperty(property::reproduction, reproduction);
}

std::optional<std::string> why_skipped(const ProgramCase& row)
{
    // Asked first because it also records the program and what is left out, which the report
    // should hold even if a limit then skips the row.
    if (std::optional<std::string> why = why_left_out_of_check(row.program, row.beyond_texts))
        return why;
    if (row.address_space != 0 && wrapped())
        return "the address-space limit would bind the wrapper, not the program";
    if (row.address_space != 0 && kAddressSanitizer)
        return "a program built with AddressSanitizer reserves far more address space than the limit";
    if (row.file_size != 0 && kCoverageBuild)
        return "in a coverage build the file-size limit also stops the coverage runtime writing its counters at exit";
    return std::nullopt;
}

RunOptions run_options(const ProgramCase& row, const std::filesystem::path& dir)
{
    // Designated initializers must keep the order in which RunOptions declares its members. The
    // row's `before` has no place here: the caller writes those files into `dir` before the run.
    return {.args = row.args,
        .input = row.input,
        .input_from = row.input_from,
        .output_to = row.output_to,
        .dir = dir,
        .environment = row.environment,
        .address_space = row.address_space,
        .file_size = row.file_size,
        .past_file_size = row.past_file_size};
}

std::string reproduction(const ProgramCase& row)
{
    std::string r = name_of(row.program) + " (" + path_of(row.program) + "), in a directory of its own";
    if (!row.args.empty()) {
        r += "\narguments:";
        // Appended apart: g++ 12 at -O2 takes " " + a temporary for an
        // overlapping copy (-Wrestrict).
        for (const std::string& arg : row.args)
            r.append(" ").append(c_literal(arg));
    }
    // With descriptor 0 closed the program can read none of the input, so showing it would mislead
    // whoever repeats the run.
    if (row.input_from != Input::closed)
        r += "\nstandard input: " + shown_bytes(row.input);
    if (const std::string from = input_setup(row.input_from); !from.empty())
        r += "\nstandard input from: " + from;
    if (const std::string to = output_setup(row.output_to); !to.empty())
        r += "\nstandard output to: " + to;
    // ulimit -v counts in KiB, hence the division: a limit of 1073741824 bytes is given as ulimit
    // -v 1048576.
    if (row.address_space != 0)
        r += "\naddress-space limit: " + std::to_string(row.address_space) + " bytes (ulimit -v "
             + std::to_string(row.address_space / 1024) + ")";
    if (row.file_size != 0)
        r += "\nfile-size limit: " + std::to_string(row.file_size) + " bytes; a write past it "
             + (row.past_file_size == PastFileSize::fails ? "fails (SIGXFSZ ignored)"
                                                          : "kills the program (SIGXFSZ at its default action)");
    if (!row.environment.empty()) {
        r += "\nenvironment added:";
        for (const auto& [name, value] : row.environment)
            r += " " + name + "=" + value;
    }
    for (const auto& [name, content] : row.before)
        r += "\nfile there before: " + name + ", holding " + shown_bytes(content);
    return r;
}

std::optional<std::string> first_difference(const ProgramCase& row, const ProgramRun& run, const Files& files)
{
    const std::vector<std::string> found = differences(row, run, files, false);
    if (found.empty())
        return std::nullopt;
    return found.front();
}

testing::AssertionResult leaves_what_row_expects(const ProgramCase& row, const ProgramRun& run, const Files& files)
{
    const std::vector<std::string> found = differences(row, run, files, true);
    if (found.empty())
        return testing::AssertionSuccess();
    // Unlike first_difference, this lists every finding, and with byte offsets and sizes, since it
    // is read for one test and not grouped with others.
    testing::AssertionResult failure = testing::AssertionFailure() << row.name << " left what it must not:";
    for (const std::string& difference : found)
        failure << "\n" << difference;
    return failure;
}

void run_and_compare(const ProgramCase& row)
{
    // Lives to the end of the function, so the directory is still there when its files are read
    // back after the run.
    ScratchDir dir;
    dir.write(row.before);
    const ProgramRun run = run_program(path_of(row.program), run_options(row, dir.path()));
    const Files files = dir.files();
    // Both calls judge the same run and the same files through differences(), so a failure is
    // recorded exactly when the expectation below fails.
    if (const std::optional<std::string> difference = first_difference(row, run, files))
        record_failure(*difference, reproduction(row));
    EXPECT_TRUE(leaves_what_row_expects(row, run, files));
}

}  // namespace e2e
