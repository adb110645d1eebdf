#pragma once
// Annex TC-09 "COMPARATIVO DA DESPESA AUTORIZADA COM A REALIZADA": per
// allocation, what was authorised (initial allocation and supplementary
// credits; special and extraordinary credits) against what was committed, from
// the start of the year to a date.
#include "platform/Dinheiro.h"
#include "reports/RelatorioAnexo.h"

#include <QDate>
#include <QList>
#include <memory>

namespace vivez {

class Conexao;

struct LinhaComparativoDespesa {
    QString org, orgao, unid, unidade, codlo, local, cfpro, projativ, catec, categoria, acao;
    int ficha = 0;
    Dinheiro dotac, realizada;
    Dinheiro orcaMais, orcaMenos;     // changes of an allocation with an initial amount
    Dinheiro extraMais, extraMenos;   // changes of an allocation without one

    Dinheiro orcamentario() const { return dotac + orcaMais + orcaMenos; }
    Dinheiro extraorcamentario() const { return extraMais + extraMenos; }
    Dinheiro total() const { return orcamentario() + extraorcamentario(); }
    Dinheiro diferenca() const { return total() - realizada; }
    // The heading of the functional group: the action's name for a code whose
    // last four characters are "0000", else the project/activity's.
    QString tituloFuncional() const;
};

class AnexoIX {
public:
    // Allocations with a functional-programmatic code, by budget unit, code
    // and category, with what happened up to `data`.
    static QList<LinhaComparativoDespesa> calcula(Conexao* conexao, const QDate& data);
};

std::unique_ptr<Relatorio> CriaRelatorioAnexoIX(const QList<LinhaComparativoDespesa>& linhas);

class TFrmAnexo_IX : public TFormExecucao {
    Q_OBJECT
public:
    TFrmAnexo_IX(const Sessao& sessao, QWidget* parent = nullptr);
    void SpeedButton1Click() override;
};

} // namespace vivez
