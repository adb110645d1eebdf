/*
 * Builds annexes TC-12 and TC-13, two listings of the payments made in a period, and the forms
 * that show them. Each calcula runs one query over the payment view for the dates INI to FIM
 * through the shared pagamentos helper and maps each row to a plain struct by column index. Each
 * CriaRelatorio function loads its list into an in-memory table, lays out titles and detail
 * fields, and adds a grand total summed in code. The forms chain the two steps and fill the
 * closing from the client record. They then preview, or, for TC-12 in layout mode, load the
 * template instead.
 */
#include "reports/Anexo_XII.h"

#include "data/Conexao.h"
#include "reports/FechamentoAnexo.h"
#include "reports/LinhasDaConsulta.h"

namespace vivez {

namespace {

// The first cheque of the payment order V.ORDPG.
const char* const kPrimeiroCheque =
    "(SELECT FIRST 1 C.%1 FROM CHEQORD C WHERE C.ORDPG = V.ORDPG ORDER BY C.CHEQORD)";

// Substitutes the column name into the subquery; e.g. "CONTA" yields the CONTA of the cheque with
// the lowest CHEQORD for that order, and an order with no cheque gives SQL NULL in that column.
QString primeiroCheque(const char* coluna) { return QString::fromLatin1(kPrimeiroCheque).arg(QLatin1String(coluna)); }

// The records of the payments of the period (parameters INI and FIM).
template <typename Linha, typename Leitor>
QList<Linha> pagamentos(Conexao* conexao, const QString& sql, const QDate& inicio, const QDate& fim, Leitor le)
{
    // The text is set before ParamByName because both parameters are looked up by the names the
    // SQL declares; the forward-only query is then read by LinhasDaConsulta through the row reader
    // le.
    Consulta q(conexao);
    q.Unidirecional = true;
    q.setSQL(sql);
    q.ParamByName(QStringLiteral("INI")).setAsDate(inicio);
    q.ParamByName(QStringLiteral("FIM")).setAsDate(fim);
    return LinhasDaConsulta<Linha>(q, le);
}

// Every detail field made here is 4 high with 7-point text; the mask is empty and the alignment
// left unless given.
Componente& campo(Banda& b, const QString& nome, const QString& campoDados, double x, double y, double larg,
                  const QString& mascara = QString(), Alinhamento al = Alinhamento::Esquerda)
{
    Componente& c = b.adicionaCampo(nome, campoDados, x, y, larg, 4, mascara);
    c.fonte.tamanho = 7;
    c.alinhamento = al;
    return c;
}

// Draws a rule across the full width and puts the bold TOTAL GERAL label in the 58 units that end
// 2 before the value column, with the total itself in that column; the band height of 6 matches
// the 6 both callers pass to MontaFechamento.
void totalGeral(Banda& s, Dinheiro total, double largura, double xValor, double wValor)
{
    s.adicionaLinha(QStringLiteral("linTotal"), 0, 0.5, largura);
    s.adicionaRotulo(QStringLiteral("lblTotalGeral"), xValor - 60, 1.5, 58, 4, QStringLiteral("TOTAL GERAL")).fonte.negrito =
        true;
    TotalDaColuna(s, QStringLiteral("lblTotal"), total, xValor, 1.5, wValor);
    s.altura = 6;
}

} // namespace

QList<PagamentoEmpenho> AnexoXII::calcula(Conexao* conexao, const QDate& inicio, const QDate& fim)
{
    const QString sql = QStringLiteral("SELECT EXTRACT(DAY FROM V.DTPAG) DIA, V.NEMPG, P.DATAE, D.CATEC, D.PROJATIV, "
                                       "P.VENCI, V.DTPAG, V.CODIF, F.NOME, V.VAPAG, P.SUBEM, P.PROC, ")
        + primeiroCheque("CONTA")
        + QStringLiteral(" CONTA FROM VIEWVAPAG_ORDPG(:INI, :FIM) V "
                         "INNER JOIN DESPES P ON P.PKEMP = V.PKEMP "
                         "INNER JOIN DESDIS D ON D.FICHA = V.FICHA "
                         "INNER JOIN DESFOR F ON F.CODIF = V.CODIF "
                         "ORDER BY 1, 2");
    // Indices follow the select list: PROC is column 11 and CONTA column 12, so adding or moving a
    // selected column shifts every later index here.
    return pagamentos<PagamentoEmpenho>(conexao, sql, inicio, fim, [](const Consulta& q) {
        PagamentoEmpenho p;
        p.dia = q.Fields(0).AsInteger();
        p.nempg = q.Fields(1).AsInteger();
        p.datae = q.Fields(2).AsDate();
        p.catec = q.Fields(3).AsString();
        p.projativ = q.Fields(4).AsString();
        p.venci = q.Fields(5).AsDate();
        p.dtpag = q.Fields(6).AsDate();
        p.codif = q.Fields(7).AsInteger();
        p.nome = q.Fields(8).AsString();
        p.vapag = q.Fields(9).AsDinheiro();
        p.proc = q.Fields(11).AsString();
        p.conta = q.Fields(12).AsString();
        return p;
    });
}

QList<PagamentoOrdem> AnexoXIII::calcula(Conexao* conexao, const QDate& inicio, const QDate& fim)
{
    // Only the first 250 characters of the order's PRODU are fetched, cast to VARCHAR; the
    // creditor comes from the order's CODIF, not from the payment row's as in TC-12.
    const QString sql =
        QStringLiteral("SELECT V.DTPAG, V.VAPAG, CAST(SUBSTRING(O.PRODU FROM 1 FOR 250) AS VARCHAR(250)) "
                       "PRODU, F.NOME, V.ORDPG, ")
        + primeiroCheque("CONTA") + QStringLiteral(" CONTA, ") + primeiroCheque("CHEQN")
        + QStringLiteral(" CHEQN FROM VIEWVAPAG_ORDPG(:INI, :FIM) V "
                         "INNER JOIN ORDPAG O ON O.ORDPG = V.ORDPG "
                         "INNER JOIN DESFOR F ON F.CODIF = O.CODIF "
                         "ORDER BY 1, 5, 6");
    return pagamentos<PagamentoOrdem>(conexao, sql, inicio, fim, [](const Consulta& q) {
        PagamentoOrdem p;
        p.dtpag = q.Fields(0).AsDate();
        p.vapag = q.Fields(1).AsDinheiro();
        p.produ = q.Fields(2).AsString();
        p.nome = q.Fields(3).AsString();
        p.ordpg = q.Fields(4).AsInteger();
        p.conta = q.Fields(5).AsString();
        p.cheqn = q.Fields(6).AsString();
        return p;
    });
}

std::unique_ptr<Relatorio> CriaRelatorioAnexoXII(const QList<PagamentoEmpenho>& linhas)
{
    auto r = NovoRelatorioAnexo(QStringLiteral("FrmAnexo_XII"), QStringLiteral("ANEXO TC-12"),
                                QStringLiteral("RELAÇÃO DOS PAGAMENTOS EFETUADOS NO MÊS"), Orientacao::Paisagem);
    const double largura = r->larguraUtil();
    const double y = r->cabecalhoPagina.altura;
    // Columns: day, process, commitment (number, date, element, action),
    // resource, liquidation, payment, creditor, amount.
    const double xs[] = {0, 10, 32, 46, 64, 90, 110, 130, 150, 0};
    // The value column is the last 30 units of the usable width, and the creditor runs from 170 to
    // 2 short of it; e.g. a width of 280 puts the value at 250–280 and the creditor at 170–248.
    const double wValor = 30;
    const double xValor = largura - wValor;
    const double xNome = 170;
    // Titles use two rows: single headings sit at y + 3, split ones have their upper word at y + 1
    // and the lower at y + 5. "E M P E N H O" spans 78 units from xs[2], over the four commitment
    // columns from 32 to 110; the liquidation column is bound to VENCI.
    MontaTitulosAnexo(
        *r, y,
        {{QStringLiteral("lblDia"), QStringLiteral("DIA"), xs[0], y + 3, 9},
         {QStringLiteral("lblProcesso"), QStringLiteral("PROCESSO"), xs[1], y + 3, 21},
         {QStringLiteral("lblEmpenho"), QStringLiteral("E M P E N H O"), xs[2], y + 1, 78},
         {QStringLiteral("lblNo"), QStringLiteral("No."), xs[2], y + 5, 14},
         {QStringLiteral("lblData"), QStringLiteral("Data"), xs[3], y + 5, 18},
         {QStringLiteral("lblElemento"), QStringLiteral("Elem.Desp."), xs[4], y + 5, 26},
         {QStringLiteral("lblProjAtiv"), QStringLiteral("Proj./Ativ."), xs[5], y + 5, 20},
         {QStringLiteral("lblFonte"), QStringLiteral("Fonte dos"), xs[6], y + 1, 20},
         {QStringLiteral("lblRecursos"), QStringLiteral("Recursos"), xs[6], y + 5, 20},
         {QStringLiteral("lblDataLiq"), QStringLiteral("Data"), xs[7], y + 1, 20},
         {QStringLiteral("lblLiquidacao"), QStringLiteral("Liquidação"), xs[7], y + 5, 20},
         {QStringLiteral("lblDataPag"), QStringLiteral("Data"), xs[8], y + 1, 20},
         {QStringLiteral("lblPagamento"), QStringLiteral("Pagamento"), xs[8], y + 5, 20},
         {QStringLiteral("lblCredor"), QStringLiteral("CREDOR"), xNome, y + 3, xValor - xNome - 2,
          Alinhamento::Esquerda},
         {QStringLiteral("lblValor"), QStringLiteral("VALOR (R$)"), xValor, y + 3, wValor, Alinhamento::Direita}});

    // These column names are the data fields the campo calls below bind to, so a rename must be
    // made in both places.
    auto tabela = std::make_shared<TabelaMemoria>(
        QStringList{QStringLiteral("DIA"), QStringLiteral("PROC"), QStringLiteral("NEMPG"), QStringLiteral("DATAE"),
                    QStringLiteral("CATEC"), QStringLiteral("PROJATIV"), QStringLiteral("CONTA"),
                    QStringLiteral("VENCI"), QStringLiteral("DTPAG"), QStringLiteral("NOME"), QStringLiteral("VAPAG")});
    Dinheiro total;
    for (const PagamentoEmpenho& p : linhas) {
        // An invalid VENCI is stored as a null QVariant instead of an invalid date.
        tabela->adicionaLinha({p.dia, p.proc, p.nempg, p.datae, p.catec, p.projativ, p.conta,
                               p.venci.isValid() ? QVariant(p.venci) : QVariant(), p.dtpag, p.nome,
                               ValorRelatorio(p.vapag)});
        // The grand total is summed here from the Dinheiro amounts and handed to totalGeral,
        // rather than computed by the report.
        total += p.vapag;
    }
    r->defineDados(tabela);
    Banda& d = r->detalhe;
    // A band height of 4.2 over fields 4 high leaves 0.2 between rows.
    d.altura = 4.2;
    campo(d, QStringLiteral("dbDIA"), QStringLiteral("DIA"), xs[0], 0, 9, QStringLiteral("00"), Alinhamento::Centro);
    campo(d, QStringLiteral("dbPROC"), QStringLiteral("PROC"), xs[1], 0, 21);
    campo(d, QStringLiteral("dbNEMPG"), QStringLiteral("NEMPG"), xs[2], 0, 13, QString(), Alinhamento::Direita);
    campo(d, QStringLiteral("dbDATAE"), QStringLiteral("DATAE"), xs[3], 0, 18, QString(), Alinhamento::Centro);
    campo(d, QStringLiteral("dbCATEC"), QStringLiteral("CATEC"), xs[4], 0, 26);
    campo(d, QStringLiteral("dbPROJATIV"), QStringLiteral("PROJATIV"), xs[5], 0, 20, QString(), Alinhamento::Centro);
    campo(d, QStringLiteral("dbCONTA"), QStringLiteral("CONTA"), xs[6], 0, 20, QString(), Alinhamento::Centro);
    campo(d, QStringLiteral("dbVENCI"), QStringLiteral("VENCI"), xs[7], 0, 20, QString(), Alinhamento::Centro);
    campo(d, QStringLiteral("dbDTPAG"), QStringLiteral("DTPAG"), xs[8], 0, 20, QString(), Alinhamento::Centro);
    campo(d, QStringLiteral("dbNOME"), QStringLiteral("NOME"), xNome, 0, xValor - xNome - 2);
    campo(d, QStringLiteral("dbVAPAG"), QStringLiteral("VAPAG"), xValor, 0, wValor, MascaraValor, Alinhamento::Direita);

    totalGeral(r->sumario, total, largura, xValor, wValor);
    MontaFechamento(r->sumario, 6, largura);
    QuebraNomes(*r, {QStringLiteral("dbNOME")});
    EncolheTextos(*r, {QStringLiteral("dbPROC")});
    return r;
}

std::unique_ptr<Relatorio> CriaRelatorioAnexoXIII(const QList<PagamentoOrdem>& linhas)
{
    auto r = NovoRelatorioAnexo(QStringLiteral("FrmAnexo_XIII"), QStringLiteral("ANEXO TC-13"),
                                QStringLiteral("RELAÇÃO DOS PAGAMENTOS EFETUADOS NO MÊS"), Orientacao::Paisagem);
    const double largura = r->larguraUtil();
    const double y = r->cabecalhoPagina.altura;
    const double wValor = 30;
    const double xValor = largura - wValor;
    const double xObjeto = 50, wObjeto = 120;
    const double xNome = xObjeto + wObjeto + 2;
    MontaTitulosAnexo(
        *r, y,
        {{QStringLiteral("lblDia"), QStringLiteral("DIA"), 0, y + 3, 18},
         {QStringLiteral("lblOrdem"), QStringLiteral("No. Processo/ Ordem Pg"), 20, y + 1, 30},
         {QStringLiteral("lblContaCheque"), QStringLiteral("Conta / Cheque"), 20, y + 5, 30},
         {QStringLiteral("lblObjeto"), QStringLiteral("O B J E T O"), xObjeto, y + 3, wObjeto},
         {QStringLiteral("lblCredor"), QStringLiteral("CREDOR"), xNome, y + 3, xValor - xNome - 2,
          Alinhamento::Esquerda},
         {QStringLiteral("lblValor"), QStringLiteral("VALOR (R$)"), xValor, y + 3, wValor, Alinhamento::Direita}});

    auto tabela = std::make_shared<TabelaMemoria>(
        QStringList{QStringLiteral("DTPAG"), QStringLiteral("ORDPG"), QStringLiteral("CONTA"), QStringLiteral("CHEQN"),
                    QStringLiteral("PRODU"), QStringLiteral("NOME"), QStringLiteral("VAPAG")});
    Dinheiro total;
    for (const PagamentoOrdem& p : linhas) {
        tabela->adicionaLinha({p.dtpag, p.ordpg, p.conta, p.cheqn, p.produ, p.nome, ValorRelatorio(p.vapag)});
        total += p.vapag;
    }
    r->defineDados(tabela);
    Banda& d = r->detalhe;
    // Height 9 holds two rows: the order number on top at x 20, and below it at y 4 the account
    // (20–35) and cheque number (36–50), matching the two-line heading.
    d.altura = 9;
    campo(d, QStringLiteral("dbDTPAG"), QStringLiteral("DTPAG"), 0, 0, 18, QString(), Alinhamento::Centro);
    campo(d, QStringLiteral("dbORDPG"), QStringLiteral("ORDPG"), 20, 0, 30, QString(), Alinhamento::Centro);
    campo(d, QStringLiteral("dbCONTA"), QStringLiteral("CONTA"), 20, 4, 15, QString(), Alinhamento::Direita);
    campo(d, QStringLiteral("dbCHEQN"), QStringLiteral("CHEQN"), 36, 4, 14);
    // The memo is bound to PRODU after it is created, wraps and may stretch, so an object of up to
    // 250 characters can take more lines than the 4 it starts with.
    Componente& objeto = d.adicionaMemo(QStringLiteral("dbPRODU"), xObjeto, 0, wObjeto, 4);
    objeto.campo = QStringLiteral("PRODU");
    objeto.quebraLinha = true;
    objeto.estica = true;
    objeto.fonte.tamanho = 7;
    campo(d, QStringLiteral("dbNOME"), QStringLiteral("NOME"), xNome, 0, xValor - xNome - 2);
    campo(d, QStringLiteral("dbVAPAG"), QStringLiteral("VAPAG"), xValor, 0, wValor, MascaraValor, Alinhamento::Direita);

    totalGeral(r->sumario, total, largura, xValor, wValor);
    MontaFechamento(r->sumario, 6, largura);
    QuebraNomes(*r, {QStringLiteral("dbNOME")});
    EncolheTextos(*r, {QStringLiteral("dbCONTA"), QStringLiteral("dbCHEQN"), QStringLiteral("lblOrdem")});
    QuebraNomes(*r, {QStringLiteral("dbCHEQN")});   // twenty digits: smaller, then on two lines
    return r;
}

TFrmAnexo_XII::TFrmAnexo_XII(const Sessao& sessao, QWidget* parent)
    : TFormExecucao(sessao, QStringLiteral("FrmAnexo_XII"), parent)
{
}

void TFrmAnexo_XII::SpeedButton1Click()
{
    // PreencheFechamento runs before the Layout check, so both paths get the client's closing; in
    // layout mode an empty template folder leaves nothing more to do.
    const ClienteRelatorio cliente = ClienteRelatorio::le(conexao());
    auto r = CriaRelatorioAnexoXII(AnexoXII::calcula(conexao(), DataDoPeriodo(DTAINICIO), DataDoPeriodo(DTAFIM)));
    PreencheFechamento(*r, cliente);
    if (Layout) {
        const QString pasta = PastaModelos();
        if (!pasta.isEmpty())
            r->aplicaModelo(pasta, objectName());
        return;
    }
    // The month reference comes from the same two period controls used for the query.
    VisualizaRelatorio(*r, objectName(), cliente, MesRefPeriodo(DTAINICIO, DTAFIM));
}

TFrmAnexo_XIII::TFrmAnexo_XIII(const Sessao& sessao, QWidget* parent)
    : TFormExecucao(sessao, QStringLiteral("FrmAnexo_XIII"), parent)
{
}

void TFrmAnexo_XIII::SpeedButton1Click()
{
    // Same sequence as TC-12 but with no layout mode, so it always previews.
    const ClienteRelatorio cliente = ClienteRelatorio::le(conexao());
    auto r = CriaRelatorioAnexoXIII(
        AnexoXIII::calcula(conexao(), DataDoPeriodo(DTAINICIO), DataDoPeriodo(DTAFIM)));
    PreencheFechamento(*r, cliente);
    VisualizaRelatorio(*r, objectName(), cliente, MesRefPeriodo(DTAINICIO, DTAFIM));
}

} // namespace vivez
