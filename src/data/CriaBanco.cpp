#include "data/CriaBanco.h"

#include "platform/Firebird.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <ibase.h>

#include <string>

namespace vivez {

namespace {

QString mensagemFirebird(const ISC_STATUS* status)
{
    return TextoStatusFirebird(status);
}

bool falhou(const ISC_STATUS* status)
{
    return status[0] == 1 && status[1] != 0;
}

// One attachment of the embedded engine, with its current transaction.
class Sessao {
public:
    ~Sessao()
    {
        ISC_STATUS_ARRAY st{};
        if (tr_)
            isc_rollback_transaction(st, &tr_);
        if (db_)
            isc_detach_database(st, &db_);
    }

    void cria(const QByteArray& caminho)
    {
        ISC_STATUS_ARRAY st{};
        QByteArray literal = caminho;
        literal.replace('\'', "''");
        const QByteArray sql = "CREATE DATABASE '" + literal +
                               "' USER 'SYSDBA' PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1252";
        isc_tr_handle tr = 0;
        if (isc_dsql_execute_immediate(st, &db_, &tr, 0, sql.constData(), 3, nullptr))
            throw ErroCriaBanco("Não foi possível criar o banco " + caminho.toStdString() + ": " +
                                mensagemFirebird(st).toStdString());
        isc_detach_database(st, &db_);
        db_ = 0;
    }

    void conecta(const QByteArray& caminho, bool gravacaoSincrona)
    {
        std::string dpb;
        dpb += char(isc_dpb_version1);
        auto texto = [&dpb](char chave, const std::string& valor) {
            dpb += chave;
            dpb += char(valor.size());
            dpb += valor;
        };
        texto(isc_dpb_user_name, "SYSDBA");
        texto(isc_dpb_lc_ctype, "UTF8");
        dpb += char(isc_dpb_force_write);
        dpb += char(1);
        dpb += char(gravacaoSincrona ? 1 : 0);
        ISC_STATUS_ARRAY st{};
        if (isc_attach_database(st, 0, caminho.constData(), &db_, short(dpb.size()), dpb.data()))
            throw ErroCriaBanco("Não foi possível abrir o banco " + caminho.toStdString() + ": " +
                                mensagemFirebird(st).toStdString());
    }

    void executa(const QString& sql)
    {
        if (!tr_)
            inicia();
        ISC_STATUS_ARRAY st{};
        const QByteArray texto = sql.toUtf8();
        if (isc_dsql_execute_immediate(st, &db_, &tr_, 0, texto.constData(), 3, nullptr))
            throw std::runtime_error(mensagemFirebird(st).toStdString());
    }

    void confirma()
    {
        if (!tr_)
            return;
        ISC_STATUS_ARRAY st{};
        if (isc_commit_transaction(st, &tr_))
            throw std::runtime_error(mensagemFirebird(st).toStdString());
        tr_ = 0;
    }

    void desconecta()
    {
        confirma();
        ISC_STATUS_ARRAY st{};
        if (db_ && isc_detach_database(st, &db_))
            throw ErroCriaBanco(mensagemFirebird(st).toStdString());
        db_ = 0;
    }

private:
    void inicia()
    {
        ISC_STATUS_ARRAY st{};
        if (isc_start_transaction(st, &tr_, 1, &db_, 0, nullptr))
            throw std::runtime_error(mensagemFirebird(st).toStdString());
    }

    isc_db_handle db_ = 0;
    isc_tr_handle tr_ = 0;
};

// Statements that change rows share the script's transaction; every other
// one (data definition, grants, blocks) is committed at once, so that later
// statements see the objects it made.
bool alteraLinhas(const QString& sql)
{
    static const QStringList dml = {"INSERT", "UPDATE", "DELETE", "MERGE", "UPDATE OR INSERT"};
    const QString inicio = sql.left(16).toUpper();
    for (const QString& p : dml)
        if (inicio.startsWith(p + QLatin1Char(' ')) || inicio.startsWith(p + QLatin1Char('\n')))
            return true;
    return false;
}

bool ignoravel(const QString& sql)
{
    const QString s = sql.simplified().toUpper();
    return s.startsWith(QLatin1String("SET SQL DIALECT")) || s.startsWith(QLatin1String("SET NAMES")) ||
           s.startsWith(QLatin1String("SET AUTODDL"));
}

}  // namespace

QString PastaScripts()
{
    if (QCoreApplication::instance()) {
        const QString instalada = QCoreApplication::applicationDirPath() + QStringLiteral("/db");
        if (QFileInfo(instalada + QStringLiteral("/contabil")).isDir())
            return instalada;
    }
    return QStringLiteral(VIVEZ_SOURCE_DIR "/db");
}

QStringList ScriptsDe(const QString& subpasta)
{
    QStringList lista;
    for (const QString& pasta : {subpasta, QStringLiteral("comum")}) {
        const QDir dir(PastaScripts() + QLatin1Char('/') + pasta);
        if (!dir.exists())
            throw ErroCriaBanco("Pasta de scripts não encontrada: " + dir.path().toStdString());
        for (const QString& nome : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            lista << dir.filePath(nome);
    }
    return lista;
}

QStringList DivideScript(const QString& texto)
{
    QStringList comandos;
    QString terminador = QStringLiteral(";");
    QString atual;
    const int n = int(texto.size());
    int i = 0;

    auto fecha = [&]() {
        const QString sql = atual.trimmed();
        atual.clear();
        if (sql.isEmpty())
            return;
        static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)\\s*$"),
                                                QRegularExpression::CaseInsensitiveOption);
        const auto m = setTerm.match(sql);
        if (m.hasMatch())
            terminador = m.captured(1);
        else
            comandos << sql;
    };

    while (i < n) {
        const QChar c = texto[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Quoted text or identifier, doubled quote inside.
            int j = i + 1;
            while (j < n) {
                if (texto[j] == c) {
                    if (j + 1 < n && texto[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            atual += texto.mid(i, j - i + 1);
            i = j + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && texto[i + 1] == QLatin1Char('-')) {
            while (i < n && texto[i] != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && texto[i + 1] == QLatin1Char('*')) {
            const int fim = int(texto.indexOf(QLatin1String("*/"), i + 2));
            i = fim < 0 ? n : fim + 2;
            atual += QLatin1Char(' ');
        } else if (texto.mid(i, terminador.size()) == terminador) {
            i += int(terminador.size());
            fecha();
        } else {
            atual += c;
            ++i;
        }
    }
    fecha();
    return comandos;
}

void CriaBancoDados(const QString& caminho, const QStringList& scripts, bool gravacaoSincrona)
{
    if (QFileInfo::exists(caminho))
        throw ErroCriaBanco("O banco já existe: " + caminho.toStdString());
    const QByteArray arquivo = QFile::encodeName(caminho);
    try {
        Sessao sessao;
        sessao.cria(arquivo);
        sessao.conecta(arquivo, gravacaoSincrona);
        for (const QString& script : scripts) {
            QFile f(script);
            if (!f.open(QIODevice::ReadOnly))
                throw ErroCriaBanco("Não foi possível ler o script " + script.toStdString());
            const QStringList comandos = DivideScript(QString::fromUtf8(f.readAll()));
            for (const QString& sql : comandos) {
                if (ignoravel(sql))
                    continue;
                if (sql.compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0) {
                    sessao.confirma();
                    continue;
                }
                try {
                    sessao.executa(sql);
                    if (!alteraLinhas(sql))
                        sessao.confirma();
                } catch (const std::runtime_error& e) {
                    throw ErroCriaBanco(QFileInfo(script).fileName().toStdString() + ": " + e.what() +
                                        "\n" + sql.left(200).toStdString());
                }
            }
            sessao.confirma();
        }
        sessao.desconecta();
    } catch (...) {
        QFile::remove(caminho);
        throw;
    }
}

void DefineGravacaoSincrona(const QString& caminho, bool sincrona)
{
    Sessao sessao;
    sessao.conecta(QFile::encodeName(caminho), sincrona);
    sessao.desconecta();
}

void CriaBancoContabil(const QString& caminho, bool gravacaoSincrona)
{
    CriaBancoDados(caminho, ScriptsDe(QStringLiteral("contabil")), gravacaoSincrona);
}

void CriaBancoPCASP(const QString& caminho, bool gravacaoSincrona)
{
    CriaBancoDados(caminho, ScriptsDe(QStringLiteral("pcasp")), gravacaoSincrona);
}

}  // namespace vivez
