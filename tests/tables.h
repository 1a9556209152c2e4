// The tables of rows, each defined, and run plainly, in the file of its
// behaviour; and the rows among them that the fault tests run as well.
#ifndef TABLES_H
#define TABLES_H

#include <algorithm>
#include <iterator>
#include <vector>

#include "support/program_case.h"

namespace e2e {

// Why rows of more than one table hold more than the dialogue's texts.
// consolemenu's output that fails ends the run with its own error, where it
// would go on unseen to an ending that looks like success.
inline const BeyondTexts kMenuOutputFailureReported
    = {Beyond::ending, "a mend: an output that fails is reported, not left to end as a success"};
// consolemenu's read of a file that fails, a directory's, is an error, where
// the listing would call it junk.
inline const BeyondTexts kFileReadFailureReported
    = {Beyond::run, "a mend: a file that cannot be read is reported, not called junk"};

extern const std::vector<ProgramCase> kMenuRows;  // consolemenu_menu_test.cpp
extern const std::vector<ProgramCase> kMenuConsoleFailureRows;  // consolemenu_menu_test.cpp
extern const std::vector<ProgramCase> kIntRows;  // consolemenu_input_test.cpp
extern const std::vector<ProgramCase> kWordRows;  // consolemenu_input_test.cpp
extern const std::vector<ProgramCase> kSequenceRows;  // consolemenu_input_test.cpp
extern const std::vector<ProgramCase> kCrLfRows;  // consolemenu_input_test.cpp
extern const std::vector<ProgramCase> kWriteRows;  // consolemenu_files_test.cpp
extern const std::vector<ProgramCase> kReadFileRows;  // consolemenu_files_test.cpp
extern const std::vector<ProgramCase> kRoundTripRows;  // consolemenu_files_test.cpp
extern const std::vector<ProgramCase> kFileConsoleFailureRows;  // consolemenu_files_test.cpp
extern const std::vector<ProgramCase> kExpressionRows;  // tokenecho_e2e_test.cpp
extern const std::vector<ProgramCase> kMemoryRows;  // address_space_test.cpp

// The rows of every table marked each_call_faulted. Together they pass
// through every console read and option of consolemenu, a save, the listing
// of a good file and of a file with junk, an error of each program's own, and
// every kind of token of tokenecho. Called once the tables are made.
inline std::vector<ProgramCase> fault_test_rows()
{
    std::vector<ProgramCase> rows;
    for (const std::vector<ProgramCase>* table :
        {&kMenuRows, &kMenuConsoleFailureRows, &kIntRows, &kWordRows, &kSequenceRows, &kCrLfRows, &kWriteRows,
            &kReadFileRows, &kRoundTripRows, &kFileConsoleFailureRows, &kExpressionRows, &kMemoryRows})
        std::copy_if(table->begin(), table->end(), std::back_inserter(rows),
            [](const ProgramCase& row) { return row.each_call_faulted; });
    return rows;
}

}  // namespace e2e

#endif
