#pragma once
// Commands and selections a test runs on its database through the query layer.
#include "common/BancoTeste.h"
#include "data/Conexao.h"

#include <QLatin1Char>
#include <QStringList>
#include <gtest/gtest.h>

namespace vivez::teste {

// Runs the commands in order; a command the database refuses fails the test
// with the command and the database's message, and the rest are not run.
inline void executa(Conexao& con, const QStringList& comandos)
{
    for (const QString& c : comandos) {
        try {
            con.Executa(c);
        } catch (const ErroBanco& e) {
            FAIL() << c.toStdString() << "\n" << e.mensagem().toStdString();
        }
    }
}

// The rows of a select, columns joined by "|", NULL written as "<null>".
inline QStringList linhas(Conexao& con, const QString& sql)
{
    Consulta q(&con);
    q.setSQL(sql);
    q.Open();
    QStringList r;
    for (q.First(); !q.Eof(); q.Next()) {
        QStringList cols;
        for (int i = 0; i < q.FieldCount(); ++i)
            cols << (q.Fields(i).IsNull() ? QStringLiteral("<null>") : q.Fields(i).AsString());
        r << cols.join(QLatin1Char('|'));
    }
    return r;
}

// The same on a connection of their own to the database file `caminho`.
inline void executa(const QString& caminho, const QStringList& comandos)
{
    Conexao c(QStringLiteral("prepara"));
    c.setDatabaseName(BancoTeste::conexao(caminho));
    executa(c, comandos);
}
inline QStringList linhas(const QString& caminho, const QString& sql)
{
    Conexao c(QStringLiteral("le"));
    c.setDatabaseName(BancoTeste::conexao(caminho));
    return linhas(c, sql);
}

// On a handle of the access layer: commands with values bound in order to
// their "?" marks, and the first column of the first row of a select (a null
// QVariant when there is no row).
inline void executa(BancoFirebird db, const QString& sql, const QVariantList& valores = {})
{
    try {
        Comando q(db);
        q.prepara(sql, false);
        for (int i = 0; i < valores.size(); ++i)
            q.vincula(i, valores[i]);
        q.executa();
    } catch (const ErroBanco& e) {
        FAIL() << sql.toStdString() << "\n" << e.mensagem().toStdString();
    }
}
inline QVariant valor(BancoFirebird db, const QString& sql)
{
    try {
        Comando q(db);
        q.prepara(sql, false);
        q.executa();
        QVariant v;
        if (q.proxima())
            v = q.valor(0);
        q.fecha();
        return v;
    } catch (const ErroBanco& e) {
        return QVariant(QStringLiteral("<erro: %1>").arg(e.mensagem()));
    }
}

}  // namespace vivez::teste
