// Where the programs under test are, and how this run checks them.
#include "programs.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace e2e {
namespace {

// Everything but consolemenu falls to the tokenecho side, here and in name_of and path_of, so a
// new Program value needs its own case in all three.
const char* variable_of(Program program)
{
    return program == Program::consolemenu ? "E2E_CONSOLEMENU" : "E2E_TOKENECHO";
}

// The variable's value, where it is set and not empty.
std::optional<std::string> set_value(const char* variable)
{
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    return value;
}

}  // namespace

std::string name_of(Program program) { return program == Program::consolemenu ? "consolemenu" : "tokenecho"; }

std::string path_of(Program program)
{
    return set_value(variable_of(program))
        .value_or(program == Program::consolemenu ? CONSOLEMENU_PATH : TOKENECHO_PATH);
}

std::vector<std::string> wrapper_words()
{
    std::vector<std::string> words;
    if (const char* w = std::getenv("E2E_WRAPPER")) {
        std::istringstream in(w);
        // Extraction skips runs of white space, so a value of blanks alone gives no words and
        // wrapped() is false. Quotes mean nothing here: a word cannot hold a blank.
        for (std::string word; in >> word;)
            words.push_back(word);
    }
    return words;
}

bool wrapped() { return !wrapper_words().empty(); }

bool checking_another_implementation() { return set_value("E2E_CHECK").has_value(); }

bool under_check(Program program) { return set_value(variable_of(program)).has_value(); }

std::chrono::seconds run_time_limit()
{
    const std::optional<std::string> limit = set_value("E2E_TIME_LIMIT");
    if (!limit)
        return std::chrono::seconds{60};
    std::size_t end = 0;
    long seconds = 0;
    try {
        // stol stops at the first character that is no digit and leaves its position in end: "60s"
        // gives 60 with end 2 against a size of 3, and is refused below.
        seconds = std::stol(*limit, &end);
    } catch (const std::logic_error&) {
        // Both no number and one too large for long land here. Since set_value never returns an
        // empty string, 0 cannot equal the size, and the check below throws.
        end = 0;
    }
    if (end != limit->size() || seconds <= 0)
        throw std::runtime_error("E2E_TIME_LIMIT=" + *limit + " is no whole number of seconds above 0");
    return std::chrono::seconds{seconds};
}

bool past_check_deadline()
{
    const std::optional<std::string> deadline = set_value("E2E_DEADLINE");
    if (!deadline)
        return false;
    try {
        // The deadline's own second already counts as past.
        return std::time(nullptr) >= std::stoll(*deadline);
    } catch (const std::logic_error&) {
        throw std::runtime_error("E2E_DEADLINE=" + *deadline + " is no time in seconds since the epoch");
    }
}

}  // namespace e2e
