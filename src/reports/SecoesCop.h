#pragma once
// The sections of the COP file, each with its selection and its record; the
// run (GeradorCop.cpp) lists them in the order of the file.
#include "reports/GeradorCop.h"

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
