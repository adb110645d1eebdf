/*
 * vivez-fbsql DATABASE FILE [ROUNDS]
 *
 * A plain client of the Firebird library for benchmarks: runs the SQL
 * statements of FILE on DATABASE, in order, each in its own read-committed
 * transaction committed after it, and fetches every row of a selection to the
 * last one, nothing formatted or kept. It measures what the engine alone needs
 * for the statements a command of the program executes.
 *
 * FILE holds one statement after another, each ending with a line whose last
 * character is ';'. Lines starting with "--" are comments. Values are written
 * into the statements (the tool binds nothing). CONNECT 'path'; detaches and
 * attaches to another database (a relative path is taken from DATABASE's
 * folder); CONNECT; goes back to DATABASE.
 *
 * DATABASE is a path (embedded engine, user SYSDBA) or "server:path" (the
 * user and password from ISC_USER and ISC_PASSWORD). The connection's
 * character set is WIN1252, or the one named by ISC_LC_CTYPE.
 *
 * Prints the rows fetched and the milliseconds of each round; exit code 1 on
 * the first error, with the engine's message.
 */
#include <ibase.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static ISC_STATUS_ARRAY st;

static int falhou(const char* onde)
{
    if (st[0] == 1 && st[1]) {
        const ISC_STATUS* p = st;
        char msg[1024];
        fprintf(stderr, "vivez-fbsql: %s\n", onde);
        while (fb_interpret(msg, sizeof msg, &p))
            fprintf(stderr, "  %s\n", msg);
        return 1;
    }
    return 0;
}

static char* leArquivo(const char* caminho)
{
    FILE* f = fopen(caminho, "rb");
    if (!f)
        return NULL;
    fseek(f, 0, SEEK_END);
    long n = ftell(f);
    fseek(f, 0, SEEK_SET);
    char* t = malloc((size_t)n + 1);
    if (fread(t, 1, (size_t)n, f) != (size_t)n) {
        fclose(f);
        free(t);
        return NULL;
    }
    t[n] = 0;
    fclose(f);
    return t;
}

/* Splits the text into statements (comment lines dropped, ';' at a line's
   end closes one). Returns their count. */
static int separa(char* texto, char*** saida)
{
    int n = 0, cap = 16;
    char** l = malloc(sizeof(char*) * (size_t)cap);
    size_t tam = strlen(texto) + 1;
    char* atual = calloc(tam, 1);
    size_t usado = 0;
    for (char* linha = strtok(texto, "\n"); linha; linha = strtok(NULL, "\n")) {
        size_t k = strlen(linha);
        while (k && (linha[k - 1] == '\r' || linha[k - 1] == ' ' || linha[k - 1] == '\t'))
            linha[--k] = 0;
        const char* s = linha;
        while (*s == ' ' || *s == '\t')
            ++s;
        if (!*s || (s[0] == '-' && s[1] == '-'))
            continue;
        int fim = k && linha[k - 1] == ';';
        if (fim)
            linha[--k] = 0;
        memcpy(atual + usado, linha, k);
        usado += k;
        atual[usado++] = ' ';
        if (fim) {
            atual[usado] = 0;
            if (n == cap)
                l = realloc(l, sizeof(char*) * (size_t)(cap *= 2));
            l[n++] = strdup(atual);
            usado = 0;
        }
    }
    free(atual);
    *saida = l;
    return n;
}

static double agora(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1000.0 + (double)t.tv_nsec / 1e6;
}

/* Runs one statement in its own transaction; adds the rows fetched. */
static int executa(isc_db_handle* db, const char* sql, long* linhas)
{
    static char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait};
    isc_tr_handle tr = 0;
    isc_stmt_handle stmt = 0;
    XSQLDA* out = malloc(XSQLDA_LENGTH(1));
    out->version = SQLDA_VERSION1;
    out->sqln = 1;
    if (isc_start_transaction(st, &tr, 1, db, (unsigned short)sizeof tpb, tpb) || falhou("transaction"))
        return 1;
    if (isc_dsql_allocate_statement(st, db, &stmt) || falhou("allocate"))
        return 1;
    if (isc_dsql_prepare(st, &tr, &stmt, 0, sql, 3, out)) {
        falhou(sql);
        return 1;
    }
    if (out->sqld > out->sqln) {
        short n = out->sqld;
        free(out);
        out = malloc(XSQLDA_LENGTH(n));
        out->version = SQLDA_VERSION1;
        out->sqln = n;
        if (isc_dsql_describe(st, &stmt, 1, out) || falhou("describe"))
            return 1;
    }
    /* Room for every column as the engine sends it. */
    for (int i = 0; i < out->sqld; ++i) {
        XSQLVAR* v = &out->sqlvar[i];
        int tipo = v->sqltype & ~1;
        size_t tam = (size_t)v->sqllen + (tipo == SQL_VARYING ? 2 : 0);
        v->sqldata = malloc(tam ? tam : 1);
        v->sqlind = malloc(sizeof(short));
    }
    if (out->sqld > 0) {
        if (isc_dsql_execute(st, &tr, &stmt, 1, NULL)) {
            falhou(sql);
            return 1;
        }
        ISC_STATUS r;
        while ((r = isc_dsql_fetch(st, &stmt, 1, out)) == 0)
            ++*linhas;
        if (r != 100 && falhou(sql))
            return 1;
    } else if (isc_dsql_execute(st, &tr, &stmt, 1, NULL)) {
        falhou(sql);
        return 1;
    }
    isc_dsql_free_statement(st, &stmt, DSQL_drop);
    if (isc_commit_transaction(st, &tr) || falhou("commit"))
        return 1;
    for (int i = 0; i < out->sqld; ++i) {
        free(out->sqlvar[i].sqldata);
        free(out->sqlvar[i].sqlind);
    }
    free(out);
    return 0;
}

int main(int argc, char** argv)
{
    if (argc < 3) {
        fputs("uso: vivez-fbsql BANCO ARQUIVO [RODADAS]\n", stderr);
        return 2;
    }
    const int rodadas = argc > 3 ? atoi(argv[3]) : 1;
    char* texto = leArquivo(argv[2]);
    if (!texto) {
        fprintf(stderr, "vivez-fbsql: não foi possível ler %s\n", argv[2]);
        return 2;
    }
    char** sqls;
    const int n = separa(texto, &sqls);

    /* Attachment: WIN1252 as the program's, the user of the environment or SYSDBA. */
    char dpb[512];
    int d = 0;
    dpb[d++] = isc_dpb_version1;
    const char* usuario = getenv("ISC_USER") ? getenv("ISC_USER") : "SYSDBA";
    const char* senha = getenv("ISC_PASSWORD");
    dpb[d++] = isc_dpb_user_name;
    dpb[d++] = (char)strlen(usuario);
    memcpy(dpb + d, usuario, strlen(usuario));
    d += (int)strlen(usuario);
    if (senha) {
        dpb[d++] = isc_dpb_password;
        dpb[d++] = (char)strlen(senha);
        memcpy(dpb + d, senha, strlen(senha));
        d += (int)strlen(senha);
    }
    const char* charset = getenv("ISC_LC_CTYPE") && *getenv("ISC_LC_CTYPE") ? getenv("ISC_LC_CTYPE") : "WIN1252";
    dpb[d++] = isc_dpb_lc_ctype;
    dpb[d++] = (char)strlen(charset);
    memcpy(dpb + d, charset, strlen(charset));
    d += (int)strlen(charset);
    dpb[d++] = isc_dpb_sql_dialect;
    dpb[d++] = 4;
    dpb[d++] = 3;
    dpb[d++] = 0;
    dpb[d++] = 0;
    dpb[d++] = 0;

    isc_db_handle db = 0;
    if (isc_attach_database(st, 0, argv[1], &db, (short)d, dpb) || falhou("attach"))
        return 1;
    /* The folder of DATABASE, for relative paths of CONNECT. */
    char pasta[1024];
    snprintf(pasta, sizeof pasta, "%s", argv[1]);
    char* barra = strrchr(pasta, '/');
    if (barra)
        barra[1] = 0;
    else
        pasta[0] = 0;
    for (int r = 0; r < rodadas; ++r) {
        long linhas = 0;
        const double t0 = agora();
        for (int i = 0; i < n; ++i) {
            if (strncmp(sqls[i], "CONNECT", 7) == 0) {
                char alvo[2048];
                const char* a = strchr(sqls[i], '\'');
                const char* b = a ? strchr(a + 1, '\'') : NULL;
                if (a && b) {
                    const int k = (int)(b - a - 1);
                    if (a[1] == '/')
                        snprintf(alvo, sizeof alvo, "%.*s", k, a + 1);
                    else
                        snprintf(alvo, sizeof alvo, "%s%.*s", pasta, k, a + 1);
                } else {
                    snprintf(alvo, sizeof alvo, "%s", argv[1]);
                }
                if (isc_detach_database(st, &db) || falhou("detach"))
                    return 1;
                db = 0;
                if (isc_attach_database(st, 0, alvo, &db, (short)d, dpb) || falhou(alvo))
                    return 1;
                continue;
            }
            if (executa(&db, sqls[i], &linhas))
                return 1;
        }
        printf("round %d: %d statements, %ld rows, %.1f ms\n", r + 1, n, linhas, agora() - t0);
    }
    isc_detach_database(st, &db);
    return 0;
}
