// The driver's `sagres` command on the demo folder: a run as a user makes it,
// its messages printed, and files 1 to 7 written with their record lengths.
#include "sagres/CatalogoSagres.h"
#include "common/ValoresLegiveis.h"
#include "sagres/GeradorSagres.h"

#include "sagres/ExecucaoSagres.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vivez;

using vivez::ExecucaoSagres;

namespace {

struct Execucao {
    int codigo = -1;
    QStringList linhas;   // standard output
};

Execucao roda(const QString& programa, const QStringList& args)
{
    QProcess p;
    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    amb.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(amb);
    p.start(QStringLiteral(VIVEZ_BINARY_DIR "/") + programa, args);
    Execucao e;
    if (!p.waitForFinished(300000))
        return e;
    e.codigo = p.exitCode();
    e.linhas = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return e;
}

class DriverSagres : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        ASSERT_EQ(0, roda(QStringLiteral("vivez-demo"), {s_dir->path() + QStringLiteral("/demo")}).codigo);
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }

    Execucao sagres(const QStringList& args)
    {
        return roda(QStringLiteral("vivez-driver"),
                    QStringList{"--dir", s_dir->path() + QStringLiteral("/demo"), "sagres"} + args);
    }

    static QTemporaryDir* s_dir;
};

QTemporaryDir* DriverSagres::s_dir = nullptr;

// Every file of the run is there (with rows, but for the files in `semLinhas`);
// each record has the catalogue's length and ends with CR LF (file 1: one
// record, no line break).
void verificaArquivos(const QString& pasta, const QString& prefixo, const QList<int>& semLinhas = {})
{
    for (const ItemCatalogoSagres& item : CatalogoSagres()) {
        if (!GeradorSagres::gerador(item.numero))
            continue;
        QFile f(pasta + prefixo + item.arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << item.arquivo.toStdString();
        const QByteArray bytes = f.readAll();
        // The payables inscribed at the start of the year go in January only.
        if (item.numero == 24 && prefixo.mid(6, 2) != QLatin1String("01")) {
            EXPECT_TRUE(bytes.isEmpty()) << item.arquivo.toStdString();
            continue;
        }
        if (bytes.isEmpty() && semLinhas.contains(item.numero))
            continue;
        EXPECT_FALSE(bytes.isEmpty()) << item.arquivo.toStdString();
        if (!item.quebraLinha) {
            EXPECT_EQ(item.tamanhoRegistro, bytes.size()) << item.arquivo.toStdString();
            continue;
        }
        EXPECT_TRUE(bytes.endsWith("\r\n")) << item.arquivo.toStdString();
        const QList<QByteArray> registros = bytes.split('\n');   // the last one empty
        for (qsizetype i = 0; i + 1 < registros.size(); ++i) {
            ASSERT_TRUE(registros[i].endsWith('\r')) << item.arquivo.toStdString();
            EXPECT_EQ(item.tamanhoRegistro, registros[i].size() - 1) << item.arquivo.toStdString();
        }
    }
}

TEST_F(DriverSagres, JanuaryAndALaterMonthWriteFilesOneToSeven)
{
    struct Caso {
        QStringList args;
        QString prefixo;
        QStringList esperado;   // the lines printed, in order
        QList<int> semLinhas;   // files that may be empty that month
    };
    const QString pasta = s_dir->path() + QStringLiteral("/saida/");
    QDir().mkpath(pasta);
    const Caso casos[] = {
        // May: the rows sent that month, the initial files asked for, the city
        // hall together with the other entities. Before January, whose run
        // makes every allocation and bank account sent in January.
        {{"--month", "05", "--entity", "1", "--folder", pasta.chopped(1), "--initial", "yes", "--only-cityhall", "no"},
         "000101052013",
         {ExecucaoSagres::resultadoSemErrosImpresso()},
         // No agent, orderer or manager registered in a May, no transfer
         // received, no carried-over payment annulled.
         {37, 38, 39, 40, 42}},
        // January also sends the revenue deductions, all related to the
        // court's codes: a clean run, then the note on the cash account.
        {{"--month", "01", "--entity", "1", "--folder", pasta},
         "000101012013",
         {ExecucaoSagres::resultadoSemErrosImpresso(),
          "MSG Instruções | Não Esqueça de Relacionar a Conta Caixa no Sagres \\ncomo Mostra a Figura a Seguir!",
          "WINDOW HELP"}},
        // March: a new secretary, orderer and manager, the transfers returned.
        {{"--month", "03", "--entity", "1", "--folder", pasta, "--initial", "yes"},
         "000101032013",
         {ExecucaoSagres::resultadoSemErrosImpresso()},
         // The initial files send only what changed in the month.
         {2, 3, 4, 5, 6, 7}},
    };
    for (const Caso& c : casos) {
        const Execucao e = sagres(c.args);
        EXPECT_EQ(0, e.codigo) << c.args.join(' ').toStdString();
        EXPECT_EQ(c.esperado, e.linhas) << e.linhas.join('\n').toStdString();
        verificaArquivos(pasta, c.prefixo, c.semLinhas);
    }
}

TEST_F(DriverSagres, StopsAndAnswersAsTold)
{
    const QString pasta = s_dir->path() + QStringLiteral("/outra/");
    QDir().mkpath(pasta);
    struct Caso {
        QStringList args;
        int codigo;
        QString ultima;
    };
    const Caso casos[] = {
        {{"--month", "03", "--entity", "1", "--folder", s_dir->path() + "/nada"}, 1,
         "MSG Atenção | Caminho Onde Serão Salvos o Arquivos Não Existe ou Está Inacessível!"},
        {{"--month", "03", "--entity", "2", "--unit", "1x", "--folder", pasta}, 1,
         "MSG Atenção | A Unidade Gestora (1x) deve conter somente números!"},
        {{"--month", "13", "--entity", "1", "--folder", pasta}, 2, QString()},
        {{"--month", "03", "--folder", pasta}, 2, QString()},
    };
    for (const Caso& c : casos) {
        const Execucao e = sagres(c.args);
        EXPECT_EQ(c.codigo, e.codigo) << c.args.join(' ').toStdString();
        if (!c.ultima.isEmpty()) {
            ASSERT_FALSE(e.linhas.isEmpty());
            EXPECT_EQ(c.ultima, e.linhas.last());
        }
    }
    EXPECT_TRUE(QDir(pasta).isEmpty());
}

} // namespace
