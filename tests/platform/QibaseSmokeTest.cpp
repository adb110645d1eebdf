/*
 * Creates a database file through the embedded engine's C API, detaches, then opens the same file
 * through Qt's QIBASE driver and runs one query, so both paths reach the same engine.
 */
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ibase.h>

// The embedded engine must be reachable through Qt's Firebird driver.
TEST(QibaseSmoke, EmbeddedEngineOpensAFreshDatabase)
{
    QTemporaryDir dir;
    const QByteArray path = dir.filePath("smoke.fdb").toLocal8Bit();
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    // CREATE DATABASE runs as one DSQL statement with empty handles, in dialect 3, and attaches
    // db, which is detached at once.
    const QByteArray sql = "CREATE DATABASE '" + path + "' USER 'SYSDBA' DEFAULT CHARACTER SET WIN1252";
    ASSERT_EQ(0, isc_dsql_execute_immediate(status, &db, &tr, 0, sql.constData(), 3, nullptr));
    isc_detach_database(status, &db);

    // The named connection "smoke" keeps this test apart from Qt's default connection.
    auto con = QSqlDatabase::addDatabase("QIBASE", "smoke");
    con.setDatabaseName(QString::fromLocal8Bit(path));
    con.setUserName("SYSDBA");
    ASSERT_TRUE(con.open());
    {
        QSqlQuery q(con);
        ASSERT_TRUE(q.exec("SELECT 1 FROM RDB$DATABASE"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(1, q.value(0).toInt());
    }
    con.close();
}
