/*
 * Builds the help dialog for linking the cash account in the court system. It holds a bold title,
 * the text of linhasExplicacao, a picture that figuraContaCaixa paints in code, and a Voltar
 * button. The picture copies the system's account screen, with both fields filled in and a red
 * frame around them. Voltar ends the dialog with mrCancel, the same result a close gives through
 * MostraFormModal.
 */
#include "ui/UHelp.h"

#include "ui/UFundo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace vivez {

namespace {
// The court system's bank-account screen with the cash account linked.
QPixmap figuraContaCaixa()
{
    // The canvas is a fixed 520 by 200 pixels, and the dark band across its top 24 pixels stands
    // in for a title bar.
    QPixmap pm(520, 200);
    pm.fill(QColor(236, 233, 216));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(0, 0, pm.width(), 24, QColor(10, 36, 106));
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(8, 0, pm.width() - 16, 24), Qt::AlignVCenter, QStringLiteral("SAGRES - Cadastro de Contas Bancárias"));
    f.setBold(false);
    p.setFont(f);

    // Draws one labelled field: the label starts at x 16, then a white box 310 pixels wide starts
    // at x 190, with its text indented 6 pixels.
    auto campo = [&](int y, const QString& rotulo, const QString& valor) {
        p.setPen(Qt::black);
        p.drawText(QRect(16, y, 170, 24), Qt::AlignVCenter, rotulo);
        const QRect caixa(190, y, 310, 24);
        p.fillRect(caixa, Qt::white);
        p.setPen(QColor(127, 157, 185));
        p.drawRect(caixa);
        p.setPen(Qt::black);
        p.drawText(caixa.adjusted(6, 0, 0, 0), Qt::AlignVCenter, valor);
    };
    campo(44, QStringLiteral("Conta Bancária:"), QStringLiteral("1 - Caixa"));
    campo(84, QStringLiteral("Conta Contábil:"), QStringLiteral("31110199 - CAIXA SAGRES"));
    // The red frame encloses both fields with 6 pixels to spare. The boxes span x 190 to 500 and y
    // 44 to 108, and the frame spans x 184 to 506 and y 38 to 114.
    p.setPen(QPen(QColor(200, 0, 0), 3));
    p.drawRoundedRect(QRect(184, 38, 322, 76), 8, 8);
    p.setPen(Qt::black);
    p.drawText(QRect(16, 140, 488, 40), Qt::AlignCenter | Qt::TextWordWrap,
               QStringLiteral("Conta \"1 - Caixa\" vinculada à conta contábil \"31110199 - CAIXA SAGRES\""));
    return pm;
}
} // namespace

QStringList TFrmHelp::linhasExplicacao()
{
    return {
        QStringLiteral("Após importar os arquivo referênte ao mês de Janeiro, será necessário fazer uma vinculação manual dentro do SAGRES"),
        QStringLiteral("para isso acesse o Cadastro de Contas Bancária do SAGRES localize a Conta \"1 - Caixa\" que já vem pré cadastrada no SAGRES"),
        QStringLiteral("e vincule relacionando com a nossa conta contábil \"31110199 - CAIXA SAGRES\", com mostra a imagem abaixo."),
    };
}

TFrmHelp::TFrmHelp(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FrmHelp"));
    setWindowTitle(QStringLiteral("HELP"));

    lblTitulo = new QLabel(QStringLiteral("Configurando Conta Caixa no SAGRES"), this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont f = lblTitulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    lblTitulo->setFont(f);

    // A QLabel does not wrap by default, so each entry stays on one line of the label.
    lblExplicacao = new QLabel(linhasExplicacao().join(QLatin1Char('\n')), this);
    lblExplicacao->setObjectName(QStringLiteral("lblExplicacao"));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(figuraContaCaixa());
    Image1->setAlignment(Qt::AlignCenter);

    btnVoltar = new QPushButton(QStringLiteral("&Voltar"), this);
    btnVoltar->setObjectName(QStringLiteral("btnVoltar"));
    btnVoltar->setAutoDefault(false);
    // The dialog has no frame and so no close box. Besides this button, Esc ends it through
    // QDialog's reject with 0, which also counts as cancelled.
    connect(btnVoltar, &QPushButton::clicked, this, [this] { done(mrCancel); });

    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(btnVoltar);
    auto* l = new QVBoxLayout(this);
    l->addWidget(lblTitulo);
    l->addWidget(lblExplicacao);
    l->addWidget(Image1, 1);
    l->addLayout(rodape);
    // Style sheets match a namespaced class with "--" in place of "::". This gives the frameless
    // dialog a thin black border.
    setStyleSheet(QStringLiteral("vivez--TFrmHelp { border: 1px solid black; }"));
}

} // namespace vivez
