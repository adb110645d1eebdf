/*
 * Reads and writes the four transfer parameters in the TCEPEPARAM section of the parameters file
 * and edits them in a modal form. ParametrosTransferencia::Le and Grava are the only code here
 * that touches the file. TFrmEnte fills its fields from Le on show, builds a value from the fields
 * with digitados, and keeps m_gravados as the value last read or saved. Closing compares digitados
 * with m_gravados, so the form asks only while the fields differ from that value.
 */
#include "registrations/UEnte.h"

#include "data/Configuracao.h"
#include "platform/ArquivoIni.h"
#include "platform/Mensagens.h"
#include "registrations/FormCadastro.h"
#include "ui/RotinasTela.h"
#include "ui/UFundo.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace vivez {

namespace {
// Key names inside SecaoTCEPEPARAM, shared by Le and Grava so both use the same keys.
const QString ChaveEnte = QStringLiteral("ENTE_TRANS");
const QString ChaveReceita = QStringLiteral("CAM_REC_EXTRA");
const QString ChaveDespesa = QStringLiteral("CAM_DEP_EXTRA");
const QString ChaveLicitacao = QStringLiteral("LICITACAO");
} // namespace

ParametrosTransferencia ParametrosTransferencia::Le()
{
    const ArquivoIni ini(CaminhoTCEPEPARAM());
    ParametrosTransferencia p;
    p.ente = ini.leTexto(SecaoTCEPEPARAM, ChaveEnte);
    p.receita = ini.leTexto(SecaoTCEPEPARAM, ChaveReceita);
    p.despesa = ini.leTexto(SecaoTCEPEPARAM, ChaveDespesa);
    // Only the exact text "1" is true; "0", a missing key or any other text reads as false.
    p.licitacao = ini.leTexto(SecaoTCEPEPARAM, ChaveLicitacao) == u"1";
    return p;
}

bool ParametrosTransferencia::Grava(QString* erro) const
{
    ArquivoIni ini(CaminhoTCEPEPARAM());
    // The && chain stops at the first failed write, so the keys after it are not written.
    const bool ok = ini.escreveTexto(SecaoTCEPEPARAM, ChaveEnte, ente)
                    && ini.escreveTexto(SecaoTCEPEPARAM, ChaveReceita, receita)
                    && ini.escreveTexto(SecaoTCEPEPARAM, ChaveDespesa, despesa)
                    && ini.escreveTexto(SecaoTCEPEPARAM, ChaveLicitacao,
                                        licitacao ? QStringLiteral("1") : QStringLiteral("0"));
    // The error text is copied only when a write failed and the caller passed a place to put it.
    if (!ok && erro)
        *erro = ini.erro();
    return ok;
}

TFrmEnte::TFrmEnte(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FrmEnte"));
    setWindowTitle(QStringLiteral("Parâmetros de Configuração ..."));

    auto* titulo = new QLabel(QStringLiteral("  Parâmetros de Configuração ..."), this);
    titulo->setObjectName(QStringLiteral("pTitulo"));
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    titulo->setFont(f);

    auto* gbEnte = new QGroupBox(QStringLiteral("..:: Código da Unidade Gestora transferidora  ::.."), this);
    edEnte = new QLineEdit(gbEnte);
    edEnte->setObjectName(QStringLiteral("edEnte"));
    auto* ve = new QVBoxLayout(gbEnte);
    ve->addWidget(edEnte);
    ve->addWidget(new QLabel(QStringLiteral("Obs: Informe o Código do SAGRES para a \n"
                                            "Entidade que Transfere para a Prefeitura (Código da Câmara)"),
                             gbEnte));

    gbLicitacao = new QGroupBox(QStringLiteral("..:: Parâmetros de Licitação ::.."), this);
    gbLicitacao->setObjectName(QStringLiteral("gbLicitacao"));
    chLicita = new QCheckBox(QStringLiteral("Utilizar o Cadastro de Licitações do Módulo de Licitações do TCE"),
                             gbLicitacao);
    chLicita->setObjectName(QStringLiteral("chLicita"));
    auto* vl = new QVBoxLayout(gbLicitacao);
    vl->addWidget(chLicita);
    // The group is hidden, but chLicita is still filled and read, so saving writes back the
    // LICITACAO value that was read.
    gbLicitacao->hide();

    auto* gbTransf =
        new QGroupBox(QStringLiteral("..:: Codificação das Transferências Recebidas e Concedidas  ::.."), this);
    auto* nota = new QLabel(QStringLiteral("Conforme orientação do TCE, somente as transferências realizadas com a "
                                           "Câmara Municipal são informadas nos arquivos de transferências; as "
                                           "demais devem ser relacionadas como Receita ou Despesa Extra-Orçamentária."),
                            gbTransf);
    nota->setWordWrap(true);
    edReceita = new QLineEdit(gbTransf);
    edReceita->setObjectName(QStringLiteral("edReceita"));
    edDespesa = new QLineEdit(gbTransf);
    edDespesa->setObjectName(QStringLiteral("edDespesa"));
    auto* gt = new QGridLayout(gbTransf);
    gt->addWidget(nota, 0, 0, 1, 2);
    gt->addWidget(new QLabel(QStringLiteral("Código da Receita Extra"), gbTransf), 1, 0);
    gt->addWidget(edReceita, 1, 1);
    gt->addWidget(new QLabel(QStringLiteral("Código da Despesa Extra"), gbTransf), 2, 0);
    gt->addWidget(edDespesa, 2, 1);

    btnOK = novoBotao("btnOK", QStringLiteral("&Salvar"));
    btncancelar = novoBotao("btncancelar", QStringLiteral("&Voltar"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOK);
    botoes->addWidget(btncancelar);

    auto* l = new QVBoxLayout(this);
    l->addWidget(titulo);
    l->addWidget(gbEnte);
    l->addWidget(gbLicitacao);
    l->addWidget(gbTransf);
    l->addLayout(botoes);

    // Saving runs through executaComando, and the form stays open afterwards.
    connect(btnOK, &QPushButton::clicked, this, [this] { executaComando([this] { btnOKClick(); }); });
    // Voltar goes through the reject override, which asks before typed text is lost.
    connect(btncancelar, &QPushButton::clicked, this, &TFrmEnte::reject);
}

void TFrmEnte::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous shows, such as the window coming back from minimised, do not reload, so what was
    // typed survives.
    if (e->spontaneous())
        return;
    executaComando([this] {
        // m_gravados takes the same values the fields get, so right after show the fields count as
        // unchanged.
        const ParametrosTransferencia p = m_gravados = ParametrosTransferencia::Le();
        edEnte->setText(p.ente);
        edReceita->setText(p.receita);
        edDespesa->setText(p.despesa);
        chLicita->setChecked(p.licitacao);
    });
}

ParametrosTransferencia TFrmEnte::digitados() const
{
    // A snapshot of the fields, the hidden checkbox included; it is compared with m_gravados and
    // is what Grava writes.
    ParametrosTransferencia p;
    p.ente = edEnte->text();
    p.receita = edReceita->text();
    p.despesa = edDespesa->text();
    p.licitacao = chLicita->isChecked();
    return p;
}

void TFrmEnte::btnOKClick()
{
    const ParametrosTransferencia p = digitados();
    QString erro;
    // On failure m_gravados is left alone, so closing still asks about the unsaved values.
    if (!p.Grava(&erro)) {
        Mensagens::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível salvar os parâmetros:\n") + erro);
        return;
    }
    // From here on the saved values are the baseline, and closing without further edits does not
    // ask.
    m_gravados = p;
    Mensagens::informa(QStringLiteral("ATENÇÃO"), QStringLiteral("Parâmetro Salvo Com Sucesso!"));
}

void TFrmEnte::reject()
{
    // Uses the defaulted operator==, so a change in any of the four values counts as unsaved.
    if (PodeDescartar(digitados() != m_gravados))
        done(mrCancel);
}

} // namespace vivez
