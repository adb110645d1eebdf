#pragma once
// Annexes TC-02 and TC-03 on the budget revenue.
//
// TC-02 "BALANCETE ORÇAMENTÁRIO DAS RECEITAS": the forecast against what was
// collected in the period and up to its end, level by level of the revenue
// classification (RECEITA_NIVEL), optionally for one link group and code.
// TC-03 "BALANCETE DE METAS DE ARRECADAÇÃO": the collection goals of a
// bimester against what was collected, with a summary by bimester.
#include "platform/Dinheiro.h"
#include "reports/RelatorioAnexo.h"

#include <QDate>
#include <QList>
#include <array>
#include <memory>
#include <optional>

namespace vivez {

class Conexao;

struct NivelReceita {
    QString nivel;      // NIVEL
    QString nome;       // NOME
    Dinheiro previsto;  // PREVISTO
    Dinheiro mes;       // MES
    Dinheiro atual;     // ATUAL
    Dinheiro arrecadar() const { return previsto - atual; }
};

struct BalanceteReceita {
    QList<NivelReceita> niveis;   // by level code
    // Every allocation once, whatever the depth of its classification.
    Dinheiro totalPrevisto, totalMes, totalAtual;
    Dinheiro totalArrecadar() const { return totalPrevisto - totalAtual; }
};

class AnexoII {
public:
    // `grupo`/`codigo`: the link filter; blank means no condition.
    static BalanceteReceita calcula(Conexao* conexao, const QDate& inicio, const QDate& fim,
                                    const QString& grupo = QString(), const QString& codigo = QString());
};

std::unique_ptr<Relatorio> CriaRelatorioAnexoII(const BalanceteReceita& b);

// The run window of TC-02; reads the link filter of the annex menu.
class TFrmAnexo_II : public TFormExecucao {
    Q_OBJECT
public:
    TFrmAnexo_II(const Sessao& sessao, QWidget* parent = nullptr);
    QString vinGrupo;    // the menu's edVingrupo
    QString vinCodigo;   // the menu's edVinCodigo
    void SpeedButton1Click() override;
};

// ---- TC-03 ----------------------------------------------------------------

struct MetaReceita {
    QString codre;
    QString nomre;
    Dinheiro previsto;
    Dinheiro metaAno;
    std::array<Dinheiro, 6> bim;          // Bim1 .. Bim6
    std::optional<Dinheiro> arrecBim;     // collected in the bimester (level-1 or level-2 code)
    std::optional<Dinheiro> arrecAno;     // collected in the year up to its end
    Dinheiro metaBimestre(int bimestre) const { return bim[size_t(bimestre - 1)]; }
    Dinheiro difBim(int bimestre) const { return arrecBim.value_or(Dinheiro()) - metaBimestre(bimestre); }
    Dinheiro difAno() const { return arrecAno.value_or(Dinheiro()) - metaAno; }
    // Level-1 codes (such as 1000.00.00.00) print only code and name.
    bool primeiroNivel() const { return codre.mid(1) == QLatin1String("000.00.00.00"); }
};

struct ResumoBimestre {
    QString bimestre;    // "1º Bimestre"
    Dinheiro meta;
    Dinheiro arrecadado;
    Dinheiro diferenca() const { return arrecadado - meta; }
    Dinheiro acumulada;  // the differences from the first bimester to this one
};

struct MetasArrecadacao {
    int bimestre = 1;
    QList<MetaReceita> contas;
    QList<ResumoBimestre> resumo;
};

class AnexoIII {
public:
    // First and last day of a bimester of the year: the first starts on 2 January.
    static Periodo periodoBimestre(int bimestre, int ano);
    static MetasArrecadacao calcula(Conexao* conexao, int bimestre, int ano);
};

std::unique_ptr<Relatorio> CriaRelatorioAnexoIII(const MetasArrecadacao& m);

class TFrmAnexo_III : public TFormExecucao {
    Q_OBJECT
public:
    TFrmAnexo_III(const Sessao& sessao, QWidget* parent = nullptr);
    void SpeedButton1Click() override;
};

} // namespace vivez
