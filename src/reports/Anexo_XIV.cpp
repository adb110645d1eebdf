/*
 * Builds annex TC-14, the personnel spending per organ, and annex TC-15, the bank balance per
 * account, with its statement of balance. AnexoXIV::calcula first lists the organs that have
 * allocations whose CATEC starts with 3.1, then fills in their commitment and payment amounts from
 * two grouped queries. AnexoXV::calcula sums cash entries up to the end of the month, both per
 * account and overall. The CriaRelatorio functions lay these results out. CriaTermoAnexoXV builds
 * the statement, whose empty labels the form fills by name after the detail report has been
 * previewed.
 */
#include "reports/Anexo_XIV.h"

#include "data/Conexao.h"
#include "platform/report/MascaraRelatorio.h"
#include "reports/FechamentoAnexo.h"
#include "reports/TabelaValores.h"
#include "text/UFuncoesTexto.h"
#include "text/ValorExtenso.h"

#include <QHash>

namespace vivez {

QList<DespesaPessoalOrgao> AnexoXIV::calcula(Conexao* conexao, int mes)
{
    QList<DespesaPessoalOrgao> linhas;
    QHash<QString, int> indice;
    Consulta q(conexao);
    q.Unidirecional = true;
    q.setSQL(QStringLiteral("SELECT DISTINCT D.PODER || D.ORGAO ORGAO, T.NOME FROM DESDIS D "
                            "INNER JOIN TABORGAO T ON T.PODER = D.PODER AND T.ORGAO = D.ORGAO "
                            "WHERE D.CATEC LIKE '3.1%' ORDER BY 1"));
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        DespesaPessoalOrgao o;
        o.orgao = q.Fields(0).AsString();
        o.nome = q.Fields(1).AsString();
        indice.insert(o.orgao, int(linhas.size()));
        linhas << o;
    }
    // Per organ, the amounts in the month and up to it (columns 2 and 3 of `sql`).
    auto noMesEAteMes = [&](const QString& sql, Dinheiro DespesaPessoalOrgao::*noMes,
                            Dinheiro DespesaPessoalOrgao::*ateMes) {
        q.setSQL(sql);
        q.ParamByName(QStringLiteral("MES")).setAsInteger(mes);
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) {
            const auto it = indice.constFind(q.Fields(0).AsString());
            // A key missing from indice is an organ with no TABORGAO row, so its amounts are
            // dropped instead of getting a new line.
            if (it == indice.constEnd())
                continue;
            // Writing through the member pointers lets one loop fill either the commitment or the
            // payment pair; an organ the query returns no row for keeps its default-constructed
            // amounts.
            linhas[*it].*noMes = q.Fields(1).AsDinheiro();
            linhas[*it].*ateMes = q.Fields(2).AsDinheiro();
        }
    };
    // Commitments (annulments included), then payments.
    noMesEAteMes(QStringLiteral("SELECT D.PODER || D.ORGAO, "
                                "SUM(IIF(EXTRACT(MONTH FROM P.DATAE) = :MES, P.VADEM, 0)), "
                                "SUM(IIF(EXTRACT(MONTH FROM P.DATAE) <= :MES, P.VADEM, 0)) "
                                "FROM DESPES P INNER JOIN DESDIS D ON D.FICHA = P.FICHA "
                                "WHERE D.CATEC LIKE '3.1%' GROUP BY 1"),
                 &DespesaPessoalOrgao::empNoMes, &DespesaPessoalOrgao::empAteMes);
    // Months are compared by number alone: with MES = 3, the second column sums payments dated in
    // March and the third those from January to March; the commitment query above works the same
    // way.
    noMesEAteMes(QStringLiteral("SELECT D.PODER || D.ORGAO, "
                                "SUM(IIF(EXTRACT(MONTH FROM V.DTPAG) = :MES, V.VAPAG, 0)), "
                                "SUM(IIF(EXTRACT(MONTH FROM V.DTPAG) <= :MES, V.VAPAG, 0)) "
                                "FROM VIEWVAPAG V INNER JOIN DESDIS D ON D.FICHA = V.FICHA "
                                "WHERE D.CATEC LIKE '3.1%' GROUP BY 1"),
                 &DespesaPessoalOrgao::pagNoMes, &DespesaPessoalOrgao::pagAteMes);
    return linhas;
}

std::unique_ptr<Relatorio> CriaRelatorioAnexoXIV(const QList<DespesaPessoalOrgao>& linhas)
{
    auto r = NovoRelatorioAnexo(QStringLiteral("frmAnexo_XIV"), QStringLiteral("ANEXO TC-14"),
                                QStringLiteral("QUADRO DEMONSTRATIVO DA DESPESA COM PESSOAL"));
    const double largura = r->larguraUtil();
    const double y = r->cabecalhoPagina.altura;
    const double w = 27;
    // The four value columns of 27 take the right end of the page; e.g. a width of 190 gives x0 =
    // 82, with columns at 82, 109, 136 and 163.
    const double x0 = largura - 4 * w;
    MontaTitulosAnexo(
        *r, y,
        {{QStringLiteral("lblOrgao"), QStringLiteral(" O R G Ã O"), 0, y + 3, x0 - 2, Alinhamento::Esquerda},
         {QStringLiteral("lblEmpenhado"), QStringLiteral("EMPENHADO / CONTABILIZADO"), x0, y + 1, 2 * w},
         {QStringLiteral("lblEmpNoMes"), QStringLiteral("NO MÊS"), x0, y + 5, w, Alinhamento::Direita},
         {QStringLiteral("lblEmpAteMes"), QStringLiteral("ATÉ O MÊS"), x0 + w, y + 5, w, Alinhamento::Direita},
         {QStringLiteral("lblPago"), QStringLiteral("P A G O"), x0 + 2 * w, y + 1, 2 * w},
         {QStringLiteral("lblPagNoMes"), QStringLiteral("NO MÊS"), x0 + 2 * w, y + 5, w, Alinhamento::Direita},
         {QStringLiteral("lblPagAteMes"), QStringLiteral("ATÉ O MÊS"), x0 + 3 * w, y + 5, w, Alinhamento::Direita}});

    // Each adiciona call must pass its four amounts in the order of these value names.
    TabelaValores tabela({QStringLiteral("ORGAO"), QStringLiteral("NOME")},
                         {QStringLiteral("EMP_NO_MES"), QStringLiteral("EMP_ATE_MES"), QStringLiteral("PAG_NO_MES"),
                          QStringLiteral("PAG_ATE_MES")});
    for (const DespesaPessoalOrgao& o : linhas)
        tabela.adiciona({o.orgao, o.nome}, {o.empNoMes, o.empAteMes, o.pagNoMes, o.pagAteMes});
    Banda& d = r->detalhe;
    d.altura = 4.2;
    d.adicionaCampo(QStringLiteral("dbORGAO"), QStringLiteral("ORGAO"), 0, 0, 12, 4);
    d.adicionaCampo(QStringLiteral("dbNOME"), QStringLiteral("NOME"), 13, 0, x0 - 15, 4);
    Banda& s = r->sumario;
    s.adicionaLinha(QStringLiteral("linTotal"), x0, 0.5, 4 * w);
    tabela.monta(*r, x0, w);
    // Assigned after tabela.monta, so 6 is the height that holds whatever monta leaves.
    s.altura = 6;
    MontaFechamento(s, 6, largura);
    QuebraNomes(*r, {QStringLiteral("dbNOME")});
    return r;
}

TfrmAnexo_XIV::TfrmAnexo_XIV(const Sessao& sessao, QWidget* parent)
    : TFormExecucao(sessao, QStringLiteral("frmAnexo_XIV"), parent)
{
}

void TfrmAnexo_XIV::SpeedButton1Click()
{
    const ClienteRelatorio cliente = ClienteRelatorio::le(conexao());
    // Tag carries the month number, used for the queries and for the month name in the
    // "month/year" reference.
    auto r = CriaRelatorioAnexoXIV(AnexoXIV::calcula(conexao(), Tag));
    PreencheFechamento(*r, cliente);
    VisualizaRelatorio(*r, objectName(), cliente, NomeMes(Tag) + QLatin1Char('/') + QString::number(cliente.ano));
}

// ---- TC-15 ----------------------------------------------------------------

SaldosBancarios AnexoXV::calcula(Conexao* conexao, int mes, int ano)
{
    SaldosBancarios s;
    // fim is the last day of month mes of year ano; every entry dated up to it counts, so the
    // balances are cumulative, not just for the month.
    s.fim = MesCalendario(mes, ano).fim;
    Consulta q(conexao);
    q.Unidirecional = true;
    // COALESCE turns a missing credit or debit sum into 0, so an account with 1000 in credits and
    // no debits shows 1000, not NULL. The inner joins keep only entries whose account and bank are
    // registered, and sorting by bank first keeps each bank's accounts together for the report's
    // group.
    q.setSQL(QStringLiteral("SELECT C.BANCO, B.SIGLA, O.CONTA, C.RECUR, "
                            "COALESCE(SUM(O.CREDI), 0) - COALESCE(SUM(O.DEBIT), 0) TOTAL "
                            "FROM ORDCAI O INNER JOIN DESCON C ON C.CONTA = O.CONTA "
                            "INNER JOIN BANCOS B ON B.BANCO = C.BANCO "
                            "WHERE O.DTLAN <= :FIM GROUP BY C.BANCO, B.SIGLA, O.CONTA, C.RECUR "
                            "ORDER BY C.BANCO, B.SIGLA, O.CONTA, C.RECUR"));
    q.ParamByName(QStringLiteral("FIM")).setAsDate(s.fim);
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        s.contas << SaldoConta{q.Fields(0).AsString(), q.Fields(1).AsString(), q.Fields(2).AsString(),
                               q.Fields(3).AsString(), q.Fields(4).AsDinheiro()};
    // The overall total covers every ORDCAI entry without the joins, so it can differ from the sum
    // of the listed accounts; it feeds the statement, while the report's TOTAL GERAL is summed
    // from the accounts. FIM is set again because setSQL replaced the text.
    q.setSQL(QStringLiteral("SELECT COALESCE(SUM(CREDI), 0) - COALESCE(SUM(DEBIT), 0) FROM ORDCAI WHERE DTLAN <= :FIM"));
    q.ParamByName(QStringLiteral("FIM")).setAsDate(s.fim);
    q.Open();
    s.total = q.Fields(0).AsDinheiro();
    return s;
}

QString TextoTermoConferencia(const QDate& fim, Dinheiro total)
{
    // The amount appears twice: TextoValor gets the signed total and the words get the absolute
    // value, with "devedor" added when the total is negative; e.g. -1500 is spelled out as 1500
    // followed by "devedor".
    const Dinheiro absoluto = total < Dinheiro() ? -total : total;
    const QString sufixo = total < Dinheiro() ? QStringLiteral(" \"devedor\"") : QString();
    const QString data = fim.toString(QStringLiteral("dd")) + QStringLiteral(" de ") + NomeMesMinusculo(fim.month())
                         + QStringLiteral(" de ") + fim.toString(QStringLiteral("yyyy"));
    return QStringLiteral("         Em ") + data
           + QStringLiteral(", procedeu-se a apuração de saldo das operações registradas até a data, que acusa a "
                            "existência de R$ ")
           + TextoValor(total) + QStringLiteral(" ( ") + ValorPorExtenso(absoluto) + sufixo + QStringLiteral(" ), ")
           + QStringLiteral("conforme discriminamos no ANEXO TC-15 - Quadro de Detalhamento por Conta Bancária que "
                            "integra o PRESENTE TERMO.");
}

std::unique_ptr<Relatorio> CriaRelatorioAnexoXV(const QList<SaldoConta>& contas)
{
    auto r = NovoRelatorioAnexo(QStringLiteral("FrmAnexo_XV"), QStringLiteral("ANEXO TC-15"),
                                QStringLiteral("QUADRO DE DETALHAMENTO POR CONTA BANCÁRIA"));
    const double largura = r->larguraUtil();
    const double y = r->cabecalhoPagina.altura;
    const double w = 32;
    // Two value columns of 32: Parcial, at largura - 64, holds each account's balance, and Total,
    // at largura - 32, holds the bank subtotals and the grand total.
    const double xTotal = largura - w, xParcial = largura - 2 * w;
    MontaTitulosAnexo(
        *r, y,
        {{QStringLiteral("lblEspecificacao"), QStringLiteral("Especificação"), 0, y + 3, xParcial - 2,
          Alinhamento::Esquerda},
         {QStringLiteral("lblValores"), QStringLiteral("VALORES"), xParcial, y + 1, 2 * w},
         {QStringLiteral("lblParcial"), QStringLiteral("Parcial"), xParcial, y + 5, w, Alinhamento::Direita},
         {QStringLiteral("lblTotalCol"), QStringLiteral("Total"), xTotal, y + 5, w, Alinhamento::Direita}});

    auto tabela = std::make_shared<TabelaMemoria>(QStringList{QStringLiteral("banco"), QStringLiteral("SIGLA"),
                                                              QStringLiteral("CONTA"), QStringLiteral("RECUR"),
                                                              QStringLiteral("TOTAL")});
    Dinheiro geral;
    for (const SaldoConta& c : contas) {
        tabela->adicionaLinha({c.banco, c.sigla, c.conta, c.recur, ValorRelatorio(c.total)});
        geral += c.total;
    }
    r->defineDados(tabela);

    // The group breaks on the lowercase banco field, the same name the table and dbBANCO use; the
    // query's ORDER BY C.BANCO keeps each bank's accounts consecutive.
    Grupo& g = r->adicionaGrupo(QStringLiteral("GrupoBanco"), QStringLiteral("banco"));
    g.reimprimeCabecalho = false;
    Banda& gc = g.cabecalho;
    gc.adicionaRotulo(QStringLiteral("lblBanco"), 0, 1, 14, 4, QStringLiteral("Banco:")).fonte.negrito = true;
    gc.adicionaCampo(QStringLiteral("dbBANCO"), QStringLiteral("banco"), 15, 1, 12, 4).fonte.negrito = true;
    gc.adicionaCampo(QStringLiteral("dbSIGLA"), QStringLiteral("SIGLA"), 28, 1, 60, 4).fonte.negrito = true;
    gc.altura = 6;
    Banda& gr = g.rodape;
    gr.adicionaRotulo(QStringLiteral("lblTotalBanco"), 20, 0.5, 14, 4, QStringLiteral("Total:")).fonte.negrito = true;
    gr.adicionaCampo(QStringLiteral("dbSIGLATotal"), QStringLiteral("SIGLA"), 35, 0.5, 60, 4).fonte.negrito = true;
    // The bank footer's sum of TOTAL goes in the Total column, while each account's own balance
    // sits in Parcial.
    Componente& soma = gr.adicionaSoma(QStringLiteral("SomaBanco"), QStringLiteral("TOTAL"), xTotal, 0.5, w, 4,
                                       MascaraValor);
    soma.alinhamento = Alinhamento::Direita;
    soma.fonte.negrito = true;
    gr.altura = 6;

    Banda& d = r->detalhe;
    d.altura = 4.2;
    d.adicionaCampo(QStringLiteral("dbCONTA"), QStringLiteral("CONTA"), 5, 0, 25, 4);
    d.adicionaCampo(QStringLiteral("dbRECUR"), QStringLiteral("RECUR"), 31, 0, xParcial - 33, 4);
    ValorDaLinha(d, QStringLiteral("dbTOTAL"), QStringLiteral("TOTAL"), xParcial, 0, w);

    Banda& s = r->sumario;
    s.adicionaLinha(QStringLiteral("linTotal"), 0, 0.5, largura);
    s.adicionaRotulo(QStringLiteral("lblTotalGeral"), 0, 1.5, 60, 4, QStringLiteral("TOTAL GERAL")).fonte.negrito = true;
    TotalDaColuna(s, QStringLiteral("lblTotal"), geral, xTotal, 1.5, w);
    s.altura = 7;
    // This report gets the software footer instead of a signature closing; the signatures are on
    // the statement.
    MontaRodapeSoftware(*r);
    QuebraNomes(*r, {QStringLiteral("dbRECUR")});
    return r;
}

std::unique_ptr<Relatorio> CriaTermoAnexoXV(const SaldosBancarios& saldos)
{
    auto r = std::make_unique<Relatorio>(QStringLiteral("Termo"));
    r->tituloJanela = QStringLiteral("TERMO DE CONFERÊNCIA DE SALDO");
    const double largura = r->larguraUtil();
    Banda& c = r->cabecalhoPagina;
    auto rotulo = [](Banda& b, const QString& nome, double x, double y, double larg, const QString& texto, bool negrito,
                     Alinhamento al) -> Componente& {
        return RotuloFormatado(b, nome, x, y, larg, 5, texto, 10, negrito, al);
    };
    rotulo(c, QStringLiteral("lblEstado"), 45, 0, largura - 90, QStringLiteral("ESTADO DE PERNAMBUCO"), false,
           Alinhamento::Centro);
    rotulo(c, QStringLiteral("lblTribunal"), 45, 5, largura - 90, QStringLiteral("TRIBUNAL DE CONTAS"), true,
           Alinhamento::Centro);
    rotulo(c, QStringLiteral("lblAnexo"), largura - 45, 0, 45, QStringLiteral("ANEXO TC-15"), true,
           Alinhamento::Direita);
    c.adicionaNumeroPagina(QStringLiteral("lblPagina"), largura - 45, 5, 45, 4).alinhamento = Alinhamento::Direita;
    // Nome2 and MesRef2 start empty; the form fills them by these names with defineTexto.
    rotulo(c, QStringLiteral("Nome2"), 0, 12, largura, QString(), true, Alinhamento::Centro);
    rotulo(c, QStringLiteral("MesRef2"), 0, 17, largura, QString(), true, Alinhamento::Centro);
    c.adicionaLinha(QStringLiteral("linCabecalho"), 0, 23, largura);
    rotulo(c, QStringLiteral("lblTitulo"), 0, 30, largura, QStringLiteral("TERMO DE CONFERÊNCIA DE SALDO"), true,
           Alinhamento::Centro);
    // The statement text is a memo in the page header at y 45, 30 high, and the header height of
    // 80 leaves room below it.
    Componente& memo = c.adicionaMemo(QStringLiteral("ppMemo1"), 10, 45, largura - 20, 30,
                                      TextoTermoConferencia(saldos.fim, saldos.total));
    memo.fonte.tamanho = 11;
    c.altura = 80;

    Banda& rp = r->rodapePagina;
    Componente& data = rotulo(rp, QStringLiteral("ppData"), 0, 0, largura,
                              QStringLiteral("PE, ") + FormataDataMascara(saldos.fim, QStringLiteral("dddddd")), false,
                              Alinhamento::Centro);
    data.fonte.tamanho = 10;
    const double coluna = largura / 2;
    // Each row gives the name label, the role label and that role label's initial text, which the
    // form then replaces with the client's cargo.
    const char* assinaturas[][3] = {{"TR", "TRC", "Tesoureiro(a)"}, {"PR", "PRC", "PREFEITO MUNICIPAL"}};
    for (int i = 0; i < 2; ++i) {
        // Column i starts 5 units into its half of the width and is coluna - 10 wide, leaving 5 on
        // each side; row 0 goes on the left and row 1 on the right.
        const double x = i * coluna + 5;
        rotulo(rp, QStringLiteral("lblLinhaT%1").arg(i), x, 20, coluna - 10, QString(45, QLatin1Char('_')), false,
               Alinhamento::Centro);
        rotulo(rp, QLatin1String(assinaturas[i][0]), x, 25, coluna - 10, QString(), true, Alinhamento::Centro);
        rotulo(rp, QLatin1String(assinaturas[i][1]), x, 30, coluna - 10, QString::fromUtf8(assinaturas[i][2]), false,
               Alinhamento::Centro);
    }
    rp.altura = 36;
    return r;
}

TFrmAnexo_XV::TFrmAnexo_XV(const Sessao& sessao, QWidget* parent)
    : TFormExecucao(sessao, QStringLiteral("FrmAnexo_XV"), parent)
{
}

void TFrmAnexo_XV::SpeedButton1Click()
{
    const ClienteRelatorio cliente = ClienteRelatorio::le(conexao());
    const SaldosBancarios saldos = AnexoXV::calcula(conexao(), Tag, cliente.ano);
    const QString mesRef = NomeMes(Tag) + QLatin1Char('/') + QString::number(cliente.ano);
    auto r = CriaRelatorioAnexoXV(saldos.contas);
    VisualizaRelatorio(*r, objectName(), cliente, mesRef);

    // The statement, once the detail has been seen; it takes no template.
    auto termo = CriaTermoAnexoXV(saldos);
    // Labels are addressed by the names created in CriaTermoAnexoXV: TR and TRC take the client's
    // nome3 and cargo3, PR and PRC take nome2 and cargo2.
    termo->defineTexto(QStringLiteral("Nome2"), cliente.nome);
    termo->defineTexto(QStringLiteral("MesRef2"), mesRef);
    termo->defineTexto(QStringLiteral("PR"), cliente.nome2);
    termo->defineTexto(QStringLiteral("PRC"), cliente.cargo2);
    termo->defineTexto(QStringLiteral("TR"), cliente.nome3);
    termo->defineTexto(QStringLiteral("TRC"), cliente.cargo3);
    termo->visualiza();
}

} // namespace vivez
