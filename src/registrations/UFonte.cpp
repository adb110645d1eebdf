/*
 * Relates each local source of funds, read from FONCODIGO, to a court code kept in FONCODIGOTCE.
 * The provider runs the select, PreparaLista ties cdsFonte to it, and FormShow opens the list with
 * only the court-code column editable. F2 in the grid opens TFLFonte and posts the chosen code to
 * the current row. Nothing reaches the database until btnOKClick saves the pending rows, and
 * reject asks before discarding them.
 */
#include "registrations/UFonte.h"

#include "platform/DataSetModel.h"
#include "platform/Mensagens.h"
#include "registrations/FormCadastro.h"
#include "registrations/FormRelacao.h"
#include "registrations/SalvaLista.h"
#include "registrations/ULFonte.h"
#include "ui/ListaListrada.h"
#include "ui/RotinasTela.h"
#include "ui/UFundo.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace vivez {

TFFonte::TFFonte(const Sessao& sessao, QWidget* parent)
    : QDialog(parent)
    , dspFonte(sessao.conexao().banco())
    , m_sessao(sessao)
{
    setObjectName(QStringLiteral("FFonte"));
    setWindowTitle(QStringLiteral("(VURN - SAGRES) Fonte de Recurso"));
    resize(760, 520);

    dspFonte.SetCommandText(QStringLiteral("select * from FONCODIGO"));
    PreparaLista(cdsFonte, QStringLiteral("cdsFonte"), dspFonte, UpdateMode::WhereChanged, QString(), m_sessao.conexao());
    cdsFonte.BeforeInsert = [](ClientDataSet&) { Abort(); };  // the sources come from the accounting system
    // FONCODIGO is flagged as key, update and where field, which is how a changed row is matched
    // when it is written back.
    cdsFonte.AddField(QStringLiteral("FONCODIGO"), FieldType::String, 4).SetProviderFlags(pfInUpdate | pfInWhere | pfInKey);

    auto* titulo = RotuloNegrito(
        QStringLiteral("  Relacionamento dos Códigos da Fonte de Recurso com os Códigos SAGRES"), this);
    titulo->setObjectName(QStringLiteral("pTitulo"));
    auto* dica = new QLabel(QStringLiteral("Preencha a Coluna \"Código do TCE\""), this);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    m_modelo = new DataSetModel(&cdsFonte, DBGrid1);
    m_modelo->acompanha(DBGrid1);
    PreparaGradeRelacao(DBGrid1, ListraAntiga);

    auto* ajuda = novoBotao("btnAjuda", QStringLiteral("Ajuda"));
    auto* ok = novoBotao("btnOK", QStringLiteral("&OK"));
    auto* voltar = novoBotao("btncancelar", QStringLiteral("&Voltar"));
    auto* barra = new QHBoxLayout;
    barra->addWidget(ajuda);
    barra->addWidget(new QLabel(QStringLiteral("F2 - Localizar o Código da Fonte de Recurso"), this));
    barra->addStretch();
    barra->addWidget(ok);
    barra->addWidget(voltar);

    auto* l = new QVBoxLayout(this);
    l->addWidget(titulo);
    l->addWidget(dica);
    l->addWidget(DBGrid1, 1);
    l->addWidget(new QLabel(QStringLiteral("VIV-EZ: "), this));
    l->addLayout(barra);

    connect(ok, &QPushButton::clicked, this, [this] { executaComando([this] { btnOKClick(); }); });
    connect(voltar, &QPushButton::clicked, this, &TFFonte::reject);
    // The filter catches F2 in the grid; see eventFilter.
    DBGrid1->installEventFilter(this);
}

TFFonte::~TFFonte()
{
    // What was not saved goes with the form; the grid goes before its list.
    try {
        delete DBGrid1;
        DBGrid1 = nullptr;
        cdsFonte.Close();
    } catch (...) {
    }
}

void TFFonte::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only a non-spontaneous show reopens the list; restoring a minimised window keeps pending
    // edits.
    if (!e->spontaneous())
        executaComando([this] { FormShow(); });
}

void TFFonte::FormShow()
{
    // Close then Open reads the table again, so each such show starts from the database.
    cdsFonte.Close();
    cdsFonte.Open();
    const struct { const char* campo; const char* titulo; } colunas[] = {
        {"FONCODIGOTCE", "Código do TCE"}, {"FONCODIGO", "Código"}, {"FONCODIGODESC", "  Descrição"}};
    // Every field is first hidden and locked; then the three listed fields are shown and only
    // FONCODIGOTCE is unlocked.
    for (int i = 0; i < cdsFonte.FieldCount(); ++i) {
        cdsFonte.Fields(i).SetVisible(false);
        cdsFonte.Fields(i).SetReadOnly(true);
    }
    for (const auto& c : colunas) {
        Field& f = cdsFonte.FieldByName(QLatin1String(c.campo));
        f.SetVisible(true);
        f.SetDisplayLabel(QString::fromUtf8(c.titulo));
    }
    cdsFonte.FieldByName(QStringLiteral("FONCODIGOTCE")).SetReadOnly(false);
    cdsFonte.Refilter(); // the grid takes the columns as set
    QHeaderView* h = DBGrid1->horizontalHeader();
    // Moves the court-code column to the leftmost visual position, skipped when the model gives no
    // column for it (below zero).
    const int tce = m_modelo->colunaDoCampo(QStringLiteral("FONCODIGOTCE"));
    if (tce >= 0)
        h->moveSection(h->visualIndex(tce), 0);
    AjustaColunasGrade(DBGrid1);
    cdsFonte.First();
}

void TFFonte::LocalizaFonte()
{
    // Before the list is open there is no row to relate.
    if (!cdsFonte.Active())
        return;
    TFLFonte picker(this);
    picker.lblFONTE->setText(cdsFonte.FieldByName(QStringLiteral("FONCODIGO")).AsString() + QStringLiteral(" - ")
                             + cdsFonte.FieldByName(QStringLiteral("FONCODIGODESC")).AsString());
    if (AoAbrirSeletor)
        AoAbrirSeletor(picker);
    // Nothing changes when the picker is left, the list is empty or the picker had no code to
    // give.
    if (MostraFormModal(&picker) != mrOk || cdsFonte.IsEmpty() || picker.codigoEscolhido().isEmpty())
        return;
    // The code is posted to the current row only and stays pending until btnOKClick saves.
    cdsFonte.Edit();
    cdsFonte.FieldByName(QStringLiteral("FONCODIGOTCE")).SetAsString(picker.codigoEscolhido());
    cdsFonte.Post();
}

bool TFFonte::btnOKClick()
{
    // FONCODIGO is passed as the key field for the save.
    return SalvaEAvisa(cdsFonte, m_sessao.conexao(), QStringLiteral("FONCODIGO"));
}

void TFFonte::reject()
{
    // Asks only when the dataset has unsaved changes, and closes only with the user's consent.
    if (PodeDescartar(TemAlteracoes(cdsFonte)))
        done(mrCancel);
}

bool TFFonte::eventFilter(QObject* o, QEvent* e)
{
    // F2 is consumed here so the grid does not handle it; other keys go on to the grid as usual.
    if (o == DBGrid1 && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F2) {
        executaComando([this] { LocalizaFonte(); });
        return true;
    }
    return QDialog::eventFilter(o, e);
}

} // namespace vivez
