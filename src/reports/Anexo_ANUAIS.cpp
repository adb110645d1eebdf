/*
 * Annual commitments workbook form: on top of TFormAnexoAnual it adds a category field, a group
 * choosing the kind of commitment and a help panel. FormShow reads the form's Tag: 99 opens the
 * yearly mode with all kinds, the saved path and the year's dates, while 1 to 12 sets the dates to
 * that month. Closing writes the path back to TCEPEPARAM.ini, and CriaPlanilha hands the chosen
 * kind and category to the workbook.
 */
#include "reports/Anexo_ANUAIS.h"

#include "data/Configuracao.h"
#include "platform/ArquivoIni.h"
#include "platform/Meses.h"
#include "platform/Mensagens.h"
#include "text/UFuncoesGerais.h"
#include "ui/Controles.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vivez {

TFRMANEXO_ANUAIS::TFRMANEXO_ANUAIS(const Sessao& sessao, QWidget* parent)
    : TFormAnexoAnual(sessao, QStringLiteral("FRMANEXO_ANUAIS"), QStringLiteral("FRMANEXO_ANUAIS"),
                      QStringLiteral("Escolha o Tipo dos Empenhos"), QStringLiteral("btnimprimi"), parent)
{
    auto* cat = new QGroupBox(QStringLiteral("Categoria:"), m_linhaDatas);
    auto* hc = new QHBoxLayout(cat);
    editcategoria = new QLineEdit(cat);
    editcategoria->setObjectName(QStringLiteral("editcategoria"));
    // Each 9 is a required digit and _ is the blank shown for unfilled ones, so the displayText of
    // a partly typed category reads like 3.1.__.__.__.
    editcategoria->setInputMask(QStringLiteral("9.9.99.99.99;_"));
    hc->addWidget(editcategoria);
    m_linhaDatas->layout()->addWidget(cat);

    auto* h = new QHBoxLayout;
    rd = new QGroupBox(this);
    rd->setObjectName(QStringLiteral("rd"));
    auto* vr = new QVBoxLayout(rd);
    rdItens = new QButtonGroup(rd);
    const QStringList itens = {QStringLiteral("Orçamentários"), QStringLiteral("Extra-Orçamentários"),
                               QStringLiteral("Restos a Pagar"), QStringLiteral("Todos")};
    for (int i = 0; i < itens.size(); ++i) {
        auto* b = new QRadioButton(itens[i], rd);
        b->setObjectName(QStringLiteral("rd%1").arg(i));
        // Each button's id is its index in itens, the number CriaPlanilha turns into
        // TipoEmpenhoAnual, so the order of this list decides the kind.
        rdItens->addButton(b, i);
        vr->addWidget(b);
    }
    setRdIndice(0);
    h->addWidget(rd, 1);

    pHelp = new QGroupBox(QStringLiteral("Ajuda"), this);
    pHelp->setObjectName(QStringLiteral("pHelp"));
    auto* vh = new QVBoxLayout(pHelp);
    auto* texto = new QLabel(QStringLiteral("A planilha lista as informações de todo o exercício.\n"
                                            "Escolha onde o arquivo XLS será salvo.\n"
                                            "O botão Gerar Planilha cria a planilha."),
                             pHelp);
    texto->setWordWrap(true);
    vh->addWidget(texto);
    h->addWidget(pHelp, 1);
    m_corpo->addLayout(h);
}

int TFRMANEXO_ANUAIS::rdIndice() const
{
    return rdItens->checkedId();
}

void TFRMANEXO_ANUAIS::setRdIndice(int i)
{
    if (QAbstractButton* b = rdItens->button(i))
        b->setChecked(true);
}

QString TFRMANEXO_ANUAIS::CaminhoParametros()
{
    return CaminhoPorCodigo(QStringLiteral("D")) + QStringLiteral("TCEPEPARAM.ini");
}

void TFRMANEXO_ANUAIS::FormShow()
{
    const bool anual = Tag(this) == 99;
    if (anual) {
        setRdIndice(3);
        edCaminho->setText(ArquivoIni(CaminhoParametros()).leTexto(QStringLiteral("VIVEZ"), QStringLiteral("CAMINHO_ANUAIS")));
    }
    pArquivo->setVisible(anual);
    pHelp->setVisible(anual);
    const int ano = AnoDoCliente();
    if (anual) {
        DatasDoAno(ano);
    } else if (Tag(this) >= 1 && Tag(this) <= 12) {
        const Periodo mes = PeriodoDoMes(Tag(this), ano);
        DefineDataEdit(EvIni, mes.inicio);
        DefineDataEdit(EvFim, mes.fim);
    }
}

void TFRMANEXO_ANUAIS::done(int r)
{
    ArquivoIni ini(CaminhoParametros());
    // The path is written on every close, also when the file panel was hidden. A failed write only
    // shows a message, and the form still closes.
    if (!ini.escreveTexto(QStringLiteral("VIVEZ"), QStringLiteral("CAMINHO_ANUAIS"), edCaminho->text()))
        Mensagens::erro(QStringLiteral("VIV-EZ"), ini.erro());
    TFormAnexoAnual::done(r);
}

std::unique_ptr<PlanilhaAnual> TFRMANEXO_ANUAIS::CriaPlanilha()
{
    // checkedId is -1 when no button is checked; max turns that into 0, the first kind.
    return std::make_unique<PlanilhaEmpenhosAnual>(TipoEmpenhoAnual(std::max(0, rdIndice())),
                                                   editcategoria->displayText());
}

} // namespace vivez
