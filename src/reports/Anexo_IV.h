#pragma once
// Annex TC-04 "BALANCETE EXTRA ORÇAMENTARIO": the balance brought forward, the
// movement of the period and the current balance of every account that an
// extra-budget allocation uses; and annex TC-05 "DEMONSTRATIVO DA DESPESA
// REALIZADA POR CATEGORIA ECONOMICA": credits, commitments and payments of a
// month by budget unit and economic category.
#include "platform/Dinheiro.h"
#include "reports/RelatorioAnexo.h"

#include <QDate>
#include <QList>
#include <memory>
#include <optional>

namespace vivez {

class Conexao;

struct ContaExtra {
    QString balco;
    QString titco;
    std::optional<Dinheiro> antDeb, antCre;       // entries before the start (none: empty)
    std::optional<Dinheiro> inscricao, baixa;     // credits and debits of the period
    // x = AntCre - AntDeb + Inscricao - Baixa: AtuDev when x >= 0, else AtuCred = -x.
    Dinheiro saldo() const;
    std::optional<Dinheiro> atuDev() const;
    std::optional<Dinheiro> atuCred() const;
};

class AnexoIV {
public:
    static QList<ContaExtra> calcula(Conexao* conexao, const QDate& inicio, const QDate& fim);
};

std::unique_ptr<Relatorio> CriaRelatorioAnexoIV(const QList<ContaExtra>& contas);

class TFrmAnexo_IV : public TFormExecucao {
    Q_OBJECT
public:
    TFrmAnexo_IV(const Sessao& sessao, QWidget* parent = nullptr);
    void SpeedButton1Click() override;
};

// ---- TC-05 ----------------------------------------------------------------

struct CategoriaUnidade {
    QString codlo, poder, nomePoder, orgao, nomeOrgao, nomeUnidade, catec, nomeCatec;
    Dinheiro dotac;
    Dinheiro suplePosAnt, supleNegAnt, suplePosMes, supleNegMes;
    Dinheiro empMes, empAcu, empReserva;
    Dinheiro empPagMes, empPagAcu, subPagMes, subPagAcu;

    Dinheiro dotacaoAtu() const { return dotac + suplePosAnt + supleNegAnt + suplePosMes + supleNegMes; }
    Dinheiro suplementacao() const { return suplePosMes + supleNegMes; }
    Dinheiro saldoDisponivel() const { return dotacaoAtu() - empAcu; }
    Dinheiro pagosMes() const { return empPagMes + subPagMes; }
    Dinheiro pagosAcu() const { return empPagAcu + subPagAcu; }
    Dinheiro restosPagar() const { return empAcu - empPagAcu - subPagAcu; }
};

class AnexoV {
public:
    // The month `mes` (1 to 12) of the fiscal year `ano`.
    static QList<CategoriaUnidade> calcula(Conexao* conexao, int mes, int ano);
};

std::unique_ptr<Relatorio> CriaRelatorioAnexoV(const QList<CategoriaUnidade>& linhas);

class TFrmAnexo_V : public TFormExecucao {
    Q_OBJECT
public:
    TFrmAnexo_V(const Sessao& sessao, QWidget* parent = nullptr);
    void SpeedButton1Click() override;
};

} // namespace vivez
