// The tables of rows that tests beyond their own file run: each is defined,
// and run plainly, in the file of its behaviour.
#ifndef TABLES_H
#define TABLES_H

#include <vector>

#include "support/program_case.h"

namespace e2e {

extern const std::vector<ProgramCase> kInTurnRows;  // consolemenu_input_test.cpp
extern const std::vector<ProgramCase> kSequenceRows;  // consolemenu_input_test.cpp
extern const std::vector<ProgramCase> kReadFileRows;  // consolemenu_files_test.cpp
extern const std::vector<ProgramCase> kRoundTripRows;  // consolemenu_files_test.cpp
extern const std::vector<ProgramCase> kExpressionRows;  // tokenecho_e2e_test.cpp

// The rows that the fault tests run. Together they pass through every
// console read and option of consolemenu, a save, the listing of a good file
// and of a file with junk, an error of each program's own, and every kind of
// token of tokenecho. Called once the tables are made.
inline std::vector<ProgramCase> fault_test_rows()
{
    return {row_named(kInTurnRows, "EveryConsoleRead"), row_named(kRoundTripRows, "SaveThenListItAndJunk"),
        row_named(kSequenceRows, "NegativeCount"), row_named(kReadFileRows, "ListMissingFile"),
        row_named(kExpressionRows, "EveryKindOfToken"), row_named(kExpressionRows, "ExpressionOverSeveralLines"),
        row_named(kExpressionRows, "XWithLetter")};
}

}  // namespace e2e

#endif
