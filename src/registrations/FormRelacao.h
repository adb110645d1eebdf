#pragma once
// Pieces shared by the relationship and send-month forms: their shell (the
// bar of buttons at the foot, the first show, a close taken as "Voltar"), the
// entity combo's items, the grid that the codes are typed into with its
// colours, the grid model that shows a send flag as a check box. The question
// before pending changes are dropped is PodeDescartar (ui/RotinasTela.h).
#include "platform/DataSetModel.h"
#include "ui/ListaListrada.h"
#include "ui/RotinasTela.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

class QHBoxLayout;
class QLabel;
class QTableView;
class QToolButton;
class QWidget;

namespace vivez {

class Conexao;

// "00 - CONSOLIDADO" followed by one item per accounting entity of the
// year's database, in the order of their numbers: its number as two digits,
// " - " and its name.
QStringList ItensEntidades(Conexao& conexao);

// Makes `grade` the grid of a relationship form: rows striped with `cores`,
// cells typed into (double click, F2 or any key), the last column stretched,
// no row header. Gives the grid's painter.
DesenhoListrado* PreparaGradeRelacao(QTableView* grade, CoresListra cores = ListraPadrao);

// Colours the cells of a relationship grid by CorCelulaRelacao: the cell of
// the column of `campo` shows whether `valido` holds for the row's value of
// that field (every cell keeps the row's stripe while `ds` is closed or has
// no such field).
void ColoreCelulasRelacao(DesenhoListrado* desenho, ClientDataSet& ds, const DataSetModel* modelo,
                          const QString& campo, std::function<bool(const QVariant&)> valido,
                          bool vermelhoNaSelecao = true);

// A bold label.
QLabel* RotuloNegrito(const QString& texto, QWidget* pai);

// The shell of a relationship form. "btnOK" runs btnOKClick() and
// "btncancelar" btncancelarClick(); a close (Esc, the title bar's button)
// runs btncancelarClick() as well; the first show runs FormShow(). Each runs
// through executaComando. A form deletes its grid in its own destructor: the
// grid has to go before the rows it shows, which are the form's members.
class FormRelacao : public QDialog {
    Q_OBJECT
public:
    virtual bool btnOKClick() = 0;   // saves; true after a commit
    virtual void btncancelarClick() = 0;

    void reject() override;

protected:
    explicit FormRelacao(QWidget* parent, Qt::WindowFlags flags = {});

    // A "?" button named `nome` that opens the help topic `topico` (nothing
    // when the topic is empty).
    QToolButton* novoBotaoAjuda(const char* nome, const QString& topico);
    // The bar at the foot: `antes` on the left, then "btnOK" captioned
    // `textoOK` and "btncancelar" captioned `textoVoltar` on the right. The
    // buttons join the form with the bar.
    QHBoxLayout* barraBotoes(std::initializer_list<QWidget*> antes, const QString& textoOK,
                             const QString& textoVoltar = QStringLiteral("&Voltar"));

    void showEvent(QShowEvent* e) override;
    virtual void FormShow() = 0;

private:
    bool m_mostrado = false;
};

// A grid model whose column of `campoMarca` ("S"/"N") is a check box.
class ModeloComMarca : public DataSetModel {
    Q_OBJECT
public:
    ModeloComMarca(ClientDataSet* dataSet, const QString& campoMarca, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    bool ehMarca(const QModelIndex& index) const;
    QString m_campo;
};

} // namespace vivez
