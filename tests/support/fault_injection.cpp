// Rows run with a call faulted in turn, and the judgement of each run.
#include "fault_injection.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

#include "instrumented.h"
#include "run_program.h"
#include "scratch_dir.h"
#include "texts.h"

namespace e2e {
namespace {

// What the output shown last says the run was doing: once it shows `shown`,
// the run waits on a read or an open whose failure ends it with one of `texts`.
struct Pending {
    std::string shown;
    std::vector<std::string> texts;
};

// How a program ends on an error.
struct Rules {
    // The reads and opens that can be pending.
    std::vector<Pending> pending;
    std::string line_end;  // after each text
    int status;
    // Whether a write of standard output that fails ends the run at once. One
    // that a program notices only at its last flush lets the run go on blind,
    // to the fault-free run's end: its own error included.
    bool write_checked_at_once;
};

// consolemenu's reads and opens, each after the text that it follows, and
// why its failure can end the run with those texts.
const std::vector<Pending> kMenuPending = {
    // The choice read fails.
    {kMenu, {"bad input"}},
    // An integer read fails; a sequence's count is one.
    {kInt, {"non e' un intero"}},
    // A word read fails.
    {kWord, {"non e' una stringa"}},
    // The name is a word, and its file opens with nothing shown between.
    {kName, {"non e' una stringa", "file open non riuscita"}},
    // A read error among the integers fails the save; so does its file's
    // close, which follows the terminator with nothing shown between.
    {kWritePrompt, {"bad input", "file write non riuscita"}},
    // The file's reads follow the heading.
    {kListing, {"file read non riuscita"}},
    // A sequence's integers are all read after its prompt, whatever their
    // count.
    {kSequencePromptEnd, {"non e' una sequenza di <n> interi"}},
};
const Rules kMenuRules = {.pending = kMenuPending, .line_end = "", .status = 0, .write_checked_at_once = true};
// tokenecho reads every token after its one prompt.
const Rules kEchoRules
    = {.pending = {{kEchoPrompt, {"bad token"}}}, .line_end = "\n", .status = 1, .write_checked_at_once = false};

// A run of a row with the library preloaded.
struct FaultRun {
    ProgramRun run;
    Files files;  // the working directory afterwards
    bool reported = false;  // whether the library wrote its report
    unsigned long calls = 0;  // counted by the library from main on
    std::string faulted_call = {};  // the first call faulted, "malloc" or "write 1" say; empty if none was
};

// Whether the call faulted was a write of the descriptor.
bool faulted_write(const FaultRun& run, int fd)
{
    const std::string on = std::to_string(fd);
    return run.faulted_call == "write " + on || run.faulted_call == "writev " + on;
}

// The texts that can end a run whose output so far is `out`: those of the
// prompt shown last (the longer of two that end at the same place).
std::vector<std::string> pending_texts(const std::vector<Pending>& pending, const std::string& out)
{
    const Pending* last = nullptr;
    size_t last_end = 0;
    for (const Pending& p : pending) {
        const size_t at = out.rfind(p.shown);
        if (at == std::string::npos)
            continue;
        const size_t end = at + p.shown.size();
        if (last == nullptr || end > last_end || (end == last_end && p.shown.size() > last->shown.size())) {
            last = &p;
            last_end = end;
        }
    }
    return last == nullptr ? std::vector<std::string>{} : last->texts;
}

// The files that the row's run writes, with what they hold at its end: those
// of `after` that are new or changed. A file rewritten with the bytes it held
// counts as unchanged, and must then stay so.
Files written(const ProgramCase& row)
{
    Files files;
    for (const auto& [name, content] : files_after(row))
        if (!row.before.contains(name) || row.before.at(name) != content)
            files[name] = content;
    return files;
}

// Each file that the row writes holds the start of what it must, all of it
// once the run says it saved; every other file is as it was.
testing::AssertionResult files_sound(const ProgramCase& row, const FaultRun& run)
{
    const Files saved = written(row);
    std::set<std::string> names;
    for (const Files* files : {&row.before, &run.files, &saved})
        for (const auto& [name, content] : *files)
            names.insert(name);
    const auto held = [](const Files& files, const std::string& name) {
        const auto it = files.find(name);
        return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    for (const std::string& name : names) {
        const std::optional<std::string> now = held(run.files, name);
        if (!saved.contains(name)) {
            if (now != held(row.before, name))
                return testing::AssertionFailure() << name << " created, changed or removed";
            continue;
        }
        const std::string& whole = saved.at(name);
        if (run.run.out.find(kSaved) != std::string::npos) {
            if (now != whole)
                return testing::AssertionFailure()
                       << "said saved, but " << name << " holds " << now.value_or("nothing");
        } else if (now && !whole.starts_with(*now)) {
            return testing::AssertionFailure() << name << " holds " << *now;
        }
    }
    return testing::AssertionSuccess();
}

// The variables that preload the library: its bare name, which the dynamic
// loader finds through LD_LIBRARY_PATH, its directory put first there. A path
// in LD_PRELOAD would be split at its blanks, which nothing can escape.
std::map<std::string, std::string> preloading(const std::filesystem::path& library)
{
    std::string search = library.parent_path();
    if (search.find(':') != std::string::npos)
        throw std::runtime_error("LD_LIBRARY_PATH cannot hold a directory whose name has a ':': " + search);
    if (const char* caller = std::getenv("LD_LIBRARY_PATH"); caller != nullptr && *caller != '\0')
        search += std::string(":") + caller;
    return {{"LD_PRELOAD", library.filename()}, {"LD_LIBRARY_PATH", search}};
}

// Runs the row with the library preloaded, which faults its `nth` call (0:
// none, for run_fault_free).
FaultRun run_faulted(const ProgramCase& row, const Injection& how, unsigned long nth)
{
    ScratchDir dir;
    dir.write(row.before);
    const ScratchDir report_dir;  // apart, so that the report is no file of the program's
    const std::filesystem::path report = report_dir.path() / "report";
    RunOptions options = run_options(row, dir.path());
    options.input_from = how.input;
    std::map<std::string, std::string> ours = preloading(how.library);
    ours.insert({{"FAULT_NTH", std::to_string(nth)}, {"FAULT_MODE", how.mode}, {"FAULT_REPORT", report}});
    // Added to the row's own variables: a row that sets one of these is
    // refused, rather than one of the two lost.
    for (const auto& [name, value] : ours)
        if (!options.environment.emplace(name, value).second)
            throw std::runtime_error(row.name + " sets " + name + ", which the fault runs set");
    options.timeout = std::chrono::seconds(10);
    FaultRun faulted{.run = run_program(path_of(row.program), options), .files = dir.files()};
    std::ifstream in(report);
    faulted.reported = static_cast<bool>(in >> faulted.calls);
    in >> std::ws;
    std::getline(in, faulted.faulted_call);
    return faulted;
}

// Runs the row with the library preloaded, counting its calls and faulting none.
FaultRun run_fault_free(const ProgramCase& row, const Injection& how) { return run_faulted(row, how, 0); }

// A failed call: the run ends as the fault-free one, or on an error that can
// end it at that point (the message of the read or open pending there, or the
// call's own message), with the program's exit status and no output but the
// fault-free run's start.
testing::AssertionResult ends_soundly(
    const ProgramCase& row, const Injection& how, const FaultRun& fault_free, const FaultRun& run)
{
    const ProgramRun& r = run.run;
    if (r.timed_out)
        return testing::AssertionFailure() << "no ending within the time";
    if (!fault_free.run.out.starts_with(r.out))
        return testing::AssertionFailure() << "standard output not the fault-free one's start:\n" << r.out;
    if (testing::AssertionResult files = files_sound(row, run); !files)
        return files;
    if (r.out == fault_free.run.out && r.err == fault_free.run.err && r.status == fault_free.run.status)
        return testing::AssertionSuccess();
    const Rules& rules = row.program == Program::consolemenu ? kMenuRules : kEchoRules;
    if (r.status != rules.status)
        return testing::AssertionFailure() << "exit status " << r.status;
    // A faulted write of standard error leaves nothing of the error to judge
    // but the status.
    if (faulted_write(run, 2))
        return testing::AssertionSuccess();
    if (r.err.empty())
        return testing::AssertionFailure() << "nothing on standard error, yet the run did not go as the fault-free one";
    std::vector<std::string> errors;
    for (const std::string& text : pending_texts(rules.pending, r.out))
        errors.push_back(text + rules.line_end);
    if (!how.own_message.empty())
        errors.push_back(how.own_message + rules.line_end);
    // The fault-free run's own error, where that run ends.
    if (r.out == fault_free.run.out || (faulted_write(run, 1) && !rules.write_checked_at_once))
        errors.push_back(fault_free.run.err);
    if (std::find(errors.begin(), errors.end(), r.err) == errors.end())
        return testing::AssertionFailure()
               << "standard error not one of the texts that can end the run there: " << r.err;
    return testing::AssertionSuccess();
}

// The run is, byte for byte, the fault-free one.
testing::AssertionResult same_as_fault_free(const FaultRun& fault_free, const FaultRun& run)
{
    const ProgramRun& r = run.run;
    if (r.timed_out)
        return testing::AssertionFailure() << "no ending within the time";
    if (r.out != fault_free.run.out)
        return testing::AssertionFailure() << "standard output not the fault-free one:\n" << r.out;
    if (r.err != fault_free.run.err)
        return testing::AssertionFailure() << "standard error not the fault-free one: " << r.err;
    if (r.status != fault_free.run.status)
        return testing::AssertionFailure() << "exit status " << r.status;
    if (run.files != fault_free.files)
        return testing::AssertionFailure() << "files not the fault-free run's";
    return testing::AssertionSuccess();
}

// The verdict on one faulted run, by the rules of its kind of fault.
testing::AssertionResult judged(
    const ProgramCase& row, const Injection& how, const FaultRun& fault_free, const FaultRun& run)
{
    if (how.fault == CallFault::is_partial)
        return same_as_fault_free(fault_free, run);
    if (run.faulted_call.empty())
        return testing::AssertionFailure() << "no call faulted";
    return ends_soundly(row, how, fault_free, run);
}

// Why a preloaded library would not fault the program's calls here: its
// instruments would own them.
std::optional<std::string> preloading_bypassed()
{
    if (kAddressSanitizer)
        return "AddressSanitizer intercepts the allocations, reads and writes itself, and its runtime must come "
               "before any preloaded library";
    if (wrapped())
        return "valgrind runs the program on its own allocator, and its own reads and writes would be counted";
    return std::nullopt;
}

}  // namespace

void FaultTest::SetUp()
{
    if (const std::optional<std::string> why = preloading_bypassed())
        GTEST_SKIP() << *why;
    if (const std::optional<std::string> why = why_skipped(GetParam()))
        GTEST_SKIP() << *why;
}

void expect_sound_at_each_call(const ProgramCase& row, const Injection& how)
{
    if (row.input_from != Input::pipe && row.input_from != how.input)
        FAIL() << row.name << " sets a standard input of its own, and these runs give it another";
    const FaultRun fault_free = run_fault_free(row, how);
    ASSERT_TRUE(fault_free.reported) << "no report written: the library was not preloaded\nstandard error: "
                                     << fault_free.run.err;
    ASSERT_TRUE(leaves_what_row_expects(row, fault_free.run, fault_free.files));
    ASSERT_GT(fault_free.calls, 0U) << "no call counted from main on";
    EXPECT_EQ(fault_free.faulted_call, "") << "a call faulted in the fault-free run";
    unsigned long unsound_runs = 0;
    std::string unsound_calls;  // each with the first line of its verdict
    unsigned long runs_faulted = 0;
    // The longest output of the runs ended on an error so far, kept apart for
    // those whose faulted call was a write of standard output: that write
    // takes with it all the output buffered, which a fault before it, ending
    // the run on an error that flushes the buffer first, shows.
    size_t longest_output = 0;
    size_t longest_output_write_lost = 0;
    for (unsigned long nth = 1; nth <= fault_free.calls; ++nth) {
        const FaultRun run = run_faulted(row, how, nth);
        if (!run.faulted_call.empty())
            ++runs_faulted;
        testing::AssertionResult verdict = judged(row, how, fault_free, run);
        // A run that took the fault in its stride and ended as the fault-free
        // one shows nothing of where the fault was.
        if (verdict && !run.run.err.empty() && !same_as_fault_free(fault_free, run)) {
            size_t& longest = faulted_write(run, 1) ? longest_output_write_lost : longest_output;
            if (run.run.out.size() < longest)
                verdict = testing::AssertionFailure() << "less output than with an earlier call faulted:\n"
                                                      << run.run.out;
            longest = std::max(longest, run.run.out.size());
        }
        if (verdict)
            continue;
        const std::string message = verdict.message();
        unsound_calls += '\n';
        unsound_calls += std::to_string(nth) + " (" + run.faulted_call + "): " + message.substr(0, message.find('\n'));
        // The first few are enough to see what goes wrong.
        if (++unsound_runs <= 3)
            ADD_FAILURE() << row.name << ", call " << nth << " (" << run.faulted_call << ") faulted: " << message
                          << "\nstandard error: " << run.run.err;
    }
    EXPECT_EQ(unsound_runs, 0U) << row.name << ": runs unsound, of " << fault_free.calls
                                << ", with the call faulted:" << unsound_calls;
    EXPECT_GT(runs_faulted, 0U) << row.name << ": no call was ever faulted";
}

}  // namespace e2e
