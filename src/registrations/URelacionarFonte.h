#pragma once
// The relationship of the application links (VINCODIGO) with the court's
// sources of funds: the " SAGRES " column is typed or picked with F2 from the
// list of sources of funds.
#include "data/Conexao.h"
#include "data/Sessao.h"
#include "platform/ClientDataSet.h"
#include "platform/Provider.h"
#include "registrations/FormRelacao.h"
#include "registrations/ListaCodigos.h"

#include <functional>

class QLabel;
class QTableView;

namespace vivez {

class DataSetModel;
class TFLista;

class TFrmRelacionarFonte : public FormRelacao {
    Q_OBJECT
public:
    explicit TFrmRelacionarFonte(const Sessao& sessao, QWidget* parent = nullptr);
    ~TFrmRelacionarFonte() override;

    DataSetProvider dspFonte;
    ClientDataSet cdsFonte;      // VINCODIGO, written back by VINGRUPO and VINCODIGO
    ListaCodigos cdsXML_FONTE;   // the list of sources of funds

    // Runs each picker F2 opens, before it is shown (tests answer it here).
    std::function<void(TFLista&)> AoAbrirSeletor;

    void LocalizaVinculo();   // F2 in the grid
    void AtualizaRodape();
    bool btnOKClick() override;        // "&Salvar": true after a commit
    void btncancelarClick() override;
    bool CodigoValido(const QString& codigo) const { return CodigoValidoNaLista(codigo, cdsXML_FONTE); }
    bool Pendente() const;

protected:
    void FormShow() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    Sessao m_sessao;
    void carregaLista();

    QTableView* DBGrid1 = nullptr;
    QLabel* lblTitulo2 = nullptr;  // footer
    DataSetModel* m_modelo = nullptr;
};

} // namespace vivez
