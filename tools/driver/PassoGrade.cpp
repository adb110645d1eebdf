// Grid steps, as the user works in a grid:
//   `row GRID TEXT`: makes current the first row of a grid with a cell that
//   reads TEXT;
//   `cell GRID TITLE VALUE`: types VALUE into the current row's cell under the
//   column titled TITLE (title compared without surrounding blanks); a value
//   the program refuses shows its message and the script goes on;
//   `key NAME KEY`: presses a key (F1..F12, Enter, Esc, Down, Up) in a widget.
#include "Driver.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTableView>

namespace vivez::driver {

namespace {

QPair<QString, QString> primeiroEResto(const QString& texto)
{
    const int espaco = texto.indexOf(QLatin1Char(' '));
    if (espaco < 0)
        return {texto, QString()};
    return {texto.left(espaco), texto.mid(espaco + 1)};
}

int colunaPeloTitulo(const QAbstractItemModel* m, const QString& titulo)
{
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString().trimmed() == titulo.trimmed())
            return c;
    return -1;
}

const bool passoRow = registraPasso(QStringLiteral("row"), [](const QString& argumento) {
    const auto [nome, texto] = primeiroEResto(argumento);
    auto* grade = qobject_cast<QTableView*>(procuraWidget(nome));
    if (!grade || !grade->model())
        return Resultado::Espera;
    const QAbstractItemModel* m = grade->model();
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->index(r, c).data(Qt::DisplayRole).toString().trimmed() == texto.trimmed()) {
                grade->setFocus();
                grade->setCurrentIndex(m->index(r, c));
                return Resultado::Feito;
            }
    return Resultado::Espera;
});

const bool passoCell = registraPasso(QStringLiteral("cell"), [](const QString& argumento) {
    const auto [nome, resto] = primeiroEResto(argumento);
    auto* grade = qobject_cast<QTableView*>(procuraWidget(nome));
    if (!grade || !grade->model())
        return Resultado::Espera;
    QAbstractItemModel* m = grade->model();
    // The title may hold blanks: the longest title that begins the rest.
    int coluna = -1;
    QString valor;
    for (int c = 0; c < m->columnCount(); ++c) {
        const QString titulo = m->headerData(c, Qt::Horizontal).toString().trimmed();
        if (!titulo.isEmpty() && resto.startsWith(titulo + QLatin1Char(' '))
            && (coluna < 0 || titulo.size() > m->headerData(coluna, Qt::Horizontal).toString().trimmed().size())) {
            coluna = c;
            valor = resto.mid(titulo.size() + 1);
        }
    }
    if (coluna < 0 || !grade->currentIndex().isValid())
        return Resultado::Falhou;
    const QModelIndex i = m->index(grade->currentIndex().row(), coluna);
    if (!(m->flags(i) & Qt::ItemIsEditable))
        return Resultado::Falhou;
    // A value the program refuses is told in its message box, as the user sees it, and the script goes on.
    m->setData(i, valor, Qt::EditRole);
    return Resultado::Feito;
});

const bool passoKey = registraPasso(QStringLiteral("key"), [](const QString& argumento) {
    const auto [nome, tecla] = primeiroEResto(argumento);
    QWidget* w = procuraWidget(nome);
    if (!w || !w->isEnabled())
        return Resultado::Espera;
    int codigo = 0;
    if (tecla == u"Enter")
        codigo = Qt::Key_Return;
    else if (tecla == u"Esc")
        codigo = Qt::Key_Escape;
    else if (tecla == u"Down")
        codigo = Qt::Key_Down;
    else if (tecla == u"Up")
        codigo = Qt::Key_Up;
    else {
        const QKeySequence s(tecla);
        if (s.isEmpty())
            return Resultado::Falhou;
        codigo = s[0].key();
    }
    w->setFocus();
    QKeyEvent aperta(QEvent::KeyPress, codigo, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &aperta);
    QKeyEvent solta(QEvent::KeyRelease, codigo, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &solta);
    return Resultado::Feito;
});

} // namespace

} // namespace vivez::driver
