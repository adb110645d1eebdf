#include "ui/AreaTrabalho.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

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

} // namespace vivez
