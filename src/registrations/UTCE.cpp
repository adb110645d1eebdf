/*
 * A picker over the chart-of-accounts file, loaded into the read-only dataset cdsTCE and shown in
 * a striped grid. Each show raised by the application copies FILTRO into the Conta box and
 * filters. Later edits in either box, or a click on the checkbox, filter again through Pesquisa,
 * which reloads the file only when its date or size changed. Enter in the boxes or the grid, a
 * double click or OK closes with mrOk, after which contaEscolhida and escrituracaoEscolhida read
 * the current row. Voltar, Esc and the close box give mrCancel.
 */
#include "registrations/UTCE.h"

#include "platform/DataSetModel.h"
#include "platform/Mensagens.h"
#include "registrations/FormCadastro.h"
#include "registrations/RelacionamentoPlano.h"
#include "ui/ListaListrada.h"
#include "ui/UFundo.h"
#include "ui/f_Aguarde.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace vivez {

namespace {

constexpr int CorNaoEscriturada = 8236204;

// An edit whose text is always upper case.
void maiusculas(QLineEdit* e)
{
    // textEdited fires only for user typing, so the setText here does not loop; the cursor is put
    // back because setText moves it to the end.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        const QString m = t.toUpper();
        if (m != t) {
            const int pos = e->cursorPosition();
            e->setText(m);
            e->setCursorPosition(pos);
        }
    });
}

} // namespace

TFLTCE::TFLTCE(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FLTCE"));
    setWindowTitle(QStringLiteral("RUZIDU - Elenco de Contas TCE - RJ"));
    resize(820, 520);
    cdsTCE.SetName(QStringLiteral("cdsTCE"));

    lblTitulo = new QLabel(this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont f = lblTitulo->font();
    f.setBold(true);
    lblTitulo->setFont(f);
    lblTitulo->setFrameShape(QFrame::StyledPanel);

    edConta = new QLineEdit(this);
    edConta->setObjectName(QStringLiteral("edConta"));
    edPesquisa = new QLineEdit(this);
    edPesquisa->setObjectName(QStringLiteral("edPesquisa"));
    maiusculas(edConta);
    maiusculas(edPesquisa);
    CheckBox1 = new QCheckBox(QStringLiteral("Usar Filtro (Conta)"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    auto* pesquisa = new QHBoxLayout;
    pesquisa->addWidget(new QLabel(QStringLiteral("Conta:"), this));
    pesquisa->addWidget(edConta, 1);
    pesquisa->addWidget(new QLabel(QStringLiteral("Descrição:"), this));
    pesquisa->addWidget(edPesquisa, 3);
    pesquisa->addWidget(CheckBox1);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    auto* modelo = new DataSetModel(&cdsTCE, DBGrid1);
    modelo->acompanha(DBGrid1);
    DesenhoListrado* desenho = aplicaListaListrada(DBGrid1, ListraAntiga);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->verticalHeader()->hide();
    // Rows whose trimmed ESCRITURACAO is N get the not-kept colour unless selected, so the
    // selection highlight still shows on them.
    desenho->setAjuste([this](const QModelIndex& i, bool selecionado, QColor& fundo, QFont&) {
        const Field* e = cdsTCE.Active() ? cdsTCE.FindField(QStringLiteral("ESCRITURACAO")) : nullptr;
        if (!selecionado && e && cdsTCE.ValorNaLinha(i.row(), e->Index()).toString().trimmed() == u"N")
            fundo = corBgr(CorNaoEscriturada);
    });

    btnOK = novoBotao("btnOK", QStringLiteral("&OK"));
    btncancelar = novoBotao("btncancelar", QStringLiteral("&Voltar"));
    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(btnOK);
    rodape->addWidget(btncancelar);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);

    auto* l = new QVBoxLayout(this);
    l->addWidget(lblTitulo);
    l->addLayout(pesquisa);
    l->addWidget(DBGrid1, 1);
    l->addLayout(rodape);
    l->addWidget(StatusBar1);

    // isVisible keeps these from searching before the dialog is shown; showEvent also blocks the
    // Conta box's signals while it sets FILTRO, so only one search runs on show.
    connect(edConta, &QLineEdit::textChanged, this, [this] {
        if (isVisible())
            Pesquisa(Origem::Pesquisa);
    });
    connect(edPesquisa, &QLineEdit::textChanged, this, [this] {
        if (isVisible())
            Pesquisa(Origem::Pesquisa);
    });
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { Pesquisa(Origem::Filtro); });
    // A double click goes through the OK button, so it closes exactly as OK does.
    connect(DBGrid1, &QTableView::doubleClicked, btnOK, &QPushButton::click);
    connect(btnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(btncancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
    edConta->installEventFilter(this);
    edPesquisa->installEventFilter(this);
    DBGrid1->installEventFilter(this);
    centraNaTela(this);
}

TFLTCE::~TFLTCE()
{
    // The grid and its model go before the dataset they show.
    delete DBGrid1;
}

// Returns an empty string when the list is closed, empty or lacks the field; LocalizaPlano treats
// an empty account as no choice.
QString TFLTCE::valor(const QString& campo) const
{
    if (!cdsTCE.Active() || cdsTCE.IsEmpty())
        return {};
    const Field* f = cdsTCE.FindField(campo);
    return f ? f->AsString() : QString();
}

QString TFLTCE::contaEscolhida() const { return valor(QStringLiteral("CONTA")); }
QString TFLTCE::escrituracaoEscolhida() const { return valor(QStringLiteral("ESCRITURACAO")); }

bool TFLTCE::carrega()
{
    const QString caminho = PlanoContasTCE::Caminho();
    const QFileInfo info(caminho);
    // A missing file returns false, and Pesquisa stops without touching the list.
    if (!info.exists())
        return false;
    // Read again only when the file changed since it was read.
    if (cdsTCE.Active() && info.lastModified() == m_dataArquivo && info.size() == m_tamanhoArquivo)
        return true;
    // The filter is switched off before the reload; Pesquisa sets it again afterwards.
    cdsTCE.Close();
    cdsTCE.SetFiltered(false);
    cdsTCE.LoadFromFile(caminho);
    m_dataArquivo = info.lastModified();
    m_tamanhoArquivo = info.size();
    // The index on CONTA keeps the list in account order.
    cdsTCE.AddIndex(QStringLiteral("idxCONTA"), QStringLiteral("CONTA"));
    cdsTCE.SetIndexName(QStringLiteral("idxCONTA"));
    const struct { const char* campo; const char* titulo; } colunas[] = {
        {"CONTA", "CONTA"}, {"DESCRICAO", "DESCRIÇÃO"}, {"NATUREZA", "NAT."},
        {"ESCRITURACAO", "ESCR."}, {"SISTEMA", "SIS."}, {"INDICADOR", "IND."},
    };
    for (int i = 0; i < cdsTCE.FieldCount(); ++i)
        cdsTCE.Fields(i).SetVisible(false);
    // FindField lets a column missing from the file be skipped instead of failing.
    for (const auto& c : colunas)
        if (Field* f = cdsTCE.FindField(QLatin1String(c.campo))) {
            f->SetVisible(true);
            f->SetDisplayLabel(QString::fromUtf8(c.titulo));
        }
    // Read-only: the picker only selects.
    cdsTCE.SetReadOnly(true);
    return true;
}

void TFLTCE::Pesquisa(Origem origem)
{
    try {
        if (!carrega())
            return;
        // The typed texts are compared as plain text: no character of them
        // can change the condition.
        const QString conta = edConta->text();
        // Only the description text is upper-cased here; the Conta text is compared as typed,
        // though maiusculas keeps both boxes in upper case.
        const QString texto = edPesquisa->text().toUpper();
        const bool porConta = CheckBox1->isChecked();
        Field* campoConta = &cdsTCE.FieldByName(QStringLiteral("CONTA"));
        Field* campoDescricao = cdsTCE.FindField(QStringLiteral("DESCRICAO"));
        const auto naConta = [campoConta, conta] { return campoConta->AsString().startsWith(conta); };
        const auto naDescricao = [campoDescricao, texto] {
            return campoDescricao && campoDescricao->AsString().toUpper().contains(texto);
        };

        std::function<bool(ClientDataSet&)> filtro;
        // Mostra always filters by the Conta prefix. Otherwise a description filters alone, or
        // together with the prefix when the box is ticked. With no description, the prefix is used
        // when ticked or when the change came from typing, so only an unticking click with an
        // empty description shows the whole list. For example, FILTRO 3111 on show keeps accounts
        // starting with 3111, and an empty Conta prefix matches every row.
        if (origem == Origem::Mostra) {
            filtro = [naConta](ClientDataSet&) { return naConta(); };
        } else if (!texto.isEmpty()) {
            if (porConta)
                filtro = [naConta, naDescricao](ClientDataSet&) { return naConta() && naDescricao(); };
            else
                filtro = [naDescricao](ClientDataSet&) { return naDescricao(); };
        } else if (porConta || origem == Origem::Pesquisa) {
            filtro = [naConta](ClientDataSet&) { return naConta(); };
        }
        if (filtro) {
            cdsTCE.SetFilter(filtro);
            cdsTCE.SetFiltered(true);
            cdsTCE.Refilter();
        } else {
            cdsTCE.SetFiltered(false);
        }
        // The cursor goes to the first match, and the count of matching rows is shown.
        cdsTCE.First();
        StatusBar1->showMessage(QString::number(cdsTCE.RecordCount()) + QStringLiteral(" Registro Encontrados"));
    } catch (const EAbort&) {
    } catch (const Excecao& e) {
        Mensagens::erro(TituloCadastro, e.texto());
    }
}

void TFLTCE::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    {
        // Signals are blocked so this setText does not start a textChanged search too; Pesquisa
        // then runs once, with Mostra.
        const QSignalBlocker bloqueio(edConta);
        edConta->setText(FILTRO);
    }
    Pesquisa(Origem::Mostra);
}

bool TFLTCE::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(o, e);
    const int tecla = static_cast<QKeyEvent*>(e)->key();
    // Enter in either box or in the grid is sent to OK, so it confirms the current row.
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        btnOK->click();
        return true;
    }
    // In the boxes, Down and Up move focus forwards or backwards; in the grid they move between
    // rows as usual.
    if (o != DBGrid1 && (tecla == Qt::Key_Down || tecla == Qt::Key_Up)) {
        focusNextPrevChild(tecla == Qt::Key_Down);
        return true;
    }
    return QDialog::eventFilter(o, e);
}

// Esc and the close box give mrCancel through done, with no check, since nothing is edited here.
void TFLTCE::reject() { done(mrCancel); }

} // namespace vivez
