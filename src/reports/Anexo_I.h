#pragma once
// Annex TC-01, the financial trial balance of a period: receipts on the left,
// payments on the right, each side ending with the cash balance. Three
// variants: by the account codes of the accounting entries ("Financeiro -
// Orçamentário"), and from collections, payments and the cash book with the
// budget payments by function ("Financeiro - Função") or by economic group
// ("Financeiro - Grupo Econ.").
//
// `AnexoI` works the two sides out without widgets: each source is read with
// one grouped statement and every line takes its sum from those rows.
#include "platform/Dinheiro.h"
#include "reports/RelatorioAnexo.h"

#include <QDate>
#include <QList>
#include <array>
#include <memory>
#include <optional>

class QRadioButton;

namespace vivez {

class Conexao;

struct LinhaBalancete {
    QString balco;                                 // BALCO: the line's code
    QString nome;                                  // NOME_CONTA, indentation included
    std::array<std::optional<Dinheiro>, 3> valor;  // VALOR1 (detail), VALOR2 (sub-group), VALOR3 (group)
};

struct Balancete {
    QList<LinhaBalancete> receita;
    QList<LinhaBalancete> despesa;
    Dinheiro totalReceita;   // the sum of VALOR3 of the receipts
    Dinheiro totalDespesa;   // the sum of VALOR3 of the payments
};

class AnexoI {
public:
    // "Financeiro - Orçamentário": `mes` (1 to 12) gives the two "Empenhos a
    // Pagar" lines; 0 or less gives them 0.
    static Balancete orcamentario(Conexao* conexao, const QDate& inicio, const QDate& fim, int mes);
    // 'F': budget payments by function; 'G': by economic group.
    static Balancete funcaoOuGrupo(Conexao* conexao, const QDate& inicio, const QDate& fim, QChar tipo);
};

// The report: the two sides side by side, "TOTAL" under each, signatures.
// `primeiraColuna`: show the first "R$" heading of each side (budget variant).
std::unique_ptr<Relatorio> CriaRelatorioAnexoI(const Balancete& b, bool primeiraColuna);

// The dialog of the annex menu: pick a variant and print it, as often as wanted.
class TFrmAnexo_I : public QDialog {
    Q_OBJECT
public:
    explicit TFrmAnexo_I(const Sessao& sessao, QWidget* parent = nullptr);

    QString DTAINICIO;
    QString DTAFIM;
    int Tag = 0;

    QRadioButton* rdOrcamentario = nullptr;
    QRadioButton* rdFuncao = nullptr;
    QRadioButton* rdGrupo = nullptr;

    void btnprintClick();

private:
    Sessao m_sessao;
};

} // namespace vivez
