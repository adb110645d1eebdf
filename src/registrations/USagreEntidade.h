#pragma once
// The relationship of the accounting entities with their SAGRES codes
// (TABEMPRESA.CODAUDESP), typed into the grid.
#include "data/Conexao.h"
#include "data/Sessao.h"
#include "platform/ClientDataSet.h"
#include "platform/Provider.h"
#include "registrations/FormRelacao.h"

class QTableView;

namespace vivez {

class DataSetModel;

class TFSagreEntidade : public FormRelacao {
    Q_OBJECT
public:
    explicit TFSagreEntidade(const Sessao& sessao, QWidget* parent = nullptr);
    ~TFSagreEntidade() override;

    DataSetProvider dspEntidade;
    ClientDataSet cdsEntidade;   // TABEMPRESA, written back by its changed columns

    bool btnOKClick() override;   // "&OK": true after a commit; the form stays open
    void btncancelarClick() override;
    bool Pendente() const;

protected:
    void FormShow() override;

private:
    Sessao m_sessao;
    QTableView* DBGrid1 = nullptr;
    DataSetModel* m_modelo = nullptr;
};

} // namespace vivez
