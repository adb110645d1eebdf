#pragma once
// Registration of the municipality's political agents (TCEPI_AGENTEPOLITICO)
// through its own record dataset (cdsAGENTE).
#include "registrations/FormCadastroPaginas.h"

class QLabel;

namespace vivez {

class TFrmAgPolitico : public TFrmCadastroPaginas {
    Q_OBJECT
public:
    explicit TFrmAgPolitico(const Sessao& sessao, QWidget* parent = nullptr);

    // The list query, on one line.
    static QString sqlListaAgentes();

protected:
    QWidget* campoFocoEdicao() const override { return edDATA; }
    bool camposValidos() override;
    void Excluir() override;

private:
    DataEditDados* edDATA = nullptr;
    EditDados* edRG = nullptr;
    EditDados* edORGAO = nullptr;
    EditDados* edNOME = nullptr;
    EditDados* edMUNICIPIO = nullptr;
    EditDados* edUF = nullptr;
    EditDados* edEMAIL = nullptr;
    ComboDados* cbTIPO = nullptr;
};

} // namespace vivez
