#pragma once
// The court's code lists and the picker in which the user chooses one court
// code of a list.
//
// A code list is a client-dataset XML data packet in the court-tables folder,
// read by column name (CODIGO, DESCRICAO and, for budget revenue, TIPO).
// Three lists are written by the program from built-in rows the first time
// they are needed and their file is missing; an existing file, edited or
// replaced, is never overwritten.
#include "data/ListasTribunal.h"
#include "platform/ClientDataSet.h"

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace vivez {

class DesenhoListrado;

// Built-in rows (code, description) of lists 08, 03 and 01, in table order;
// empty for the lists that only come from outside.
QList<QPair<QString, QString>> LinhasEmbutidas(const QString& lista);
// The packet the program writes for a list of built-in rows: CODIGO and
// DESCRICAO, fixed-length text of width 256, not required.
DataPacket PacoteEmbutido(const QString& lista);
// Writes the list's file from its built-in rows when it is missing. Returns
// the file's path. Raises when the file cannot be written.
QString GaranteListaEmbutida(const QString& lista);
// Rows a list may hold before an insert is refused: 26 (08, 03), 23 (01),
// 0 = no limit (11, 15).
int LimiteDeLinhas(const QString& lista);

class TFLista : public QDialog {
    Q_OBJECT
public:
    explicit TFLista(QWidget* parent = nullptr);
    ~TFLista() override;

    QString LISTA;   // the list code, set by the caller before showing

    QLabel* pNome = nullptr;        // title of the list, set by the caller
    QLineEdit* edCodigo = nullptr;  // code prefix
    QLineEdit* edPesquisa = nullptr; // text contained in the description
    QPushButton* BitPesquisar = nullptr;
    QTableView* DBGrid1 = nullptr;
    ClientDataSet cdsDados;
    QLabel* lblStatus = nullptr;    // the local row being related, set by the caller
    QToolButton* spHelp = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btncancelar = nullptr;

    // Loads the list (the file is read again only when it changed) and applies the search.
    void Pesquisa();
    // True when the current row is a synthetic account of the budget revenue list.
    bool linhaSintetica() const;

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool carregaLista();
    void aplicaFiltro();
    bool sintetica(int linha) const;   // the row (0-based, current order) has TIPO "S"
    bool todasSinteticas() const;
    void spHelpClick();
    bool receitaOrcamentaria() const;

    DesenhoListrado* m_desenho = nullptr;
    QString m_arquivoCarregado;
    QDateTime m_dataArquivo;
    qint64 m_tamanhoArquivo = -1;
    bool m_recemCarregado = false;
};

} // namespace vivez
