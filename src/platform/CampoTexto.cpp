#include "platform/CampoTexto.h"

#include "platform/DataPacket.h"
#include "platform/Mensagens.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>

namespace vivez {

namespace {

// Watches the ways a text is put into a field other than typing, which the
// field's maximum length would cut.
class LimiteTamanho : public QObject {
public:
    LimiteTamanho(QLineEdit* campo, int tamanho, const QString& rotulo)
        : QObject(campo), m_campo(campo), m_tamanho(tamanho), m_rotulo(rotulo)
    {
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o != m_campo || m_campo->isReadOnly())
            return false;
        switch (e->type()) {
        case QEvent::KeyPress:
            return static_cast<QKeyEvent*>(e)->matches(QKeySequence::Paste)
                && recusa(QGuiApplication::clipboard()->text(QClipboard::Clipboard), true);
        case QEvent::MouseButtonRelease:
            // the field inserts the selection where the mouse is, its own selection kept
            return static_cast<QMouseEvent*>(e)->button() == Qt::MiddleButton
                && QGuiApplication::clipboard()->supportsSelection()
                && recusa(QGuiApplication::clipboard()->text(QClipboard::Selection), false);
        case QEvent::Drop: {
            const auto* d = static_cast<QDropEvent*>(e);
            const bool move = d->source() == m_campo && d->dropAction() == Qt::MoveAction;
            return d->mimeData() && recusa(d->mimeData()->text(), move);
        }
        case QEvent::ContextMenu:
            menuDeContexto(static_cast<QContextMenuEvent*>(e)->globalPos());
            return true;
        default:
            return false;
        }
    }

private:
    // Whether `texto`, put in place of the selection (with `substitui`) or
    // beside it, makes the field longer than its size: then it is refused
    // and said.
    bool recusa(const QString& texto, bool substitui) const
    {
        const qsizetype fica = m_campo->text().size() - (substitui ? m_campo->selectedText().size() : 0);
        if (texto.isEmpty() || fica + texto.size() <= m_tamanho)
            return false;
        Mensagens::erro(QGuiApplication::applicationDisplayName(),
                        TextoMaiorQueCampo(QLatin1Char('"') + RotuloDoCampo(m_campo, m_rotulo) + QLatin1Char('"'),
                                           fica + texto.size(), m_tamanho));
        return true;
    }

    // The "Paste" of the field's own menu: named so by newer versions of the
    // toolkit, known by its text before.
    static bool ehColar(const QAction* a)
    {
        return a->objectName() == QLatin1String("edit-paste")
            || a->text().section(QLatin1Char('\t'), 0, 0) == QLineEdit::tr("&Paste");
    }

    // The field's own menu, its "Paste" going through the same check.
    void menuDeContexto(const QPoint& onde)
    {
        QMenu* menu = m_campo->createStandardContextMenu();
        for (QAction* a : menu->actions()) {
            if (!ehColar(a))
                continue;
            a->disconnect(m_campo);
            connect(a, &QAction::triggered, m_campo, [this] {
                if (!recusa(QGuiApplication::clipboard()->text(QClipboard::Clipboard), true))
                    m_campo->paste();
            });
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(onde);
    }

    QLineEdit* m_campo;
    int m_tamanho;
    QString m_rotulo;
};

} // namespace

void LimitaTamanho(QLineEdit* campo, int tamanho, const QString& rotulo)
{
    campo->setMaxLength(tamanho);
    campo->installEventFilter(new LimiteTamanho(campo, tamanho, rotulo));
}

bool AvisaCaractereNaoGravavel(const QString& rotulo, const QString& caractere)
{
    if (caractere.isEmpty())
        return true;
    const char16_t c = caractere.at(0).unicode();
    const QString mostrado = c < 0x20 || (c >= 0x7F && c < 0xA0)
        ? QStringLiteral("código %1 (caractere de controle)").arg(int(c))
        : QStringLiteral("\"%1\"").arg(caractere);
    Mensagens::aviso(QStringLiteral("Atenção"),
                     QStringLiteral("O campo \"%1\" contém um caractere que não pode ser gravado: %2.\n"
                                    "Retire-o e tente novamente.").arg(rotulo, mostrado));
    return false;
}

QString RotuloDoCampo(const QWidget* campo, const QString& alternativo)
{
    for (const QLabel* l : campo->window()->findChildren<QLabel*>())
        if (l->buddy() == campo)
            return l->text().remove(QLatin1Char('&')).remove(QLatin1Char(':')).trimmed();
    return alternativo;
}

} // namespace vivez
