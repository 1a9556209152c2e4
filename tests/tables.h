// The tables of rows, each defined, and run plainly, in the file of its
// behaviour; and the rows among them that the fault tests run as well.
#ifndef TABLES_H
#define TABLES_H

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "support/program_case.h"

namespace e2e {

// Why rows of more than one table hold more than the dialogue's texts.
// consolemenu's output that fails ends the run with its own error, where it
// would go on unseen to an ending that looks like success.
inline const BeyondTexts kMenuOutputFailureReported = {Beyond::ending, Departure::mend,
    "an output that fails ends the run with write non riuscita, where the texts go on unseen to a plain ending"};
// consolemenu's read of a file that fails, a directory's, is an error, where
// the listing would call it junk.
inline const BeyondTexts kFileReadFailureReported = {Beyond::run, Departure::mend,
    "a file that cannot be read (a directory) ends the run with file read non riuscita, where the texts call it junk"};

// tokenecho ending on an error of its token stream, or out of memory: what it
// reports, where, and its status are its own; only the prompt, with neither
// the heading nor an echo after it, is the dialogue's.
inline const BeyondTexts kRefusedEnding = {Beyond::after_output, Departure::open_choice,
    "how tokenecho ends on bad token: what it writes after the prompt, on which stream, and its exit status, so long "
    "as neither the heading nor the echo follows"};

// What must not follow tokenecho's prompt when it ends on an error: its
// heading, even without its line feed, and `dropped`, the echo of the tokens
// read before the error, if any.
inline std::vector<std::string> never_after_prompt(const std::string& dropped)
{
    std::vector<std::string> texts = {kEchoHeading.substr(0, kEchoHeading.size() - 1)};
    if (!dropped.empty())
        texts.push_back(dropped);
    return texts;
}

// Every table, each named once here, with the file that defines it:
// E2E_EVERY_TABLE(F) applies F to each one's name.
#define E2E_EVERY_TABLE(F)                                                                                             \
    F(kMenuRows) /* consolemenu_menu_test.cpp */                                                                       \
    F(kMenuConsoleFailureRows) /* consolemenu_menu_test.cpp */                                                         \
    F(kMenuItalianLocaleRows) /* consolemenu_menu_test.cpp */                                                          \
    F(kIntRows) /* consolemenu_input_test.cpp */                                                                       \
    F(kWordRows) /* consolemenu_input_test.cpp */                                                                      \
    F(kSequenceRows) /* consolemenu_input_test.cpp */                                                                  \
    F(kCrLfRows) /* consolemenu_input_test.cpp */                                                                      \
    F(kWriteRows) /* consolemenu_files_test.cpp */                                                                     \
    F(kReadFileRows) /* consolemenu_files_test.cpp */                                                                  \
    F(kRoundTripRows) /* consolemenu_files_test.cpp */                                                                 \
    F(kFileConsoleFailureRows) /* consolemenu_files_test.cpp */                                                        \
    F(kExpressionRows) /* tokenecho_e2e_test.cpp */                                                                    \
    F(kExpressionItalianLocaleRows) /* tokenecho_e2e_test.cpp */                                                       \
    F(kMemoryRows) /* address_space_test.cpp */

#define E2E_DECLARE_TABLE(table) extern const std::vector<ProgramCase> table;
E2E_EVERY_TABLE(E2E_DECLARE_TABLE)
#undef E2E_DECLARE_TABLE

// The rows of every table marked each_call_faulted. Together they pass
// through every console read and option of consolemenu, a save, the listing
// of a good file and of a file with junk, an error of each program's own, and
// every kind of token of tokenecho. Called once the tables are made.
inline std::vector<ProgramCase> fault_test_rows()
{
#define E2E_ADDRESS_OF_TABLE(table) &table,
    const std::vector<const std::vector<ProgramCase>*> tables = {E2E_EVERY_TABLE(E2E_ADDRESS_OF_TABLE)};
#undef E2E_ADDRESS_OF_TABLE
    std::vector<ProgramCase> rows;
    for (const std::vector<ProgramCase>* table : tables)
        std::copy_if(table->begin(), table->end(), std::back_inserter(rows),
            [](const ProgramCase& row) { return row.each_call_faulted; });
    return rows;
}

}  // namespace e2e

#endif
