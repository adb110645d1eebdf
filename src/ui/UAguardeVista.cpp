/*
 * Draws the box gauge and builds the frameless, slightly translucent wait dialog with a caption,
 * the gauge and a message line. The gauge clamps its progress to 0..MaxValue and paints only whole
 * boxes reached; each show hides the gauge while MaxValue is still 1.
 */
#include "ui/UAguardeVista.h"

#include "ui/ListaListrada.h"
#include "ui/f_Aguarde.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace vivez {

MedidorCaixas::MedidorCaixas(QWidget* parent)
    : QWidget(parent)
{
    setMinimumHeight(12);
}

void MedidorCaixas::setMaxValue(int v)
{
    m_max = v;
    update();
}

void MedidorCaixas::setProgress(int v)
{
    // With a negative maximum the upper bound becomes 0, so the progress stays 0.
    m_progresso = qBound(0, v, qMax(m_max, 0));
    update();
}

int MedidorCaixas::caixasAcesas() const
{
    if (m_max <= 0)
        return 0;
    // Whole boxes only, multiplied in 64 bits so progress times 20 cannot overflow: 7 of 10 rows
    // gives 7*20/10 = 14 boxes; a MaxValue of 0 or less lights none.
    return static_cast<int>(static_cast<qint64>(m_progresso) * Caixas / m_max);
}

void MedidorCaixas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    const int acesas = caixasAcesas();
    const double largura = double(width() - 2) / Caixas;
    for (int i = 0; i < acesas; ++i) {
        // Each box fills a 1/20 slot inside a 1-pixel border, inset one more pixel on each side so
        // black gaps separate the boxes.
        const QRectF caixa(1 + i * largura + 1, 2, largura - 2, height() - 4);
        p.fillRect(caixa, corBgr(CorCaixa));
    }
}

TfrmAguardeVista::TfrmAguardeVista(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmAguardeVista"));
    setFixedSize(187, 45);
    setWindowOpacity(220.0 / 255.0);

    lblCaption = new QLabel(QStringLiteral("Aguarde..."), this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    PROGRESS = new MedidorCaixas(this);
    PROGRESS->setObjectName(QStringLiteral("PROGRESS"));
    Lmens1 = new QLabel(this);
    Lmens1->setObjectName(QStringLiteral("Lmens1"));

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 2, 4, 2);
    l->setSpacing(1);
    l->addWidget(lblCaption);
    l->addWidget(PROGRESS);
    l->addWidget(Lmens1);
    centraNaTela(this);
}

void TfrmAguardeVista::showEvent(QShowEvent* e)
{
    PROGRESS->setVisible(PROGRESS->MaxValue() != 1);
    lblCaption->setText(QStringLiteral("Aguarde..."));
    QDialog::showEvent(e);
}

} // namespace vivez
