#pragma once
// A fresh empty Firebird database in a temporary folder for the tests of the
// query layer. Embedded by default; through the server named by
// VIVEZ_TEST_SERVIDOR when it is set ("localhost": connection "localhost:path").
#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <ibase.h>

#include "data/Conexao.h"

namespace vivez::teste {

inline QString servidorDeTeste() { return qEnvironmentVariable("VIVEZ_TEST_SERVIDOR"); }

// Connection string of a database file, through the test server when there is one.
inline QString caminhoConexao(const QString& arquivo)
{
    const QString s = servidorDeTeste();
    return s.isEmpty() ? arquivo : s + ':' + arquivo;
}

// Creates the database file; returns the engine's error text, empty on success.
inline QString criaBancoVazio(const QString& arquivo)
{
    QByteArray sql = "CREATE DATABASE '" + caminhoConexao(arquivo).toLocal8Bit() + "'";
    if (!servidorDeTeste().isEmpty()) {
        QByteArray senha = SenhaBanco().toUtf8();
        senha.replace("'", "''");
        sql += " USER 'USRVURN8' PASSWORD '" + senha + "'";
    } else {
        sql += " USER 'SYSDBA'";
    }
    sql += " PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1252";
    ISC_STATUS_ARRAY st{};
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    if (isc_dsql_execute_immediate(st, &db, &tr, 0, sql.constData(), 3, nullptr)) {
        char buf[512];
        const ISC_STATUS* p = st;
        QString erro;
        while (fb_interpret(buf, sizeof buf, &p))
            erro += QString::fromLocal8Bit(buf) + ' ';
        return erro.isEmpty() ? QStringLiteral("erro ao criar o banco") : erro;
    }
    isc_detach_database(st, &db);
    return {};
}

// A temporary folder holding one empty database, with a connection to it.
class BancoVazio {
public:
    BancoVazio()
    {
        m_dir.setAutoRemove(true);
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                | QFileDevice::ExeOther | QFileDevice::WriteOther);
        m_arquivo = m_dir.filePath(QStringLiteral("TESTE.FDB"));
        m_erro = criaBancoVazio(m_arquivo);
    }
    QString erro() const { return m_erro; }
    QString arquivo() const { return m_arquivo; }
    QString caminho() const { return caminhoConexao(m_arquivo); }
    QString pasta() const { return m_dir.path(); }

    // Runs each statement on a connection of its own (DDL and seed rows).
    void executa(const QStringList& comandos) const
    {
        Conexao c(QStringLiteral("ddl"));
        c.setDatabaseName(caminho());
        for (const QString& s : comandos)
            c.Executa(s);
    }

private:
    QTemporaryDir m_dir;
    QString m_arquivo;
    QString m_erro;
};

} // namespace vivez::teste
