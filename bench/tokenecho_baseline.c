/* tokenecho_baseline: tokenecho's tokens read with scanf, kept in an array that
   doubles as it fills, and echoed with printf; the yardstick of its benchmark. */
#include <stdio.h>
#include <stdlib.h>

struct token {
    char kind;
    int index;
    double value;
};

static void fail(const char* msg)
{
    fputs(msg, stderr);
    exit(1);
}

/* A number is introduced by the marker 0 and a variable by x; every other
   character is a token of its own. */
static struct token get_token(void)
{
    struct token t = {0, 0, 0.0};
    if (scanf(" %c", &t.kind) != 1)
        fail("bad token\n");
    if (t.kind == '0' && scanf("%lf", &t.value) != 1)
        fail("bad token\n");
    if (t.kind == 'x' && scanf("%d", &t.index) != 1)
        fail("bad token\n");
    return t;
}

int main(void)
{
    struct token* v = NULL;
    size_t count = 0;
    size_t capacity = 0;
    struct token t;
    fputs("scrivi una espressione aritmentica terminante con ;\n> ", stdout);
    fflush(stdout);
    do {
        t = get_token();
        if (count == capacity) {
            capacity = capacity == 0 ? 1 : 2 * capacity;
            struct token* grown = realloc(v, capacity * sizeof *v);
            if (grown == NULL)
                fail("crash!\n");
            v = grown;
        }
        v[count++] = t;
    } while (t.kind != ';');
    fputs("l'espressione che hai scritto e'\n", stdout);
    for (size_t k = 0; k < count; ++k) {
        switch (v[k].kind) {
        case '0':
            printf("%g ", v[k].value);
            break;
        case 'x':
            printf("x%d ", v[k].index);
            break;
        default:
            printf("%c ", v[k].kind);
        }
    }
    free(v);
    return 0;
}
