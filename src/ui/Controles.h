#pragma once
// Small pieces that stand in for the desktop controls the forms are built of:
// the integer tag that every control carries, the data-aware controls (bound
// to a dataset field by name) and the two kinds of bitmap button. Browse and
// edit mode (RotinasTela.h) tell them apart by class.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

namespace vivez {

// Tag of a control: 99 = left alone by the painters and by browse/edit mode
// (combo boxes) or always enabled in browse mode (speed buttons); 55 = a button
// enabled only in edit mode; 66 = a combo box enabled only in browse mode.
int Tag(const QObject* o);
void setTag(QObject* o, int tag);

// Data-aware controls: each shows one field (`campo`) of the dataset it is
// bound to. Browse/edit mode never clears them, unlike the plain edits.
class EditDados : public QLineEdit {
    Q_OBJECT
public:
    explicit EditDados(QWidget* parent = nullptr) : QLineEdit(parent) {}
    QString campo;
};

// A date edit that may hold no date, showing `vazio` then.
QDateEdit* CriaEditData(QWidget* pai, const QString& nome, const QString& vazio);
// Its date; invalid when it shows no date.
QDate DataDoEdit(const QDateEdit* e);
// Sets its date; an invalid date empties it.
void DefineDataEdit(QDateEdit* e, const QDate& d);

// Data-aware date edit with a calendar.
class DataEditDados : public QDateEdit {
    Q_OBJECT
public:
    explicit DataEditDados(QWidget* parent = nullptr);
    QString campo;
};

class CheckDados : public QCheckBox {
    Q_OBJECT
public:
    explicit CheckDados(QWidget* parent = nullptr) : QCheckBox(parent) {}
    QString campo;
};

class ComboDados : public QComboBox {
    Q_OBJECT
public:
    explicit ComboDados(QWidget* parent = nullptr) : QComboBox(parent) {}
    QString campo;
};

// The standard bitmap button: switched by its name (BTNOK, BTNCANCELAR, BTNPASTA...).
class BotaoBitmap : public QPushButton {
    Q_OBJECT
public:
    explicit BotaoBitmap(QWidget* parent = nullptr) : QPushButton(parent) {}
    explicit BotaoBitmap(const QString& texto, QWidget* parent = nullptr) : QPushButton(texto, parent) {}
};

// The bitmap button of the component pack: switched by its tag (55, 66).
class BotaoPacote : public QPushButton {
    Q_OBJECT
public:
    explicit BotaoPacote(QWidget* parent = nullptr) : QPushButton(parent) {}
    explicit BotaoPacote(const QString& texto, QWidget* parent = nullptr) : QPushButton(texto, parent) {}
};

} // namespace vivez
