// Sections of the COP file read from the accounts and the registration
// tables: the chart of accounts, the accounting records, the accounts of the
// ledger trial balance, the organs and units, the projects and activities,
// the programmes, the sources of funds, the accounting movement and the
// write-offs of carried-over commitments.
//
// The chart, the three sections of the entries and the write-offs keep to
// the chosen entity; the registration tables are written whole.
#include "reports/SecoesCop.h"

#include "data/Conexao.h"
#include "text/UFuncoesTexto.h"

namespace vivez::cop {

namespace {

// ---- chart of accounts (B) -------------------------------------------------------

// The level letter and the system letter of an account code of `tabela`.
QString colunasPlano(const QString& tabela, const QString& nivel)
{
    return QStringLiteral(
               "SELECT %1.BALCO, %1.TITCO, %1.D_C, %2 AS NIVEL, "
               "       CASE CAST(SUBSTRING(COALESCE(%1.BALCO, '') FROM 1 FOR 1) AS VARCHAR(1)) "
               "            WHEN '1' THEN 'O' WHEN '2' THEN 'F' WHEN '3' THEN 'P' WHEN '4' THEN 'C' END AS SISTEMA ")
        .arg(tabela, nivel);
}

QString nivelPlano(const QString& tabela)
{
    return QStringLiteral("CASE CAST(SUBSTRING(COALESCE(%1.BALCO, '') FROM 5 FOR 2) AS VARCHAR(2)) "
                          "WHEN '00' THEN 'S' ELSE 'A' END")
        .arg(tabela);
}

QString sqlPlanoContas(const ContextoCop& ctx)
{
    // The entity's accounts sent in the period, each with its own level
    // letter and once more as synthetic ("S"); in a period that starts in
    // January also every account of the chart without entity whose code
    // ends in "00".
    const QString doEnvio = QStringLiteral(
        "  FROM CONPLA_VURN "
        " WHERE NOT CONPLA_VURN.BALCO IS NULL "
        "   AND (CONPLA_VURN.DT_INSERIR >= :INI AND CONPLA_VURN.DT_INSERIR <= :FIM) "
        "   AND (CONPLA_VURN.EMPRESA = :EMPRESA) ");
    QString sql = colunasPlano(QStringLiteral("CONPLA_VURN"), nivelPlano(QStringLiteral("CONPLA_VURN"))) + doEnvio
                + QStringLiteral("UNION ")
                + colunasPlano(QStringLiteral("CONPLA_VURN"), QStringLiteral("CAST('S' AS VARCHAR(1))")) + doEnvio;
    if (ctx.inicio.month() == 1)
        sql += QStringLiteral("UNION ") + colunasPlano(QStringLiteral("CONPLA"), nivelPlano(QStringLiteral("CONPLA")))
             + QStringLiteral("FROM CONPLA WHERE CONPLA.BALCO LIKE '%00' ");
    return sql + QStringLiteral("ORDER BY 1, 2, 3, 4, 5");
}

std::optional<RegistroFixo> registroPlanoContas(const ContextoCop&, const Consulta& q)
{
    RegistroFixo r;
    r.fixo(QStringLiteral("B"), 1)
        .branco(TextoCop(q, "BALCO"), 10)
        .texto(TextoCop(q, "TITCO"), 80)
        .branco(TextoCop(q, "D_C"), 1)
        .branco(TextoCop(q, "NIVEL"), 1)
        .fixo(QStringLiteral("1"), 1)
        .branco(QString(), 15)
        .branco(TextoCop(q, "SISTEMA"), 1);
    return r;
}

// ---- accounting records (C), trial balance (T), movement (M) -----------------

QString sqlLancamentos(const ContextoCop&)
{
    // The period's debits and credits of the entity, per account.
    return QStringLiteral(
        "SELECT C.BALCO, C.TITCO, C.EMPRESA, SUM(C.DEBIT) AS DEBIT, SUM(C.CREDI) AS CREDI "
        "  FROM CONDIA C "
        " WHERE (C.EMPRESA = :EMPRESA) AND (NOT C.BALCO IS NULL) AND (C.DATAE >= :INI AND C.DATAE <= :FIM) "
        " GROUP BY 1, 2, 3 "
        " ORDER BY 1, 2, 3");
}

QString nivel(const Consulta& q)
{
    return NivelContaCop(q.FieldByName(QStringLiteral("EMPRESA")).AsLargeInt(), TextoCop(q, "BALCO"));
}

// The fields that open a record of C and of T: the account, its level and
// title, the month of end and the period's debits and credits.
RegistroFixo contaDoPeriodo(const char* codigo, const ContextoCop& ctx, const Consulta& q)
{
    RegistroFixo r;
    r.fixo(QLatin1String(codigo), 1)
        .branco(TextoCop(q, "BALCO"), 6)
        .branco(nivel(q), 10)
        .texto(TextoCop(q, "TITCO"), 80)
        .fixo(ctx.mesFim(), 2)
        .fixo(ZeroCop, 18)
        .fixo(ValorCop(q, "DEBIT"), 18)
        .fixo(ValorCop(q, "CREDI"), 18)
        .fixo(QStringLiteral("1"), 1)
        .branco(QString(), 15)
        .fixo(ZeroCop, 18);
    return r;
}

std::optional<RegistroFixo> registroContabeis(const ContextoCop& ctx, const Consulta& q)
{
    RegistroFixo r = contaDoPeriodo("C", ctx, q);
    r.branco(QString(), 5).branco(QString(), 10);
    for (int i = 0; i < 5; ++i)
        r.fixo(ZeroCop, 18);
    r.branco(QString(), 3)
        .fixo(QStringLiteral("Re"), 2)
        .branco(QString(), 3)
        .branco(QString(), 3)
        .branco(QString(), 16)
        .fixo(ZeroCop, 18)
        .fixo(ZeroCop, 18)
        .branco(QString(), 5)
        .fixo(ZeroCop, 18)
        .fixo(ZeroCop, 18)
        .fixo(QStringLiteral("Ou"), 2)
        .branco(QString(), 20)
        .branco(QString(), 8);
    return r;
}

std::optional<RegistroFixo> registroBalancete(const ContextoCop& ctx, const Consulta& q)
{
    RegistroFixo r = contaDoPeriodo("T", ctx, q);
    r.branco(QString(), 6).branco(QString(), 10);
    return r;
}

std::optional<RegistroFixo> registroMovimentacao(const ContextoCop& ctx, const Consulta& q)
{
    RegistroFixo r;
    r.fixo(QStringLiteral("M"), 1)
        .branco(TextoCop(q, "BALCO"), 10)
        .branco(nivel(q), 15)
        .texto(TextoCop(q, "TITCO"), 80)
        .fixo(ctx.anoFim(), 4)
        .fixo(ctx.mesFim(), 2)
        .branco(QString(), 10)
        .branco(QString(), 10)
        .branco(QString(), 16)
        .fixo(QStringLiteral("Ou"), 2)
        .branco(QString(), 20)
        .branco(QString(), 8)
        .fixo(ZeroCop, 18)
        .fixo(ValorCop(q, "DEBIT"), 18)
        .fixo(ValorCop(q, "CREDI"), 18)
        .fixo(ZeroCop, 18)
        .fixo(ZeroCop, 18);
    return r;
}

// ---- registration tables (1 to 4) -------------------------------------------------

QString sqlOrgaoUnidade(const ContextoCop&)
{
    // Every budget unit whose branch does not begin with 9, with its organ.
    return QStringLiteral(
        "SELECT T.ORGAO, O.NOME AS NORCAO, (T.ORGAO || T.UNIDADE) AS UNIDADE, T.NOME AS NUNIDADE "
        "  FROM TABUNIDADE T "
        " INNER JOIN TABORGAO O ON O.PODER = T.PODER AND O.ORGAO = T.ORGAO "
        " WHERE NOT CAST(T.PODER AS VARCHAR(10)) LIKE '9%' "
        " ORDER BY 1, 3");
}

std::optional<RegistroFixo> registroOrgaoUnidade(const ContextoCop&, const Consulta& q)
{
    RegistroFixo r;
    r.fixo(QStringLiteral("1"), 1)
        .branco(TextoCop(q, "ORGAO"), 5)
        .texto(TextoCop(q, "NORCAO"), 80)
        .branco(TextoCop(q, "UNIDADE"), 5)
        .texto(TextoCop(q, "NUNIDADE"), 80);
    return r;
}

QString sqlProjetoAtividade(const ContextoCop&)
{
    // Action types 1 and 2 kept, 3 and 4 written as 0, any other blank.
    return QStringLiteral(
        "SELECT T.PROJATIV, T.NOME, T.INDICADOR, "
        "       CASE T.TIPO WHEN '1' THEN 1 WHEN '2' THEN 2 WHEN '3' THEN 0 WHEN '4' THEN 0 END AS TIPO "
        "  FROM TABPROJATIV T "
        " ORDER BY T.PROJATIV");
}

std::optional<RegistroFixo> registroProjetoAtividade(const ContextoCop&, const Consulta& q)
{
    RegistroFixo r;
    r.fixo(QStringLiteral("2"), 1)
        .branco(TextoCop(q, "TIPO"), 1)
        .branco(TextoCop(q, "PROJATIV"), 6)
        .texto(TextoCop(q, "NOME"), 80)
        .branco(QString(), 6)
        .branco(QString(), 80)
        .texto(TextoCop(q, "INDICADOR"), 320);
    return r;
}

QString sqlSubPrograma(const ContextoCop&)
{
    return QStringLiteral("SELECT T.PROGRAMA, T.NOME, T.OBJETIVO FROM TABPROGRAMA T ORDER BY T.PROGRAMA");
}

std::optional<RegistroFixo> registroSubPrograma(const ContextoCop&, const Consulta& q)
{
    RegistroFixo r;
    r.fixo(QStringLiteral("3"), 1)
        .branco(TextoCop(q, "PROGRAMA"), 5)
        .texto(TextoCop(q, "NOME"), 80)
        .texto(TextoCop(q, "OBJETIVO"), 320);
    return r;
}

QString sqlFonteRecursos(const ContextoCop&)
{
    return QStringLiteral("SELECT T.FONGRUPO, T.FONGRUPODESC FROM FONGRUPO T ORDER BY T.FONGRUPO");
}

std::optional<RegistroFixo> registroFonteRecursos(const ContextoCop&, const Consulta& q)
{
    RegistroFixo r;
    r.fixo(QStringLiteral("4"), 1)
        .branco(TextoCop(q, "FONGRUPO"), 5)
        .texto(TextoCop(q, "FONGRUPODESC"), 80)
        .branco(QString(), 15);
    return r;
}

// ---- write-offs of carried-over commitments (O) ---------------------------------

QString sqlBaixaRestos(const ContextoCop&)
{
    // The entity's payments in the period of commitments of carried-over
    // payables (allocations accounted under 3211), by month of payment.
    return QStringLiteral(
        "SELECT EXTRACT(MONTH FROM R.DTLAN) AS MES, COALESCE(SUM(R.VALOR), 0) AS VALOR "
        "  FROM RATEIO_PAGAMENTO R "
        " INNER JOIN DESPES E ON E.PKEMP = R.PKEMP "
        " INNER JOIN DESDIS D ON D.FICHA = E.FICHA "
        " WHERE (D.BALCO LIKE '3211%') AND (R.DTLAN >= :INI AND R.DTLAN <= :FIM) AND (D.EMPRESA = :EMPRESA) "
        " GROUP BY 1 "
        " ORDER BY 1");
}

std::optional<RegistroFixo> registroBaixaRestos(const ContextoCop&, const Consulta& q)
{
    RegistroFixo r;
    r.fixo(QStringLiteral("O"), 1).codigo(TextoCop(q, "MES"), 2).fixo(ValorCop(q, "VALOR"), 18);
    return r;
}

} // namespace

const SecaoCop PlanoContas = {'B', "Registro de Plano de Contas", 110, &sqlPlanoContas, &registroPlanoContas};
const SecaoCop RegistrosContabeis = {'C', "Registro Contábeis", 426, &sqlLancamentos, &registroContabeis};
const SecaoCop ContasBalancete = {'T', "Registro de Contas Contábeis (TC01 Balancete do Razão)", 203, &sqlLancamentos,
                                  &registroBalancete};
const SecaoCop OrgaoUnidade = {'1', "Registro Orgão/Unidade", 171, &sqlOrgaoUnidade, &registroOrgaoUnidade};
const SecaoCop ProjetoAtividade = {'2', "Registro Projetos/Atividades/Operações", 494, &sqlProjetoAtividade,
                                   &registroProjetoAtividade};
const SecaoCop SubPrograma = {'3', "Registro SubPrograma", 406, &sqlSubPrograma, &registroSubPrograma};
const SecaoCop FonteRecursos = {'4', "Registro Fonte de Recursos", 101, &sqlFonteRecursos, &registroFonteRecursos};
const SecaoCop MovimentacaoContabil = {'M', "Registro Movimentação Contábil", 268, &sqlLancamentos,
                                       &registroMovimentacao};
const SecaoCop BaixaRestos = {'O', "Registro de Baixa de Empenhos de Restos a Pagar", 21, &sqlBaixaRestos,
                              &registroBaixaRestos};

} // namespace vivez::cop
