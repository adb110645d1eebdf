#pragma once
// Annex TC-07 "RAZÃO DE BANCO/CAIXA": the ledger of each bank or cash account
// over a period: the balance brought forward, every entry paid by a cheque
// of a payment order, of a credit order or of a transfer, with the
// commitments and documents the order paid, and the running balance.
#include "platform/Dinheiro.h"
#include "reports/RelatorioAnexo.h"

#include <QDate>
#include <QList>
#include <functional>
#include <memory>
#include <optional>

namespace vivez {

class Conexao;

struct LancamentoRazao {
    QString conta;
    int ordpg = 0;                       // the payment order; 0 for other entries
    QString recur, banco, bancoNome;
    int reg = 0;
    QDate dtlan;
    QString nome;                        // history, also printed as the counterpart
    Dinheiro debit, credi;
    std::optional<Dinheiro> saldoAnterior;   // the account's entries before the period
    Dinheiro saldoAtual;                 // the account's running balance after this entry
    QString empSub;                      // "commitment/sub-commitment" of the order, one a line
    QString docum;                       // the commitments' documents, one a line
};

class AnexoVII {
public:
    static constexpr int LimiteEmpSub = 20;
    static constexpr int LimiteDocum = 80;
    // The entries of the period ordered by account, number and bank name,
    // each with its running balance. `progresso` is told the entry count,
    // then each entry's position as the balance walks on.
    static QList<LancamentoRazao> calcula(Conexao* conexao, const QDate& inicio, const QDate& fim,
                                          const std::function<void(int posicao, int total)>& progresso = {});
};

std::unique_ptr<Relatorio> CriaRelatorioAnexoVII(const QList<LancamentoRazao>& lancamentos);

class TFrmAnexo_VII : public TFormExecucao {
    Q_OBJECT
public:
    TFrmAnexo_VII(const Sessao& sessao, QWidget* parent = nullptr);
    void SpeedButton1Click() override;
};

} // namespace vivez
