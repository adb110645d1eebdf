/*
 * Dialog that sets the send month of one programme, action, budget unit or allocation. Four
 * identical groups are built from the Grupos table. Each has a code edit, a lookup button, a
 * reference month combo and an Executar button. The combos are filled with the client year's
 * months when the dialog is shown, and none is selected. The lookup copies a column of the chosen
 * row into the edit. Executar checks the month and the code, then hands the group, the code text
 * and the month text to ExecutaAcerto. The hidden BitBtn3 passes the first group's month to
 * AcertaMesContas.
 */
#include "registrations/UAcerto.h"

#include "data/Cliente.h"
#include "data/Conexao.h"
#include "platform/Mensagens.h"
#include "registrations/FormCadastro.h"
#include "registrations/FormRelacao.h"
#include "ui/RotinasTela.h"
#include "ui/UConsulta.h"
#include "ui/UFundo.h"
#include "ui/f_Aguarde.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace vivez {

namespace {

// Object names, captions and lookup texts of one group.
struct TelaGrupo {
    const char* titulo;
    const char* rotulo;
    const char* edit;
    const char* combo;
    const char* consulta;
    const char* executar;
    const char* legenda;   // caption of the lookup
    const char* filtro;    // base SQL of the lookup
    const char* campo;     // head of its condition
    const char* codigo;    // the column taken from the chosen row
};

// The entry order must match GrupoAcerto's values and the widget arrays' indexes, since the code
// casts between them both ways.
const TelaGrupo Grupos[] = {
    {" Acerto de Cadastro de Programas (Orçamento) ", "Informe o Programa:", "Edit1", "cboAno", "btnPrograma",
     "btnExePrograma", "Consulta - PROGRAMA",
     "SELECT DISTINCT A.PROGRAMA, A.NOME, B.OBJETIVOS, DT_INSERIR  FROM TABPROGRAMA A  LEFT JOIN PPATABPROGRAMAS B ON "
     "B.PROGRAMA = A.PROGRAMA ",
     " where UPPER(A.PROGRAMA) LIKE ", "PROGRAMA"},
    {" Acerto de Cadastro de Ação (Orçamento)", "Informe a Ação:", "Edit2", "cboAno2", "btnAcao", "btnExeAcao",
     "Consulta - PROJATIV", "SELECT DISTINCT TABPROJATIV.PROJATIV, TABPROJATIV.NOME, DT_INSERIR FROM TABPROJATIV ",
     " where UPPER(PROJATIV) LIKE ", "PROJATIV"},
    {" Acerto de Cadastro de Unidades Orçamentárias (Orçamento)", "Informe a Unidade:", "Edit3", "cboAno3",
     "btnUnidade", "btnExeUnidade", "Consulta - CODLO",
     "SELECT DISTINCT TABUNIDADE.CODLO AS CODLO, TABUNIDADE.NOME, TABUNIDADE.DT_INSERIR FROM TABUNIDADE LEFT JOIN "
     "DESORC ON DESORC.CODLO = TABUNIDADE.CODLO",
     // The unit's code exists in both tables of the join: it is named by its table.
     " where UPPER(TABUNIDADE.CODLO) LIKE ", "CODLO"},
    {" Acerto de Dotação (Orçamento)", "Informe a Ficha:", "Edit4", "cboAno4", "btnDotacao", "btnExeFicha",
     "Consulta - CATEC", "SELECT DISTINCT DESDIS.FICHA, DESDIS.CATEC, DESDIS.DT_INSERIR FROM DESDIS ",
     " where UPPER(DESDIS.CATEC) LIKE ", "FICHA"},
};

const QString Atencao = QStringLiteral("ATENÇÃO");

} // namespace

TfrmAcerto::TfrmAcerto(const Sessao& sessao, QWidget* parent)
    : QDialog(parent)
    , m_sessao(sessao)
{
    setObjectName(QStringLiteral("frmAcerto"));
    setWindowTitle(QStringLiteral("Acerta Informações Gerais para Importação"));
    resize(640, 560);

    auto* l = new QVBoxLayout(this);
    l->addWidget(RotuloNegrito(QStringLiteral("  Acerta Informações Gerais para Importação"), this));
    // 4 is the size of Grupos and of every widget array.
    for (int i = 0; i < 4; ++i) {
        const TelaGrupo& g = Grupos[i];
        auto* caixa = new QGroupBox(QString::fromUtf8(g.titulo), this);
        auto* grade = new QGridLayout(caixa);
        Edit[i] = new QLineEdit(caixa);
        Edit[i]->setObjectName(QLatin1String(g.edit));
        cboAno[i] = new QComboBox(caixa);
        cboAno[i]->setObjectName(QLatin1String(g.combo));
        btnConsulta[i] = novoBotao(g.consulta, QStringLiteral("..."));
        btnExecutar[i] = novoBotao(g.executar, QStringLiteral("Executar"));
        grade->addWidget(new QLabel(QString::fromUtf8(g.rotulo), caixa), 0, 0);
        grade->addWidget(Edit[i], 0, 1);
        grade->addWidget(btnConsulta[i], 0, 2);
        grade->addWidget(new QLabel(QStringLiteral("Selecione a Referência que Deseja Importar no SAGRES"), caixa), 1, 0,
                         1, 2);
        grade->addWidget(cboAno[i], 2, 0, 1, 2);
        grade->addWidget(btnExecutar[i], 2, 2);
        // Only the programme group gets BitBtn3, hidden, on a fourth row spanning all three
        // columns.
        if (i == 0) {
            BitBtn3 = novoBotao("BitBtn3", QStringLiteral("Colocar todas as Contas na Referência"));
            BitBtn3->hide();
            grade->addWidget(BitBtn3, 3, 0, 1, 3);
        }
        l->addWidget(caixa);
        // Captured by value, so each button keeps its own group after the loop.
        const auto grupo = GrupoAcerto(i);
        connect(btnExecutar[i], &QPushButton::clicked, this, [this, grupo] { executaComando([this, grupo] { Executa(grupo); }); });
        connect(btnConsulta[i], &QPushButton::clicked, this, [this, grupo] { executaComando([this, grupo] { ConsultaCodigo(grupo); }); });
    }
    spHelp = new QToolButton(this);
    spHelp->setObjectName(QStringLiteral("spHelp"));
    spHelp->setText(QStringLiteral("?"));
    btncancelar = novoBotao("btncancelar", QStringLiteral("&Voltar"));
    auto* barra = new QHBoxLayout;
    barra->addWidget(spHelp);
    barra->addStretch();
    barra->addWidget(btncancelar);
    l->addLayout(barra);

    connect(BitBtn3, &QPushButton::clicked, this, [this] { executaComando([this] { BitBtn3Click(); }); });
    connect(btncancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(spHelp, &QToolButton::clicked, this, [] { executaComando([] { AbreAjuda(QStringLiteral("::/IDH_Topic140.htm")); }); });
    centraNaTela(this);
}

TfrmAcerto::~TfrmAcerto() = default;

void TfrmAcerto::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // FormShow is passed to primeiraExibicao with the m_mostrado flag, so the month lists are
    // loaded when the dialog is shown, not when it is built.
    primeiraExibicao(e, m_mostrado, [this] { FormShow(); });
}

void TfrmAcerto::FormShow()
{
    // Every combo gets the same list. Index -1 leaves none selected, so Executa refuses until a
    // month is chosen.
    const QStringList meses = MesesReferencia(AnoDoCliente(m_sessao.conexao()));
    for (QComboBox* c : cboAno) {
        c->clear();
        c->addItems(meses);
        c->setCurrentIndex(-1);
    }
}

void TfrmAcerto::Executa(GrupoAcerto grupo)
{
    const int i = int(grupo);
    // An empty or unknown month text gives an invalid date and stops here before the code is
    // checked.
    if (!PrimeiroDiaReferencia(cboAno[i]->currentText()).isValid()) {
        Mensagens::informa(Atencao, QStringLiteral("Selecione um Referência Antes de Executar ..."));
        cboAno[i]->setFocus();
        return;
    }
    if (Edit[i]->text().isEmpty()) {
        // The missing-code message comes from the group's data in AcertoEnvio.
        Mensagens::informa(Atencao, DadosGrupo(grupo).codigoVazio);
        Edit[i]->setFocus();
        return;
    }
    // The code goes as typed, untrimmed; only an empty edit was refused.
    ExecutaAcerto(m_sessao.conexao(), grupo, Edit[i]->text(), cboAno[i]->currentText());
}

void TfrmAcerto::ConsultaCodigo(GrupoAcerto grupo)
{
    const TelaGrupo& g = Grupos[int(grupo)];
    Conexao& conexao = m_sessao.conexao();
    // A new lookup per click, destroyed when this method returns.
    TfrmCosulta consulta(conexao.banco(), this);
    consulta.setWindowTitle(QString::fromUtf8(g.legenda));
    consulta.filtro = QString::fromUtf8(g.filtro);
    consulta.campo = QString::fromUtf8(g.campo);
    // The lookup starts from the base SQL. `campo` is the head of the condition for what the user
    // types, e.g. " where UPPER(PROJATIV) LIKE " for actions.
    consulta.sql.SetCommandText(consulta.filtro);
    // The hook sees the lookup before the connection opens and before it is shown.
    if (AoAbrirConsulta)
        AoAbrirConsulta(consulta);
    conexao.Open();
    // The edit only changes on OK with an open, non-empty result. It takes the group's `codigo`
    // column from the current row.
    if (consulta.exec() == mrOk && consulta.cds.Active() && !consulta.cds.IsEmpty())
        Edit[int(grupo)]->setText(consulta.cds.FieldByName(QLatin1String(g.codigo)).AsString());
    // Focus returns to the edit whether or not a row was taken.
    Edit[int(grupo)]->setFocus();
}

void TfrmAcerto::BitBtn3Click()
{
    // BitBtn3 uses the programme group's month combo.
    const QDate data = PrimeiroDiaReferencia(cboAno[0]->currentText());
    if (!data.isValid()) {
        Mensagens::informa(Atencao, QStringLiteral("Selecione um Referência Antes de Executar ..."));
        cboAno[0]->setFocus();
        return;
    }
    AcertaMesContas(m_sessao.conexao(), data);
}

} // namespace vivez
