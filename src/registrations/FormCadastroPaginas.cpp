/*
 * Builds the two-page registration form: the "Cadastro" page holds a grid of labelled fields added
 * in order by adicionaCampo, and the "Visualizar" page holds the search row, the base grid and a
 * count label. Searches by name or by code reopen the base list with a bound parameter, and every
 * opening of the list updates the count. The CPF edit is checked when the focus leaves it, and
 * obrigatorio reports the first required field that is empty. Deleting marks R's row and goes
 * through the base save.
 */
#include "registrations/FormCadastroPaginas.h"

#include "platform/Mensagens.h"
#include "platform/Provider.h"
#include "registrations/FiltroPesquisa.h"
#include "registrations/ValidaDocumento.h"
#include "text/UFuncoesTexto.h"
#include "ui/RotinasTela.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace vivez {

QString SqlListaPorTipo(const QString& tabela, const QStringList& tipos)
{
    // For example, tipos {"A", "B"} give CASE TIPO WHEN '1' THEN 'A' WHEN '2' THEN 'B' END AS
    // TIPO, so the codes are one-based positions in the list.
    QString sql = QStringLiteral("SELECT   CODIGO,   CPF,   NOME,   CASE TIPO");
    for (int i = 0; i < tipos.size(); ++i)
        sql += QStringLiteral("     WHEN '%1' THEN '%2'").arg(i + 1).arg(tipos[i]);
    return sql + QStringLiteral("   END AS TIPO FROM ") + tabela;
}

TFrmCadastroPaginas::TFrmCadastroPaginas(const Sessao& sessao, CadastroTribunal cadastro, const QString& sqlLinha,
                                         const QString& titulo, QWidget* parent)
    : TFrmCadastro(sessao, cadastro, QStringLiteral("::/IDH_Topic40.htm"), parent)
    , m_sqlLinha(sqlLinha)
{
    setWindowTitle(titulo);
    resize(760, 560);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    tsCadastro = new QWidget;
    tsCadastro->setObjectName(QStringLiteral("tsCadastro"));
    tsVisualizar = new QWidget;
    tsVisualizar->setObjectName(QStringLiteral("tsVisualizar"));
    PageControl1->addTab(tsCadastro, QStringLiteral("Cadastro"));
    PageControl1->addTab(tsVisualizar, QStringLiteral("Visualizar"));

    auto* paginaCadastro = new QVBoxLayout(tsCadastro);
    m_grade = new QGridLayout;
    // Column 2 is left empty and takes all extra width, so the fields in column 1 keep their own
    // width and stay on the left.
    m_grade->setColumnStretch(2, 1);
    paginaCadastro->addLayout(m_grade);
    paginaCadastro->addStretch();

    // The CPF edit is only created here with the field name CPF; podeSairDoCampo and cpfValido
    // check it by this pointer.
    edCPF = new EditDados;
    edCPF->setObjectName(QStringLiteral("edCPF"));
    edCPF->campo = QStringLiteral("CPF");

    // The list page: search text, option, button, list and count.
    edPesquisar = new QLineEdit;
    edPesquisar->setObjectName(QStringLiteral("edPesquisar"));
    rdOpcao = new QGroupBox;
    rdOpcao->setObjectName(QStringLiteral("rdOpcao"));
    rbCodigo = new QRadioButton(QStringLiteral("&Código"), rdOpcao);
    rbCodigo->setObjectName(QStringLiteral("rbCodigo"));
    rbDescricao = new QRadioButton(QStringLiteral("&Descrição"), rdOpcao);
    rbDescricao->setObjectName(QStringLiteral("rbDescricao"));
    // By default the search is by name.
    rbDescricao->setChecked(true);
    auto* opcoes = new QHBoxLayout(rdOpcao);
    opcoes->addWidget(rbCodigo);
    opcoes->addWidget(rbDescricao);
    btnPesquisar = new BotaoPacote(QStringLiteral("Pesquisar"));
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    btnPesquisar->setAutoDefault(false);
    pnMsg = new QLabel;
    pnMsg->setObjectName(QStringLiteral("pnMsg"));
    pnMsg->setFrameShape(QFrame::Panel);
    pnMsg->setFrameShadow(QFrame::Sunken);

    auto* pesquisa = new QHBoxLayout;
    pesquisa->addWidget(edPesquisar, 1);
    pesquisa->addWidget(rdOpcao);
    pesquisa->addWidget(btnPesquisar);
    auto* paginaLista = new QVBoxLayout(tsVisualizar);
    paginaLista->addLayout(pesquisa);
    // The base grid, created by TFrmCadastro, goes on the list page.
    paginaLista->addWidget(DBGrid1, 1);
    paginaLista->addWidget(pnMsg);

    auto* topo = criaBarraSuperior();
    topo->addStretch();
    topo->addWidget(btnAjuda);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(topo);
    principal->addWidget(PageControl1, 1);
    principal->addLayout(criaBarraInferior());

    connect(btnPesquisar, &QPushButton::clicked, this, [this] { executaComando([this] { Pesquisar(); }); });
}

void TFrmCadastroPaginas::adicionaCampo(const QString& rotulo, QWidget* campo, int colunas)
{
    // Each call adds one row below the rows already there, so the call order is both the on-screen
    // order and the key order.
    const int linha = m_grade->rowCount();
    auto* r = new QLabel(rotulo);
    // With the buddy set, a mnemonic in the label's text moves the focus to the field.
    r->setBuddy(campo);
    m_grade->addWidget(r, linha, 0);
    m_grade->addWidget(campo, linha, 1, 1, colunas, Qt::AlignLeft);
    m_grade->setColumnStretch(2, 1);
    registraCampo(campo);
}

void TFrmCadastroPaginas::Pesquisar()
{
    // The typed text is a bound value: it cannot change the statement.
    const QString texto = edPesquisar->text();
    // A text the database cannot hold is refused before any search.
    if (!TextoGravavel(texto, QStringLiteral("Pesquisar"), edPesquisar))
        return;
    if (rbDescricao->isChecked()) {
        // The name is matched anywhere in NOME. The pattern with its percent signs is cut to the
        // size of the table's NOME column before it is bound.
        abreLista(m_sqlLinha + QStringLiteral(" WHERE NOME LIKE :PESQUISA ORDER BY CODIGO"),
                  {{QStringLiteral("PESQUISA"),
                    QVariant(CortaPadraoLike(u'%' + texto + u'%',
                                    TamanhoColuna(&conexao(), DataSetProvider::NomeTabela(m_sqlLinha),
                                                  QStringLiteral("NOME"))))}});
    } else {
        bool numero = false;
        const int codigo = texto.trimmed().toInt(&numero);
        // A text that is no whole number finds nothing.
        abreLista(m_sqlLinha + QStringLiteral(" WHERE CODIGO = :PESQUISA ORDER BY CODIGO"),
                  {{QStringLiteral("PESQUISA"), numero ? QVariant(codigo) : QVariant()}});
    }
}

void TFrmCadastroPaginas::aposAbrirLista()
{
    // The count is refreshed after every opening of the list: the design query, a search or a
    // navigation reload.
    pnMsg->setText(QStringLiteral(".: %1 Registros encontrados.").arg(cdsLista.RecordCount()));
}

void TFrmCadastroPaginas::mostraRegistro()
{
    // Each time a record is shown (after a double click, an insert or an alter), the record page
    // is brought to the front.
    PageControl1->setCurrentWidget(tsCadastro);
}

void TFrmCadastroPaginas::aposModoConsulta()
{
    // The search box is emptied with the other plain edits, but stays usable:
    // the list is searched in browse mode, where its button works.
    edPesquisar->setEnabled(true);
    // An empty QPalette puts back the default colours.
    edPesquisar->setPalette(QPalette());
}

bool TFrmCadastroPaginas::podeSairDoCampo(QWidget* campo)
{
    // Only the CPF edit has a check on leaving; every other field may always be left.
    return campo != edCPF || cpfValido();
}

bool TFrmCadastroPaginas::cpfValido()
{
    // An empty CPF passes here; "&Ok" asks for it.
    const QString cpf = AparaTexto(edCPF->text());
    if (!cpf.isEmpty() && !ValidaCPF(cpf)) {
        Mensagens::texto(TituloCadastro, QStringLiteral("CPF do Agente Político Inválido!"));
        PageControl1->setCurrentWidget(tsCadastro);
        edCPF->setFocus();
        return false;
    }
    return true;
}

bool TFrmCadastroPaginas::temTexto(const EditDados* campo)
{
    return !AparaTexto(campo->text()).isEmpty();
}

bool TFrmCadastroPaginas::obrigatorio(bool preenchido, const QString& rotulo, QWidget* campo)
{
    if (preenchido)
        return true;
    Mensagens::texto(TituloCadastro, QStringLiteral("Campo \"%1\" de Preenchimento Obrigatório").arg(rotulo));
    PageControl1->setCurrentWidget(tsCadastro);
    campo->setFocus();
    return false;
}

void TFrmCadastroPaginas::excluiRegistro()
{
    // Delete only marks the current row in R; the row is written by salva. When that fails, the
    // list is left as it was.
    R.Delete();
    if (salva())
        abreLista(sqlLista());
}

} // namespace vivez
