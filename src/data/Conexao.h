#pragma once
// The query layer on the Firebird access layer (platform/Firebird.h).
//
// `Conexao` is one database connection: a before-connect step that builds the
// path just before connecting, the credentials (embedded access as SYSDBA
// without a password; through a server as USRVURN8 with the password from the
// setting, see `SenhaBanco`), and one read-committed transaction at a time,
// begun and ended by a scoped `GuardaTransacao` on `banco()`, whose state the
// connection tracks (`InTransaction`). `Consulta` is an SQL
// statement on a connection with named parameters (":NOME", always bound, never
// written into the text) that reads its whole result when opened (so that it
// can count and move back), or, with `Unidirecional` set, streams its rows
// forward one at a time; fields read NULLs as empty text or zero.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <stdexcept>

#include "data/FalhaConexao.h"
#include "platform/Dinheiro.h"
#include "platform/Excecao.h"
#include "platform/Firebird.h"

#include <memory>

namespace vivez {

// The database password of the installation, from the environment variable
// VIVEZ_SENHA_BANCO, or else from the first line of the file named by
// VIVEZ_SENHA_ARQUIVO when only its owner may read it. Empty when neither is set.
// Never written to a log or shown.
QString SenhaBanco();

// Whether the Firebird client library can serve connections. Tests may replace the check.
bool DriverFirebirdDisponivel();
void defineVerificacaoDriver(std::function<bool()> verifica); // empty: back to the real check

// Sets the credentials of a handle by the connection string it names:
// through a server the program's user USRVURN8 with the password of the
// setting (`SenhaBanco`); a local file through the embedded engine, which
// checks no password, as SYSDBA.
void DefineCredenciais(BancoFirebird& banco);

class Conexao : public QObject {
    Q_OBJECT
public:
    explicit Conexao(const QString& nome, QObject* parent = nullptr);
    ~Conexao() override;
    Conexao(const Conexao&) = delete;
    Conexao& operator=(const Conexao&) = delete;

    QString nome() const { return m_nome; }

    // Runs just before every connect; sets DatabaseName and may throw to refuse.
    std::function<void(Conexao&)> AntesConectar;

    QString DatabaseName() const { return m_databaseName; }
    void setDatabaseName(const QString& caminho) { m_databaseName = caminho; }

    bool Connected() const;
    void Open();   // connects (running AntesConectar) when not connected; throws ErroBanco
    void Close();  // rolls back a running transaction, then disconnects
    void setConnected(bool conectada) { conectada ? Open() : Close(); }

    bool InTransaction() const { return m_banco.emTransacao(); }

    // Executes one statement with bound parameters, in the running transaction or
    // in one of its own that it commits. Returns the rows affected.
    int Executa(const QString& sql, const QVariantMap& parametros = {});

    // For one unit of work: `GuardaTransacao t(con.banco()); ...; t.commit();`
    // begins the connection's transaction (or joins the running one) and
    // rolls it back if the guard dies first.

    // Runs an INSERT ... RETURNING (or an EXECUTE PROCEDURE) and gives the
    // returned values by column name: the key a trigger gave, for example.
    QVariantMap ExecutaRetornando(const QString& sql, const QVariantMap& parametros = {});

    // The attachment, the same shared handle for the connection's whole life
    // (connected on demand through Open): other layers may keep a copy of it.
    BancoFirebird banco() const { return m_banco; }

private:
    QString m_nome;
    QString m_databaseName;
    BancoFirebird m_banco;
};


class Consulta;

// A field of the current row of a `Consulta` (a view: valid while the query stays open).
class Campo {
public:
    Campo(const Consulta* consulta, int indice) : m_consulta(consulta), m_indice(indice) {}

    QString FieldName() const;
    int Index() const { return m_indice; }
    int Size() const;                 // declared length of a text column, in characters
    QMetaType::Type DataType() const;
    bool IsNull() const;
    QVariant Value() const;           // null values as a null QVariant
    QString AsString() const;         // null gives ""
    int AsInteger() const;            // null gives 0
    qlonglong AsLargeInt() const;
    double AsFloat() const;           // null gives 0; text that is no number: ErroConversao
    Dinheiro AsDinheiro() const;      // an amount, exact; null gives 0; no number: ErroConversao
    QDate AsDate() const;
    QDateTime AsDateTime() const;

private:
    const Consulta* m_consulta;
    int m_indice;
};

// A parameter of a statement, by name.
struct Parametro {
    QString nome;
    QVariant valor;  // null QVariant: NULL

    void setValue(const QVariant& v) { valor = v; }
    void setAsString(const QString& v) { valor = v; }
    void setAsInteger(int v) { valor = v; }
    void setAsFloat(double v) { valor = v; }
    void setAsDate(const QDate& v) { valor = v; }
    void setAsDateTime(const QDateTime& v) { valor = v; }
    void Clear() { valor = QVariant(); }
    bool IsNull() const { return valor.isNull(); }
};

class Consulta {
public:
    explicit Consulta(Conexao* conexao = nullptr);
    virtual ~Consulta();
    Consulta(Consulta&&) noexcept;
    Consulta& operator=(Consulta&&) noexcept;

    Conexao* conexao() const { return m_conexao; }
    void setConexao(Conexao* c) { Close(); m_conexao = c; }

    QString SQL() const { return m_sql; }
    void setSQL(const QString& sql);     // also renews the parameter list (values kept by name)
    void addSQL(const QString& linha);   // appends a line
    void clearSQL() { setSQL(QString()); }

    // When false, ":" starts no parameter (texts such as EXECUTE BLOCK).
    bool ParamCheck = true;
    QList<Parametro>& Params() { return m_params; }
    Parametro& ParamByName(const QString& nome);  // throws ErroBanco when absent

    void Open();      // runs the select and reads every row; throws ErroBanco
    void Close();
    bool Active() const { return m_ativa; }
    int ExecSQL();    // runs a statement that returns no rows; returns the rows affected

    // When true, Open reads no row ahead: the rows come one at a time as
    // Next moves forward (First only once, right after Open; no Prior or
    // Last; RecordCount counts the rows read so far). Memory stays one row.
    bool Unidirecional = false;

    bool Eof() const;
    bool Bof() const { return m_bof; }
    bool IsEmpty() const;
    int RecordCount() const;
    int RecNo() const { return m_atual + 1; }
    void First();
    void Next();
    void Prior();
    void Last();

    int FieldCount() const { return m_nomes.size(); }
    QStringList FieldNames() const { return m_nomes; }
    Campo Fields(int i) const;
    Campo FieldByName(const QString& nome) const;    // throws ErroBanco when absent
    bool FindField(const QString& nome, int* indice = nullptr) const;

    // Raw access for other layers (client datasets, providers).
    const std::vector<ColunaFirebird>& colunas() const { return m_colunas; }
    const QList<QVariantList>& linhas() const { return m_linhas; }
    int tamanhoDeclarado(int coluna) const;
    QVariant valor(int linha, int coluna) const;

private:
    friend class Campo;
    void prepara();
    const QVariant& atual(int coluna) const;

    Conexao* m_conexao;
    QString m_sql;
    QList<Parametro> m_params;
    bool m_ativa = false;
    std::unique_ptr<Comando> m_cmd;
    std::vector<ColunaFirebird> m_colunas;
    QStringList m_nomes;
    QList<QVariantList> m_linhas;
    int m_atual = 0;
    bool m_bof = true;
    bool m_eof = true;
    // streaming: the current row's values, read from the cursor when asked
    mutable QVariantList m_cache;
    mutable std::vector<char> m_lido;
    int m_lidas = 0;
};

// The text of a value as a field shows it: numbers with the locale's decimal
// separator (an amount with no trailing zeros), dates "dd/MM/yyyy", null as "".
QString TextoDoValor(const QVariant& v);

} // namespace vivez
