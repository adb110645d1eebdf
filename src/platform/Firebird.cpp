/*
 * Wraps the Firebird client library for the rest of the program. It turns status vectors into text
 * and into a CausaErroBanco, rewrites named ":name" parameters into positional "?", keeps one
 * attachment's state (Anexo) with reconnection after a lost connection, and runs prepared
 * statements (Comando) that pack QVariants into input descriptors and unpack columns back into
 * QVariants. Every copy of a BancoFirebird shares one Anexo through a shared_ptr, so guards and
 * statements see the same database handle, owner's transaction and generation counters. They
 * compare those counters to tell whether their transaction or prepared handle still belongs to the
 * live attachment. A statement is prepared, bound, executed, then read with proxima and valor;
 * outside the owner's transaction it runs in a transaction of its own.
 */
#include "platform/Firebird.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QTime>
#include <ibase.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>
#include <set>
#include <utility>
#include <string>

namespace vivez {

// ---------------------------------------------------------------------------
// Status vector, parameter names

QString TextoStatusFirebird(const void* statusVector)
{
    const auto* status = static_cast<const ISC_STATUS*>(statusVector);
    QString texto;
    char linha[1024];
    const ISC_STATUS* p = status;
    // fb_interpret moves p forward through the vector and writes one message per call; it returns
    // 0 at the vector's end, so each message becomes one line of the text.
    while (fb_interpret(linha, sizeof linha, &p) > 0) {
        if (!texto.isEmpty())
            texto += QLatin1Char('\n');
        texto += QString::fromUtf8(linha);
    }
    return texto;
}

// Replaces the engine's wording when the cause is ConexaoPerdida; erroDoStatus still keeps the
// engine's text as the error's third argument.
const QString TextoConexaoPerdida =
    QStringLiteral("A conexão com o banco de dados foi perdida. A operação não foi gravada; tente novamente.");

namespace {
// Raised and lowered by the Anexando guard in conecta for as long as an attach or create call
// runs, on any thread; relaxed ordering is enough because only the count is read.
std::atomic<int> g_anexando{0};   // attaches in progress

// Walks the arguments of a status vector in order: `visita` gets each one's
// type and value (a counted string's text) with the code it follows (0
// before the first code), until the end or until it returns false.
template <class Visita>
void percorreStatus(const ISC_STATUS* status, Visita visita)
{
    ISC_STATUS codigo = 0;
    // A cstring argument takes three slots (type, length, pointer) and every other argument takes
    // two, so the value handed on is the last slot, i + passo - 1. For example, a cstring at i = 4
    // passes status[6]. The check below stops before reading past the fixed-length array.
    for (int i = 0; i < ISC_STATUS_LENGTH - 1 && status[i] != isc_arg_end;) {
        const ISC_STATUS tipo = status[i];
        const int passo = tipo == isc_arg_cstring ? 3 : 2;
        if (i + passo > ISC_STATUS_LENGTH)
            return;
        // Remembers the latest engine code, so the string and number arguments that follow are
        // credited to it.
        if (tipo == isc_arg_gds)
            codigo = status[i + 1];
        if (!visita(tipo, status[i + passo - 1], codigo))
            return;
        i += passo;
    }
}
} // namespace

bool AnexandoBanco()
{
    // True while at least one attach or creation is in progress anywhere in the process.
    return g_anexando.load(std::memory_order_relaxed) > 0;
}

// With anexado the vector comes from a call on an open attachment; without it, from an attach or
// creation. The first matching test decides, so the order of the checks below is part of the
// result.
CausaErroBanco CausaStatusFirebird(const void* statusVector, bool anexado)
{
    // The engine's codes in order, the operation named by an I/O error and
    // what the operating system said (its number or its text).
    std::vector<ISC_STATUS> codigos;
    QString operacao;
    QString acesso;   // the access a missing permission is about
    long erroSistema = 0;
    QString textoSistema;
    bool valorNulo = false;   // a validation error names the value "*** null ***"

    percorreStatus(static_cast<const ISC_STATUS*>(statusVector), [&](ISC_STATUS tipo, ISC_STATUS valor,
                                                                      ISC_STATUS codigo) {
        // For string arguments the value slot holds a char pointer, read as UTF-8.
        const auto texto = [valor] { return reinterpret_cast<const char*>(valor); };
        if (tipo == isc_arg_gds) {
            codigos.push_back(valor);
        } else if (tipo == isc_arg_string && operacao.isEmpty() && codigo == isc_io_error) {
            operacao = QString::fromUtf8(texto());
        } else if (tipo == isc_arg_string && acesso.isEmpty() && codigo == isc_no_priv) {
            acesso = QString::fromUtf8(texto());
        } else if (tipo == isc_arg_string && codigo == isc_not_valid) {
            // Any string argument of a validation error that equals the null marker sets the flag;
            // other values leave it as it was.
            valorNulo = valorNulo || std::strcmp(texto(), "*** null ***") == 0;
        } else if (tipo == isc_arg_unix) {
            erroSistema = long(valor);
        } else if (tipo == isc_arg_win32) {
            // a Windows server: file or path not found
            if (valor == 2 || valor == 3)
                erroSistema = ENOENT;
        } else if (tipo == isc_arg_interpreted) {
            textoSistema = QString::fromUtf8(texto());
        }
        return true;
    });
    // True when any collected code appears in the list, whatever its position in the vector.
    const auto tem = [&codigos](std::initializer_list<ISC_STATUS> lista) {
        for (ISC_STATUS c : codigos)
            for (ISC_STATUS l : lista)
                if (c == l)
                    return true;
        return false;
    };
    if (anexado) {
        // The server went away, or ended this attachment or the database.
        if (tem({isc_network_error, isc_net_read_err, isc_net_write_err, isc_conn_lost, isc_lost_db_connection,
                 isc_att_shutdown, isc_shutdown}))
            return CausaErroBanco::ConexaoPerdida;
        // A refused statement: an update conflict also carries "deadlock".
        if (tem({isc_update_conflict}))
            return CausaErroBanco::ConflitoAtualizacao;
        if (tem({isc_deadlock}))
            return CausaErroBanco::Deadlock;
        if (tem({isc_lock_timeout, isc_lock_conflict}))
            return CausaErroBanco::TempoBloqueio;
        if (tem({isc_unique_key_violation, isc_no_dup}))
            return CausaErroBanco::ChaveUnica;
        if (tem({isc_foreign_key}))
            return CausaErroBanco::ChaveEstrangeira;
        if (tem({isc_check_constraint}))
            return CausaErroBanco::Checagem;
        // Both are needed: a validation error on a non-null value falls through to the next tests
        // and ends as Outra unless a field error is also present.
        if (tem({isc_not_valid}) && valorNulo)
            return CausaErroBanco::NaoNulo;
        if (tem({isc_dsql_field_err}))
            return CausaErroBanco::ColunaDesconhecida;
        return CausaErroBanco::Outra;
    }
    // From here on the failure happened while attaching or creating.
    if (tem({isc_login}))
        return CausaErroBanco::Login;
    if (tem({isc_network_error, isc_net_connect_err, isc_net_lookup_err, isc_net_read_err, isc_net_write_err,
             isc_conn_lost, isc_lost_db_connection}))
        return CausaErroBanco::ServidorInacessivel;
    // All of these must hold: an I/O error on "open", the open-error code, and a missing file
    // reported by number (ENOENT, also mapped from Windows above) or by either system text.
    if (tem({isc_io_error}) && operacao == QLatin1String("open") && tem({isc_io_open_err})
        && (erroSistema == ENOENT || textoSistema == QLatin1String("No such file or directory")
            || textoSistema.startsWith(QLatin1String("The system cannot find the"))))
        return CausaErroBanco::ArquivoAusente;
    // A file shorter than a page also fails its first read with no system error.
    if (tem({isc_bad_db_format}) || (tem({isc_io_error}) && operacao == QLatin1String("read") && tem({isc_random})))
        return CausaErroBanco::NaoEhBanco;
    // A lock I/O error or a busy object means another process holds the file.
    if ((tem({isc_io_error}) && operacao == QLatin1String("lock")) || tem({isc_lock_timeout, isc_obj_in_use}))
        return CausaErroBanco::EmUso;
    if (tem({isc_shutdown, isc_shutinprog}))
        return CausaErroBanco::Desligada;
    // The client gives up on a server that took the connection and never
    // answered it (SegundosEsperaServidor).
    if (tem({isc_connect_reject}))
        return CausaErroBanco::ServidorSemResposta;
    // A database file the engine could open for reading only.
    if (tem({isc_no_priv}) && acesso == QLatin1String("read-write"))
        return CausaErroBanco::SomenteLeitura;
    // A file whose on-disk structure this engine does not read.
    if (tem({isc_wrong_ods}))
        return CausaErroBanco::VersaoIncompativel;
    return CausaErroBanco::Outra;
}

bool EhConflitoConcorrente(CausaErroBanco causa)
{
    // The four causes that come from another transaction holding or changing the same rows; every
    // other cause gives false.
    return causa == CausaErroBanco::ConflitoAtualizacao || causa == CausaErroBanco::Deadlock
        || causa == CausaErroBanco::TempoBloqueio || causa == CausaErroBanco::EmUsoOuAlterado;
}

QString ParaPosicional(const QString& sql, QStringList* nomes)
{
    // Quoted texts and comments are copied unchanged, so a colon inside them is never taken for a
    // parameter. Each ":name" becomes "?" and its name is appended in order, repeats included. For
    // example, "A = :id OR B = :ID -- :x" gives "A = ? OR B = ? -- :x" with names id and ID. An
    // unclosed quote or block comment copies the rest of the text.
    QString r;
    r.reserve(sql.size());
    const qsizetype n = sql.size();
    auto identInicio = [](QChar c) { return c.isLetter() || c == u'_'; };
    auto identMeio = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        // A doubled quote inside a literal ends one copied span and starts the next at the second
        // quote, so the text comes out the same.
        if (c == u'\'' || c == u'"') {
            const qsizetype fim = sql.indexOf(c, i + 1);
            const qsizetype ate = fim < 0 ? n : fim + 1;
            r += QStringView(sql).mid(i, ate - i);
            i = ate - 1;
        } else if (c == u'-' && i + 1 < n && sql.at(i + 1) == u'-') {
            qsizetype fim = sql.indexOf(u'\n', i);
            if (fim < 0)
                fim = n;
            r += QStringView(sql).mid(i, fim - i);
            i = fim - 1;
        } else if (c == u'/' && i + 1 < n && sql.at(i + 1) == u'*') {
            const qsizetype fim = sql.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype ate = fim < 0 ? n : fim + 2;
            r += QStringView(sql).mid(i, ate - i);
            i = ate - 1;
        } else if (c == u':' && i + 1 < n && identInicio(sql.at(i + 1))) {
            qsizetype j = i + 1;
            while (j < n && identMeio(sql.at(j)))
                ++j;
            if (nomes)
                nomes->append(sql.mid(i + 1, j - i - 1));
            r += u'?';
            i = j - 1;
        } else {
            r += c;
        }
    }
    return r;
}

QStringList NomesParametros(const QString& sql)
{
    // Distinct names in first-seen order, compared ignoring case, keeping the first spelling: id,
    // ID, x gives id, x.
    QStringList todos;
    ParaPosicional(sql, &todos);
    QStringList r;
    for (const QString& n : std::as_const(todos))
        if (!r.contains(n, Qt::CaseInsensitive))
            r.append(n);
    return r;
}

// ---------------------------------------------------------------------------
// Columns

int ColunaFirebird::tipoValor() const
{
    // The metatype of the values Comando::valor returns for this column. Scaled integers become
    // Dinheiro when dinheiro() holds and double otherwise. A blob of subtype 1 is read as text and
    // any other blob as bytes.
    switch (tipo) {
    case SqlText:
    case SqlVarying:
        return QMetaType::QString;
    case SqlShort:
    case SqlLong:
        if (escala == 0)
            return QMetaType::Int;
        return dinheiro() ? qMetaTypeId<Dinheiro>() : int(QMetaType::Double);
    case SqlInt64:
        if (escala == 0)
            return QMetaType::LongLong;
        return dinheiro() ? qMetaTypeId<Dinheiro>() : int(QMetaType::Double);
    case SqlFloat:
    case SqlDouble:
        return QMetaType::Double;
    case SqlDate:
        return QMetaType::QDate;
    case SqlTime:
        return QMetaType::QTime;
    case SqlTimestamp:
        return QMetaType::QDateTime;
    case SqlBoolean:
        return QMetaType::Bool;
    case SqlBlob:
        return subtipo == 1 ? int(QMetaType::QString) : int(QMetaType::QByteArray);
    default:
        return QMetaType::UnknownType;
    }
}

bool ColunaFirebird::dinheiro() const
{
    // escala here is the positive number of decimals, because prepara negates sqlscale; scale 0
    // means a plain integer.
    return (tipo == SqlShort || tipo == SqlLong || tipo == SqlInt64) && escala > 0 && escala <= Dinheiro::Escala;
}

namespace {
// The most bytes one UTF-8 character can take; the connection asks for UTF8 in parametros.
constexpr int BytesPorCaractere = 4;
} // namespace

int TamanhoEmCaracteres(int bytes)
{
    // A text column's byte length divisible by 4 is taken as characters times 4 (40 gives 10); any
    // other length is returned as it is (7 gives 7).
    return bytes % BytesPorCaractere == 0 ? bytes / BytesPorCaractere : bytes;
}

bool CortaPreenchimentoChar(QString& valor, int tamanho)
{
    // A size of 0 or less means no limit.
    if (tamanho <= 0 || valor.size() <= tamanho)
        return true;
    // Only blanks may lie past the size. With size 2, "AB  " becomes "AB" and returns true, while
    // "ABC" returns false and valor is left untouched.
    for (qsizetype k = tamanho; k < valor.size(); ++k)
        if (valor.at(k) != u' ')
            return false;
    valor.truncate(tamanho);
    return true;
}

// ---------------------------------------------------------------------------
// Attachment

namespace {

bool falhou(const ISC_STATUS* st)
{
    // The status vector's convention: element 0 is 1 and element 1 holds a nonzero code when the
    // call failed.
    return st[0] == 1 && st[1] != 0;
}

// The failure a status vector reports; see CausaStatusFirebird for `anexado`.
ErroBanco erroDoStatus(const ISC_STATUS* st, bool anexado)
{
    const QString motor = TextoStatusFirebird(st);
    const CausaErroBanco causa = CausaStatusFirebird(st, anexado);
    // A lost connection carries the fixed message, with the engine's text as the third argument;
    // any other cause uses the engine's text as the message.
    if (causa == CausaErroBanco::ConexaoPerdida)
        return ErroBanco(TextoConexaoPerdida, causa, motor);
    return ErroBanco(motor, causa);
}

ErroBanco erroConexaoPerdida()
{
    // For a loss already known, when there is no status vector to read.
    return ErroBanco(TextoConexaoPerdida, CausaErroBanco::ConexaoPerdida);
}

// A four-byte number of a parameter block: an attach's (or a creation's)
// or a transaction's.
void numeroParametro(std::string& bloco, char chave, int valor)
{
    // Item layout: key, length byte 4, then the value least significant byte first whatever the
    // host order, so 300 is written 2C 01 00 00.
    bloco += chave;
    bloco += char(4);
    for (int i = 0; i < 4; ++i)
        bloco += char((valor >> (8 * i)) & 0xFF);
}

// Read-write, read committed with record versions, waiting for locks held by others;
// iniciaTransacao may append a lock time-out.
const char TpbLeituraConfirmada[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                                     isc_tpb_wait};

// The number of the other transaction an update conflict names (empty when
// it names none).
QByteArray transacaoConcorrente(const ISC_STATUS* st)
{
    QByteArray numero;
    // Skips to the arguments after isc_concurrent_transaction; the first one that is a string or
    // number gives the transaction number, and the walk stops there.
    percorreStatus(st, [&numero](ISC_STATUS tipo, ISC_STATUS valor, ISC_STATUS codigo) {
        // the argument that follows the code
        if (codigo != isc_concurrent_transaction || tipo == isc_arg_gds)
            return true;
        if (tipo == isc_arg_string)
            numero = QByteArray(reinterpret_cast<const char*>(valor));
        else if (tipo == isc_arg_number)
            numero = QByteArray::number(qlonglong(valor));
        return false;
    });
    return numero;
}

} // namespace

// The state of one attachment: the database handle, the owner's transaction, the loss flag, the
// generation counters and the connection settings. It is shared by every copy of a BancoFirebird
// and, through them, by guards and statements. The destructor detaches and swallows errors, since
// a destructor must not throw.
class Anexo {
public:
    ~Anexo()
    {
        try {
            fecha();
        } catch (...) {
        }
    }

    // How long a failed call may have waited for a row another transaction
    // holds: the lock time-out of the transaction it ran in (0: none), and
    // when it began (unknown: it may have waited all that time).
    struct Espera {
        int segundos = 0;
        std::optional<std::chrono::steady_clock::time_point> inicio;
    };

    // A call on this attachment failed: a lost connection is noted (the next
    // statement outside a transaction connects again) and said plainly.
    // Unless told otherwise, the call ran in the owner's transaction.
    [[noreturn]] void falha(const ISC_STATUS* st, const std::optional<Espera>& espera = std::nullopt)
    {
        // Always throws. The vector is read as a failure on an open attachment. A loss sets
        // perdida, so the next abre or abreSobDemanda attaches again. Only an update conflict is
        // looked at further: without a given wait, the owner's time-out is used if a transaction
        // runs, with an unknown start.
        ErroBanco e = erroDoStatus(st, true);
        if (e.causa() == CausaErroBanco::ConexaoPerdida)
            perdida = true;
        if (e.causa() == CausaErroBanco::ConflitoAtualizacao) {
            const CausaErroBanco causa = causaDoConflito(st, espera ? *espera : Espera{tr ? esperaTr : 0, std::nullopt});
            if (causa != e.causa())
                throw ErroBanco(e.texto(), causa, e.motor());
        }
        throw e;
    }

    // The engine words a row lock it did not grant within the transaction's
    // lock time-out as the update conflict it gives when the other
    // transaction committed while this one waited. Without a time-out, or
    // when the call failed before its time-out could run out, the other one
    // ended: a conflict. Otherwise the monitoring tables are asked whether it
    // still runs; they show only this user's transactions, so one not seen
    // there (or not asked about, when they cannot be read) may be another
    // user's that still holds the row as well as one that ended.
    CausaErroBanco causaDoConflito(const ISC_STATUS* st, const Espera& espera)
    {
        using namespace std::chrono;
        // The engine counts the time-out in whole seconds of its own clock.
        constexpr auto folga = seconds(1);
        // The one-second allowance covers the engine's whole-second clock. Example: a 10 s
        // time-out and 3 s elapsed: 3 < 9, so the conflict stands. After 9.5 s, or with an unknown
        // start, the monitoring tables are asked instead.
        if (espera.segundos <= 0
            || (espera.inicio && steady_clock::now() - *espera.inicio < seconds(espera.segundos) - folga))
            return CausaErroBanco::ConflitoAtualizacao;
        // Still active in the monitoring view gives TempoBloqueio; not found, or not asked, gives
        // EmUsoOuAlterado.
        return transacaoAtiva(transacaoConcorrente(st)) ? CausaErroBanco::TempoBloqueio
                                                        : CausaErroBanco::EmUsoOuAlterado;
    }

    // Whether the database's transaction `numero` still runs, as its
    // monitoring tables show it to this user (another database user's
    // transactions are not shown); false when that cannot be told. The
    // question never waits: it is asked in a read-only transaction of its
    // own that takes no lock and waits for none.
    bool transacaoAtiva(const QByteArray& numero)
    {
        // The number must read as an unsigned integer before it is pasted into the SQL text; an
        // empty number, a missing handle or a noted loss answers false.
        bool numerico = false;
        numero.toULongLong(&numerico);
        if (!numerico || !db || perdida)
            return false;
        // A read-only, nowait transaction, so the question never waits on a lock.
        static const char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                                   isc_tpb_nowait};
        ISC_STATUS_ARRAY st{};
        isc_tr_handle t = 0;
        if (isc_start_transaction(st, &t, 1, &db, static_cast<unsigned short>(sizeof tpb), tpb))
            return false;
        // A one-column output descriptor that receives COUNT(*) as a nullable 64-bit integer
        // directly into vivas.
        std::vector<char> mem(XSQLDA_LENGTH(1), 0);
        auto* saida = reinterpret_cast<XSQLDA*>(mem.data());
        saida->version = SQLDA_VERSION1;
        saida->sqln = saida->sqld = 1;
        ISC_INT64 vivas = 0;
        short indicador = 0;
        saida->sqlvar[0].sqltype = SQL_INT64 | 1;
        saida->sqlvar[0].sqllen = sizeof vivas;
        saida->sqlvar[0].sqldata = reinterpret_cast<char*>(&vivas);
        saida->sqlvar[0].sqlind = &indicador;
        const QByteArray sql = "SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$TRANSACTION_ID = " + numero;
        // The immediate call with an output descriptor returns its single row into vivas.
        const bool erro = isc_dsql_exec_immed2(st, &db, &t, 0, sql.constData(), 3, nullptr, saida);
        ISC_STATUS_ARRAY st2{};
        // The commit's status is not used; a failed commit is rolled back only to release the
        // handle. The answer depends on erro and vivas alone.
        if (isc_commit_transaction(st2, &t))
            isc_rollback_transaction(st2, &t);
        return !erro && vivas > 0;
    }

    // A transaction begun read committed, record version, wait: until the
    // other transaction ends, or `segundosBloqueio` at most when more than 0.
    void iniciaTransacao(isc_tr_handle* t, int segundosBloqueio = 0)
    {
        // The time-out item is appended to the base block only when positive, so 0 waits with no
        // limit.
        std::string tpb(TpbLeituraConfirmada, sizeof TpbLeituraConfirmada);
        if (segundosBloqueio > 0)
            numeroParametro(tpb, isc_tpb_lock_timeout, segundosBloqueio);
        ISC_STATUS_ARRAY st{};
        // A failure goes through falha, so a lost connection met here is noted.
        if (isc_start_transaction(st, t, 1, &db, static_cast<unsigned short>(tpb.size()), tpb.data()))
            falha(st);
    }

    // The parameters of an attach or a creation: credentials, the
    // connection's character set (UTF-8) and, when asked, forced writes.
    std::string parametros(const std::function<void(std::string&)>& criacao = {})
    {
        // A byte for the block version, then items of key, one length byte and value; the user
        // name and password are included only when set.
        std::string dpb;
        dpb += char(isc_dpb_version1);
        auto texto = [&dpb](char chave, const QByteArray& valor) {
            dpb += chave;
            dpb += char(valor.size());
            dpb.append(valor.constData(), size_t(valor.size()));
        };
        if (!usuario.isEmpty())
            texto(isc_dpb_user_name, usuario.toUtf8());
        if (!senha.isEmpty())
            texto(isc_dpb_password, senha.toUtf8());
        // Texts travel as UTF-8, matching the fromUtf8 and toUtf8 calls throughout this file.
        texto(isc_dpb_lc_ctype, "UTF8");
        // A server that takes the connection and never answers fails the
        // attach after a few seconds (not the client's three minutes).
        numeroParametro(dpb, isc_dpb_connect_timeout, SegundosEsperaServidor);
        // -1 leaves the option out; 0 or 1 is sent as a one-byte value.
        if (gravacaoSincrona >= 0) {
            dpb += char(isc_dpb_force_write);
            dpb += char(1);
            dpb += char(gravacaoSincrona);
        }
        // Creation items are appended after the common ones.
        if (criacao)
            criacao(dpb);
        // The password is cleared once it has been put into a block.
        senha.clear();
        return dpb;
    }

    void abre()
    {
        // Nothing to do while attached with no loss noted.
        if (db && !perdida)
            return;
        if (perdida) {
            // Never again in the middle of a transaction the loss cut: that
            // one is reported as not saved first (confirma, desfaz).
            if (tr)
                throw erroConexaoPerdida();
            // Releases what the client still holds of the lost attachment before attaching anew.
            descarta();
        }
        conecta(false, {});
    }

    void cria(const QString& conjunto, int pagina)
    {
        // Refused even when the handle held is one whose connection was lost.
        if (db)
            throw ErroBanco(QStringLiteral("Banco de dados já conectado"));
        // Creation adds the page size, SQL dialect 3 and the default character set, sent as
        // Latin-1 bytes.
        conecta(true, [&](std::string& dpb) {
            numeroParametro(dpb, isc_dpb_page_size, pagina);
            numeroParametro(dpb, isc_dpb_sql_dialect, 3);
            const QByteArray cs = conjunto.toLatin1();
            dpb += char(isc_dpb_set_db_charset);
            dpb += char(cs.size());
            dpb.append(cs.constData(), size_t(cs.size()));
        });
    }

    void conecta(bool criando, const std::function<void(std::string&)>& criacao)
    {
        if (db)
            return;
        std::string dpb = parametros(criacao);
        const QByteArray alvo = caminho.toLocal8Bit();
        ISC_STATUS_ARRAY st{};
        isc_db_handle novo = 0;
        // Keeps g_anexando raised for exactly the duration of the call, including when it throws.
        struct Anexando {
            Anexando() { ++g_anexando; }
            ~Anexando() { --g_anexando; }
        } anexando;
        const bool erro = criando
            ? isc_create_database(st, 0, alvo.constData(), &novo, short(dpb.size()), dpb.data(), 0)
            : isc_attach_database(st, 0, alvo.constData(), &novo, short(dpb.size()), dpb.data());
        // The block, which holds the password, is zeroed right after the call, before the error is
        // checked, so a failure wipes it too.
        std::fill(dpb.begin(), dpb.end(), '\0');
        if (erro)
            throw erroDoStatus(st, false);
        db = novo;
        perdida = false;
        // A new generation makes statements prepared on the old attachment count as stale, so they
        // prepare again.
        ++geracao;
    }

    // A statement without parameters in the owner's transaction.
    void imediato(const QByteArray& sql)
    {
        ISC_STATUS_ARRAY st{};
        // Runs in the owner's transaction; the guards use it for their SAVEPOINT statements.
        if (isc_dsql_execute_immediate(st, &db, &tr, 0, sql.constData(), 3, nullptr))
            falha(st);
    }

    void fecha()
    {
        // Without a handle only the loss flag needs clearing.
        if (!db) {
            perdida = false;
            return;
        }
        const bool jaPerdida = perdida;
        ISC_STATUS_ARRAY st{};
        const bool erro = solta(st);
        perdida = false;
        // A failed detach is reported only when no loss was noted before and the failure itself is
        // not a loss.
        if (erro && !jaPerdida) {
            // an attachment whose connection went away is gone all the same
            ErroBanco e = erroDoStatus(st, true);
            if (e.causa() != CausaErroBanco::ConexaoPerdida)
                throw e;
        }
    }

    // Lets go of a lost attachment (what the client still holds of it); the
    // loss stays noted until an attach succeeds.
    void descarta()
    {
        ISC_STATUS_ARRAY st{};
        // Errors are ignored: the attachment is already gone.
        solta(st);
    }

    // Rolls back what runs on the attachment and detaches; true when the
    // detach failed.
    bool solta(ISC_STATUS* st)
    {
        // Rolls back the owner's transaction and every statement's own one, and zeroes their
        // handles through the stored pointers, so those statements see no transaction afterwards.
        if (tr)
            isc_rollback_transaction(st, &tr);
        tr = 0;
        // cursors still open in transactions of their own end with it
        for (isc_tr_handle* t : proprias) {
            if (*t)
                isc_rollback_transaction(st, t);
            *t = 0;
        }
        proprias.clear();
        // Guards compare this counter, so they learn that their transaction ended.
        ++geracaoTransacao;
        // Cleared, so st holds only the detach's status.
        std::fill(st, st + ISC_STATUS_LENGTH, 0);
        isc_db_handle h = db;
        db = 0;
        ++geracao;
        // db and geracao change before the detach, so the object counts as detached whether or not
        // the call succeeds.
        return isc_detach_database(st, &h) != 0;
    }

    void abreSobDemanda()
    {
        // Nothing to do while attached with no loss noted.
        if (db && !perdida)
            return;
        // A loss inside a running transaction is reported rather than repaired.
        if (perdida && tr)
            throw erroConexaoPerdida();
        // When set, the aoAbrir callback decides how to attach; after it the attachment must be
        // live, or an error is raised.
        if (aoAbrir)
            aoAbrir();
        else
            abre();
        if (!db || perdida)
            throw ErroBanco(QStringLiteral("Banco de dados não conectado"));
    }

    // A connection lost since the last action is met by the first call of
    // the next one, before it did anything. When no transaction runs on the
    // attachment (the owner's, or an open cursor's own), nothing can be cut:
    // the connection may be made again once and the step tried again.
    bool podeRetomar(const ErroBanco& e) const
    {
        // Only a loss with neither the owner's transaction nor any statement's own transaction
        // running can be repaired.
        return e.causa() == CausaErroBanco::ConexaoPerdida && !tr && proprias.empty();
    }

    // Starts a transaction at the beginning of an action; a loss met there
    // is made good once (see podeRetomar).
    void iniciaOuRetoma(isc_tr_handle* t, int segundosBloqueio = 0)
    {
        // At most one retry: a second failure, or any failure that is not a repairable loss,
        // propagates.
        try {
            iniciaTransacao(t, segundosBloqueio);
        } catch (const ErroBanco& e) {
            if (!podeRetomar(e))
                throw;
            abreSobDemanda();
            iniciaTransacao(t, segundosBloqueio);
        }
    }

    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    int esperaTr = 0;               // the owner's transaction's lock time-out (0: none)
    bool perdida = false;           // the connection was lost; not yet made again
    quint64 geracao = 0;            // changes on every attach and detach
    quint64 geracaoTransacao = 0;   // changes when the owner's transaction ends
    QString caminho;
    QString usuario;
    QString senha;
    int gravacaoSincrona = -1;      // forced writes at attach: -1 as the database has it
    // Used by GuardaTransacao as the lock time-out of a transaction it starts for a save.
    int esperaGravacao = SegundosEsperaBloqueio;   // a save's wait for a row another transaction holds
    quint64 pontos = 0;             // savepoints of guards that joined
    std::function<void()> aoAbrir;
    // Addresses of Comando::Dados::propria fields; solta zeroes them and terminaPropria removes
    // its own.
    std::set<isc_tr_handle*> proprias;   // transactions of statements of their own
};

// Each BancoFirebird built fresh gets its own Anexo; its copies share it.
BancoFirebird::BancoFirebird() : m_anexo(std::make_shared<Anexo>()) {}

void BancoFirebird::setDatabaseName(const QString& caminho) { m_anexo->caminho = caminho; }
QString BancoFirebird::databaseName() const { return m_anexo->caminho; }
void BancoFirebird::setUserName(const QString& usuario) { m_anexo->usuario = usuario; }
void BancoFirebird::setPassword(const QString& senha) { m_anexo->senha = senha; }
// Takes effect at the next attach or creation.
void BancoFirebird::setGravacaoSincrona(bool sincrona) { m_anexo->gravacaoSincrona = sincrona ? 1 : 0; }
void BancoFirebird::setAoAbrir(std::function<void()> abre) { m_anexo->aoAbrir = std::move(abre); }
// False while a loss is noted, even though the old handle is still held.
bool BancoFirebird::isOpen() const { return m_anexo->db != 0 && !m_anexo->perdida; }
bool BancoFirebird::perdida() const { return m_anexo->perdida; }

void BancoFirebird::open()
{
    if (isOpen())
        return;
    // Uses the aoAbrir callback when one is set; otherwise attaches directly.
    if (m_anexo->aoAbrir)
        m_anexo->abreSobDemanda();
    else
        m_anexo->abre();
}

// Detaches; an attachment already lost is let go without error.
void BancoFirebird::close() { m_anexo->fecha(); }
void BancoFirebird::cria(const QString& conjuntoCaracteres, int tamanhoPagina)
{
    m_anexo->cria(conjuntoCaracteres, tamanhoPagina);
}
bool BancoFirebird::emTransacao() const { return m_anexo->tr != 0; }

// One owner's transaction at a time. Its time-out is recorded only after it starts, so falha can
// judge later lock waits against it.
void BancoFirebird::iniciaTransacao(int segundosBloqueio)
{
    if (m_anexo->tr)
        throw ErroBanco(QStringLiteral("Já existe uma transação ativa"));
    m_anexo->abreSobDemanda();
    m_anexo->iniciaOuRetoma(&m_anexo->tr, segundosBloqueio);
    m_anexo->esperaTr = segundosBloqueio;
}

int BancoFirebird::esperaGravacao() const { return m_anexo->esperaGravacao; }
void BancoFirebird::setEsperaGravacao(int segundos) { m_anexo->esperaGravacao = segundos; }

void BancoFirebird::confirma()
{
    if (!m_anexo->tr)
        return;
    ISC_STATUS_ARRAY st{};
    // A transaction the loss cut cannot be committed: nothing of it was saved.
    const bool cortada = m_anexo->perdida;
    // When a loss is noted no commit is tried; the rollback below only releases the handle.
    const bool erro = cortada || isc_commit_transaction(st, &m_anexo->tr);
    if (erro) {
        // A transaction that cannot commit is ended by rolling it back.
        ISC_STATUS_ARRAY st2{};
        isc_rollback_transaction(st2, &m_anexo->tr);
    }
    // The handle is cleared and the generation advanced before any throw, so guards see the
    // transaction as ended either way.
    m_anexo->tr = 0;
    ++m_anexo->geracaoTransacao;
    // A cut transaction is reported as lost, not with the engine's text.
    if (cortada)
        throw erroConexaoPerdida();
    if (erro)
        m_anexo->falha(st);
}

void BancoFirebird::desfaz()
{
    if (!m_anexo->tr)
        return;
    ISC_STATUS_ARRAY st{};
    // A rollback failure is ignored when a loss was already noted.
    const bool erro = isc_rollback_transaction(st, &m_anexo->tr) && !m_anexo->perdida;
    m_anexo->tr = 0;
    ++m_anexo->geracaoTransacao;
    if (!erro)
        return;
    // The server undoes what a lost connection leaves: the rollback is done.
    if (CausaStatusFirebird(st, true) == CausaErroBanco::ConexaoPerdida) {
        m_anexo->perdida = true;
        return;
    }
    m_anexo->falha(st);
}

// ---------------------------------------------------------------------------

GuardaTransacao::GuardaTransacao(BancoFirebird banco, Espera espera) : m_banco(std::move(banco))
{
    // An outer guard starts the transaction, with the save time-out when asked for Gravacao. A
    // nested guard sets a savepoint whose name comes from a counter on the attachment, so nested
    // names never clash.
    Anexo& a = *m_banco.anexo();
    if (!m_banco.emTransacao()) {
        m_banco.iniciaTransacao(espera == Gravacao ? a.esperaGravacao : 0);
        m_ativa = true;
    } else {
        m_ponto = "GUARDA_" + QByteArray::number(++a.pontos);
        a.imediato("SAVEPOINT " + m_ponto);
    }
    // Recorded so commit and rollback can tell whether the same transaction is still running.
    m_geracao = a.geracaoTransacao;
}

GuardaTransacao::~GuardaTransacao()
{
    try {
        // A guard left without commit undoes its work; after commit or rollback both flags are
        // cleared, so this does nothing.
        rollback();
    } catch (...) {
    }
}

bool GuardaTransacao::corrente() const
{
    const Anexo& a = *m_banco.anexo();
    // The transaction this guard joined or started still runs: the counter has not moved since the
    // guard was built.
    return a.tr && a.geracaoTransacao == m_geracao;
}

bool GuardaTransacao::ativa() const
{
    return m_ativa && corrente();
}

void GuardaTransacao::commit()
{
    // The flag is cleared first, so the destructor's rollback does nothing even if confirma
    // throws.
    if (m_ativa) {
        m_ativa = false;
        if (!corrente())
            throw ErroBanco(QStringLiteral("A transação terminou antes de ser confirmada"));
        m_banco.confirma();
    } else if (!m_ponto.isEmpty()) {
        // the work stays in the owner's transaction
        const QByteArray ponto = std::exchange(m_ponto, QByteArray());
        if (corrente())
            m_banco.anexo()->imediato("RELEASE SAVEPOINT " + ponto + " ONLY");
    }
}

void GuardaTransacao::rollback()
{
    if (m_ativa) {
        m_ativa = false;
        // Nothing to undo when the transaction has already ended by other means.
        if (corrente())
            m_banco.desfaz();
    } else if (!m_ponto.isEmpty()) {
        const QByteArray ponto = std::exchange(m_ponto, QByteArray());
        if (corrente()) {
            Anexo& a = *m_banco.anexo();
            // Undoes to the savepoint, then releases it, so the outer transaction keeps going
            // without it.
            a.imediato("ROLLBACK TO SAVEPOINT " + ponto);
            a.imediato("RELEASE SAVEPOINT " + ponto + " ONLY");
        }
    }
}

// ---------------------------------------------------------------------------
// Statements

namespace {

// An XSQLDA kept in a zero-filled byte vector sized with XSQLDA_LENGTH. At least one slot is
// always allocated; describe fills sqld.
struct Sqlda {
    std::vector<char> mem;
    XSQLDA* p() { return reinterpret_cast<XSQLDA*>(mem.data()); }
    void aloca(int n)
    {
        if (n < 1)
            n = 1;
        mem.assign(XSQLDA_LENGTH(n), 0);
        p()->version = SQLDA_VERSION1;
        p()->sqln = short(n);
    }
};

// 10 to the power n, for n scale digits: 2 gives 100.
constexpr std::int64_t potencia10(int n)
{
    std::int64_t r = 1;
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}

// Reads the integer by the column's type; memcpy is used because sqldata points into a QByteArray
// with no alignment promise. Any type other than short and long is read as 64 bits.
std::int64_t inteiroDe(const XSQLVAR& v)
{
    switch (v.sqltype & ~1) {
    case SQL_SHORT: {
        short s;
        std::memcpy(&s, v.sqldata, sizeof s);
        return s;
    }
    case SQL_LONG: {
        ISC_LONG l;
        std::memcpy(&l, v.sqldata, sizeof l);
        return l;
    }
    default: {
        ISC_INT64 i;
        std::memcpy(&i, v.sqldata, sizeof i);
        return i;
    }
    }
}

QDate dataDe(ISC_DATE d)
{
    // Days since 17 November 1858 (Julian day 2400001).
    return QDate::fromJulianDay(qint64(d) + 2400001);
}

ISC_DATE paraData(const QDate& d)
{
    // Inverse of dataDe: the date the code comment names maps to 0.
    return ISC_DATE(d.toJulianDay() - 2400001);
}

QTime horaDe(ISC_TIME t)
{
    // The engine counts time in ten-thousandths of a second and QTime in milliseconds; 10 s is
    // 100000 units, which becomes 10000 ms, and tenths of a millisecond are dropped.
    return QTime::fromMSecsSinceStartOfDay(int(t / 10));
}

ISC_TIME paraHora(const QTime& t)
{
    return ISC_TIME(t.msecsSinceStartOfDay()) * 10;
}

} // namespace

// A prepared statement: its handle, the attachment generation it was prepared in, the in and out
// descriptors, and their buffers. sqldata and sqlind point into bufSaida, indSaida, bufEntrada and
// indEntrada, so those vectors keep their size between describing and reading. It also holds the
// transaction the statement runs in.
struct Comando::Dados {
    BancoFirebird banco;
    Anexo* anexo = nullptr;
    isc_stmt_handle stmt = 0;
    quint64 geracao = 0;
    QString sql;
    QStringList posicionais;     // parameter name of each "?" (empty names: by position only)
    // The names in posicionais without repeats, ignoring case, first spelling kept.
    QStringList distintos;
    bool nomeados = true;
    int tipoComando = 0;          // isc_info_sql_stmt_*
    Sqlda entrada, saida;
    std::vector<QByteArray> bufSaida;
    std::vector<short> indSaida;
    QVariantList valores;         // by position
    std::vector<QByteArray> bufEntrada;
    std::vector<short> indEntrada;
    std::vector<ColunaFirebird> colunas;
    // the transaction the statement runs in
    isc_tr_handle propria = 0;
    // Points to anexo->tr or to propria, or is null when the statement holds no transaction.
    isc_tr_handle* tr = nullptr;
    // The owner's transaction generation at the time the statement joined it.
    quint64 geracaoTransacao = 0;
    bool cursorAberto = false;
    bool linhaUnica = false;      // a row given by execute2 (RETURNING, procedures)
    bool temLinha = false;

    // A handle is valid only for the attachment generation it was prepared in; after a reattach it
    // counts as stale.
    bool preparado() const { return stmt && anexo && anexo->db && geracao == anexo->geracao; }

    void libera()
    {
        fechaCursor();
        // A handle from an older attachment died with it and is only forgotten, never freed.
        if (stmt && anexo && anexo->db && geracao == anexo->geracao) {
            ISC_STATUS_ARRAY st{};
            isc_dsql_free_statement(st, &stmt, DSQL_drop);
        }
        stmt = 0;
    }

    void terminaPropria(bool confirma)
    {
        // Removed from proprias first, so a later solta no longer touches this field.
        if (anexo)
            anexo->proprias.erase(&propria);
        if (!propria)
            return;
        ISC_STATUS_ARRAY st{};
        if (anexo && anexo->db) {
            if (confirma) {
                // A failed commit is rolled back to release the handle, cleared, and reported
                // through falha.
                if (isc_commit_transaction(st, &propria)) {
                    ISC_STATUS_ARRAY st2{};
                    isc_rollback_transaction(st2, &propria);
                    propria = 0;
                    anexo->falha(st);
                }
            } else {
                isc_rollback_transaction(st, &propria);
            }
        }
        // Without a live attachment the handle is simply forgotten.
        propria = 0;
    }

    void fechaCursor()
    {
        // DSQL_close ends only the cursor; the statement stays prepared for the next execute.
        if (cursorAberto && preparado()) {
            ISC_STATUS_ARRAY st{};
            isc_dsql_free_statement(st, &stmt, DSQL_close);
        }
        cursorAberto = false;
        temLinha = false;
        linhaUnica = false;
        try {
            // The statement's own transaction is committed; errors are swallowed, since closing a
            // cursor must not throw.
            terminaPropria(true);
        } catch (...) {
        }
        tr = nullptr;
    }

    // The transaction to run in: the owner's, or one of the statement's own.
    void escolheTransacao()
    {
        // Joins the owner's transaction and notes its generation.
        if (anexo->tr) {
            tr = &anexo->tr;
            geracaoTransacao = anexo->geracaoTransacao;
        } else {
            // Otherwise starts a transaction of its own and registers it, so solta can end it when
            // the attachment goes.
            anexo->iniciaTransacao(&propria);
            anexo->proprias.insert(&propria);
            tr = &propria;
        }
    }

    QString textoColuna(const XSQLVAR& v, int tamanho) const
    {
        const int tipo = v.sqltype & ~1;
        // VARYING data starts with a two-byte length.
        if (tipo == SQL_VARYING) {
            short n;
            std::memcpy(&n, v.sqldata, sizeof n);
            return QString::fromUtf8(v.sqldata + 2, n);
        }
        // CHAR arrives blank-padded to its byte length. With CHAR(3) under UTF-8, sqllen is 12, so
        // "ab" comes as "ab" plus ten blanks and is cut back to "ab ".
        int n = v.sqllen;
        QString s = QString::fromUtf8(v.sqldata, n);
        CortaPreenchimentoChar(s, tamanho);
        return s;
    }

    QByteArray leBlob(const ISC_QUAD& id) const
    {
        ISC_STATUS_ARRAY st{};
        isc_blob_handle blob = 0;
        ISC_QUAD q = id;
        // The blob is opened in the statement's transaction, so the statement must still hold one.
        if (isc_open_blob2(st, &anexo->db, tr, &blob, &q, 0, nullptr))
            anexo->falha(st);
        QByteArray r;
        char buf[16384];
        for (;;) {
            unsigned short lidos = 0;
            const ISC_STATUS s = isc_get_segment(st, &blob, &lidos, sizeof buf, buf);
            // isc_segment means only part of a segment fit in the buffer; that part is kept and
            // reading goes on.
            if (s == 0 || s == isc_segment) {
                r.append(buf, lidos);
                continue;
            }
            if (s == isc_segstr_eof)
                break;
            ISC_STATUS_ARRAY st2{};
            isc_close_blob(st2, &blob);
            // Any other status closes the blob and throws through falha.
            anexo->falha(st);
        }
        isc_close_blob(st, &blob);
        return r;
    }

    ISC_QUAD criaBlob(const QByteArray& bytes)
    {
        ISC_STATUS_ARRAY st{};
        isc_blob_handle blob = 0;
        ISC_QUAD id{};
        // Created in the statement's transaction; an empty array gives an empty blob.
        if (isc_create_blob2(st, &anexo->db, tr, &blob, &id, 0, nullptr))
            anexo->falha(st);
        for (qsizetype i = 0; i < bytes.size(); i += 32000) {
            const auto n = static_cast<unsigned short>(std::min<qsizetype>(32000, bytes.size() - i));
            // Written in pieces of at most 32000 bytes; a failed write cancels the blob before
            // throwing.
            if (isc_put_segment(st, &blob, n, bytes.constData() + i)) {
                ISC_STATUS_ARRAY st2{};
                isc_cancel_blob(st2, &blob);
                anexo->falha(st);
            }
        }
        if (isc_close_blob(st, &blob))
            anexo->falha(st);
        return id;
    }

    void montaEntrada();
};

namespace {

QString textoParaMotor(const QVariant& v)
{
    // Dates and times use ISO formats. Doubles use 17 significant digits, so the number reads back
    // the same. A Dinheiro uses '.' as its decimal point.
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("hh:mm:ss.zzz"));
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(v.toDouble(), 'g', 17);
    default:
        if (v.metaType() == QMetaType::fromType<Dinheiro>())
            return v.value<Dinheiro>().textoCurto(u'.');
        return v.toString();
    }
}

std::optional<QDateTime> dataHoraDe(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().startOfDay();
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QString: {
        const QString s = v.toString().trimmed();
        // Formats are tried in order and the first valid one wins; a date alone starts at
        // midnight. Text that fits none gives no value.
        for (const char* f : {"dd/MM/yyyy hh:mm:ss", "dd/MM/yyyy", "yyyy-MM-dd hh:mm:ss", "yyyy-MM-ddThh:mm:ss",
                              "yyyy-MM-dd"}) {
            const QDateTime d = QDateTime::fromString(s, QLatin1String(f));
            if (d.isValid())
                return d;
        }
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

} // namespace

void Comando::Dados::montaEntrada()
{
    // One buffer per input parameter, taken by position from valores; a missing value counts as
    // null. sqltype, sqllen and sqlscale are rewritten to describe the buffer actually filled, and
    // the engine converts it to the parameter's declared type.
    XSQLDA* da = entrada.p();
    const int n = da->sqld;
    bufEntrada.assign(size_t(n), QByteArray());
    indEntrada.assign(size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        XSQLVAR& v = da->sqlvar[i];
        const QVariant valor = i < valores.size() ? valores[i] : QVariant();
        const int alvo = v.sqltype & ~1;
        const int escalaAlvo = v.sqlscale;
        v.sqlind = &indEntrada[size_t(i)];
        QByteArray& buf = bufEntrada[size_t(i)];
        // Null: indicator -1, with a zeroed buffer of at least 10 bytes behind sqldata.
        if (valor.isNull() || !valor.isValid()) {
            indEntrada[size_t(i)] = -1;
            v.sqltype = short(alvo | 1);
            buf.fill('\0', std::max<int>(v.sqllen, 8) + 2);
            v.sqldata = buf.data();
            continue;
        }
        // Sends the value as SQL_TEXT with no scale; an empty text gets one zero byte so sqldata
        // is never empty, while sqllen stays 0.
        auto comoTexto = [&](const QString& s) {
            buf = s.toUtf8();
            if (buf.size() > 32767)
                buf.truncate(32767);
            v.sqltype = SQL_TEXT | 1;
            v.sqllen = short(buf.size());
            v.sqlscale = 0;
            v.sqlsubtype = 0;
            if (buf.isEmpty())
                buf.resize(1), buf[0] = 0;
            v.sqldata = buf.data();
        };
        // Sent as INT64 with the target's scale, so the engine rescales it into a short or long.
        auto comoInt64 = [&](std::int64_t x, short escala) {
            buf.resize(8);
            std::memcpy(buf.data(), &x, 8);
            v.sqltype = SQL_INT64 | 1;
            v.sqllen = 8;
            v.sqlscale = escala;
            v.sqldata = buf.data();
        };
        switch (alvo) {
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64: {
            // decimais is the parameter's positive decimal count. For a NUMERIC(15,2), sqlscale is
            // -2 and decimais 2, so the integer 5 goes as 500 at scale -2, meaning 5.00.
            const int decimais = -escalaAlvo;
            const int t = valor.typeId();
            if (valor.metaType() == QMetaType::fromType<Dinheiro>()) {
                comoInt64(valor.value<Dinheiro>().escalado(decimais), short(escalaAlvo));
            } else if (t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::UInt
                       || t == QMetaType::Short || t == QMetaType::ULongLong || t == QMetaType::Bool) {
                comoInt64(valor.toLongLong() * potencia10(decimais), short(escalaAlvo));
            } else if (t == QMetaType::Double || t == QMetaType::Float) {
                // A double goes through Dinheiro::DeDouble when the scale fits its precision;
                // otherwise it is multiplied by 10^decimais and rounded to the nearest integer
                // with llround.
                if (decimais <= Dinheiro::Escala) {
                    const auto d = Dinheiro::DeDouble(valor.toDouble());
                    if (d) {
                        comoInt64(d->escalado(decimais), short(escalaAlvo));
                        break;
                    }
                }
                buf.resize(8);
                const double x = valor.toDouble() * double(potencia10(decimais));
                comoInt64(std::llround(x), short(escalaAlvo));
            } else {
                // An integer text is scaled like an integer; a decimal text is read through
                // Dinheiro::DeTexto for scaled targets; anything else is passed on as text.
                const QString s = valor.toString().trimmed();
                bool ok = false;
                const qlonglong x = s.toLongLong(&ok);
                if (ok) {
                    comoInt64(x * potencia10(decimais), short(escalaAlvo));
                } else if (decimais > 0 && decimais <= Dinheiro::Escala && Dinheiro::DeTexto(s)) {
                    comoInt64(Dinheiro::DeTexto(s)->escalado(decimais), short(escalaAlvo));
                } else {
                    comoTexto(s);   // the engine converts it or says why not
                }
            }
            break;
        }
        case SQL_FLOAT:
        case SQL_DOUBLE: {
            const int t = valor.typeId();
            // A text aimed at a float column is left to the engine to parse.
            if (t == QMetaType::QString) {
                comoTexto(valor.toString().trimmed());
                break;
            }
            const double x = valor.toDouble();
            buf.resize(8);
            std::memcpy(buf.data(), &x, 8);
            v.sqltype = SQL_DOUBLE | 1;
            v.sqllen = 8;
            v.sqlscale = 0;
            v.sqldata = buf.data();
            break;
        }
        case SQL_TYPE_DATE:
        case SQL_TIMESTAMP:
        case SQL_TYPE_TIME: {
            // A QTime aimed at a TIME column is packed directly; other values are read through
            // dataHoraDe, and values it cannot read go as text.
            if (alvo == SQL_TYPE_TIME && valor.typeId() == QMetaType::QTime) {
                const ISC_TIME h = paraHora(valor.toTime());
                buf.resize(sizeof h);
                std::memcpy(buf.data(), &h, sizeof h);
                v.sqltype = SQL_TYPE_TIME | 1;
                v.sqllen = sizeof h;
                v.sqldata = buf.data();
                break;
            }
            const auto d = dataHoraDe(valor);
            if (!d || !d->isValid()) {
                comoTexto(textoParaMotor(valor));
                break;
            }
            if (alvo == SQL_TYPE_DATE) {
                const ISC_DATE x = paraData(d->date());
                buf.resize(sizeof x);
                std::memcpy(buf.data(), &x, sizeof x);
                v.sqltype = SQL_TYPE_DATE | 1;
                v.sqllen = sizeof x;
            } else if (alvo == SQL_TYPE_TIME) {
                const ISC_TIME x = paraHora(d->time());
                buf.resize(sizeof x);
                std::memcpy(buf.data(), &x, sizeof x);
                v.sqltype = SQL_TYPE_TIME | 1;
                v.sqllen = sizeof x;
            } else {
                // A timestamp packs the date and the time of day into one struct.
                ISC_TIMESTAMP x{paraData(d->date()), paraHora(d->time())};
                buf.resize(sizeof x);
                std::memcpy(buf.data(), &x, sizeof x);
                v.sqltype = SQL_TIMESTAMP | 1;
                v.sqllen = sizeof x;
            }
            v.sqldata = buf.data();
            break;
        }
        case SQL_BOOLEAN: {
            if (valor.typeId() == QMetaType::QString) {
                comoTexto(valor.toString());
                break;
            }
            buf.resize(1);
            buf[0] = valor.toBool() ? 1 : 0;
            v.sqltype = SQL_BOOLEAN | 1;
            v.sqllen = 1;
            v.sqldata = buf.data();
            break;
        }
        case SQL_BLOB: {
            // Bytes go into the blob as they are; any other value goes as its engine text in
            // UTF-8. The blob is created in the statement's transaction, which is why executa
            // chooses the transaction before building the input.
            const QByteArray bytes = valor.typeId() == QMetaType::QByteArray ? valor.toByteArray()
                                                                               : textoParaMotor(valor).toUtf8();
            const ISC_QUAD id = criaBlob(bytes);
            buf.resize(sizeof id);
            std::memcpy(buf.data(), &id, sizeof id);
            v.sqltype = SQL_BLOB | 1;
            v.sqldata = buf.data();
            break;
        }
        case SQL_NULL:
            // a parameter whose type the statement does not fix (":P IS NULL")
            buf.fill('\0', 8);
            // An eight-byte zero buffer, marked nullable; only the value's presence is sent.
            v.sqltype = SQL_NULL | 1;
            v.sqldata = buf.data();
            break;
        default:
            // Any other parameter type receives the value's engine text.
            comoTexto(textoParaMotor(valor));
            break;
        }
    }
}

Comando::Comando(BancoFirebird banco) : d(std::make_unique<Dados>())
{
    // The BancoFirebird copy keeps the shared Anexo alive for as long as the statement exists.
    d->banco = std::move(banco);
    d->anexo = d->banco.anexo();
}

Comando::~Comando()
{
    try {
        // Errors are swallowed because the destructor must not throw.
        d->libera();
    } catch (...) {
    }
}

void Comando::prepara(const QString& sql, bool nomeados)
{
    // Any earlier statement and its cursor are released first.
    d->libera();
    d->sql = sql;
    d->nomeados = nomeados;
    d->posicionais.clear();
    QString texto = sql;
    // With nomeados false the text is sent as it is and no names are kept, so vincula by name
    // always throws and binding is by position only.
    if (nomeados) {
        texto = ParaPosicional(sql, &d->posicionais);
        d->distintos.clear();
        for (const QString& n : std::as_const(d->posicionais))
            if (!d->distintos.contains(n, Qt::CaseInsensitive))
                d->distintos.append(n);
    } else {
        d->distintos.clear();
    }
    // May attach here, or throw when a loss cut the owner's transaction.
    d->anexo->abreSobDemanda();
    ISC_STATUS_ARRAY st{};
    // Preparing needs a transaction: the owner's or a short one, started
    // first (a connection lost meanwhile is made good there).
    isc_tr_handle curta = 0;
    isc_tr_handle* tr = &d->anexo->tr;
    if (!d->anexo->tr) {
        d->anexo->iniciaOuRetoma(&curta);
        tr = &curta;
    }
    // A short transaction started here is rolled back before the failure is thrown.
    if (isc_dsql_allocate_statement(st, &d->anexo->db, &d->stmt)) {
        if (curta) {
            ISC_STATUS_ARRAY st2{};
            isc_rollback_transaction(st2, &curta);
        }
        d->anexo->falha(st);
    }
    // Records which attachment this handle belongs to, for preparado.
    d->geracao = d->anexo->geracao;

    const QByteArray utf8 = texto.toUtf8();
    d->saida.aloca(20);
    // Prepared with SQL dialect 3, describing up to 20 columns in the first pass.
    const bool erro = isc_dsql_prepare(st, tr, &d->stmt, 0, utf8.constData(), 3, d->saida.p());
    // The short transaction is committed right after preparing, whatever the result.
    if (curta) {
        ISC_STATUS_ARRAY st2{};
        isc_commit_transaction(st2, &curta);
    }
    if (erro) {
        ISC_STATUS_ARRAY st2{};
        isc_dsql_free_statement(st2, &d->stmt, DSQL_drop);
        d->stmt = 0;
        d->anexo->falha(st);
    }
    // More columns than slots: the descriptor is enlarged to the exact count and described again.
    if (d->saida.p()->sqld > d->saida.p()->sqln) {
        d->saida.aloca(d->saida.p()->sqld);
        if (isc_dsql_describe(st, &d->stmt, 1, d->saida.p()))
            d->anexo->falha(st);
    }
    d->entrada.aloca(20);
    if (isc_dsql_describe_bind(st, &d->stmt, 1, d->entrada.p()))
        d->anexo->falha(st);
    // The same two-pass sizing for the input parameters.
    if (d->entrada.p()->sqld > d->entrada.p()->sqln) {
        d->entrada.aloca(d->entrada.p()->sqld);
        if (isc_dsql_describe_bind(st, &d->stmt, 1, d->entrada.p()))
            d->anexo->falha(st);
    }
    // statement type
    char item = isc_info_sql_stmt_type;
    char info[16] = {};
    if (isc_dsql_sql_info(st, &d->stmt, 1, &item, sizeof info, info))
        d->anexo->falha(st);
    d->tipoComando = 0;
    // The answer is the item byte, a two-byte length, then the value, read with isc_vax_integer.
    if (info[0] == isc_info_sql_stmt_type) {
        const short n = short(isc_vax_integer(info + 1, 2));
        d->tipoComando = int(isc_vax_integer(info + 3, n));
    }

    // Room for each column as the engine sends it, and its description.
    XSQLDA* out = d->saida.p();
    const int n = out->sqld;
    d->bufSaida.assign(size_t(n), QByteArray());
    d->indSaida.assign(size_t(n), 0);
    d->colunas.assign(size_t(n), ColunaFirebird());
    for (int i = 0; i < n; ++i) {
        XSQLVAR& v = out->sqlvar[i];
        ColunaFirebird& c = d->colunas[size_t(i)];
        c.tipo = v.sqltype & ~1;
        c.anulavel = v.sqltype & 1;
        c.subtipo = c.tipo == SQL_BLOB ? v.sqlsubtype : 0;
        // Stored as the positive decimal count; non-integer types get 0.
        c.escala = (c.tipo == SQL_SHORT || c.tipo == SQL_LONG || c.tipo == SQL_INT64) ? -v.sqlscale : 0;
        c.bytes = v.sqllen;
        if (c.tipo == SQL_TEXT || c.tipo == SQL_VARYING)
            c.tamanho = TamanhoEmCaracteres(v.sqllen);
        c.nome = QString::fromUtf8(v.aliasname, v.aliasname_length);
        c.tabela = QString::fromUtf8(v.relname, v.relname_length);
        // The source column name is kept only for columns that come from a table.
        c.origem = c.tabela.isEmpty() ? QString() : QString::fromUtf8(v.sqlname, v.sqlname_length);
        // VARYING buffers need two extra bytes for the length prefix; a buffer is never empty.
        const int bytes = v.sqllen + (c.tipo == SQL_VARYING ? 2 : 0);
        d->bufSaida[size_t(i)].fill('\0', bytes > 0 ? bytes : 1);
        v.sqldata = d->bufSaida[size_t(i)].data();
        v.sqlind = &d->indSaida[size_t(i)];
    }
    // One null value per input parameter until bound.
    d->valores = QVariantList(d->entrada.p()->sqld);
}

BancoFirebird Comando::banco() const { return d->banco; }

const QStringList& Comando::nomesParametros() const { return d->distintos; }

void Comando::vincula(const QString& nome, const QVariant& valor)
{
    // Every position using the name, ignoring case, gets the value; an unknown name throws.
    bool achou = false;
    for (int i = 0; i < d->posicionais.size() && i < d->valores.size(); ++i)
        if (d->posicionais[i].compare(nome, Qt::CaseInsensitive) == 0) {
            d->valores[i] = valor;
            achou = true;
        }
    if (!achou)
        throw ErroBanco(QStringLiteral("Parâmetro '%1' não encontrado").arg(nome));
}

void Comando::vincula(int posicao, const QVariant& valor)
{
    // Positions count from 0 over the input parameters.
    if (posicao < 0 || posicao >= d->valores.size())
        throw ErroBanco(QStringLiteral("Parâmetro %1 fora do intervalo").arg(posicao));
    d->valores[posicao] = valor;
}

void Comando::vinculaTodos(const std::function<QVariant(const QString&)>& valorDe)
{
    // valorDe is called once per position, so a repeated name is asked for again.
    for (int i = 0; i < d->posicionais.size() && i < d->valores.size(); ++i)
        d->valores[i] = valorDe(d->posicionais[i]);
}

bool Comando::ehSelecao() const
{
    // Only these two kinds open a cursor; every other kind runs to completion in executa.
    return d->tipoComando == isc_info_sql_stmt_select || d->tipoComando == isc_info_sql_stmt_select_for_upd;
}

int Comando::executa()
{
    if (!d->stmt)
        throw ErroBanco(QStringLiteral("Comando não preparado"));
    // After a lost connection: connects again first (outside a transaction;
    // inside one the loss cut, that is the error).
    if (d->anexo->perdida)
        d->anexo->abreSobDemanda();
    for (bool retomada = false;;) {
        // After a reattach the statement is prepared again, and the bound values are restored when
        // the parameter count is unchanged.
        if (!d->preparado()) {
            // the attachment was renewed: prepared again, with the values bound
            const QVariantList valores = d->valores;
            prepara(d->sql, d->nomeados);
            if (valores.size() == d->valores.size())
                d->valores = valores;
        }
        // Closes any previous cursor, which also commits its own transaction.
        d->fechaCursor();
        try {
            // Chooses the transaction before building the input, because blob parameters are
            // created in it. A loss met here is repaired once and the loop tries again.
            d->escolheTransacao();
            break;
        } catch (const ErroBanco& e) {
            // a loss met before the statement ran: connected again once
            if (retomada || !d->anexo->podeRetomar(e))
                throw;
            retomada = true;
            d->anexo->abreSobDemanda();
        }
    }
    ISC_STATUS_ARRAY st{};
    try {
        d->montaEntrada();
        // No input descriptor is passed when the statement has no parameters.
        XSQLDA* in = d->entrada.p()->sqld > 0 ? d->entrada.p() : nullptr;
        const bool selecao = ehSelecao();
        // A statement that is not a select but has output columns (RETURNING, procedures) gives at
        // most one row through execute2; status 100 means no row.
        const bool umaLinha = !selecao && d->saida.p()->sqld > 0;
        // A statement of its own waits for a held row with no time-out.
        const Anexo::Espera espera{d->tr == &d->anexo->tr ? d->anexo->esperaTr : 0, std::chrono::steady_clock::now()};
        if (umaLinha) {
            const ISC_STATUS r = isc_dsql_execute2(st, d->tr, &d->stmt, 1, in, d->saida.p());
            if (r && r != 100)
                d->anexo->falha(st, espera);
            d->linhaUnica = true;
            d->temLinha = r == 0;
        } else {
            if (isc_dsql_execute(st, d->tr, &d->stmt, 1, in))
                d->anexo->falha(st, espera);
        }
        // A select leaves the cursor open in its transaction; a transaction of its own stays open
        // until the cursor closes.
        if (selecao) {
            d->cursorAberto = true;
            return 0;
        }
    } catch (...) {
        d->cursorAberto = false;
        d->terminaPropria(false);
        d->tr = nullptr;
        throw;
    }

    int afetadas = 0;
    const int t = d->tipoComando;
    // Sums the insert, update and delete counts from the records info. After a three-byte header
    // come items of code, two-byte length and value until isc_info_end; select counts are skipped.
    // An update count of 3 gives 3.
    if (t == isc_info_sql_stmt_insert || t == isc_info_sql_stmt_update || t == isc_info_sql_stmt_delete) {
        char item = isc_info_sql_records;
        char buf[64] = {};
        // When the info call fails, the count stays 0.
        if (!isc_dsql_sql_info(st, &d->stmt, 1, &item, sizeof buf, buf) && buf[0] == isc_info_sql_records) {
            const char* p = buf + 3;
            while (*p != isc_info_end) {
                const char c = *p++;
                const short n = short(isc_vax_integer(p, 2));
                p += 2;
                const long v = isc_vax_integer(p, n);
                p += n;
                if (c == isc_info_req_insert_count || c == isc_info_req_update_count
                    || c == isc_info_req_delete_count)
                    afetadas += int(v);
            }
        }
    }
    // Committed now; the returned row has already been copied into the output buffers.
    if (d->propria) {
        // a statement of its own: committed now (the returned row stays readable)
        d->terminaPropria(true);
    }
    // Kept for a single row, so that row can still be read after execute.
    if (!d->linhaUnica)
        d->tr = nullptr;
    return afetadas;
}

bool Comando::proxima()
{
    // execute2's row is handed out once; the next call returns false and clears the mode.
    if (d->linhaUnica) {
        // the one row of execute2: given once
        const bool r = d->temLinha;
        d->temLinha = false;
        if (!r)
            d->linhaUnica = false;
        else
            return true;
        return false;
    }
    if (!d->cursorAberto)
        return false;
    ISC_STATUS_ARRAY st{};
    // 0 means a row was fetched into the output buffers; 100 means the end, which closes the
    // cursor and commits its own transaction.
    const ISC_STATUS r = isc_dsql_fetch(st, &d->stmt, 1, d->saida.p());
    if (r == 0)
        return true;
    if (r == 100) {
        d->fechaCursor();
        return false;
    }
    // A cursor of its own waits for a held row with no time-out.
    const Anexo::Espera espera{d->tr == &d->anexo->tr ? d->anexo->esperaTr : 0, std::nullopt};
    // On a fetch failure the statement's own transaction is rolled back before falha throws.
    d->cursorAberto = false;
    d->terminaPropria(false);
    d->tr = nullptr;
    d->anexo->falha(st, espera);
}

void Comando::fecha() { d->fechaCursor(); }

int Comando::colunas() const { return int(d->colunas.size()); }
const ColunaFirebird& Comando::coluna(int i) const { return d->colunas[size_t(i)]; }

int Comando::indice(const QString& nome) const
{
    // The first column whose alias matches, ignoring case; -1 when none does.
    for (size_t i = 0; i < d->colunas.size(); ++i)
        if (d->colunas[i].nome.compare(nome, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

bool Comando::nulo(int i) const
{
    const XSQLVAR& v = d->saida.p()->sqlvar[i];
    // Only a nullable column can be null, signalled by a negative indicator.
    return (v.sqltype & 1) && *v.sqlind < 0;
}

QVariant Comando::valor(int i) const
{
    if (nulo(i))
        return QVariant();
    const XSQLVAR& v = d->saida.p()->sqlvar[i];
    const ColunaFirebird& c = d->colunas[size_t(i)];
    switch (c.tipo) {
    case SQL_TEXT:
    case SQL_VARYING:
        // Text is read up to the column's size in characters, with the padding beyond it removed.
        return d->textoColuna(v, c.tamanho);
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        const std::int64_t x = inteiroDe(v);
        if (c.escala == 0)
            return c.tipo == SQL_INT64 ? QVariant(qlonglong(x)) : QVariant(int(x));
        if (c.dinheiro())
            return QVariant::fromValue(Dinheiro::DeEscalado(x, c.escala));
        // Scales beyond what Dinheiro holds give the integer divided by 10^escala as a double.
        return double(x) / double(potencia10(c.escala));
    }
    case SQL_FLOAT: {
        float f;
        std::memcpy(&f, v.sqldata, sizeof f);
        return double(f);
    }
    case SQL_DOUBLE: {
        double x;
        std::memcpy(&x, v.sqldata, sizeof x);
        return x;
    }
    case SQL_TYPE_DATE: {
        ISC_DATE x;
        std::memcpy(&x, v.sqldata, sizeof x);
        return dataDe(x);
    }
    case SQL_TYPE_TIME: {
        ISC_TIME x;
        std::memcpy(&x, v.sqldata, sizeof x);
        return horaDe(x);
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP x;
        std::memcpy(&x, v.sqldata, sizeof x);
        return QDateTime(dataDe(x.timestamp_date), horaDe(x.timestamp_time));
    }
    case SQL_BOOLEAN:
        return bool(v.sqldata[0]);
    case SQL_BLOB: {
        ISC_QUAD id;
        std::memcpy(&id, v.sqldata, sizeof id);
        // A blob is read again from the database on every call, in the statement's transaction.
        const QByteArray bytes = d->leBlob(id);
        if (c.subtipo == 1)
            return QString::fromUtf8(bytes);
        return bytes;
    }
    default:
        return QVariant();
    }
}

Dinheiro Comando::dinheiro(int i) const
{
    if (nulo(i))
        return Dinheiro();
    const ColunaFirebird& c = d->colunas[size_t(i)];
    // Scaled integers become a Dinheiro exactly, without passing through a double.
    if (c.tipo == SQL_SHORT || c.tipo == SQL_LONG || c.tipo == SQL_INT64)
        return Dinheiro::DeEscalado(inteiroDe(d->saida.p()->sqlvar[i]), c.escala);
    const auto r = Dinheiro::DeVariant(valor(i));
    if (!r)
        throw ErroConversao(QStringLiteral("'%1' não é um valor monetário válido").arg(valor(i).toString()));
    return *r;
}

// ---------------------------------------------------------------------------

namespace {
void vinculaMapa(Comando& c, const QVariantMap& parametros)
{
    // Every parameter name is bound: a name absent from the map binds null, and when keys differ
    // only in case, the last one in map order wins.
    for (const QString& nome : c.nomesParametros()) {
        QVariant v;
        for (auto it = parametros.begin(); it != parametros.end(); ++it)
            if (it.key().compare(nome, Qt::CaseInsensitive) == 0)
                v = it.value();
        c.vincula(nome, v);
    }
}
} // namespace

int ExecutaFirebird(BancoFirebird banco, const QString& sql, const QVariantMap& parametros)
{
    // A one-off statement: prepared, bound from the map, executed, and freed when c goes out of
    // scope.
    Comando c(std::move(banco));
    c.prepara(sql);
    vinculaMapa(c, parametros);
    return c.executa();
}

QVariantMap ExecutaRetornando(BancoFirebird banco, const QString& sql, const QVariantMap& parametros)
{
    Comando c(std::move(banco));
    c.prepara(sql);
    vinculaMapa(c, parametros);
    c.executa();
    QVariantMap r;
    // Only the first row is read, keyed by column alias; no row gives an empty map, and a repeated
    // alias keeps its last value.
    if (c.proxima())
        for (int i = 0; i < c.colunas(); ++i)
            r.insert(c.coluna(i).nome, c.valor(i));
    c.fecha();
    return r;
}

} // namespace vivez
