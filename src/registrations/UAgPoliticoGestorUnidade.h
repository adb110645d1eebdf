#pragma once
// Managers of each budget unit (TCEPI_GESTOR) through the data module's cdsGESTOR.
#include "registrations/CadastroPorUnidade.h"

namespace vivez {

class TFrmAgPoliticoGestorUnidade : public TFrmCadastroPorUnidade {
    Q_OBJECT
public:
    explicit TFrmAgPoliticoGestorUnidade(QWidget* parent = nullptr);
};

} // namespace vivez
