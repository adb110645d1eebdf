/*
 * Keeps each control's integer tag in a dynamic property and makes date edits that can be empty.
 * The minimum date stands for "no date" and is shown as the special text.
 */
#include "ui/Controles.h"

#include <QVariant>

namespace vivez {

namespace {
constexpr const char* PropriedadeTag = "Tag";
}

int Tag(const QObject* o)
{
    // A null or untagged control reads as 0.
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

QDateEdit* CriaEditData(QWidget* pai, const QString& nome, const QString& vazio)
{
    auto* e = new DataEditDados(pai);
    e->setObjectName(nome);
    e->setSpecialValueText(vazio);
    e->setDate(e->minimumDate());
    return e;
}

QDate DataDoEdit(const QDateEdit* e)
{
    // The minimum date reads back as an invalid date.
    return e->date() == e->minimumDate() ? QDate() : e->date();
}

void DefineDataEdit(QDateEdit* e, const QDate& d)
{
    e->setDate(d.isValid() ? d : e->minimumDate());
}

} // namespace vivez
