#pragma once
// The annual workbook of commitments, liquidations and payments of the
// regional menu: the year's events by commitment, sub-commitment and date,
// saved as .xlsx at the path chosen (kept in TCEPEPARAM.ini between showings).
#include "reports/FormAnexoAnual.h"

class QButtonGroup;
class QGroupBox;
class QLineEdit;

namespace vivez {

class TFRMANEXO_ANUAIS : public TFormAnexoAnual {
    Q_OBJECT
public:
    explicit TFRMANEXO_ANUAIS(const Sessao& sessao, QWidget* parent = nullptr);

    QLineEdit* editcategoria = nullptr;  // mask "9.9.99.99.99"
    QGroupBox* rd = nullptr;             // "Orçamentários", "Extra-Orçamentários", "Restos a Pagar", "Todos"
    QButtonGroup* rdItens = nullptr;
    QGroupBox* pHelp = nullptr;

    int rdIndice() const;
    void setRdIndice(int i);

    // The path key of this form in TCEPEPARAM.ini.
    static QString CaminhoParametros();

    void done(int r) override;  // FormClose: keeps the path

protected:
    std::unique_ptr<PlanilhaAnual> CriaPlanilha() override;
    void FormShow() override;
};

} // namespace vivez
