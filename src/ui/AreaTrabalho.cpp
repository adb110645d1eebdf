#include "ui/AreaTrabalho.h"

#include <QCoreApplication>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTreeWidget>

namespace vivez {

QLabel* CriaFaixaTitulo(const QString& texto, QWidget* pai)
{
    auto* titulo = new QLabel(texto, pai);
    titulo->setObjectName(QStringLiteral("pTitulo"));
    titulo->setFrameShape(QFrame::StyledPanel);
    titulo->setAutoFillBackground(true);
    titulo->setMargin(8);
    QPalette pal = titulo->palette();
    pal.setColor(QPalette::Window, QColor(40, 70, 120));
    pal.setColor(QPalette::WindowText, Qt::white);
    titulo->setPalette(pal);
    QFont ft = titulo->font();
    ft.setPointSize(ft.pointSize() + 6);
    ft.setBold(true);
    titulo->setFont(ft);
    return titulo;
}

QIcon IconeEstadoArquivo(int estado)
{
    static QIcon icones[5];
    if (estado < 0 || estado > 4)
        return {};
    if (!icones[estado].isNull())
        return icones[estado];
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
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
    default:
        g.drawEllipse(QRectF(5.5, 5.5, 5, 5));
        break;
    }
    g.end();
    icones[estado] = QIcon(p);
    return icones[estado];
}

QHBoxLayout* CriaLegendaEstados(const QList<QPair<int, QString>>& estados, QWidget* pai)
{
    auto* legenda = new QHBoxLayout;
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
    QTreeWidgetItem* item = lista->topLevelItem(linha);
    if (!item)
        return;
    for (int c = 0; c < textos.size(); ++c)
        item->setText(c, textos.at(c));
    item->setIcon(0, IconeEstadoArquivo(estado));
    item->setToolTip(0, legenda);
}

void MostraLinhaNova(QTreeWidget* lista)
{
    lista->scrollToBottom();
    QCoreApplication::processEvents();
    lista->setFocus();
}

} // namespace vivez
