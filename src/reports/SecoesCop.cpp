// What every section of the COP file shares (amounts, account levels, the
// context, the sections in the order of the file) and the sections read
// from the budget: the entity, the revenue, the expense by allocation, the
// expense totals by ordinary and linked resource, and the revenue surplus.
//
// Every selection binds the entity and the period (:EMPRESA, :INI, :FIM).
#include "reports/SecoesCop.h"

#include "data/Conexao.h"
#include "platform/Meses.h"
#include "text/UFuncoesTexto.h"

#include <cstdint>

namespace vivez {

namespace {

constexpr int DigitosValor = 17;

} // namespace

QString FormataValorCOP(Dinheiro valor)
{
    const std::int64_t centavos = valor.escalado(2);
    const QString digitos = ZerosEsquerda(QString::number(centavos < 0 ? -centavos : centavos), DigitosValor);
    if (digitos.size() > DigitosValor)
        throw ErroCop(QStringLiteral("O valor %1 não cabe nos %2 dígitos do campo de valor do arquivo.")
                          .arg(valor.texto(2, QLatin1Char(',')))
                          .arg(DigitosValor));
    return (centavos < 0 ? QStringLiteral("-") : QStringLiteral("+")) + digitos;
}

QString NivelContaCop(qlonglong empresa, const QString& balco)
{
    QString nivel = empresa == 0 ? QStringLiteral("5") : QStringLiteral("6");
    if (balco.mid(4, 2) == QLatin1String("00"))
        nivel = QStringLiteral("4");
    if (balco.mid(3, 3) == QLatin1String("000"))
        nivel = QStringLiteral("3");
    if (balco.mid(2, 4) == QLatin1String("0000"))
        nivel = QStringLiteral("2");
    if (balco.mid(1, 5) == QLatin1String("00000"))
        nivel = QStringLiteral("1");
    return nivel;
}

QString ContextoCop::mesInicio() const
{
    return inicio.toString(QStringLiteral("MM"));
}

QString ContextoCop::mesFim() const
{
    return fim.toString(QStringLiteral("MM"));
}

QString ContextoCop::anoFim() const
{
    return fim.toString(QStringLiteral("yyyy"));
}

QVariantMap ContextoCop::parametros() const
{
    return {{QStringLiteral("EMPRESA"), empresa}, {QStringLiteral("INI"), inicio}, {QStringLiteral("FIM"), fim}};
}

QString SecaoCop::legenda() const
{
    const QString t = QString::fromUtf8(titulo);
    return codigo == ' ' ? t : QString(QLatin1Char(codigo)) + QStringLiteral(" - ") + t;
}

const QList<SecaoCop>& SecoesCop()
{
    static const QList<SecaoCop> secoes = {
        cop::Entidade,     cop::Receitas,         cop::Despesas,        cop::DespesasPorRecurso, cop::PlanoContas,
        cop::RegistrosContabeis, cop::ContasBalancete, cop::OrgaoUnidade, cop::ProjetoAtividade, cop::SubPrograma,
        cop::FonteRecursos, cop::ExcessoArrecadacao, cop::MovimentacaoContabil, cop::BaixaRestos,
    };
    return secoes;
}

} // namespace vivez

namespace vivez::cop {

QString TextoCop(const Consulta& q, const char* campo)
{
    return q.FieldByName(QLatin1String(campo)).AsString();
}

QString ValorCop(const Consulta& q, const char* campo)
{
    return FormataValorCOP(q.FieldByName(QLatin1String(campo)).AsDinheiro());
}

namespace {

// True when one of the amount columns is not zero.
template <std::size_t N>
bool temMovimento(const Consulta& q, const char* const (&campos)[N])
{
    for (const char* c : campos)
        if (!q.FieldByName(QLatin1String(c)).AsDinheiro().isZero())
            return true;
    return false;
}

} // namespace

namespace {

// ---- entity (blank) -------------------------------------------------------------

QString sqlEntidade(const ContextoCop&)
{
    // The entity types 1, 4, 6, 5, 2 and 8 are written 1 to 6; any other is blank.
    return QStringLiteral(
        "SELECT NOME, CGC, "
        "       CASE TRIM(TIPO) WHEN '1' THEN 1 WHEN '4' THEN 2 WHEN '6' THEN 3 "
        "                       WHEN '5' THEN 4 WHEN '2' THEN 5 WHEN '8' THEN 6 END AS TIPO "
        "  FROM TABEMPRESA WHERE EMPRESA = :EMPRESA");
}

std::optional<RegistroFixo> registroEntidade(const ContextoCop& ctx, const Consulta& q)
{
    RegistroFixo r;
    r.fixo(QStringLiteral(" "), 1)
        .branco(ctx.ano, 4)
        .fixo(ctx.mesInicio(), 2)
        .fixo(ctx.mesFim(), 2)
        .branco(TextoCop(q, "NOME"), 80)
        .branco(SoNumeros(TextoCop(q, "CGC")), 18)
        .branco(TextoCop(q, "TIPO"), 1)
        .fixo(QStringLiteral("00000"), 5);
    return r;
}

// ---- revenue (R) ----------------------------------------------------------------

QString sqlReceitas(const ContextoCop&)
{
    // The sixth level of the entity's budget revenue, by allocation.
    return QStringLiteral(
        "SELECT DISTINCT R.FICHA, SUBSTRING(COALESCE(A.N6, '') FROM 1 FOR 10) AS CODRE, N.NOMRE, R.FONGRUPO, "
        "       SUM(A.ORCADA_INICIAL) AS PREVISAO, SUM(A.MES) AS ARRECADADO, CAST('1' AS VARCHAR(1)) AS TIPO "
        "  FROM RECEITA_NIVEL(:INI, :FIM) A "
        " INNER JOIN RECDIS R ON R.FICHA = A.FICHA "
        " INNER JOIN RECTAB N ON N.CODRE = R.CODRE "
        " WHERE (A.N6 <> '') AND (R.EMPRESA = :EMPRESA) "
        " GROUP BY 1, 2, 3, 4 "
        " ORDER BY 1, 2, 3, 4");
}

std::optional<RegistroFixo> registroReceitas(const ContextoCop& ctx, const Consulta& q)
{
    RegistroFixo r;
    r.fixo(QStringLiteral("R"), 1)
        .branco(TextoCop(q, "FICHA"), 5)
        .branco(SoNumeros(TextoCop(q, "CODRE")), 10)
        .texto(TextoCop(q, "NOMRE"), 80)
        .fixo(ctx.mesFim(), 2)
        .fixo(ValorCop(q, "PREVISAO"), 18)
        .fixo(ValorCop(q, "ARRECADADO"), 18)
        .branco(TextoCop(q, "TIPO"), 1)
        .branco(QString(), 15)
        .fixo(QStringLiteral("00000"), 5)
        .branco(TextoCop(q, "FONGRUPO"), 5);
    return r;
}

// ---- expense by allocation (D) -------------------------------------------------

// The ten period sums of an allocation, in the order of the record.
const char* const SomasDespesa[] = {"SUPLEMENTADO", "REDUZIDO", "EMPENHADO", "ANULADO", "LIQUIDADO",
                                    "ESTORNADO",    "PAGO",     "PAGO_ESTORNADO", "RETIDO", "RETIDO_ESTORNADO"};

// The period's movement of every budget allocation of the entity, one row
// per allocation (those without movement too): supplementations and
// reductions, commitments and annulments, liquidations and their reversals,
// payments and their reversals, withholdings and their reversals. Each
// movement table is read once for the period and summed by allocation.
QString movimentoPorFicha()
{
    // One branch per movement table: its amount split by sign into the pair
    // of columns at `par` (0 to 4), the other pairs zero.
    auto ramo = [](int par, const char* ficha, const char* valor, const char* origem) {
        const QString v = QLatin1String(valor);
        return QStringLiteral(" UNION ALL SELECT %1, %2IIF(%3 >= 0, %3, 0), IIF(%3 < 0, %3, 0)%4 %5")
            .arg(QLatin1String(ficha), QStringLiteral("0, 0, ").repeated(par), v,
                 QStringLiteral(", 0, 0").repeated(4 - par), QLatin1String(origem));
    };
    return QStringLiteral(
               "(SELECT X.FICHA, SUM(X.SUP) AS SUPLEMENTADO, SUM(X.RED) AS REDUZIDO, SUM(X.EMP) AS EMPENHADO, "
               "        SUM(X.ANU) AS ANULADO, SUM(X.LIQ) AS LIQUIDADO, SUM(X.EST) AS ESTORNADO, SUM(X.PAG) AS PAGO, "
               "        SUM(X.PAGE) AS PAGO_ESTORNADO, SUM(X.RET) AS RETIDO, SUM(X.RETE) AS RETIDO_ESTORNADO "
               "   FROM (SELECT D0.FICHA, CAST(0 AS NUMERIC(18,2)) AS SUP, CAST(0 AS NUMERIC(18,2)) AS RED, "
               "                CAST(0 AS NUMERIC(18,2)) AS EMP, CAST(0 AS NUMERIC(18,2)) AS ANU, "
               "                CAST(0 AS NUMERIC(18,2)) AS LIQ, CAST(0 AS NUMERIC(18,2)) AS EST, "
               "                CAST(0 AS NUMERIC(18,2)) AS PAG, CAST(0 AS NUMERIC(18,2)) AS PAGE, "
               "                CAST(0 AS NUMERIC(18,2)) AS RET, CAST(0 AS NUMERIC(18,2)) AS RETE "
               "           FROM DESDIS D0 WHERE D0.EMPRESA = :EMPRESA AND D0.EXTRA = 'N'")
         + ramo(0, "A.FICHA", "A.VALOR", "FROM DESALD A WHERE A.DTLAN >= :INI AND A.DTLAN <= :FIM")
         + ramo(1, "E.FICHA", "E.VADEM", "FROM DESPES E WHERE E.DATAE >= :INI AND E.DATAE <= :FIM")
         + ramo(2, "E.FICHA", "L.VADEM",
                "FROM VIEWLIQ L INNER JOIN DESPES E ON E.PKEMP = L.PKEMP WHERE L.DATAE >= :INI AND L.DATAE <= :FIM")
         + ramo(3, "E.FICHA", "R.VALOR",
                "FROM RATEIO_PAGAMENTO R INNER JOIN DESPES E ON E.PKEMP = R.PKEMP "
                "WHERE R.DTLAN >= :INI AND R.DTLAN <= :FIM")
         + ramo(4, "E.FICHA", "S.VADEM",
                "FROM DESSUB S INNER JOIN DESPES E ON E.PKEMP = S.PKEMP WHERE S.DATAE >= :INI AND S.DATAE <= :FIM")
         + QStringLiteral(") X GROUP BY X.FICHA) M ");
}

QString sqlDespesas(const ContextoCop&)
{
    return QStringLiteral(
               "SELECT DISTINCT D.FICHA, D.ORGAO, (D.ORGAO || D.UNIDADE) AS UNIDADE, D.FUNCAO, D.SUBFUNCAO, D.PROGRAMA, "
               "       D.PROJATIV, D.ACAO, D.CATEC, D.FONGRUPO, D.DOTAC, T.NOME, "
               "       CASE P.TIPO WHEN '1' THEN 1 WHEN '2' THEN 2 WHEN '3' THEN 0 WHEN '4' THEN 0 END AS TIPO_ACAO, "
               "       CASE WHEN (D.DOTAC > 0) THEN '1' "
               "            WHEN ((D.DOTAC = 0) AND (D.CREDITO IS NULL OR D.CREDITO = 'ES')) THEN '2' "
               "            WHEN (D.CREDITO = 'EX') THEN '3' END AS TIPO_DESPESA, "
               "       M.SUPLEMENTADO, M.REDUZIDO, M.EMPENHADO, M.ANULADO, M.LIQUIDADO, M.ESTORNADO, M.PAGO, "
               "       M.PAGO_ESTORNADO, M.RETIDO, M.RETIDO_ESTORNADO "
               "  FROM ")
         + movimentoPorFicha()
         + QStringLiteral(
               " INNER JOIN DESDIS D ON D.FICHA = M.FICHA "
               " INNER JOIN TABCATEC T ON T.CATEGORIA = D.CATEGORIA AND T.GRUPO = D.GRUPO AND T.MODALIDADE = D.MODALIDADE "
               "                      AND T.ELEMENTO = D.ELEMENTO AND T.DESDOBRO = D.DESDOBRO "
               " INNER JOIN TABPROJATIV P ON P.PROJATIV = D.PROJATIV "
               " WHERE D.EMPRESA = :EMPRESA AND D.EXTRA = 'N' "
               " ORDER BY D.FICHA");
}

std::optional<RegistroFixo> registroDespesas(const ContextoCop& ctx, const Consulta& q)
{
    // In January every allocation is listed; in other months only those
    // with movement in the period.
    if (ctx.mesFim() != QLatin1String("01") && !temMovimento(q, SomasDespesa))
        return std::nullopt;
    const QString catec = SoNumeros(TextoCop(q, "CATEC"));
    RegistroFixo r;
    r.fixo(QStringLiteral("D"), 1)
        .branco(TextoCop(q, "FICHA"), 5)
        .branco(TextoCop(q, "ORGAO"), 5)
        .branco(TextoCop(q, "UNIDADE"), 5)
        .branco(TextoCop(q, "FUNCAO"), 5)
        .branco(TextoCop(q, "SUBFUNCAO"), 5)
        .branco(TextoCop(q, "PROGRAMA"), 5)
        .branco(TextoCop(q, "TIPO_ACAO"), 1)
        .branco(TextoCop(q, "PROJATIV"), 6)
        .branco(TextoCop(q, "ACAO"), 6)
        .branco(catec, 10)
        .branco(TextoCop(q, "FONGRUPO"), 5)
        .branco(TextoCop(q, "TIPO_DESPESA"), 1)
        .texto(TextoCop(q, "NOME"), 80)
        .fixo(ctx.mesFim(), 2)
        .fixo(ValorCop(q, "DOTAC"), 18)
        .fixo(ValorCop(q, "SUPLEMENTADO"), 18)
        .fixo(ValorCop(q, "REDUZIDO"), 18)
        .fixo(ValorCop(q, "EMPENHADO"), 18)
        .fixo(ValorCop(q, "ANULADO"), 18)
        .fixo(ZeroCop, 18)
        .fixo(ValorCop(q, "LIQUIDADO"), 18)
        .fixo(ValorCop(q, "ESTORNADO"), 18)
        .fixo(ValorCop(q, "PAGO"), 18)
        .fixo(ValorCop(q, "PAGO_ESTORNADO"), 18)
        .fixo(ValorCop(q, "RETIDO"), 18)
        .fixo(ValorCop(q, "RETIDO_ESTORNADO"), 18)
        .fixo(QStringLiteral("1"), 1)
        .branco(catec, 15)
        .fixo(ZeroCop, 18)
        .fixo(QStringLiteral("00000"), 5)
        .fixo(ZeroCop, 18)
        .fixo(QStringLiteral("N"), 1)
        .branco(QString(), 15);
    return r;
}

// ---- expense totals by resource (U) ----------------------------------------------

const char* const SomasRecurso[] = {"EMPENHADO_ORD", "EMPENHADO_VIN", "LIQUIDADO_ORD",
                                    "LIQUIDADO_VIN", "PAGO_ORD",      "PAGO_VIN"};

QString sqlDespesasPorRecurso(const ContextoCop&)
{
    // The period's commitments, liquidations and payments of the entity's
    // budget allocations, as ordinary (link kind R) or linked (U, O)
    // resource, summed by function, subfunction, programme and category.
    const QString soma = QStringLiteral("SUM(IIF(%1, M.%2 + M.%3, 0)) AS %4, ");
    const QString ord = QStringLiteral("V.TIPO = 'R'");
    const QString vin = QStringLiteral("V.TIPO IN ('U', 'O')");
    return QStringLiteral("SELECT D.FUNCAO, D.SUBFUNCAO, D.PROGRAMA, D.CATEC, ")
         + soma.arg(ord, QStringLiteral("EMPENHADO"), QStringLiteral("ANULADO"), QStringLiteral("EMPENHADO_ORD"))
         + soma.arg(vin, QStringLiteral("EMPENHADO"), QStringLiteral("ANULADO"), QStringLiteral("EMPENHADO_VIN"))
         + soma.arg(ord, QStringLiteral("LIQUIDADO"), QStringLiteral("ESTORNADO"), QStringLiteral("LIQUIDADO_ORD"))
         + soma.arg(vin, QStringLiteral("LIQUIDADO"), QStringLiteral("ESTORNADO"), QStringLiteral("LIQUIDADO_VIN"))
         + soma.arg(ord, QStringLiteral("PAGO"), QStringLiteral("PAGO_ESTORNADO"), QStringLiteral("PAGO_ORD"))
         + soma.arg(vin, QStringLiteral("PAGO"), QStringLiteral("PAGO_ESTORNADO"), QStringLiteral("PAGO_VIN")).chopped(2)
         + QStringLiteral(" FROM ") + movimentoPorFicha()
         + QStringLiteral(
               " INNER JOIN DESDIS D ON D.FICHA = M.FICHA "
               "  LEFT JOIN VINCODIGO V ON V.VINGRUPO = D.VINGRUPO AND V.VINCODIGO = D.VINCODIGO "
               " WHERE D.EMPRESA = :EMPRESA AND D.EXTRA = 'N' "
               " GROUP BY 1, 2, 3, 4 "
               " ORDER BY 1, 2, 3, 4");
}

std::optional<RegistroFixo> registroDespesasPorRecurso(const ContextoCop& ctx, const Consulta& q)
{
    if (!temMovimento(q, SomasRecurso))
        return std::nullopt;
    RegistroFixo r;
    r.fixo(QStringLiteral("U"), 1)
        .branco(TextoCop(q, "FUNCAO"), 5)
        .branco(TextoCop(q, "SUBFUNCAO"), 5)
        .branco(TextoCop(q, "PROGRAMA"), 5)
        .fixo(ctx.mesFim(), 2);
    for (const char* c : SomasRecurso)
        r.fixo(ValorCop(q, c), 18);
    r.branco(SoNumeros(TextoCop(q, "CATEC")), 15);
    return r;
}

// ---- revenue surplus (E) ---------------------------------------------------------

// The collection goal of month `m` in PREREC: VJANEIRO .. VDEZEMBRO (VMARCO).
QString colunaPrevisao(int m)
{
    return QStringLiteral("V") + NomeMesSemAcento(m).toUpper();
}

QString sqlExcessoArrecadacao(const ContextoCop&)
{
    // The entity's budgeted revenue, and for each month the collection goal
    // of the entity's revenue codes less what its budget allocations
    // collected in that month up to the end of the period (receipts of
    // extra-budget allocations are no revenue); a month without goal or
    // without collection gives zero. One row, always.
    QString sql = QStringLiteral(
        "SELECT COALESCE((SELECT SUM(RECDIS.TOTOR) FROM RECDIS "
        "                  WHERE RECDIS.EXTRA = 'N' AND RECDIS.EMPRESA = :EMPRESA), 0) AS TOTOR");
    for (int m = 1; m <= 12; ++m)
        sql += QStringLiteral(
                   ", COALESCE((SUM(P.%1) - (SELECT SUM(RECEIT.VAREC) FROM RECEIT "
                   "  INNER JOIN RECDIS ON RECDIS.FICHA = RECEIT.FICHA "
                   "  WHERE RECDIS.EMPRESA = :EMPRESA AND RECDIS.EXTRA = 'N' "
                   "    AND EXTRACT(MONTH FROM RECEIT.DTLAN) = %2 "
                   "    AND RECEIT.DTLAN <= :FIM)), 0) AS %1")
                   .arg(colunaPrevisao(m))
                   .arg(m);
    sql += QStringLiteral(
        " FROM PREREC P "
        "WHERE P.CODRE IN (SELECT RECDIS.CODRE FROM RECDIS WHERE RECDIS.EMPRESA = :EMPRESA)");
    return sql;
}

std::optional<RegistroFixo> registroExcessoArrecadacao(const ContextoCop& ctx, const Consulta& q)
{
    RegistroFixo r;
    r.fixo(QStringLiteral("E"), 1).fixo(ctx.anoFim(), 4).fixo(ValorCop(q, "TOTOR"), 18);
    for (int m = 1; m <= 12; ++m)
        r.fixo(FormataValorCOP(q.FieldByName(colunaPrevisao(m)).AsDinheiro()), 18);
    return r;
}

} // namespace

const SecaoCop Entidade = {' ', "Identificação da Entidade", 113, &sqlEntidade, &registroEntidade};
const SecaoCop Receitas = {'R', "Registro de Receitas", 160, &sqlReceitas, &registroReceitas};
const SecaoCop Despesas = {'D', "Registro de Despesas", 431, &sqlDespesas, &registroDespesas};
const SecaoCop DespesasPorRecurso = {'U', "Despesas - Total por Recurso Ordinário/Vinculado", 141,
                                     &sqlDespesasPorRecurso, &registroDespesasPorRecurso};
const SecaoCop ExcessoArrecadacao = {'E', "Registro Excesso de Arrecadação", 239, &sqlExcessoArrecadacao,
                                     &registroExcessoArrecadacao};

} // namespace vivez::cop
