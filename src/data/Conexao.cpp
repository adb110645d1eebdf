/*
 * Implements the connection, query and field types declared in the header, plus the helpers for
 * the database password and the client-library check. A Conexao owns one BancoFirebird handle
 * whose on-open hook calls back into Conexao::Open, so any copy of the handle that connects first
 * runs the before-connect step and gets the credentials set. A Consulta prepares a Comando on its
 * connection's handle, binds its parameters by case-insensitive name, and either buffers every row
 * on Open or, with Unidirecional, fetches one row at a time and reads each column of that row
 * lazily. A Campo is only a query pointer plus a column index, so every read goes back to the
 * query's current row and through the platform value readers with the Banco origin.
 */
#include "data/Conexao.h"

#include "data/FalhaConexao.h"

#include "platform/ColunaFirebird.h"
#include "platform/LeituraValor.h"

#include <QFile>
#include <QFileInfo>
#include <QtGlobal>
#include <ibase.h>

namespace vivez {

namespace {

// Holds the test replacement for the driver check; while it is empty, the real client-library
// probe runs.
std::function<bool()>& verificacaoDriver()
{
    static std::function<bool()> f;
    return f;
}

} // namespace

// ---------------------------------------------------------------------------

QString SenhaBanco()
{
    // The variable wins over the file; the file is looked at only when the variable is unset or
    // empty.
    const QString env = qEnvironmentVariable("VIVEZ_SENHA_BANCO");
    if (!env.isEmpty())
        return env;
    const QString arquivo = qEnvironmentVariable("VIVEZ_SENHA_ARQUIVO");
    if (arquivo.isEmpty())
        return {};
    QFile f(arquivo);
    // Any group or other permission bit, not only read, makes the file be refused.
    const QFileDevice::Permissions outros = QFileDevice::ReadGroup | QFileDevice::WriteGroup
        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // The warning names only the path, never the content; a missing file takes the same path and
    // gives an empty password.
    if (!f.exists() || (f.permissions() & outros)) {
        qWarning("vivez: arquivo de senha ignorado (ausente ou legível por outros usuários): %s",
                 qPrintable(arquivo));
        return {};
    }
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Only the first line counts, and only trailing CR and LF are chopped: "abc\r\n" gives "abc",
    // while spaces are kept.
    QString linha = QString::fromUtf8(f.readLine());
    while (linha.endsWith('\n') || linha.endsWith('\r'))
        linha.chop(1);
    return linha;
}

void DefineCredenciais(BancoFirebird& banco)
{
    if (TemServidor(banco.databaseName())) {
        banco.setUserName(QStringLiteral("USRVURN8"));
        banco.setPassword(SenhaBanco());
    } else {
        // The embedded engine checks no password.
        banco.setUserName(QStringLiteral("SYSDBA"));
        // Clearing the password here keeps one set for an earlier server path from staying on the
        // handle.
        banco.setPassword(QString());
    }
}

bool DriverFirebirdDisponivel()
{
    // A replacement, when set, alone decides; the client library is not asked.
    if (verificacaoDriver())
        return verificacaoDriver()();
    // The client library is linked in: it serves when it answers with its version.
    char versao[256] = {};
    // The buffer starts zeroed, so an empty first byte means the library wrote no version.
    isc_get_client_version(versao);
    return versao[0] != '\0';
}

void defineVerificacaoDriver(std::function<bool()> verifica)
{
    // Moving in an empty function restores the real check.
    verificacaoDriver() = std::move(verifica);
}

// ---------------------------------------------------------------------------

Conexao::Conexao(const QString& nome, QObject* parent)
    : QObject(parent), m_nome(nome)
{
    setObjectName(nome);
    // Whoever holds a copy of the handle connects it through Open, so the
    // before-connect step runs for them too.
    m_banco.setAoAbrir([this] { Open(); });
}

Conexao::~Conexao()
{
    // The hook is removed first so the handle, which copies may share, no longer calls into this
    // object while it is destroyed.
    m_banco.setAoAbrir(nullptr);
    // Errors from Close are swallowed, since a destructor must not throw.
    try {
        Close();
    } catch (...) {
    }
}

bool Conexao::Connected() const
{
    return m_banco.isOpen();
}

void Conexao::Open()
{
    // Open does nothing while connected, so callers may call it before every use.
    if (Connected())
        return;
    // After a lost connection the same database is attached again, once for
    // this call; the before-connect step (which ends the program when a
    // database is missing at start-up) is not run again.
    const bool reconecta = m_banco.perdida();
    if (!reconecta && AntesConectar)
        AntesConectar(*this);
    // The name is copied onto the handle at every connect, so a path set by AntesConectar takes
    // effect.
    m_banco.setDatabaseName(m_databaseName);
    DefineCredenciais(m_banco);
    // Connects by itself here (not through the on-demand step, which is this).
    BancoFirebird proprio = m_banco;
    auto aoAbrir = [this] { Open(); };
    proprio.setAoAbrir(nullptr);
    try {
        proprio.open();
    } catch (const ErroBanco& e) {
        // On failure the password is dropped from the handle; a failed reconnect with any cause
        // other than a lost connection becomes ErroReconexao carrying the path, and every other
        // ErroBanco is rethrown as it is.
        m_banco.setPassword(QString());
        m_banco.setAoAbrir(aoAbrir);
        if (reconecta && e.causa() != CausaErroBanco::ConexaoPerdida)
            throw ErroReconexao(e, m_databaseName);
        throw;
    } catch (...) {
        // Any other exception gets the same cleanup and is rethrown unchanged.
        m_banco.setPassword(QString());
        m_banco.setAoAbrir(aoAbrir);
        throw;
    }
    m_banco.setAoAbrir(aoAbrir);
}

void Conexao::Close()
{
    m_banco.close();
}

int Conexao::Executa(const QString& sql, const QVariantMap& parametros)
{
    // Executa connects on demand, which may run AntesConectar.
    Open();
    return ExecutaFirebird(m_banco, sql, parametros);
}

QVariantMap Conexao::ExecutaRetornando(const QString& sql, const QVariantMap& parametros)
{
    Open();
    // The qualified name calls the free function of the platform layer, not this member again.
    return vivez::ExecutaRetornando(m_banco, sql, parametros);
}

// ---------------------------------------------------------------------------

QString TextoDoValor(const QVariant& v)
{
    return textoDoValor(v, v.metaType(), OrigemValor::Banco);
}

// ---------------------------------------------------------------------------

Consulta::Consulta(Conexao* conexao) : m_conexao(conexao) {}
Consulta::~Consulta() = default;
Consulta::Consulta(Consulta&&) noexcept = default;
Consulta& Consulta::operator=(Consulta&&) noexcept = default;

void Consulta::setSQL(const QString& sql)
{
    // A new text invalidates the prepared statement and any open result, so both are dropped.
    Close();
    m_cmd.reset();
    m_sql = sql;
    // With ParamCheck false no name is parsed, so the parameter list ends up empty.
    const QStringList nomes = ParamCheck ? NomesParametros(sql) : QStringList();
    QList<Parametro> novos;
    // Values survive a text change by case-insensitive name: an old :ID set to 5 carries over to a
    // new :id; names absent from the new text are dropped.
    for (const QString& nome : nomes) {
        Parametro p{nome, QVariant()};
        for (const Parametro& antigo : std::as_const(m_params))
            if (antigo.nome.compare(nome, Qt::CaseInsensitive) == 0)
                p.valor = antigo.valor;
        novos.append(p);
    }
    m_params = novos;
}

void Consulta::addSQL(const QString& linha)
{
    // Going through setSQL re-derives the parameters from the joined text and keeps their values.
    setSQL(m_sql.isEmpty() ? linha : m_sql + '\n' + linha);
}

Parametro& Consulta::ParamByName(const QString& nome)
{
    // The first case-insensitive match is returned, as a reference the caller sets before Open or
    // ExecSQL.
    for (Parametro& p : m_params)
        if (p.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return p;
    throw ErroBanco(QStringLiteral("Parâmetro '%1' não encontrado").arg(nome));
}

void Consulta::prepara()
{
    // A query without a connection fails here, before anything is prepared.
    if (!m_conexao)
        throw ErroBanco(QStringLiteral("Consulta sem conexão"));
    m_conexao->Open();
    // The statement is prepared once and reused while the text and the
    // connection stay the same.
    if (!m_cmd || !(m_cmd->banco() == m_conexao->banco())) {
        m_cmd = std::make_unique<Comando>(m_conexao->banco());
        m_cmd->prepara(m_sql, ParamCheck);
    }
    const QList<Parametro>& params = m_params;
    // Every parameter the command asks for is bound on each run; a name not in the list binds as a
    // null QVariant, that is NULL.
    m_cmd->vinculaTodos([&params](const QString& nome) {
        for (const Parametro& p : params)
            if (p.nome.compare(nome, Qt::CaseInsensitive) == 0)
                return p.valor;
        return QVariant();
    });
}

void Consulta::Open()
{
    // Open on an active query is a no-op; running it again needs Close first.
    if (m_ativa)
        return;
    prepara();
    m_cmd->executa();

    m_colunas.clear();
    m_nomes.clear();
    const int n = m_cmd->colunas();
    for (int i = 0; i < n; ++i) {
        const ColunaFirebird& c = m_cmd->coluna(i);
        m_colunas.push_back(c);
        QString nome = c.nome;
        // A repeated column name gets a suffix, as the client datasets name them.
        for (int k = 1; m_nomes.contains(nome, Qt::CaseInsensitive); ++k)
            nome = c.nome + '_' + QString::number(k);
        m_nomes.append(nome);
    }
    m_linhas.clear();
    m_lidas = 0;
    m_ativa = true;
    // Streaming fetches the first row at once, so IsEmpty and Eof are known right after Open;
    // m_lidas counts rows fetched.
    if (Unidirecional) {
        m_cache = QVariantList(n);
        // All flags zero means no column of the current row has been read from the cursor yet.
        m_lido.assign(size_t(n), 0);
        m_atual = 0;
        m_bof = true;
        m_eof = !m_cmd->proxima();
        if (!m_eof)
            m_lidas = 1;
        return;
    }
    try {
        // Buffered mode reads every row now; on an error Close resets the half-filled state before
        // the exception goes on.
        while (m_cmd->proxima()) {
            QVariantList linha;
            linha.reserve(n);
            for (int i = 0; i < n; ++i)
                linha.append(m_cmd->valor(i));
            m_linhas.append(std::move(linha));
        }
    } catch (...) {
        Close();
        throw;
    }
    First();
}

void Consulta::Close()
{
    // The command is only closed, not dropped, so prepara can reuse it while text and handle stay
    // the same.
    if (m_cmd)
        m_cmd->fecha();
    m_ativa = false;
    m_linhas.clear();
    m_colunas.clear();
    m_nomes.clear();
    m_cache.clear();
    m_lido.clear();
    m_lidas = 0;
    m_atual = 0;
    m_bof = true;
    m_eof = true;
}

// ExecSQL closes any open result first, then runs and closes the cursor; the count is what executa
// returns.
int Consulta::ExecSQL()
{
    Close();
    prepara();
    const int linhas = m_cmd->executa();
    m_cmd->fecha();
    return linhas;
}

bool Consulta::IsEmpty() const
{
    // Streaming fetches one row at Open, so m_lidas is 0 only when the result has no row.
    return Unidirecional ? m_lidas == 0 : m_linhas.isEmpty();
}

int Consulta::RecordCount() const
{
    return Unidirecional ? m_lidas : int(m_linhas.size());
}

bool Consulta::Eof() const
{
    // A closed query always reports Eof.
    return !m_ativa || m_eof;
}

void Consulta::First()
{
    if (Unidirecional) {
        // In streaming, First is allowed only while the first row is still current and then does
        // nothing.
        if (m_lidas > 1)
            throw ErroBanco(QStringLiteral("Operação não permitida em uma consulta unidirecional"));
        return;
    }
    m_atual = 0;
    m_bof = true;
    m_eof = m_linhas.isEmpty();
}

void Consulta::Next()
{
    if (Unidirecional) {
        if (!m_ativa || m_eof)
            return;
        // Clearing the flags makes atual fetch the new row's values from the cursor.
        std::fill(m_lido.begin(), m_lido.end(), 0);
        m_bof = false;
        if (m_cmd->proxima())
            ++m_lidas;
        else
            m_eof = true;
        return;
    }
    // At the last row Next sets Eof without moving, so the last row stays current.
    if (m_atual + 1 < m_linhas.size()) {
        ++m_atual;
        m_bof = false;
    } else {
        m_eof = true;
    }
}

void Consulta::Prior()
{
    if (Unidirecional)
        throw ErroBanco(QStringLiteral("Operação não permitida em uma consulta unidirecional"));
    // At the first row Prior only sets Bof.
    if (m_atual > 0) {
        --m_atual;
        m_eof = false;
    } else {
        m_bof = true;
    }
}

void Consulta::Last()
{
    if (Unidirecional)
        throw ErroBanco(QStringLiteral("Operação não permitida em uma consulta unidirecional"));
    // Last sets Eof as well; Bof is true only when there is no row.
    m_atual = m_linhas.isEmpty() ? 0 : m_linhas.size() - 1;
    m_eof = true;
    m_bof = m_linhas.isEmpty();
}

bool Consulta::FindField(const QString& nome, int* indice) const
{
    // The first case-insensitive match wins; a suffixed duplicate is found only by its suffixed
    // name, such as NOME_1.
    for (int i = 0; i < m_nomes.size(); ++i) {
        if (m_nomes[i].compare(nome, Qt::CaseInsensitive) == 0) {
            if (indice)
                *indice = i;
            return true;
        }
    }
    return false;
}

Campo Consulta::FieldByName(const QString& nome) const
{
    int i = -1;
    if (!FindField(nome, &i))
        throw ErroBanco(QStringLiteral("Campo '%1' não encontrado").arg(nome));
    // The field keeps only this query and the index, so it reads whatever row is current when
    // used.
    return Campo(this, i);
}

Campo Consulta::Fields(int i) const
{
    if (i < 0 || i >= m_nomes.size())
        throw ErroBanco(QStringLiteral("Índice de campo fora do intervalo (%1)").arg(i));
    return Campo(this, i);
}

int Consulta::tamanhoDeclarado(int coluna) const
{
    // An index outside the columns gives 0.
    return coluna >= 0 && size_t(coluna) < m_colunas.size() ? m_colunas[size_t(coluna)].tamanho : 0;
}

QVariant Consulta::valor(int linha, int coluna) const
{
    // Out-of-range positions give a null QVariant; in streaming mode no row is buffered, so every
    // position is out of range.
    if (linha < 0 || linha >= m_linhas.size() || coluna < 0 || coluna >= m_nomes.size())
        return QVariant();
    return m_linhas[linha][coluna];
}

const QVariant& Consulta::atual(int coluna) const
{
    // The shared static null lets the method return a reference in every case.
    static const QVariant nulo;
    if (!m_ativa)
        return nulo;
    if (Unidirecional) {
        if (m_eof || coluna < 0 || size_t(coluna) >= m_lido.size())
            return nulo;
        // Each column is fetched from the cursor at most once per row and then served from the
        // cache.
        if (!m_lido[size_t(coluna)]) {
            m_cache[coluna] = m_cmd->valor(coluna);
            m_lido[size_t(coluna)] = 1;
        }
        return m_cache[coluna];
    }
    if (m_linhas.isEmpty())
        return nulo;
    return m_linhas[m_atual][coluna];
}

// ---------------------------------------------------------------------------

QString Campo::FieldName() const { return m_consulta->m_nomes.value(m_indice); }
int Campo::Size() const { return m_consulta->tamanhoDeclarado(m_indice); }

QMetaType::Type Campo::DataType() const
{
    if (m_indice < 0 || size_t(m_indice) >= m_consulta->m_colunas.size())
        return QMetaType::UnknownType;
    return static_cast<QMetaType::Type>(m_consulta->m_colunas[size_t(m_indice)].tipoValor());
}

bool Campo::IsNull() const { return m_consulta->atual(m_indice).isNull(); }
QVariant Campo::Value() const { return m_consulta->atual(m_indice); }
QString Campo::AsString() const { return TextoDoValor(Value()); }

namespace {
// Every typed reader below converts with the database origin.
constexpr OrigemValor banco = OrigemValor::Banco;
}

qlonglong Campo::AsLargeInt() const
{
    const QVariant& v = m_consulta->atual(m_indice);
    return inteiroDoValor(v, v.metaType(), banco);
}

// The 64-bit value is narrowed to int by static_cast.
int Campo::AsInteger() const { return static_cast<int>(AsLargeInt()); }

Dinheiro Campo::AsDinheiro() const
{
    const QVariant& v = m_consulta->atual(m_indice);
    return dinheiroDoValor(v, v.metaType(), banco);
}

double Campo::AsFloat() const
{
    const QVariant& v = m_consulta->atual(m_indice);
    return numeroDoValor(v, v.metaType(), banco);
}

QDateTime Campo::AsDateTime() const
{
    const QVariant& v = m_consulta->atual(m_indice);
    return dataHoraDoValor(v, v.metaType(), banco);
}

// The date part of AsDateTime, so it follows the same null and conversion rules.
QDate Campo::AsDate() const
{
    return AsDateTime().date();
}

} // namespace vivez
