#pragma once
// Managers of each budget unit (TCEPI_GESTOR) through their own record dataset (cdsGESTOR).
#include "registrations/CadastroPorUnidade.h"

namespace vivez {

class TFrmAgPoliticoGestorUnidade : public TFrmCadastroPorUnidade {
    Q_OBJECT
public:
    explicit TFrmAgPoliticoGestorUnidade(const Sessao& sessao, QWidget* parent = nullptr);
};

} // namespace vivez
