/*
 * Provides a frameless 400 by 98 wait window: two standard style icons sit on either side of a
 * bold caption and a progress bar running from 0 to 100. The window centres itself on the primary
 * screen's work area when it is built. At each show, it hides the bar if the bar's Tag is 0.
 */
#include "ui/f_Aguarde.h"

#include "ui/Controles.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace vivez {

// Moves the frame's centre to the work area's centre. For a 400 by 98 frame in a 1920 by 1040 area
// at the origin, the centre is (959, 519) and the top-left is (760, 471). Without a primary
// screen, the window does not move.
void centraNaTela(QWidget* janela)
{
    if (QScreen* tela = QGuiApplication::primaryScreen()) {
        QRect r = janela->frameGeometry();
        r.moveCenter(tela->availableGeometry().center());
        janela->move(r.topLeft());
    }
}

TFrmAguarde::TFrmAguarde(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FrmAguarde"));
    setFixedSize(400, 98);

    auto* figura1 = new QLabel(this);
    figura1->setObjectName(QStringLiteral("Image1"));
    figura1->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(32, 32));
    auto* figura2 = new QLabel(this);
    figura2->setObjectName(QStringLiteral("Image2"));
    figura2->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));

    lblCaption = new QLabel(QStringLiteral("Aguarde..."), this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    QFont f = lblCaption->font();
    f.setBold(true);
    lblCaption->setFont(f);

    PROGRESS = new QProgressBar(this);
    PROGRESS->setObjectName(QStringLiteral("PROGRESS"));
    PROGRESS->setRange(0, 100);
    PROGRESS->setValue(0);

    auto* texto = new QVBoxLayout;
    texto->addWidget(lblCaption);
    texto->addWidget(PROGRESS);
    auto* linha = new QHBoxLayout(this);
    linha->addWidget(figura1);
    linha->addLayout(texto, 1);
    linha->addWidget(figura2);

    setStyleSheet(QStringLiteral("vivez--TFrmAguarde { border: 1px solid black; }"));
    centraNaTela(this);
}

void TFrmAguarde::showEvent(QShowEvent* e)
{
    // Checked at each show, so the caller must set Tag before showing the window.
    PROGRESS->setVisible(Tag(PROGRESS) != 0);
    QDialog::showEvent(e);
}

} // namespace vivez
