/*
 * Holds the shared empty template databases and the per-fixture copies. The first call to
 * Modelos::instancia builds a function-local static whose temporary folder holds the templates.
 * Each template is created once, on first request, by its CriaBanco function. Each BancoTeste
 * copies the accounting template into its own temporary folder when constructed, and the PCASP one
 * only when first asked. abre connects to one of those copies and records the connection so the
 * destructor can close it.
 */
#include "common/BancoTeste.h"

#include "data/Conexao.h"
#include "data/CriaBanco.h"

#include <QFile>


namespace vivez {

namespace {

// The empty databases of this test executable, made on first use.
class Modelos {
public:
    // Built on the first call and kept until the executable exits, so the templates are made once
    // for all tests.
    static Modelos& instancia()
    {
        static Modelos m;
        return m;
    }
    QString contabil() { return modelo(contabil_, "MODELO_VURN.FDB", CriaBancoContabil); }
    QString pcasp() { return modelo(pcasp_, "MODELO_TCE_PCASP.FDB", CriaBancoPCASP); }

private:
    // An empty `feito` means the template has not been made yet. The first request creates the
    // file and remembers its path, and later requests return that path.
    QString modelo(QString& feito, const char* nome, void (*cria)(const QString&, bool))
    {
        if (feito.isEmpty()) {
            const QString c = dir_.filePath(QLatin1String(nome));
            cria(c, false);
            feito = c;
        }
        return feito;
    }

    QTemporaryDir dir_;
    QString contabil_;
    QString pcasp_;
};

QString copia(const QString& modelo, const QString& destino)
{
    if (!QFile::copy(modelo, destino))
        throw std::runtime_error("cannot copy the test database to " + destino.toStdString());
    // Whatever the template's mode, the copy is made readable and writable by its owner.
    QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner);
    return destino;
}

}  // namespace

BancoTeste::BancoTeste()
{
    // Through a server the program's database user needs its password; say
    // so plainly rather than let every connection be refused.
    if (!servidor().isEmpty() && SenhaBanco().isEmpty())
        throw std::runtime_error("VIVEZ_TEST_SERVIDOR is set but the database password is not (VIVEZ_SENHA_BANCO, "
                                 "the password the server of scripts/fbserver.sh was started with)");
    contabil_ = copia(Modelos::instancia().contabil(), dir_.filePath(QStringLiteral("VURN2013.FDB")));
}

BancoTeste::~BancoTeste()
{
    // Close errors are swallowed because a destructor must not throw.
    for (BancoFirebird& db : conexoes_) {
        try {
            db.close();
        } catch (...) {
        }
    }
}

QString BancoTeste::caminhoPCASP()
{
    if (pcasp_.isEmpty())
        pcasp_ = copia(Modelos::instancia().pcasp(), dir_.filePath(QStringLiteral("TCE_PCASP.FDB")));
    return pcasp_;
}

QString BancoTeste::servidor()
{
    return qEnvironmentVariable("VIVEZ_TEST_SERVIDOR").trimmed();
}

QString BancoTeste::conexao(const QString& caminho)
{
    const QString srv = servidor();
    return srv.isEmpty() ? caminho : srv + QLatin1Char(':') + caminho;
}

BancoFirebird BancoTeste::abre(const QString& caminho)
{
    BancoFirebird db;
    // Recorded in conexoes_, which the destructor walks to close every connection.
    conexoes_.push_back(db);
    db.setDatabaseName(conexao(caminho));
    db.setUserName(QStringLiteral("USRVURN8"));
    if (!servidor().isEmpty())
        db.setPassword(SenhaBanco());
    try {
        db.open();
    } catch (const ErroBanco& e) {
        // A non-fatal failure: the connection is returned unopened, and the test goes on to report
        // what else fails.
        ADD_FAILURE() << "cannot open " << conexao(caminho).toStdString() << ": " << e.mensagem().toStdString();
    }
    return db;
}

}  // namespace vivez
