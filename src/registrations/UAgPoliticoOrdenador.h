#pragma once
// Expense orderers of each budget unit (TCEPI_ORDENADOR) through the data module's cdsORDENADOR.
#include "registrations/CadastroPorUnidade.h"

namespace vivez {

class TFrmAgPoliticoOrdenador : public TFrmCadastroPorUnidade {
    Q_OBJECT
public:
    explicit TFrmAgPoliticoOrdenador(QWidget* parent = nullptr);
};

} // namespace vivez
