/*
 * Builds the annual revenue and expense list forms from one definition. The constructor adds a
 * flag panel whose grid shows the retention-flag query of `flags`. A delegate draws flag columns
 * as check boxes, and a click on a flag cell moves that query to the clicked record before
 * toggling the flag. The two date edits move focus with Enter, Down and Up, and leaving the end
 * date checks the range. `FormShow` sets the year's dates before opening the flags, and
 * `AbreAnexoAnual` maps a menu item to its form.
 */
#include "reports/ListasAnuais.h"

#include "reports/Anexo_ANUAIS.h"

#include "platform/DataSetModel.h"
#include "platform/Mensagens.h"
#include "ui/Controles.h"
#include "ui/ListaListrada.h"

#include <QApplication>
#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace vivez {

namespace {

// The striped list, with a flag cell drawn as a box: ticked when the flag is "S".
class DesenhoFlags : public DesenhoListrado {
public:
    DesenhoFlags(FlagsRetencao& flags, DataSetModel* modelo, QObject* pai)
        : DesenhoListrado(ListraAntiga, pai), m_flags(flags), m_modelo(modelo)
    {
    }

    // Any column that is not a flag keeps the striped drawing. A flag cell gets the row's
    // background, with selection or focus counting as selected, and then a 14×14 box 5 pixels in
    // from the left. The box is ticked only when the cell's text is exactly "S".
    void paint(QPainter* p, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override
    {
        Field* campo = m_modelo->campoDaColuna(indice.column());
        if (!campo || !m_flags.EhFlag(campo->FieldName())) {
            DesenhoListrado::paint(p, opcao, indice);
            return;
        }
        const bool selecionado = opcao.state & (QStyle::State_Selected | QStyle::State_HasFocus);
        p->fillRect(opcao.rect, corFundo(indice, selecionado));
        QStyleOptionButton caixa;
        caixa.rect = QRect(opcao.rect.topLeft() + QPoint(5, 1), QSize(14, 14));
        caixa.state = QStyle::State_Enabled
                      | (indice.data().toString() == QLatin1String("S") ? QStyle::State_On : QStyle::State_Off);
        QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &caixa, p);
    }

private:
    // Refers to the form's own `flags` member, so this delegate must not outlive the form.
    FlagsRetencao& m_flags;
    DataSetModel* m_modelo;
};

} // namespace

// `flags` is built from the session's connection and `def.despesa`, so the expense list gets its
// own set of flags.
TFormListaAnual::TFormListaAnual(const Sessao& sessao, const DefListaAnual& def, QWidget* parent)
    : TFormAnexoAnual(sessao, def.nomeForm, def.caption, def.titulo, QStringLiteral("RzBitBtn1"), parent),
      flags(sessao.conexao(), def.despesa), m_def(def)
{
    Panel6 = new QWidget(this);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    auto* v = new QVBoxLayout(Panel6);
    v->setContentsMargins(0, 0, 0, 0);
    auto* faixa = new QLabel(def.captionFlags, Panel6);
    faixa->setStyleSheet(QStringLiteral("font-weight: bold; padding: 4px;"));
    v->addWidget(faixa);
    DBGrid1 = new QTableView(Panel6);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    v->addWidget(DBGrid1, 1);
    m_corpo->addWidget(Panel6, 1);
    Panel6->setVisible(def.flagsVisiveis);

    // The PREV column is titled from the definition: "IPSEP" for the revenue list and "RPPS" for
    // the expense list.
    flags.Q_FICHA_INSS.FieldByName(QStringLiteral("PREV")).SetDisplayLabel(def.tituloPrev);
    flags.Q_FICHA_INSS.FieldByName(QStringLiteral("NOMRE")).SetDisplayLabel(QStringLiteral("Descrição da Ficha"));
    m_modelo = new DataSetModel(&flags.Q_FICHA_INSS, this);
    m_modelo->acompanha(DBGrid1);
    aplicaListaListrada(DBGrid1, ListraAntiga);
    DBGrid1->setItemDelegate(new DesenhoFlags(flags, m_modelo, DBGrid1));
    // Editing is off, so a flag can change only through `DBGrid1CellClick`.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    connect(DBGrid1, &QTableView::clicked, this,
            [this](const QModelIndex& i) { DBGrid1CellClick(i.row(), i.column()); });

    // Lets `eventFilter` turn Enter, Down and Up on the date edits into focus moves.
    EvIni->installEventFilter(this);
    EvFim->installEventFilter(this);
    m_saidas.aoPerderFoco(EvFim, [this] { EvFimExit(); });
    // Only the form whose flag panel is visible is enlarged to make room for the grid.
    if (def.flagsVisiveis)
        resize(620, 560);
}

TFormListaAnual::~TFormListaAnual() = default;

void TFormListaAnual::FormShow()
{
    const int ano = AnoDoCliente();
    DatasDoAno(ano);
    // A failure to open the flags is shown as a message, and the form still opens with its dates
    // set.
    try {
        flags.Abre();
    } catch (const Excecao& e) {
        Mensagens::erro(QStringLiteral("VIV-EZ"), e.texto());
    }
}

// Clicks on columns that are not flags, or on no row, are ignored. The grid row is 0-based and
// `SetRecNo` is 1-based, so row 0 selects record 1.
void TFormListaAnual::DBGrid1CellClick(int linha, int coluna)
{
    Field* campo = m_modelo->campoDaColuna(coluna);
    if (!campo || !flags.EhFlag(campo->FieldName()) || linha < 0)
        return;
    flags.Q_FICHA_INSS.SetRecNo(linha + 1);
    flags.Clica(campo->FieldName());
}

void TFormListaAnual::EvFimExit()
{
    const QDate inicio = DataDoEdit(EvIni);
    const QDate fim = DataDoEdit(EvFim);
    // The check runs only when both dates are valid, so an empty or partial date passes. Focus
    // then returns to `EvIni`.
    if (inicio.isValid() && fim.isValid() && inicio > fim) {
        Mensagens::texto(QStringLiteral("VIV-EZ"), QStringLiteral("A Data Inicial não deve ser posterior a Data Final"));
        EvIni->setFocus();
    }
}

bool TFormListaAnual::eventFilter(QObject* o, QEvent* e)
{
    if ((o == EvIni || o == EvFim) && e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        // These keys are consumed here. Every other key and object falls through to the base
        // filter.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Down) {
            focusNextChild();
            return true;
        }
        if (tecla == Qt::Key_Up) {
            focusPreviousChild();
            return true;
        }
    }
    return TFormAnexoAnual::eventFilter(o, e);
}

std::unique_ptr<PlanilhaAnual> TFormListaAnual::CriaPlanilha()
{
    if (m_def.despesa)
        return std::make_unique<PlanilhaDespesaAnual>();
    return std::make_unique<PlanilhaReceitaAnual>();
}

// Revenue list: flag panel hidden and revenue workbook.
TFRMANEXO_ANUAIS_II::TFRMANEXO_ANUAIS_II(const Sessao& sessao, QWidget* parent)
    : TFormListaAnual(sessao,
                      {QStringLiteral("FRMANEXO_ANUAIS_II"), QStringLiteral("TCE - PE "), QStringLiteral("Relação da Receita"),
                       QStringLiteral("Selecione as fichas correspondentes das retenções de INSS e IPSEP"), false, false,
                       QStringLiteral("IPSEP")},
                      parent)
{
}

// Expense list: flag panel shown and expense workbook.
TFRMANEXO_ANUAIS_III::TFRMANEXO_ANUAIS_III(const Sessao& sessao, QWidget* parent)
    : TFormListaAnual(sessao,
                      {QStringLiteral("FRMANEXO_ANUAIS_III"), QStringLiteral("TCE - PE"), QStringLiteral("Relação da Despesa"),
                       QStringLiteral("Selecione as Fichas correspondentes a retenções de INSS, IRRF, ISSQN e RPPS "), true,
                       true, QStringLiteral("RPPS")},
                      parent)
{
}

bool AbreAnexoAnual(const Sessao& sessao, int item, QWidget* dono)
{
    // The form is destroyed when `exec` returns and this pointer goes out of scope.
    std::unique_ptr<TFormAnexoAnual> form;
    switch (item) {
    case 4: form = std::make_unique<TFRMANEXO_ANUAIS>(sessao, dono); break;
    case 5: form = std::make_unique<TFRMANEXO_ANUAIS_II>(sessao, dono); break;
    case 6: form = std::make_unique<TFRMANEXO_ANUAIS_III>(sessao, dono); break;
    default: return false;
    }
    setTag(form.get(), 99);
    form->exec();
    return true;
}

} // namespace vivez
