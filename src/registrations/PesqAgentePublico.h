#pragma once
// Lookup of a political agent: Query1 gives CODIGO, CPF, NOME and the decoded TIPO.
#include "registrations/FormPesquisa.h"

namespace vivez {

class TFrmPesqAgentePublico : public TFrmPesquisaCadastro {
    Q_OBJECT
public:
    explicit TFrmPesqAgentePublico(Conexao& conexao, QWidget* parent = nullptr);
    void Pesquisar() override;
};

} // namespace vivez
