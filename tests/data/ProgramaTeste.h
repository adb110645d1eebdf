#pragma once
// A program folder for the tests of the data module: VURN.INI pointing at a
// fresh accounting database of the year in ARQ<year>/ and, on request, the
// PCASP database in TABDEF/ and the previous year's database in ARQ<year-1>/.
// Through the test server when VIVEZ_TEST_SERVIDOR is set.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/BancoTeste.h"
#include "data/Configuracao.h"
#include "platform/ArquivoIni.h"

namespace vivez::teste {

class ProgramaTeste {
public:
    struct Opcoes {
        int ano = 2013;
        bool pcasp = true;
        bool anterior = false;
    };

    explicit ProgramaTeste(Opcoes o) : m_ano(o.ano)
    {
        const QString raiz = m_dir.path() + '/';
        QDir().mkpath(raiz + QStringLiteral("ARQ%1").arg(o.ano));
        copia(m_banco.caminhoContabil(), atual());
        if (o.pcasp) {
            QDir().mkpath(raiz + QStringLiteral("TABDEF"));
            copia(m_banco.caminhoPCASP(), pcasp());
        }
        if (o.anterior) {
            QDir().mkpath(raiz + QStringLiteral("ARQ%1").arg(o.ano - 1));
            copia(m_banco.caminhoContabil(), anterior());
        }
        ArquivoIni ini(raiz + QStringLiteral("VURN.INI"));
        ini.escreveTexto("VURN", "Ano", QString::number(o.ano));
        ini.escreveTexto("VURN", "Caminho_Base_Dados", raiz);
        if (!BancoTeste::servidor().isEmpty()) {
            ini.escreveTexto("VURN", "Servidor", BancoTeste::servidor());
            ini.escreveTexto("VURN", "SO_Servidor", "LINUX");
            ini.escreveTexto("VURN", "Diretorio_Servidor", raiz);
        }
        FixaPastaPrograma(raiz);
    }
    ProgramaTeste() : ProgramaTeste(Opcoes{}) {}
    ~ProgramaTeste() { FixaPastaPrograma(QString()); }

    QString pasta() const { return m_dir.path() + '/'; }
    QString atual() const { return pasta() + QStringLiteral("ARQ%1/VURN%1.FDB").arg(m_ano); }
    QString anterior() const { return pasta() + QStringLiteral("ARQ%1/VURN%1.FDB").arg(m_ano - 1); }
    QString pcasp() const { return pasta() + QStringLiteral("TABDEF/TCE_PCASP.FDB"); }
    ArquivoIni ini() const { return ArquivoIni(pasta() + QStringLiteral("VURN.INI")); }

private:
    static void copia(const QString& de, const QString& para)
    {
        QFile::copy(de, para);
        QFile::setPermissions(para, QFile::ReadOwner | QFile::WriteOwner);
    }

    BancoTeste m_banco;
    QTemporaryDir m_dir;
    int m_ano;
};

} // namespace vivez::teste
