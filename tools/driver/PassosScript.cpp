// The basic script steps: command, set, click, wait, answer, print, window, shot, close.
#include "Driver.h"

#include "app/PrincipalPE.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>

namespace vivez::driver {

namespace {

using R = Resultado;

// Clicks whose handler has not returned yet (a long run, a modal dialog).
int g_cliquesEmCurso = 0;

// Splits "objectName rest of the line".
std::pair<QString, QString> nomeEResto(const QString& argumento)
{
    // Only the first space splits, so the rest may hold spaces: "edtNome Maria Silva" gives
    // {"edtNome", "Maria Silva"}. Without a space, the whole argument is the name and the rest is
    // empty.
    const int espaco = argumento.indexOf(QLatin1Char(' '));
    if (espaco < 0)
        return {argumento, QString()};
    return {argumento.left(espaco), argumento.mid(espaco + 1)};
}

// The dimming backgrounds of the modal presentation are not windows a user
// works in: wait until the dialog over them is up.
bool soFundoAtivo()
{
    // Checked by class name through the meta-object, so the dimming class needs no header here.
    QWidget* w = QApplication::activeModalWidget();
    return w && w->inherits("vivez::TFrmFundo");
}

QString textoDe(QWidget* w)
{
    // QCheckBox is tested before QAbstractButton, so a checkbox prints "Sim" or "Não" rather than
    // its caption. Any widget not listed prints its window title.
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* c = qobject_cast<QCheckBox*>(w))
        return c->isChecked() ? QStringLiteral("Sim") : QStringLiteral("Não");
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w))
        return s->text();
    if (auto* t = qobject_cast<QPlainTextEdit*>(w))
        return t->toPlainText();
    if (auto* t = qobject_cast<QTextEdit*>(w))
        return t->toPlainText();
    return w->windowTitle();
}

const bool passoCommand = registraPasso(QStringLiteral("command"), [](const QString& caption) {
    TFrmPrincipalPE2013* w = principal();
    // Fails at once rather than waiting when there is no main window or executaComando refuses the
    // caption.
    return w && w->executaComando(caption) ? R::Feito : R::Falhou;
});

const bool passoSet = registraPasso(QStringLiteral("set"), [](const QString& argumento) {
    const auto [nome, texto] = nomeEResto(argumento);
    QWidget* w = procuraWidget(nome);
    // A missing or disabled widget waits, since a dialog may still be opening or a field may be
    // enabled by an earlier step.
    if (!w || !w->isEnabled())
        return R::Espera;
    if (auto* c = qobject_cast<QCheckBox*>(w)) {
        // Only "Sim" or "Não" are accepted, in any case. click() is used so the toggle signals
        // fire as for a user, and only when the state must change.
        const bool marcar = texto.compare(QStringLiteral("Sim"), Qt::CaseInsensitive) == 0;
        if (!marcar && texto.compare(QStringLiteral("Não"), Qt::CaseInsensitive) != 0)
            return R::Falhou;
        if (c->isChecked() != marcar)
            c->click();
        return R::Feito;
    }
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        // An exact item text is tried first, then a prefix. An editable combo takes free text
        // without emitting activated. A found item emits activated by hand, since setCurrentIndex
        // alone does not.
        int i = c->findText(texto);
        if (i < 0)
            i = c->findText(texto, Qt::MatchStartsWith);
        if (i < 0) {
            if (!c->isEditable())
                return R::Falhou;
            c->setEditText(texto);
            return R::Feito;
        }
        c->setCurrentIndex(i);
        emit c->activated(i);
        return R::Feito;
    }
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (e->isReadOnly())
            return R::Falhou;
        // setText does not emit textEdited, so it and editingFinished are emitted by hand for
        // handlers that react to the user's typing.
        e->setFocus();
        e->setText(texto);
        emit e->textEdited(texto);
        emit e->editingFinished();
        return R::Feito;
    }
    if (auto* d = qobject_cast<QDateEdit*>(w)) {
        // The date must read dd/MM/yyyy; any other text fails.
        const QDate data = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
        if (!data.isValid())
            return R::Falhou;
        d->setDate(data);
        emit d->editingFinished();
        return R::Feito;
    }
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) {
        s->setFocus();
        // The value is set through the "value" property, so it works for any spin box that has
        // one. Text that is not a number sets 0.
        s->clear();
        s->setProperty("value", texto.toDouble());
        emit s->editingFinished();
        return R::Feito;
    }
    if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
        t->setPlainText(texto);
        return R::Feito;
    }
    if (auto* t = qobject_cast<QTextEdit*>(w)) {
        t->setPlainText(texto);
        return R::Feito;
    }
    return R::Falhou;
});

const bool passoClick = registraPasso(QStringLiteral("click"), [](const QString& nome) {
    if (QWidget* w = procuraWidget(nome)) {
        auto* b = qobject_cast<QAbstractButton*>(w);
        // A name found on a widget that is not a button fails. A disabled button waits.
        if (!b)
            return R::Falhou;
        if (!b->isEnabled())
            return R::Espera;
        // Counted around the click, so `wait` can tell that a handler still runs in a nested event
        // loop from which later steps are being run.
        ++g_cliquesEmCurso;
        b->click();
        --g_cliquesEmCurso;
        return R::Feito;
    }
    // Actions (menu items) by object name.
    for (QWidget* topo : QApplication::topLevelWidgets()) {
        // With no widget of that name, each top-level widget's actions are searched by object
        // name. The first enabled and visible one is triggered; none found means wait.
        for (QAction* a : topo->findChildren<QAction*>(nome)) {
            if (a->isEnabled() && a->isVisible()) {
                a->trigger();
                return R::Feito;
            }
        }
    }
    return R::Espera;
});

// `wait NAME`: a click that starts a long run (btnGeraArq) returns only when
// the run ends, but the following steps would run meanwhile, from the run's
// own event processing. This step holds them back until every click has
// returned and the widget is enabled again (up to ten minutes).
const bool passoWait = registraPasso(QStringLiteral("wait"), [](const QString& nome) {
    if (nome.isEmpty())
        return R::Falhou;
    QWidget* w = procuraWidget(nome);
    return g_cliquesEmCurso == 0 && w && w->isEnabled() ? R::Feito : R::EsperaLonga;
});

const bool passoAnswer = registraPasso(QStringLiteral("answer"), [](const QString& resposta) {
    // The answer is consumed by the next message box, so the step must come before the step that
    // shows the box.
    respondeProxima(resposta);
    return R::Feito;
});

const bool passoPrint = registraPasso(QStringLiteral("print"), [](const QString& nome) {
    QWidget* w = procuraWidget(nome);
    if (!w)
        return R::Espera;
    // An item view prints one line per model row, cells joined by "|". Hidden columns are skipped
    // only for a QTableView.
    if (auto* v = qobject_cast<QAbstractItemView*>(w)) {
        const QAbstractItemModel* m = v->model();
        if (!m)
            return R::Falhou;
        auto* tabela = qobject_cast<QTableView*>(v);
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList celulas;
            for (int c = 0; c < m->columnCount(); ++c) {
                if (tabela && tabela->isColumnHidden(c))
                    continue;
                celulas << m->index(r, c).data(Qt::DisplayRole).toString();
            }
            imprime(umaLinha(celulas.join(QLatin1Char('|'))));
        }
        return R::Feito;
    }
    imprime(umaLinha(textoDe(w)));
    return R::Feito;
});

const bool passoWindow = registraPasso(QStringLiteral("window"), [](const QString&) {
    // Waits while only the dimming background is modal, so the dialog over it is what gets
    // printed.
    if (soFundoAtivo())
        return R::Espera;
    QWidget* w = janelaAtiva();
    if (!w)
        return R::Falhou;
    imprime(QStringLiteral("WINDOW ") + w->windowTitle());
    return R::Feito;
});

const bool passoShot = registraPasso(QStringLiteral("shot"), [](const QString& arquivo) {
    if (soFundoAtivo())
        return R::Espera;
    // Grabs the whole top-level window, not just the MDI work area that `window` names.
    QWidget* w = janelaAtivaTopo();
    if (!w || arquivo.isEmpty())
        return R::Falhou;
    return w->grab().save(arquivo, "PNG") ? R::Feito : R::Falhou;
});

const bool passoClose = registraPasso(QStringLiteral("close"), [](const QString&) {
    if (soFundoAtivo())
        return R::Espera;
    QWidget* w = janelaAtiva();
    if (!w)
        return R::Falhou;
    // A work area's widget sits inside an MDI subwindow. Closing the subwindow removes the whole
    // work area.
    if (principal() && w->parentWidget() && qobject_cast<QMdiSubWindow*>(w->parentWidget()))
        w = w->parentWidget(); // a work area closes with its MDI window
    w->close();
    return R::Feito;
});

} // namespace

} // namespace vivez::driver
