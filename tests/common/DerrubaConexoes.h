#pragma once
// A lost connection on demand, for the tests of the server run: the test
// server ends the other attachments of a database as it would when stopped
// (the program then meets the loss at its next call). The embedded engine
// has no connection to lose: those tests are skipped there.
#include "common/BancoTeste.h"
#include "data/Conexao.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>
#include <ibase.h>

#include <string>

namespace vivez::teste {

// Lets the program's user end attachments of the database file (role
// RDB$ADMIN), on the embedded engine: call it while no server has the file open.
inline void PermiteDerrubar(const QString& caminho)
{
    BancoFirebird db;
    db.setDatabaseName(caminho);
    db.setUserName(QStringLiteral("SYSDBA"));
    try {
        db.open();
        ExecutaFirebird(db, QStringLiteral("GRANT RDB$ADMIN TO USRVURN8"));
        db.close();
    } catch (const ErroBanco& e) {
        ADD_FAILURE() << "GRANT RDB$ADMIN on " << caminho.toStdString() << ": " << e.mensagem().toStdString();
    }
}

// Ends every user attachment to the file but its own, through the test server.
inline void DerrubaConexoes(const QString& caminho)
{
    std::string dpb(1, char(isc_dpb_version1));
    const auto texto = [&dpb](char chave, const QByteArray& valor) {
        dpb += chave;
        dpb += char(valor.size());
        dpb.append(valor.constData(), size_t(valor.size()));
    };
    texto(isc_dpb_user_name, "USRVURN8");
    texto(isc_dpb_password, SenhaBanco().toUtf8());
    texto(isc_dpb_sql_role_name, "RDB$ADMIN");
    const QByteArray alvo = BancoTeste::conexao(caminho).toLocal8Bit();
    ISC_STATUS_ARRAY st{};
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    const char* sql = "DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                      "AND MON$SYSTEM_FLAG = 0";
    if (isc_attach_database(st, 0, alvo.constData(), &db, short(dpb.size()), dpb.data())
        || isc_start_transaction(st, &tr, 1, &db, 0, nullptr)
        || isc_dsql_execute_immediate(st, &db, &tr, 0, sql, 3, nullptr) || isc_commit_transaction(st, &tr))
        ADD_FAILURE() << "ending the attachments: " << TextoStatusFirebird(st).toStdString();
    if (tr)
        isc_rollback_transaction(st, &tr);
    if (db)
        isc_detach_database(st, &db);
}

} // namespace vivez::teste
