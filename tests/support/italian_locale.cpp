// it_IT.UTF-8 compiled by localedef from Debian's sources of the locales, and
// checked to be the locale asked for before any row runs under it.
#include "italian_locale.h"

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "descriptors.h"
#include "run_program.h"

extern char** environ;

namespace e2e {
namespace {

const std::string kLocaleName = "it_IT.UTF-8";
// Where localedef finds what it compiles, as Debian's package locales installs it.
const std::filesystem::path kSources[] = {"/usr/share/i18n/locales/it_IT", "/usr/share/i18n/charmaps/UTF-8.gz"};
// What `locale -k` prints of the locale's numbers: a program that took it up
// would write 1.234 for 1234 and 2,5 for 2.5.
const std::string kNumbers = "decimal_point=\",\"\nthousands_sep=\".\"\n";

// Runs a tool of the system, found in PATH, with `added` in its environment
// and its standard output and standard error in `log`; its exit status.
// Never under E2E_WRAPPER, which is for the programs under test.
int run_tool(
    std::vector<std::string> words, const std::map<std::string, std::string>& added, const std::filesystem::path& log)
{
    std::vector<std::string> variables;
    for (char** v = environ; *v != nullptr; ++v) {
        const std::string_view variable = *v;
        if (!added.contains(std::string(variable.substr(0, variable.find('=')))))
            variables.emplace_back(variable);
    }
    for (const auto& [name, value] : added)
        variables.push_back(name + "=" + value);
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        throw_call_failure("posix_spawn_file_actions_init");
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        errno = error;
        throw_call_failure("posix_spawnp " + words[0]);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            throw_call_failure("waitpid");
    return decode_status(status);
}

std::string contents(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

ItalianLocale::ItalianLocale()
{
    for (const std::filesystem::path& source : kSources) {
        if (!std::filesystem::exists(source)) {
            missing_ = "the locale " + kLocaleName + " is made from " + source.string()
                       + ", which this machine lacks: install Debian's package locales";
            return;
        }
    }
    const std::filesystem::path log = dir_.path() / "log";
    // A path with a slash makes localedef write a directory there, not into
    // the system's locale archive.
    const std::filesystem::path made = dir_.path() / kLocaleName;
    if (const int status = run_tool({"localedef", "-i", "it_IT", "-f", "UTF-8", made.string()}, {}, log); status != 0)
        throw std::runtime_error("localedef could not make " + kLocaleName + " (exit status " + std::to_string(status)
                                 + "): " + contents(log));
    // A locale that a program cannot find falls back to C, and every row
    // would pass whatever the program does with the locale.
    if (run_tool({"locale", "-k", "decimal_point", "thousands_sep"}, environment(), log) != 0
        || contents(log) != kNumbers)
        throw std::runtime_error("the locale made in " + dir_.path().string() + " is not " + kLocaleName
                                 + " as a program sees it: locale -k printed " + contents(log));
}

std::map<std::string, std::string> ItalianLocale::environment() const
{
    return {{"LOCPATH", dir_.path().string()}, {"LANG", kLocaleName}, {"LC_ALL", kLocaleName}};
}

const ItalianLocale& italian_locale()
{
    static const ItalianLocale locale;
    return locale;
}

}  // namespace e2e
