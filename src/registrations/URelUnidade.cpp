/*
 * Takes a budget-unit code typed by the user and prints the report for it. The relatorio object
 * works on the session's connection. Imprimir refuses an empty code, then passes the code and the
 * client's year from AnoDoCliente to Imprime. Sair closes the dialog with mrCancel.
 */
#include "registrations/URelUnidade.h"

#include "data/Cliente.h"
#include "platform/Mensagens.h"
#include "registrations/FormCadastro.h"
#include "registrations/FormRelacao.h"
#include "ui/UFundo.h"
#include "ui/f_Aguarde.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vivez {

TfrmRelUnidade::TfrmRelUnidade(const Sessao& sessao, QWidget* parent)
    : QDialog(parent)
    , relatorio(sessao.conexao())
    , m_sessao(sessao)
{
    setObjectName(QStringLiteral("frmRelUnidade"));
    setWindowTitle(QStringLiteral("Relatório para Localizar Unidades Orçamentárias com Entidades Diferentes"));
    resize(620, 220);

    auto* l = new QVBoxLayout(this);
    l->addWidget(RotuloNegrito(QStringLiteral("Informe Unidade Orçamentária apontada pelo SAGRES"), this));
    l->addWidget(new QLabel(QStringLiteral("Digite o Número da Unidade Orçamentária exibido no relatório de "
                                           "inconsistência do SAGRES:"),
                            this));
    edUO = new QLineEdit(this);
    edUO->setObjectName(QStringLiteral("edUO"));
    l->addWidget(edUO);
    l->addStretch();
    btnprint = novoBotao("btnprint", QStringLiteral("Imprimir"));
    BitBtn2 = novoBotao("BitBtn2", QStringLiteral("Sair"));
    auto* barra = new QHBoxLayout;
    barra->addStretch();
    barra->addWidget(btnprint);
    barra->addWidget(BitBtn2);
    l->addLayout(barra);

    connect(btnprint, &QPushButton::clicked, this, [this] { executaComando([this] { btnprintClick(); }); });
    // Sair goes straight to done, so nothing is asked before leaving.
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(mrCancel); });
    centraNaTela(this);
}

TfrmRelUnidade::~TfrmRelUnidade() = default;

void TfrmRelUnidade::btnprintClick()
{
    // The text is passed as typed, without trimming; only a fully empty box is refused, so a box
    // holding only spaces passes this check.
    const QString codigo = edUO->text();
    if (codigo.isEmpty()) {
        Mensagens::informa(QStringLiteral("Atenção"),
                           QStringLiteral("Informe o Código da Unidade Orçamentária Conforme SAGRES!"));
        edUO->setFocus();
        return;
    }
    relatorio.Imprime(codigo, AnoDoCliente(m_sessao.conexao()));
}

} // namespace vivez
