#pragma once
// The sections of the COP file, each with its selection and its record, in
// the order of the file; the run (GeradorCop.h) writes them.
#include "platform/Dinheiro.h"
#include "platform/Excecao.h"
#include "text/RegistroFixo.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace vivez {

class Conexao;
class Consulta;

// A failure that ends the run (a record of the wrong length, an amount too
// large for its field, a write error); its text is shown to the user.
class ErroCop : public Excecao {
public:
    using Excecao::Excecao;
};

// An amount of the file: "+" (zero or more) or "-", then the amount in cents
// zero-padded to 17 digits, two decimals implied: 1234,5 gives
// "+00000000000123450", 12345 gives "+00000000001234500", zero "+" and 17
// zeros. Never cut: an amount of more than 17 digits raises ErroCop.
QString FormataValorCOP(Dinheiro valor);

// The level of an account of the sections C, T and M: "5" for the entity 0
// (else "6"), then "4" when the characters 5 and 6 of the code are "00", "3"
// when 4 to 6 are "000", "2" when 3 to 6 are "0000" and "1" when 2 to 6 are
// "00000" (each later rule that applies wins).
QString NivelContaCop(qlonglong empresa, const QString& balco);

// What every section's selection and records read.
struct ContextoCop {
    Conexao* conexao = nullptr;
    qlonglong empresa = 0;
    QDate inicio;
    QDate fim;
    QString ano;    // fiscal year of the client record (MEXER)

    QString mesInicio() const;   // two digits
    QString mesFim() const;      // two digits
    QString anoFim() const;      // four digits
    // :EMPRESA, :INI and :FIM (a selection binds those it names).
    QVariantMap parametros() const;
};

// One section of the file: its code (blank for the entity), its title, the
// length of its records, its selection and its record for a row of the
// selection (none when the section's rule leaves the row out).
struct SecaoCop {
    char codigo;
    const char* titulo;
    int tamanho;
    QString (*sql)(const ContextoCop& ctx);
    std::optional<RegistroFixo> (*registro)(const ContextoCop& ctx, const Consulta& linha);

    // Its status-list caption: code, " - ", title (the entity: the title only).
    QString legenda() const;
};

// The fourteen sections in the order of the file.
const QList<SecaoCop>& SecoesCop();

} // namespace vivez

namespace vivez::cop {

// Entity, revenue, expense, expense totals by resource, revenue surplus.
extern const SecaoCop Entidade;
extern const SecaoCop Receitas;
extern const SecaoCop Despesas;
extern const SecaoCop DespesasPorRecurso;
extern const SecaoCop ExcessoArrecadacao;

// Chart of accounts, accounting records, trial-balance accounts, the four
// registration tables, accounting movement, write-offs of carried-over
// commitments.
extern const SecaoCop PlanoContas;
extern const SecaoCop RegistrosContabeis;
extern const SecaoCop ContasBalancete;
extern const SecaoCop OrgaoUnidade;
extern const SecaoCop ProjetoAtividade;
extern const SecaoCop SubPrograma;
extern const SecaoCop FonteRecursos;
extern const SecaoCop MovimentacaoContabil;
extern const SecaoCop BaixaRestos;

// Field helpers shared by the sections.
QString TextoCop(const Consulta& q, const char* campo);
QString ValorCop(const Consulta& q, const char* campo);   // FormataValorCOP of the column
inline const QString ZeroCop = QStringLiteral("+00000000000000000");

} // namespace vivez::cop
