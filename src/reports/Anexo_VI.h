#pragma once
// Annex TC-06 "BALANCETE DA DESPESA": per expense allocation, the initial
// allocation and its changes, commitments, annulments, liquidations,
// payments and what remains to pay, in the month and up to the month.
#include "platform/Dinheiro.h"
#include "reports/RelatorioAnexo.h"

#include <QList>
#include <memory>

namespace vivez {

class Conexao;

struct LinhaBalanceteDespesa {
    QString codlo, poder, nomePoder, orgao, nomeOrgao, unidade, nomeUnidade;
    QString funcao, projativ, cfpro, subfuncao, programa, catec, projetoAtividade, categoria;
    int ficha = 0;
    Dinheiro dotac;
    Dinheiro suplePosAnt, supleNegAnt, suplePosMes, supleNegMes;
    Dinheiro empMes, empAcu, empAnuMes, empAnuAcu;
    Dinheiro empPagMes, empPagAcu, subPagMes, subPagAcu;
    Dinheiro empLiqMes, empLiqAcu, subLiqMes, subLiqAcu;

    Dinheiro dotacaoAtu() const { return dotac + suplePosAnt + supleNegAnt + suplePosMes + supleNegMes; }
    Dinheiro totalCreditos() const { return dotacaoAtu(); }
    Dinheiro suplementacao() const { return suplePosMes + supleNegMes; }
    Dinheiro saldoDisponivel() const { return dotacaoAtu() - (empAcu + empAnuAcu); }
    Dinheiro pagosMes() const { return empPagMes + subPagMes; }
    Dinheiro pagosAcu() const { return empPagAcu + subPagAcu; }
    Dinheiro liquidadoMes() const { return empLiqMes + subLiqMes; }
    Dinheiro liquidadoAcu() const { return empLiqAcu + subLiqAcu; }
    // What was liquidated in the month and not paid: 0 without liquidations.
    Dinheiro restosPagar() const;
    // The year's commitments less their annulments (by their absolute amount)
    // and the year's payments.
    Dinheiro pagtoEfetuar() const;
};

class AnexoVI {
public:
    // Allocations with a functional-programmatic code and an economic
    // category, ordered by budget unit, code and category; `mes` 1 to 12.
    static QList<LinhaBalanceteDespesa> calcula(Conexao* conexao, int mes);
};

std::unique_ptr<Relatorio> CriaRelatorioAnexoVI(const QList<LinhaBalanceteDespesa>& linhas);

class TFrmAnexo_VI : public TFormExecucao {
    Q_OBJECT
public:
    TFrmAnexo_VI(const Sessao& sessao, QWidget* parent = nullptr);
    void SpeedButton1Click() override;
};

} // namespace vivez
