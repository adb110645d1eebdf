/*
 * Tests VinculoDados, which links a DataEditDados to the DATA field of a ClientDataSet. A date
 * typed key by key into an empty edit must end up both in the edit and in the field. Formulario
 * builds a dataset with one Date field, links the edit to it, puts the dataset into insert mode
 * and gives the edit focus before typing.
 */
#include "registrations/VinculoDados.h"
#include "common/ValoresLegiveis.h"

#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

using namespace vivez;

namespace {

void digita(QWidget* w, const QString& texto)
{
    for (QChar c : texto) {
        // Digits map to Key_0 through Key_9 and any other character to Key_Slash. Each character
        // is sent as a press and a release carrying its text.
        const int tecla = c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_Slash;
        QKeyEvent press(QEvent::KeyPress, tecla, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, tecla, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

struct Formulario {
    ClientDataSet cds;
    DataEditDados data;
    VinculoDados vinculo{&cds};

    Formulario()
    {
        // The field must exist before CreateDataSet. Insert then gives an empty record for the
        // linked edit to write into.
        cds.AddField("DATA", FieldType::Date);
        cds.CreateDataSet();
        data.campo = QStringLiteral("DATA");
        vinculo.liga(&data);
        cds.Insert();
        data.show();
        data.setFocus();
    }
};

} // namespace

TEST(VinculoDados, ADateTypedIntoAnEmptyDateFieldIsKept)
{
    struct Caso { const char* digitado; QDate esperada; };
    const Caso casos[] = {
        {"15032013", QDate(2013, 3, 15)},
        {"31122013", QDate(2013, 12, 31)},
        {"01012012", QDate(2012, 1, 1)},
    };
    for (const Caso& c : casos) {
        Formulario f;
        // Each case builds a new form, so typing always starts on an empty edit.
        ASSERT_TRUE(VinculoDados::dataVazia(&f.data));
        digita(&f.data, QString::fromLatin1(c.digitado));
        // Typed as day, month, year: "15032013" gives 15 March 2013.
        EXPECT_EQ(c.esperada, f.data.date()) << c.digitado;
        EXPECT_EQ(c.esperada, f.cds.FieldByName("DATA").AsDate()) << c.digitado;
    }
}
