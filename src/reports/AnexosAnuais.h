#pragma once
// The annual workbooks of the regional menu, without widgets: the list of
// commitments, liquidations and payments of the year, the revenue list and
// the expense list (statements, columns, rows), and the retention flags of
// the revenue allocations that the two lists keep.
#include "data/Conexao.h"
#include "platform/ClientDataSet.h"
#include "platform/Planilha.h"
#include "platform/Provider.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace vivez {

// Which allocations the commitments workbook lists (the radio group's index).
enum class TipoEmpenhoAnual { Orcamentarios = 0, ExtraOrcamentarios = 1, RestosAPagar = 2, Todos = 3 };

class PlanilhaAnual {
public:
    virtual ~PlanilhaAnual() = default;
    // Header texts of row 1, in column order.
    virtual QStringList Cabecalhos() const = 0;
    // Opens the rows of the period (its own queries on `con`).
    virtual void Abre(Conexao& con, const QDate& inicio, const QDate& fim) = 0;
    // The number of rows Abre gave.
    virtual int Linhas() const = 0;
    // Writes row 1 and one row per record from row 2 on; `aoAvancar` after each.
    // Returns the rows written.
    int Escreve(Planilha& p, const std::function<void()>& aoAvancar = {});

protected:
    // The rows of the open query, as Escreve reads them.
    virtual Consulta& Principal() = 0;
    virtual void EscreveLinha(Planilha& p, int linha) = 0;
};

// Commitments, liquidations and payments of the year, one row per
// commitment, sub-commitment and event date.
class PlanilhaEmpenhosAnual : public PlanilhaAnual {
public:
    PlanilhaEmpenhosAnual(TipoEmpenhoAnual tipo, const QString& categoria);

    // The category as the masked edit shows it ("3.3.__.__.__", blanks or
    // underscores where nothing was typed) turned into a LIKE pattern by
    // prefix, every unfilled position matching any one character; empty when
    // no digit was typed.
    static QString PadraoCategoria(const QString& mascara);
    // An 11-character CPF or a 14-character CNPJ with its points, slash and
    // dash; any other length gives an empty text.
    static QString FormataCnpjCpf(const QString& documento);

    // The statements, with the parameters :DTINI and :DTFIM (and :CATEGORIA
    // when a category was typed).
    QString SqlSituacao() const;
    QString SqlLookup() const;

    QStringList Cabecalhos() const override;
    void Abre(Conexao& con, const QDate& inicio, const QDate& fim) override;
    int Linhas() const override { return m_linhas; }

protected:
    Consulta& Principal() override { return *m_situacao; }
    void EscreveLinha(Planilha& p, int linha) override;

private:
    QString condicoes() const;
    void vincula(Consulta& q, const QDate& inicio, const QDate& fim) const;

    TipoEmpenhoAnual m_tipo;
    QString m_categoria;
    std::unique_ptr<Consulta> m_situacao;
    int m_linhas = 0;
    // The first row of the commitment's details, by PKEMP.
    QHash<int, QStringList> m_lookup;
    QStringList m_camposLookup;
};

// A list read by one statement with the period's parameters :DTINI and :DTFIM.
class PlanilhaListaAnual : public PlanilhaAnual {
public:
    virtual QString SqlLista() const = 0;
    void Abre(Conexao& con, const QDate& inicio, const QDate& fim) override;
    int Linhas() const override { return m_linhas; }

protected:
    Consulta& Principal() override { return *m_consulta; }
    std::unique_ptr<Consulta> m_consulta;

private:
    int m_linhas = 0;
};

// The revenue list: every revenue entry of the period.
class PlanilhaReceitaAnual : public PlanilhaListaAnual {
public:
    static QString Sql();
    QString SqlLista() const override { return Sql(); }
    QStringList Cabecalhos() const override;

protected:
    void EscreveLinha(Planilha& p, int linha) override;
};

// The expense list: every event of the commitments issued in the period,
// with the withholdings of its sub-commitment summed by retention flag.
class PlanilhaDespesaAnual : public PlanilhaListaAnual {
public:
    static QString Sql();
    QString SqlLista() const override { return Sql(); }
    QStringList Cabecalhos() const override;

protected:
    void EscreveLinha(Planilha& p, int linha) override;
};

// The number of rows a query will give (its statement and parameters set, not
// yet opened), counted by the database, so that the rows themselves can be
// read one at a time.
int ContaLinhas(Consulta& q);

// A date as the revenue and expense lists write it: " dd/mm/yyyy", or empty.
QString DataListaAnual(const Campo& f);

// The retention flags of the revenue allocations that received a withholding:
// INSS and PREV on the revenue list, also IRRF and ISSQN on the expense list.
// At most one flag of an allocation is "S". Each change is written at once,
// and only when the allocation's flags are still those that were read: a
// change made meanwhile by someone else is reported, not overwritten. The
// write waits for an allocation another transaction holds a set time at
// most (GuardaTransacao::Gravacao), under the busy cursor; one held or
// changed by another transaction is said (TextoFichaEmUso) and the list shows
// what is stored.
class FlagsRetencao {
public:
    // `despesa`: the expense list's four flags; otherwise the revenue list's two.
    FlagsRetencao(Conexao& con, bool despesa);

    QStringList Flags() const { return m_flags; }
    bool EhFlag(const QString& campo) const { return m_flags.contains(campo, Qt::CaseInsensitive); }
    QString Sql() const;

    void Abre();
    // A click on a flag of the current row: a set flag is cleared with all the
    // others; otherwise it is set and the others cleared. The row is posted
    // and saved. False when the save failed (its message was shown).
    bool Clica(const QString& flag);

    ClientDataSet Q_FICHA_INSS;
    DataSetProvider DspQ_FICHA_INSS;

private:
    void salva();

    Conexao& m_con;
    QStringList m_flags;
    bool m_despesa;
    bool m_falhou = false;
};

// "Atenção: O seguinte erro ocorreu: " with the error text and "Operação Cancelada !!!".
QString TextoErroFlags(const QString& erro);
// What a flag's change says when another transaction held or changed its
// allocation: nothing was written, and the list shows what is stored.
extern const QString TextoFichaEmUso;

} // namespace vivez
