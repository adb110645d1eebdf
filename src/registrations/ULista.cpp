/*
 * Serves the code-list picker and the built-in rows behind three of its lists. LinhasEmbutidas,
 * LimiteDeLinhas and PacoteEmbutido turn the constant tables into rows, a row cap and a two-column
 * packet, and GaranteListaEmbutida writes that packet as XML only when the list's file is missing.
 * TFLista loads the file named by LISTA on each search, reading it again only when its path, time
 * or size changed, then filters by code prefix or by description text. On the deduction and
 * budget-revenue lists, rows whose TIPO is "S" are drawn apart and cannot be chosen.
 */
#include "registrations/ULista.h"

#include "data/Configuracao.h"
#include "platform/DataSetModel.h"
#include "platform/Mensagens.h"
#include "ui/ListaListrada.h"
#include "ui/UFundo.h"
#include "ui/f_Aguarde.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace vivez {

namespace {

// A built-in row held as two UTF-16 literals, which paraLista turns into QString.
struct LinhaEmbutida {
    const char16_t* codigo;
    const char16_t* descricao;
};

// Built-in rows of the code lists the program writes itself when their file
// is missing: extra-budget revenue (08), extra-budget expense (03) and sources
// of funds (01). Codes of 08 are 100000 and the row number, of 03 200000 and
// the row number. The dashes differ between lists and must stay as they are.

constexpr LinhaEmbutida ReceitaExtra[] = {
    {u"10000051", u"Serviços da Dívida a Pagar"},
    {u"10000052", u"Débitos de Tesouraria"},
    {u"10000053", u"Consignações – ISS"},
    {u"10000054", u"Consignações – IR"},
    {u"10000055", u"Consignações – Outras"},
    {u"10000056", u"Depósitos"},
    {u"10000057", u"Outras Operações"},
    {u"10000060", u"Restos a Pagar – Saúde"},
    {u"10000061", u"Restos a Pagar – Educação (FUNDEB)"},
    {u"10000062", u"Restos a Pagar – Educação (Demais)"},
    {u"10000063", u"Restos a Pagar – Câmara Municipal"},
    {u"10000064", u"Restos a Pagar – Demais"},
    {u"10000065", u"Consignações – INSS (Saúde)"},
    {u"10000066", u"Consignações – INSS (FUNDEB 60%)"},
    {u"10000067", u"Consignações – INSS (Educação – demais)"},
    {u"10000068", u"Consignações – INSS (Câmara)"},
    {u"10000069", u"Consignações – INSS (Demais)"},
    {u"10000070", u"Consignações Previdenciárias – Saúde"},
    {u"10000071", u"Consignações – Previdência Própria (FUNDEB 60%)"},
    {u"10000072", u"Consignações – Previdência Própria (Educação – demais)"},
    {u"10000073", u"Consignações – Previdência Própria (Câmara)"},
    {u"10000074", u"Consignações – Previdência Própria (Demais)"},
    {u"10000076", u"Outras transferências"},
    {u"10000077", u"Consignações Empréstimos"},
    {u"10000078", u"Consignações Pensões Alimentícias"},
    {u"10000079", u"Cauções"},
};

constexpr LinhaEmbutida DespesaExtra[] = {
    {u"20000051", u"Serviços da Dívida a Pagar"},
    {u"20000052", u"Débitos de Tesouraria"},
    {u"20000053", u"Consignações – ISS"},
    {u"20000054", u"Consignações – IR"},
    {u"20000055", u"Consignações – Outras"},
    {u"20000056", u"Depósitos"},
    {u"20000057", u"Outras Operações"},
    {u"20000060", u"Restos a Pagar - Saúde"},
    {u"20000061", u"Restos a Pagar - Educação (FUNDEB)"},
    {u"20000062", u"Restos a Pagar - Educação (Demais)"},
    {u"20000063", u"Restos a Pagar - Câmara Municipal"},
    {u"20000064", u"Restos a Pagar - Demais"},
    {u"20000065", u"Consignações - INSS (Saúde)"},
    {u"20000066", u"Consignações - INSS (FUNDEB 60%)"},
    {u"20000067", u"Consignações - INSS (Educação - demais)"},
    {u"20000068", u"Consignações - INSS (Câmara)"},
    {u"20000069", u"Consignações - INSS (Demais)"},
    {u"20000070", u"Consignações - Previdência Própria (Saúde)"},
    {u"20000071", u"Consignações - Previdência Própria (FUNDEB 60%)"},
    {u"20000072", u"Consignações - Previdência Própria (Educação - demais)"},
    {u"20000073", u"Consignações - Previdência Própria (Câmara)"},
    {u"20000074", u"Consignações - Previdência Própria (Demais)"},
    {u"20000076", u"Outras transferências"},
    {u"20000077", u"Consignações Empréstimos"},
    {u"20000078", u"Consignações Pensões Alimentícias"},
    {u"20000079", u"Cauções"},
};

constexpr LinhaEmbutida FonteRecurso[] = {
    {u"05", u"Recursos do FUNDEB - Magistério"},
    {u"06", u"Recursos do FUNDEB - Outras Despesas"},
    {u"09", u"Recursos Transferidos pelo SUS"},
    {u"12", u"Recursos de Contribuições para o RPPS (Patronal, servidores e comp.financeira)"},
    {u"13", u"Recursos Ordinários - (Não vinculados)"},
    {u"16", u"Recursos Transferidos pelo FNAS"},
    {u"17", u"Impostos e Transferências Educação - MDE"},
    {u"18", u"Impostos e Transferências Saúde"},
    {u"19", u"Transferências da CIDE"},
    {u"20", u"Alienação de Bens"},
    {u"21", u"Recursos do Salário-Educação"},
    {u"22", u"Recursos do Programa Dinheiro Direto na Escola – PDDE"},
    {u"23", u"Recursos do Programa Nacional de Alimentação Escolar – PNAE"},
    {u"24", u"Recursos do Programa Nacional de Apoio ao Transporte Escolar – PNATE"},
    {u"25", u"Outras Transferências do FNDE"},
    {u"26", u"Transferências de Convênios – Educação"},
    {u"27", u"Transferências de Convênios – Saúde"},
    {u"28", u"Transferências de Outros Convênios"},
    {u"29", u"Recursos de Serviços de Saúde"},
    {u"30", u"Operações de Crédito – Educação"},
    {u"31", u"Operações de Crédito – Saúde"},
    {u"32", u"Outras Operações de Crédito"},
    {u"99", u"Outras Fontes"},
};

// Copies a built-in table, in order, into code and description pairs; N is the table's length, so
// the list is reserved only once.
template <size_t N>
QList<QPair<QString, QString>> paraLista(const LinhaEmbutida (&linhas)[N])
{
    QList<QPair<QString, QString>> r;
    r.reserve(int(N));
    for (const LinhaEmbutida& l : linhas)
        r.append({QString::fromUtf16(l.codigo), QString::fromUtf16(l.descricao)});
    return r;
}

// Width of both fixed-length columns in a built-in packet.
constexpr int LarguraColuna = 256;
const QString TituloAplicacao = QStringLiteral("VIV-EZ");
// The TIPO value that marks a synthetic account row.
const QString CorSintetica = QStringLiteral("S");
// Background of unselected synthetic rows, passed to corBgr.
constexpr int CorLinhaSintetica = 10987091;

} // namespace

QList<QPair<QString, QString>> LinhasEmbutidas(const QString& lista)
{
    // Only the three built-in lists have rows; any other name yields an empty list.
    if (lista == ListaReceitaExtra)
        return paraLista(ReceitaExtra);
    if (lista == ListaDespesaExtra)
        return paraLista(DespesaExtra);
    if (lista == ListaFonteRecurso)
        return paraLista(FonteRecurso);
    return {};
}

int LimiteDeLinhas(const QString& lista)
{
    // Both extra-budget lists use the size of ReceitaExtra; each table has 26 rows, so the cap is
    // 26 for either list and 23 for the sources of funds.
    if (lista == ListaReceitaExtra || lista == ListaDespesaExtra)
        return int(std::size(ReceitaExtra));
    if (lista == ListaFonteRecurso)
        return int(std::size(FonteRecurso));
    // Zero means no cap, because the AfterInsert handler cancels only when the limit is above
    // zero.
    return 0;
}

DataPacket PacoteEmbutido(const QString& lista)
{
    DataPacket p;
    // Two FixedChar columns, CODIGO and DESCRICAO, each LarguraColuna characters wide; for a list
    // with no built-in rows the packet has these columns and no rows.
    for (const char* nome : {"CODIGO", "DESCRICAO"}) {
        FieldDef f;
        f.name = QString::fromLatin1(nome);
        f.type = FieldType::FixedChar;
        f.size = LarguraColuna;
        p.fields.append(f);
    }
    for (const auto& [codigo, descricao] : LinhasEmbutidas(lista))
        p.rows.append(QVariantList{codigo, descricao});
    return p;
}

QString GaranteListaEmbutida(const QString& lista)
{
    const QString caminho = CaminhoDaLista(ArquivoDaLista(lista));
    // An existing file is never overwritten, even when it differs from the built-in rows, and the
    // path is returned either way.
    if (!QFileInfo::exists(caminho))
        PacoteEmbutido(lista).saveToFile(caminho, DataPacketFormat::XML);
    return caminho;
}

// ---------------------------------------------------------------- picker

TFLista::TFLista(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FLista"));
    setWindowTitle(QStringLiteral("LISTA"));
    resize(640, 480);

    pNome = new QLabel(this);
    pNome->setObjectName(QStringLiteral("pNome"));
    pNome->setAlignment(Qt::AlignCenter);
    QFont f = pNome->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    pNome->setFont(f);
    pNome->setFrameShape(QFrame::StyledPanel);

    auto* rotCodigo = new QLabel(QStringLiteral("Código:"), this);
    edCodigo = new QLineEdit(this);
    edCodigo->setObjectName(QStringLiteral("edCodigo"));
    auto* rotPesquisa = new QLabel(QStringLiteral("Descrição:"), this);
    edPesquisa = new QLineEdit(this);
    edPesquisa->setObjectName(QStringLiteral("edPesquisa"));
    BitPesquisar = new QPushButton(QStringLiteral("Pesquisa"), this);
    BitPesquisar->setObjectName(QStringLiteral("BitPesquisar"));
    auto* pesquisa = new QHBoxLayout;
    pesquisa->addWidget(rotCodigo);
    pesquisa->addWidget(edCodigo, 1);
    pesquisa->addWidget(rotPesquisa);
    pesquisa->addWidget(edPesquisa, 3);
    pesquisa->addWidget(BitPesquisar);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    auto* modelo = new DataSetModel(&cdsDados, DBGrid1);
    modelo->acompanha(DBGrid1);
    m_desenho = aplicaListaListrada(DBGrid1);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->verticalHeader()->hide();
    // Applies only on the deduction and budget-revenue lists: a synthetic row is bold while
    // selected and gets the synthetic background otherwise, and other rows keep the striped
    // colours.
    m_desenho->setAjuste([this](const QModelIndex& i, bool selecionado, QColor& fundo, QFont& fonte) {
        if (!receitaOrcamentaria() || !sintetica(i.row()))
            return;
        if (selecionado)
            fonte.setBold(true);
        else
            fundo = corBgr(CorLinhaSintetica);
    });

    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    spHelp = new QToolButton(this);
    spHelp->setObjectName(QStringLiteral("spHelp"));
    spHelp->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btncancelar = new QPushButton(QStringLiteral("&Voltar"), this);
    btncancelar->setObjectName(QStringLiteral("btncancelar"));
    // No button is auto-default, so Enter in the edits or the grid reaches the event filter
    // instead of pressing a button.
    for (QPushButton* b : {BitPesquisar, btnOK, btncancelar})
        b->setAutoDefault(false);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(spHelp);
    rodape->addStretch();
    rodape->addWidget(btnOK);
    rodape->addWidget(btncancelar);

    auto* barra = new QStatusBar(this);
    barra->setSizeGripEnabled(false);
    barra->addWidget(lblStatus, 1);

    auto* l = new QVBoxLayout(this);
    l->addWidget(pNome);
    l->addLayout(pesquisa);
    l->addWidget(DBGrid1, 1);
    l->addLayout(rodape);
    l->addWidget(barra);

    connect(BitPesquisar, &QPushButton::clicked, this, &TFLista::Pesquisa);
    // Typing a code searches at once, but only while the dialog is visible, so setting edCodigo
    // before the dialog is shown does not load the file early; the description field searches only
    // on Enter or Pesquisa.
    connect(edCodigo, &QLineEdit::textChanged, this, [this] {
        if (isVisible())
            Pesquisa();
    });
    // A double click presses OK, which goes through done and its synthetic-account check.
    connect(DBGrid1, &QTableView::doubleClicked, btnOK, &QPushButton::click);
    connect(btnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(btncancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(spHelp, &QToolButton::clicked, this, &TFLista::spHelpClick);
    edCodigo->installEventFilter(this);
    edPesquisa->installEventFilter(this);
    DBGrid1->installEventFilter(this);

    // The lists are read-only here: an insert past the list's size is
    // cancelled and a delete is refused without a word.
    cdsDados.AfterInsert = [this](ClientDataSet& ds) {
        // For example, on the extra-revenue list the cap is 26, so an insert that makes 27 rows is
        // cancelled.
        const int limite = LimiteDeLinhas(LISTA);
        if (limite > 0 && ds.RecordCount() > limite)
            ds.Cancel();
    };
    cdsDados.BeforeDelete = [](ClientDataSet&) { Abort(); };

    centraNaTela(this);
}

TFLista::~TFLista()
{
    // The grid and its model go before the dataset they show.
    delete DBGrid1;
}

bool TFLista::receitaOrcamentaria() const
{
    // Only these two lists have their TIPO rows drawn and checked as synthetic, and only they must
    // be installed rather than built in.
    return LISTA == ListaDeducao || LISTA == ListaReceitaOrc;
}

bool TFLista::sintetica(int linha) const
{
    // False when the list is closed or has no TIPO column; otherwise compares the given row's
    // trimmed TIPO with "S".
    const Field* tipo = cdsDados.Active() ? cdsDados.FindField(QStringLiteral("TIPO")) : nullptr;
    return tipo && cdsDados.ValorNaLinha(linha, tipo->Index()).toString().trimmed() == CorSintetica;
}

bool TFLista::linhaSintetica() const
{
    // Checks the current row, only on the two revenue lists and only when there is a row.
    return receitaOrcamentaria() && cdsDados.Active() && !cdsDados.IsEmpty() && sintetica(cdsDados.LinhaAtual());
}

bool TFLista::todasSinteticas() const
{
    // True on an empty list, since the loop never runs.
    for (int i = 0; i < cdsDados.RecordCount(); ++i)
        if (!sintetica(i))
            return false;
    return true;
}

bool TFLista::carregaLista()
{
    const QString arquivo = ArquivoDaLista(LISTA);
    // A list with no file name cannot be searched, and Pesquisa then leaves the grid as it is.
    if (arquivo.isEmpty())
        return false;
    const QString caminho = CaminhoDaLista(arquivo);
    if (receitaOrcamentaria()) {
        // The revenue lists have no built-in rows: a missing file closes the list, forgets the
        // cache and tells the user where to get the file.
        if (!QFileInfo::exists(caminho)) {
            cdsDados.Close();
            m_arquivoCarregado.clear();
            Mensagens::informa(QStringLiteral("ATENÇÃO"),
                               QStringLiteral("Arquivo XML não encontrado, faça o Download do Módulo:\n\n"
                                              "Arquivos Auxiliares (Tabdef)\n\n"
                                              "Instale a Atualização "));
            return false;
        }
    } else {
        // Other lists get their built-in file written when it is missing.
        GaranteListaEmbutida(LISTA);
    }

    // The file is read again only when it changed since the last search.
    const QFileInfo info(caminho);
    // The load is skipped only when the same path is open with the same modification time and
    // size; any difference reads the file again.
    if (cdsDados.Active() && caminho == m_arquivoCarregado && info.lastModified() == m_dataArquivo
        && info.size() == m_tamanhoArquivo) {
        return true;
    }
    cdsDados.Close();
    cdsDados.SetFiltered(false);
    // Cleared before loading, so if LoadFromFile throws, the cache never points at a file that is
    // not loaded.
    m_arquivoCarregado.clear();
    cdsDados.LoadFromFile(caminho);
    m_arquivoCarregado = caminho;
    m_dataArquivo = info.lastModified();
    m_tamanhoArquivo = info.size();

    // Field names are compared upper-cased, so a file that spells them in another case still shows
    // only code and description.
    for (int i = 0; i < cdsDados.FieldCount(); ++i) {
        Field& campo = cdsDados.Fields(i);
        const QString nome = campo.FieldName().toUpper();
        campo.SetVisible(nome == QLatin1String("CODIGO") || nome == QLatin1String("DESCRICAO"));
    }
    cdsDados.FieldByName(QStringLiteral("CODIGO")).SetDisplayLabel(QStringLiteral(" Código"));
    cdsDados.FieldByName(QStringLiteral("DESCRICAO")).SetDisplayLabel(QStringLiteral(" Descrição"));
    // Tells aplicaFiltro to refilter once so the grid takes the new columns.
    m_recemCarregado = true;
    return true;
}

void TFLista::aplicaFiltro()
{
    // The typed text is compared as plain text: no character of it can
    // change the condition.
    const QString codigo = edCodigo->text();
    const QString descricao = edPesquisa->text().toUpper();
    Field* campoCodigo = &cdsDados.FieldByName(QStringLiteral("CODIGO"));
    Field* campoDescricao = &cdsDados.FieldByName(QStringLiteral("DESCRICAO"));
    // The code wins over the description: with both typed, only the code filters. The code is a
    // case-sensitive prefix, so "1000005" keeps 10000051 to 10000057.
    if (!codigo.isEmpty()) {
        cdsDados.SetFilter([campoCodigo, codigo](ClientDataSet&) { return campoCodigo->AsString().startsWith(codigo); });
        cdsDados.SetFiltered(true);
    } else if (!descricao.isEmpty()) {
        // The description is a case-insensitive substring, both sides upper-cased, so "iss"
        // matches "Consignações – ISS".
        cdsDados.SetFilter([campoDescricao, descricao](ClientDataSet&) {
            return campoDescricao->AsString().toUpper().contains(descricao);
        });
        cdsDados.SetFiltered(true);
    } else {
        // With both fields empty, every row is shown.
        cdsDados.SetFiltered(false);
    }
    if (m_recemCarregado) {
        // Shows the columns as set after the load.
        m_recemCarregado = false;
        cdsDados.Refilter();
    }
    // Each search ends on the first matching row.
    cdsDados.First();
}

void TFLista::Pesquisa()
{
    try {
        if (carregaLista())
            aplicaFiltro();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        Mensagens::erro(TituloAplicacao, QString::fromUtf8(e.what()));
    }
}

void TFLista::spHelpClick()
{
    Mensagens::informa(QStringLiteral("ATENÇÃO"), QStringLiteral("Atulize o Arquivo XML, faça o Download do Módulo:\n\n"
                                                                 "Arquivos Auxiliares (Tabdef)\n\n"
                                                                 "Instale o Aplicativo "));
}

void TFLista::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The first show runs a search, which loads the file.
    if (!e->spontaneous())
        Pesquisa();
}

void TFLista::done(int r)
{
    // A synthetic account cannot be related: the picker stays open on it.
    // Leaving without a choice stays possible when the search left nothing
    // but synthetic accounts.
    if (linhaSintetica()) {
        // For example, OK on a synthetic row is refused, while Voltar on one is allowed only when
        // every row is synthetic, the empty case included. Other lists never block, since
        // linhaSintetica is false for them.
        const bool saindoSemEscolha = r != mrOk;
        if (!(saindoSemEscolha && todasSinteticas())) {
            Mensagens::texto(TituloAplicacao, QStringLiteral("Conta Sintética não pode ser Relacionada!"));
            return;
        }
    }
    QDialog::done(r);
}

bool TFLista::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(o, e);
    const int tecla = static_cast<QKeyEvent*>(e)->key();
    const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
    // Enter in the grid presses OK.
    if (o == DBGrid1) {
        if (enter) {
            btnOK->click();
            return true;
        }
    } else if (enter) {
        Pesquisa();
        return true;
    } else if (tecla == Qt::Key_Down) {
        DBGrid1->setFocus();
        return true;
    }
    // Every other key goes on as usual, and so does any key in the grid other than Enter.
    return QDialog::eventFilter(o, e);
}

} // namespace vivez
