#pragma once
// Lookup of a budget unit among the units that managers and orderers are
// registered for: Query1 gives PODER (hidden), CODLO and NOME.
#include "registrations/FormPesquisa.h"

namespace vivez {

class TFrmPesqUnidadeOrc : public TFrmPesquisaCadastro {
    Q_OBJECT
public:
    explicit TFrmPesqUnidadeOrc(Conexao& conexao, QWidget* parent = nullptr);
    void Pesquisar() override;

protected:
    void showEvent(QShowEvent* e) override;
};

} // namespace vivez
