#pragma once
// Access to Firebird through its own client library (the classic API).
//
// `BancoFirebird` is a handle to one attachment, shared by copies: the
// connection that owns it, the dataset providers and the lookup forms given
// it all use the same attachment. A local path opens the file in the embedded
// engine; "server[/port]:path" goes through a server. The connection speaks
// UTF-8 to the engine, so every character a WIN1252 column can hold arrives
// and a character it cannot hold is refused by the engine, not replaced.
//
// A handle tracks the one transaction its owner began (`emTransacao`).
// Statements run in it when there is one; otherwise each runs in a short
// transaction of its own, committed at its end. Every transaction is begun
// read committed, record version, wait: a row another workstation committed
// is seen at the next read and is never a conflict. A row another
// transaction holds is waited for until that one ends, except by a user's
// save, which gives up after a set time (GuardaTransacao::Gravacao).
//
// `Comando` is a prepared statement with named parameters (":NOME", bound by
// the type the engine asks for, never written into the text) whose rows are
// fetched one at a time (`proxima`): a forward-only cursor that keeps one row.
// Values are read in one way for every layer (`valor`): CHAR padding cut to
// the declared length, NUMERIC and DECIMAL of scales 1 to 4 as exact
// `Dinheiro`, text BLOBs as text, NULL as a null QVariant.
#include "platform/Dinheiro.h"
#include "platform/Excecao.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

namespace vivez {

// What a database failure was about, as far as the engine's codes tell.
enum class CausaErroBanco {
    Outra,
    ArquivoAusente,        // the database file does not exist
    Login,                 // user name or password refused
    ServidorInacessivel,   // the server could not be reached
    NaoEhBanco,            // the file is not a database
    EmUso,                 // the file is held by another process
    Desligada,             // the database is shut down for maintenance
    ConexaoPerdida,        // an open connection went away (server stopped, attachment ended)
    // A server or a file that does not let the program in at attach.
    ServidorSemResposta,   // the server took the connection and did not answer in time
    SomenteLeitura,        // the database file cannot be written (read-only file, no write permission)
    VersaoIncompativel,    // the file is of another version of the engine's on-disk structure
    // A statement refused on an open attachment.
    ChaveUnica,            // a primary or unique key already holds the value
    ChaveEstrangeira,      // a foreign key refused the change
    Checagem,              // a check constraint refused the value
    NaoNulo,               // a required column left empty
    ConflitoAtualizacao,   // another transaction changed the same row at the same time
    Deadlock,              // two transactions waited for each other
    TempoBloqueio,         // a row held by a transaction that still runs: its lock not granted (at once or in time)
    ColunaDesconhecida,    // the statement names a column the table does not have
    AlteradoPorOutro,      // the row was changed or removed by another user since it was read
    // A row a save waited for as long as it may: held all that time by a
    // transaction this user cannot see (another database user's), or changed
    // by one that ended just then; the engine's codes are the same.
    EmUsoOuAlterado,
};
// Exceptions of the dataset layer declare the type without its values and
// take the value-initialised one as "no particular cause".
static_assert(int(CausaErroBanco::Outra) == 0);
// Whether another transaction changed or holds the same row at the same
// moment (update conflict, deadlock, lock not granted, either of the two):
// trying again solves it.
bool EhConflitoConcorrente(CausaErroBanco causa);

// How long an attach through a server waits for the server's first answer;
// a server that stops answering (frozen, not gone) fails the attach then
// with ServidorSemResposta.
constexpr int SegundosEsperaServidor = 10;

// How long a user's save waits for a row another transaction holds (a SAGRES
// run holds the client record from its numbering until its files are in the
// folder) before it fails with TempoBloqueio.
constexpr int SegundosEsperaBloqueio = 10;

// Whether the program is inside an attach right now (it may be waiting for a
// server). Safe to read in a signal handler.
bool AnexandoBanco();

// A database failure: its text is the engine's message (what `TrataErroBanco`
// reads), except for a lost connection, whose text says so plainly
// (`TextoConexaoPerdida`); `motor()` keeps the engine's own text.
class ErroBanco : public Excecao {
public:
    explicit ErroBanco(const QString& texto, CausaErroBanco causa = CausaErroBanco::Outra, QString motor = {})
        : Excecao(texto), m_causa(causa), m_motor(motor.isEmpty() ? texto : std::move(motor))
    {
    }
    QString mensagem() const { return texto(); }
    CausaErroBanco causa() const { return m_causa; }
    const QString& motor() const { return m_motor; }

private:
    CausaErroBanco m_causa;
    QString m_motor;
};

// What the user reads when an action met a lost connection: nothing of it
// was written, and trying again reconnects.
extern const QString TextoConexaoPerdida;

// The engine's messages of a status vector (ISC_STATUS*), one per line.
QString TextoStatusFirebird(const void* statusVector);
// The cause a status vector names. `anexado`: the failure came on an open
// attachment (a network failure then means a lost connection, not an
// unreachable server, and a refused statement names what refused it).
CausaErroBanco CausaStatusFirebird(const void* statusVector, bool anexado);

// Named parameters of an SQL text: ":NOME" outside quotes and comments.
// `ParaPosicional` gives the text with each of them as "?" and their names in
// order of appearance (repeated names repeated); `NomesParametros` the
// distinct names, in order of first appearance.
QString ParaPosicional(const QString& sql, QStringList* nomes);
QStringList NomesParametros(const QString& sql);

// Firebird's SQL type codes (the nullable form is the code plus one).
enum TipoSqlFirebird : int {
    SqlVarying = 448,
    SqlText = 452,
    SqlDouble = 480,
    SqlFloat = 482,
    SqlLong = 496,
    SqlShort = 500,
    SqlTimestamp = 510,
    SqlBlob = 520,
    SqlTime = 560,
    SqlDate = 570,
    SqlInt64 = 580,
    SqlBoolean = 32764,
    SqlNull = 32766,
};

// A column of a statement's result, as the engine describes it.
struct ColunaFirebird {
    QString nome;       // the column's name in the result (its alias)
    QString origem;     // the column of a table it comes from ("" for an expression)
    QString tabela;     // that table ("" for an expression)
    int tipo = 0;       // TipoSqlFirebird
    int subtipo = 0;    // BLOB subtype (1: text)
    int escala = 0;     // decimals of a NUMERIC/DECIMAL (0 for others)
    int bytes = 0;      // bytes the engine sends
    int tamanho = 0;    // declared length in characters of CHAR/VARCHAR
    bool anulavel = true;

    // What a value of the column is read as (QMetaType id).
    int tipoValor() const;
    bool dinheiro() const;   // an exact amount (scales 1 to 4)
};

// The layer reads text through a UTF-8 connection, so a CHAR(n) or
// VARCHAR(n) column is described with 4 bytes per character: the declared
// length in characters of a column described with `bytes` (a length that is
// not a whole number of characters is kept as it is).
int TamanhoEmCaracteres(int bytes);

// A CHAR value comes padded with blanks to as many characters as its bytes
// hold: cuts it back to `tamanho` characters. Only padding goes; when
// something other than blanks lies beyond (the connection's bytes per
// character differ) the value is kept whole and false is returned.
bool CortaPreenchimentoChar(QString& valor, int tamanho);

class Anexo;

// A copyable handle to a shared attachment.
class BancoFirebird {
public:
    BancoFirebird();  // a handle of its own, not connected

    // The connection string and credentials used by open().
    void setDatabaseName(const QString& caminho);
    QString databaseName() const;
    void setUserName(const QString& usuario);
    void setPassword(const QString& senha);

    // Whether the engine writes every page to disk at once (forced writes);
    // set at the next attach or creation. Unset: as the database has it.
    void setGravacaoSincrona(bool sincrona);

    // How the owner connects the handle on demand (its before-connect step):
    // when set, open() calls it instead of connecting by itself.
    void setAoAbrir(std::function<void()> abre);

    // Connected, and the connection not known to be lost.
    bool isOpen() const;
    bool isValid() const { return bool(m_anexo); }
    // Connects when not connected; throws ErroBanco. The password is not kept.
    // After a lost connection this attaches anew, once per call, unless a
    // transaction was cut by the loss: that stays an error until it is ended.
    void open();
    // Rolls back the running transaction, then detaches.
    void close();
    // Creates the database the handle names (dialect 3, the default character
    // set and page size given; the file must not exist) through the same
    // connection string, credentials and connection character set as open(),
    // and leaves the handle connected to it. Throws ErroBanco.
    void cria(const QString& conjuntoCaracteres, int tamanhoPagina);
    // The connection was lost and has not been made again yet. Any statement
    // or transaction begun outside a running transaction connects again
    // first (through the owner's on-demand step).
    bool perdida() const;

    // The owner's transaction (read committed, record version, wait). A row
    // another transaction holds is waited for until that one ends, or for
    // `segundosBloqueio` at most when more than 0.
    bool emTransacao() const;
    void iniciaTransacao(int segundosBloqueio = 0);   // throws when one is already running
    // How long the transaction of a user's save waits for a row another
    // transaction holds (GuardaTransacao::Gravacao); SegundosEsperaBloqueio
    // unless set.
    int esperaGravacao() const;
    void setEsperaGravacao(int segundos);
    // Nothing to do when none is running. A transaction cut by a lost
    // connection is never reported as committed: confirma throws the lost
    // connection's error, desfaz just ends it.
    void confirma();
    void desfaz();

    Anexo* anexo() const { return m_anexo.get(); }
    bool operator==(const BancoFirebird& o) const { return m_anexo == o.m_anexo; }

private:
    std::shared_ptr<Anexo> m_anexo;
};

// A transaction on a handle, ended once: commit(), or rollback when the guard
// dies without one. When the handle already runs its owner's transaction the
// guard joins it under a savepoint: its commit leaves the work to the owner
// (who ends the transaction), its rollback undoes this guard's work alone.
// A guard ends only the transaction it began: when that one has already
// ended otherwise (the connection was closed), commit() throws ErroBanco and
// rollback() has nothing left to do.
class GuardaTransacao {
public:
    // How the transaction the guard begins waits for a row another
    // transaction holds. A guard that joins the owner's transaction waits as
    // that one does.
    enum Espera {
        AteOFim,    // until the other transaction ends (a numbering waits for the run before it)
        Gravacao,   // a user's save: the handle's esperaGravacao() at most, then TempoBloqueio
    };
    explicit GuardaTransacao(BancoFirebird banco, Espera espera = AteOFim);
    ~GuardaTransacao();
    GuardaTransacao(const GuardaTransacao&) = delete;
    GuardaTransacao& operator=(const GuardaTransacao&) = delete;

    void commit();
    void rollback();
    // This guard began the handle's transaction and it is still running.
    bool ativa() const;

private:
    bool corrente() const;   // the transaction begun or joined still runs

    BancoFirebird m_banco;
    bool m_ativa = false;
    QByteArray m_ponto;       // the savepoint of a guard that joined
    quint64 m_geracao = 0;
};

// A prepared statement and, for a select, its forward-only cursor.
class Comando {
public:
    explicit Comando(BancoFirebird banco);
    ~Comando();
    Comando(const Comando&) = delete;
    Comando& operator=(const Comando&) = delete;

    BancoFirebird banco() const;

    // Prepares the text (named parameters, or none when `nomeados` is false:
    // ':' then starts no parameter). Connects the handle when needed.
    void prepara(const QString& sql, bool nomeados = true);
    const QStringList& nomesParametros() const;   // distinct, in order
    // The value of a parameter, by name (any case) or by position; null QVariant: NULL.
    void vincula(const QString& nome, const QVariant& valor);
    void vincula(int posicao, const QVariant& valor);   // positions of the "?" marks
    void vinculaTodos(const std::function<QVariant(const QString& nome)>& valorDe);

    // Runs the statement in the handle's transaction, or in one of its own
    // (for a select, kept until the cursor closes; otherwise committed at
    // once). Returns the rows changed by INSERT, UPDATE, DELETE and MERGE.
    int executa();
    bool ehSelecao() const;   // a select: rows come through proxima()
    // Moves to the next row; false past the last (the cursor then closes).
    bool proxima();
    void fecha();             // closes the cursor (and ends its own transaction)

    // The columns of the result (also of INSERT ... RETURNING).
    int colunas() const;
    const ColunaFirebird& coluna(int i) const;
    int indice(const QString& nome) const;   // any case; -1 when absent

    // Values of the current row.
    bool nulo(int i) const;
    QVariant valor(int i) const;
    Dinheiro dinheiro(int i) const;   // NULL gives 0; throws ErroConversao when no number

private:
    struct Dados;
    std::unique_ptr<Dados> d;
};

// Runs one statement with bound parameters on the handle; returns the rows changed.
int ExecutaFirebird(BancoFirebird banco, const QString& sql, const QVariantMap& parametros = {});

// Runs an INSERT ... RETURNING (or any statement that returns one row) and
// gives the returned values by column name.
QVariantMap ExecutaRetornando(BancoFirebird banco, const QString& sql, const QVariantMap& parametros = {});

} // namespace vivez
