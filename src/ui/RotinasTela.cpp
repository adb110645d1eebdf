/*
 * Screen helpers shared by the forms. ModoConsulta and ModoEdicao walk every child of a form, skip
 * widgets that belong to a composite control, and enable, disable, colour or clear each one by its
 * class and tag. Forms that are MDI children or stay on top also lock or release the main window's
 * menus and tool buttons. Other helpers sort a dataset-backed grid by the clicked column through
 * paired ascending and descending indexes, fit grid columns to the view, ask before pending
 * changes are discarded, open the help file and check field texts before saving.
 */
#include "ui/RotinasTela.h"

#include "data/Configuracao.h"
#include "platform/CampoTexto.h"
#include "platform/ClientDataSet.h"
#include "platform/DataSetModel.h"
#include "platform/Mensagens.h"
#include "platform/Processos.h"
#include "text/UFuncoesGerais.h"
#include "ui/Controles.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>

namespace vivez {

namespace {

// The background of fields that are disabled in browse mode.
const QColor Cinza(0xE8, 0xE8, 0xE8);

QColor corJanela()
{
    // The active Base colour of the application palette, the normal background of an editable
    // field.
    return QApplication::palette().color(QPalette::Active, QPalette::Base);
}

void pinta(QWidget* w, const QColor& cor)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, cor);
    // A combo box paints its face with the Button role, so both roles are set.
    if (qobject_cast<QComboBox*>(w))
        p.setColor(QPalette::Button, cor);
    w->setPalette(p);
}

// Widgets that are parts of another control (the line edit of a combo box or
// date edit, the buttons of a calendar or tab bar, a grid's cell editor).
bool parteDeOutroControle(const QWidget* w, const QWidget* form)
{
    // The walk stops at the form, so containers outside it do not count; the form's own spin boxes
    // and views are still handled, and only their inner widgets are skipped.
    for (const QWidget* p = w->parentWidget(); p && p != form; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p)
            || qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QTabBar*>(p)
            || qobject_cast<const QCalendarWidget*>(p))
            return true;
    }
    return false;
}

bool nomeDeBotaoDeEdicao(const QWidget* w)
{
    static const QStringList nomes = {"BTNOK", "BTNCANCELAR", "BTNPASTA", "BTNPASTA1", "BTNPASTA2", "BTNPASTA3"};
    // The check ignores case because the name is upper-cased before the comparison.
    return nomes.contains(w->objectName().toUpper());
}

bool nomeDeBotaoSimples(const QWidget* w)
{
    // Unlike nomeDeBotaoDeEdicao, this is an exact, case-sensitive match on two names.
    return w->objectName() == QLatin1String("btnOK") || w->objectName() == QLatin1String("btncancelar");
}

void limpa(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->clear();
    else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        m->clear();
    else if (auto* t = qobject_cast<QTextEdit*>(w))
        t->clear();
}

void aplicaModo(QWidget* w, bool edicao)
{
    const int tag = Tag(w);
    // Order matters: each data-aware subclass is tested before its Qt base class. qobject_cast
    // would also match the base branch, and that branch clears plain edits.
    if (qobject_cast<EditDados*>(w)) {
        w->setEnabled(edicao);
        pinta(w, edicao ? corJanela() : Cinza);
    } else if (auto* d = qobject_cast<DataEditDados*>(w)) {
        d->setEnabled(edicao);
        d->setReadOnly(!edicao);
        pinta(d, edicao ? corJanela() : Cinza);
    } else if (qobject_cast<CheckDados*>(w) || qobject_cast<ComboDados*>(w)) {
        w->setEnabled(edicao);
    } else if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w)) {
        // memo, mask edit, plain edit
        w->setEnabled(edicao);
        pinta(w, edicao ? corJanela() : Cinza);
        // Plain edits are emptied on every mode change, while data-aware edits keep their field's
        // value.
        limpa(w);
    } else if (qobject_cast<QComboBox*>(w)) {
        if (tag == 99)
            return;
        // Tag 66 inverts the rule, so browse mode enables the combo and edit mode disables it;
        // combos with any other tag follow edit mode.
        const bool habilita = (tag == 66) != edicao;
        w->setEnabled(habilita);
        pinta(w, habilita ? corJanela() : Cinza);
    } else if (qobject_cast<QCheckBox*>(w)) {
        w->setEnabled(edicao);
    } else if (qobject_cast<QToolButton*>(w)) {
        // speed button
        if (edicao || tag == 99)
            w->setEnabled(true);
    } else if (qobject_cast<BotaoBitmap*>(w)) {
        // Buttons named OK, cancel or folder are enabled only in edit mode; every other bitmap
        // button is enabled only in browse mode.
        w->setEnabled(nomeDeBotaoDeEdicao(w) == edicao);
    } else if (qobject_cast<BotaoPacote*>(w)) {
        // Edit mode enables only tag 55; browse mode enables any pack button not tagged 55 or 66.
        w->setEnabled(edicao ? tag == 55 : !(tag == 66 || tag == 55));
    } else if (qobject_cast<QPushButton*>(w)) {
        // Plain buttons: btnOK and btncancelar are enabled in edit mode, every other button in
        // browse mode. This branch comes last because BotaoBitmap and BotaoPacote are also
        // QPushButtons.
        w->setEnabled(nomeDeBotaoSimples(w) == edicao);
    }
}

// A form shown as an MDI child or kept on top is not of the normal style.
bool estiloNormal(const QWidget* form)
{
    if (form->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        return false;
    // A QMdiSubWindow anywhere among the ancestors marks the form as an MDI child.
    for (const QWidget* p = form->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QMdiSubWindow*>(p))
            return false;
    return true;
}

QMainWindow* janelaPrincipal(QWidget* form)
{
    // The form's own top-level window if it is a main window, otherwise the first main window
    // among the top-level widgets; null if there is none.
    if (auto* j = qobject_cast<QMainWindow*>(form->window()))
        return j;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* j = qobject_cast<QMainWindow*>(w))
            return j;
    return nullptr;
}

void habilitaMenus(QWidget* menu, bool habilita)
{
    for (QAction* a : menu->actions()) {
        a->setEnabled(habilita);
        // Recurses so that the items of submenus are switched too.
        if (a->menu())
            habilitaMenus(a->menu(), habilita);
    }
}

// Browse mode gives the main window's menu back; edit mode takes its menu and
// speed buttons away, so the user finishes the edit first.
void trocaJanelaPrincipal(QWidget* form, bool edicao)
{
    QMainWindow* j = janelaPrincipal(form);
    if (!j || !j->menuBar())
        return;
    habilitaMenus(j->menuBar(), !edicao);
    // Only edit mode touches the tool buttons.
    if (!edicao)
        return;
    // Tool buttons inside the form itself keep the state aplicaModo gave them.
    for (QToolButton* b : j->findChildren<QToolButton*>())
        if (!form->isAncestorOf(b))
            b->setEnabled(false);
}

void aplicaModoForm(QWidget* form, bool edicao)
{
    if (!form)
        return;
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (!parteDeOutroControle(w, form))
            aplicaModo(w, edicao);
    }
    // Only forms that are MDI children or stay on top change the main window.
    if (!estiloNormal(form))
        trocaJanelaPrincipal(form, edicao);
}

} // namespace

void ModoConsulta(QWidget* form) { aplicaModoForm(form, false); }
void ModoEdicao(QWidget* form) { aplicaModoForm(form, true); }

// Example: campo NOME gives idxNOMEAsc and idxNOMEDec and makes idxNOMEAsc current; any earlier
// index definitions are dropped.
void CriaIndicesColuna(const QString& campo, ClientDataSet* cds)
{
    cds->ClearIndexDefs();
    cds->AddIndex(QStringLiteral("idx") + campo + QStringLiteral("Asc"), campo);
    cds->AddIndex(QStringLiteral("idx") + campo + QStringLiteral("Dec"), campo, ixDescending);
    cds->SetIndexName(QStringLiteral("idx") + campo + QStringLiteral("Asc"));
}

void OrdenaPorColuna(DataSetModel* fonte, int coluna)
{
    ClientDataSet* cds = fonte ? fonte->DataSet() : nullptr;
    const Field* campo = fonte ? fonte->campoDaColuna(coluna) : nullptr;
    // Nothing happens for a missing model, a closed dataset or a column with no field.
    if (!cds || !cds->Active() || !campo)
        return;
    const QString f = campo->FieldName();
    // When index definitions exist, a click on the field of the current index flips its direction,
    // and a click on another field builds that field's pair and sorts it ascending.
    if (!cds->IndexDefs().empty()) {
        // With no current index name, the pair for the clicked field is built first, so the search
        // below finds a current definition.
        if (cds->IndexName().isEmpty())
            CriaIndicesColuna(f, cds);
        const IndexDef* selecionado = nullptr;
        for (const IndexDef& d : cds->IndexDefs())
            if (d.name.compare(cds->IndexName(), Qt::CaseInsensitive) == 0)
                selecionado = &d;
        // Example: with idxNOMEAsc current, a click on NOME switches to idxNOMEDec, a second click
        // goes back to idxNOMEAsc, and a click on CODIGO builds the pair and selects idxCODIGOAsc.
        if (!selecionado || selecionado->fields.compare(f, Qt::CaseInsensitive) != 0)
            CriaIndicesColuna(f, cds);
        else if (!(selecionado->options & ixDescending))
            cds->SetIndexName(QStringLiteral("idx") + f + QStringLiteral("Dec"));
        else
            cds->SetIndexName(QStringLiteral("idx") + f + QStringLiteral("Asc"));
    } else {
        // Without index definitions, the current order comes from IndexFieldNames, compared with
        // the clicked field without regard to case.
        const QString campos = cds->IndexFieldNames();
        if (!campos.isEmpty() && campos.compare(f, Qt::CaseInsensitive) == 0) {
            // The first click on the column the list was ordered by sorts it descending.
            CriaIndicesColuna(campos, cds);
            cds->SetIndexName(QStringLiteral("idx") + campos + QStringLiteral("Dec"));
        } else {
            CriaIndicesColuna(f, cds);
        }
    }
    // Moves back to the first record in the new order.
    cds->First();
}

void OrdenaPeloTitulo(QTableView* grade, DataSetModel* fonte)
{
    QObject::connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, grade, [fonte](int coluna) {
        ClientDataSet* cds = fonte->DataSet();
        const Field* campo = fonte->campoDaColuna(coluna);
        // Only data fields that are not blobs sort, and only on an open dataset that has records.
        if (cds && cds->Active() && !cds->IsEmpty() && campo && campo->Kind() == FieldKind::Data
            && !ehBlob(campo->DataType()))
            OrdenaPorColuna(fonte, coluna);
    });
}

bool TemAlteracoes(const ClientDataSet& cds)
{
    // A closed dataset never counts as changed; an open one counts when it has logged changes or a
    // modified current record.
    return cds.Active() && (cds.ChangeCount() > 0 || cds.Modified());
}

bool PodeDescartar(bool pendente)
{
    // With nothing pending, the result is true without asking; otherwise the user's answer to the
    // question decides.
    return !pendente
           || Mensagens::confirma(QStringLiteral("VIV-EZ"),
                                  QStringLiteral("Existem Alterações que não foram Salvas.\n"
                                                 "Deseja Sair sem Salvar?"),
                                  false);
}

void AbreAjuda(const QString& topico)
{
    Q_UNUSED(topico); // the desktop's viewer opens the file at its start page
    // The help file is looked for in the program's folder; when it is missing, a warning is shown
    // instead.
    const QString arquivo = PastaPrograma() + QString::fromLatin1(ArquivoAjuda);
    if (QFileInfo::exists(arquivo)) {
        AbreNoDesktop(arquivo);
        return;
    }
    Mensagens::aviso(QStringLiteral("Arquivo de Ajuda"),
                     QStringLiteral("O Arquivo de Ajuda do VURN 8.0 (VURN9.chm), \n"
                                    "Não foi Encontrado, Faça uma Atualização do Item "
                                    "\"Arquivo de Ajuda do VURN 8.0\"."));
}

namespace {
// Widths of the visible columns, the widest shared out as AjustaColunasGrade says.
void ajustaLarguras(QTableView* grade)
{
    // Every column starts at its content width, and total adds up only the visible columns.
    grade->resizeColumnsToContents();
    QList<int> colunas;
    int total = 0;
    for (int c = 0; c < grade->horizontalHeader()->count(); ++c) {
        if (grade->isColumnHidden(c))
            continue;
        colunas << c;
        total += grade->columnWidth(c);
    }
    // A grid not on screen (on a page not shown) has no width of its own yet.
    if (colunas.isEmpty() || !grade->isVisible())
        return;
    // The width the columns have beside the row titles, room kept for a
    // vertical scroll bar.
    int disponivel = grade->width() - 2 * grade->frameWidth() - grade->verticalScrollBar()->sizeHint().width();
    // The row titles take room too when they are shown.
    if (!grade->verticalHeader()->isHidden())
        disponivel -= grade->verticalHeader()->sizeHint().width();
    if (total <= disponivel)
        return;

    // A dialog grows, centred where it was, as far as its screen allows.
    auto* janela = qobject_cast<QDialog*>(grade->window());
    if (janela && janela->screen()) {
        const QRect area = janela->screen()->availableGeometry();
        // The growth is limited by the room left on the screen. Example: a grid 200 pixels short
        // on a screen with 150 to spare grows the dialog by 150.
        const int cresce = qMin(total - disponivel, area.width() - janela->frameGeometry().width());
        if (cresce > 0) {
            // Moves the dialog left by half the growth to keep it centred, bounded so that it
            // stays inside the available area.
            const int x = qBound(area.left(), janela->x() - cresce / 2,
                                 area.right() + 1 - janela->frameGeometry().width() - cresce);
            janela->resize(janela->width() + cresce, janela->height());
            // A dialog not yet shown is only resized, and its position is left to the show.
            if (janela->isVisible())
                janela->move(x, janela->y());
            disponivel += cresce;
        }
    }
    if (total <= disponivel)
        return;

    // The widest columns share what the narrow ones leave.
    QList<int> larguras;
    for (int c : std::as_const(colunas))
        larguras << grade->columnWidth(c);
    // Working from the narrowest width up, each column that fits in an equal share of what remains
    // keeps its width, and the first that doesn't fit sets the cap. Example: widths 50, 100 and
    // 300 with 300 available: 150 fits, leaving 250; 200 fits, leaving 150; 300 doesn't, so the
    // cap is 150.
    std::sort(larguras.begin(), larguras.end());
    int resto = disponivel;
    int teto = larguras.last();
    for (qsizetype i = 0; i < larguras.size(); ++i) {
        const int n = int(larguras.size() - i);
        if (larguras[i] * n > resto) {
            teto = resto / n;
            break;
        }
        resto -= larguras[i];
    }
    // The cap never goes below the header's minimum section size, which can leave the columns
    // wider than the view.
    teto = qMax(teto, grade->horizontalHeader()->minimumSectionSize());
    for (int c : std::as_const(colunas))
        if (grade->columnWidth(c) > teto)
            grade->setColumnWidth(c, teto);
}
} // namespace

void MostraColunas(ClientDataSet& ds, DataSetModel* modelo, QTableView* grade, const ColunaVisivel* colunas, int quantidade)
{
    // Every field is hidden first, so only the listed ones appear.
    for (int i = 0; i < ds.FieldCount(); ++i)
        ds.Fields(i).SetVisible(false);
    for (int i = 0; i < quantidade; ++i) {
        Field& f = ds.FieldByName(QLatin1String(colunas[i].campo));
        f.SetVisible(true);
        f.SetDisplayLabel(QString::fromUtf8(colunas[i].titulo));
    }
    ds.Refilter(); // the grid takes the columns as set
    QHeaderView* h = grade->horizontalHeader();
    for (int i = 0; i < quantidade; ++i) {
        // A field without a column (-1) is not moved.
        const int coluna = modelo->colunaDoCampo(QLatin1String(colunas[i].campo));
        // Moves the field's column to visual position i, so the grid follows the order of the
        // table.
        if (coluna >= 0)
            h->moveSection(h->visualIndex(coluna), i);
    }
    AjustaColunasGrade(grade);
}

void AjustaColunasGrade(QTableView* grade)
{
    // A last column stretched over the view would keep its stretched width
    // through the sizing: it stretches again afterwards, over what is left.
    QHeaderView* cabecalho = grade->horizontalHeader();
    const bool estica = cabecalho->stretchLastSection();
    cabecalho->setStretchLastSection(false);
    ajustaLarguras(grade);
    cabecalho->setStretchLastSection(estica);
}

bool TextoGravavel(const QString& texto, const QString& rotulo, QWidget* campo)
{
    // Delegates to the two-argument check; on failure the field takes the focus so the user can
    // correct it.
    if (TextoGravavel(texto, rotulo))
        return true;
    if (campo)
        campo->setFocus();
    return false;
}

bool CamposGravaveis(QWidget* form)
{
    if (!form)
        return true;
    // The focus chain gives the order the user goes through the fields.
    QList<QLineEdit*> campos;
    QWidget* w = form;
    // Walks the focus chain once around the form, collecting enabled, writable line edits without
    // duplicates.
    do {
        if (auto* e = qobject_cast<QLineEdit*>(w); e && !campos.contains(e) && e->isEnabled() && !e->isReadOnly())
            campos << e;
        w = w->nextInFocusChain();
    } while (w && w != form);
    // Line edits the focus chain does not reach are added after it, in child order.
    for (QLineEdit* e : form->findChildren<QLineEdit*>())
        if (!campos.contains(e) && e->isEnabled() && !e->isReadOnly())
            campos << e;
    for (QLineEdit* e : campos) {
        // The line edit of a spin box or date edit is named by its owner's label.
        QWidget* dono = e->parentWidget() && qobject_cast<QAbstractSpinBox*>(e->parentWidget()) ? e->parentWidget() : e;
        const QString rotulo = RotuloDoCampo(dono, dono->objectName());
        // Stops at the first text that fails the check, with its field focused.
        if (!TextoGravavel(e->text(), rotulo, e))
            return false;
    }
    return true;
}

} // namespace vivez
