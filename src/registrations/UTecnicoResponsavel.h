#pragma once
// Registration of the technical persons responsible for the sending
// (TCEPI_RESPOSANVEL) through its own record dataset (cdsRESPO).
#include "registrations/FormCadastroPaginas.h"

namespace vivez {

class TFrmTecnicoResponsavel : public TFrmCadastroPaginas {
    Q_OBJECT
public:
    explicit TFrmTecnicoResponsavel(const Sessao& sessao, QWidget* parent = nullptr);

    static QString sqlListaResponsaveis();

protected:
    QWidget* campoFocoEdicao() const override { return edCPF; }
    bool camposValidos() override;
    void Excluir() override;

private:
    EditDados* edCRC = nullptr;
    EditDados* edNOME = nullptr;
    ComboDados* cbTIPO = nullptr;
    EditDados* edRAZAO = nullptr;
    EditDados* edCNPJ = nullptr;
    EditDados* edDDDFONE = nullptr;
    EditDados* edFONE = nullptr;
    EditDados* edCELULAR = nullptr;
    EditDados* edEMAIL = nullptr;
    EditDados* edENDERECO = nullptr;
    EditDados* edNUMERO = nullptr;
    EditDados* edCOMPLEMENTO = nullptr;
    EditDados* edBAIRRO = nullptr;
    EditDados* edMUNICIPIO = nullptr;
    EditDados* edESTADO = nullptr;
    EditDados* edCEP = nullptr;
    CheckDados* chkATIVO = nullptr;  // checked: deactivated, stored as "N"
};

} // namespace vivez
