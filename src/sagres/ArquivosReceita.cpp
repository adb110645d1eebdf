// Files 8 to 13: the relationship of the revenue and extra-budget codes with
// the court's codes, the budgeted revenue, the budget updates of the month and
// their decrees. Each file is one unit (its selections, its checks, its
// records), registered below with its catalogue number.
#include "sagres/ArquivosReceita.h"

#include "sagres/ElementosDespesa.h"
#include "sagres/GeradorSagres.h"
#include "platform/Mensagens.h"
#include "text/UFuncoesTexto.h"

#include <QHash>
#include <QSet>

namespace vivez {

namespace {

// Each query of files 8 to 13 passes through here and is paired with the context's parameters, so
// all of them run with the same parameter set.
SelecaoSagres selecao(const ContextoSagres& ctx, const QString& sql)
{
    return {sql, ctx.parametros()};
}

// ---- The relationship gate of files 8 to 10 ----------------------------------

// Rows flagged for sending without a court code: the file is not written and
// the user is told where to relate them. What the run found before (error
// log, a pending cancel) stays; the file is listed with nothing found.
bool relacionamentoPendente(ArquivoSagres& arq, const SelecaoSagres& contagem, const QString& tipo,
                            const QString& itemMenu)
{
    // The count query gives a single TOT row. If no row comes back at all, it is treated the same
    // as a zero count: nothing is pending and the caller goes on to write the file.
    LeitorSagres l = arq.seleciona(contagem);
    if (!l.proxima() || l.campo("TOT").AsInteger() == 0)
        return false;
    Mensagens::informa(QStringLiteral("ATENÇÃO"),
                       QStringLiteral("Existem Registro Sem Relacionamento de %1 \n\n"
                                      "Caso tenha Efetuado o Relacionamento Anteriormente basta acessar o Menu >>\n"
                                      "Relacionamento das Tabelas >>\n"
                                      "        %2\n"
                                      "então Será Exibido a Mensagem: \n"
                                      "        Informações Salvas Com Sucesso!\n\n"
                                      "Caso não tenha Relacionado Ainda Será Necessário Relacionar...")
                           .arg(tipo, itemMenu));
    // The file is marked as having no information so that it still appears in the run's list. The
    // caller then returns without selecting or writing any rows.
    arq.semInformacao();
    return true;
}

// The court code (its digits) is not in the court's list; false when the list
// is not there to tell.
bool foraDaLista(const ElementosDespesa* lista, const QString& codigo)
{
    // A null list, or one that has not been loaded, yields false, so the code is not reported.
    // Only a loaded list that lacks the digits of the code produces an error.
    return lista && lista->carregada() && !lista->contem(SoNumeros(codigo));
}

// ---- 8. RelacionamentoReceitaOrcamentaria.txt --------------------------------

struct RelacionamentoReceitaOrcamentaria {
    // This counts the level-6 revenue rows that are flagged for export but have a NULL court code.
    // Any non-zero count stops file 8 at the gate before a single record is written.
    static SelecaoSagres contagem(const ContextoSagres& ctx)
    {
        return selecao(ctx, QStringLiteral(
            "SELECT COUNT(*) AS TOT FROM RECEITA_NIVEL(:INI, :FIM) A "
            "INNER JOIN RECDIS R ON R.FICHA = A.FICHA "
            "WHERE (A.N6 <> '') AND (R.EXP_TCE = 'S') AND (R.COD_TCE IS NULL)"));
    }
    // Each level-6 revenue code with the court code of its allocations; in
    // January also the revenue deductions. The court code comes whole, to be
    // checked whole.
    static SelecaoSagres sql(const ContextoSagres& ctx)
    {
        // COD_TCE takes part in the grouping, so a revenue code related to two court codes comes
        // out as two rows. The HAVING clause drops groups whose initial and monthly sums both
        // round to zero at two decimals.
        QString s = QStringLiteral(
            "SELECT SUBSTRING(COALESCE(A.N6, '') FROM 1 FOR 10) AS N6, COALESCE(R.COD_TCE, '') AS COD_TCE, "
            "R.EXP_TCE, R.EMPRESA, T.CODRE_ORIGEM, COALESCE(R.CONTR_VARIACAO, 'X') AS CONTR_VARIACAO, "
            "SUM(A.ORCADA_INICIAL) AS ORCADA_INICIAL, SUM(A.MES) AS MES "
            "FROM RECEITA_NIVEL(:INI, :FIM) A "
            "INNER JOIN RECDIS R ON R.FICHA = A.FICHA "
            "INNER JOIN RECTAB T ON T.CODRE = A.N6 "
            "WHERE (A.N6 <> '') AND (R.EXTRA = 'N') AND (SUBSTRING(R.CODRE FROM 1 FOR 4) <> '9510') "
            "GROUP BY 1, 2, 3, 4, 5, 6 "
            "HAVING ((CAST(SUM(A.ORCADA_INICIAL) AS NUMERIC(14,2)) <> 0) OR (CAST(SUM(A.MES) AS NUMERIC(14,2)) <> 0)) ");
        // In January a second branch is added through UNION. It turns each deduction code into a
        // key of ten characters that starts with '9', the same width as N6, and sets EXP_TCE to
        // 'S' so the row passes the export check in gera.
        if (ctx.janeiro())
            s += QStringLiteral(
                "UNION "
                "SELECT DISTINCT '9' || SUBSTRING(D.CODRE FROM 2 FOR 9), D.COD_TCE, 'S', R.EMPRESA, T.CODRE_ORIGEM, "
                "R.CONTR_VARIACAO, 0, 0 "
                "FROM RECORC_DEDUCOES D "
                "INNER JOIN RECDIS R ON R.FICHA = D.FICHA "
                "INNER JOIN RECTAB T ON T.CODRE = D.CODRE "
                "WHERE (R.EXTRA = 'N') AND (SUBSTRING(D.CODRE_REF FROM 1 FOR 4) = '9510') AND (T.VALIDO = 'S') ");
        // The ordering is part of what the file writes. gera keeps only the first exported row for
        // each N6, and that first row is chosen by this ORDER BY, which sorts by N6 and then by
        // COD_TCE.
        return selecao(ctx, s + QStringLiteral("ORDER BY 1, 2, 3, 4, 5, 6"));
    }
    // The name of each revenue code: the lowest of the names of its
    // allocations' codes, none when one of them has no name.
    static SelecaoSagres sqlNomes(const ContextoSagres& ctx)
    {
        // SEM_NOME is the number of allocations that have no matching code ending in '.00'.
        // Because MIN ignores NULLs, a count above zero is needed to tell a partly unnamed code
        // apart from a named one.
        return selecao(ctx, QStringLiteral(
            "SELECT SUBSTRING(R.CODRE FROM 1 FOR 10) AS N6, MIN(T.NOMRE) AS NOME6, "
            "COUNT(*) - COUNT(T.NOMRE) AS SEM_NOME "
            "FROM RECDIS R LEFT JOIN RECTAB T ON T.CODRE = SUBSTRING(R.CODRE FROM 1 FOR 10) || '.00' "
            "GROUP BY 1"));
    }
    // The names of the deductions, in key order: a deduction code takes the
    // first whose reference begins with it.
    static SelecaoSagres sqlNomesDeducoes(const ContextoSagres& ctx)
    {
        // The CAST keeps up to eleven characters after the '9', while the data query keeps only
        // nine. This makes a data key a prefix of its reference; for example, key 9234567890
        // matches reference 923456789012.
        return selecao(ctx, QStringLiteral(
            "SELECT CAST('9' || SUBSTRING(D.CODRE FROM 2 FOR 11) AS VARCHAR(15)) AS CODRE_REF, T.NOMRE AS NOME6 "
            "FROM RECORC_DEDUCOES D "
            "INNER JOIN RECDIS R ON R.FICHA = D.FICHA "
            "INNER JOIN RECTAB T ON T.CODRE = D.CODRE "
            "ORDER BY D.FICHA, D.CODRE_REF"));
    }
    // This gives the same selections gera can run. The deduction names are included only in
    // January, which is the only month in which sql produces keys starting with '9'.
    static QList<SelecaoSagres> selecoes(const ContextoSagres& ctx)
    {
        QList<SelecaoSagres> l{contagem(ctx), sql(ctx), sqlNomes(ctx)};
        if (ctx.janeiro())
            l << sqlNomesDeducoes(ctx);
        return l;
    }
    static void gera(ArquivoSagres& arq);
};

void RelacionamentoReceitaOrcamentaria::gera(ArquivoSagres& arq)
{
    const ContextoSagres& ctx = arq.ctx();
    // The gate has to run before anything is selected. When it fires, nothing else happens for
    // file 8, and the lookups of names and codes are never made.
    if (relacionamentoPendente(arq, contagem(ctx), QStringLiteral("Receita Orçamentária"),
                               QStringLiteral("11. Relacionamento Receita Orçamentária")))
        return;
    LeitorSagres linha = arq.seleciona(sql(ctx));

    // The names, each read once for the whole file.
    bool nomesLidos = false;
    QHash<QString, QString> nomes;
    bool deducoesLidas = false;
    QList<std::pair<QString, QString>> deducoes;
    // The names are loaded lazily, on the first key that needs them. Keys starting with '9' scan
    // the deduction list in order and take the first reference they prefix, or an empty name if
    // none matches. All other keys use the hash, where a missing key also gives an empty name.
    const auto nome = [&](const QString& n6) -> QString {
        if (n6.startsWith(QLatin1Char('9'))) {
            if (!deducoesLidas) {
                LeitorSagres d = arq.seleciona(sqlNomesDeducoes(ctx));
                while (d.proxima())
                    deducoes.append({d.texto("CODRE_REF"), d.texto("NOME6")});
                deducoesLidas = true;
            }
            for (const auto& [ref, nomeDeducao] : std::as_const(deducoes))
                if (ref.startsWith(n6))
                    return nomeDeducao;
            return QString();
        }
        if (!nomesLidos) {
            LeitorSagres n = arq.seleciona(sqlNomes(ctx));
            while (n.proxima())
                nomes.insert(n.texto("N6"), n.campo("SEM_NOME").AsInteger() > 0 ? QString() : n.texto("NOME6"));
            nomesLidos = true;
        }
        return nomes.value(n6);
    };

    const QString tipo = QStringLiteral("RELACIONAMENTO RECEITA ORÇAMENTÁRIA");
    const QString solucao = QStringLiteral(
        "INFORME NO MODULO ATUAL MENU CADASTRO AUXILIARES, 11. RELACIONAMENTO RECEITA ORÇAMENTÁRIA");
    // The codes written so far: each revenue code once, the first row wins.
    QSet<QString> escritos;
    arq.porLinha(linha, [&] {
        // Rows not flagged for export are skipped before they are added to escritos. A
        // non-exported row therefore never blocks a later exported row with the same N6.
        if (linha.texto("EXP_TCE") != QLatin1String("S"))
            return;
        const QString n6 = linha.texto("N6");
        if (escritos.contains(n6))
            return;
        escritos.insert(n6);
        const QString codTce = linha.texto("COD_TCE");
        // An empty code can still come through despite the gate. The January deduction rows, for
        // example, are not covered by the gate's count. In either error case the record is still
        // written below.
        if (codTce.isEmpty())
            arq.erro(8, tipo, n6, QStringLiteral("CODIGO DA RECEITA INVALIDO"), solucao);
        else if (foraDaLista(ctx.cdsReceitaOrcXML, codTce))
            arq.erro(8, tipo, n6, QStringLiteral("CODIGO RELACIONADO DA RECEITA INVALIDO"), solucao);
        // The padding is applied after LimpaTexto. An empty name becomes "-----", and "ABC"
        // becomes "ABC-----", so the name field is never shorter than five characters.
        QString nomeReceita = LimpaTexto(nome(n6));
        if (nomeReceita.size() < 5)
            nomeReceita += QStringLiteral("-----");
        RegistroSagres r;
        // The record holds the revenue digits in 9 positions, the cleaned name in 80, the court
        // code's digits in 9, and a fixed account widened to 20, with the zeros segments placed
        // around them.
        r.zeros()
            .branco(SoNumeros(n6), 9)
            .branco(nomeReceita, 80)
            .branco(SoNumeros(codTce), 9)
            .zerosDireita(QStringLiteral("621200000"), 20)
            .zeros();
        arq.escreve(r);
    });
}

// ---- 9. RelacionamentoReceitaExtra.txt and 10. RelacionamentoDespesaExtra.txt

// What files 9 and 10 say of their rows.
struct RelacaoExtra {
    // The file number, passed to arq.erro with every error this row loop reports.
    int seq;
    const ElementosDespesa* lista;   // the court's codes
    const char* tipo;
    // The text given to the user as the solution, attached to every error for this file.
    const char* solucao;
    // The message used when a non-empty court code is not found in lista.
    const char* codigoForaDaLista;
    // The message used when the court code is empty.
    const char* codigoAusente;
    const char* contaAusenteId;      // the column naming a row without account; none: no id
};

// Files 9 and 10: each row exported to the court, its checks and its record.
void escreveRelacoesExtra(ArquivoSagres& arq, LeitorSagres& linha, const RelacaoExtra& r)
{
    const QString tipo = QString::fromUtf8(r.tipo);
    const QString solucao = QString::fromUtf8(r.solucao);
    arq.porLinha(linha, [&] {
        if (linha.texto("EXP_TCE") != QLatin1String("S"))
            return;
        const QString codTce = linha.texto("COD_TCE");
        const QString balcoTce = linha.texto("BALCO_TCE");
        // The three checks do not depend on one another, so a single row can raise two errors: a
        // missing account and a code problem. The record is written in every case.
        if (balcoTce.isEmpty())
            arq.erro(r.seq, tipo, r.contaAusenteId ? linha.texto(r.contaAusenteId) : QString(),
                     QStringLiteral("CODIGO DA CONTA CONTABIL INVALIDO"), solucao);
        // The isEmpty guard makes sure an empty code is reported only once, by the missing-code
        // check that follows, and not also as outside the list.
        if (!codTce.isEmpty() && foraDaLista(r.lista, codTce))
            arq.erro(r.seq, tipo, balcoTce, QString::fromUtf8(r.codigoForaDaLista), solucao);
        if (codTce.isEmpty())
            arq.erro(r.seq, tipo, balcoTce, QString::fromUtf8(r.codigoAusente), solucao);
        RegistroSagres reg;
        // The account is widened to 20 and followed by the court code in 8. When balcoTce is
        // empty, the account field is written empty after the error has been reported.
        reg.zeros().zerosDireita(balcoTce, 20).codigo(codTce, 8).zeros();
        arq.escreve(reg);
    });
}

struct RelacionamentoReceitaExtra {
    static SelecaoSagres contagem(const ContextoSagres& ctx)
    {
        // %1 takes the company filter for the RECDIS alias. The count and the data query use the
        // same filter and the same EXTRA/EXP_TCE conditions, so the gate matches the rows that
        // would otherwise be written.
        return selecao(ctx, QStringLiteral(
                                "SELECT COUNT(*) AS TOT FROM RECDIS INNER JOIN RECTAB ON RECTAB.CODRE = RECDIS.CODRE "
                                "WHERE (RECDIS.EXTRA = 'S') %1 AND (RECDIS.EXP_TCE = 'S') AND (RECDIS.COD_TCE IS NULL)")
                                .arg(ctx.filtroEmpresa(QStringLiteral("RECDIS"))));
    }
    // FICHA: the first allocation of the row, named when its account is missing.
    static SelecaoSagres sql(const ContextoSagres& ctx)
    {
        // Accounts starting with 3237 get a fixed value. In every other case, the extra-budget
        // item's account is preferred over the allocation's, which is the reverse of the order
        // file 10 uses. Grouping by the first four columns gives one row per code, account,
        // company and flag.
        return selecao(ctx, QStringLiteral(
                                "SELECT RECDIS.COD_TCE, "
                                "CASE WHEN SUBSTRING(RECDIS.BALCO FROM 1 FOR 4) = '3237' THEN '451120100' "
                                "ELSE COALESCE(EXTRA.BALCO_TCE, RECDIS.BALCO_TCE) END AS BALCO_TCE, "
                                "RECDIS.EMPRESA, RECDIS.EXP_TCE, MIN(RECDIS.FICHA) AS FICHA "
                                "FROM RECDIS "
                                "INNER JOIN RECTAB ON RECTAB.CODRE = RECDIS.CODRE "
                                "LEFT JOIN EXTRA ON EXTRA.EXTRA = RECDIS.FICHA_EXTRA AND EXTRA.EMPRESA = RECDIS.EMPRESA "
                                "WHERE (RECDIS.EXTRA = 'S') %1 AND (RECDIS.EXP_TCE = 'S') "
                                "GROUP BY 1, 2, 3, 4 ORDER BY 1, 2, 3, 4")
                                .arg(ctx.filtroEmpresa(QStringLiteral("RECDIS"))));
    }
    static QList<SelecaoSagres> selecoes(const ContextoSagres& ctx) { return {contagem(ctx), sql(ctx)}; }
    static void gera(ArquivoSagres& arq);
};

void RelacionamentoReceitaExtra::gera(ArquivoSagres& arq)
{
    const ContextoSagres& ctx = arq.ctx();
    if (relacionamentoPendente(arq, contagem(ctx), QStringLiteral("Receita Extra"),
                               QStringLiteral("09. Relacionamento Receita Extra")))
        return;
    LeitorSagres linha = arq.seleciona(sql(ctx));
    // FICHA is passed as the id column, so a missing-account error for file 9 names the lowest
    // allocation of the grouped row.
    escreveRelacoesExtra(arq, linha,
                         {9, ctx.cdsReceitaExtXML, "RELACIONAMENTO RECEITA EXTRA",
                          "INFORME NO MODULO ATUAL MENU CADASTRO AUXILIARES, 09. RELACIONAMENTO DE RECEITA EXTRA",
                          "CODIGO RELACIONADO DA RECEITA INVALIDO", "CODIGO DA RECEITA EXTRA INVALIDO", "FICHA"});
}

struct RelacionamentoDespesaExtra {
    static SelecaoSagres contagem(const ContextoSagres& ctx)
    {
        // The count query has the same shape as file 9's, but it uses DESDIS joined to TABUNIDADE
        // with its own company filter.
        return selecao(ctx, QStringLiteral(
                                "SELECT COUNT(*) AS TOT FROM DESDIS INNER JOIN TABUNIDADE ON TABUNIDADE.CODLO = DESDIS.CODLO "
                                "WHERE (DESDIS.EXTRA = 'S') AND (DESDIS.EXP_TCE = 'S') %1 AND (DESDIS.COD_TCE IS NULL)")
                                .arg(ctx.filtroEmpresa(QStringLiteral("DESDIS"))));
    }
    // The account: fixed ones for the transfers and the carried-over
    // payables, else the allocation's own before its extra-budget item's.
    static SelecaoSagres sql(const ContextoSagres& ctx)
    {
        // The CASE is checked top to bottom. Accounts starting with 3211 are split by RPROC into
        // two fixed values, and a RPROC that is neither 'N' nor 'S' falls through to the COALESCE.
        // DISTINCT without grouping can still give one code several rows when their accounts
        // differ.
        return selecao(ctx, QStringLiteral(
                                "SELECT DISTINCT DESDIS.COD_TCE, "
                                "CASE WHEN SUBSTRING(DESDIS.BALCO FROM 1 FOR 4) = '3237' THEN '351120100' "
                                "WHEN SUBSTRING(DESDIS.BALCO FROM 1 FOR 4) = '3211' AND DESDIS.RPROC = 'N' THEN '531200000' "
                                "WHEN SUBSTRING(DESDIS.BALCO FROM 1 FOR 4) = '3211' AND DESDIS.RPROC = 'S' THEN '532200000' "
                                "ELSE COALESCE(DESDIS.BALCO_TCE, EXTRA.BALCO_TCE) END AS BALCO_TCE, "
                                "DESDIS.EMPRESA, DESDIS.EXP_TCE "
                                "FROM DESDIS "
                                "INNER JOIN TABUNIDADE ON TABUNIDADE.CODLO = DESDIS.CODLO "
                                "LEFT JOIN EXTRA ON EXTRA.EXTRA = DESDIS.FICHA_EXTRA AND EXTRA.EMPRESA = DESDIS.EMPRESA "
                                "WHERE (DESDIS.EXTRA = 'S') AND (DESDIS.EXP_TCE = 'S') %1 "
                                "ORDER BY 1, 2, 3, 4")
                                .arg(ctx.filtroEmpresa(QStringLiteral("DESDIS"))));
    }
    static QList<SelecaoSagres> selecoes(const ContextoSagres& ctx) { return {contagem(ctx), sql(ctx)}; }
    static void gera(ArquivoSagres& arq);
};

void RelacionamentoDespesaExtra::gera(ArquivoSagres& arq)
{
    const ContextoSagres& ctx = arq.ctx();
    if (relacionamentoPendente(arq, contagem(ctx), QStringLiteral("Despesa Extra"),
                               QStringLiteral("10. Relacionamento Despesa Extra")))
        return;
    LeitorSagres linha = arq.seleciona(sql(ctx));
    // No id column is given, because this query selects no FICHA. A missing-account error in file
    // 10 is therefore recorded with an empty id.
    escreveRelacoesExtra(arq, linha,
                         {10, ctx.cdsDespesaExtXML, "RELACIONAMENTO DESPESA EXTRA",
                          "INFORME NO MODULO ATUAL MENU CADASTRO AUXILIARES, 10. RELACIONAMENTO DE DESPESA EXTRA",
                          "CODIGO RELACIONADO DA DESPESA INVALIDO", "CODIGO DA DESPESA EXTRA INVALIDO", nullptr});
}

// ---- 11. PrevisaoReceita.txt -------------------------------------------------

struct PrevisaoReceita {
    static SelecaoSagres sql(const ContextoSagres& ctx)
    {
        // One filter is built for the TABEMPRESA alias and used by both branches, so the deduction
        // rows are limited to the same companies.
        const QString filtro = ctx.filtroEmpresa(QStringLiteral("E"));
        // Rows whose initial amount is zero are filtered out before grouping, and codes starting
        // with 9510 are left out. Grouping by company code gives one record per revenue code per
        // CODAUDESP.
        QString s = QStringLiteral(
                        "SELECT SUBSTRING(COALESCE(A.N6, '') FROM 1 FOR 10) AS CODRE, E.CODAUDESP, "
                        "SUM(COALESCE(A.ORCADA_INICIAL, 0)) AS TOTOR "
                        "FROM RECEITA_NIVEL(:INI, :FIM) A "
                        "INNER JOIN RECDIS R ON R.FICHA = A.FICHA "
                        "INNER JOIN TABEMPRESA E ON E.EMPRESA = R.EMPRESA "
                        "WHERE (COALESCE(A.N6, '') <> '') %1 AND (COALESCE(A.ORCADA_INICIAL, 0) <> 0) "
                        "AND (SUBSTRING(R.CODRE FROM 1 FOR 4) <> '9510') "
                        "GROUP BY 1, 2 ")
                        .arg(filtro);
        // The January deduction branch is joined through UNION. UNION drops any row that exactly
        // repeats one from the first branch, and the deduction keys are cut to the same ten
        // characters as CODRE.
        if (ctx.janeiro())
            s += QStringLiteral(
                     "UNION "
                     "SELECT CAST('9' || SUBSTRING(D.CODRE FROM 2 FOR 9) AS VARCHAR(15)) AS CODRE, E.CODAUDESP, "
                     "SUM(D.VALOR) AS TOTOR "
                     "FROM RECORC_DEDUCOES D "
                     "INNER JOIN RECDIS R ON R.FICHA = D.FICHA "
                     "INNER JOIN RECTAB T ON T.CODRE = D.CODRE "
                     "INNER JOIN TABEMPRESA E ON E.EMPRESA = R.EMPRESA "
                     "WHERE (R.EXTRA = 'N') AND (SUBSTRING(D.CODRE_REF FROM 1 FOR 4) = '9510') AND (T.VALIDO = 'S') %1 "
                     "GROUP BY CAST('9' || SUBSTRING(D.CODRE FROM 2 FOR 9) AS VARCHAR(15)), E.CODAUDESP ")
                     .arg(filtro);
        return selecao(ctx, s + QStringLiteral("ORDER BY 1, 2"));
    }
    static QList<SelecaoSagres> selecoes(const ContextoSagres& ctx)
    {
        // This must agree with the check in gera. When the flag is set, no selection is listed,
        // and gera marks the file as having no information without running sql.
        if (ctx.naoExportarIniciais)
            return {};
        return {sql(ctx)};
    }
    static void gera(ArquivoSagres& arq);
};

void PrevisaoReceita::gera(ArquivoSagres& arq)
{
    const ContextoSagres& ctx = arq.ctx();
    if (ctx.naoExportarIniciais) {
        arq.semInformacao();
        return;
    }
    LeitorSagres linha = arq.seleciona(sql(ctx));
    arq.porLinha(linha, [&] {
        // Deductions without an amount add up to zero.
        RegistroSagres r;
        // Each record holds the year in 4, the revenue digits in 9, the amount in 16 and the
        // company code in 6.
        r.zeros()
            .branco(ctx.AnoExercicio, 4)
            .branco(SoNumeros(linha.texto("CODRE")), 9)
            .valor(linha.dinheiro("TOTOR"), 16)
            .codigo(linha.texto("CODAUDESP"), 6)
            .zeros();
        arq.escreve(r);
    });
}

// ---- 12. AtualizacaoOrcamentaria.txt -----------------------------------------

struct AtualizacaoOrcamentaria {
    static SelecaoSagres sql(const ContextoSagres& ctx)
    {
        // DOTAC is summed across every joined DESALD row, so a non-zero dotation appears
        // multiplied by the number of movements. gera only tests it for zero, and the
        // multiplication does not change that result. A TIPO outside 1 to 4 leaves TIPO_ACAO NULL.
        return selecao(ctx, QStringLiteral(
                                "SELECT DISTINCT C.CODLO AS UNIDADE, C.FUNCAO, C.SUBFUNCAO, C.PROGRAMA, C.PROJATIV, "
                                "C.CREDITO, B.DECRETO, '1' AS TIPO_DECRETO, B.IE, C.CATEGORIA, C.GRUPO, C.MODALIDADE, "
                                "C.ELEMENTO, V.VINCODIGO_TCE, "
                                "CASE WHEN A.TIPO = '1' THEN '1' WHEN A.TIPO = '2' THEN '2' "
                                "WHEN A.TIPO IN ('3', '4') THEN '9' END AS TIPO_ACAO, "
                                "SUM(COALESCE(B.VALOR, 0)) AS VALOR, SUM(COALESCE(C.DOTAC, 0)) AS DOTAC "
                                "FROM DESDIS C "
                                "INNER JOIN DESALD B ON B.FICHA = C.FICHA "
                                "INNER JOIN CADDECRETO D ON D.DECRETO = B.DECRETO "
                                "INNER JOIN TABPROJATIV A ON A.PROJATIV = C.PROJATIV "
                                "INNER JOIN VINCODIGO V ON V.VINGRUPO = C.VINGRUPO AND V.VINCODIGO = C.VINCODIGO "
                                "WHERE (B.DTLAN >= :INI AND B.DTLAN <= :FIM) %1 "
                                "GROUP BY C.CODLO, C.FUNCAO, C.SUBFUNCAO, C.PROGRAMA, C.PROJATIV, C.CREDITO, B.DECRETO, "
                                "B.IE, C.CATEGORIA, C.GRUPO, C.MODALIDADE, C.ELEMENTO, V.VINCODIGO_TCE, A.TIPO "
                                "HAVING (SUM(B.VALOR) <> 0)")
                                .arg(ctx.filtroEmpresa(QStringLiteral("C"))));
    }
    static QList<SelecaoSagres> selecoes(const ContextoSagres& ctx) { return {sql(ctx)}; }
    static void gera(ArquivoSagres& arq);
};

} // namespace

// This derives the two-character update type from IE, trimmed, together with the sign of the value
// and whether the dotation is zero. For IE "1", 500 with a zero dotation gives "8" and with a
// non-zero dotation gives "4", while 0 or -10 gives "11". IE "5" always gives "2". For IE "8" or
// "9", a positive value gives "13", a negative one gives "12", and zero gives "00". Any other IE
// also gives "00".
QString TipoAtualizacaoOrcamentaria(const QString& ie, bool dotacaoZero, Dinheiro valor)
{
    const QString k = ie.trimmed();
    // Zero counts as not positive. This is what sends a zero IE "1" value to "11" and a zero IE
    // "8" or "9" value down to "00".
    const bool positivo = !valor.negativo() && !valor.isZero();
    if (k == QLatin1String("1"))
        return positivo ? (dotacaoZero ? QStringLiteral("8") : QStringLiteral("4")) : QStringLiteral("11");
    if (k == QLatin1String("2"))
        return dotacaoZero ? QStringLiteral("9") : QStringLiteral("3");
    if (k == QLatin1String("3"))
        return dotacaoZero ? QStringLiteral("7") : QStringLiteral("2");
    if (k == QLatin1String("4"))
        return dotacaoZero ? QStringLiteral("6") : QStringLiteral("1");
    if (k == QLatin1String("5"))
        return QStringLiteral("2");
    if (k == QLatin1String("8") || k == QLatin1String("9")) {
        if (positivo)
            return QStringLiteral("13");
        if (valor.negativo())
            return QStringLiteral("12");
    }
    return QStringLiteral("00");
}

namespace {

// A decree or law number as the court takes it: five digits and the year.
QString NumeroComAno(const QString& numero, const QString& ano)
{
    // The year is appended after the five-character formatted number. With a four-character year
    // this fills the 9-wide fields that files 12 and 13 write.
    return FormataCodigo(numero, 5) + ano;
}

void AtualizacaoOrcamentaria::gera(ArquivoSagres& arq)
{
    const ContextoSagres& ctx = arq.ctx();
    LeitorSagres linha = arq.seleciona(sql(ctx));
    arq.porLinha(linha, [&] {
        // The same value is used both to pick the update type and as the amount written, so the
        // sign that selects the type is the sign the record carries.
        const Dinheiro valor = linha.dinheiro("VALOR");
        RegistroSagres r;
        // The fields follow the court's order: year, unit, classification codes, action type, link
        // code, decree type and number, update type, the four expense parts, and the value in 16.
        r.zeros()
            .branco(ctx.AnoExercicio, 4)
            .zerosEsquerda(linha.texto("UNIDADE"), 10)
            .codigo(linha.texto("FUNCAO"), 2)
            .codigo(linha.texto("SUBFUNCAO"), 3)
            .codigo(linha.texto("PROGRAMA"), 4)
            .codigo(linha.texto("PROJATIV"), 6)
            .codigo(linha.texto("TIPO_ACAO"), 1)
            .codigo(linha.texto("VINCODIGO_TCE"), 2)
            .zeros()
            .codigo(linha.texto("TIPO_DECRETO"), 1)
            .branco(NumeroComAno(linha.texto("DECRETO"), ctx.AnoExercicio), 9)
            .codigo(TipoAtualizacaoOrcamentaria(linha.texto("IE"), linha.dinheiro("DOTAC").isZero(), valor), 2)
            .codigo(linha.texto("CATEGORIA"), 1)
            .codigo(linha.texto("GRUPO"), 1)
            .codigo(linha.texto("MODALIDADE"), 2)
            .codigo(linha.texto("ELEMENTO"), 2)
            .valor(valor, 16)
            .zeros();
        arq.escreve(r);
    });
}

// ---- 13. NormaAtualizacao.txt ------------------------------------------------

struct NormaAtualizacao {
    static SelecaoSagres sql(const ContextoSagres& ctx)
    {
        // When a decree has no law, the first law in PARAMORC is used instead. Decrees are ordered
        // by date and then by number, so the records come out in that order.
        return selecao(ctx, QStringLiteral(
            "SELECT DECRETO, '1' AS TIPO_DECRETO, COALESCE(LEI, (SELECT FIRST 1 PARAMORC.LEI FROM PARAMORC)) AS LEI, "
            "DTLAN FROM CADDECRETO WHERE (DTLAN >= :INI AND DTLAN <= :FIM) ORDER BY DTLAN, DECRETO"));
    }
    static QList<SelecaoSagres> selecoes(const ContextoSagres& ctx) { return {sql(ctx)}; }
    static void gera(ArquivoSagres& arq);
};

void NormaAtualizacao::gera(ArquivoSagres& arq)
{
    const ContextoSagres& ctx = arq.ctx();
    LeitorSagres linha = arq.seleciona(sql(ctx));
    arq.porLinha(linha, [&] {
        const QString decreto = linha.texto("DECRETO");
        const QString lei = linha.texto("LEI");
        // The error is reported only when the fallback is also empty. The record is still written,
        // and NumeroComAno is given the empty law.
        if (lei.isEmpty())
            arq.erro(13, QStringLiteral("DECRETOS"), decreto, QStringLiteral("NUMERO DA LEI INVALIDO"),
                     QStringLiteral("INFORME NO MODULO CONTAS MENU DESPESA, 6-MONUTENCAO DE DOTACAO, 1-SUPLEMENTACAO"));
        RegistroSagres r;
        // Each record holds the year in 4, the decree and the law, each with the year, in 9, the
        // launch date, and the decree type, which the query fixes to '1'.
        r.zeros()
            .branco(ctx.AnoExercicio, 4)
            .branco(NumeroComAno(decreto, ctx.AnoExercicio), 9)
            .branco(NumeroComAno(lei, ctx.AnoExercicio), 9)
            .data(linha.data("DTLAN"))
            .codigo(linha.texto("TIPO_DECRETO"), 1)
            .zeros();
        arq.escreve(r);
    });
}

// These are namespace-scope constants, built during static initialisation. The six registrations
// happen in the order they appear here, and the language does not fix their order relative to
// objects in other files. Files 8 to 10 pass two extra arguments, a null followed by a code list.
const RegistraGeradorSagres arquivo8({8, &RelacionamentoReceitaOrcamentaria::gera,
                                      &RelacionamentoReceitaOrcamentaria::selecoes, nullptr, ListaCodigosReceitaOrc});
const RegistraGeradorSagres arquivo9({9, &RelacionamentoReceitaExtra::gera, &RelacionamentoReceitaExtra::selecoes,
                                      nullptr, ListaCodigosReceitaExt});
const RegistraGeradorSagres arquivo10({10, &RelacionamentoDespesaExtra::gera, &RelacionamentoDespesaExtra::selecoes,
                                       nullptr, ListaCodigosDespesaExt});
// Files 11 to 13 pass only their number, their generator and their selections.
const RegistraGeradorSagres arquivo11({11, &PrevisaoReceita::gera, &PrevisaoReceita::selecoes});
const RegistraGeradorSagres arquivo12({12, &AtualizacaoOrcamentaria::gera, &AtualizacaoOrcamentaria::selecoes});
const RegistraGeradorSagres arquivo13({13, &NormaAtualizacao::gera, &NormaAtualizacao::selecoes});

} // namespace

} // namespace vivez
