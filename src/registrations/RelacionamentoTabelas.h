#pragma once
// The relationship of the local revenue and expense allocations with the
// court's codes (COD_TCE) and their send flags (EXP_TCE), one tab at a time:
// extra-budget revenue, extra-budget expense, budget revenue and revenue
// deductions. Rows are edited in memory (F2, the send flags, the repairs and
// the automatic classification) and reach the database only through Salva,
// all of them or none. No widgets here: the form drives this class.
#include "data/Conexao.h"
#include "platform/ClientDataSet.h"
#include "platform/Provider.h"
#include "registrations/ListaCodigos.h"

#include <QString>

namespace vivez {

enum class AbaRelacionamento { ReceitaExtra, DespesaExtra, ReceitaOrcamentaria, Deducao };

class RelacionamentoTabelas {
public:
    RelacionamentoTabelas(Conexao& conexao, AbaRelacionamento aba);
    ~RelacionamentoTabelas();

    const AbaRelacionamento aba;

    DataSetProvider dspRECDIS;
    DataSetProvider dspDESDIS;
    DataSetProvider dspDEDUS;
    ClientDataSet QRRECDIS;   // both revenue tabs, written back to RECDIS by FICHA
    ClientDataSet QRDESDIS;   // extra-budget expense, to DESDIS by FICHA
    ClientDataSet QRDEDUS;    // deductions, to RECORC_DEDUCOES by FICHA and CODRE_REF
    ListaCodigos lista;       // the court list of the tab

    // The tab's rows.
    ClientDataSet& Dados();
    // The list code ("08", "03", "11", "15") and the list's file path.
    QString CodigoLista() const;
    QString CaminhoLista() const;
    // Caption of the form while the tab is open.
    QString TituloForm() const;

    // Reads the tab's list again (when its file exists).
    void CarregaLista();

    // Opens the tab's rows for every entity (0) or one entity, reading the
    // list first. On the budget revenue tab, codes that need repair are
    // repaired in memory and left pending: an empty code gets the first 8
    // digits of the revenue code; a code written with full stops keeps its
    // digits, cut to the first 8 only when the whole digits are not a code of
    // the list. Returns whether a code with full stops was repaired.
    bool Abre(int entidade = 0);
    // "Filtrar": reopens for the entity; on the budget revenue tab an empty
    // code then gets the whole revenue code (pending). `texto` is the entity
    // combo's text, whose first two characters are the entity. False, after
    // the message, when no entity is chosen.
    bool Filtra(const QString& texto);
    int Entidade() const { return m_entidade; }

    // "Classificação Automática" (budget revenue, list loaded): each row with
    // a blank code gets the lowest list code that begins with the first 10
    // characters of its revenue code less their full stops. Nothing is saved.
    // Returns the number of rows classified.
    int ClassificaAutomaticamente();

    // The send flag of every row set to "S" or "N" (posted, not saved).
    void Marca(bool enviar);
    // The current row related to `codigo` (posted, not saved).
    void Relaciona(const QString& codigo);

    // Saves every pending change in one transaction on the connection;
    // "Informações Salvas Com Sucesso!" only after the commit. A refused row
    // rolls everything back and is shown, and the changes stay pending.
    bool Salva();
    bool Pendente() const;
    void Descarta();

    bool CodigoValido(const QString& codigo) const { return CodigoValidoNaLista(codigo, lista); }
    // The footer's text for a code: 17 blanks, the list code, two blanks and
    // its description; empty when the code is not in the list.
    QString Rodape(const QString& codigo) const;

    // The SQL text of the tab's query, with the entity condition when
    // `filtrado` (":EMPRESA").
    QString Comando(bool filtrado) const;

private:
    void defineCampos(ClientDataSet& cds, const QStringList& chaves);
    void abreDados(int entidade);
    bool reparaCodigos();

    Conexao& m_conexao;
    int m_entidade = 0;
};

} // namespace vivez
