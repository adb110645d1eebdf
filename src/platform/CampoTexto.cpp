#include "platform/CampoTexto.h"

#include "platform/DataPacket.h"
#include "platform/Mensagens.h"
#include "platform/TextoAnsi.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QValidator>
#include <algorithm>

namespace vivez {

namespace {

// A pasted or dropped text as a one-line field takes it: without the one
// line break at its end that a spreadsheet copies with a cell, composed.
QString textoColado(QString texto)
{
    if (texto.endsWith(QLatin1String("\r\n")))
        texto.chop(2);
    else if (texto.endsWith(QLatin1Char('\n')))
        texto.chop(1);
    return TextoComposto(texto);
}

// A text as a field keeps it: composed, unless its composed form would be
// longer (scripts with no Windows-1252 letter); then it stays as it is, to be
// refused for its characters.
QString comoGuardado(const QString& texto)
{
    const QString composto = TextoComposto(texto);
    return composto.size() <= texto.size() ? composto : texto;
}

// Keeps a field's text composed and within its size, whatever put it there:
// a text set by the program is composed before it is cut to the size, and a
// mark dropped beside its letter joins it. What is typed, committed by an
// input method or pasted comes in composed and measured already, so that
// this, which wipes the field's undo history, has nothing to do.
class Composicao : public QValidator {
public:
    Composicao(QLineEdit* campo, int tamanho) : QValidator(campo), m_tamanho(tamanho) {}
    State validate(QString& texto, int& cursor) const override
    {
        const QString guardado = comoGuardado(texto).left(m_tamanho);
        if (guardado != texto) {
            cursor = std::min(int(comoGuardado(texto.left(cursor)).size()), m_tamanho);
            texto = guardado;
        }
        return Acceptable;
    }

private:
    int m_tamanho;
};

// Watches the ways a text is put into a field, so that one that would make
// it longer than its size is refused whole, never cut: a paste or a drop,
// and a key or an input method's commit, measured with the text before it
// joined.
class LimiteTamanho : public QObject {
public:
    LimiteTamanho(QLineEdit* campo, int tamanho, const QString& rotulo)
        : QObject(campo), m_campo(campo), m_tamanho(tamanho), m_rotulo(rotulo)
    {
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::MouseButtonRelease:
        case QEvent::Drop:
        case QEvent::ContextMenu:
            break;
        default:
            return false;
        }
        // Once the field's destruction has begun it is a line edit no more:
        // it is not read then.
        if (o != m_campo || !qobject_cast<QLineEdit*>(o) || m_campo->isReadOnly())
            return false;
        switch (e->type()) {
        case QEvent::KeyPress: {
            const auto* tecla = static_cast<QKeyEvent*>(e);
            return tecla->matches(QKeySequence::Paste)
                ? tomaColagem(QGuiApplication::clipboard()->text(QClipboard::Clipboard), true)
                : tomaTecla(tecla);
        }
        case QEvent::InputMethod:
            return tomaEntrada(static_cast<QInputMethodEvent*>(e));
        case QEvent::MouseButtonRelease:
            // the field inserts the selection where the mouse is, its own selection kept
            return static_cast<QMouseEvent*>(e)->button() == Qt::MiddleButton
                && QGuiApplication::clipboard()->supportsSelection()
                && tomaColagem(QGuiApplication::clipboard()->text(QClipboard::Selection), false);
        case QEvent::Drop:
            return tomaSoltura(static_cast<QDropEvent*>(e));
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
    // and said. A character the field cannot keep is said rather than the
    // length, as a grid's cell says it: it is what the user must take out.
    bool recusa(const QString& texto, bool substitui) const
    {
        const qsizetype fica = m_campo->text().size() - (substitui ? m_campo->selectedText().size() : 0);
        if (texto.isEmpty() || fica + texto.size() <= m_tamanho)
            return false;
        const QString rotulo = RotuloDoCampo(m_campo, m_rotulo);
        if (AvisaCaractereNaoGravavel(rotulo, texto))
            Mensagens::erro(QGuiApplication::applicationDisplayName(),
                            TextoMaiorQueCampo(QLatin1Char('"') + rotulo + QLatin1Char('"'), fica + texto.size(),
                                               m_tamanho));
        return true;
    }

    // Puts `texto` in place of the selection or at the cursor as the field
    // keeps it: composed with the text before it (an accent after its
    // letter joins it), as an edit the field can undo. Nothing is put, and
    // nothing said, when the field would then be longer than its size. False,
    // with nothing done, when the field's own insertion puts it so: it joins
    // nothing and fits.
    bool poe(const QString& texto) const
    {
        const QString atual = m_campo->text();
        const int inicio = m_campo->hasSelectedText() ? m_campo->selectionStart() : m_campo->cursorPosition();
        const int fim = m_campo->hasSelectedText() ? m_campo->selectionEnd() : inicio;
        const QString antes = atual.left(inicio);
        const QString novo = comoGuardado(antes + texto);
        if (novo.size() + atual.size() - fim > m_tamanho)
            return true;
        if (novo == antes + texto)
            return false;
        int igual = 0;  // what composing leaves as it was
        while (igual < antes.size() && igual < novo.size() && antes.at(igual) == novo.at(igual))
            ++igual;
        m_campo->setSelection(igual, fim - igual);
        m_campo->insert(novo.mid(igual));
        return true;
    }

    // A key that types a text is put in by poe. Any other key is the field's own.
    bool tomaTecla(const QKeyEvent* tecla) const
    {
        const QString texto = tecla->text();
        return !texto.isEmpty() && texto.at(0).isPrint() && !(tecla->modifiers() & Qt::ControlModifier)
            && poe(texto);
    }

    // What an input method commits is put in by poe, as a typed key; what it
    // shows besides (the text it is composing) is the field's own. A commit
    // that replaces text around the cursor is left to the field, and to
    // Composicao.
    bool tomaEntrada(const QInputMethodEvent* entrada) const
    {
        if (entrada->commitString().isEmpty() || entrada->replacementLength() != 0 || !poe(entrada->commitString()))
            return false;
        QInputMethodEvent resto(entrada->preeditString(), entrada->attributes());
        static_cast<QObject*>(m_campo)->event(&resto);  // past this filter
        return true;
    }

    // A paste of `texto` in place of the selection (with `substitui`) or
    // beside it: true when it was refused, or put in as the field takes it;
    // false leaves it to the field's own paste, as it is.
    bool tomaColagem(const QString& texto, bool substitui) const
    {
        const QString colado = textoColado(texto);
        if (recusa(colado, substitui))
            return true;
        if (!substitui)
            m_campo->deselect();
        if (poe(colado))
            return true;
        if (colado == texto)
            return false;
        m_campo->insert(colado);
        return true;
    }

    // A drop, as tomaColagem: the field's own drop takes the text as it takes it.
    bool tomaSoltura(QDropEvent* d) const
    {
        if (!d->mimeData())
            return false;
        const QString texto = d->mimeData()->text();
        const QString colado = textoColado(texto);
        if (recusa(colado, d->source() == m_campo && d->dropAction() == Qt::MoveAction))
            return true;
        if (colado == texto)
            return false;
        QMimeData dados;
        dados.setText(colado);
        QDropEvent solta(d->position(), d->possibleActions(), &dados, d->buttons(), d->modifiers());
        solta.setDropAction(d->dropAction());
        static_cast<QObject*>(m_campo)->event(&solta);  // past this filter
        d->setDropAction(solta.dropAction());
        d->setAccepted(solta.isAccepted());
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
                if (!tomaColagem(QGuiApplication::clipboard()->text(QClipboard::Clipboard), true))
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
    campo->setValidator(new Composicao(campo, tamanho));
    campo->installEventFilter(new LimiteTamanho(campo, tamanho, rotulo));
}

QString TextoComposto(const QString& texto)
{
    return texto.normalized(QString::NormalizationForm_C);
}

bool AvisaCaractereNaoGravavel(const QString& rotulo, const QString& texto, bool quebras)
{
    const QString caractere = CaractereNaoAnsi(texto, quebras);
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
