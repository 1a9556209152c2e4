// tokenecho: asks for an arithmetic expression ending in ';', splits it into
// tokens and echoes them on one line, each followed by a blank.
#include "MyLib.h"
#include "Tokens.h"

// Writes the error text of the run and a line feed. A switch to the streams'
// own buffers that fails halfway leaves the C++ standard streams on buffers it
// has already destroyed, so until it has completed the text goes through the C
// library's standard error, which the switch leaves alone and which needs no
// memory.
static void report(const char* text, bool own_buffers)
{
    if (own_buffers) {
        cerr << text << '\n';
    } else {
        fputs(text, stderr);
        fputc('\n', stderr);
    }
}

int main()
{
    bool own_buffers = false;
    try {
        // The standard streams keep their own buffers; cin stays tied to cout,
        // so the prompt is still flushed before the first read waits.
        ios::sync_with_stdio(false);
        own_buffers = true;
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
        report(e.what(), own_buffers);
    } catch (...) {
        report("crash!", own_buffers);
    }
    return 1;
}
