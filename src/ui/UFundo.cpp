#include "ui/UFundo.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace vivez {

namespace {
constexpr int Opacidade = 200;   // alpha of the dark grey over the screen
TFrmFundo* g_niveis[NiveisFundo] = {};

QRect areaDeTrabalho()
{
    // From the top left corner to the right and bottom of the work area (the
    // desktop less the task bar); the whole screen when that cannot be read.
    QScreen* tela = QGuiApplication::primaryScreen();
    if (!tela)
        return QRect(0, 0, 800, 600);
    QRect area = tela->availableGeometry();
    if (!area.isValid())
        area = tela->geometry();
    return QRect(0, 0, area.right() + 1, area.bottom() + 1);
}

// Releases a level when the call ends, also when an exception passes.
struct LiberaNivel {
    int i;
    TFrmFundo* fundo;
    ~LiberaNivel()
    {
        g_niveis[i] = nullptr;
        delete fundo;
    }
};
} // namespace

TFrmFundo::TFrmFundo(int nivel, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_nivel(nivel)
{
    setObjectName(nivel == 1 ? QStringLiteral("FrmFundo") : QStringLiteral("FrmFundo%1").arg(nivel));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(83, 83, 83));   // 5460819
    setPalette(p);
    setGeometry(areaDeTrabalho());
    // An X11 desktop without a compositor draws a translucent window opaque:
    // there the form paints the screen as it was, darkened, which looks the
    // same. Elsewhere the window system blends the form over what is behind.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (QScreen* tela = QGuiApplication::primaryScreen())
            m_tela = tela->grabWindow(0, 0, 0, width(), height());
    }
    if (m_tela.isNull())
        setWindowOpacity(Opacidade / 255.0);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(nivel <= 3 ? 100 : 50);
    connect(Timer1, &QTimer::timeout, this, &TFrmFundo::apresentaDialogo);
}

void TFrmFundo::paintEvent(QPaintEvent* e)
{
    if (m_tela.isNull()) {
        QDialog::paintEvent(e);
        return;
    }
    QPainter p(this);
    p.drawPixmap(0, 0, m_tela);
    p.fillRect(rect(), QColor(83, 83, 83, Opacidade));
}

TFrmFundo::~TFrmFundo()
{
    if (m_nivel >= 1 && m_nivel <= NiveisFundo && g_niveis[m_nivel - 1] == this)
        g_niveis[m_nivel - 1] = nullptr;
}

void TFrmFundo::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The dialog comes up from the timer, once the background is on screen.
    if (!m_apresentado)
        Timer1->start();
}

bool TFrmFundo::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate && m_nivel >= 4 && !m_apresentado && !Timer1->isActive())
        Timer1->start();
    return QDialog::event(e);
}

void TFrmFundo::apresentaDialogo()
{
    Timer1->stop();
    if (m_apresentado)
        return;
    m_apresentado = true;
    if (!X) {
        done(mrCancel);
        return;
    }
    int resultado = mrCancel;
    try {
        // Keep the dialog above its background.
        X->winId();
        if (QWindow* w = X->windowHandle())
            w->setTransientParent(windowHandle());
        resultado = X->exec();
        if (resultado == QDialog::Rejected)
            resultado = mrCancel;
    } catch (...) {
        resultado = mrCancel;
    }
    done(resultado);
}

TFrmFundo* FrmFundo(int nivel)
{
    return nivel >= 1 && nivel <= NiveisFundo ? g_niveis[nivel - 1] : nullptr;
}

int MostraFormModal(QDialog* form)
{
    int i = 0;
    while (i < NiveisFundo && g_niveis[i])
        ++i;
    if (i == NiveisFundo || !form)
        return 0;

    auto* fundo = new TFrmFundo(i + 1);
    g_niveis[i] = fundo;
    LiberaNivel libera{i, fundo};
    fundo->X = form;
    const int r = fundo->exec();
    return r == QDialog::Rejected ? mrCancel : r;
}

} // namespace vivez
