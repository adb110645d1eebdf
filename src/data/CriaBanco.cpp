/*
 * Builds a new database file from SQL script files. ScriptsDe collects the script paths from a
 * named subfolder of PastaScripts and then from the shared "comum" folder. DivideScript cuts each
 * script's text into statements, and CriaBancoDados creates the file and runs those statements in
 * order. Row-changing statements build up in one open transaction, while any other statement or an
 * explicit COMMIT commits what is pending, so later definitions see earlier ones. After the
 * existence check, a failure removes the partly made file and is rethrown as ErroCriaBanco.
 * DefineGravacaoSincrona uses the same connection setup to change the write mode of an existing
 * file.
 */
#include "data/CriaBanco.h"

#include "data/Conexao.h"
#include "platform/Firebird.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <optional>

namespace vivez {

namespace {

// The database of `caminho` on the access layer, as the program's connections
// reach it (connection string, credentials, character set).
BancoFirebird bancoDe(const QString& caminho, std::optional<bool> gravacaoSincrona)
{
    BancoFirebird db;
    db.setDatabaseName(caminho);
    DefineCredenciais(db);
    // An empty optional leaves the write mode as the connection has it; both callers in this file
    // pass a plain bool, so a value is always set.
    if (gravacaoSincrona)
        db.setGravacaoSincrona(*gravacaoSincrona);
    return db;
}

// Statements that change rows share the script's transaction; every other
// one (data definition, grants, blocks) is committed at once, so that later
// statements see the objects it made.
bool alteraLinhas(const QString& sql)
{
    static const QStringList dml = {"INSERT", "UPDATE", "DELETE", "MERGE", "UPDATE OR INSERT"};
    // Only the opening characters are upper-cased and compared, so "update t set x = 1" becomes
    // "UPDATE T SET X =" and matches "UPDATE " with its space.
    const QString inicio = sql.left(16).toUpper();
    // The keyword must be followed by a space or a line feed, so a longer word that merely begins
    // with a keyword does not count as a row change.
    for (const QString& p : dml)
        if (inicio.startsWith(p + QLatin1Char(' ')) || inicio.startsWith(p + QLatin1Char('\n')))
            return true;
    return false;
}

bool ignoravel(const QString& sql)
{
    // simplified() collapses runs of white space, so "set   sql dialect 3" still matches; these
    // settings are skipped rather than sent to the engine.
    const QString s = sql.simplified().toUpper();
    return s.startsWith(QLatin1String("SET SQL DIALECT")) || s.startsWith(QLatin1String("SET NAMES")) ||
           s.startsWith(QLatin1String("SET AUTODDL"));
}

}  // namespace

QString PastaScripts()
{
    // applicationDirPath needs an application object. Without one, or when the folder beside the
    // executable has no "contabil" subfolder, the path compiled in as VIVEZ_SOURCE_DIR is used.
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

    // Ends the statement collected so far. Text that is blank after trimming (as between ";;") is
    // dropped, and a SET TERM line changes the terminator instead of being returned. For example,
    // "SET TERM ^ ;" closes at ";" as "SET TERM ^", so the terminator becomes "^"; a later "SET
    // TERM ; ^" closes at "^" and restores ";".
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
        // A quoted run is copied whole, so a terminator or comment mark inside it stays text; a
        // doubled quote as in 'it''s' is stepped over and the scan goes on. An unclosed quote runs
        // to the end of the text.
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
            // A line comment is skipped up to the line feed, which is then appended as ordinary
            // text.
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
    // Collects a last statement that has no terminator after it.
    fecha();
    return comandos;
}

void CriaBancoDados(const QString& caminho, const QStringList& scripts, bool gravacaoSincrona)
{
    // The existence check comes before the try, so the cleanup below never deletes a file that was
    // already there.
    if (QFileInfo::exists(caminho))
        throw ErroCriaBanco("O banco já existe: " + caminho.toStdString());
    try {
        BancoFirebird db = bancoDe(caminho, gravacaoSincrona);
        try {
            db.cria(QStringLiteral("WIN1252"), 8192);
        } catch (const ErroBanco& e) {
            throw ErroCriaBanco("Não foi possível criar o banco " + caminho.toStdString() + ": "
                                + e.mensagem().toStdString());
        }
        // The script's transaction: rows share it, every other statement
        // commits it (and what came before) at once.
        std::optional<GuardaTransacao> transacao;
        // Commits and drops the guard, so the next statement opens a new transaction; with none
        // open, as after two COMMITs in a row, it does nothing.
        const auto confirma = [&transacao] {
            if (transacao) {
                transacao->commit();
                transacao.reset();
            }
        };
        for (const QString& script : scripts) {
            QFile f(script);
            if (!f.open(QIODevice::ReadOnly))
                throw ErroCriaBanco("Não foi possível ler o script " + script.toStdString());
            const QStringList comandos = DivideScript(QString::fromUtf8(f.readAll()));
            for (const QString& sql : comandos) {
                if (ignoravel(sql))
                    continue;
                try {
                    // A script's own COMMIT is not sent to the engine; it commits the transaction
                    // pending at that point.
                    if (sql.compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0) {
                        confirma();
                        continue;
                    }
                    // The transaction is opened lazily before the first statement after each
                    // commit.
                    if (!transacao)
                        transacao.emplace(db);
                    Comando c(db);
                    c.prepara(sql, false);
                    c.executa();
                    c.fecha();
                    if (!alteraLinhas(sql))
                        confirma();
                } catch (const ErroBanco& e) {
                    // The message names the script file and the first 200 characters of the
                    // failing statement.
                    throw ErroCriaBanco(QFileInfo(script).fileName().toStdString() + ": " + e.mensagem().toStdString()
                                        + "\n" + sql.left(200).toStdString());
                }
            }
            // Commits the rows left pending at the script's end, so each script's rows are written
            // before the next script starts.
            try {
                confirma();
            } catch (const ErroBanco& e) {
                throw ErroCriaBanco(QFileInfo(script).fileName().toStdString() + ": " + e.mensagem().toStdString());
            }
        }
        db.close();
    } catch (const ErroBanco& e) {
        // Both handlers delete the file made so far. An ErroCriaBanco thrown above passes through
        // catch (...) unchanged.
        QFile::remove(caminho);
        throw ErroCriaBanco(e.mensagem().toStdString());
    } catch (...) {
        QFile::remove(caminho);
        throw;
    }
}

void DefineGravacaoSincrona(const QString& caminho, bool sincrona)
{
    try {
        // The write mode travels through bancoDe; the file is only opened and closed, and no
        // statement is run.
        BancoFirebird db = bancoDe(caminho, sincrona);
        db.open();
        db.close();
    } catch (const ErroBanco& e) {
        throw ErroCriaBanco("Não foi possível abrir o banco " + caminho.toStdString() + ": " + e.mensagem().toStdString());
    }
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
