// consolemenu: a numbered menu that reads an integer, a word or a counted
// sequence from the console, and saves or lists integers in a text file.
// The first error ends the run with its message on standard error.
#include "MyLib.h"
#include "io_helper_functions.h"

string nota_esplicativa = "programma per familiarizzare nell'interazione con l'utente, tramite console,\n"
                          "e per effettuare l'input/output di dati su file\n";

string menu = "selezione una delle seguenti opzioni\n"
              "0 - esci\n"
              "1 - leggi un numero (intero)\n"
              "2 - leggi una stringa (alfanumerica)\n"
              "3 - leggi una sequenza di <n> numeri\n"
              "4 - scrivi una sequenza di numeri e sul file <name.txt>\n"
              "5 - leggi una sequenza di numeri e dal file <name.txt>\n"
              "> ";

int main()
{
    bool own_buffers = false;
    try {
        use_own_buffers(own_buffers);
        string s;
        int c;
        int n;
        cout << nota_esplicativa;
        for (;;) {
            // An echo that failed ends the run before the next read waits.
            check_output();
            cout << menu;
            if (read_console(c).fail())
                throw bad_input();
            skip_input_line();
            switch (c) {
            case 0:
                // Flushed here rather than at exit, so that its failure is seen.
                cout << "fine!" << flush;
                check_output();
                return 0;
            case 1:
                leggi_int(n);
                cout << "ho letto " << n << '\n';
                break;
            case 2:
                leggi_string(s);
                cout << "ho letto " << s << '\n';
                break;
            case 3:
                leggi_int_seq();
                break;
            case 4:
                scrivi_int_seq_su_file();
                break;
            case 5:
                leggi_int_seq_da_file();
                break;
            default:
                cout << "opzione inesistente, riprova!\n";
            }
        }
    } catch (const runtime_error& msg) {
        report_error(msg.what(), own_buffers);
    } catch (...) {
        report_error("crash!", own_buffers);
    }
    // Status 0 after an error too: the error has been handled by telling the
    // user on standard error, and the run ends as a finished one does; only
    // that text tells the two apart.
    return 0;
}
