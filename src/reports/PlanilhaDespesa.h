#pragma once
// The spreadsheet of the expense execution of a month or a period: every
// commitment, liquidation, discount withheld on a payment, payment and
// annulment, one row per event, under a bold row per entity. No widgets: the
// form TFrmPlanilhaExecel gathers the options and drives it.
#include "data/Conexao.h"
#include "platform/Planilha.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace vivez {

struct OpcoesPlanilhaDespesa {
    QDate inicio;                     // first day of the period, included
    QDate fim;                        // last day, included
    std::optional<int> empresa;       // one entity; none: all of them together
    bool somentePagamentos = false;   // only the discount and payment rows
    bool restos = false;              // also the carried-over commitments
};

class PlanilhaDespesa {
public:
    // The statement of the events, with the parameters :DTINI, :DTFIM and,
    // for one entity, :EMPRESA. One row per event: two events equal in every
    // column (two identical payment splits) are two rows.
    static QString Sql(const OpcoesPlanilhaDespesa& o);
    // The query of the events on `con`, parameters bound.
    static void Prepara(Consulta& q, const OpcoesPlanilhaDespesa& o);
    // The number of rows the query gives.
    static int ContaLinhas(Conexao& con, const OpcoesPlanilhaDespesa& o);

    // Header texts and widths of the 32 columns.
    static const QStringList& Cabecalhos();

    // Writes the header row and one row per event of the open query (from its
    // current row to the end), with a bold "ENTIDADE: " row before the events
    // of each entity. `aoAvancar` is called after each event. Returns the
    // number of events written.
    static int Escreve(Consulta& q, Planilha& p, const std::function<void()>& aoAvancar = {});
};

} // namespace vivez
