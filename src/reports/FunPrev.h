#pragma once
// The social-security fund reports: the budget execution of the fund's own
// allocations (TIPO 'PR') along a fixed tree of revenue and expense codes
// (`TFrmFunPrev_I`), and the accounting follow-up of the balance-sheet and
// patrimonial-variation accounts with the fund's net-worth lines and control
// sums (`TFrmFunPrev_II`).
#include "platform/Dinheiro.h"
#include "reports/RelatorioAnexo.h"

#include <QDate>
#include <QList>
#include <memory>

namespace vivez {

class Conexao;

struct LinhaExecucao {
    QString conta;     // CONTA: the line's code, or "TOTAL"
    QString nome;      // NOME, indented by level; empty on "TOTAL"
    Dinheiro valMes;   // VALMES: the period
    Dinheiro valAcu;   // VALACU: the year up to the end
};

struct ExecucaoFundo {
    QList<LinhaExecucao> receita;
    QList<LinhaExecucao> despesa;
};

class FunPrevI {
public:
    static ExecucaoFundo calcula(Conexao* conexao, const QDate& inicio, const QDate& fim);
    // The indentation of a name by its code's level.
    static QString recuoReceita(const QString& codigo);
    static QString recuoDespesa(const QString& codigo);
};

std::unique_ptr<Relatorio> CriaRelatorioFunPrevI(const ExecucaoFundo& e);

class TFrmFunPrev_I : public TFormExecucao {
    Q_OBJECT
public:
    TFrmFunPrev_I(const Sessao& sessao, QWidget* parent = nullptr);
    void SpeedButton1Click() override;
};

struct LinhaContabil {
    QString balco;     // empty on the "SOMA: " lines
    QString titco;
    Dinheiro devMes, creMes, devAcu, creAcu;
};

struct AcompanhamentoFundo {
    QList<LinhaContabil> ativo, passivo, varAti, varPas;
};

class FunPrevII {
public:
    static AcompanhamentoFundo calcula(Conexao* conexao, const QDate& inicio, const QDate& fim,
                                       const std::function<void(int)>& progresso = {});
};

std::unique_ptr<Relatorio> CriaRelatorioFunPrevII(const AcompanhamentoFundo& a);

class TFrmFunPrev_II : public TFormExecucao {
    Q_OBJECT
public:
    TFrmFunPrev_II(const Sessao& sessao, QWidget* parent = nullptr);
    void SpeedButton1Click() override;
};

} // namespace vivez
