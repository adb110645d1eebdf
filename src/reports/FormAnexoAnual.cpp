/*
 * A dialog shared by the annual workbook forms, with a bold title, start and end date edits, a
 * body layout for the forms built on it, a save-path box, and generate and close buttons.
 * Generating checks the path and both dates, then asks CriaPlanilha for the workbook and opens its
 * rows. It writes them to an .xlsx file under a progress window and saves the file. Any error is
 * shown and leaves the dialog open, while success is announced and closes it.
 */
#include "reports/FormAnexoAnual.h"

#include "reports/RelatorioAnexo.h"
#include "platform/Mensagens.h"
#include "ui/Controles.h"
#include "ui/UAguardeVista.h"

#include <QApplication>
#include <QDateEdit>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace vivez {

namespace {

// Wraps one editor in a titled group box and moves the editor under the box, so the box owns it.
QWidget* caixa(QWidget* pai, const QString& titulo, QWidget* dentro)
{
    auto* g = new QGroupBox(titulo, pai);
    auto* l = new QHBoxLayout(g);
    dentro->setParent(g);
    l->addWidget(dentro);
    return g;
}

} // namespace

TFormAnexoAnual::TFormAnexoAnual(const Sessao& sessao, const QString& nomeForm, const QString& caption,
                                 const QString& titulo, const QString& nomeBotaoGerar, QWidget* parent)
    : QDialog(parent), m_sessao(sessao)
{
    setObjectName(nomeForm);
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto* v = new QVBoxLayout(this);

    lblTitulo = new QLabel(titulo, this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    lblTitulo->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12pt; padding: 6px;"));
    v->addWidget(lblTitulo);

    m_linhaDatas = new QWidget(this);
    auto* hd = new QHBoxLayout(m_linhaDatas);
    hd->setContentsMargins(0, 0, 0, 0);
    EvIni = CriaEditData(this, QStringLiteral("EvIni"), QStringLiteral("00/00/0000"));
    EvFim = CriaEditData(this, QStringLiteral("EvFim"), QStringLiteral("00/00/0000"));
    hd->addWidget(caixa(m_linhaDatas, QStringLiteral("Data Inicial:"), EvIni));
    hd->addWidget(caixa(m_linhaDatas, QStringLiteral("Data Final:"), EvFim));
    v->addWidget(m_linhaDatas);

    m_corpo = new QVBoxLayout;
    // Stretch factor 1 gives the body all the spare height, so the date row, path box and buttons
    // keep their size.
    v->addLayout(m_corpo, 1);

    pArquivo = new QGroupBox(QStringLiteral(" Salvar o Arquivo em: "), this);
    pArquivo->setObjectName(QStringLiteral("pArquivo"));
    auto* ha = new QHBoxLayout(pArquivo);
    edCaminho = new QLineEdit(pArquivo);
    edCaminho->setObjectName(QStringLiteral("edCaminho"));
    btnAbrir = new QPushButton(QStringLiteral("..."), pArquivo);
    btnAbrir->setObjectName(QStringLiteral("btnAbrir"));
    ha->addWidget(edCaminho, 1);
    ha->addWidget(btnAbrir);
    v->addWidget(pArquivo);

    auto* hb = new QHBoxLayout;
    hb->addStretch(1);
    btnGerar = new QPushButton(QStringLiteral("Gerar Planilha"), this);
    btnGerar->setObjectName(nomeBotaoGerar);
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    hb->addWidget(btnGerar);
    hb->addWidget(btnFechar);
    v->addLayout(hb);

    // This is kept as a replaceable function, and btnAbrirClick treats an unset one as a cancelled
    // choice. The file dialog starts from the path already typed.
    EscolheArquivo = [this] {
        return QFileDialog::getSaveFileName(this, QString(), edCaminho->text(),
                                            QStringLiteral("Arquivos XLSX (*.xlsx)"));
    };
    connect(btnAbrir, &QPushButton::clicked, this, &TFormAnexoAnual::btnAbrirClick);
    connect(btnGerar, &QPushButton::clicked, this, &TFormAnexoAnual::GeraPlanilha);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormAnexoAnual::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Shows sent by the window system, such as restoring a minimized window, are spontaneous and
    // do not rerun FormShow.
    if (!e->spontaneous())
        FormShow();
}

int TFormAnexoAnual::AnoDoCliente() const
{
    return ClienteRelatorio::le(&m_sessao.conexao()).ano;
}

void TFormAnexoAnual::DatasDoAno(int ano)
{
    // Only a form whose tag is 99 gets the whole year, 1 January to 31 December of ano. Any other
    // form keeps the dates already in its edits.
    if (Tag(this) == 99) {
        DefineDataEdit(EvIni, QDate(ano, 1, 1));
        DefineDataEdit(EvFim, QDate(ano, 12, 31));
    }
}

void TFormAnexoAnual::btnAbrirClick()
{
    const QString escolhido = EscolheArquivo ? EscolheArquivo() : QString();
    // A cancelled file dialog returns an empty name and leaves the path as it was.
    if (!escolhido.isEmpty())
        edCaminho->setText(ComExtensaoPlanilha(escolhido));
}

void TFormAnexoAnual::GeraPlanilha()
{
    if (edCaminho->text().trimmed().isEmpty()) {
        Mensagens::aviso(QStringLiteral("Aviso"), QStringLiteral("Caminho do Arquivo não Informado ou Inválido."));
        return;
    }
    const QDate inicio = DataDoEdit(EvIni);
    if (!inicio.isValid()) {
        Mensagens::erro(QStringLiteral("Erro"), QStringLiteral("Data Inicial Inválida!"));
        EvIni->setFocus();
        return;
    }
    const QDate fim = DataDoEdit(EvFim);
    if (!fim.isValid()) {
        Mensagens::erro(QStringLiteral("Erro"), QStringLiteral("Data Final Inválida!"));
        EvFim->setFocus();
        return;
    }
    // The path gets the workbook extension and is written back, so the field and the success
    // message show the file actually created.
    const QString caminho = ComExtensaoPlanilha(edCaminho->text().trimmed());
    edCaminho->setText(caminho);

    std::unique_ptr<TfrmAguardeVista> aguarde;
    try {
        std::unique_ptr<PlanilhaAnual> planilha = CriaPlanilha();
        // The rows are queried before the progress window exists, because the bar's range depends
        // on Linhas, which is known only after Abre.
        planilha->Abre(m_sessao.conexao(), inicio, fim);
        aguarde = std::make_unique<TfrmAguardeVista>(this);
        // At least 1, so a period with no rows still gives the bar a range of one step.
        aguarde->PROGRESS->setMaxValue(std::max(1, planilha->Linhas()));
        aguarde->show();
        aguarde->repaint();
        Planilha p(caminho);
        planilha->Escreve(p, [&aguarde] {
            // Repainting only when the number of lit boxes changes avoids a repaint for every row
            // of a large workbook.
            const int antes = aguarde->PROGRESS->caixasAcesas();
            aguarde->PROGRESS->AddProgress(1);
            if (aguarde->PROGRESS->caixasAcesas() != antes)
                aguarde->repaint();
        });
        // The progress window is closed before the save, and each handler below also closes it
        // before showing its message.
        aguarde.reset();
        p.salva();
    } catch (const Excecao& e) {
        aguarde.reset();
        Mensagens::erro(QStringLiteral("VIV-EZ"), e.texto());
        return;
    } catch (const std::exception& e) {
        aguarde.reset();
        Mensagens::erro(QStringLiteral("VIV-EZ"), QString::fromUtf8(e.what()));
        return;
    }
    Mensagens::informa(QStringLiteral("Informação"), QStringLiteral("Arquivo Criado com Sucesso:\n\n") + caminho);
    // Success closes the dialog through reject, just as the close button does.
    reject();
}

} // namespace vivez
