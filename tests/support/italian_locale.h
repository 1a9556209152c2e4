// The locale it_IT.UTF-8, which groups thousands with '.' and writes a decimal
// comma, made at test time where the machine has its sources; and
// ItalianLocaleTest, the plain run of a row under it.
#ifndef ITALIAN_LOCALE_H
#define ITALIAN_LOCALE_H

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "program_case.h"
#include "scratch_dir.h"

namespace e2e {

// Made by localedef into a scratch directory of its own, removed at exit;
// a program finds it through LOCPATH, without root.
class ItalianLocale {
public:
    ItalianLocale();
    ItalianLocale(const ItalianLocale&) = delete;
    ItalianLocale& operator=(const ItalianLocale&) = delete;

    // Why it could not be made, if it could not: its sources are missing.
    const std::optional<std::string>& missing() const { return missing_; }
    // The variables that select it, to add to a program's environment.
    std::map<std::string, std::string> environment() const;

private:
    ScratchDir dir_;
    std::optional<std::string> missing_;
};

// Made on first use, once for the whole test process. A failure of
// localedef where the sources are there, or a locale made that is not the
// one asked for, throws.
const ItalianLocale& italian_locale();

// A row run plainly, with the locale's variables added to its environment;
// skipped, with the reason, where the locale cannot be made. Its one test,
// Run, is defined in italian_locale_test.cpp. Instantiated with
// testing::PrintToStringParamName().
class ItalianLocaleTest : public testing::TestWithParam<ProgramCase> {};

}  // namespace e2e

#endif
