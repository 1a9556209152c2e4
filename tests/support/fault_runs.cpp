// The dialogues of the fault-injection tests, their runs with a call faulted,
// and the judgement of each run.
#include "fault_runs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <optional>

#include "instrumented.h"
#include "scratch_dir.h"
#include "texts.h"

namespace e2e {
namespace {

const std::string kBlanks(300, ' ');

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

// The reads and opens of consolemenu. Every prompt of a sequence's integers
// ends as the last one here; the writer reads the console up to its
// terminator, then closes its file.
const Rules kMenuRules
    = {.pending = {{kMenu, {"bad input"}}, {kInt, {"non e' un intero"}}, {kWord, {"non e' una stringa"}},
           {kName, {"non e' una stringa", "file open non riuscita"}},
           {kWritePrompt, {"bad input", "file write non riuscita"}}, {kListing, {"file read non riuscita"}},
           {" interi\n> ", {"non e' una sequenza di <n> interi"}}},
        .line_end = "",
        .status = 0,
        .write_checked_at_once = true};
const Rules kEchoRules
    = {.pending = {{kEchoPrompt, {"bad token"}}}, .line_end = "\n", .status = 1, .write_checked_at_once = false};

// The texts that can end a run whose output so far is `out`: those of the
// prompt shown last (the longer of two that end at the same place).
// Whether the call faulted was a write of the descriptor.
bool faulted_write(const FaultRun& run, int fd)
{
    const std::string on = " " + std::to_string(fd);
    return run.faulted == "write" + on || run.faulted == "writev" + on;
}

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

// The first file that the run left as it must not, or "": each file the
// dialogue saves holds the start of what it must, all of it once the run says
// it saved; every other file is as it was.
std::string files_fault(const FaultCase& c, const FaultRun& run)
{
    std::set<std::string> names;
    for (const Files* files : {&c.before, &run.files, &c.saved})
        for (const auto& [name, content] : *files)
            names.insert(name);
    const auto held = [](const Files& files, const std::string& name) {
        const auto it = files.find(name);
        return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    for (const std::string& name : names) {
        const std::optional<std::string> now = held(run.files, name);
        if (!c.saved.contains(name)) {
            if (now != held(c.before, name))
                return name + " created, changed or removed";
            continue;
        }
        const std::string& whole = c.saved.at(name);
        if (run.run.out.find(kSaved) != std::string::npos) {
            if (now != whole)
                return "said saved, but " + name + " holds " + now.value_or("nothing");
        } else if (now && !whole.starts_with(*now)) {
            return name + " holds " + *now;
        }
    }
    return "";
}

// Runs the case with the library preloaded, which faults its `nth` call (0:
// none, for run_fault_free).
FaultRun run_faulted(const FaultCase& c, const Injection& how, unsigned long nth)
{
    ScratchDir dir;
    dir.write(c.before);
    const ScratchDir report_dir;  // apart, so that the report is no file of the program's
    const std::filesystem::path report = report_dir.path() / "report";
    const RunOptions options{.input = c.input,
        .input_by_lines = how.input_by_lines,
        .dir = dir.path(),
        .environment = {{"LD_PRELOAD", how.library}, {"FAULT_NTH", std::to_string(nth)}, {"FAULT_MODE", how.mode},
            {"FAULT_REPORT", report}},
        .timeout = std::chrono::seconds(10)};
    FaultRun faulted{.run = run_program(c.program, options), .files = dir.files()};
    std::ifstream in(report);
    faulted.reported = static_cast<bool>(in >> faulted.calls);
    in >> std::ws;
    std::getline(in, faulted.faulted);
    return faulted;
}

// Runs the case with the library preloaded, counting its calls and faulting none.
FaultRun run_fault_free(const FaultCase& c, const Injection& how) { return run_faulted(c, how, 0); }

}  // namespace

const std::vector<FaultCase>& fault_cases()
{
    static const std::vector<FaultCase> cases = {
        {.name = "ConsolemenuConsoleReads",
            .input = "1\n42" + kBlanks + "\n2\nuna_parola_troppo_lunga altra\n3\n3\n4 -5\n6\n9\n0\n",
            .out = session(kInt + "ho letto 42\n" + kMenu + kWord + "ho letto una_parola_troppo_lunga\n" + kMenu + kInt
                           + sequence_prompt(3) + "4 -5 6 fine sequenza\n" + kMenu + kNoOption + kFine)},
        {.name = "ConsolemenuSaveAndList",
            .input = "4\nnums.txt\n10 -20 30 !\n5\nnums.txt\n5\nold.txt\n0\n",
            .before = {{"old.txt", "1 2 abc"}},
            .saved = {{"nums.txt", "10\t-20\t30\t"}},
            .out = session(kName + kWritePrompt + kSaved + kMenu + kName + kListing + "10\t-20\t30\t" + kComplete
                           + kMenu + kName + kListing + "1\t2\t" + kJunk + kFine)},
        {.name = "ConsolemenuNegativeCount", .input = "3\n-1\n", .out = session(kInt), .err = "negative integer"},
        {.name = "ConsolemenuMissingFile",
            .input = "5\nnofile\n",
            .out = session(kName),
            .err = "file open non riuscita"},
        {.name = "TokenechoEveryKind",
            .program = kTokenecho,
            .input = "0 2.5 + x1 * ( 03 - x-2 ) / 01e6 ;\n",
            .out = echoed("2.5 + x1 * ( 3 - x-2 ) / 1e+06 ; ")},
        {.name = "TokenechoOverSeveralLines",
            .program = kTokenecho,
            .input = "0 1\n+\nx2 ;\n",
            .out = echoed("1 + x2 ; ")},
        {.name = "TokenechoBadToken",
            .program = kTokenecho,
            .input = "1 + xy;\n",
            .out = kEchoPrompt,
            .err = "bad token\n",
            .status = 1},
    };
    return cases;
}

std::string preloading_bypassed()
{
    if (kAddressSanitizer)
        return "AddressSanitizer intercepts the allocations, reads and writes itself, and its runtime must come "
               "before any preloaded library";
    if (wrapped())
        return "valgrind runs the program on its own allocator, and its own reads and writes would be counted";
    return "";
}

std::string broken_promise(
    const FaultCase& c, const FaultRun& clean, const FaultRun& run, const std::set<std::string>& anywhere)
{
    const ProgramRun& r = run.run;
    if (r.timed_out)
        return "no ending within the time";
    if (!clean.run.out.starts_with(r.out))
        return "standard output not the fault-free one's start:\n" + r.out;
    if (std::string fault = files_fault(c, run); !fault.empty())
        return fault;
    if (r.out == clean.run.out && r.err == clean.run.err && r.status == clean.run.status)
        return "";
    const Rules& rules = c.program == kConsolemenu ? kMenuRules : kEchoRules;
    if (r.status != rules.status)
        return "exit status " + std::to_string(r.status);
    // A faulted write of standard error leaves nothing of the error to judge
    // but the status.
    if (faulted_write(run, 2))
        return "";
    if (r.err.empty())
        return "nothing on standard error, yet the run did not go as the fault-free one";
    std::vector<std::string> errors;
    for (const std::string& text : pending_texts(rules.pending, r.out))
        errors.push_back(text + rules.line_end);
    for (const std::string& text : anywhere)
        errors.push_back(text + rules.line_end);
    // The fault-free run's own error, where that run ends.
    if (r.out == clean.run.out || (faulted_write(run, 1) && !rules.write_checked_at_once))
        errors.push_back(clean.run.err);
    if (std::find(errors.begin(), errors.end(), r.err) == errors.end())
        return "standard error not one of the texts that can end the run there: " + r.err;
    return "";
}

std::string unlike_clean(const FaultRun& clean, const FaultRun& run)
{
    const ProgramRun& r = run.run;
    if (r.timed_out)
        return "no ending within the time";
    if (r.out != clean.run.out)
        return "standard output not the fault-free one:\n" + r.out;
    if (r.err != clean.run.err)
        return "standard error not the fault-free one: " + r.err;
    if (r.status != clean.run.status)
        return "exit status " + std::to_string(r.status);
    if (run.files != clean.files)
        return "files not the fault-free run's";
    return "";
}

void expect_sound_at_each_call(const FaultCase& c, const Injection& how, bool each_faulted,
    const std::function<std::string(const FaultRun& clean, const FaultRun& run)>& judge)
{
    const FaultRun clean = run_fault_free(c, how);
    ASSERT_FALSE(clean.run.timed_out);
    EXPECT_EQ(clean.run.out, c.out);
    EXPECT_EQ(clean.run.err, c.err);
    EXPECT_EQ(clean.run.status, c.status);
    Files after = c.before;
    for (const auto& [name, content] : c.saved)
        after[name] = content;
    EXPECT_EQ(clean.files, after);
    ASSERT_TRUE(clean.reported) << "no report written: the library was not preloaded";
    ASSERT_GT(clean.calls, 0U) << "no call counted from main on";
    EXPECT_EQ(clean.faulted, "") << "a call faulted in the fault-free run";
    unsigned long broken = 0;
    std::string broken_calls;
    unsigned long faulted = 0;
    // The longest output of the runs ended on an error so far, apart for those
    // whose fault was a write of standard output: that write takes with it
    // all the output buffered, which a fault before it, ending the run on an
    // error that flushes the buffer first, shows.
    std::map<bool, size_t> longest;
    for (unsigned long nth = 1; nth <= clean.calls; ++nth) {
        const FaultRun run = run_faulted(c, how, nth);
        std::string fault;
        if (!run.faulted.empty())
            ++faulted;
        else if (each_faulted)
            fault = "no call faulted";
        if (fault.empty())
            fault = judge(clean, run);
        // A run that took the fault in its stride and ended as the fault-free
        // one shows nothing of where the fault was.
        if (fault.empty() && !run.run.err.empty() && !unlike_clean(clean, run).empty()) {
            size_t& most = longest[faulted_write(run, 1)];
            if (run.run.out.size() < most)
                fault = "less output than with an earlier call faulted:\n" + run.run.out;
            most = std::max(most, run.run.out.size());
        }
        if (fault.empty())
            continue;
        broken_calls += "\n" + std::to_string(nth) + " (" + run.faulted + "): " + fault.substr(0, fault.find('\n'));
        // The first few are enough to see what goes wrong.
        if (++broken <= 3)
            ADD_FAILURE() << "call " << nth << " (" << run.faulted << ") faulted: " << fault
                          << "\nstandard error: " << run.run.err;
    }
    EXPECT_EQ(broken, 0U) << "runs broke, of " << clean.calls << ", with the call faulted:" << broken_calls;
    EXPECT_GT(faulted, 0U) << "no call was ever faulted";
}

}  // namespace e2e
