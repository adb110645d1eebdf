#pragma once
// Annex TC-08 "COMPARATIVO DA RECEITA ORÇADA COM A ARRECADADA": the updated
// budget against what was collected in the period and up to its end, at
// every level of the revenue classification, with the differences.
#include "platform/Dinheiro.h"
#include "reports/RelatorioAnexo.h"

#include <QDate>
#include <QList>
#include <memory>
#include <optional>

namespace vivez {

class Conexao;

struct NivelComparativo {
    QString nivel;          // the code at its level, "dddd.dd.dd.dd"
    QString nome;
    Dinheiro previsto, mes, atual;
    // Collected above (DIFMAIS) or below (DIFMENOS) the budget; neither when
    // they are equal. A row without a positive budget (a deduction, or a
    // revenue not budgeted) shows the difference with its sign.
    std::optional<Dinheiro> difMais() const;
    std::optional<Dinheiro> difMenos() const;
};

struct ComparativoReceita {
    QList<NivelComparativo> niveis;
    Dinheiro totalPrevisto, totalMes, totalAtual;
    // The totals' difference labels: the budget less the collection to date
    // on the side it falls, "0.00" on the other (both when equal).
    QString sumDifMais() const;
    QString sumDifMenos() const;
};

class AnexoVIII {
public:
    static ComparativoReceita calcula(Conexao* conexao, const QDate& inicio, const QDate& fim);
};

std::unique_ptr<Relatorio> CriaRelatorioAnexoVIII(const ComparativoReceita& c);

class TFrmAnexo_VIII : public TFormExecucao {
    Q_OBJECT
public:
    TFrmAnexo_VIII(const Sessao& sessao, QWidget* parent = nullptr);
    void SpeedButton1Click() override;
};

} // namespace vivez
