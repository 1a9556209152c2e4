// Console reads of consolemenu (a line discard, an integer, a word, a counted
// sequence) and the two operations on integer-sequence files.
// Every failure leaves as a runtime_error; nothing here catches.
#ifndef IO_HELPER_FUNCTIONS_H
#define IO_HELPER_FUNCTIONS_H

#include "MyLib.h"

// Standard output that has failed (a full disk, a closed descriptor) ends the
// run: the user no longer sees the dialogue, and no file is touched after it.
inline void check_output()
{
    if (!cout)
        throw runtime_error("write non riuscita");
}

// The failure of a console read that has no message of its own: the menu's
// choice, and a read error among the integers that the writer saves.
inline runtime_error bad_input() { return runtime_error("bad input"); }

// Extracts one value from the console. cin is tied to cout, so the prompt is
// written in the flush before the read: a write that failed there shows now,
// and ends the run before the value is used.
template <class Value> istream& read_console(Value& x)
{
    cin >> x;
    check_output();
    return cin;
}

// Clear any failure and discard the rest of the line, at most 256 characters
// (its line feed included), so that a long line cannot be swallowed whole.
// Input that has ended stays ended: a terminal would otherwise wait for one
// more line after the end-of-input key instead of letting the next read fail.
inline void skip_input_line()
{
    constexpr streamsize max_discarded = 256;
    const bool ended = cin.eof();
    cin.clear();
    if (ended)
        cin.setstate(ios::eofbit);
    else
        cin.ignore(max_discarded, '\n');
}

inline void leggi_int(int& n)
{
    cout << "scrivi un intero> ";
    if (read_console(n).fail())
        throw runtime_error("non e' un intero");
    skip_input_line();
}

inline void leggi_string(string& s)
{
    cout << "scrivi una stringa> ";
    if (read_console(s).fail())
        throw runtime_error("non e' una stringa");
    skip_input_line();
}

inline void leggi_int_seq()
{
    int n;
    leggi_int(n);
    if (n < 0)
        throw runtime_error("negative integer");
    // All n integers are read before any is echoed, so all are kept, in storage
    // taken whole before the prompt, so that a count too large fails before a
    // number is typed: up to 8 GiB for the largest count. When that cannot be
    // had, bad_alloc leaves here and main reports "crash!".
    vector<int> s(static_cast<size_t>(n));
    cout << "scrivi una sequenza di " << n << " interi\n> ";
    for (int& x : s) {
        if (read_console(x).fail())
            throw runtime_error("non e' una sequenza di <n> interi");
    }
    skip_input_line();
    for (const int x : s)
        cout << x << ' ';
    cout << "fine sequenza\n";
}

// Opens the file under the name typed, or throws. A name that holds a NUL byte
// names no file: the system would cut it at the NUL and open another one.
template <class File_stream> void open_named_file(File_stream& f, const string& name, ios::openmode mode)
{
    if (name.find('\0') == string::npos)
        f.open(name, mode);
    if (!f.is_open())
        throw runtime_error("file open non riuscita");
}

// The file is emptied as soon as it opens; the integers typed up to the first
// input that is not one are saved, each followed by a tab.
inline void scrivi_int_seq_su_file()
{
    ofstream f;
    cout << "nome del file ";
    string name;
    leggi_string(name);
    open_named_file(f, name, ios::out | ios::trunc);
    cout << "scrivi una sequenza di interi (seguita da !)\n> ";
    int x;
    while (read_console(x))
        f << x << '\t';
    // A mend: the plain program would take a read error for the end of the
    // sequence and report the file saved; the integers after it were never
    // read, so the save ends with the menu's read failure instead.
    if (cin.bad())
        throw bad_input();
    skip_input_line();
    f.close();
    // A mend: the plain program would close the file and report it saved
    // whatever happened. A failed write sets badbit and a failed final flush
    // failbit: either means the integers were not all saved.
    if (f.fail())
        throw runtime_error("file write non riuscita");
    cout << "file salvato!\n";
}

inline void leggi_int_seq_da_file()
{
    ifstream f;
    cout << "nome del file ";
    string name;
    leggi_string(name);
    open_named_file(f, name, ios::in);
    cout << "la sequenza di interi contenuta nel file e':\n";
    int x;
    // The listing stops at the first echo that fails.
    while (f >> x && cout)
        cout << x << '\t';
    check_output();
    // A read error (the name of a directory, say) is no content to judge.
    if (f.bad())
        throw runtime_error("file read non riuscita");
    if (f.eof())
        cout << "\nlettura del file completata!\n";
    else
        cout << "\nil resto del file contiene rumenta!\n";
    f.close();
}

#endif
