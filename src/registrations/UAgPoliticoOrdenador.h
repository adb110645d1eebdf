#pragma once
// Expense orderers of each budget unit (TCEPI_ORDENADOR) through their own record
// dataset (cdsORDENADOR).
#include "registrations/CadastroPorUnidade.h"

namespace vivez {

class TFrmAgPoliticoOrdenador : public TFrmCadastroPorUnidade {
    Q_OBJECT
public:
    explicit TFrmAgPoliticoOrdenador(const Sessao& sessao, QWidget* parent = nullptr);
};

} // namespace vivez
