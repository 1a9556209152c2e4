/* consolemenu_baseline: consolemenu's dialogue and output written with scanf
   and printf, the yardstick of its benchmarks. Every integer of the benchmark
   is in range, where scanf and the stream extraction agree. */
#include <stdio.h>
#include <stdlib.h>

static const char banner[] = "programma per familiarizzare nell'interazione con l'utente, tramite console,\n"
                             "e per effettuare l'input/output di dati su file\n";

static const char menu[] = "selezione una delle seguenti opzioni\n"
                           "0 - esci\n"
                           "1 - leggi un numero (intero)\n"
                           "2 - leggi una stringa (alfanumerica)\n"
                           "3 - leggi una sequenza di <n> numeri\n"
                           "4 - scrivi una sequenza di numeri e sul file <name.txt>\n"
                           "5 - leggi una sequenza di numeri e dal file <name.txt>\n"
                           "> ";

/* The first error ends the run with its message on standard error, status 0. */
static void fail(const char* msg)
{
    fputs(msg, stderr);
    /* exit flushes what stdout still holds, and no caller has to test for a failure because this
       never returns. */
    exit(0);
}

/* A prompt must be visible before the read that follows it waits. */
static void prompt(const char* text)
{
    fputs(text, stdout);
    fflush(stdout);
}

/* Clear any failure and discard the rest of the line, at most 256 characters
   (its line feed included). */
static void skip_input_line(void)
{
    clearerr(stdin);
    /* With 300 characters left on the line, 256 are dropped and the next scanf starts on the other
       44. */
    for (int k = 0; k < 256; ++k) {
        int ch = getchar();
        if (ch == EOF || ch == '\n')
            break;
    }
}

static int read_int(void)
{
    int n;
    prompt("scrivi un intero> ");
    /* For "12ab" this stores 12 and leaves "ab" unread, which the line discard then removes. */
    if (scanf("%d", &n) != 1)
        fail("non e' un intero");
    skip_input_line();
    return n;
}

static void read_word(char word[256])
{
    prompt("scrivi una stringa> ");
    /* The width 255 leaves room for the closing NUL in the 256 bytes of word. */
    if (scanf("%255s", word) != 1)
        fail("non e' una stringa");
    skip_input_line();
}

static void read_int_seq(void)
{
    /* The discard inside read_int also drops numbers typed after the count on its line, so "3 1 2
       3" still waits for three integers. */
    int n = read_int();
    if (n < 0)
        fail("negative integer");
    int* s = calloc((size_t)n, sizeof *s);
    /* calloc may return NULL for zero elements, so an empty sequence must not count as exhausted
       memory. */
    if (s == NULL && n > 0)
        fail("crash!");
    printf("scrivi una sequenza di %d interi\n> ", n);
    fflush(stdout);
    for (int i = 0; i < n; ++i) {
        if (scanf("%d", &s[i]) != 1) {
            free(s);
            fail("non e' una sequenza di <n> interi");
        }
    }
    skip_input_line();
    for (int i = 0; i < n; ++i)
        printf("%d ", s[i]);
    fputs("fine sequenza\n", stdout);
    free(s);
}

static void write_seq_to_file(void)
{
    char name[256];
    fputs("nome del file ", stdout);
    read_word(name);
    /* Mode "w" empties an existing file at once, so typing ! first leaves it empty. */
    FILE* f = fopen(name, "w");
    if (f == NULL)
        fail("file open non riuscita");
    prompt("scrivi una sequenza di interi (seguita da !)\n> ");
    int x;
    /* "1 2 !" writes 1 and 2, each with a tab, and leaves the ! for the line discard below. */
    while (scanf("%d", &x) == 1)
        fprintf(f, "%d\t", x);
    skip_input_line();
    /* The error flag must be read before fclose, which ends the stream's life; fclose then reports
       a failure to write out the last buffered integers. */
    int write_failed = ferror(f);
    if (fclose(f) != 0 || write_failed)
        fail("file write non riuscita");
    fputs("file salvato!\n", stdout);
}

static void read_seq_from_file(void)
{
    char name[256];
    fputs("nome del file ", stdout);
    read_word(name);
    FILE* f = fopen(name, "r");
    if (f == NULL)
        fail("file open non riuscita");
    fputs("la sequenza di interi contenuta nel file e':\n", stdout);
    int x;
    while (fscanf(f, "%d", &x) == 1)
        printf("%d\t", x);
    if (ferror(f))
        fail("file read non riuscita");
    /* The loop also ends on text that is no integer: "1 2 abc" stops at the a, short of the end of
       the file, and is reported as junk. */
    fputs(feof(f) ? "\nlettura del file completata!\n" : "\nil resto del file contiene rumenta!\n", stdout);
    fclose(f);
}

int main(void)
{
    char word[256];
    fputs(banner, stdout);
    for (;;) {
        int c;
        prompt(menu);
        if (scanf("%d", &c) != 1)
            fail("bad input");
        /* Each option starts on a fresh line: in "1 5" the 5 is discarded here, not taken as the
           integer. */
        skip_input_line();
        switch (c) {
        case 0:
            fputs("fine!", stdout);
            return 0;
        case 1:
            /* The argument is evaluated first, so the prompt and the read come before "ho letto". */
            printf("ho letto %d\n", read_int());
            break;
        case 2:
            read_word(word);
            printf("ho letto %s\n", word);
            break;
        case 3:
            read_int_seq();
            break;
        case 4:
            write_seq_to_file();
            break;
        case 5:
            read_seq_from_file();
            break;
        default:
            fputs("opzione inesistente, riprova!\n", stdout);
        }
    }
}
