/*
 * Checks CaminhoPorCodigo, which turns short codes into folder and database paths from the
 * VURN.INI in the program folder, and PastaIni. Each test writes an INI, then checks each code's
 * path, and for some codes that the folder was created. The fixture points FixaPastaPrograma at a
 * temporary folder and unsets APPDATA in SetUp. TearDown clears the program folder and restores
 * APPDATA.
 */
#include "data/Configuracao.h"
#include "common/ValoresLegiveis.h"

#include "platform/ArquivoIni.h"
#include "platform/Excecao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vivez;

namespace {
// A program folder of its own with a VURN.INI, and no APPDATA.
class ConfiguracaoTest : public ::testing::Test {
protected:
    // Declared first so the members below can build on its path; moving it down would leave raiz
    // empty.
    QTemporaryDir dir;
    QString raiz = dir.path();
    QString programa = raiz + "/programa/";
    // Read before SetUp unsets APPDATA, so TearDown can restore it.
    QByteArray appdataAntes = qgetenv("APPDATA");
    bool tinhaAppdata = qEnvironmentVariableIsSet("APPDATA");

    void SetUp() override
    {
        QDir().mkpath(programa);
        FixaPastaPrograma(programa);
        qunsetenv("APPDATA");
    }
    void TearDown() override
    {
        FixaPastaPrograma({});
        if (tinhaAppdata)
            qputenv("APPDATA", appdataAntes);
        else
            qunsetenv("APPDATA");
    }
    // The old file is removed first, so only the given keys exist. An empty folder means the
    // program folder.
    void ini(const QList<QPair<QString, QString>>& chaves, const QString& pasta = {})
    {
        QFile::remove((pasta.isEmpty() ? programa : pasta) + "VURN.INI");
        ArquivoIni i((pasta.isEmpty() ? programa : pasta) + "VURN.INI");
        for (const auto& [k, v] : chaves)
            ASSERT_TRUE(i.escreveTexto("VURN", k, v));
    }
    // Returns the text of what CaminhoPorCodigo throws, with "conversao: " marking a conversion
    // error, or "<nenhuma>" when nothing was thrown.
    QString excecao(const QString& codigo)
    {
        try {
            CaminhoPorCodigo(codigo);
        } catch (const ErroConversao& e) {
            return "conversao: " + e.texto();
        } catch (const Excecao& e) {
            return e.texto();
        }
        return "<nenhuma>";
    }
};

// criada means the call must have left that folder in place.
struct Caso { const char* codigo; QString esperado; bool criada; };
} // namespace

// With Ano 2013, a trailing A goes back one year (DA gives ARQ2012) and a number before it goes
// further (dA3 gives ARQ2010). S goes forward one year, and letters may be any case. B codes give
// the server form, and D codes the data folder.
TEST_F(ConfiguracaoTest, WindowsServerPaths)
{
    const QString ds = raiz + "/dados/VURN_8/";
    ini({{"Ano", "2013"}, {"Servidor", "srv"}, {"Caminho_Base_Dados", "C:\\Sistemas\\vurn_8\\"},
         {"Diretorio_Servidor", ds}, {"ServidorFOTOS", "fotos"}, {"Caminho_Base_Fotos", "D:\\Img\\Base.fdb"}});
    // The year folder must exist, because the codes that create folders make only the last level.
    QDir().mkpath(ds + "ARQ2013");
    const Caso casos[] = {
        {"D", ds + "ARQ2013/", false},
        {"B", "srv:C:\\Sistemas\\vurn_8\\ARQ2013\\", false},
        {"DA", ds + "ARQ2012/", false},
        {"dA3", ds + "ARQ2010/", false},
        {"BA", "srv:C:\\Sistemas\\vurn_8\\ARQ2012\\", false},
        {"ba2", "srv:C:\\Sistemas\\vurn_8\\ARQ2011\\", false},
        {"DS", ds + "ARQ2014/", false},
        {"BS", "srv:C:\\Sistemas\\vurn_8\\ARQ2014\\", false},
        {"B3A", "srv:C:\\Sistemas\\vurn_8\\ARQ2010\\", false},
        {"TD", raiz + "/dados/VURN_8/TABDEF/", true},
        {"TB", "srv:C:\\Sistemas\\VURN_8\\TABDEF\\", false},  // the root written in upper case
        {"BF", "fotos:D:\\Img\\Base.fdb", false},
        {"BKF", "D:\\Img\\Base.fdb", false},
        {"DF", ds + "FOTOS/", false},
        {"BK", "C:\\Sistemas\\vurn_8\\ARQ2013\\", false},
        {"BKA", "C:\\Sistemas\\vurn_8\\ARQ2012\\", false},
        {"BKT", "C:\\Sistemas\\vurn_8\\ARQ2013\\TEMP\\", false},
        {"BKAD", ds + "ARQ2013/BCK/", true},
        {"BKAB", "C:\\Sistemas\\vurn_8\\ARQ2013/BCK/", false},
        {"AP", ds, false},
        {"TPD", ds + "ARQ2013/TEMP/", true},
        {"TPB", "C:\\Sistemas\\vurn_8\\ARQ2013/TEMP/", false},
        {"DE", ds + "ARQ2013/EXPORTA/", true},
        {"DI", ds + "ARQ2013/IMPORTA/", true},
        {"RTM", ds + "RTM/", true},
        {"EXE", raiz + "/dados/VURN_8/", false},
        {"XYZ", "", false},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(c.esperado, CaminhoPorCodigo(c.codigo)) << c.codigo;
        if (c.criada)
            EXPECT_TRUE(QFileInfo(c.esperado).isDir()) << c.codigo;
    }
    EXPECT_TRUE(QFileInfo(ds + "ARQ2013/BCK").isDir()); // made for BKAB's server path
}

// On a LINUX server, paths keep forward slashes. With no ServidorFOTOS, BF begins with a bare
// colon.
TEST_F(ConfiguracaoTest, LinuxServerAndTheDefaultsOfTheCourtTables)
{
    ini({{"Ano", "2013"}, {"Servidor", "srv"}, {"SO_Servidor", "LINUX"}, {"Caminho_Base_Dados", "/opt/vurn_8/"},
         {"Diretorio_Servidor", raiz + "/d/"}, {"Diretorio_Servidor_TABDEF", "  "},
         {"Caminho_Base_Fotos", "/opt/img/"}});
    const Caso casos[] = {
        {"B", "srv:/opt/vurn_8/ARQ2013/", false},
        {"BA", "srv:/opt/vurn_8/ARQ2012/", false},
        {"D", raiz + "/d/ARQ2013/", false},
        {"TB", "srv:/opt/VURN_8/TABDEF/", false},
        {"TD", raiz + "/d/TABDEF/", true},   // no VURN_8 in the data folder: the whole folder
        {"BKF", "/opt/img/FOTOS/VURNFOTOS.FDB", false},
        {"BF", ":/opt/img/FOTOS/VURNFOTOS.FDB", false},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(c.esperado, CaminhoPorCodigo(c.codigo)) << c.codigo;
        if (c.criada)
            EXPECT_TRUE(QFileInfo(c.esperado).isDir()) << c.codigo;
    }

    // "linux" in lower case counts as Windows; every call reads the file again.
    ArquivoIni(programa + "VURN.INI").escreveTexto("VURN", "SO_Servidor", "linux");
    // Only the upper-case value counts as Linux; otherwise a backslash is appended to the path.
    EXPECT_EQ("srv:/opt/vurn_8/ARQ2013\\", CaminhoPorCodigo("B"));
    ArquivoIni(programa + "VURN.INI").escreveTexto("VURN", "ServidorTABDEF", "tab");
    ArquivoIni(programa + "VURN.INI").escreveTexto("VURN", "Caminho_Base_Dados_TABDEF", "E:\\Tab\\");
    // ServidorTABDEF and Caminho_Base_Dados_TABDEF replace the default TABDEF server path.
    EXPECT_EQ("tab:E:\\Tab\\TABDEF\\", CaminhoPorCodigo("TB"));
}

// Without a server, the B, D and BK codes all give the same local year folder. TABDEF sits next to
// the folder named Vurn_8, written in upper case. An unknown code gives that TABDEF path here,
// unlike the empty result in the server layout.
TEST_F(ConfiguracaoTest, LocalInstallation)
{
    const QString cbd = raiz + "/base/Vurn_8/dados/";
    ini({{"Ano", "2013"}, {"Caminho_Base_Dados", cbd}, {"SO_Servidor", "WINDOWS"}});
    QDir().mkpath(cbd + "ARQ2013");
    const QString tabdef = raiz + "/base/VURN_8/TABDEF/";
    const Caso casos[] = {
        {"B", cbd + "ARQ2013/", false},
        {"D", cbd + "ARQ2013/", false},
        {"BK", cbd + "ARQ2013/", false},
        {"DA", cbd + "ARQ2012/", false},
        {"BA2", cbd + "ARQ2011/", false},
        {"B4A", cbd + "ARQ2009/", false},
        {"AP", cbd, false},
        {"BKAB", cbd + "ARQ2013/BCK/", true},
        {"TPD", cbd + "ARQ2013/TEMP/", true},
        {"DE", cbd + "ARQ2013/EXPORTA/", true},
        {"RTM", cbd + "RTM/", true},
        {"EXE", raiz + "/base/VURN_8/", false},
        {"TD", tabdef, false},
        {"TB", tabdef, false},
        {"XYZ", tabdef, false},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(c.esperado, CaminhoPorCodigo(c.codigo)) << c.codigo;
        if (c.criada)
            EXPECT_TRUE(QFileInfo(c.esperado).isDir()) << c.codigo;
    }
}

TEST_F(ConfiguracaoTest, NotANumberIsAConversionError)
{
    ini({{"Ano", "dois mil"}, {"Caminho_Base_Dados", raiz + "/"}});
    // The message quotes the text that failed, here the Ano value.
    EXPECT_EQ(QStringLiteral("conversao: 'dois mil' não é um valor inteiro válido"), excecao("D"));
    ini({{"Ano", "2013"}, {"Servidor", "srv"}, {"Diretorio_Servidor", raiz + "/"}});
    // The letter in the count position of DAX is what fails to convert.
    EXPECT_EQ(QStringLiteral("conversao: 'X' não é um valor inteiro válido"), excecao("DAX"));
    ini({{"Ano", ""}});
    EXPECT_EQ(QStringLiteral("conversao: '' não é um valor inteiro válido"), excecao("B"));
}

// A plain file where a folder is expected makes creation fail, and its text names the full folder.
TEST_F(ConfiguracaoTest, AFolderThatCannotBeCreatedRaisesItsText)
{
    QFile bloqueio(raiz + "/arquivo");
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    const QString ds = raiz + "/arquivo/VURN_8/";
    ini({{"Ano", "2013"}, {"Servidor", "srv"}, {"Diretorio_Servidor", ds}});
    EXPECT_EQ(QStringLiteral("Não é possível criar o diretório: ") + ds + "TABDEF/", excecao("TD"));
    EXPECT_EQ(QStringLiteral("Não é possível criar o diretório: ") + ds + "RTM/", excecao("RTM"));

    // Created one level only: the year folder must already exist.
    ini({{"Ano", "2013"}, {"Servidor", "srv"}, {"Diretorio_Servidor", raiz + "/d/"}});
    QDir().mkpath(raiz + "/d");
    // TEMP is not created because ARQ2013 under /d does not exist.
    EXPECT_EQ(QStringLiteral("Não é possível criar o diretório: ") + raiz + "/d/ARQ2013/TEMP/", excecao("TPD"));
}

// TERMINAL_SERVICES set to N keeps the program folder. The value " S " is trimmed and counts as
// yes: the INI is copied into a folder under APPDATA and that folder is returned.
TEST_F(ConfiguracaoTest, PerUserIniFolder)
{
    ini({{"TERMINAL_SERVICES", "N"}, {"Ano", "2013"}});
    qputenv("APPDATA", (raiz + "/usuario").toUtf8());
    EXPECT_EQ(programa, PastaIni("VURN.INI"));

    ini({{"TERMINAL_SERVICES", " S "}, {"Ano", "2013"}});
    const QString usuario = raiz + "/usuario/Carvendi/VURN_8/";
    EXPECT_EQ(usuario, PastaIni("VURN.INI"));
    ASSERT_TRUE(QFile::exists(usuario + "VURN.INI"));
    // Later calls use the user's copy as it is: never copied again.
    ASSERT_TRUE(ArquivoIni(usuario + "VURN.INI").escreveTexto("VURN", "Ano", "2020"));
    EXPECT_EQ(usuario, PastaIni("VURN.INI"));
    EXPECT_EQ("2020", ArquivoIni(usuario + "VURN.INI").leTexto("VURN", "Ano"));

    // No APPDATA, or one where no folder can be made: the program folder.
    qunsetenv("APPDATA");
    EXPECT_EQ(programa, PastaIni("VURN.INI"));
    QFile f(raiz + "/bloqueio");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    qputenv("APPDATA", (raiz + "/bloqueio").toUtf8());
    EXPECT_EQ(programa, PastaIni("VURN.INI"));
}
