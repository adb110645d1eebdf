#pragma once
// Annex TC-10 "SUPLEMENTAÇÕES E REDUÇÕES ORÇAMENTÁRIAS": per allocation with
// a credit change up to the month, its supplementations and reductions in the
// month and up to the month; and annex TC-11 "DEMONSTRATIVO DA EVOLUÇÃO E
// EXECUÇÃO ORÇAMENTÁRIA": per allocation, its initial amount and changes,
// commitments, payments and what remains to pay.
#include "platform/Dinheiro.h"
#include "reports/RelatorioAnexo.h"

#include <QList>
#include <memory>

namespace vivez {

class Conexao;

struct LinhaSuplementacao {
    QString poder, nomePoder, orgao, nomeOrgao, codlo, nomeUnidade, catec, categoria;
    int ficha = 0;
    Dinheiro suplePosPer, supleNegPer;   // in the month; reductions as positive amounts
    Dinheiro suplePosAtu, supleNegAtu;   // up to the month
};

class AnexoX {
public:
    static QList<LinhaSuplementacao> calcula(Conexao* conexao, int mes);
};

std::unique_ptr<Relatorio> CriaRelatorioAnexoX(const QList<LinhaSuplementacao>& linhas);

class TFrmAnexo_X : public TFormExecucao {
    Q_OBJECT
public:
    TFrmAnexo_X(const Sessao& sessao, QWidget* parent = nullptr);
    void SpeedButton1Click() override;
};

// ---- TC-11 ----------------------------------------------------------------

struct LinhaEvolucao {
    QString poder, nomePoder, orgao, nomeOrgao, codlo, nomeUnidade, funcao, projativ, cfpro, subfuncao, programa, catec;
    int ficha = 0;
    Dinheiro dotac, supleAnt, supleMes, empMes, empAcu, pagosMes, pagosAcu;

    Dinheiro dotacaoAtu() const { return dotac + supleAnt + supleMes; }
    Dinheiro suplementacaoAcu() const { return supleAnt + supleMes; }
    Dinheiro saldoDisponivel() const { return dotacaoAtu() - empAcu; }
    Dinheiro restosPagar() const { return empAcu - pagosAcu; }
};

class AnexoXI {
public:
    static QList<LinhaEvolucao> calcula(Conexao* conexao, int mes);
};

// The form fills the labels `cidade` and `nomedata` over the signatures.
std::unique_ptr<Relatorio> CriaRelatorioAnexoXI(const QList<LinhaEvolucao>& linhas);

class TFrmAnexo_XI : public TFormExecucao {
    Q_OBJECT
public:
    TFrmAnexo_XI(const Sessao& sessao, QWidget* parent = nullptr);
    void SpeedButton1Click() override;
};

} // namespace vivez
