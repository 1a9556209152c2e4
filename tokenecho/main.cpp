// tokenecho: asks for an arithmetic expression ending in ';', splits it into
// tokens and echoes them on one line, each followed by a blank.
#include "MyLib.h"
#include "Tokens.h"

int main()
{
    bool own_buffers = false;
    try {
        use_own_buffers(own_buffers);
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
        for (Token& token : v)
            cout << token;
        // An echo that never reached its reader (a full disk, say)
        // is a failure, not a success.
        if (!cout.flush())
            throw runtime_error("write non riuscita");
        return 0;
    } catch (const runtime_error& e) {
        report_error(e.what(), own_buffers, "\n");
    } catch (...) {
        report_error("crash!", own_buffers, "\n");
    }
    return 1;
}
