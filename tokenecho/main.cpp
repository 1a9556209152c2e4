// tokenecho: asks for an arithmetic expression ending in ';', splits it into
// tokens and echoes them on one line, each followed by a blank.
#include "MyLib.h"
#include "Tokens.h"

int main()
{
    // The standard streams keep their own buffers; cin stays tied to cout,
    // so the prompt is still flushed before the first read waits.
    ios::sync_with_stdio(false);
    try {
        Token_stream ts;
        Token t;
        vector<Token> v;
        cout << "scrivi una espressione aritmentica terminante con ;\n> ";
        do {
            t = ts.get();
            v.push_back(t);
        } while (t.sym() != ';');
        cout << "l'espressione che hai scritto e'\n";
        // The output operator takes its token by non-const reference.
        // cppcheck-suppress constVariable
        for (Token& token : v)
            cout << token;
        // An echo that never reached its reader (a full disk, say)
        // is a failure, not a success.
        if (!cout.flush())
            throw runtime_error("write non riuscita");
        return 0;
    } catch (runtime_error& e) {
        cerr << e.what() << '\n';
    } catch (...) {
        cerr << "crash!\n";
    }
    return 1;
}
