#pragma once
// Fresh databases for tests: each BancoTeste holds its own copy of an empty
// accounting database (and, on request, of the PCASP database) in a temporary
// folder. The databases are created once per test executable from the db/
// scripts and copied for every test.
//
// With VIVEZ_TEST_SERVIDOR set (the CI run against a loopback server) the
// connections go through that server as "server:path" with the user USRVURN8
// and the program's password setting (VIVEZ_SENHA_BANCO; a fixture made
// without it fails at once with a message saying so); otherwise the embedded
// engine opens the file itself.
#include "common/ValoresLegiveis.h"
#include "platform/Firebird.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace vivez {

class BancoTeste {
public:
    BancoTeste();
    ~BancoTeste();
    BancoTeste(const BancoTeste&) = delete;
    BancoTeste& operator=(const BancoTeste&) = delete;

    QString pasta() const { return dir_.path(); }
    QString caminhoContabil() const { return contabil_; }   // local file of the accounting database
    QString caminhoPCASP();                                   // local file of the PCASP database (copied on first use)

    // Server of the test run, empty for the embedded engine.
    static QString servidor();
    // The connection string of a local file: "server:path" or the path itself.
    static QString conexao(const QString& caminho);

    // An open connection of its own to a database of this fixture (the
    // program's user), closed when the fixture ends. Fails the test when it
    // cannot open.
    BancoFirebird abre(const QString& caminho);
    BancoFirebird contabil() { return abre(contabil_); }
    BancoFirebird pcasp() { return abre(caminhoPCASP()); }

private:
    QTemporaryDir dir_;
    QString contabil_;
    QString pcasp_;
    std::vector<BancoFirebird> conexoes_;
};

// A test with a fresh accounting database in `banco`.
class TesteComBanco : public ::testing::Test {
protected:
    BancoTeste banco;
};

}  // namespace vivez
