// What every way of running a row shares: its skips in this build, its
// runner's options, and the verdict on what its run left.
#include "program_case.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "instrumented.h"

namespace e2e {
namespace {

// The bytes as a C string literal would spell them.
std::string c_literal(std::string_view bytes)
{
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
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(c));
            q += hex;
        } else
            q += c;
    }
    return q + "\"";
}

// Where two texts part, with some bytes around it from each, if they do.
std::optional<std::string> where_they_part(const std::string& expected, const std::string& actual)
{
    if (expected == actual)
        return std::nullopt;
    const auto [e, a] = std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
    const size_t at = static_cast<size_t>(e - expected.begin());
    constexpr size_t context = 40;
    const size_t from = at > context ? at - context : 0;
    const auto around = [&](const std::string& s) {
        return (from > 0 ? "..." : "") + c_literal(std::string_view(s).substr(from, at - from + context))
               + (s.size() > at + context ? "..." : "") + " (" + std::to_string(s.size()) + " bytes)";
    };
    return "differ at byte " + std::to_string(at) + "\n  expected: " + around(expected)
           + "\n  actual:   " + around(actual);
}

// The files that differ, each with where it does, if any does.
std::optional<std::string> where_files_part(const Files& expected, const Files& actual)
{
    std::set<std::string> names;
    for (const Files* files : {&expected, &actual})
        for (const auto& [name, content] : *files)
            names.insert(name);
    std::string differences;
    for (const std::string& name : names) {
        if (!actual.contains(name))
            differences += "\n" + name + ": missing";
        else if (!expected.contains(name))
            differences += "\n" + name + ": not expected, holds " + c_literal(actual.at(name));
        else if (const std::optional<std::string> apart = where_they_part(expected.at(name), actual.at(name)))
            differences += "\n" + name + ": " + *apart;
    }
    if (differences.empty())
        return std::nullopt;
    return differences;
}

}  // namespace

std::optional<std::string> why_left_out_of_check(Program program, const BeyondTexts& beyond)
{
    if (!checking_another_implementation())
        return std::nullopt;
    if (!under_check(program))
        return "not under check: " + name_of(program);
    std::printf("check: program %s\n", name_of(program).c_str());
    if (beyond.what == Beyond::run)
        return "left out as beyond the dialogue's texts: " + std::string(beyond.why);
    if (beyond.what == Beyond::ending)
        std::printf("check: ending left out as beyond the dialogue's texts: %s\n", std::string(beyond.why).c_str());
    return std::nullopt;
}

bool ending_compared(const BeyondTexts& beyond)
{
    return beyond.what != Beyond::ending || !checking_another_implementation();
}

std::optional<std::string> why_skipped(const ProgramCase& row)
{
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

testing::AssertionResult leaves_what_row_expects(const ProgramCase& row, const ProgramRun& run, const Files& files)
{
    if (run.timed_out)
        return testing::AssertionFailure() << row.name << ": no ending within " << run_time_limit().count() << " s";
    std::string differences;
    if (const std::optional<std::string> apart = where_they_part(row.out, run.out))
        differences += "\nstandard output: " + *apart;
    if (ending_compared(row.beyond_texts)) {
        if (const std::optional<std::string> apart = where_they_part(row.err, run.err))
            differences += "\nstandard error: " + *apart;
        if (run.status != row.status)
            differences += "\nexit status " + std::to_string(run.status) + ", expected " + std::to_string(row.status);
    }
    if (const std::optional<std::string> apart = where_files_part(files_after(row), files))
        differences += "\nfiles:" + *apart;
    if (differences.empty())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << row.name << " left what it must not:" << differences;
}

}  // namespace e2e
