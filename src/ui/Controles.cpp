#include "ui/Controles.h"

#include <QVariant>

namespace vivez {

namespace {
constexpr const char* PropriedadeTag = "Tag";
}

int Tag(const QObject* o)
{
    return o ? o->property(PropriedadeTag).toInt() : 0;
}

void setTag(QObject* o, int tag)
{
    if (o)
        o->setProperty(PropriedadeTag, tag);
}

DataEditDados::DataEditDados(QWidget* parent)
    : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
}

} // namespace vivez
