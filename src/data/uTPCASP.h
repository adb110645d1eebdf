#pragma once
// The PCASP rules engine: fixed per-state rules held here and four tables of
// the PCASP database (ESTADOS_PCASP, TABCATEC, tabreceita, GRUPO) read through
// `IPCASPDataAccess`. Every value put into a query is a bound parameter.
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

#include "data/uIPCASP.h"

namespace vivez {

// The 27 federative units in alphabetical order of their codes.
enum TPCASPUF {
    ufAC, ufAL, ufAM, ufAP, ufBA, ufCE, ufDF, ufES, ufGO, ufMA, ufMG, ufMS, ufMT, ufPA,
    ufPB, ufPE, ufPI, ufPR, ufRJ, ufRN, ufRO, ufRR, ufRS, ufSC, ufSE, ufSP, ufTO
};

// Default sub-element appended to an expense nature code that has none.
extern const std::array<QString, 27> SubElementoPadraoUF;
// Length to which a revenue code is cut.
extern const std::array<int, 27> TamanhoCodreUF;

// Position 0..26 of a state code ("pe" included: case is ignored); -1 when unknown.
int IndiceUF(const QString& uf);

// An expense nature code split into its parts.
class TCatec {
public:
    // Splits at "." (blanks and control characters also end a part and are
    // dropped; a part opened by a double quote runs to its closing quote).
    // Throws Excecao on an empty text, which has no first part.
    explicit TCatec(const QString& texto);

    QString categoria, grupo, modalidade, elemento, desdobro, subdesdobro;

    QString ToString() const;            // dotted: 3.3.90.30.01.0203
    QString ToString(int uf) const;      // compact, with the state's default sub-element when none
};

// A revenue code.
class TCodre {
public:
    explicit TCodre(const QString& texto) : codre(texto) {}
    QString codre;
    QString ToString(int uf) const;      // without dots, cut to the state's length
};

class TPCASPDespesaResult : public IPCASPDespesaResult {
public:
    QString ContaDebito() const override { return FContaDebito; }
    QString FiltroDebito() const override { return FFiltroDebito; }
    QString ContaCredito() const override { return FContaCredito; }
    QString FiltroCredito() const override { return FFiltroCredito; }
    void setContaDebito(const QString& v) override { FContaDebito = v; }
    void setFiltroDebito(const QString& v) override { FFiltroDebito = v; }
    void setContaCredito(const QString& v) override { FContaCredito = v; }
    void setFiltroCredito(const QString& v) override { FFiltroCredito = v; }

private:
    QString FFiltroCredito, FFiltroDebito, FContaCredito, FContaDebito;
};

class TPCASPReceitaResult : public IPCASPReceitaResult {
public:
    QString CONTA_BALCO_PATRIM_V() const override { return FCONTA_BALCO_PATRIM_V; }
    QString CONTA_BALCO_PATRIM_C() const override { return FCONTA_BALCO_PATRIM_C; }
    QString FILTRO_BALCO_PATRIM_V() const override { return FFILTRO_BALCO_PATRIM_V; }
    QString FILTRO_BALCO_PATRIM_C() const override { return FFILTRO_BALCO_PATRIM_C; }
    void setCONTA_BALCO_PATRIM_V(const QString& v) override { FCONTA_BALCO_PATRIM_V = v; }
    void setCONTA_BALCO_PATRIM_C(const QString& v) override { FCONTA_BALCO_PATRIM_C = v; }
    void setFILTRO_BALCO_PATRIM_V(const QString& v) override { FFILTRO_BALCO_PATRIM_V = v; }
    void setFILTRO_BALCO_PATRIM_C(const QString& v) override { FFILTRO_BALCO_PATRIM_C = v; }

private:
    QString FCONTA_BALCO_PATRIM_V, FFILTRO_BALCO_PATRIM_V, FCONTA_BALCO_PATRIM_C, FFILTRO_BALCO_PATRIM_C;
};

class TPCASP : public IPCASP {
public:
    // Reads the state's settings at once (one query on ESTADOS_PCASP).
    TPCASP(const QString& estado, const QString& exercicio, std::shared_ptr<IPCASPDataAccess> dataAccess);

    std::shared_ptr<IPCASPDespesaResult> ConsultaDespesa(const QString& naturezaDespesa) override;
    std::shared_ptr<IPCASPReceitaResult> ConsultaReceita(const QString& codigoReceita) override;
    bool UtilizaPcasp() override;
    bool UtilizaSubElemento() override;
    bool UtilizaPlanoPadrao() override { return FUtilizaPlanoPadrao; }
    QString UFReceita() override { return F_UF_RECEITA; }
    QString UFDespesa() override { return F_UF_DESPESA; }
    QString UFPlano() override { return F_UF_PLANO; }
    int QuantidadeNiveis() override;
    int TamanhoSubElemento(const QString& uf) override;
    QString ContaContrapartida(const QString& conta) override;
    QVariant CamposContaCorrente(int tipo, const QString& modo) override;

private:
    void CarregaPadroesUF();
    int ano() const;  // FExercicio as a whole number (ErroConversao otherwise)

    std::shared_ptr<IPCASPDataAccess> FDataAccess;
    QString FExercicio;
    QString FEstado;
    bool FUtilizaPcasp = false;
    bool FUtilizaPlanoPadrao = false;
    QString F_UF_RECEITA, F_UF_DESPESA, F_UF_PLANO;
};

} // namespace vivez
