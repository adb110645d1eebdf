/*
 * Builds the shared widgets of a file run's work area: the title band, the bold status label, the
 * progress bar, the buttons, the entity fields, and the status list with its state icons and
 * legend. IconeEstadoArquivo draws each state picture the first time it is asked for and caches
 * it, so the legend and every row reuse the same icon. LigaListaStatus wires a ListaStatus's
 * signals to a list and a title. A new row first gets an empty item, and only then does the
 * caller's fill callback write it through PreencheLinhaStatus, which finds the item by index.
 */
#include "ui/AreaTrabalho.h"

#include "platform/ListaStatus.h"

#include <QCoreApplication>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTreeWidget>

namespace vivez {

QLabel* CriaFaixaTitulo(const QString& texto, QWidget* pai)
{
    auto* titulo = new QLabel(texto, pai);
    titulo->setObjectName(QStringLiteral("pTitulo"));
    titulo->setFrameShape(QFrame::StyledPanel);
    titulo->setAutoFillBackground(true);
    titulo->setMargin(8);
    // The colours go through the palette, with autoFillBackground set above, so the band paints
    // its own background instead of showing its parent's.
    QPalette pal = titulo->palette();
    pal.setColor(QPalette::Window, QColor(40, 70, 120));
    pal.setColor(QPalette::WindowText, Qt::white);
    titulo->setPalette(pal);
    QFont ft = titulo->font();
    // The title is six points larger than the inherited font, whatever size that font has.
    ft.setPointSize(ft.pointSize() + 6);
    ft.setBold(true);
    titulo->setFont(ft);
    return titulo;
}

QIcon IconeEstadoArquivo(int estado)
{
    // The cache is shared across calls, with one slot for each state 0 to 4; a null icon marks a
    // slot that has not been drawn yet.
    static QIcon icones[5];
    // Any other state gets an empty icon, so rows and legends show no picture for it instead of
    // indexing past the arrays.
    if (estado < 0 || estado > 4)
        return {};
    if (!icones[estado].isNull())
        return icones[estado];
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // The fill colour for each state, indexed like icones; the outline is the same colour darkened
    // by a factor of 130.
    const QColor cores[5] = {QColor(200, 30, 30), QColor(30, 150, 50), QColor(230, 160, 0), QColor(130, 130, 130),
                             QColor(90, 90, 200)};
    g.setBrush(cores[estado]);
    g.setPen(cores[estado].darker(130));
    g.drawEllipse(QRectF(1, 1, 14, 14));
    g.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    switch (estado) {
    case 0:
        g.drawLine(QPointF(5, 5), QPointF(11, 11));
        g.drawLine(QPointF(11, 5), QPointF(5, 11));
        break;
    case 1:
        g.drawPolyline(QPolygonF{QPointF(4.5, 8.5), QPointF(7, 11), QPointF(11.5, 5.5)});
        break;
    case 2:
        g.drawLine(QPointF(8, 4), QPointF(8, 9));
        g.drawPoint(QPointF(8, 12));
        break;
    case 3:
        g.drawLine(QPointF(5, 8), QPointF(11, 8));
        break;
    // After the range check only state 4 reaches here, and it gets a small inner ring.
    default:
        g.drawEllipse(QRectF(5.5, 5.5, 5, 5));
        break;
    }
    // The painter must be finished before the pixmap is copied into the cached icon.
    g.end();
    icones[estado] = QIcon(p);
    return icones[estado];
}

QHBoxLayout* CriaLegendaEstados(const QList<QPair<int, QString>>& estados, QWidget* pai)
{
    auto* legenda = new QHBoxLayout;
    // Each pair adds an icon label, a caption label and 16 pixels of space; the stretch after the
    // loop keeps the entries packed to the left.
    for (const auto& [estado, texto] : estados) {
        auto* img = new QLabel(pai);
        img->setPixmap(IconeEstadoArquivo(estado).pixmap(16, 16));
        legenda->addWidget(img);
        legenda->addWidget(new QLabel(texto, pai));
        legenda->addSpacing(16);
    }
    legenda->addStretch();
    return legenda;
}

void PreencheLinhaStatus(QTreeWidget* lista, int linha, const QStringList& textos, int estado,
                         const QString& legenda)
{
    // A row index with no item makes the call do nothing, for example before LigaListaStatus has
    // created that row.
    QTreeWidgetItem* item = lista->topLevelItem(linha);
    if (!item)
        return;
    // Only as many columns as there are texts are written; the other columns keep their earlier
    // text.
    for (int c = 0; c < textos.size(); ++c)
        item->setText(c, textos.at(c));
    item->setIcon(0, IconeEstadoArquivo(estado));
    item->setToolTip(0, legenda);
}

void MostraLinhaNova(QTreeWidget* lista)
{
    lista->scrollToBottom();
    // Runs the pending scroll and paint now, so the new row appears while the caller is still
    // busy.
    QCoreApplication::processEvents();
    lista->setFocus();
}

QTreeWidget* CriaListaStatus(const QList<QPair<QString, int>>& colunas, QWidget* pai)
{
    auto* lista = new QTreeWidget(pai);
    lista->setObjectName(QStringLiteral("lstStatus"));
    lista->setRootIsDecorated(false);
    lista->setUniformRowHeights(true);
    lista->setSelectionMode(QAbstractItemView::SingleSelection);
    lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QStringList titulos;
    for (const auto& c : colunas)
        titulos << c.first;
    lista->setHeaderLabels(titulos);
    // Widths are set after the header labels exist, in the same order as the titles.
    for (int c = 0; c < colunas.size(); ++c)
        lista->setColumnWidth(c, colunas.at(c).second);
    return lista;
}

namespace {

// The font is taken by value, so the caller's font object is left unchanged.
QFont negrito(QFont f)
{
    f.setBold(true);
    return f;
}

} // namespace

QLabel* CriaRotuloStatus(QWidget* pai)
{
    auto* rotulo = new QLabel(pai);
    rotulo->setObjectName(QStringLiteral("lblStatus"));
    rotulo->setFont(negrito(rotulo->font()));
    return rotulo;
}

QProgressBar* CriaBarraProgresso(const QString& nome, int maximo, QWidget* pai)
{
    auto* barra = new QProgressBar(pai);
    barra->setObjectName(nome);
    // The bar starts empty: range 0 to maximo, with value 0.
    barra->setRange(0, maximo);
    barra->setValue(0);
    return barra;
}

QPushButton* CriaBotaoGerar(QWidget* pai)
{
    auto* botao = new QPushButton(QStringLiteral("Gerar Arquivos"), pai);
    botao->setObjectName(QStringLiteral("btnGeraArq"));
    botao->setMinimumHeight(34);
    botao->setIcon(botao->style()->standardIcon(QStyle::SP_DialogSaveButton));
    return botao;
}

QPushButton* CriaBotaoBusca(const QString& nome, QWidget* pai)
{
    auto* botao = new QPushButton(QStringLiteral("..."), pai);
    botao->setObjectName(nome);
    botao->setMaximumWidth(30);
    return botao;
}

CamposEntidade CriaCamposEntidade(QWidget* pai)
{
    CamposEntidade c;
    c.edEmpresa = new QLineEdit(pai);
    c.edEmpresa->setObjectName(QStringLiteral("edEmpresa"));
    c.edEmpresa->setMaximumWidth(80);
    // While typing, the validator accepts only digits or an empty text; it is parented to the
    // edit, so it is deleted with it.
    c.edEmpresa->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), c.edEmpresa));
    c.btnEntidade = CriaBotaoBusca(QStringLiteral("btnEntidade"), pai);
    c.lblNome = new QLabel(pai);
    c.lblNome->setObjectName(QStringLiteral("lblNome"));
    c.lblNome->setFont(negrito(c.lblNome->font()));
    // An Ignored horizontal policy lets a long name be cut off instead of widening the layout.
    c.lblNome->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return c;
}

void LigaListaStatus(ListaStatus* status, QTreeWidget* lista, QLabel* titulo, std::function<void(int)> preenche,
                     std::function<bool(int)> mostraNova)
{
    // A new row needs an item before preenche runs, because PreencheLinhaStatus looks the item up
    // at index i and skips a missing row. The appended item is at index i only while the tree's
    // rows follow the status list's order.
    QObject::connect(status, &ListaStatus::linhaAcrescentada, lista, [lista, preenche, mostraNova](int i) {
        new QTreeWidgetItem(lista);
        preenche(i);
        // An empty mostraNova means every new row is shown.
        if (!mostraNova || mostraNova(i))
            MostraLinhaNova(lista);
    });
    QObject::connect(status, &ListaStatus::linhaAlterada, lista, preenche);
    // Clearing deletes every item, so later linhaAlterada calls for old indices find no item and
    // change nothing.
    QObject::connect(status, &ListaStatus::listaLimpa, lista, &QTreeWidget::clear);
    QObject::connect(status, &ListaStatus::tituloMudou, titulo, [titulo](const QString& t) {
        titulo->setText(t);
        // repaint paints at once instead of waiting for the event loop, so the title changes even
        // while a run keeps the loop busy.
        titulo->repaint();
    });
}

} // namespace vivez
