/*
 * Supplies the three regional tables. TabelaI and TabelaII query the commitments up to the month's
 * end into plain row lists. TabelaIII keeps the bidding-process list as an XML file that the user
 * edits. Each CriaRelatorioTabela function lays its rows out on letter paper under a heading and
 * two-line column titles built by cabecalhoTabela. The dialogs derive from TTabelaRegional, which
 * builds the title, the optional note and the button row. Each print click reads the client,
 * derives the period from Tag and the client's year, builds the report and shows it through
 * imprime.
 */
#include "reports/Tabelas.h"

#include "data/Configuracao.h"
#include "data/Conexao.h"
#include "platform/DataSetModel.h"
#include "platform/Excecao.h"
#include "platform/Mensagens.h"
#include "text/UFuncoesGerais.h"
#include "text/UFuncoesTexto.h"
#include "ui/RotinasTela.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>
#include <utility>

namespace vivez {

namespace {
const QString TituloAplicacao = QStringLiteral("VIV-EZ");
}

QDate FimPeriodoRegional(int mes, int ano)
{
    return MesCalendario(mes, ano).fim;
}

QString MesRefRegional(int mes, int ano)
{
    // The month is padded to two digits before the slash, so month 11 of a year keeps both digits
    // and month 3 gains a leading zero.
    return DigitosZerosEsquerda(QString::number(mes), 2) + QLatin1Char('/') + QString::number(ano);
}

// ---- table 1 -----------------------------------------------------------------

QString TabelaI::endereco(const QString& ender, const QString& compl_, const QString& cidade, const QString& uf,
                          const QString& cep)
{
    // Each optional part is appended only when it has non-blank text, though it is appended
    // untrimmed. City and UF are joined by a slash, so "Rua A", "", "Recife", "PE", "50000-000"
    // gives "Rua A - Recife - PE" with "/PE" in place of " - PE": "Rua A - Recife/PE - 50000-000".
    // A blank city with a UF yields "Rua A/PE".
    QString t = ender;
    if (!compl_.trimmed().isEmpty())
        t += QStringLiteral(" - ") + compl_;
    if (!cidade.trimmed().isEmpty())
        t += QStringLiteral(" - ") + cidade;
    if (!uf.trimmed().isEmpty())
        t += QLatin1Char('/') + uf;
    if (!cep.trimmed().isEmpty())
        t += QStringLiteral(" - ") + cep;
    return t;
}

QString TabelaI::licitacao(const QString& licit, const QString& numlic)
{
    // Only the exact text DISPENSA prints "não há". Any other kind is joined to the process number
    // with one space, even when that number is empty.
    if (licit == QLatin1String("DISPENSA"))
        return QStringLiteral("não há");
    return licit + QLatin1Char(' ') + numlic;
}

QList<LinhaTabelaI> TabelaI::calcula(Conexao* conexao, const QDate& fim)
{
    Consulta q(conexao);
    q.Unidirecional = true;
    // DISTINCT runs over the supplier and bidding columns together, so a supplier with two
    // biddings yields two rows. The LEFT JOIN keeps commitments whose supplier is missing from
    // DESFOR, with null supplier columns. Only elements starting with 3 and dated up to fim count.
    q.setSQL(QStringLiteral("SELECT DISTINCT B.NOME, B.ENDER, B.COMPL, B.CEPCI, B.UF, B.CEP, B.INSMF, "
                            "A.LICIT, A.PROCLIC AS NUMLIC FROM DESPES A LEFT JOIN DESFOR B ON B.CODIF = A.CODIF "
                            "WHERE A.DATAE <= :DATA AND A.ELEMENTO LIKE '3%' ORDER BY B.NOME"));
    q.ParamByName(QStringLiteral("DATA")).setAsDate(fim);
    q.Open();
    QList<LinhaTabelaI> r;
    for (q.First(); !q.Eof(); q.Next()) {
        // Columns are read by position, so the select list order must stay NOME, ENDER, COMPL,
        // CEPCI, UF, CEP, INSMF, LICIT, NUMLIC. CEPCI fills the city argument of endereco.
        auto t = [&q](int i) { return q.Fields(i).AsString(); };
        r << LinhaTabelaI{t(0), endereco(t(1), t(2), t(3), t(4), t(5)), t(6), licitacao(t(7), t(8))};
    }
    return r;
}

namespace {

// Every detail field and memo uses 8-point text; the other font settings keep FonteTexto's
// defaults.
FonteTexto fonteDetalhe()
{
    FonteTexto f;
    f.tamanho = 8;
    return f;
}

Componente& campo(Banda& b, const QString& nome, const QString& campo, double x, double larg,
                  const QString& mascara = QString())
{
    // Every field sits at y 0.5 with height 4 inside the 5-high detail band set by
    // cabecalhoTabela. A non-empty mask marks an amount, which is then right-aligned.
    Componente& c = b.adicionaCampo(nome, campo, x, 0.5, larg, 4, mascara);
    c.fonte = fonteDetalhe();
    if (!mascara.isEmpty())
        c.alinhamento = Alinhamento::Direita;
    return c;
}

Componente& memo(Banda& b, const QString& nome, const QString& campoMemo, double x, double larg)
{
    // Uses the same box as campo, but as a memo bound through its campo property, so that long
    // text wraps within the column. No mask or alignment is set.
    Componente& c = b.adicionaMemo(nome, x, 0.5, larg, 4);
    c.campo = campoMemo;
    c.fonte = fonteDetalhe();
    return c;
}

// The heading, the column titles (two lines each) and a rule under them.
void cabecalhoTabela(Relatorio& r, const QString& titulo, const QList<TituloColuna>& titulos)
{
    // The y returned for the heading becomes the base of everything below it. Each title moves
    // down by y + 1, the rule sits at y + 10 and the band ends at y + 11. With y = 20, a title at
    // 4 lands at 25 and the rule at 30.
    const double y = MontaCabecalhoAnexo(r, titulo, QString());
    // Works on a copy, so the caller's list keeps its relative y values.
    QList<TituloColuna> t = titulos;
    for (TituloColuna& c : t)
        c.y += y + 1;
    MontaTitulos(r.cabecalhoPagina, t);
    r.cabecalhoPagina.adicionaLinha(QStringLiteral("linTitulos"), 0, y + 10, r.larguraUtil());
    r.cabecalhoPagina.altura = y + 11;
    // Detail rows are 5 high, which leaves 0.5 above the 4-high fields placed by campo and memo.
    r.detalhe.altura = 5;
}

} // namespace

std::unique_ptr<Relatorio> CriaRelatorioTabelaI(const QList<LinhaTabelaI>& linhas)
{
    auto r = std::make_unique<Relatorio>(QStringLiteral("Tabela_I"));
    r->tituloJanela = QStringLiteral("Tabela I");
    r->papel = Papel::Carta;
    r->orientacao = Orientacao::Paisagem;
    const double l = r->larguraUtil();
    const double wNome = 75, wDoc = 35, wLic = 50;
    // The address takes what remains after the fixed 75, 35 and 50 and three gaps of 2. With a
    // usable width of 250 it gets 250 − 160 − 6 = 84 and starts at 77, which puts the document
    // column at 163 and the process column at 200.
    const double wEnd = l - wNome - wDoc - wLic - 6;
    const double xEnd = wNome + 2, xDoc = xEnd + wEnd + 2, xLic = xDoc + wDoc + 2;
    // The name, address and document titles sit at y 2, between the two-line process title at 0
    // and 4.
    cabecalhoTabela(*r, QStringLiteral("TABELA 1 - INFORMAÇÕES GERAIS"),
                    {{QStringLiteral("lblNome"), QStringLiteral("Razão Social"), 0, 2, wNome, Alinhamento::Esquerda},
                     {QStringLiteral("lblEndereco"), QStringLiteral("Endereço Completo"), xEnd, 2, wEnd,
                      Alinhamento::Esquerda},
                     {QStringLiteral("lblDoc"), QStringLiteral("CNPJ / CGC / CPF"), xDoc, 2, wDoc, Alinhamento::Esquerda},
                     {QStringLiteral("lblProcesso"), QStringLiteral("Nº do Processo"), xLic, 0, wLic,
                      Alinhamento::Esquerda},
                     {QStringLiteral("lblOrigem"), QStringLiteral("Licitatório de Origem"), xLic, 4, wLic,
                      Alinhamento::Esquerda}});
    // These column names must match the bindings given to memo and campo below. The order of the
    // values passed to adicionaLinha follows this list.
    auto t = std::make_shared<TabelaMemoria>(QStringList{QStringLiteral("NOME"), QStringLiteral("cpEndereco"),
                                                         QStringLiteral("INSMF"), QStringLiteral("cpLicitacao")});
    for (const LinhaTabelaI& x : linhas)
        t->adicionaLinha({x.nome, x.endereco, x.insmf, x.licitacao});
    r->defineDados(t);
    // A long name or bidding wraps within its column, as the address does.
    memo(r->detalhe, QStringLiteral("dbNOME"), QStringLiteral("NOME"), 0, wNome);
    memo(r->detalhe, QStringLiteral("cpEndereco"), QStringLiteral("cpEndereco"), xEnd, wEnd);
    // INSMF is bound with campo rather than memo, so it stays on one line while the other three
    // columns wrap.
    campo(r->detalhe, QStringLiteral("dbINSMF"), QStringLiteral("INSMF"), xDoc, wDoc);
    memo(r->detalhe, QStringLiteral("cpLicitacao"), QStringLiteral("cpLicitacao"), xLic, wLic);
    return r;
}

// ---- table 2 -----------------------------------------------------------------

QList<LinhaTabelaII> TabelaII::calcula(Conexao* conexao, const QDate& fim)
{
    // The commitment numbers of every supplier, read once; the list is whole,
    // however long.
    QHash<int, QStringList> numeros;
    {
        // The block ends this query before the second one, also named q, is declared on the same
        // connection.
        Consulta q(conexao);
        q.Unidirecional = true;
        // DISTINCT with ORDER BY CODIF, NEMPG lists each supplier's commitment numbers once, in
        // the order the database sorts them, ready to be joined per supplier.
        q.setSQL(QStringLiteral("SELECT DISTINCT A.CODIF, A.NEMPG FROM DESPES A WHERE A.DATAE <= :DATA "
                                "AND A.ELEMENTO LIKE '3%' ORDER BY A.CODIF, A.NEMPG"));
        q.ParamByName(QStringLiteral("DATA")).setAsDate(fim);
        q.Open();
        // Groups by supplier code: supplier 7 with commitments 10 and 12 maps to the list "10",
        // "12".
        for (q.First(); !q.Eof(); q.Next())
            numeros[q.Fields(0).AsInteger()] << q.Fields(1).AsString();
    }
    Consulta q(conexao);
    q.Unidirecional = true;
    // CALCULA_SITUACAO(:DATA) is read as a table, and each supplier's totals are split into
    // stages. For example, VADEM 100, VALIQ 70 and VAPAG 40 give committed-not-liquidated 30,
    // liquidated-not-paid 30 and paid 40, which add back to 100. Rows are grouped by code and name
    // and ordered by name.
    q.setSQL(QStringLiteral("SELECT A.CODIF, DESFOR.NOME, (SUM(A.VADEM) - SUM(A.VALIQ)) EMPENHADO, "
                            "(SUM(A.VALIQ) - SUM(A.VAPAG)) LIQUIDADO, SUM(A.VAPAG) PAGO "
                            "FROM CALCULA_SITUACAO(:DATA) A LEFT JOIN DESFOR ON DESFOR.CODIF = A.CODIF "
                            "WHERE A.ELEMENTO LIKE '3%' GROUP BY A.CODIF, DESFOR.NOME ORDER BY DESFOR.NOME"));
    q.ParamByName(QStringLiteral("DATA")).setAsDate(fim);
    q.Open();
    QList<LinhaTabelaII> r;
    for (q.First(); !q.Eof(); q.Next()) {
        LinhaTabelaII l;
        l.codif = q.Fields(0).AsInteger();
        l.nome = q.Fields(1).AsString();
        // QHash::value returns an empty list for a supplier without numbers, without inserting it,
        // so lista becomes an empty string.
        l.lista = numeros.value(l.codif).join(QStringLiteral(", "));
        // Columns are again read by position: 2, 3 and 4 are EMPENHADO, LIQUIDADO and PAGO as
        // named in the select.
        l.empenhado = q.Fields(2).AsDinheiro();
        l.liquidado = q.Fields(3).AsDinheiro();
        l.pago = q.Fields(4).AsDinheiro();
        r << l;
    }
    return r;
}

std::unique_ptr<Relatorio> CriaRelatorioTabelaII(const QList<LinhaTabelaII>& linhas)
{
    auto r = std::make_unique<Relatorio>(QStringLiteral("Tabela_II"));
    r->tituloJanela = QStringLiteral("Tabela II");
    r->papel = Papel::Carta;
    const double l = r->larguraUtil();
    const double wNome = 55, wValor = 26;
    // There are three amount columns of 26, with gaps of 2 after the name and after the list and 1
    // between amounts; the list takes the rest. With a usable width of 190 it gets 190 − 55 − 78 −
    // 6 = 51.
    const double wLista = l - wNome - 3 * wValor - 6;
    const double xLista = wNome + 2, xV = xLista + wLista + 2;
    cabecalhoTabela(*r, QStringLiteral("TABELA 2 - RELATÓRIO DE EMPENHOS"),
                    {{QStringLiteral("lblNome"), QStringLiteral("Razão Social"), 0, 2, wNome, Alinhamento::Esquerda},
                     {QStringLiteral("lblLista1"), QStringLiteral("Listagem com o Número dos "), xLista, 0, wLista,
                      Alinhamento::Esquerda},
                     {QStringLiteral("lblLista2"), QStringLiteral("Empenhos"), xLista, 4, wLista, Alinhamento::Esquerda},
                     {QStringLiteral("lblEmpenhado"), QStringLiteral("Valor Total Empenhado"), xV, 2, wValor,
                      Alinhamento::Direita},
                     {QStringLiteral("lblLiquidado"), QStringLiteral("Valor Total Liquidado"), xV + wValor + 1, 2,
                      wValor, Alinhamento::Direita},
                     {QStringLiteral("lblPago"), QStringLiteral("Valor Total Pago"), xV + 2 * (wValor + 1), 2, wValor,
                      Alinhamento::Direita}});
    // These three labels exist only after cabecalhoTabela has created them, so this lookup by name
    // must follow that call. They are then set to 6.5 points.
    for (const char* n : {"lblEmpenhado", "lblLiquidado", "lblPago"})
        r->componente(QLatin1String(n))->fonte.tamanho = 6.5;
    auto t = std::make_shared<TabelaMemoria>(QStringList{QStringLiteral("NOME"), QStringLiteral("LISTA"),
                                                         QStringLiteral("EMPENHADO"), QStringLiteral("LIQUIDADO"),
                                                         QStringLiteral("PAGO")});
    for (const LinhaTabelaII& x : linhas)
        t->adicionaLinha({x.nome, x.lista, ValorRelatorio(x.empenhado), ValorRelatorio(x.liquidado),
                          ValorRelatorio(x.pago)});
    r->defineDados(t);
    memo(r->detalhe, QStringLiteral("dbNOME"), QStringLiteral("NOME"), 0, wNome);
    memo(r->detalhe, QStringLiteral("dbLISTA"), QStringLiteral("LISTA"), xLista, wLista);
    campo(r->detalhe, QStringLiteral("dbEMPENHADO"), QStringLiteral("EMPENHADO"), xV, wValor, MascaraValor);
    campo(r->detalhe, QStringLiteral("dbLIQUIDADO"), QStringLiteral("LIQUIDADO"), xV + wValor + 1, wValor, MascaraValor);
    campo(r->detalhe, QStringLiteral("dbPAGO"), QStringLiteral("PAGO"), xV + 2 * (wValor + 1), wValor, MascaraValor);
    return r;
}

// ---- table 3 -----------------------------------------------------------------

QString TabelaIII::caminho()
{
    // The file name is appended to the folder returned for code "D" with no separator added here.
    return CaminhoPorCodigo(QStringLiteral("D")) + nomeArquivo();
}

QString TabelaIII::textoAlteradaPorOutro()
{
    return QStringLiteral("Outro usuário alterou a lista de processos licitatórios depois que ela foi aberta nesta "
                          "tela. Para não apagar as alterações dele, nada foi gravado; o que você digitou continua "
                          "na tela.\n\nFeche e abra de novo a Tabela III para ver a lista atual e então digite "
                          "outra vez as suas alterações.");
}

void TabelaIII::defineCampos(ClientDataSet& cds)
{
    cds.ClearFields();
    // Process and modality are fixed-width 256-character texts; participants and winners are memos
    // without a fixed length.
    cds.AddField(QStringLiteral("PROCESSO"), FieldType::FixedChar, 256).SetDisplayLabel(QStringLiteral("Nº do Processo"));
    cds.AddField(QStringLiteral("MODALIDADE"), FieldType::FixedChar, 256)
        .SetDisplayLabel(QStringLiteral("Modalidade da Lic."));
    cds.AddField(QStringLiteral("PARTICIPANTES"), FieldType::Memo)
        .SetDisplayLabel(QStringLiteral("Empresas Participantes (F2)"));
    cds.AddField(QStringLiteral("VENCEDORA"), FieldType::Memo)
        .SetDisplayLabel(QStringLiteral("Empresa(s) Vencedora (s) (F2)"));
    // amounts in reais and centavos
    for (const auto& [nome, titulo] : {std::pair{"INICIAL", "Valor Contrato Inicial"},
                                       std::pair{"ADITIVOS", "Valor de Termos Aditivos"}}) {
        Field& f = cds.AddField(QLatin1String(nome), FieldType::Currency);
        f.SetDisplayLabel(QString::fromUtf8(titulo));
        f.SetCasasDecimais(2);
    }
}

void TabelaIII::abre(ClientDataSet& cds, const QString& arquivo)
{
    // The fields are declared every time, so that their titles and rules
    // hold for the rows read from the file as well.
    cds.Close();
    defineCampos(cds);
    if (QFileInfo::exists(arquivo)) {
        cds.LoadFromFile(arquivo);
    } else {
        cds.CreateDataSet();
        try {
            // When the file is missing, the empty set is saved at once, so that later saves have a
            // file to compare against. If another user created the file between the exists check
            // and this save, ErroArquivoAlterado is raised and that user's file is loaded instead
            // of the empty set.
            cds.SalvaSeInalterado(arquivo, DataPacketFormat::XML);
        } catch (const ErroArquivoAlterado&) {
            cds.LoadFromFile(arquivo); // another user created it meanwhile
        }
    }
    // Rows are ordered by PROCESSO for both the grid and the print, whether the list was loaded or
    // just created.
    cds.SetIndexFieldNames(QStringLiteral("PROCESSO"));
}

void TabelaIII::salva(ClientDataSet& cds, const QString& arquivo)
{
    // The order matters here. The change log is merged only after SalvaSeInalterado returns. If it
    // throws, the merge is skipped and the pending changes stay with the rows.
    cds.CheckBrowseMode();
    cds.SalvaSeInalterado(arquivo, DataPacketFormat::XML);
    cds.MergeChangeLog();
}

std::unique_ptr<Relatorio> CriaRelatorioTabelaIII(const ClientDataSet& cds)
{
    auto r = std::make_unique<Relatorio>(QStringLiteral("Tabela_III"));
    r->tituloJanela = QStringLiteral("Tabela III");
    r->papel = Papel::Carta;
    r->orientacao = Orientacao::Paisagem;
    const double l = r->larguraUtil();
    const double wProc = 28, wMod = 35, wValor = 28;
    // The two company columns share equally what is left after process, modality, two amounts and
    // five gaps of 2. With a usable width of 250 each gets (250 − 28 − 35 − 56 − 10) / 2 = 60.5.
    const double wEmp = (l - wProc - wMod - 2 * wValor - 10) / 2;
    const double xMod = wProc + 2, xPart = xMod + wMod + 2, xVenc = xPart + wEmp + 2, xIni = xVenc + wEmp + 2,
                 xAdi = xIni + wValor + 2;
    // Builds a two-line title for one column: labels named with suffixes 1 and 2 at y 0 and 4,
    // both with the same x, width and alignment.
    auto dois = [](const char* nome, const char* a, const char* b, double x, double w,
                   Alinhamento al = Alinhamento::Esquerda) {
        return QList<TituloColuna>{
            {QLatin1String(nome) + QLatin1Char('1'), QString::fromUtf8(a), x, 0, w, al},
            {QLatin1String(nome) + QLatin1Char('2'), QString::fromUtf8(b), x, 4, w, al}};
    };
    QList<TituloColuna> titulos;
    titulos << dois("lblProcesso", "Nº do", "Processo", 0, wProc) << dois("lblModalidade", "Modalidade", "da Licitação", xMod, wMod)
            << dois("lblParticipantes", "Empresas", "Participantes", xPart, wEmp)
            << dois("lblVencedora", "Empresa (s)", "Vencedora (s)", xVenc, wEmp)
            << dois("lblInicial", "Valor do Contrato", "Inicial", xIni, wValor, Alinhamento::Direita)
            << dois("lblAditivos", "Valor de Termos", "Aditivos", xAdi, wValor, Alinhamento::Direita);
    cabecalhoTabela(*r, QStringLiteral("TABELA 3 - PROCESSO LICITATÓRIO"), titulos);
    r->defineDados(cds);
    // Process and modality are memos too, so that their 256-character texts can wrap within narrow
    // columns.
    memo(r->detalhe, QStringLiteral("dbPROCESSO"), QStringLiteral("PROCESSO"), 0, wProc);
    memo(r->detalhe, QStringLiteral("dbMODALIDADE"), QStringLiteral("MODALIDADE"), xMod, wMod);
    memo(r->detalhe, QStringLiteral("dbPARTICIPANTES"), QStringLiteral("PARTICIPANTES"), xPart, wEmp);
    memo(r->detalhe, QStringLiteral("dbVENCEDORA"), QStringLiteral("VENCEDORA"), xVenc, wEmp);
    campo(r->detalhe, QStringLiteral("dbINICIAL"), QStringLiteral("INICIAL"), xIni, wValor, MascaraValor);
    campo(r->detalhe, QStringLiteral("dbADITIVOS"), QStringLiteral("ADITIVOS"), xAdi, wValor, MascaraValor);
    return r;
}

// ---- the forms -----------------------------------------------------------------

TTabelaRegional::TTabelaRegional(const Sessao& sessao, const QString& nome, const QString& caption,
                                 const QString& titulo, const QString& nota, QWidget* parent)
    : QDialog(parent), m_sessao(sessao)
{
    setObjectName(nome);
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    auto* lblTitulo = new QLabel(titulo, this);
    lblTitulo->setObjectName(QStringLiteral("pnlTitulo"));
    QFont f = lblTitulo->font();
    f.setBold(true);
    f.setPointSize(12);
    lblTitulo->setFont(f);
    layout->addWidget(lblTitulo);
    // Without a note no label is added, which is the case for TTabela_III.
    if (!nota.isEmpty()) {
        auto* lblNota = new QLabel(nota, this);
        lblNota->setWordWrap(true);
        layout->addWidget(lblNota);
    }
    m_corpo = new QVBoxLayout;
    // The body gets stretch factor 1, so the grid that TTabela_III adds here takes the spare
    // height. Derived forms add their widgets to m_corpo and their buttons to m_botoes.
    layout->addLayout(m_corpo, 1);
    auto* botoes = m_botoes = new QHBoxLayout;
    botoes->addStretch();
    // Each of the three derived forms gives this button its object name, text and click handler.
    btnImprimir = new QPushButton(this);
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);
    // The connection targets the virtual reject, so Fechar reaches an override; TTabela_III's
    // override asks before dropping edits.
    connect(btnFechar, &QPushButton::clicked, this, &TTabelaRegional::reject);
}

void TTabelaRegional::reject()
{
    // Ends with result 2 rather than QDialog::Rejected (0), for Fechar, Esc and the title bar's
    // close alike.
    done(2);
}

ClienteRelatorio TTabelaRegional::cliente() const
{
    // The client is read again from the session's connection on every call.
    return ClienteRelatorio::le(&m_sessao.conexao());
}

void TTabelaRegional::imprime(Relatorio& r, const QString& modelo)
{
    const ClienteRelatorio c = cliente();
    // The month label comes from Tag and the client's year, the same pair that gives the period
    // end to the calculations.
    VisualizaRelatorio(r, modelo, c, MesRefRegional(Tag, c.ano));
}

TTabela_I::TTabela_I(const Sessao& sessao, QWidget* parent)
    : TTabelaRegional(sessao, QStringLiteral("Tabela_I"), QStringLiteral("Tabela I"),
                      QStringLiteral("Informações Gerais"),
                      QStringLiteral("Inclui as empresas que participaram de processos licitatórios sem vencer "
                                     "nenhum item; quando não há processo licitatório é escrito \"não há\"."),
                      parent)
{
    BitBtn1 = btnImprimir;
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setText(QStringLiteral("&Imprimir"));
    connect(BitBtn1, &QPushButton::clicked, this, &TTabela_I::BitBtn1Click);
}

void TTabela_I::BitBtn1Click()
{
    // Both buttons stay disabled while the query runs and the report is shown.
    BitBtn1->setEnabled(false);
    btnFechar->setEnabled(false);
    // The guard's destructor re-enables the buttons on every way out of this method, an exception
    // from the query or the preview included.
    struct Reabilita {
        TTabela_I* f;
        ~Reabilita()
        {
            f->BitBtn1->setEnabled(true);
            f->btnFechar->setEnabled(true);
        }
    } reabilita{this};
    const ClienteRelatorio c = cliente();
    // The period ends on the last day of month Tag of the client's year; with Tag 2, for example,
    // that is the end of February of that year.
    auto r = CriaRelatorioTabelaI(TabelaI::calcula(&m_sessao.conexao(), FimPeriodoRegional(Tag, c.ano)));
    imprime(*r, QStringLiteral("Tabela_I"));
}

TTabela_II::TTabela_II(const Sessao& sessao, QWidget* parent)
    : TTabelaRegional(sessao, QStringLiteral("Tabela_II"), QStringLiteral("Tabela II"),
                      QStringLiteral("Relatório de Empenhos"),
                      QStringLiteral("Valor Total Empenhado: empenhado e ainda não liquidado. Valor Total Liquidado: "
                                     "liquidado e ainda não pago. Valor Total Pago: pago."),
                      parent)
{
    BitBtn1 = btnImprimir;
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setText(QStringLiteral("&Imprimir"));
    connect(BitBtn1, &QPushButton::clicked, this, &TTabela_II::BitBtn1Click);
}

void TTabela_II::BitBtn1Click()
{
    // Uses the same disable-and-restore guard as TTabela_I::BitBtn1Click.
    BitBtn1->setEnabled(false);
    btnFechar->setEnabled(false);
    struct Reabilita {
        TTabela_II* f;
        ~Reabilita()
        {
            f->BitBtn1->setEnabled(true);
            f->btnFechar->setEnabled(true);
        }
    } reabilita{this};
    const ClienteRelatorio c = cliente();
    auto r = CriaRelatorioTabelaII(TabelaII::calcula(&m_sessao.conexao(), FimPeriodoRegional(Tag, c.ano)));
    imprime(*r, QStringLiteral("Tabela_II"));
}

TTabela_III::TTabela_III(const Sessao& sessao, QWidget* parent)
    : TTabelaRegional(sessao, QStringLiteral("Tabela_III"), QStringLiteral("Tabela III"),
                      QStringLiteral("Contribuições Previdenciária - Parte Patronal"), QString(), parent)
{
    BtnImprimir = btnImprimir;
    BtnImprimir->setObjectName(QStringLiteral("BtnImprimir"));
    BtnImprimir->setText(QStringLiteral("Imprimir"));
    // The base Fechar button is reused under this name, so it still reaches the overriding reject.
    btncancelar = btnFechar;
    btncancelar->setObjectName(QStringLiteral("btncancelar"));
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // Index 1 follows the stretch at index 0, which puts OK before Imprimir and Fechar.
    m_botoes->insertWidget(1, btnOK);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    m_corpo->addWidget(DBGrid1);
    auto* barra = new QLabel(QStringLiteral("Setas de Direção = Navegação    Ctrl + Del = Delete    F2 = Inserir empresas"),
                             this);
    m_corpo->addWidget(barra);
    // Ctrl+Del, while the grid has focus, deletes the current row only when the list is open and
    // not empty. The file changes only when OK saves.
    auto* apaga = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete), DBGrid1);
    connect(apaga, &QShortcut::activated, this, [this] {
        if (cdsLicit.Active() && !cdsLicit.IsEmpty())
            cdsLicit.Delete();
    });
    connect(BtnImprimir, &QPushButton::clicked, this, &TTabela_III::Imprime);
    connect(btnOK, &QPushButton::clicked, this, &TTabela_III::btnOKClick);
    resize(900, 500);
}

TTabela_III::~TTabela_III() = default;

void TTabela_III::showEvent(QShowEvent* e)
{
    TTabelaRegional::showEvent(e);
    // Only when the program shows it: a window given back by the desktop keeps what was typed.
    if (!e->spontaneous())
        FormShow();
}

void TTabela_III::FormShow()
{
    // Reloads from the file every time the program shows the form, which drops rows left unsaved
    // from an earlier showing.
    TabelaIII::abre(cdsLicit, TabelaIII::caminho());
    // The model is created only once; later showings reuse it over the reloaded set.
    if (!DBGrid1->model()) {
        auto* modelo = new DataSetModel(&cdsLicit, DBGrid1);
        modelo->acompanha(DBGrid1);
    }
}

void TTabela_III::btnOKClick()
{
    // A list that could not be read is never written over.
    if (!cdsLicit.Active())
        return;
    // On a conflict the warning is shown and the typed rows stay on screen, and the method returns
    // before the "saved" message.
    try {
        TabelaIII::salva(cdsLicit, TabelaIII::caminho());
    } catch (const ErroArquivoAlterado&) {
        Mensagens::aviso(QStringLiteral("Atenção"), TabelaIII::textoAlteradaPorOutro());
        return;
    }
    Mensagens::texto(TituloAplicacao, QStringLiteral("Dados Salvos !"));
}

void TTabela_III::reject()
{
    // PodeDescartar is given whether the list has changes not yet saved. The form closes with
    // result 2 only when PodeDescartar allows it.
    if (PodeDescartar(TemAlteracoes(cdsLicit)))
        TTabelaRegional::reject();
}

void TTabela_III::Imprime()
{
    // The rows kept in the year's data folder.
    cdsLicit.CheckBrowseMode();
    // Prints a separate set read from the file, so only rows saved with OK appear. cdsLicit and
    // its unsaved rows are left as they are.
    ClientDataSet impressao;
    // A list that cannot be read is said here, and nothing is printed: the
    // error never unwinds through the toolkit's handling of the click.
    try {
        // abre creates the file empty here if it is missing, in which case the table prints with
        // no rows.
        TabelaIII::abre(impressao, TabelaIII::caminho());
    } catch (const Excecao& e) {
        Mensagens::erro(TituloAplicacao, e.texto());
        return;
    }
    auto r = CriaRelatorioTabelaIII(impressao);
    imprime(*r, QStringLiteral("Tabela_III"));
}

} // namespace vivez
