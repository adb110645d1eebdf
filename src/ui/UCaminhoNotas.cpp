/*
 * Reads the editor path from the INI file each time the window is shown, lets the user type it or
 * pick it in a file dialog, and writes it back on Salvar. The value last read or saved is the
 * baseline that Esc or the close button compares with before asking to drop a change. A failed
 * write shows the INI error and keeps the old baseline.
 */
#include "ui/UCaminhoNotas.h"

#include "data/Configuracao.h"
#include "platform/ArquivoIni.h"
#include "platform/Mensagens.h"
#include "ui/RotinasTela.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vivez {

namespace {
const QString Secao = QStringLiteral("VIVEZ");
const QString Chave = QStringLiteral("BLOCO_NOTAS");
const QString Titulo = QStringLiteral("Selecione o Aplicativo de Edição de Texto para Visualizar os Arquivos");
} // namespace

QString TfrmCaminhoNotas::arquivoIni()
{
    // The name is appended straight to what PastaIni returns, with no separator added here.
    return PastaIni(QStringLiteral("VURN.INI")) + QStringLiteral("VURN.INI");
}

TfrmCaminhoNotas::TfrmCaminhoNotas(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCaminhoNotas"));
    setWindowTitle(Titulo);

    auto* titulo = new QLabel(Titulo, this);
    titulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);

    auto* explicacao = new QLabel(
        QStringLiteral("Selecione o Caminho do Aplicativo para Visualizar o Conteúdo do Arquivo Gerado,\n"
                       "para visualizar o arquivo basta dar um duplo clique no arquivo desejado\n"
                       "\n"
                       "Ex: /usr/bin/gedit"),
        this);
    explicacao->setObjectName(QStringLiteral("lblExplicacao"));

    auto* grupo = new QGroupBox(QStringLiteral(" Salvo Arquivos em: "), this);
    grupo->setObjectName(QStringLiteral("GroupBox1"));
    edCaminho = new QLineEdit(grupo);
    edCaminho->setObjectName(QStringLiteral("edCaminho"));
    btnProcurar = new QPushButton(QStringLiteral("..."), grupo);
    btnProcurar->setObjectName(QStringLiteral("btnProcurar"));
    // Kept out of the dialog's auto-default handling, so pressing Enter does not trigger the
    // browse button.
    btnProcurar->setAutoDefault(false);
    auto* linha = new QHBoxLayout(grupo);
    linha->addWidget(edCaminho, 1);
    linha->addWidget(btnProcurar);

    btnSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(btnSalvar);

    auto* l = new QVBoxLayout(this);
    l->addWidget(titulo);
    l->addWidget(explicacao);
    l->addWidget(grupo);
    l->addLayout(rodape);

    connect(btnProcurar, &QPushButton::clicked, this, &TfrmCaminhoNotas::btnProcurarClick);
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmCaminhoNotas::btnSalvarClick);
}

void TfrmCaminhoNotas::showEvent(QShowEvent* e)
{
    // Read on every show rather than once, so a reopened window shows the file's current value and
    // m_salvo matches it for the check in reject.
    m_salvo = ArquivoIni(arquivoIni()).leTexto(Secao, Chave);
    edCaminho->setText(m_salvo);
    QDialog::showEvent(e);
}

// A save dialog with overwrite confirmation off lets an existing program be picked without a
// replace prompt, and also accepts a path that does not exist yet.
void TfrmCaminhoNotas::btnProcurarClick()
{
    // Programs here carry no extension: every file is offered.
    const QString escolhido = QFileDialog::getSaveFileName(this, QString(), edCaminho->text(),
                                                           QStringLiteral("Aplicativos (*)"), nullptr,
                                                           QFileDialog::DontConfirmOverwrite);
    // A cancelled dialog returns an empty name, which leaves the typed path as it was.
    if (!escolhido.isEmpty())
        edCaminho->setText(escolhido);
}

void TfrmCaminhoNotas::btnSalvarClick()
{
    ArquivoIni ini(arquivoIni());
    // On a failed write m_salvo keeps the old value, so a later close still treats the typed path
    // as unsaved.
    if (!ini.escreveTexto(Secao, Chave, edCaminho->text())) {
        Mensagens::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível salvar o parâmetro:\n") + ini.erro());
        return;
    }
    // Set only after a successful write; closing without further typing then leaves without
    // asking.
    m_salvo = edCaminho->text();
    Mensagens::texto(QStringLiteral("VIV-EZ"), QStringLiteral("Parâmetro Salvo Com Sucesso!"));
}

void TfrmCaminhoNotas::reject()
{
    // Any difference from the last read or saved text counts as pending, clearing the field
    // included; a refusal keeps the dialog open.
    if (PodeDescartar(edCaminho->text() != m_salvo))
        QDialog::reject();
}

} // namespace vivez
