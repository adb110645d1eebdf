/*
 * Lists TABEMPRESA rows where only CODAUDESP can be typed. FormShow reopens the dataset, locks
 * every other field and shows three columns. The grid paints the CODAUDESP cells by whether they
 * hold non-blank text. OK passes the dataset, read under WhereChanged, to SalvaEAvisa with
 * EMPRESA. Closing asks before discarding changes.
 */
#include "registrations/USagreEntidade.h"

#include "platform/DataSetModel.h"
#include "platform/Mensagens.h"
#include "registrations/FormCadastro.h"
#include "registrations/FormRelacao.h"
#include "registrations/ListaCodigos.h"
#include "registrations/SalvaLista.h"
#include "ui/ListaListrada.h"
#include "ui/RotinasTela.h"
#include "ui/UFundo.h"
#include "ui/f_Aguarde.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace vivez {

namespace {
const QString CampoCodigo = QStringLiteral("CODAUDESP");
}

TFSagreEntidade::TFSagreEntidade(const Sessao& sessao, QWidget* parent)
    : FormRelacao(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowCloseButtonHint)
    , dspEntidade(sessao.conexao().banco())
    , m_sessao(sessao)
{
    setObjectName(QStringLiteral("FSagreEntidade"));
    setWindowTitle(QStringLiteral("Relacionamento das Entidades Contábeis (VURN - SAGRES)"));
    resize(700, 420);

    dspEntidade.SetCommandText(QStringLiteral("select * from TABEMPRESA"));
    PreparaLista(cdsEntidade, QStringLiteral("cdsEntidade"), dspEntidade, UpdateMode::WhereChanged,
                 QStringLiteral("TABEMPRESA"), m_sessao.conexao());
    FixaLinhas(cdsEntidade);
    // EMPRESA is flagged for update, where and key, and it is the same name that btnOKClick gives
    // SalvaEAvisa.
    cdsEntidade.AddField(QStringLiteral("EMPRESA"), FieldType::Integer, 0, true)
        .SetProviderFlags(pfInUpdate | pfInWhere | pfInKey);

    auto* titulo = RotuloNegrito(QStringLiteral("  Relacionamento do Códigos da Entidade com os Códigos SAGRES"), this);
    titulo->setObjectName(QStringLiteral("pNome"));

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    m_modelo = new DataSetModel(&cdsEntidade, DBGrid1);
    m_modelo->acompanha(DBGrid1);
    // A code counts as present when it is not blank after trimming, so "  " is treated as missing;
    // no list of valid codes is checked here.
    ColoreCelulasRelacao(PreparaGradeRelacao(DBGrid1), cdsEntidade, m_modelo, CampoCodigo,
                         [](const QVariant& codigo) { return !codigo.toString().trimmed().isEmpty(); });

    auto* barra = barraBotoes({novoBotaoAjuda("spHelp", QStringLiteral("::/IDH_Topic70.htm"))}, QStringLiteral("&OK"));

    auto* l = new QVBoxLayout(this);
    l->addWidget(titulo);
    l->addWidget(DBGrid1, 1);
    l->addLayout(barra);
    centraNaTela(this);
}

TFSagreEntidade::~TFSagreEntidade()
{
    delete DBGrid1;
    DBGrid1 = nullptr;
}

void TFSagreEntidade::FormShow()
{
    cdsEntidade.Close();
    cdsEntidade.Open();
    static const ColunaVisivel colunas[] = {
        {"EMPRESA", "Empresa"}, {"NOME", "Descrição da Unidade"}, {"CODAUDESP", "Código SAGRES"}};
    // Every field is locked, then CODAUDESP alone is unlocked, so the grid edits only the SAGRES
    // code.
    for (int i = 0; i < cdsEntidade.FieldCount(); ++i)
        cdsEntidade.Fields(i).SetReadOnly(true);
    cdsEntidade.FieldByName(CampoCodigo).SetReadOnly(false);
    MostraColunas(cdsEntidade, m_modelo, DBGrid1, colunas, int(std::size(colunas)));
    cdsEntidade.First();
}

bool TFSagreEntidade::Pendente() const
{
    return TemAlteracoes(cdsEntidade);
}

bool TFSagreEntidade::btnOKClick()
{
    return SalvaEAvisa(cdsEntidade, m_sessao.conexao(), QStringLiteral("EMPRESA"));
}

void TFSagreEntidade::btncancelarClick()
{
    if (!PodeDescartar(Pendente()))
        return;
    DescartaAlteracoes(cdsEntidade);
    // Changes are dropped before closing, so nothing unsaved stays in the dataset.
    done(mrCancel);
}

} // namespace vivez
