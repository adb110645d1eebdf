// The offscreen driver run as a separate program on a demo program folder.
#include "common/ServidorMudo.h"
#include "sagres/ExecucaoSagres.h"
#include "common/ValoresLegiveis.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include "platform/Firebird.h"
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <gtest/gtest.h>

using vivez::ExecucaoSagres;

namespace {

// codigo stays -1 when the program did not end normally.
struct Saida {
    int codigo = -1;
    QStringList linhas;
};

// Runs a program from the build folder and waits up to 120 seconds. It keeps the exit code and the
// non-empty lines of standard output.
Saida executa(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.setProgram(QStringLiteral(VIVEZ_BINARY_DIR "/") + programa);
    p.setArguments(argumentos);
    p.start();
    // EXPECT rather than ASSERT, because a fatal assertion cannot return a value. A timed-out run
    // still returns whatever it printed.
    EXPECT_TRUE(p.waitForFinished(120000)) << programa.toStdString();
    Saida s;
    // A crash or an end by signal gives -1, so a test that expects 0 fails.
    s.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // SkipEmptyParts drops the empty piece after the final newline, so the list holds exactly the
    // printed lines.
    s.linhas = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return s;
}

class DriverTest : public ::testing::Test {
protected:
    // One demo program folder for the whole suite: the driver only reads it here.
    static void SetUpTestSuite()
    {
        // Built once on the heap for the whole suite and filled by the demo program. The tests
        // only read it, except the one that adds a tool file and removes it again.
        s_pasta = new QTemporaryDir;
        const Saida demo = executa(QStringLiteral("vivez-demo"), {s_pasta->path()});
        ASSERT_EQ(0, demo.codigo) << demo.linhas.join('\n').toStdString();
    }
    static void TearDownTestSuite()
    {
        delete s_pasta;
        s_pasta = nullptr;
    }

    // Writes the steps one per line into this test's own folder and runs the driver in script mode
    // on the shared demo folder.
    Saida roteiro(const QStringList& passos)
    {
        const QString arquivo = m_dir.filePath(QStringLiteral("roteiro.txt"));
        QFile f(arquivo);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(passos.join(QLatin1Char('\n')).toUtf8());
        f.close();
        return executa(QStringLiteral("vivez-driver"), {QStringLiteral("--dir"), s_pasta->path(), QStringLiteral("script"), arquivo});
    }

    static QTemporaryDir* s_pasta;
    // A fresh folder for each test, removed when the test ends.
    QTemporaryDir m_dir;
};

QTemporaryDir* DriverTest::s_pasta = nullptr;

} // namespace

TEST_F(DriverTest, StartupPrintsTheCaptionAndTheStatusPanels)
{
    const Saida s = executa(QStringLiteral("vivez-driver"),
                            {QStringLiteral("--dir"), s_pasta->path(), QStringLiteral("--operador"), QStringLiteral("Ana Souza"),
                             QStringLiteral("startup")});
    EXPECT_EQ(0, s.codigo);
    // Six lines in all: the caption, then panels 0 to 4. Panel 2 repeats the operator name passed
    // on the command line.
    ASSERT_EQ(6, s.linhas.size()) << s.linhas.join('\n').toStdString();
    EXPECT_TRUE(s.linhas[0].startsWith(QStringLiteral("CAPTION ")));
    EXPECT_EQ(QStringLiteral("PANEL 0 2013"), s.linhas[1]);
    EXPECT_TRUE(s.linhas[2].startsWith(QStringLiteral("PANEL 1 PREFEITURA MUNICIPAL"))) << s.linhas[2].toStdString();
    EXPECT_EQ(QStringLiteral("PANEL 2 Ana Souza"), s.linhas[3]);
    EXPECT_EQ(QStringLiteral("PANEL 3 Versão : " VIVEZ_VERSION ".0"), s.linhas[4]);
    EXPECT_TRUE(s.linhas[5].startsWith(QStringLiteral("PANEL 4 ")));
}

TEST_F(DriverTest, AStartUpFailureIsPrintedAndEndsNonZero)
{
    // A program folder whose year's database does not exist.
    QFile ini(m_dir.filePath(QStringLiteral("VURN.INI")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The settings use CRLF line ends and point the database path at this test's empty folder, so
    // the year's database is missing.
    ini.write("[VURN]\r\nAno=2013\r\nCaminho_Base_Dados=" + m_dir.path().toUtf8() + "/\r\n");
    ini.close();
    const Saida s = executa(QStringLiteral("vivez-driver"), {QStringLiteral("--dir"), m_dir.path(), QStringLiteral("startup")});
    EXPECT_NE(0, s.codigo);
    // The whole output is this one message, and the run still ends with a non-zero code.
    EXPECT_EQ(QStringList{QStringLiteral("MSG Erro na Base de Dados | Base de Dados do sistema não encontrada !!! O Sistema será finalizado.")},
              s.linhas);
}

TEST_F(DriverTest, ATerminationSignalEndsTheStartUpWhileTheServerDoesNotAnswer)
{
    // A server that takes the connection and never answers (frozen).
    const vivez::teste::ServidorMudo mudo;
    QFile ini(m_dir.filePath(QStringLiteral("VURN.INI")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Same settings as above, plus a server entry that names the silent server.
    ini.write("[VURN]\r\nAno=2013\r\nCaminho_Base_Dados=" + m_dir.path().toUtf8() + "/\r\nServidor="
              + mudo.servidor().toUtf8() + "\r\nSO_Servidor=LINUX\r\nDiretorio_Servidor=" + m_dir.path().toUtf8()
              + "/\r\n");
    ini.close();
    QProcess p;
    p.setProgram(QStringLiteral(VIVEZ_BINARY_DIR "/vivez-driver"));
    p.setArguments({QStringLiteral("--dir"), m_dir.path(), QStringLiteral("startup")});
    p.start();
    ASSERT_TRUE(p.waitForStarted());
    // The start-up is waiting on the server.
    for (int i = 0; i < 300 && mudo.aceitas() == 0; ++i)
        QThread::msleep(50);
    ASSERT_GT(mudo.aceitas(), 0);
    // Gives the attach time to be under way before the signal arrives.
    QThread::msleep(300);
    // On Unix, terminate sends SIGTERM.
    p.terminate();
    // Ended by the signal, well before the wait for the server would.
    ASSERT_TRUE(p.waitForFinished((vivez::SegundosEsperaServidor - 3) * 1000));
    EXPECT_EQ(QProcess::CrashExit, p.exitStatus());
    // The driver prints nothing when it is ended this way.
    EXPECT_EQ(QString(), QString::fromUtf8(p.readAllStandardOutput()));
}

TEST_F(DriverTest, AReadOnlyDatabaseFileIsSaidPlainlyAtStartUp)
{
    QDir(m_dir.path()).mkpath(QStringLiteral("ARQ2013"));
    // The folder that receives the engine's lock files.
    QDir(m_dir.path()).mkpath(QStringLiteral("trava"));
    const QString banco = m_dir.filePath(QStringLiteral("ARQ2013/VURN2013.FDB"));
    ASSERT_TRUE(QFile::copy(s_pasta->filePath(QStringLiteral("ARQ2013/VURN2013.FDB")), banco));
    // Read permission only, for owner, group and others.
    ASSERT_TRUE(QFile::setPermissions(banco, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    QFile ini(m_dir.filePath(QStringLiteral("VURN.INI")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[VURN]\r\nAno=2013\r\nCaminho_Base_Dados=" + m_dir.path().toUtf8() + "/\r\n");
    ini.close();
    QProcess p;
    p.setProgram(QStringLiteral(VIVEZ_BINARY_DIR "/vivez-driver"));
    p.setArguments({QStringLiteral("--dir"), m_dir.path(), QStringLiteral("startup")});
    // The program as a user who may read the file and not write it: the
    // superuser gives up overriding file permissions (the engine's lock
    // files then go to a folder of the test's own).
    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    amb.insert(QStringLiteral("FIREBIRD_LOCK"), m_dir.filePath(QStringLiteral("trava")));
    p.setProcessEnvironment(amb);
    // Runs in the child before exec. The two capabilities leave the bounding set, so a superuser
    // run loses them once it executes the driver.
    p.setChildProcessModifier([] {
        ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
        ::prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0);
    });
    p.start();
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_NE(0, p.exitCode());
    // The driver prints a message on one line, with its line breaks written as a backslash and
    // "n". The output ends with a single real newline.
    EXPECT_EQ(QStringLiteral("MSG Erro na Base de Dados | A base de dados %1 não pode ser alterada: o arquivo está "
                             "somente para leitura ou sem permissão de gravação.\\n\\nO Sistema será finalizado.\n")
                  .arg(banco),
              QString::fromUtf8(p.readAllStandardOutput()));
}

TEST_F(DriverTest, ScriptDrivesADialogOverTheDimmedBackground)
{
    const QString shot = m_dir.filePath(QStringLiteral("dialogo.png"));
    // "answer" lines and "shot" print nothing themselves. The expected five lines come from the
    // two "window" steps, the two "print" steps and the message box raised by "close".
    const Saida s = roteiro({
        QStringLiteral("# the editor setting, a dialog over the dimmed background"),
        QStringLiteral("command Caminho do Editor de Texto (Bloco de Notas)"),
        QStringLiteral("window"),
        QStringLiteral("set edCaminho /usr/bin/editor"),
        QStringLiteral("print edCaminho"),
        QStringLiteral("shot ") + shot,
        QStringLiteral("# closed over the path typed: asked first"),
        QStringLiteral("answer Sim"),
        QStringLiteral("close"),
        QStringLiteral("window"),
        QStringLiteral("print StatusBar1Painel0"),
    });
    EXPECT_EQ(0, s.codigo);
    ASSERT_EQ(5, s.linhas.size()) << s.linhas.join('\n').toStdString();
    EXPECT_EQ(QStringLiteral("WINDOW Selecione o Aplicativo de Edição de Texto para Visualizar os Arquivos"), s.linhas[0]);
    EXPECT_EQ(QStringLiteral("/usr/bin/editor"), s.linhas[1]);
    // The box raised by closing over the typed path. The queued "Sim" answers it, and the dialog
    // then closes.
    EXPECT_EQ(QStringLiteral("MSG VIV-EZ | Existem Alterações que não foram Salvas.\\nDeseja Sair sem Salvar?"),
              s.linhas[2]);
    EXPECT_TRUE(s.linhas[3].startsWith(QStringLiteral("WINDOW "))); // the main window again
    EXPECT_NE(s.linhas[0], s.linhas[3]);
    // Panel 0 of the main window's status bar holds the year.
    EXPECT_EQ(QStringLiteral("2013"), s.linhas[4]);
    // The screenshot exists and can be read as an image.
    EXPECT_FALSE(QImage(shot).isNull());
}

TEST_F(DriverTest, MessageBoxesArePrintedOnOneLineAndAnswered)
{
    // One "answer OK" comes before both commands. The test checks only that the two boxes print
    // identical lines.
    const Saida s = roteiro({
        QStringLiteral("answer OK"),
        QStringLiteral("command Acerta Cadastros Duplicador  (Fornecedores)"),
        QStringLiteral("command Acerta Cadastros Duplicador  (Fornecedores)"),
    });
    EXPECT_EQ(0, s.codigo);
    ASSERT_EQ(2, s.linhas.size()) << s.linhas.join('\n').toStdString();
    EXPECT_TRUE(s.linhas[0].startsWith(QStringLiteral(
        "MSG Atenção | O arquivo Necessário para Execução do Programa não foi Localizado\" !\\n\\nArquivo: \"Mesclador.exe\"\\n\\n")))
        << s.linhas[0].toStdString();
    EXPECT_EQ(s.linhas[0], s.linhas[1]);
}

TEST_F(DriverTest, AToolStartedByTheProgramDoesNotReceiveTheDatabasePassword)
{
    // The merge tool beside the program writes the environment it received.
    const QString ferramenta = s_pasta->filePath(QStringLiteral("Mesclador.exe"));
    const QString ambiente = m_dir.filePath(QStringLiteral("ambiente.txt"));
    QFile f(ferramenta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\nenv > '" + ambiente.toUtf8() + ".tmp' && mv '" + ambiente.toUtf8() + ".tmp' '"
            + ambiente.toUtf8() + "'\n");
    f.close();
    f.setPermissions(f.permissions() | QFile::ExeOwner);
    // The password the program runs with (the server's, when the tests use one).
    const bool tinhaSenha = qEnvironmentVariableIsSet("VIVEZ_SENHA_BANCO");
    const QByteArray senha = qgetenv("VIVEZ_SENHA_BANCO");
    if (!tinhaSenha)
        qputenv("VIVEZ_SENHA_BANCO", "segredo-de-teste");
    qputenv("VIVEZ_TESTE_MARCA", "presente");
    // Restores the environment and removes the script when the test ends, even after a failed
    // ASSERT. Without the removal, later tests would find the tool and no longer see its message
    // box.
    struct Volta {
        QString ferramenta;
        bool tinha;
        QByteArray senha;
        ~Volta()
        {
            QFile::remove(ferramenta);
            tinha ? qputenv("VIVEZ_SENHA_BANCO", senha) : qunsetenv("VIVEZ_SENHA_BANCO");
            qunsetenv("VIVEZ_TESTE_MARCA");
        }
    } volta{ferramenta, tinhaSenha, senha};

    const Saida s = roteiro({QStringLiteral("command Acerta Cadastros Duplicador  (Fornecedores)")});
    EXPECT_EQ(0, s.codigo);
    // With the tool present, no box is shown and nothing is printed.
    EXPECT_TRUE(s.linhas.isEmpty()) << s.linhas.join('\n').toStdString();
    // The tool may still be running after the driver ends, so the test polls for up to 500 times
    // 20 ms, about 10 seconds.
    for (int i = 0; i < 500 && !QFile::exists(ambiente); ++i)
        QThread::msleep(20);
    QFile lido(ambiente);
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    const QStringList variaveis = QString::fromUtf8(lido.readAll()).split(QLatin1Char('\n'));
    // The marker shows that the file really holds the environment the tool received.
    EXPECT_TRUE(variaveis.contains(QStringLiteral("VIVEZ_TESTE_MARCA=presente")));
    for (const QString& v : variaveis)
        EXPECT_FALSE(v.startsWith(QStringLiteral("VIVEZ_SENHA_BANCO="))) << v.toStdString();
}

TEST_F(DriverTest, AStepThatCannotBeDoneFailsTheRun)
{
    const QString passos[] = {
        QStringLiteral("command Relacionamento do Plano de Contas"), // hidden
        QStringLiteral("command Não existe"),
        QStringLiteral("passo desconhecido"),
    };
    for (const QString& passo : passos) {
        // Each bad step is followed by "window". The run stops at the failing step, so only "FAIL"
        // and the step are printed, and "window" never runs.
        const Saida s = roteiro({passo, QStringLiteral("window")});
        EXPECT_NE(0, s.codigo) << passo.toStdString();
        EXPECT_EQ(QStringList{QStringLiteral("FAIL ") + passo}, s.linhas) << passo.toStdString();
    }
    // An answer that matches no button of the box.
    const Saida s = roteiro({QStringLiteral("answer Sim"), QStringLiteral("command Acerta Cadastros Duplicador  (Fornecedores)")});
    EXPECT_NE(0, s.codigo);
    ASSERT_EQ(2, s.linhas.size()) << s.linhas.join('\n').toStdString();
    EXPECT_EQ(QStringLiteral("FAIL answer Sim"), s.linhas[1]);
}

TEST_F(DriverTest, PreviewsAreWrittenAsPdfAndWaitHoldsTheStepsUntilTheRunEnds)
{
    // A folder of its own, with an unbalanced entry in March: the run shows the
    // report of the entries and asks whether to stop; told not to, it goes on
    // to write the files.
    const QString pasta = m_dir.filePath(QStringLiteral("demo"));
    ASSERT_EQ(0, executa(QStringLiteral("vivez-demo"), {pasta}).codigo);
    {
        vivez::BancoFirebird db;
        db.setDatabaseName(pasta + QStringLiteral("/ARQ2013/VURN2013.FDB"));
        db.setUserName(QStringLiteral("SYSDBA"));
        try {
            // Adds one March entry with a credit of 10 and a debit of 0, which leaves March
            // unbalanced.
            vivez::ExecutaFirebird(db, QStringLiteral("INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, EVENTO, CHAVE, CREDI, DEBIT, SEQ_SAGRES) "
                                               "VALUES (999999001, 1, '15.03.2013', '100', 'X1', 10, 0, 1)"));
        } catch (const vivez::ErroBanco& e) {
            // A failed insert is reported, but the run still goes ahead.
            ADD_FAILURE() << e.mensagem().toStdString();
        }
        // Closed before the driver opens the same database file.
        db.close();
    }
    const QString previas = m_dir.filePath(QStringLiteral("previas"));
    const QString saida = m_dir.filePath(QStringLiteral("saida"));
    ASSERT_TRUE(QDir().mkpath(saida));
    const QString arquivo = m_dir.filePath(QStringLiteral("roteiro.txt"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Answers are given before the click that raises the boxes. "OK" goes to the inconsistency box
    // and "Não" to the question about stopping.
    f.write(QStringList({
                QStringLiteral("previews ") + previas,
                QStringLiteral("command Gerar Arquivos"),
                QStringLiteral("set cboMesSAGRES 03"),
                QStringLiteral("set edEmpresa 1"),
                QStringLiteral("set edCaminho ") + saida + QStringLiteral("/"),
                QStringLiteral("answer OK"),
                QStringLiteral("answer Não"),
                QStringLiteral("click btnGeraArq"),
                QStringLiteral("wait btnGeraArq"),
                QStringLiteral("print btnGeraArq"),
            })
                .join(QLatin1Char('\n'))
                .toUtf8());
    f.close();
    const Saida s = executa(QStringLiteral("vivez-driver"), {QStringLiteral("--dir"), pasta, QStringLiteral("script"), arquivo});
    EXPECT_EQ(0, s.codigo) << s.linhas.join('\n').toStdString();
    // Five lines in all: two messages, the preview, the result line, and last the printed button
    // text.
    ASSERT_EQ(5, s.linhas.size()) << s.linhas.join('\n').toStdString();
    EXPECT_TRUE(s.linhas[0].startsWith(QStringLiteral("MSG VIV-EZ | Existem Inconsistências nos Lançamentos Contábeis!")))
        << s.linhas[0].toStdString();
    ASSERT_TRUE(s.linhas[1].startsWith(QStringLiteral("PREVIEW ") + previas + QLatin1Char('/'))) << s.linhas[1].toStdString();
    EXPECT_TRUE(s.linhas[1].endsWith(QStringLiteral(".pdf"))) << s.linhas[1].toStdString();
    // mid(8) strips the 8 characters of "PREVIEW ".
    QFile pdf(s.linhas[1].mid(8));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // A PDF file starts with "%PDF-".
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    EXPECT_TRUE(s.linhas[2].startsWith(QStringLiteral("MSG VIV-EZ | Foi Encontrado Problemas nos Lançamentos Contábeis!")))
        << s.linhas[2].toStdString();
    // The line the run prints when the file generation finishes without errors.
    EXPECT_EQ(ExecucaoSagres::resultadoSemErrosImpresso(), s.linhas[3]);
    // Printed only once the run was over.
    EXPECT_EQ(QStringLiteral("Gerar Arquivos"), s.linhas[4]);
}
