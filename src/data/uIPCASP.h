#pragma once
// Interfaces of the PCASP rules engine: how the public-sector chart of
// accounts applies to the client's state in the fiscal year. The data module
// builds one engine at start-up and holds it through `IPCASP`; the results of
// the expense and revenue lookups belong to the caller.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <memory>

namespace vivez {

// Rows of one question to the PCASP database, every value as text (null: "").
struct DadosConsulta {
    QStringList campos;
    QList<QStringList> linhas;

    int indice(const QString& campo) const;                // case-insensitive; -1 when absent
    // The value of a column of a row; throws ErroBanco when the result has no such column.
    QString valor(int linha, const QString& campo) const;
    // The first row's value of a column, empty without rows (the column must exist).
    QString primeiro(const QString& campo) const;
};

// One operation: runs a query on the PCASP database and hands back its rows.
// The values are bound to the ":NAME" parameters of the text.
class IPCASPDataAccess {
public:
    virtual ~IPCASPDataAccess() = default;
    virtual DadosConsulta ExecutaConsulta(const QString& sql, const QVariantMap& parametros = {}) = 0;
};

class IPCASPDespesaResult {
public:
    virtual ~IPCASPDespesaResult() = default;
    virtual QString ContaDebito() const = 0;
    virtual QString FiltroDebito() const = 0;
    virtual QString ContaCredito() const = 0;
    virtual QString FiltroCredito() const = 0;
    virtual void setContaDebito(const QString& v) = 0;
    virtual void setFiltroDebito(const QString& v) = 0;
    virtual void setContaCredito(const QString& v) = 0;
    virtual void setFiltroCredito(const QString& v) = 0;
};

class IPCASPReceitaResult {
public:
    virtual ~IPCASPReceitaResult() = default;
    virtual QString CONTA_BALCO_PATRIM_V() const = 0;
    virtual QString CONTA_BALCO_PATRIM_C() const = 0;
    virtual QString FILTRO_BALCO_PATRIM_V() const = 0;
    virtual QString FILTRO_BALCO_PATRIM_C() const = 0;
    virtual void setCONTA_BALCO_PATRIM_V(const QString& v) = 0;
    virtual void setCONTA_BALCO_PATRIM_C(const QString& v) = 0;
    virtual void setFILTRO_BALCO_PATRIM_V(const QString& v) = 0;
    virtual void setFILTRO_BALCO_PATRIM_C(const QString& v) = 0;
};

class IPCASP {
public:
    virtual ~IPCASP() = default;
    // The TABCATEC row of a dotted expense nature code (3.3.90.30.01) for the expense state and year.
    virtual std::shared_ptr<IPCASPDespesaResult> ConsultaDespesa(const QString& naturezaDespesa) = 0;
    // The tabreceita row of a revenue code (dotted or not) for the revenue state and year.
    virtual std::shared_ptr<IPCASPReceitaResult> ConsultaReceita(const QString& codigoReceita) = 0;
    virtual bool UtilizaPcasp() = 0;
    virtual bool UtilizaSubElemento() = 0;
    virtual bool UtilizaPlanoPadrao() = 0;
    virtual QString UFReceita() = 0;
    virtual QString UFDespesa() = 0;
    virtual QString UFPlano() = 0;
    virtual int QuantidadeNiveis() = 0;
    virtual int TamanhoSubElemento(const QString& uf) = 0;
    // The counterpart of a debit account in the previous year's event groups, or empty.
    virtual QString ContaContrapartida(const QString& conta) = 0;
    // Current-account detail columns of the chart state: a QStringList for mode
    // "A", a QString for "S" and "G", an invalid QVariant when the catalogue has none.
    virtual QVariant CamposContaCorrente(int tipo, const QString& modo) = 0;
};

} // namespace vivez
