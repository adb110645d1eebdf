#pragma once
// Annex TC-14 "QUADRO DEMONSTRATIVO DA DESPESA COM PESSOAL": personnel
// expense committed and paid by organ; and annex TC-15 "QUADRO DE
// DETALHAMENTO POR CONTA BANCÁRIA" with its balance statement "TERMO DE
// CONFERÊNCIA DE SALDO".
#include "platform/Dinheiro.h"
#include "reports/RelatorioAnexo.h"

#include <QDate>
#include <QList>
#include <memory>

namespace vivez {

class Conexao;

struct DespesaPessoalOrgao {
    QString orgao;   // PODER followed by ORGAO
    QString nome;
    Dinheiro empNoMes, empAteMes, pagNoMes, pagAteMes;
};

class AnexoXIV {
public:
    // Allocations whose economic category begins with "3.1", month `mes`.
    static QList<DespesaPessoalOrgao> calcula(Conexao* conexao, int mes);
};

std::unique_ptr<Relatorio> CriaRelatorioAnexoXIV(const QList<DespesaPessoalOrgao>& linhas);

class TfrmAnexo_XIV : public TFormExecucao {
    Q_OBJECT
public:
    TfrmAnexo_XIV(const Sessao& sessao, QWidget* parent = nullptr);
    void SpeedButton1Click() override;
};

// ---- TC-15 ----------------------------------------------------------------

struct SaldoConta {
    QString banco, sigla, conta, recur;
    Dinheiro total;   // credits less debits up to the end date
};

struct SaldosBancarios {
    QDate fim;
    QList<SaldoConta> contas;   // accounts with a bank, by bank and account
    Dinheiro total;             // every cash entry up to the end date, bank or not
};

class AnexoXV {
public:
    // Up to the last day of month `mes` of `ano`.
    static SaldosBancarios calcula(Conexao* conexao, int mes, int ano);
};

// The statement's text: the end date, the amount with its sign, the
// absolute amount in words and, for a negative one, ' "devedor"'.
QString TextoTermoConferencia(const QDate& fim, Dinheiro total);

std::unique_ptr<Relatorio> CriaRelatorioAnexoXV(const QList<SaldoConta>& contas);
// The statement `Termo`: header, title, text, place and date, treasurer and mayor.
std::unique_ptr<Relatorio> CriaTermoAnexoXV(const SaldosBancarios& saldos);

class TFrmAnexo_XV : public TFormExecucao {
    Q_OBJECT
public:
    TFrmAnexo_XV(const Sessao& sessao, QWidget* parent = nullptr);
    void SpeedButton1Click() override;
};

} // namespace vivez
