#include "data/Conexao.h"

#include "platform/ColunaFirebird.h"
#include "platform/Locale.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QtGlobal>
#include <ibase.h>

namespace vivez {

namespace {

std::function<bool()>& verificacaoDriver()
{
    static std::function<bool()> f;
    return f;
}

// ---------------------------------------------------------------------------
// Read-committed transactions.
//
// Qt 6.4's Firebird driver starts every transaction with the engine's default
// parameters (snapshot isolation) and offers no way to change them. With
// snapshot isolation a row changed and committed by another workstation after
// our transaction began gives "update conflicts with concurrent update" instead
// of the newer row, so the layer replaces the driver's fresh transaction by a
// read-committed one on the same attachment, right after the driver begins it
// and before any statement uses it.
//
// The driver keeps its attachment handle and its transaction handle side by side
// in its private data. The slot is found by the attachment handle that the driver
// publishes, and accepted only when the handle next to it is a live transaction
// whose id is the one the server reports for the connection. If it cannot be
// found, the driver's own transaction stays (and a warning says so once).
struct AcessoPrivado : QObject {
    static void* dados(QObject* o) { return static_cast<AcessoPrivado*>(o)->d_ptr.data(); }
};

long idTransacao(isc_tr_handle* t)
{
    ISC_STATUS_ARRAY st{};
    char itens[] = {isc_info_tra_id};
    char buf[32] = {};
    if (isc_transaction_info(st, t, sizeof itens, itens, sizeof buf, buf) || buf[0] != isc_info_tra_id)
        return -1;
    const short n = static_cast<short>(isc_vax_integer(buf + 1, 2));
    return isc_vax_integer(buf + 3, n);
}

long transacaoCorrente(QSqlDatabase& db)
{
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SELECT CURRENT_TRANSACTION FROM RDB$DATABASE")) && q.next())
        return static_cast<long>(q.value(0).toLongLong());
    return -1;
}

int& deslocamentoConhecido()
{
    static int d = -1;
    return d;
}

isc_tr_handle* localizaTransacaoDoDriver(QSqlDatabase& db)
{
    QSqlDriver* drv = db.driver();
    const QVariant h = drv->handle();
    if (!h.canConvert<uint>())
        return nullptr;
    const uint banco = h.value<uint>();
    auto* base = static_cast<uint*>(AcessoPrivado::dados(drv));
    if (!base || banco == 0)
        return nullptr;

    int& conhecido = deslocamentoConhecido();
    if (conhecido == -2)  // found not to work in this build of the driver
        return nullptr;
    if (conhecido >= 0) {
        if (base[conhecido] == banco && base[conhecido + 1] != 0) {
            auto* t = reinterpret_cast<isc_tr_handle*>(&base[conhecido + 1]);
            if (idTransacao(t) > 0)
                return t;
        }
        return nullptr;
    }

    // First time: find the slot and check it against the server's own id.
    const long atual = transacaoCorrente(db);
    if (atual <= 0)
        return nullptr;
    // Handle numbers are small and a database and a transaction may share one,
    // so a field just before the database handle can look like a match: the
    // last match is the database handle followed by its transaction.
    int achado = -1;
    for (int i = 0; i < 96; ++i) {
        if (base[i] != banco || base[i + 1] == 0)
            continue;
        if (idTransacao(reinterpret_cast<isc_tr_handle*>(&base[i + 1])) == atual)
            achado = i;
    }
    if (achado < 0)
        return nullptr;
    conhecido = achado;
    return reinterpret_cast<isc_tr_handle*>(&base[achado + 1]);
}

void trocaPorLeituraConfirmada(QSqlDatabase& db)
{
    static bool avisado = false;
    isc_tr_handle* slot = localizaTransacaoDoDriver(db);
    if (!slot) {
        if (!avisado)
            qWarning("vivez: transações no isolamento padrão do driver Firebird");
        avisado = true;
        return;
    }
    isc_db_handle banco = db.driver()->handle().value<uint>();
    static const char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                               isc_tpb_rec_version, isc_tpb_wait};
    ISC_STATUS_ARRAY st{};
    isc_tr_handle nova = 0;
    if (isc_start_transaction(st, &nova, 1, &banco, static_cast<unsigned short>(sizeof tpb), tpb))
        return;
    isc_tr_handle antiga = *slot;
    *slot = nova;
    // The first time, the driver must be seen running its statements in the
    // new transaction; if not, the slot was not its transaction: put
    // everything back and stop swapping.
    static bool verificado = false;
    if (!verificado && transacaoCorrente(db) != idTransacao(&nova)) {
        *slot = antiga;
        isc_rollback_transaction(st, &nova);
        deslocamentoConhecido() = -2;
        if (!avisado)
            qWarning("vivez: transações no isolamento padrão do driver Firebird");
        avisado = true;
        return;
    }
    verificado = true;
    isc_rollback_transaction(st, &antiga);  // begun a moment ago, nothing in it
}

// Positional form of a statement: ":NOME" outside quotes and comments becomes "?".
QString paraPosicional(const QString& sql, QStringList* nomes)
{
    QString r;
    r.reserve(sql.size());
    const int n = sql.size();
    auto identInicio = [](QChar c) { return c.isLetter() || c == '_'; };
    auto identMeio = [](QChar c) { return c.isLetterOrNumber() || c == '_' || c == '$'; };
    for (int i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        if (c == '\'' || c == '"') {
            const int fim = sql.indexOf(c, i + 1);
            const int ate = fim < 0 ? n : fim + 1;
            r += sql.mid(i, ate - i);
            i = ate - 1;
        } else if (c == '-' && i + 1 < n && sql.at(i + 1) == '-') {
            int fim = sql.indexOf('\n', i);
            if (fim < 0)
                fim = n;
            r += sql.mid(i, fim - i);
            i = fim - 1;
        } else if (c == '/' && i + 1 < n && sql.at(i + 1) == '*') {
            const int fim = sql.indexOf(QStringLiteral("*/"), i + 2);
            const int ate = fim < 0 ? n : fim + 2;
            r += sql.mid(i, ate - i);
            i = ate - 1;
        } else if (c == ':' && i + 1 < n && identInicio(sql.at(i + 1))) {
            int j = i + 1;
            while (j < n && identMeio(sql.at(j)))
                ++j;
            if (nomes)
                nomes->append(sql.mid(i + 1, j - i - 1));
            r += '?';
            i = j - 1;
        } else {
            r += c;
        }
    }
    return r;
}

} // namespace

// ---------------------------------------------------------------------------

QString SenhaBanco()
{
    const QString env = qEnvironmentVariable("VIVEZ_SENHA_BANCO");
    if (!env.isEmpty())
        return env;
    const QString arquivo = qEnvironmentVariable("VIVEZ_SENHA_ARQUIVO");
    if (arquivo.isEmpty())
        return {};
    QFile f(arquivo);
    const QFileDevice::Permissions outros = QFileDevice::ReadGroup | QFileDevice::WriteGroup
        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (!f.exists() || (f.permissions() & outros)) {
        qWarning("vivez: arquivo de senha ignorado (ausente ou legível por outros usuários): %s",
                 qPrintable(arquivo));
        return {};
    }
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString linha = QString::fromUtf8(f.readLine());
    while (linha.endsWith('\n') || linha.endsWith('\r'))
        linha.chop(1);
    return linha;
}

bool TemServidor(const QString& caminhoBanco)
{
    // "server:path" or "server/port:path"; "C:\..." is a drive letter and a
    // local Linux path starts with "/".
    static const QRegularExpression servidor(QStringLiteral(R"(^[^/\\:]{2,}(/[A-Za-z0-9_]+)?:)"));
    return servidor.match(caminhoBanco).hasMatch();
}

bool DriverFirebirdDisponivel()
{
    if (verificacaoDriver())
        return verificacaoDriver()();
    return QSqlDatabase::isDriverAvailable(QStringLiteral("QIBASE"));
}

void defineVerificacaoDriver(std::function<bool()> verifica)
{
    verificacaoDriver() = std::move(verifica);
}

// ---------------------------------------------------------------------------

Conexao::Conexao(const QString& nome, QObject* parent)
    : QObject(parent), m_nome(nome)
{
    static QAtomicInt contador;
    m_nomeQt = QStringLiteral("vivez:%1:%2").arg(nome).arg(contador.fetchAndAddRelaxed(1));
    setObjectName(nome);
    QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_nomeQt);
}

Conexao::~Conexao()
{
    try {
        Close();
    } catch (...) {
    }
    QSqlDatabase::removeDatabase(m_nomeQt);
}

QSqlDatabase Conexao::banco() const
{
    return QSqlDatabase::database(m_nomeQt, false);
}

bool Conexao::Connected() const
{
    return banco().isOpen();
}

void Conexao::Open()
{
    if (Connected())
        return;
    if (AntesConectar)
        AntesConectar(*this);
    QSqlDatabase db = banco();
    db.setDatabaseName(m_databaseName);
    if (TemServidor(m_databaseName)) {
        db.setUserName(QStringLiteral("USRVURN8"));
        db.setPassword(SenhaBanco());
    } else {
        // The embedded engine checks no password.
        db.setUserName(QStringLiteral("SYSDBA"));
        db.setPassword(QString());
    }
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    const bool ok = db.open();
    db.setPassword(QString());
    if (!ok)
        throw ErroBanco(TextoErroSql(db.lastError()));
    m_emTransacao = false;
    m_transacaoPropria = false;
}

void Conexao::Close()
{
    QSqlDatabase db = banco();
    if (db.isOpen() && m_emTransacao)
        db.rollback();
    m_emTransacao = false;
    m_transacaoPropria = false;
    db.close();
}

void Conexao::iniciaTransacaoInterna()
{
    Open();
    QSqlDatabase db = banco();
    if (!db.transaction())
        throw ErroBanco(TextoErroSql(db.lastError()));
    trocaPorLeituraConfirmada(db);
    m_emTransacao = true;
}

void Conexao::confirmaInterna()
{
    QSqlDatabase db = banco();
    m_emTransacao = false;
    m_transacaoPropria = false;
    if (!db.commit())
        throw ErroBanco(TextoErroSql(db.lastError()));
}

void Conexao::desfazInterna()
{
    QSqlDatabase db = banco();
    m_emTransacao = false;
    m_transacaoPropria = false;
    if (!db.rollback())
        throw ErroBanco(TextoErroSql(db.lastError()));
}

void Conexao::StartTransaction()
{
    if (m_emTransacao)
        throw ErroBanco(QStringLiteral("Já existe uma transação ativa na conexão %1").arg(m_nome));
    iniciaTransacaoInterna();
}

void Conexao::StartTransaction(DescTransacao& t)
{
    StartTransaction();
    t.conexao = this;
}

void Conexao::Commit()
{
    if (m_emTransacao && Connected())
        confirmaInterna();
    m_emTransacao = false;
}

void Conexao::Commit(DescTransacao& t)
{
    t.conexao = nullptr;
    Commit();
}

void Conexao::Rollback()
{
    if (m_emTransacao && Connected())
        desfazInterna();
    m_emTransacao = false;
}

void Conexao::Rollback(DescTransacao& t)
{
    t.conexao = nullptr;
    Rollback();
}

int Conexao::Executa(const QString& sql, const QVariantMap& parametros)
{
    Consulta c(this);
    c.setSQL(sql);
    for (auto it = parametros.begin(); it != parametros.end(); ++it)
        c.ParamByName(it.key()).setValue(it.value());
    return c.ExecSQL();
}

// ---------------------------------------------------------------------------

QVariant NormalizaValor(const QVariant& v, int tipoFirebird, int tamanho, bool blobTexto)
{
    if (v.isNull())
        return QVariant();
    const int tipo = tipoFirebird & ~1;
    if (tipo == SqlText && tamanho > 0 && v.typeId() == QMetaType::QString) {
        QString s = v.toString();
        CortaPreenchimentoChar(s, tamanho);
        return s;
    }
    if (tipo == SqlBlob && blobTexto && v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    return v;
}

QString TextoDoValor(const QVariant& v)
{
    if (v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::Double:
    case QMetaType::Float: {
        QString s = QString::number(v.toDouble(), 'g', 15);
        s.replace('.', separadorDecimal());
        return s;
    }
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime d = v.toDateTime();
        if (d.time() == QTime(0, 0))
            return d.date().toString(QStringLiteral("dd/MM/yyyy"));
        return d.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::QByteArray:
        return QString::fromLatin1(v.toByteArray());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

// ---------------------------------------------------------------------------

Consulta::Consulta(Conexao* conexao) : m_conexao(conexao) {}

void Consulta::setSQL(const QString& sql)
{
    Close();
    m_sql = sql;
    QStringList nomes;
    if (ParamCheck)
        paraPosicional(sql, &nomes);
    QList<Parametro> novos;
    for (const QString& nome : nomes) {
        const bool repetido = std::any_of(novos.begin(), novos.end(), [&](const Parametro& p) {
            return p.nome.compare(nome, Qt::CaseInsensitive) == 0;
        });
        if (repetido)
            continue;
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
    setSQL(m_sql.isEmpty() ? linha : m_sql + '\n' + linha);
}

Parametro& Consulta::ParamByName(const QString& nome)
{
    for (Parametro& p : m_params)
        if (p.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return p;
    throw ErroBanco(QStringLiteral("Parâmetro '%1' não encontrado").arg(nome));
}

QString Consulta::textoPosicional(QStringList* nomes) const
{
    if (!ParamCheck)
        return m_sql;
    return paraPosicional(m_sql, nomes);
}

namespace {
void preparaEVincula(QSqlQuery& q, const QString& texto, const QStringList& nomes,
                     const QList<Parametro>& params)
{
    q.setForwardOnly(true);
    if (!q.prepare(texto))
        throw ErroBanco(TextoErroSql(q.lastError()));
    for (const QString& nome : nomes) {
        QVariant valor;
        for (const Parametro& p : params)
            if (p.nome.compare(nome, Qt::CaseInsensitive) == 0)
                valor = p.valor;
        q.addBindValue(valor);
    }
}
} // namespace

void Consulta::Open()
{
    if (m_ativa)
        return;
    if (!m_conexao)
        throw ErroBanco(QStringLiteral("Consulta sem conexão"));
    m_conexao->Open();
    QStringList nomes;
    const QString texto = textoPosicional(&nomes);
    QSqlDatabase db = m_conexao->banco();
    QSqlQuery q(db);
    preparaEVincula(q, texto, nomes, m_params);
    if (!q.exec())
        throw ErroBanco(TextoErroSql(q.lastError()));

    m_registro = q.record();
    m_nomes.clear();
    m_tamanhos.clear();
    QList<bool> blobTexto;
    QList<int> tipos;
    for (int i = 0; i < m_registro.count(); ++i) {
        const QSqlField f = m_registro.field(i);
        QString nome = f.name();
        // A repeated column name gets a suffix, as the client datasets name them.
        for (int k = 1; m_nomes.contains(nome, Qt::CaseInsensitive); ++k)
            nome = f.name() + '_' + QString::number(k);
        m_nomes.append(nome);
        const int tipo = f.typeID() & ~1;
        tipos.append(tipo);
        blobTexto.append(tipo == SqlBlob && f.precision() != 0);
        int tamanho = 0;
        if (tipo == SqlText || tipo == SqlVarying)
            tamanho = TamanhoEmCaracteres(f.length());
        m_tamanhos.append(tamanho);
    }
    m_linhas.clear();
    const int n = m_registro.count();
    while (q.next()) {
        QVariantList linha;
        linha.reserve(n);
        for (int i = 0; i < n; ++i)
            linha.append(NormalizaValor(q.value(i), tipos[i], m_tamanhos[i], blobTexto[i]));
        m_linhas.append(std::move(linha));
    }
    if (q.lastError().isValid())
        throw ErroBanco(TextoErroSql(q.lastError()));
    q.finish();
    m_ativa = true;
    First();
}

void Consulta::Close()
{
    m_ativa = false;
    m_linhas.clear();
    m_nomes.clear();
    m_tamanhos.clear();
    m_registro = QSqlRecord();
    m_atual = 0;
    m_bof = true;
    m_eof = true;
}

int Consulta::ExecSQL()
{
    if (!m_conexao)
        throw ErroBanco(QStringLiteral("Consulta sem conexão"));
    Close();
    m_conexao->Open();
    QStringList nomes;
    const QString texto = textoPosicional(&nomes);
    const bool propria = !m_conexao->InTransaction();
    if (propria)
        m_conexao->StartTransaction();
    int linhas = 0;
    try {
        QSqlDatabase db = m_conexao->banco();
        QSqlQuery q(db);
        preparaEVincula(q, texto, nomes, m_params);
        if (!q.exec())
            throw ErroBanco(TextoErroSql(q.lastError()));
        // The driver counts rows only for data statements (and warns on others).
        static const QRegularExpression dml(QStringLiteral(R"(^\s*(INSERT|UPDATE|DELETE|MERGE)\b)"),
                                            QRegularExpression::CaseInsensitiveOption);
        if (dml.match(texto).hasMatch())
            linhas = q.numRowsAffected();
        q.finish();
    } catch (...) {
        if (propria) {
            try {
                m_conexao->Rollback();
            } catch (...) {
            }
        }
        throw;
    }
    if (propria)
        m_conexao->Commit();
    return linhas;
}

bool Consulta::Eof() const
{
    return !m_ativa || m_eof;
}

void Consulta::First()
{
    m_atual = 0;
    m_bof = true;
    m_eof = m_linhas.isEmpty();
}

void Consulta::Next()
{
    if (m_atual + 1 < m_linhas.size()) {
        ++m_atual;
        m_bof = false;
    } else {
        m_eof = true;
    }
}

void Consulta::Prior()
{
    if (m_atual > 0) {
        --m_atual;
        m_eof = false;
    } else {
        m_bof = true;
    }
}

void Consulta::Last()
{
    m_atual = m_linhas.isEmpty() ? 0 : m_linhas.size() - 1;
    m_eof = true;
    m_bof = m_linhas.isEmpty();
}

bool Consulta::FindField(const QString& nome, int* indice) const
{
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
    return Campo(this, i);
}

Campo Consulta::Fields(int i) const
{
    if (i < 0 || i >= m_nomes.size())
        throw ErroBanco(QStringLiteral("Índice de campo fora do intervalo (%1)").arg(i));
    return Campo(this, i);
}

QVariant Consulta::valor(int linha, int coluna) const
{
    if (linha < 0 || linha >= m_linhas.size() || coluna < 0 || coluna >= m_nomes.size())
        return QVariant();
    return m_linhas[linha][coluna];
}

const QVariant& Consulta::atual(int coluna) const
{
    static const QVariant nulo;
    if (!m_ativa || m_linhas.isEmpty())
        return nulo;
    return m_linhas[m_atual][coluna];
}

// ---------------------------------------------------------------------------

QString Campo::FieldName() const { return m_consulta->m_nomes.value(m_indice); }
int Campo::Size() const { return m_consulta->m_tamanhos.value(m_indice); }

QMetaType::Type Campo::DataType() const
{
    return static_cast<QMetaType::Type>(m_consulta->m_registro.field(m_indice).metaType().id());
}

bool Campo::IsNull() const { return m_consulta->atual(m_indice).isNull(); }
QVariant Campo::Value() const { return m_consulta->atual(m_indice); }
QString Campo::AsString() const { return TextoDoValor(m_consulta->atual(m_indice)); }

qlonglong Campo::AsLargeInt() const
{
    const QVariant& v = m_consulta->atual(m_indice);
    if (v.isNull())
        return 0;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
        return v.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float:
        return qRound64(v.toDouble());
    default:
        break;
    }
    bool ok = false;
    const QString s = TextoDoValor(v).trimmed();
    const qlonglong r = s.toLongLong(&ok);
    if (!ok)
        throw ErroConversao(QStringLiteral("'%1' não é um valor inteiro válido").arg(s));
    return r;
}

int Campo::AsInteger() const { return static_cast<int>(AsLargeInt()); }

Dinheiro Campo::AsDinheiro() const
{
    const QVariant& v = m_consulta->atual(m_indice);
    if (v.isNull())
        return Dinheiro();
    if (v.canConvert<Dinheiro>() && v.metaType() == QMetaType::fromType<Dinheiro>())
        return v.value<Dinheiro>();
    std::optional<Dinheiro> d;
    if (v.typeId() == QMetaType::QString)
        d = Dinheiro::DeTexto(v.toString());
    else if (v.canConvert<double>())
        d = Dinheiro::DeDouble(v.toDouble());
    if (!d)
        throw ErroConversao(QStringLiteral("'%1' não é um valor monetário válido").arg(TextoDoValor(v)));
    return *d;
}

double Campo::AsFloat() const
{
    const QVariant& v = m_consulta->atual(m_indice);
    if (v.isNull())
        return 0.0;
    if (v.typeId() != QMetaType::QString && v.canConvert<double>())
        return v.toDouble();
    QString s = TextoDoValor(v).trimmed();
    s.replace(separadorDecimal(), '.');
    bool ok = false;
    const double r = s.toDouble(&ok);
    if (!ok)
        throw ErroConversao(QStringLiteral("'%1' não é um valor de ponto flutuante válido").arg(s));
    return r;
}

QDateTime Campo::AsDateTime() const
{
    const QVariant& v = m_consulta->atual(m_indice);
    if (v.isNull())
        return QDateTime();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    const QString s = v.toString().trimmed();
    QDateTime d = QDateTime::fromString(s, QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    if (!d.isValid())
        d = QDate::fromString(s, QStringLiteral("dd/MM/yyyy")).startOfDay();
    if (!d.isValid())
        throw ErroConversao(QStringLiteral("'%1' não é uma data válida").arg(s));
    return d;
}

QDate Campo::AsDate() const
{
    return AsDateTime().date();
}

} // namespace vivez
