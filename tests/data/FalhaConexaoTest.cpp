// Start-up with a database that cannot be opened: each cause its own message
// under the same caption, and the program ends without writing anything.
#include "ProgramaTeste.h"
#include "common/ComandosBanco.h"
#include "common/ServidorMudo.h"
#include "data/BaseDados.h"
#include "data/Encerramento.h"
#include "data/FalhaConexao.h"
#include "platform/Mensagens.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <functional>

using namespace vivez;

namespace {

// A program of the embedded engine that holds the database file open (as
// another program of this machine would) while it lives.
class OutroProcesso {
public:
    // Starts isql-fb on caminho with its output merged, sends a query, and reads until the query's
    // marker comes back, so when the constructor returns the other process is attached. Each read
    // waits up to 10 s, and a silent process ends the wait with a recorded failure.
    explicit OutroProcesso(const QString& caminho)
    {
        m_isql.setProgram(QStringLiteral("isql-fb"));
        m_isql.setArguments({QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), caminho});
        m_isql.setProcessChannelMode(QProcess::MergedChannels);
        m_isql.start();
        if (!m_isql.waitForStarted()) {
            ADD_FAILURE() << "isql-fb did not start";
            // Nothing is written to a process that never started.
            return;
        }
        m_isql.write("SELECT 'PRONTO' FROM RDB$DATABASE;\n");
        QByteArray saida;
        // Output may arrive in pieces, so reads accumulate until the marker shows up.
        while (!saida.contains("PRONTO") && m_isql.waitForReadyRead(10000))
            saida += m_isql.readAll();
        EXPECT_TRUE(saida.contains("PRONTO")) << saida.toStdString();
    }
    // Closing standard input lets isql end by itself and release the file; if it has not ended
    // after 10 s, it is killed.
    ~OutroProcesso()
    {
        m_isql.closeWriteChannel();
        if (!m_isql.waitForFinished(10000))
            m_isql.kill();
    }

private:
    QProcess m_isql;
};

TEST(FalhaConexaoInicio, EachCauseHasItsOwnMessageAndTheProgramEnds)
{
    // Cases marked soServidor run only when BancoTeste names a server.
    const bool servidor = !BancoTeste::servidor().isEmpty();
    // Ending added to most expected texts; the missing-database text has its own wording without
    // it.
    const QString fim = QStringLiteral("\n\nO Sistema será finalizado.");
    struct Caso {
        const char* nome;
        // True for a case that needs a database server; such a case is skipped when none is set.
        bool soServidor;
        // Prepares the program folder; may give something that lives while the data module is made.
        std::function<std::shared_ptr<void>(teste::ProgramaTeste&)> prepara;
        // The text expected, from the files of the year's and of the PCASP database.
        std::function<QString(const QString& atual, const QString& pcasp)> texto;
    };
    // Overwrites the file with 2000 copies of a line of text, leaving something no engine can
    // open; nothing has to outlive the call.
    const auto lixo = [](const QString& caminho) {
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("isto não é uma base de dados\n").repeated(2000));
        return std::shared_ptr<void>();
    };
    // Declared before the cases, so both the preparation and the expected text of the case that
    // uses it see the same address.
    const teste::ServidorMudo mudo;
    const Caso casos[] = {
        {"year's database missing", false,
         [](teste::ProgramaTeste& p) { QFile::remove(p.atual()); return std::shared_ptr<void>(); },
         [](const QString&, const QString&) {
             return QStringLiteral("Base de Dados do sistema não encontrada !!! O Sistema será finalizado.");
         }},
        {"year's file not a database", false, [&](teste::ProgramaTeste& p) { return lixo(p.atual()); },
         [&](const QString& a, const QString&) {
             return "O arquivo " + BancoTeste::conexao(a) + " não é uma base de dados válida." + fim;
         }},
        {"PCASP file not a database", false, [&](teste::ProgramaTeste& p) { return lixo(p.pcasp()); },
         [&](const QString&, const QString& t) {
             return "O arquivo " + BancoTeste::conexao(t) + " não é uma base de dados válida." + fim;
         }},
        {"year's database held by another program", false,
         [](teste::ProgramaTeste& p) { return std::shared_ptr<void>(std::make_shared<OutroProcesso>(p.atual())); },
         [&](const QString& a, const QString&) {
             return "A base de dados " + BancoTeste::conexao(a) + " está em uso exclusivo por outro processo." + fim;
         }},
        {"VURN.INI missing", false,
         [](teste::ProgramaTeste& p) {
             QFile::remove(p.pasta() + "VURN.INI");
             return std::shared_ptr<void>();
         },
         [&](const QString& a, const QString&) {
             // Gives the parent of the folder holding the year's database, with a trailing slash:
             // for /p/d/A.FDB it gives /p/.
             const QString pasta = QFileInfo(QFileInfo(a).absolutePath()).absolutePath() + "/";
             return "O arquivo de configuração VURN.INI não foi encontrado na pasta " + pasta + "." + fim;
         }},
        {"Ano not a year", false,
         [](teste::ProgramaTeste& p) {
             // Two digits, which AnoValido refuses, as the checks at the end show.
             p.ini().escreveTexto("VURN", "Ano", "13");
             return std::shared_ptr<void>();
         },
         [&](const QString&, const QString&) {
             return "O ano informado em VURN.INI (Ano=13) não é um ano válido." + fim;
         }},
        {"server that does not answer", false,
         [](teste::ProgramaTeste& p) {
             ArquivoIni ini = p.ini();
             // The host/port form points at port 1 of this machine, where the case expects nothing
             // to answer.
             ini.escreveTexto("VURN", "Servidor", "127.0.0.1/1");
             ini.escreveTexto("VURN", "SO_Servidor", "LINUX");
             ini.escreveTexto("VURN", "Diretorio_Servidor", p.pasta());
             return std::shared_ptr<void>();
         },
         [&](const QString& a, const QString&) {
             return "Servidor do banco de dados inacessível: 127.0.0.1/1 (base de dados 127.0.0.1/1:" + a + ")." + fim;
         }},
        {"server that takes the connection and never answers", false,
         [&](teste::ProgramaTeste& p) {
             ArquivoIni ini = p.ini();
             // ServidorMudo takes the connection and never replies, which the expected text tells
             // apart from an unreachable server.
             ini.escreveTexto("VURN", "Servidor", mudo.servidor());
             ini.escreveTexto("VURN", "SO_Servidor", "LINUX");
             ini.escreveTexto("VURN", "Diretorio_Servidor", p.pasta());
             return std::shared_ptr<void>();
         },
         [&](const QString& a, const QString&) {
             return "O servidor do banco de dados " + mudo.servidor() + " não respondeu em 10 segundos (base de dados "
                 + mudo.servidor() + ":" + a + "). Ele pode estar travado ou sobrecarregado; tente novamente em "
                 "alguns instantes." + fim;
         }},
        {"wrong password", true,
         [](teste::ProgramaTeste&) {
             const QByteArray senha = qgetenv("VIVEZ_SENHA_BANCO");
             qputenv("VIVEZ_SENHA_BANCO", "senha-errada");
             // A null pointer with a deleter: the deleter still runs when the last copy goes,
             // putting the saved password back even when the case fails.
             return std::shared_ptr<void>(nullptr, [senha](void*) { qputenv("VIVEZ_SENHA_BANCO", senha); });
         },
         [&](const QString& a, const QString&) {
             return "Usuário ou senha do banco de dados inválidos (base de dados " + BancoTeste::conexao(a) + ")." + fim;
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.soServidor && !servidor)
            continue;
        teste::ProgramaTeste programa;
        // A known client row, read again after the failed start to show the database was not
        // changed.
        teste::executa(programa.atual(), {"INSERT INTO CADCLI (EMPRESA, EST, MEXER) VALUES (1, 'PE', 2013)"});
        int encerramentos = 0;
        // Counts calls instead of ending the process; the handler is cleared after the case.
        defineEncerramento([&] { ++encerramentos; });
        GravadorMensagens gravador;
        {
            const std::shared_ptr<void> enquanto = c.prepara(programa);
            // Tdm is built inside this block, so enquanto (the held file or the changed
            // environment) is released as soon as it has failed.
            EXPECT_THROW(Tdm m, FimDoPrograma);
        }
        defineEncerramento({});
        // All messages are joined with a separator, so an extra or missing message fails the
        // comparison; each starts with the caption and " | ".
        EXPECT_EQ(("Erro na Base de Dados | " + c.texto(programa.atual(), programa.pcasp())).toStdString(),
                  gravador.textos().join("\n---\n").toStdString());
        EXPECT_EQ(IconeMensagem::Erro, gravador.mostradas().value(0).icone);
        EXPECT_EQ(1, encerramentos);
        // The data module pointer stays null after the failed start.
        EXPECT_EQ(nullptr, dm);
        // Nothing was written: the client record is as it was.
        if (QFile::exists(programa.atual()) && QString::fromLatin1(c.nome) != QLatin1String("year's file not a database"))
            EXPECT_EQ(QStringList{"1|PE|2013"},
                      teste::linhas(programa.atual(), "SELECT EMPRESA, EST, MEXER FROM CADCLI"));
    }
}

// Each listed cause gives its own sentence, with the connection text exactly as passed, server and
// port included; the engine's text is not part of it.
TEST(FalhaConexaoTexto, CausesThatStopAnAttachHaveTheirOwnSentence)
{
    struct Caso {
        CausaErroBanco causa;
        const char* caminho;
        QString texto;
    };
    const Caso casos[] = {
        {CausaErroBanco::ServidorSemResposta, "srv/3051:/d/VURN2013.FDB",
         "O servidor do banco de dados srv/3051 não respondeu em 10 segundos (base de dados srv/3051:/d/VURN2013.FDB). "
         "Ele pode estar travado ou sobrecarregado; tente novamente em alguns instantes."},
        {CausaErroBanco::SomenteLeitura, "/d/VURN2013.FDB",
         "A base de dados /d/VURN2013.FDB não pode ser alterada: o arquivo está somente para leitura ou sem "
         "permissão de gravação."},
        {CausaErroBanco::VersaoIncompativel, "srv:/d/VURN2013.FDB",
         "A base de dados srv:/d/VURN2013.FDB é de outra versão do gerenciador de banco de dados e não pode ser "
         "aberta."},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.texto, TextoFalhaConexao(ErroBanco("engine text", c.causa), c.caminho, "ausente")) << c.caminho;
}

TEST(FalhaConexaoTexto, AnUnrecognisedCauseNamesTheDatabaseAndGivesTheEnginesMessage)
{
    // No cause is given, so the error counts as unrecognised.
    const ErroBanco e(QStringLiteral("database file appears corrupt ()"));
    EXPECT_EQ("Não foi possível abrir a base de dados /d/VURN2013.FDB:\ndatabase file appears corrupt ()",
              TextoFalhaConexao(e, "/d/VURN2013.FDB", "ausente"));
    // For a missing file, the third argument is returned unchanged.
    EXPECT_EQ("ausente", TextoFalhaConexao(ErroBanco("x", CausaErroBanco::ArquivoAusente), "/d/X.FDB", "ausente"));
    for (const char* ano : {"2013", "1999"})
        EXPECT_TRUE(AnoValido(ano)) << ano;
    // Only four digits pass: an empty text, two or five digits, a letter O in place of a digit,
    // other letters and a leading blank are all refused.
    for (const char* ano : {"", "13", "20133", "2O13", "ano", " 2013"})
        EXPECT_FALSE(AnoValido(ano)) << ano;
}

} // namespace
