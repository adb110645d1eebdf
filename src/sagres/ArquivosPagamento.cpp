// Files 18 to 23: the month's payments and their items, the withholdings
// made on payments, the budget revenue and the extra-budget revenue and
// expense. Each file is one unit (its selection, its checks, its records),
// registered below with its catalogue number. All six are written every
// month, January included, with the rows of the month alone.
#include "sagres/GeradorSagres.h"
#include "text/UFuncoesTexto.h"

namespace vivez {

namespace {

SelecaoSagres selecao(const ContextoSagres& ctx, const QString& sql)
{
    return {sql, ctx.parametros()};
}

// The opening fields of the payment records: the fiscal year, the budget
// unit, the commitment number (the client's format, seven digits) and the
// liquidation number.
RegistroSagres inicioPagamento(const ContextoSagres& ctx, LeitorSagres& linha)
{
    RegistroSagres r;
    r.zeros()
        .branco(ctx.AnoExercicio, 4)
        .zerosEsquerda(linha.texto("UNIDADE"), 10)
        .codigo(FormataNumeroEmpenho(linha.texto("NEMPG"), ctx.TipoNEMPG), 7)
        .codigo(linha.texto("NUMSUB"), 7);
    return r;
}

// "1" for an amount above zero, "2" otherwise.
QString tipoLancamento(Dinheiro v)
{
    return v > Dinheiro() ? QStringLiteral("1") : QStringLiteral("2");
}

// ---- 18. Pagamentos.txt ------------------------------------------------------

struct Pagamentos {
    static QList<SelecaoSagres> selecoes(const ContextoSagres& ctx)
    {
        // A unit missing from the register gives an empty unit (ten zeros).
        return {selecao(ctx, QStringLiteral(
            "SELECT DISTINCT T.CODLO AS UNIDADE, A.NEMPG, A.NUMSUB, A.DTLAN "
            "FROM RATEIO_PAGAMENTO A "
            "INNER JOIN DESPES B ON B.PKEMP = A.PKEMP "
            "INNER JOIN DESDIS C ON C.FICHA = B.FICHA "
            "LEFT JOIN TABUNIDADE T ON T.CODLO = C.CODLO "
            "WHERE (A.DTLAN >= :INI AND A.DTLAN <= :FIM) AND (C.EXTRA = 'N') AND (B.VADEM > 0) %1 "
            "ORDER BY 1, 4, 2, 3").arg(ctx.filtroEmpresa(QStringLiteral("C"))))};
    }
    static void gera(ArquivoSagres& arq)
    {
        const ContextoSagres& ctx = arq.ctx();
        LeitorSagres linha = arq.seleciona(selecoes(ctx).front());
        arq.porLinha(linha, [&] {
            RegistroSagres r = inicioPagamento(ctx, linha);
            r.data(linha.data("DTLAN")).zeros();
            arq.escreve(r);
        });
    }
};

// ---- 19. ItemPagamento.txt ---------------------------------------------------

struct ItemPagamento {
    static QList<SelecaoSagres> selecoes(const ContextoSagres& ctx)
    {
        // Only discount lines stay out: a split without cheque number is a
        // payment item all the same (its cheque is written as zeros).
        return {selecao(ctx, QStringLiteral(
            "SELECT C.CODLO AS UNIDADE, A.NEMPG, A.NUMSUB, A.CONTA, A.CHEQN, E.BANCO, E.AGENCIA, "
            "G.VINCODIGO_TCE, E.CLASSPI, A.ITEM, E.BALCO, SUM(A.VALOR) AS VALOR "
            "FROM RATEIO_PAGAMENTO A "
            "INNER JOIN DESPES B ON B.PKEMP = A.PKEMP "
            "INNER JOIN DESFOR D ON D.CODIF = B.CODIF "
            "INNER JOIN DESDIS C ON C.FICHA = B.FICHA "
            "INNER JOIN DESCON E ON E.CONTA = A.CONTA "
            "INNER JOIN VINCODIGO G ON B.VINGRUPO = G.VINGRUPO AND B.VINCODIGO = G.VINCODIGO "
            "WHERE (A.DTLAN >= :INI AND A.DTLAN <= :FIM) AND (C.EXTRA = 'N') "
            "AND (C.BALCO IS NULL OR C.BALCO NOT LIKE '3211%') AND (B.VADEM > 0) "
            "AND (COALESCE(A.CHEQN, '') <> 'DESCONTO') %1 "
            "GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 "
            "ORDER BY 1, 2, 3, 10, 4, 5").arg(ctx.filtroEmpresa(QStringLiteral("C"))))};
    }
    static void gera(ArquivoSagres& arq)
    {
        const ContextoSagres& ctx = arq.ctx();
        LeitorSagres linha = arq.seleciona(selecoes(ctx).front());
        arq.porLinha(linha, [&] {
            const QString nempg = linha.texto("NEMPG");
            const QString fonte = linha.texto("VINCODIGO_TCE");
            if (SoNumeros(fonte).trimmed().isEmpty())
                arq.erro(17, QStringLiteral("PAGAMENTOS"), QStringLiteral("EMPENHO: ") + nempg,
                         QStringLiteral("RELACIONAMENTO DOS VINCULOS DE APLICAÇÃO NÃO PREENCHIDOS"),
                         QStringLiteral("INFORME NESSE MÓDULO NO MENU \"RELACIONAMENTO DAS TABELAS\"> "
                                        "\"RELACIONAMENTO DOS VINCULOS DE APLICAÇÃO\""));
            // A payment from the cash account has no bank account.
            const QString conta = linha.texto("BALCO").trimmed() == QLatin1String("311101")
                                      ? QString(12, QLatin1Char('0'))
                                      : FormataCodigo(linha.texto("CONTA").trimmed(), 12);
            RegistroSagres r = inicioPagamento(ctx, linha);
            r.valor(linha.dinheiro("VALOR"), 16)
                .branco(conta, 12)
                .codigo(linha.texto("CHEQN"), 6)
                .fixo(QStringLiteral("00000000000"), 11)
                .fixo(QStringLiteral("000"), 3)
                .fixo(QStringLiteral("000000"), 6)
                .fixo(QStringLiteral("000000000000"), 12)
                .codigo(fonte.trimmed().isEmpty() ? QStringLiteral("99") : fonte, 2)
                .branco(linha.texto("CLASSPI"), 1)
                .codigo(linha.texto("ITEM"), 7)
                .zeros();
            arq.escreve(r);
        });
    }
};

// ---- 20. Retencao.txt --------------------------------------------------------

struct Retencao {
    static QList<SelecaoSagres> selecoes(const ContextoSagres& ctx)
    {
        // The withholding entries of the month on liquidations of budget
        // payments. A liquidation's withholding rows only tell that the entry
        // is one: an entry is summed once however many of them it matches.
        return {selecao(ctx, QStringLiteral(
            "SELECT T.CODLO AS UNIDADE, B.NEMPG, COALESCE(A.NUMSUB, 1) AS NUMSUB, "
            "CASE WHEN SUBSTRING(D.CODRE FROM 1 FOR 7) = '1113.05' THEN '1' "
            "WHEN SUBSTRING(D.CODRE FROM 1 FOR 7) = '1112.04' THEN '2' ELSE '5' END AS TIPO, "
            "SUM(A.VAREC) AS VAREC "
            "FROM RECEIT A "
            "INNER JOIN DESPES B ON B.PKEMP = A.PKEMP "
            "INNER JOIN DESFOR E ON E.CODIF = B.CODIF "
            "INNER JOIN DESDIS C ON C.FICHA = B.FICHA "
            "INNER JOIN RECDIS D ON D.FICHA = A.FICHA "
            "LEFT JOIN TABUNIDADE T ON T.CODLO = C.CODLO "
            "WHERE (A.DTLAN >= :INI AND A.DTLAN <= :FIM) %1 AND (C.EXTRA = 'N') "
            "AND EXISTS (SELECT 1 FROM DESCSUB S WHERE S.PKEMP = A.PKEMP AND S.NUMSUB = A.NUMSUB "
            "AND S.FICHA = A.FICHA AND S.COMP = 'S') "
            "GROUP BY 1, 2, 3, 4 "
            "ORDER BY 1, 2, 3, 4").arg(ctx.filtroEmpresa(QStringLiteral("C"))))};
    }
    static void gera(ArquivoSagres& arq)
    {
        const ContextoSagres& ctx = arq.ctx();
        LeitorSagres linha = arq.seleciona(selecoes(ctx).front());
        arq.porLinha(linha, [&] {
            RegistroSagres r = inicioPagamento(ctx, linha);
            r.valor(linha.dinheiro("VAREC"), 16)
                .codigo(linha.texto("TIPO"), 2)
                .zeros();
            arq.escreve(r);
        });
    }
};

// ---- 21. ReceitaOrcamentaria.txt ---------------------------------------------

struct ReceitaOrcamentaria {
    static QList<SelecaoSagres> selecoes(const ContextoSagres& ctx)
    {
        // The month's budget revenue by level-6 code, and the month's revenue
        // deductions. Both are sums of events: the two sets are put together
        // whole (a deduction equal to a collection is not merged away), and a
        // deduction entry counts once, under the first deduction row of its
        // allocation (by reference code), however many rows the allocation has.
        const QString filtro = ctx.filtroEmpresa(QStringLiteral("E"));
        return {selecao(ctx, QStringLiteral(
            "SELECT X.CODRE, X.CODAUDESP, X.VINCODIGO_TCE, X.VAREC FROM ("
            "SELECT CAST(SUBSTRING(A.N6 FROM 1 FOR 10) AS VARCHAR(15)) AS CODRE, E.CODAUDESP, V.VINCODIGO_TCE, "
            "SUM(A.MES) AS VAREC "
            "FROM RECEITA_NIVEL(:INI, :FIM) A "
            "INNER JOIN RECDIS R ON R.FICHA = A.FICHA "
            "INNER JOIN TABEMPRESA E ON E.EMPRESA = R.EMPRESA "
            "INNER JOIN VINCODIGO V ON V.VINGRUPO = R.VINGRUPO AND V.VINCODIGO = R.VINCODIGO "
            "WHERE (R.EXTRA = 'N') AND (A.MES <> 0) AND (SUBSTRING(R.CODRE FROM 1 FOR 4) <> '9510') "
            "AND (A.N6 IS NOT NULL) %1 "
            "GROUP BY 1, 2, 3 "
            "UNION ALL "
            "SELECT CAST('9' || SUBSTRING(D.CODRE FROM 2 FOR 9) AS VARCHAR(15)), E.CODAUDESP, V.VINCODIGO_TCE, "
            "SUM(A.VAREC) "
            "FROM RECEIT A "
            "INNER JOIN RECORC_DEDUCOES D ON D.FICHA = A.FICHADEDUZ "
            "INNER JOIN RECDIS R ON R.FICHA = D.FICHA "
            "INNER JOIN RECTAB T ON T.CODRE = D.CODRE "
            "INNER JOIN TABEMPRESA E ON E.EMPRESA = R.EMPRESA "
            "INNER JOIN VINCODIGO V ON V.VINGRUPO = R.VINGRUPO AND V.VINCODIGO = R.VINCODIGO "
            "WHERE (R.EXTRA = 'N') AND (SUBSTRING(D.CODRE_REF FROM 1 FOR 4) = '9510') AND (T.VALIDO = 'S') "
            "AND (A.DTLAN >= :INI AND A.DTLAN <= :FIM) %1 "
            "AND D.CODRE_REF = (SELECT MIN(D2.CODRE_REF) FROM RECORC_DEDUCOES D2 "
            "INNER JOIN RECTAB T2 ON T2.CODRE = D2.CODRE WHERE D2.FICHA = A.FICHADEDUZ "
            "AND SUBSTRING(D2.CODRE_REF FROM 1 FOR 4) = '9510' AND T2.VALIDO = 'S') "
            "GROUP BY 1, 2, 3"
            ") X ORDER BY 1, 2, 3, 4").arg(filtro))};
    }
    static void gera(ArquivoSagres& arq)
    {
        LeitorSagres linha = arq.seleciona(selecoes(arq.ctx()).front());
        arq.porLinha(linha, [&] {
            const QString codre = linha.texto("CODRE");
            const Dinheiro varec = linha.dinheiro("VAREC");
            // Deductions (95, 97) are entries of type 1 whatever their sign.
            QString tipo = tipoLancamento(varec);
            if (codre.startsWith(QLatin1String("97")) || codre.startsWith(QLatin1String("95")))
                tipo = QStringLiteral("1");
            RegistroSagres r;
            r.zeros()
                .branco(SoNumeros(codre), 9)
                .branco(tipo, 1)
                .valor(varec, 16)
                .codigo(linha.texto("CODAUDESP"), 6)
                .branco(linha.texto("VINCODIGO_TCE"), 2)
                .zeros();
            arq.escreve(r);
        });
    }
};

// ---- 22. ReceitaExtra.txt and 23. DespesaExtra.txt ---------------------------

// One record of the extra-budget files: the court account, the entry type by
// the sign, the amount without sign, the entity and the source code.
void escreveExtra(ArquivoSagres& arq, LeitorSagres& linha, const char* coluna)
{
    const Dinheiro v = linha.dinheiro(coluna);
    RegistroSagres r;
    r.zeros()
        .zerosDireita(linha.texto("BALCO_TCE"), 20)
        .branco(tipoLancamento(v), 1)
        .valor(v.abs(), 16)
        .codigo(linha.texto("CODAUDESP"), 6)
        .branco(linha.texto("VINCODIGO_TCE"), 2)
        .zeros();
    arq.escreve(r);
}

// The month's extra-budget movements of `origem` (its allocations in
// `alocacoes`, its date and amount columns) by court account, entity and
// source, groups that net to zero left out.
SelecaoSagres selecaoExtra(const ContextoSagres& ctx, const QString& conta, const QString& origem,
                           const QString& alocacoes, const QString& data, const QString& valor)
{
    return selecao(ctx, QStringLiteral(
        "SELECT %1 AS BALCO_TCE, B.EMPRESA, E.CODAUDESP, V.VINCODIGO_TCE, SUM(A.%5) AS %5 "
        "FROM %2 A "
        "INNER JOIN %3 B ON B.FICHA = A.FICHA "
        "INNER JOIN TABEMPRESA E ON E.EMPRESA = B.EMPRESA "
        "INNER JOIN VINCODIGO V ON V.VINGRUPO = B.VINGRUPO AND V.VINCODIGO = B.VINCODIGO "
        "INNER JOIN EXTRA X ON X.EXTRA = B.FICHA_EXTRA AND X.EMPRESA = B.EMPRESA "
        "WHERE (B.EXTRA = 'S') AND (A.%4 >= :INI AND A.%4 <= :FIM) %6 "
        "GROUP BY 1, 2, 3, 4 HAVING SUM(A.%5) <> 0 "
        "ORDER BY 1, 2, 3, 4").arg(conta, origem, alocacoes, data, valor, ctx.filtroEmpresa(QStringLiteral("B"))));
}

struct ReceitaExtra {
    static QList<SelecaoSagres> selecoes(const ContextoSagres& ctx)
    {
        return {selecaoExtra(ctx, QStringLiteral("CASE WHEN B.BALCO LIKE '3237%' THEN '451120100' "
                                                 "ELSE COALESCE(X.BALCO_TCE, B.BALCO_TCE) END"),
                             QStringLiteral("RECEIT"), QStringLiteral("RECDIS"), QStringLiteral("DTLAN"),
                             QStringLiteral("VAREC"))};
    }
    static void gera(ArquivoSagres& arq)
    {
        LeitorSagres linha = arq.seleciona(selecoes(arq.ctx()).front());
        arq.porLinha(linha, [&] { escreveExtra(arq, linha, "VAREC"); });
    }
};

struct DespesaExtra {
    static QList<SelecaoSagres> selecoes(const ContextoSagres& ctx)
    {
        // Carried-over payables go to the court's accounts of processed and
        // unprocessed payables; otherwise the allocation's own court account
        // comes before that of its extra-budget account.
        return {selecaoExtra(ctx, QStringLiteral("CASE WHEN B.BALCO LIKE '3237%' THEN '351120100' "
                                                 "WHEN B.BALCO LIKE '3211%' AND B.RPROC = 'N' THEN '531200000' "
                                                 "WHEN B.BALCO LIKE '3211%' AND B.RPROC = 'S' THEN '532200000' "
                                                 "ELSE COALESCE(B.BALCO_TCE, X.BALCO_TCE) END"),
                             QStringLiteral("VIEWVAPAG"), QStringLiteral("DESDIS"), QStringLiteral("DTPAG"),
                             QStringLiteral("VAPAG"))};
    }
    static void gera(ArquivoSagres& arq)
    {
        LeitorSagres linha = arq.seleciona(selecoes(arq.ctx()).front());
        arq.porLinha(linha, [&] { escreveExtra(arq, linha, "VAPAG"); });
    }
};

const RegistraGeradorSagres arquivo18({18, &Pagamentos::gera, &Pagamentos::selecoes});
const RegistraGeradorSagres arquivo19({19, &ItemPagamento::gera, &ItemPagamento::selecoes});
const RegistraGeradorSagres arquivo20({20, &Retencao::gera, &Retencao::selecoes});
const RegistraGeradorSagres arquivo21({21, &ReceitaOrcamentaria::gera, &ReceitaOrcamentaria::selecoes});
const RegistraGeradorSagres arquivo22({22, &ReceitaExtra::gera, &ReceitaExtra::selecoes});
const RegistraGeradorSagres arquivo23({23, &DespesaExtra::gera, &DespesaExtra::selecoes});

} // namespace

} // namespace vivez
