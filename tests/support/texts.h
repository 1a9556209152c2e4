// The texts that consolemenu and tokenecho show, each prompt, menu and
// message of the dialogue defined once for every test and fuzz target, and
// the usual ways they follow one another. The error messages, which a run
// writes alone on standard error, stand in the rows as the literals they are:
// kMenuErrors and kEchoErrors list them for the checks that go through them
// all.
#ifndef TEXTS_H
#define TEXTS_H

#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace e2e {

// Each text is byte for byte the program's, its slips kept: "selezione" for
// "seleziona", "aritmentica", e' for the accented letter, and the English
// messages among the Italian texts. Users and their scripts know the programs
// by these bytes, and a test that mended one would pass a program changed.

// consolemenu
inline const std::string kBanner = "programma per familiarizzare nell'interazione con l'utente, tramite console,\n"
                                   "e per effettuare l'input/output di dati su file\n";
inline const std::string kMenu = "selezione una delle seguenti opzioni\n"
                                 "0 - esci\n"
                                 "1 - leggi un numero (intero)\n"
                                 "2 - leggi una stringa (alfanumerica)\n"
                                 "3 - leggi una sequenza di <n> numeri\n"
                                 "4 - scrivi una sequenza di numeri e sul file <name.txt>\n"
                                 "5 - leggi una sequenza di numeri e dal file <name.txt>\n"
                                 "> ";
inline const std::string kInt = "scrivi un intero> ";
inline const std::string kWord = "scrivi una stringa> ";
inline const std::string kName = "nome del file " + kWord;
inline const std::string kWritePrompt = "scrivi una sequenza di interi (seguita da !)\n> ";
inline const std::string kSaved = "file salvato!\n";
inline const std::string kListing = "la sequenza di interi contenuta nel file e':\n";
inline const std::string kComplete = "\nlettura del file completata!\n";
inline const std::string kJunk = "\nil resto del file contiene rumenta!\n";
inline const std::string kNoOption = "opzione inesistente, riprova!\n";  // the answer to kNoSuchChoice
inline const std::string kRead = "ho letto ";  // before the integer or word read
inline const std::string kSequenceEnd = "fine sequenza\n";
inline const std::string kGoodbye = "fine!";  // the goodbye of choice 0, and the last text of the run
// The menu shown again, then choice 0's goodbye: how a run that did
// something ends.
inline const std::string kMenuThenGoodbye = kMenu + kGoodbye;
// What consolemenu writes on standard error when an error ends the run.
inline const std::set<std::string> kMenuErrors = {"bad input", "non e' un intero", "non e' una stringa",
    "negative integer", "non e' una sequenza di <n> interi", "file open non riuscita", "file write non riuscita",
    "file read non riuscita", "write non riuscita", "crash!"};

// What the tests type at consolemenu's menu for a choice that it does not
// offer.
inline const std::string kNoSuchChoice = "6";

// After each value read, consolemenu discards the rest of its line: at most
// this many characters, the line feed included. What lies beyond them goes to
// the next read.
inline constexpr std::size_t kDiscardLimit = 256;
// Characters that are no value and no white space: the discard's whole limit,
// and one fewer, for a row whose next character (a line feed, a carriage
// return) is the one that fills it.
inline const std::string kDiscardFill(kDiscardLimit, 'z');
inline const std::string kDiscardFillButOne(kDiscardLimit - 1, 'z');
// Blanks past what the discard takes: the next read skips the rest of them.
inline const std::string kBlanksPastDiscard(2 * kDiscardLimit, ' ');

// What asks for the n integers of a sequence, once its count has been read
// (after the prompt kInt), and how it ends whatever n is.
inline const std::string kSequencePromptEnd = " interi\n> ";
inline std::string sequence_prompt(int n) { return "scrivi una sequenza di " + std::to_string(n) + kSequencePromptEnd; }

// consolemenu's output from its start: the banner and the first menu, then
// what follows them.
inline std::string from_banner(const std::string& rest) { return kBanner + kMenu + rest; }

// tokenecho
inline const std::string kEchoPrompt = "scrivi una espressione aritmentica terminante con ;\n> ";
inline const std::string kEchoHeading = "l'espressione che hai scritto e'\n";
// What tokenecho writes on standard error when an error ends the run.
inline const std::set<std::string> kEchoErrors = {"bad token\n", "write non riuscita\n", "crash!\n"};

// The prompt, the heading and the tokens echoed.
inline std::string echoed(const std::string& tokens) { return kEchoPrompt + kEchoHeading + tokens; }

// The other fixed texts of each program, beside its errors, for the checks
// that go through them all.
inline const std::vector<std::string> kMenuTexts = {kBanner, kMenu, kInt, kWord, kName, kWritePrompt, kSaved, kListing,
    kComplete, kJunk, kNoOption, kRead, kSequenceEnd, kGoodbye};
inline const std::vector<std::string> kEchoTexts = {kEchoPrompt, kEchoHeading};

}  // namespace e2e

#endif
