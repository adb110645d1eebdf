/*
 * Lists the VINCODIGO rows from a query that joins group and code into CODIGO; only VINCODIGO_TCE
 * can be edited. The code list cdsXML_FONTE is loaded from its file on each show and again after
 * each F2 pick. It serves both the footer description and the cell-colour test. F2 opens a TFLista
 * picker, and on OK its CODIGO is written to the current row and posted. Salvar saves through
 * SalvaEAvisa keyed on VINCODIGO. Closing asks before discarding changes and then closes the
 * dataset.
 */
#include "registrations/URelacionarFonte.h"

#include "platform/DataSetModel.h"
#include "platform/Mensagens.h"
#include "registrations/FormCadastro.h"
#include "registrations/FormRelacao.h"
#include "registrations/SalvaLista.h"
#include "registrations/ULista.h"
#include "ui/ListaListrada.h"
#include "ui/RotinasTela.h"
#include "ui/UFundo.h"
#include "ui/f_Aguarde.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace vivez {

namespace {
const QString CampoCodigo = QStringLiteral("VINCODIGO_TCE");
}

TFrmRelacionarFonte::TFrmRelacionarFonte(const Sessao& sessao, QWidget* parent)
    : FormRelacao(parent)
    , dspFonte(sessao.conexao().banco())
    , m_sessao(sessao)
{
    setObjectName(QStringLiteral("FrmRelacionarFonte"));
    setWindowTitle(QStringLiteral("Relacionamento dos Vinculos de Aplicação com a Tabelas do SAGRES"));
    resize(760, 520);

    // CODIGO is built as group, a space, then code; for example, group 01 and code 002 give "01
    // 002". It is shown and read for the picker's label, while the keys written back are the two
    // columns flagged below.
    dspFonte.SetCommandText(QStringLiteral("SELECT V.VINGRUPO, V.VINCODIGO, (V.VINGRUPO||' '||V.VINCODIGO) AS CODIGO, "
                                           "V.VINCODIGONOME AS DESCRICAO, V.VINCODIGO_TCE\n"
                                           "FROM VINCODIGO V\n"
                                           "ORDER BY V.VINGRUPO, V.VINCODIGO"));
    PreparaLista(cdsFonte, QStringLiteral("cdsFonte"), dspFonte, UpdateMode::WhereKeyOnly, QStringLiteral("VINCODIGO"),
                 m_sessao.conexao());
    FixaLinhas(cdsFonte);
    // Both parts of the composite key are flagged for update, where and key, to go with the
    // WhereKeyOnly mode given above.
    for (const char* chave : {"VINGRUPO", "VINCODIGO"})
        cdsFonte.AddField(QLatin1String(chave), FieldType::String, 3, true)
            .SetProviderFlags(pfInUpdate | pfInWhere | pfInKey);

    auto* titulo = RotuloNegrito(QStringLiteral("   Relação de Vinculos de Aplicação"), this);
    titulo->setObjectName(QStringLiteral("pNome"));

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    m_modelo = new DataSetModel(&cdsFonte, DBGrid1);
    m_modelo->acompanha(DBGrid1);
    // Cells of VINCODIGO_TCE are coloured by CodigoValido, which checks the value against
    // cdsXML_FONTE.
    ColoreCelulasRelacao(PreparaGradeRelacao(DBGrid1), cdsFonte, m_modelo, CampoCodigo,
                         [this](const QVariant& codigo) { return CodigoValido(codigo.toString()); });
    // The footer follows the current row through this model signal, as well as through key
    // releases in eventFilter.
    connect(m_modelo, &DataSetModel::linhaAtualMudou, this, [this] { AtualizaRodape(); });

    auto* rodape = new QHBoxLayout;
    rodape->addWidget(RotuloNegrito(QStringLiteral("VIV-EZ: "), this));
    lblTitulo2 = new QLabel(this);
    lblTitulo2->setObjectName(QStringLiteral("lblTitulo2"));
    rodape->addWidget(lblTitulo2, 1);

    auto* ajuda = novoBotaoAjuda("spHelp", QStringLiteral("::/IDH_Topic80.htm"));
    auto* barra = barraBotoes({new QLabel(QStringLiteral("Setas de Direção = Navegação"), this),
                               new QLabel(QStringLiteral("F2 - para Localizar Vinculo"), this), ajuda},
                              QStringLiteral("&Salvar"));

    auto* l = new QVBoxLayout(this);
    l->addWidget(titulo);
    l->addWidget(DBGrid1, 1);
    l->addLayout(rodape);
    l->addLayout(barra);

    DBGrid1->installEventFilter(this);
    centraNaTela(this);
}

TFrmRelacionarFonte::~TFrmRelacionarFonte()
{
    delete DBGrid1;
    DBGrid1 = nullptr;
}

void TFrmRelacionarFonte::carregaLista()
{
    // The form never writes the list: the picker does, from its built-in rows.
    cdsXML_FONTE.Carrega(CaminhoDaLista(ArquivoFonteRecurso));
}

void TFrmRelacionarFonte::FormShow()
{
    cdsFonte.Close();
    cdsFonte.Open();
    static const ColunaVisivel colunas[] = {
        {"VINCODIGO_TCE", " SAGRES "}, {"CODIGO", " Código"}, {"DESCRICAO", " Descrição"}};
    // Every field is locked, then VINCODIGO_TCE alone is unlocked, so typing in the grid can
    // change only the related code.
    for (int i = 0; i < cdsFonte.FieldCount(); ++i)
        cdsFonte.Fields(i).SetReadOnly(true);
    cdsFonte.FieldByName(CampoCodigo).SetReadOnly(false);
    MostraColunas(cdsFonte, m_modelo, DBGrid1, colunas, int(std::size(colunas)));
    // The cursor goes to the first row before the list is loaded and the footer drawn, so the
    // footer shows that row's description.
    cdsFonte.First();
    carregaLista();
    AtualizaRodape();
}

void TFrmRelacionarFonte::LocalizaVinculo()
{
    if (!cdsFonte.Active())
        return;
    TFLista picker(this);
    picker.pNome->setText(QStringLiteral("01 - Relação de Vinculos de Aplicação"));
    picker.LISTA = ListaFonteRecurso;
    picker.lblStatus->setText(cdsFonte.FieldByName(QStringLiteral("CODIGO")).AsString() + QStringLiteral(" - ")
                              + cdsFonte.FieldByName(QStringLiteral("DESCRICAO")).AsString());
    if (AoAbrirSeletor)
        AoAbrirSeletor(picker);
    // Nothing is written if the picker is cancelled, its dataset is closed or empty, or the local
    // list has no rows.
    if (MostraFormModal(&picker) != mrOk || !picker.cdsDados.Active() || picker.cdsDados.IsEmpty()
        || cdsFonte.IsEmpty())
        return;
    // The list is read again from its file, since the picker may have written it.
    carregaLista();
    // Edit is called only when not already editing, so a typed change still pending in the row is
    // kept; the picked code is trimmed and posted at once.
    if (cdsFonte.State() != DataSetState::Edit)
        cdsFonte.Edit();
    cdsFonte.FieldByName(CampoCodigo).SetAsString(picker.cdsDados.FieldByName(QStringLiteral("CODIGO")).AsString().trimmed());
    cdsFonte.Post();
    AtualizaRodape();
}

void TFrmRelacionarFonte::AtualizaRodape()
{
    if (!cdsXML_FONTE.Carregada() || !cdsFonte.Active() || cdsFonte.IsEmpty())
        return;
    const QString descricao = cdsXML_FONTE.Descricao(cdsFonte.FieldByName(CampoCodigo).AsString());
    // An empty description clears the label instead of leaving the previous row's text.
    lblTitulo2->setText(descricao.isEmpty() ? QString() : QString(17, QLatin1Char(' ')) + descricao);
    update();
}

bool TFrmRelacionarFonte::Pendente() const
{
    return TemAlteracoes(cdsFonte);
}

bool TFrmRelacionarFonte::btnOKClick()
{
    return SalvaEAvisa(cdsFonte, m_sessao.conexao(), QStringLiteral("VINCODIGO"));
}

void TFrmRelacionarFonte::btncancelarClick()
{
    if (!PodeDescartar(Pendente()))
        return;
    DescartaAlteracoes(cdsFonte);
    // After the discard the dataset is closed, so no changes remain in it when the dialog returns
    // mrCancel.
    cdsFonte.Close();
    done(mrCancel);
}

bool TFrmRelacionarFonte::eventFilter(QObject* o, QEvent* e)
{
    if (o == DBGrid1) {
        // F2 is consumed so the grid does not also act on it; key releases refresh the footer and
        // pass on.
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F2) {
            executaComando([this] { LocalizaVinculo(); });
            return true;
        }
        if (e->type() == QEvent::KeyRelease)
            executaComando([this] { AtualizaRodape(); });
    }
    return QDialog::eventFilter(o, e);
}

} // namespace vivez
