/*
 * Installs one application-wide filter that switches each label left at the automatic text format
 * to plain text when Qt polishes it, before its first show.
 */
#include "ui/TextoSimples.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>

namespace vivez {

namespace {

class FiltroTextoSimples : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Polish)
            if (auto* l = qobject_cast<QLabel*>(o); l && l->textFormat() == Qt::AutoText)
                l->setTextFormat(Qt::PlainText);
        return false;
    }
};

} // namespace

void InstalaTextoSimples(QCoreApplication* app)
{
    static const QString nome = QStringLiteral("vivezTextoSimples");
    // The filter's object name marks it as installed, so a second call adds nothing; a null
    // application is ignored.
    if (!app || app->findChild<QObject*>(nome, Qt::FindDirectChildrenOnly))
        return;
    auto* filtro = new FiltroTextoSimples(app);
    filtro->setObjectName(nome);
    app->installEventFilter(filtro);
}

} // namespace vivez
