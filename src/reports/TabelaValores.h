#pragma once
// The annex tables whose rows are a few texts and a run of amounts side by
// side, each amount column summed at the foot: TC-04 by extra-budget account,
// TC-14 by organ, TC-17 and TC-18 by extra-budget account.
#include "platform/Dinheiro.h"
#include "reports/RelatorioAnexo.h"

#include <QList>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <optional>

namespace vivez {

class TabelaValores {
public:
    // `textos`: the text columns; `valores`: the amount columns, in the
    // order they print.
    TabelaValores(const QStringList& textos, const QStringList& valores);

    // One row: its texts, then its amounts (an empty amount prints blank and
    // adds nothing to its column's sum).
    void adiciona(const QVariantList& textos, const QList<std::optional<Dinheiro>>& valores);

    // Hands the rows to `r` and lays the amount columns out from `x0`,
    // `largura` each: the field "db" + column in the detail and, on the
    // summary's line `ySoma`, the label "lblSoma" + column with the sum.
    // The texts' fields and the rest of the summary are the caller's.
    void monta(Relatorio& r, double x0, double largura, double ySoma = 1.5) const;

private:
    QStringList m_valores;
    std::shared_ptr<TabelaMemoria> m_tabela;
    QList<Dinheiro> m_somas;
};

} // namespace vivez
