#pragma once
// The relationship of the application links (VINCODIGO) with the court's
// sources of funds: the " SAGRES " column is typed or picked with F2 from the
// list of sources of funds.
#include "data/Conexao.h"
#include "data/Sessao.h"
#include "platform/ClientDataSet.h"
#include "platform/Provider.h"
#include "registrations/ListaCodigos.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QTableView;
class QToolButton;

namespace vivez {

class DataSetModel;
class TFLista;

class TFrmRelacionarFonte : public QDialog {
    Q_OBJECT
public:
    explicit TFrmRelacionarFonte(const Sessao& sessao, QWidget* parent = nullptr);
    ~TFrmRelacionarFonte() override;

    DataSetProvider dspFonte;
    ClientDataSet cdsFonte;      // VINCODIGO, written back by VINGRUPO and VINCODIGO
    ListaCodigos cdsXML_FONTE;   // the list of sources of funds

    QTableView* DBGrid1 = nullptr;
    QLabel* lblTitulo2 = nullptr;  // footer
    QToolButton* spHelp = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btncancelar = nullptr;

    // Runs each picker F2 opens, before it is shown (tests answer it here).
    std::function<void(TFLista&)> AoAbrirSeletor;

    void LocalizaVinculo();   // F2 in the grid
    void AtualizaRodape();
    bool btnOKClick();        // true after a commit
    void btncancelarClick();
    bool CodigoValido(const QString& codigo) const { return CodigoValidoNaLista(codigo, cdsXML_FONTE); }
    bool Pendente() const;

    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    Sessao m_sessao;
    void FormShow();
    void carregaLista();

    DataSetModel* m_modelo = nullptr;
    bool m_mostrado = false;
};

} // namespace vivez
