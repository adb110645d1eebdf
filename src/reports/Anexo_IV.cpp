/*
 * Builds annexes TC-04 and TC-05. For TC-04, AnexoIV::calcula finds the accounts that extra-budget
 * allocations use and sums their entries before and within a period into ContaExtra rows.
 * CriaRelatorioAnexoIV lays those rows out in six money columns, and TFrmAnexo_IV runs both with
 * the form's period. For TC-05, AnexoV::calcula first loads one row per unit and economic category
 * from the allocations; several grouped statements then fill in credit changes, commitments and
 * payments by matching each result row's unit and category to a loaded row. CriaRelatorioAnexoV
 * turns the rows into an in-memory table with unit totals and grand totals, and TFrmAnexo_V runs
 * both for one month.
 */
#include "reports/Anexo_IV.h"

#include "data/Conexao.h"
#include "reports/TabelaValores.h"

#include <QHash>
#include <QSet>

namespace vivez {

namespace {

// Keeps a NULL column apart from zero. The sums below yield NULL when no entry falls in their
// range, so a column with no entries stays empty instead of becoming zero.
std::optional<Dinheiro> opcional(const Campo& c)
{
    if (c.IsNull())
        return std::nullopt;
    return c.AsDinheiro();
}

} // namespace

// Credits minus debits, with an absent part counting as zero. Example: AntCre 500, AntDeb 200,
// Inscricao 100 and Baixa 600 give 500 - 200 + 100 - 600 = -200.
Dinheiro ContaExtra::saldo() const
{
    return antCre.value_or(Dinheiro()) - antDeb.value_or(Dinheiro()) + inscricao.value_or(Dinheiro())
           - baixa.value_or(Dinheiro());
}

// A zero balance lands here and not in atuCred, so exactly one of the two holds a value for any
// account.
std::optional<Dinheiro> ContaExtra::atuDev() const
{
    const Dinheiro x = saldo();
    return x >= Dinheiro() ? std::optional<Dinheiro>(x) : std::nullopt;
}

// Returns the magnitude: for the -200 of the saldo example this gives 200, and atuDev stays empty.
std::optional<Dinheiro> ContaExtra::atuCred() const
{
    const Dinheiro x = saldo();
    return x < Dinheiro() ? std::optional<Dinheiro>(-x) : std::nullopt;
}

// Returns one ContaExtra per distinct account and title found in CONDIA for the extra-budget
// accounts, ordered by account and then title. When no allocation marks an account as
// extra-budget, the result is an empty list.
QList<ContaExtra> AnexoIV::calcula(Conexao* conexao, const QDate& inicio, const QDate& fim)
{
    // The accounts that extra-budget allocations use, read first so that the
    // entries are then found through their account's index.
    Consulta q(conexao);
    q.Unidirecional = true;
    q.setSQL(QStringLiteral("SELECT DISTINCT BALCO FROM DESDIS WHERE EXTRA = 'S' AND BALCO IS NOT NULL"));
    q.Open();
    QStringList balcos;
    for (q.First(); !q.Eof(); q.Next())
        balcos << q.Fields(0).AsString();
    // With no accounts, the IN list built below would be empty, which is not a valid SQL
    // condition, so the work stops here.
    if (balcos.isEmpty())
        return {};
    QStringList marcas;
    // Makes one named parameter per account, so the account codes are bound rather than pasted
    // into the statement. For two accounts this gives CAST(:B0 AS VARCHAR(20)), CAST(:B1 AS
    // VARCHAR(20)).
    for (int i = 0; i < balcos.size(); ++i)
        marcas << QStringLiteral("CAST(:B%1 AS VARCHAR(20))").arg(i);
    const QString contas = QStringLiteral(" BALCO IN (") + marcas.join(QStringLiteral(", ")) + QStringLiteral(") ");
    // Binds B0, B1, ... to the codes in the same order the markers were made. It is called after
    // each setSQL whose statement includes `contas`, and before Open.
    auto vincula = [&balcos](Consulta& c) {
        for (int i = 0; i < balcos.size(); ++i)
            c.ParamByName(QStringLiteral("B%1").arg(i)).setAsString(balcos[i]);
    };

    // Per account: the entries before the start and those of the period.
    q.setSQL(QStringLiteral("SELECT BALCO, "
                            "SUM(IIF(DATAE < :INICIO, CAST(DEBIT AS NUMERIC(14,2)), NULL)), "
                            "SUM(IIF(DATAE < :INICIO, CAST(CREDI AS NUMERIC(14,2)), NULL)), "
                            "SUM(IIF(DATAE >= :INICIO AND DATAE <= :FIM, CAST(CREDI AS NUMERIC(14,2)), NULL)), "
                            "SUM(IIF(DATAE >= :INICIO AND DATAE <= :FIM, CAST(DEBIT AS NUMERIC(14,2)), NULL)) "
                            "FROM CONDIA WHERE")
             + contas + QStringLiteral("GROUP BY BALCO"));
    // INICIO splits the entries. Entries dated before it go to the brought-forward debit and
    // credit; entries from it through FIM go to the period's credits and debits; entries after FIM
    // count nowhere. Each IIF yields NULL outside its range, so an account with no entry before
    // INICIO gets NULL in the first two sums.
    q.ParamByName(QStringLiteral("INICIO")).setAsDate(inicio);
    q.ParamByName(QStringLiteral("FIM")).setAsDate(fim);
    vincula(q);
    q.Open();
    QHash<QString, ContaExtra> somas;
    for (q.First(); !q.Eof(); q.Next()) {
        ContaExtra c;
        // Field order follows the SELECT: 1 holds prior debits, 2 prior credits, 3 period credits
        // and 4 period debits. So inscricao takes the credits of the period and baixa its debits.
        c.antDeb = opcional(q.Fields(1));
        c.antCre = opcional(q.Fields(2));
        c.inscricao = opcional(q.Fields(3));
        c.baixa = opcional(q.Fields(4));
        somas.insert(q.Fields(0).AsString(), c);
    }

    // Every account and name of those entries.
    q.setSQL(QStringLiteral("SELECT DISTINCT BALCO, TITCO FROM CONDIA WHERE") + contas + QStringLiteral("ORDER BY 1, 2"));
    // Bound again for the new statement, which uses the same markers.
    vincula(q);
    q.Open();
    QList<ContaExtra> lista;
    for (q.First(); !q.Eof(); q.Next()) {
        // An account with several titles appears once per title, and each of those rows carries
        // the same sums. A code missing from `somas` gets a ContaExtra with every amount empty.
        ContaExtra c = somas.value(q.Fields(0).AsString());
        c.balco = q.Fields(0).AsString();
        c.titco = q.Fields(1).AsString();
        lista << c;
    }
    return lista;
}

// Lays out the landscape TC-04 page. The description sits on the left and six columns of width 30
// sit on the right, starting at x0 = largura - 180. The columns are paired under three headings,
// each spanning two columns.
std::unique_ptr<Relatorio> CriaRelatorioAnexoIV(const QList<ContaExtra>& contas)
{
    auto r = NovoRelatorioAnexo(QStringLiteral("FrmAnexo_IV"), QStringLiteral("ANEXO TC-04"),
                                QStringLiteral("BALANCETE EXTRA ORÇAMENTARIO"), Orientacao::Paisagem);
    const double largura = r->larguraUtil();
    const double y = r->cabecalhoPagina.altura;
    const double w = 30;
    const double x0 = largura - 6 * w;
    QList<TituloColuna> t{
        {QStringLiteral("lblDescricao"), QStringLiteral("Descrição"), 0, y + 5, x0 - 2, Alinhamento::Esquerda},
        {QStringLiteral("lblSaldoAnterior"), QStringLiteral("Saldo Anterior"), x0, y + 1, 2 * w},
        {QStringLiteral("lblMovimento"), QStringLiteral("Movimento do Período"), x0 + 2 * w, y + 1, 2 * w},
        {QStringLiteral("lblSaldoAtual"), QStringLiteral("Saldo Atual"), x0 + 4 * w, y + 1, 2 * w},
    };
    // Each entry holds the first title line, the second title line and the name suffix. For i = 2
    // this gives lblMovDeb "Débito" and lblMovDebSub "Receita" at x0 + 60.
    const char* sub[][3] = {{"Devedor", "Ativo Realizado", "AntDev"},  {"Credor", "Passivo Financ.", "AntCred"},
                            {"Débito", "Receita", "MovDeb"},            {"Crédito", "Despesa", "MovCred"},
                            {"Devedor", "Ativo Realizado", "AtuDev"},  {"Credor", "Passivo Financ.", "AtuCred"}};
    for (int i = 0; i < 6; ++i) {
        t << TituloColuna{QStringLiteral("lbl%1").arg(QLatin1String(sub[i][2])), QString::fromUtf8(sub[i][0]),
                          x0 + i * w, y + 5, w, Alinhamento::Direita};
        t << TituloColuna{QStringLiteral("lbl%1Sub").arg(QLatin1String(sub[i][2])), QString::fromUtf8(sub[i][1]),
                          x0 + i * w, y + 9, w, Alinhamento::Direita};
    }
    MontaTitulos(r->cabecalhoPagina, t);
    // Rule under the three title rows at y + 1, y + 5 and y + 9. The header height then becomes y
    // + 14, so the detail starts below the rule.
    r->cabecalhoPagina.adicionaLinha(QStringLiteral("linTitulos"), 0, y + 13.5, largura);
    r->cabecalhoPagina.altura = y + 14;

    // As the court's layout has it: "Devedor" over the credits brought forward,
    // "Credor" over the debits, and the current balance the other way round.
    TabelaValores tabela({QStringLiteral("balco"), QStringLiteral("titco")},
                         {QStringLiteral("AntCre"), QStringLiteral("AntDeb"), QStringLiteral("Inscricao"),
                          QStringLiteral("Baixa"), QStringLiteral("AtuCred"), QStringLiteral("AtuDev")});
    // Values go in the column order named above, so the first column receives antCre and the last
    // receives atuDev. atuCred and atuDev are computed for each account.
    for (const ContaExtra& c : contas)
        tabela.adiciona({c.balco, c.titco}, {c.antCre, c.antDeb, c.inscricao, c.baixa, c.atuCred(), c.atuDev()});
    Banda& d = r->detalhe;
    d.altura = 4.2;
    d.adicionaCampo(QStringLiteral("dbtitco"), QStringLiteral("titco"), 0, 0, x0 - 2, 4);

    Banda& s = r->sumario;
    s.adicionaLinha(QStringLiteral("linTotal"), 0, 0.5, largura);
    // Bold total label at 1.5, just below the rule drawn at 0.5.
    s.adicionaRotulo(QStringLiteral("lblTotalGeral"), 0, 1.5, 60, 4, QStringLiteral("Total Geral")).fonte.negrito = true;
    tabela.monta(*r, x0, w);
    // The summary height is fixed at 7 after monta, and the signatures are placed from that same
    // offset.
    s.altura = 7;
    MontaAssinaturas(s, 7, largura);
    MontaRodapeSoftware(*r);
    QuebraNomes(*r, {QStringLiteral("dbtitco")});
    return r;
}

TFrmAnexo_IV::TFrmAnexo_IV(const Sessao& sessao, QWidget* parent)
    : TFormExecucao(sessao, QStringLiteral("FrmAnexo_IV"), parent)
{
}

void TFrmAnexo_IV::SpeedButton1Click()
{
    // Both ends of the form's period are passed. Entries dated before the start feed the
    // brought-forward columns.
    const QList<ContaExtra> contas = AnexoIV::calcula(conexao(), DataDoPeriodo(DTAINICIO), DataDoPeriodo(DTAFIM));
    auto r = CriaRelatorioAnexoIV(contas);
    VisualizaRelatorio(*r, objectName(), ClienteRelatorio::le(conexao()), MesRefPeriodo(DTAINICIO, DTAFIM));
}

// ---- TC-05 ----------------------------------------------------------------

namespace {

// Keys rows by unit and category joined with "|"; for example, codlo 0101 and catec 3190 give
// "0101|3190". The separator keeps the pair ("01", "01") apart from ("0", "101").
QString chave(const QString& codlo, const QString& catec) { return codlo + QLatin1Char('|') + catec; }

// Runs a statement grouped by CODLO and CATEC (its first two columns) with the
// parameters MES and ANO, handing each row to `linha`.
template <typename F>
void porUnidadeCategoria(Conexao* conexao, const QString& sql, int mes, int ano, F linha)
{
    Consulta q(conexao);
    q.Unidirecional = true;
    q.setSQL(sql);
    q.ParamByName(QStringLiteral("MES")).setAsInteger(mes);
    q.ParamByName(QStringLiteral("ANO")).setAsInteger(ano);
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        linha(chave(q.Fields(0).AsString(), q.Fields(1).AsString()), q);
}

} // namespace

// The first statement fixes the set and order of the rows. Later statements only update rows whose
// unit|category key it produced; any other result row is dropped.
QList<CategoriaUnidade> AnexoV::calcula(Conexao* conexao, int mes, int ano)
{
    QList<CategoriaUnidade> linhas;
    QHash<QString, int> indice;
    {
        Consulta q(conexao);
        q.Unidirecional = true;
        // Reads only non-extra allocations, grouped by unit and category, with their initial
        // allocations summed. The ORDER BY keeps each unit's categories consecutive, and
        // CriaRelatorioAnexoV's unit totals depend on that. The INNER JOINs drop allocations whose
        // power, organ or unit has no name row, while a missing category name is kept.
        q.setSQL(QStringLiteral(
            "SELECT DD.CODLO, DD.PODER, TP.NOME NOMEPODER, DD.PODER || DD.ORGAO ORGAO, TOR.NOME NOMEORGAO, "
            "TU.NOME NOMEUNIDADE, DD.CATEC, TC.NOME NOMECATEC, SUM(DD.DOTAC) DOTAC FROM DESDIS DD "
            "INNER JOIN TABPODER TP ON TP.PODER = DD.PODER "
            "INNER JOIN TABORGAO TOR ON TOR.ORGAO = DD.ORGAO AND TOR.PODER = DD.PODER "
            "INNER JOIN TABUNIDADE TU ON TU.CODLO = DD.CODLO "
            "LEFT JOIN TABCATEC TC ON TC.CATEC = DD.CATEC "
            "WHERE DD.EXTRA <> 'S' "
            "GROUP BY DD.CODLO, DD.PODER, TP.NOME, DD.ORGAO, TOR.NOME, TU.NOME, DD.CATEC, TC.NOME "
            "ORDER BY DD.CODLO, DD.CATEC"));
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) {
            CategoriaUnidade c;
            c.codlo = q.Fields(0).AsString();
            c.poder = q.Fields(1).AsString();
            c.nomePoder = q.Fields(2).AsString();
            c.orgao = q.Fields(3).AsString();
            c.nomeOrgao = q.Fields(4).AsString();
            c.nomeUnidade = q.Fields(5).AsString();
            c.catec = q.Fields(6).AsString();
            c.nomeCatec = q.Fields(7).AsString();
            c.dotac = q.Fields(8).AsDinheiro();
            // The index is the position the row is about to take. linhas only grows here and is
            // not appended to afterwards, so the positions, and the pointers em() returns, stay
            // valid.
            indice.insert(chave(c.codlo, c.catec), int(linhas.size()));
            linhas << c;
        }
    }
    auto em = [&](const QString& k) -> CategoriaUnidade* {
        const auto it = indice.constFind(k);
        return it == indice.constEnd() ? nullptr : &linhas[*it];
    };

    // Credit changes before and in the month.
    porUnidadeCategoria(
        conexao,
        QStringLiteral("SELECT DD.CODLO, DD.CATEC, "
                       "SUM(IIF(DA.VALOR > 0 AND EXTRACT(MONTH FROM DA.DTLAN) < :MES, DA.VALOR, 0)), "
                       "SUM(IIF(DA.VALOR < 0 AND EXTRACT(MONTH FROM DA.DTLAN) < :MES, DA.VALOR, 0)), "
                       "SUM(IIF(DA.VALOR > 0 AND EXTRACT(MONTH FROM DA.DTLAN) = :MES, DA.VALOR, 0)), "
                       "SUM(IIF(DA.VALOR < 0 AND EXTRACT(MONTH FROM DA.DTLAN) = :MES, DA.VALOR, 0)) "
                       "FROM DESALD DA INNER JOIN DESDIS DD ON DD.FICHA = DA.FICHA "
                       "WHERE EXTRACT(YEAR FROM DA.DTLAN) = :ANO GROUP BY DD.CODLO, DD.CATEC"),
        mes, ano, [&](const QString& k, const Consulta& q) {
            // Plain assignment is enough because this statement groups by unit and category, so
            // each key arrives at most once. With mes 3, a change dated in February counts in the
            // ...Ant fields and one in March in the ...Mes fields; changes from April on are
            // ignored. dotacaoAtu adds all four to dotac.
            if (CategoriaUnidade* c = em(k)) {
                c->suplePosAnt = q.Fields(2).AsDinheiro();
                c->supleNegAnt = q.Fields(3).AsDinheiro();
                c->suplePosMes = q.Fields(4).AsDinheiro();
                c->supleNegMes = q.Fields(5).AsDinheiro();
            }
        });
    // Commitments by the commitment's category: those of type 'RD', and every
    // commitment whose number an 'RD' one also uses, count only as reserved.
    // The numbers used by 'RD' commitments are read once; the commitments come
    // grouped by number and type, and are told apart here.
    QSet<QString> reservados;
    {
        Consulta q(conexao);
        q.Unidirecional = true;
        // The reserved numbers come from every year, since this statement has no date condition.
        q.setSQL(QStringLiteral("SELECT DISTINCT NEMPG FROM DESPES WHERE TPEM = 'RD' AND NEMPG IS NOT NULL"));
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            reservados.insert(q.Fields(0).AsString());
    }
    porUnidadeCategoria(
        conexao,
        QStringLiteral("SELECT DD.CODLO, DP.CATEC, DP.NEMPG, DP.TPEM, "
                       "SUM(IIF(EXTRACT(MONTH FROM DP.DATAE) = :MES, DP.VADEM, 0)), "
                       "SUM(IIF(EXTRACT(MONTH FROM DP.DATAE) <= :MES, DP.VADEM, 0)) "
                       "FROM DESPES DP INNER JOIN DESDIS DD ON DD.FICHA = DP.FICHA "
                       "WHERE DP.VADEM <> 0 AND DP.NEMPG IS NOT NULL AND DP.TPEM IS NOT NULL "
                       "AND EXTRACT(YEAR FROM DP.DATAE) = :ANO GROUP BY DD.CODLO, DP.CATEC, DP.NEMPG, DP.TPEM"),
        mes, ano, [&](const QString& k, const Consulta& q) {
            // Keys here use the commitment's own category (DP.CATEC), not the allocation's.
            CategoriaUnidade* c = em(k);
            if (!c)
                return;
            // Rows are grouped by number and type, so one key can arrive several times; that is
            // why the fields are added rather than assigned. Every "RD" row has its number in
            // reservados, so the first branch takes all of them. A non-"RD" row that shares an
            // "RD" number matches neither branch and adds nothing.
            const bool rd = q.Fields(3).AsString() == QLatin1String("RD");
            const bool numeroReservado = reservados.contains(q.Fields(2).AsString());
            if (rd && numeroReservado) {
                // The reserve takes the amount from January through the month (field 5); with mes
                // 3, that covers commitments dated January to March.
                c->empReserva += q.Fields(5).AsDinheiro();
            } else if (!rd && !numeroReservado) {
                // Field 4 holds the month alone, and field 5 holds January through the month.
                c->empMes += q.Fields(4).AsDinheiro();
                c->empAcu += q.Fields(5).AsDinheiro();
            }
        });
    // Payments on the commitment's own row, and of its sub-commitments.
    porUnidadeCategoria(
        conexao,
        QStringLiteral("SELECT DD.CODLO, DP.CATEC, "
                       "SUM(IIF(EXTRACT(MONTH FROM DP.DTPAG) = :MES, DP.VAPAG, 0)), "
                       "SUM(IIF(EXTRACT(MONTH FROM DP.DTPAG) <= :MES, DP.VAPAG, 0)) "
                       "FROM DESPES DP INNER JOIN DESDIS DD ON DD.FICHA = DP.FICHA "
                       "WHERE DP.SUBEM = 0 AND DD.EXTRA = 'N' AND EXTRACT(YEAR FROM DP.DTPAG) = :ANO "
                       "GROUP BY DD.CODLO, DP.CATEC"),
        mes, ano, [&](const QString& k, const Consulta& q) {
            // Only rows with SUBEM = 0 count here, so payments of sub-commitments are left to the
            // next statement. The two statements fill separate fields, which pagosMes and pagosAcu
            // add together.
            if (CategoriaUnidade* c = em(k)) {
                c->empPagMes = q.Fields(2).AsDinheiro();
                c->empPagAcu = q.Fields(3).AsDinheiro();
            }
        });
    // Sub-commitment payments are dated by their own DTPAG and attributed, through PKEMP, to the
    // parent commitment's unit and category.
    porUnidadeCategoria(
        conexao,
        QStringLiteral("SELECT DD.CODLO, DP.CATEC, "
                       "SUM(IIF(EXTRACT(MONTH FROM DS.DTPAG) = :MES, DS.VAPAG, 0)), "
                       "SUM(IIF(EXTRACT(MONTH FROM DS.DTPAG) <= :MES, DS.VAPAG, 0)) "
                       "FROM DESSUB DS INNER JOIN DESPES DP ON DP.PKEMP = DS.PKEMP "
                       "INNER JOIN DESDIS DD ON DD.FICHA = DP.FICHA "
                       "WHERE DD.EXTRA = 'N' AND EXTRACT(YEAR FROM DS.DTPAG) = :ANO GROUP BY DD.CODLO, DP.CATEC"),
        mes, ano, [&](const QString& k, const Consulta& q) {
            if (CategoriaUnidade* c = em(k)) {
                c->subPagMes = q.Fields(2).AsDinheiro();
                c->subPagAcu = q.Fields(3).AsDinheiro();
            }
        });
    return linhas;
}

// Builds TC-05 from the rows in their given order. Each unit's rows must be consecutive for the
// unit totals to be right.
std::unique_ptr<Relatorio> CriaRelatorioAnexoV(const QList<CategoriaUnidade>& linhas)
{
    auto r = NovoRelatorioAnexo(QStringLiteral("FrmAnexo_V"), QStringLiteral("ANEXO TC-05"),
                                QStringLiteral("DEMONSTRATIVO DA DESPESA REALIZADA POR CATEGORIA ECONOMICA"),
                                Orientacao::Paisagem);
    const double largura = r->larguraUtil();
    // Four columns of width 34 at the right edge, each holding two amounts, on lines y and y + 4.
    const double w = 34;
    const double x0 = largura - 4 * w;
    // Shared by the group header and the summary. The suffix keeps component names unique, because
    // both bands hold the same titles.
    auto titulos = [&](Banda& b, double y, const QString& sufixo) {
        MontaTitulos(b, {{QStringLiteral("lblCategoria") + sufixo, QStringLiteral("Categoria"), 0, y, 80,
                          Alinhamento::Esquerda},
                         {QStringLiteral("lblCreditos") + sufixo, QStringLiteral("Total de Créditos"), x0, y, w,
                          Alinhamento::Direita},
                         {QStringLiteral("lblEmpMes") + sufixo, QStringLiteral("Empenhado Mês"), x0 + w, y, w,
                          Alinhamento::Direita},
                         {QStringLiteral("lblPagoMes") + sufixo, QStringLiteral("Pago Mês"), x0 + w, y + 4, w,
                          Alinhamento::Direita},
                         {QStringLiteral("lblEmpAno") + sufixo, QStringLiteral("Empenhado Ano"), x0 + 2 * w, y, w,
                          Alinhamento::Direita},
                         {QStringLiteral("lblPagoAno") + sufixo, QStringLiteral("Pago Ano"), x0 + 2 * w, y + 4, w,
                          Alinhamento::Direita},
                         {QStringLiteral("lblSaldo") + sufixo, QStringLiteral("Saldo Disponível"), x0 + 3 * w, y, w,
                          Alinhamento::Direita},
                         {QStringLiteral("lblReservado") + sufixo, QStringLiteral("Valor Reservado"), x0 + 3 * w, y + 4,
                          w, Alinhamento::Direita}});
        b.adicionaLinha(QStringLiteral("linTitulos") + sufixo, 0, y + 8.5, largura);
    };

    // Each row carries the totals of its unit, which the unit's footer prints.
    const QStringList valores{QStringLiteral("DotacaoAtu"), QStringLiteral("EmpMes"),   QStringLiteral("EmpAcu"),
                              QStringLiteral("SaldoDisponivel"), QStringLiteral("PagosMes"), QStringLiteral("PagosAcu"),
                              QStringLiteral("EmpReserva")};
    // Ten descriptive and per-row columns, then the seven values, then the seven unit totals
    // prefixed TU_, 24 columns in all. Each row below is built in this same order.
    QStringList colunas{QStringLiteral("CODLO"),     QStringLiteral("PODER"),       QStringLiteral("NOMEPODER"),
                        QStringLiteral("ORGAO"),     QStringLiteral("NOMEORGAO"),   QStringLiteral("NOMEUNIDADE"),
                        QStringLiteral("CATEC"),     QStringLiteral("NOMECATEC"),   QStringLiteral("Suplementacao"),
                        QStringLiteral("RestosPagar")};
    colunas << valores;
    for (const QString& v : valores)
        colunas << QStringLiteral("TU_") + v;
    auto tabela = std::make_shared<TabelaMemoria>(colunas);
    auto valoresDe = [](const CategoriaUnidade& c) {
        return std::array<Dinheiro, 7>{c.dotacaoAtu(), c.empMes,   c.empAcu,    c.saldoDisponivel(),
                                       c.pagosMes(),   c.pagosAcu(), c.empReserva};
    };
    std::array<Dinheiro, 7> geral{};
    // Walks runs of equal codlo: the inner while finds where a run ends and sums it, then every
    // row of the run is emitted with that sum. Example: categories with EmpMes 100 and 50 in one
    // unit both carry TU_EmpMes 150. The for loop leaves i at fimUnidade, which starts the next
    // run.
    for (int i = 0; i < linhas.size();) {
        int fimUnidade = i;
        std::array<Dinheiro, 7> unidade{};
        while (fimUnidade < linhas.size() && linhas[fimUnidade].codlo == linhas[i].codlo) {
            const auto v = valoresDe(linhas[fimUnidade]);
            for (size_t k = 0; k < 7; ++k)
                unidade[k] += v[k];
            ++fimUnidade;
        }
        for (; i < fimUnidade; ++i) {
            const CategoriaUnidade& c = linhas[i];
            QVariantList l{c.codlo, c.poder, c.nomePoder, c.orgao, c.nomeOrgao, c.nomeUnidade, c.catec, c.nomeCatec,
                           ValorRelatorio(c.suplementacao()), ValorRelatorio(c.restosPagar())};
            for (const Dinheiro& v : valoresDe(c))
                l << ValorRelatorio(v);
            for (const Dinheiro& v : unidade)
                l << ValorRelatorio(v);
            tabela->adicionaLinha(l);
        }
        // Grand totals are built from the unit totals here and printed as fixed values in the
        // summary.
        for (size_t k = 0; k < 7; ++k)
            geral[k] += unidade[k];
    }
    r->defineDados(tabela);

    // Where each amount prints: first line credits, committed in the month and
    // year, balance; second line paid in the month and year, reserved.
    const double xs[] = {x0, x0 + w, x0 + 2 * w, x0 + 3 * w, x0 + w, x0 + 2 * w, x0 + 3 * w};
    const double ys[] = {0, 0, 0, 0, 4, 4, 4};

    // Groups on CODLO, the same key as the runs above, so the footer's TU_ fields show the totals
    // of the unit just printed.
    Grupo& g = r->adicionaGrupo(QStringLiteral("GrupoUnidade"), QStringLiteral("CODLO"));
    g.mantemJunto = true;
    Banda& gc = g.cabecalho;
    // Three header lines, 4.2 apart starting at 1, for power, organ and unit, each printed as a
    // bold code and name.
    const char* linhasCab[][2] = {{"PODER", "NOMEPODER"}, {"ORGAO", "NOMEORGAO"}, {"CODLO", "NOMEUNIDADE"}};
    for (int i = 0; i < 3; ++i) {
        Componente& cod = gc.adicionaCampo(QStringLiteral("db%1").arg(QLatin1String(linhasCab[i][0])),
                                           QLatin1String(linhasCab[i][0]), 0, 1 + i * 4.2, 20, 4);
        cod.fonte.negrito = true;
        Componente& nome = gc.adicionaCampo(QStringLiteral("db%1").arg(QLatin1String(linhasCab[i][1])),
                                            QLatin1String(linhasCab[i][1]), 22, 1 + i * 4.2, 150, 4);
        nome.fonte.negrito = true;
    }
    // Titles go at 14, below the third header line at 9.4. Their rule lands at 22.5, and the
    // header ends at 23.5.
    titulos(gc, 14, QString());
    gc.altura = 23.5;
    Banda& gr = g.rodape;
    // The rule spans the four value columns only, not the category name.
    gr.adicionaLinha(QStringLiteral("linUnidade"), x0, 0.3, 4 * w);
    gr.adicionaRotulo(QStringLiteral("lblTotalUnidade"), 40, 1, 60, 4, QStringLiteral("Total Unidade")).fonte.negrito =
        true;
    for (int k = 0; k < 7; ++k) {
        Componente& c = gr.adicionaCampo(QStringLiteral("dbTU_") + valores[k], QStringLiteral("TU_") + valores[k], xs[k],
                                         1 + ys[k], w, 4, MascaraValor);
        c.alinhamento = Alinhamento::Direita;
        c.fonte.negrito = true;
    }
    gr.altura = 10;

    Banda& d = r->detalhe;
    d.altura = 8.6;
    d.adicionaCampo(QStringLiteral("dbcatec"), QStringLiteral("CATEC"), 0, 0, 22, 4);
    d.adicionaCampo(QStringLiteral("dbNOMECATEC"), QStringLiteral("NOMECATEC"), 24, 0, x0 - 26, 4);
    // ValorDaLinha gets the same xs/ys pairs as the footer, so each amount lines up under its
    // title.
    for (int k = 0; k < 7; ++k)
        ValorDaLinha(d, QStringLiteral("db") + valores[k], valores[k], xs[k], ys[k], w);

    Banda& s = r->sumario;
    titulos(s, 2, QStringLiteral("Sumario"));
    s.adicionaRotulo(QStringLiteral("lblTotalGeral"), 40, 12, 60, 4, QStringLiteral("TOTAL GERAL")).fonte.negrito = true;
    // TotalDaColuna is given the precomputed geral values. They are placed at 12 plus the line
    // offset, under the summary's own titles at 2.
    for (int k = 0; k < 7; ++k)
        TotalDaColuna(s, QStringLiteral("lblTG_") + valores[k], geral[size_t(k)], xs[k], 12 + ys[k], w);
    s.altura = 21;
    MontaAssinaturas(s, 21, largura);
    QuebraNomes(*r, {QStringLiteral("dbNOMECATEC")});
    EncolheTextos(*r, {QStringLiteral("dbcatec")});
    return r;
}

TFrmAnexo_V::TFrmAnexo_V(const Sessao& sessao, QWidget* parent)
    : TFormExecucao(sessao, QStringLiteral("FrmAnexo_V"), parent)
{
}

void TFrmAnexo_V::SpeedButton1Click()
{
    const ClienteRelatorio cliente = ClienteRelatorio::le(conexao());
    // The form's Tag is passed as the month and the client's ano as the year; the same pair builds
    // the month reference text.
    auto r = CriaRelatorioAnexoV(AnexoV::calcula(conexao(), Tag, cliente.ano));
    VisualizaRelatorio(*r, objectName(), cliente, MesRefMes(Tag, cliente.ano));
}

} // namespace vivez
