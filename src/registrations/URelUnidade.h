#pragma once
// "Relatório para Localizar Unidades Orçamentárias com Entidades Diferentes":
// the user types the budget unit the court's validation pointed at and gets
// the report of its commitments booked on an entity of another SAGRES code.
#include "data/Sessao.h"
#include "registrations/RelUnidadeEntidade.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace vivez {

class TfrmRelUnidade : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRelUnidade(const Sessao& sessao, QWidget* parent = nullptr);
    ~TfrmRelUnidade() override;

    RelUnidadeEntidade relatorio;

    QLineEdit* edUO = nullptr;
    QPushButton* btnprint = nullptr;
    QPushButton* BitBtn2 = nullptr;   // "Sair"

    void btnprintClick();

private:
    Sessao m_sessao;
};

} // namespace vivez
