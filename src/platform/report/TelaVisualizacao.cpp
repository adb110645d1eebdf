/*
 * A modal preview dialog that shows one page at a time of a laid-out Documento on a
 * FolhaVisualizacao sheet inside a scroll area. The toolbar buttons and the PageUp/PageDown and
 * Ctrl+Home/End keys all go through mostraPagina. mostraPagina clamps the page, refreshes the
 * label and buttons, then calls aplicaZoom to resize and repaint the sheet. The sheet keeps a
 * reference to the dialog's own document and paints it with PintaPagina at pixels per millimetre
 * taken from the screen's logical DPI times the zoom. Printing and saving reuse that same document
 * rather than laying the report out again.
 */
#include "platform/report/TelaVisualizacao.h"

#include "platform/Mensagens.h"
#include "platform/report/PintorRelatorio.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace vivez {

// The sheet of paper shown in the preview.
class FolhaVisualizacao : public QWidget {
public:
    // Keeps a reference, not a copy: the dialog passes its own m_doc member, which lives as long
    // as the dialog.
    FolhaVisualizacao(const Documento& doc, QWidget* pai)
        : QWidget(pai)
        , m_doc(doc)
    {
        setObjectName(QStringLiteral("folhaVisualizacao"));
        // paintEvent fills its whole rectangle with white itself, so Qt does not need to clear the
        // background first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    // Sizes the widget to the whole paper so the scroll area scrolls over it. For example, an A4
    // sheet (210 × 297 mm) at 96 dpi and zoom 1.0 gives 793 × 1122 px.
    void define(int pagina, double zoom)
    {
        m_pagina = pagina;
        m_zoom = zoom;
        const double px = pxPorMm();
        setFixedSize(int(m_doc.tamanhoPapel.width() * px), int(m_doc.tamanhoPapel.height() * px));
        update();
    }
    // At 96 dpi this gives 96 / 25.4 ≈ 3.78 px per mm at 100 %, and ≈ 5.67 px per mm at 150 %.
    double pxPorMm() const { return logicalDpiX() / 25.4 * m_zoom; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        PintaPagina(p, m_doc, m_pagina, pxPorMm());
    }

private:
    const Documento& m_doc;
    int m_pagina = 0;
    double m_zoom = 1.0;
};

TelaVisualizacao::TelaVisualizacao(Documento documento, QWidget* pai)
    : QDialog(pai)
    , m_doc(std::move(documento))
{
    setObjectName(QStringLiteral("TelaVisualizacao"));
    setWindowTitle(m_doc.tituloJanela.isEmpty() ? QStringLiteral("Visualização de Impressão") : m_doc.tituloJanela);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);

    auto botao = [this](const QString& nome, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(nome);
        // Stops Enter from pressing whichever toolbar button has focus, which QDialog would
        // otherwise do.
        b->setAutoDefault(false);
        return b;
    };
    auto* btnImprimir = botao(QStringLiteral("btnImprimir"), QStringLiteral("Imprimir"));
    auto* btnSalvar = botao(QStringLiteral("btnSalvar"), QStringLiteral("Salvar como..."));
    m_btnPrimeira = botao(QStringLiteral("btnPrimeira"), QStringLiteral("|<"));
    m_btnAnterior = botao(QStringLiteral("btnAnterior"), QStringLiteral("<"));
    m_btnProxima = botao(QStringLiteral("btnProxima"), QStringLiteral(">"));
    m_btnUltima = botao(QStringLiteral("btnUltima"), QStringLiteral(">|"));
    auto* btnFechar = botao(QStringLiteral("btnFechar"), QStringLiteral("Fechar"));
    m_lblPagina = new QLabel(this);
    m_lblPagina->setObjectName(QStringLiteral("lblPagina"));
    m_cboZoom = new QComboBox(this);
    m_cboZoom->setObjectName(QStringLiteral("cboZoom"));
    // Each item stores its factor as data, for example "125 %" stores 1.25; zoom() reads that data
    // back.
    for (int z : {50, 75, 100, 125, 150, 200})
        m_cboZoom->addItem(QStringLiteral("%1 %").arg(z), z / 100.0);
    // Index 2 is 100 %. It is set before the connect below, so no zoom change fires while m_folha
    // does not exist yet.
    m_cboZoom->setCurrentIndex(2);

    auto* barra = new QHBoxLayout;
    barra->addWidget(btnImprimir);
    barra->addWidget(btnSalvar);
    barra->addSpacing(16);
    barra->addWidget(m_btnPrimeira);
    barra->addWidget(m_btnAnterior);
    barra->addWidget(m_lblPagina);
    barra->addWidget(m_btnProxima);
    barra->addWidget(m_btnUltima);
    barra->addSpacing(16);
    barra->addWidget(m_cboZoom);
    barra->addStretch();
    barra->addWidget(btnFechar);

    // m_doc is declared before the widgets, so it is already built when the sheet takes its
    // reference.
    m_folha = new FolhaVisualizacao(m_doc, this);
    m_rolagem = new QScrollArea(this);
    m_rolagem->setObjectName(QStringLiteral("rolagemVisualizacao"));
    m_rolagem->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_rolagem->setBackgroundRole(QPalette::Dark);
    m_rolagem->setWidget(m_folha);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(barra);
    layout->addWidget(m_rolagem, 1);

    connect(btnImprimir, &QPushButton::clicked, this, &TelaVisualizacao::imprime);
    connect(btnSalvar, &QPushButton::clicked, this, &TelaVisualizacao::salvaPerguntando);
    connect(m_btnPrimeira, &QPushButton::clicked, this, [this] { mostraPagina(0); });
    connect(m_btnAnterior, &QPushButton::clicked, this, [this] { mostraPagina(m_pagina - 1); });
    connect(m_btnProxima, &QPushButton::clicked, this, [this] { mostraPagina(m_pagina + 1); });
    // With no pages this asks for page -1, which mostraPagina clamps to 0.
    connect(m_btnUltima, &QPushButton::clicked, this, [this] { mostraPagina(m_doc.totalPaginas() - 1); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
    // Changing the zoom keeps the current page and the scroll position.
    connect(m_cboZoom, &QComboBox::currentIndexChanged, this, [this] { aplicaZoom(); });

    // Also gives the sheet its first size and the label its first text.
    mostraPagina(0);
}

TelaVisualizacao::~TelaVisualizacao() = default;

double TelaVisualizacao::zoom() const
{
    return m_cboZoom->currentData().toDouble();
}

void TelaVisualizacao::aplicaZoom()
{
    m_folha->define(m_pagina, zoom());
}

// Clamps to a valid page. With 3 pages, asking for 5 shows page index 2, labelled "Página 3 de 3".
// With 0 pages the index stays 0, the label reads "Página 0 de 0" and all four navigation buttons
// are disabled.
void TelaVisualizacao::mostraPagina(int pagina)
{
    const int total = m_doc.totalPaginas();
    m_pagina = std::clamp(pagina, 0, std::max(0, total - 1));
    m_lblPagina->setText(QStringLiteral("Página %1 de %2").arg(total ? m_pagina + 1 : 0).arg(total));
    m_btnPrimeira->setEnabled(m_pagina > 0);
    m_btnAnterior->setEnabled(m_pagina > 0);
    m_btnProxima->setEnabled(m_pagina + 1 < total);
    m_btnUltima->setEnabled(m_pagina + 1 < total);
    aplicaZoom();
    // A page change scrolls back to the top; a zoom change alone does not.
    m_rolagem->verticalScrollBar()->setValue(0);
}

// PageUp and PageDown always turn the page. Home and End do so only with Ctrl; otherwise they,
// like every other key, go on to QDialog.
void TelaVisualizacao::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_PageDown: mostraPagina(m_pagina + 1); return;
    case Qt::Key_PageUp: mostraPagina(m_pagina - 1); return;
    case Qt::Key_Home:
        if (e->modifiers() & Qt::ControlModifier) {
            mostraPagina(0);
            return;
        }
        break;
    case Qt::Key_End:
        if (e->modifiers() & Qt::ControlModifier) {
            mostraPagina(m_doc.totalPaginas() - 1);
            return;
        }
        break;
    default: break;
    }
    QDialog::keyPressEvent(e);
}

void TelaVisualizacao::imprime()
{
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setDocName(m_doc.nome);
    QPrintDialog dlg(&impressora, this);
    // Offers pages from 1 to the page count, and at least 1 when the document is empty. Cancelling
    // the dialog prints nothing.
    dlg.setMinMax(1, std::max(1, m_doc.totalPaginas()));
    if (dlg.exec() != QDialog::Accepted)
        return;
    if (!ImprimeDocumento(m_doc, impressora))
        Mensagens::erro(QStringLiteral("Erro"), QStringLiteral("Não foi possível imprimir o relatório."));
}

// Chooses the format by extension, whatever its letter case. "saida.CSV" and "saida.txt" are
// written as text; any other name, including one with no extension, is written as PDF.
bool TelaVisualizacao::salva(const QString& arquivo, QString* erro)
{
    const QString ext = QFileInfo(arquivo).suffix().toLower();
    if (ext == QLatin1String("csv") || ext == QLatin1String("txt"))
        return ExportaTexto(m_doc, arquivo, erro);
    return ExportaPdf(m_doc, arquivo, erro);
}

// The suggested name comes from the document, or "relatorio". If the chosen name has no extension,
// one is added from the selected filter: "saida" with the text filter becomes "saida.csv".
// Cancelling returns an empty name and nothing is saved.
void TelaVisualizacao::salvaPerguntando()
{
    const QString nome = m_doc.nome.isEmpty() ? QStringLiteral("relatorio") : m_doc.nome;
    const QString filtroPdf = QStringLiteral("Documento PDF (*.pdf)");
    const QString filtroTexto = QStringLiteral("Texto separado por ponto e vírgula (*.csv)");
    QString filtro = filtroPdf;
    QString arquivo = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar como"), nome + QStringLiteral(".pdf"),
                                                   filtroPdf + QStringLiteral(";;") + filtroTexto, &filtro);
    if (arquivo.isEmpty())
        return;
    if (QFileInfo(arquivo).suffix().isEmpty())
        arquivo += filtro == filtroTexto ? QStringLiteral(".csv") : QStringLiteral(".pdf");
    QString erro;
    if (!salva(arquivo, &erro))
        Mensagens::erro(QStringLiteral("Erro"), erro);   // names the file and why
}

} // namespace vivez
