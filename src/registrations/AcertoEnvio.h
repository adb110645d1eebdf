#pragma once
// The send month of the registration-type rows (DT_INSERIR of programmes,
// actions, budget units, allocations, bank accounts and chart accounts):
// outside January a SAGRES run sends a row only in the month its send date
// falls in. No widgets here: the send-month forms drive these routines.
#include "data/Conexao.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace vivez {

// The reference months the user chooses from: "01.<ano>" to "12.<ano>".
QStringList MesesReferencia(int ano);
// The first day of a reference month text ("03.2013"); null when the text is no month.
QDate PrimeiroDiaReferencia(const QString& referencia);

// One group of the general send-month form.
enum class GrupoAcerto { Programa, Acao, Unidade, Ficha };

struct DadosGrupoAcerto {
    QString tabela;          // TABPROGRAMA ...
    QString chave;           // PROGRAMA ...
    QString codigoVazio;     // message when no code is typed
    QString naoEncontrado;   // message when the code does not exist
};
const DadosGrupoAcerto& DadosGrupo(GrupoAcerto grupo);

// "Executar" of a group: checks the month and the code, then sets the send
// date of that one row to the first day of the month, with every message of
// the form. Returns true when the row was changed.
bool ExecutaAcerto(Conexao& conexao, GrupoAcerto grupo, const QString& codigo, const QString& referencia);

// The saves here wait for a row another transaction holds a set time at most
// (GuardaTransacao::Gravacao), under the busy cursor; a row held or changed
// by another transaction is said by the error translator, nothing written.

// The hidden button of the general form: every bank account and every chart
// account in the month of `data`, both tables or neither, then the form's
// message. Returns true when written; any failure but another transaction's
// row is thrown.
bool AcertaMesContas(Conexao& conexao, const QDate& data);

// "Corrigir Datas" of the chart of accounts: every send date up to 31 January
// of the fiscal year becomes 1 January. Returns the rows changed; none when
// another transaction's row stopped it (said, nothing written). Any other
// failure is thrown.
std::optional<int> CorrigeDatasElenco(Conexao& conexao, int ano);

} // namespace vivez
