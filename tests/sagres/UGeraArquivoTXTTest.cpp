// The SAGRES work area on a small accounting database: the month choice, the
// error log, the run's checks in their order with their messages, the entity
// filter, the split questions, the result messages and the January reminder.
#include "common/BancoTeste.h"
#include "common/ChamadasSistema.h"
#include "common/ComandosBanco.h"
#include "common/DerrubaConexoes.h"
#include "common/PastaSemPermissao.h"
#include "data/BaseDados.h"
#include "data/Conexao.h"
#include "data/Configuracao.h"
#include "data/Sessao.h"
#include "platform/ArquivoIni.h"
#include "platform/DataPacket.h"
#include "platform/Mensagens.h"
#include "platform/report/Relatorio.h"
#include "sagres/ArquivosContabeis.h"
#include "sagres/CatalogoSagres.h"
#include "sagres/ElementosDespesa.h"
#include "sagres/ExecucaoSagres.h"
#include "sagres/GeradorSagres.h"
#include "sagres/LogErrosSagres.h"
#include "sagres/StatusSagres.h"
#include "sagres/UGeraArquivoTXT.h"
#include "ui/LocalizaEmpresa.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

using namespace vivez;

namespace {

using teste::executa;

// Returns the first column of the first row as an integer; used here only with COUNT(*) queries.
int conta(Conexao& con, const QString& sql)
{
    Consulta q(&con);
    q.setSQL(sql);
    q.Open();
    return q.Fields(0).AsInteger();
}

// Closes every dialog that comes up modally (other than message boxes, which
// the recorder answers) and notes its class; `acao`, when given, acts on the
// dialog instead of closing it.
class FechaDialogos : public QObject {
public:
    explicit FechaDialogos(std::function<void(QDialog*)> acao = {})
    {
        // Every 10 ms the timer looks at the active modal widget. A visible QDialog other than
        // TFrmFundo is recorded by class name before it is acted on; done(0) hides it, so a later
        // tick does not record it again. The timer is a member, so the polling stops when this
        // object goes out of scope.
        connect(&m_timer, &QTimer::timeout, this, [this, acao] {
            QWidget* w = QApplication::activeModalWidget();
            auto* d = qobject_cast<QDialog*>(w);
            if (d && d->isVisible() && QString::fromLatin1(d->metaObject()->className()) != "vivez::TFrmFundo") {
                fechados << QString::fromLatin1(d->metaObject()->className());
                if (acao)
                    acao(d);
                else
                    d->done(0);
            }
        });
        m_timer.start(10);
    }
    QStringList fechados;

private:
    QTimer m_timer;
};

const QString UltimaMensagemVazia;

// A run of March for entity 1 and unit 123 into `pasta`, without a window,
// the initial files left out and no element list asked for.
struct ExecucaoDeMarco {
    // ExecucaoSagres is given references to ctx, elementos, subElementos, log and status, which
    // are declared before it and so are built first; escolhas comes after it and is filled only in
    // the body.
    ExecucaoDeMarco(Conexao& con, const QString& pasta) : execucao(&con, ctx, elementos, subElementos, log, status)
    {
        ctx.AnoExercicio = QStringLiteral("2013");
        escolhas.mes = 3;
        escolhas.empresa = QStringLiteral("1");
        escolhas.pasta = pasta;
        escolhas.unidade = QStringLiteral("123");
        // The initial files are left out and no element list is asked for, so the run needs
        // neither of them.
        escolhas.naoExportarIniciais = true;
        escolhas.elenco = false;
    }
    ExecucaoSagres::Fim executa() { return execucao.executa(escolhas); }

    ContextoSagres ctx;
    ElementosDespesa elementos, subElementos;
    LogErrosSagres log;
    ListaStatusSagres status;
    ExecucaoSagres execucao;
    EscolhasSagres escolhas;
};

class TrabalhoSagres : public ::testing::Test {
public:
    // Each test gets a program folder whose VURN.INI names the year and the data folder, an
    // element list with no rows under the TD code's folder so the run does not report it missing,
    // previews recorded by file name into previas, and a database with the city hall (type '1',
    // code 123), the chamber (type '2', code 150), one political agent, orderer and manager, and
    // three court chart accounts.
    void SetUp() override
    {
        raiz = dir.path() + QStringLiteral("/");
        programa = raiz + QStringLiteral("programa/");
        saida = raiz + QStringLiteral("saida/");
        QDir().mkpath(programa);
        QDir().mkpath(saida);
        QDir().mkpath(raiz + QStringLiteral("dados/ARQ2013"));
        FixaPastaPrograma(programa);
        ArquivoIni vurn(programa + QStringLiteral("VURN.INI"));
        vurn.escreveTexto(QStringLiteral("VURN"), QStringLiteral("Ano"), QStringLiteral("2013"));
        vurn.escreveTexto(QStringLiteral("VURN"), QStringLiteral("Caminho_Base_Dados"), raiz + QStringLiteral("dados/"));
        // An element list without rows, so that the run does not report it missing.
        QDir().mkpath(CaminhoPorCodigo(QStringLiteral("TD")));
        QFile lista(CaminhoPorCodigo(QStringLiteral("TD")) + ElementosDespesa::nomeArquivo());
        lista.open(QIODevice::WriteOnly);
        lista.write("<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                    "<FIELD attrname=\"CODIGO\" fieldtype=\"string\" WIDTH=\"20\"/>"
                    "<FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" WIDTH=\"256\"/>"
                    "</FIELDS><PARAMS/></METADATA><ROWDATA/></DATAPACKET>");
        lista.close();
        // Reports are written to files instead of being shown, and the callback keeps each file
        // name, so a test can tell which report was previewed.
        Relatorio::defineDestinoVisualizacao(raiz + QStringLiteral("previas"),
                                             [this](const QString& f) { previas << QFileInfo(f).fileName(); });

        con.setDatabaseName(BancoTeste::conexao(banco.caminhoContabil()));
        executa(con, {
            "INSERT INTO CADCLI (EMPRESA, CLNT1, ENDERE, EST, CGC, MEXER, FORMATO_EMP) VALUES "
            "(1, 'PREFEITURA MUNICIPAL DE TESTE', 'RUA DA AURORA, 1', 'PE', '10.000.000/0001-00', 2013, 'D')",
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (1, 'PREFEITURA', '1', 123)",
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (2, 'CAMARA', '2', 150)",
            "INSERT INTO TCEPI_AGENTEPOLITICO (CODIGO, CPF, NOME, TIPO, DATA) VALUES (1, '11111111111', 'PREFEITO', '1', '2013-01-01')",
            "INSERT INTO TCEPI_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE, DTINI) VALUES (1, 1, '0201', '2013-01-01')",
            "INSERT INTO TCEPI_GESTOR (CODIGO, CODIGO_AG, UNIDADE, DTINI) VALUES (1, 1, '0201', '2013-01-01')",
            "INSERT INTO CONPLA_TCE (BALCO, TITCO) VALUES ('121120101', 'A APAGAR 1')",
            "INSERT INTO CONPLA_TCE (BALCO, TITCO) VALUES ('1211204', 'A APAGAR 2')",
            "INSERT INTO CONPLA_TCE (BALCO, TITCO) VALUES ('1211205', 'FICA')",
        });
    }

    void TearDown() override
    {
        // The preview destination and the program folder are process-wide, so both are cleared for
        // the next test.
        Relatorio::defineDestinoVisualizacao(QString());
        FixaPastaPrograma(QString());
    }

    // The work area shown, with the month, entity (as if typed and left),
    // unit and folder chosen.
    std::unique_ptr<TfrmGeraArquivoTXT> abre(int mes, const QString& empresa = QStringLiteral("1"))
    {
        auto f = std::make_unique<TfrmGeraArquivoTXT>(Sessao(con));
        f->resize(1000, 700);
        f->show();
        // Choosing the index sets the period, as a user picking the month would; index 0 is
        // January.
        f->cboMesSAGRES->setCurrentIndex(mes - 1);
        f->edEmpresa->setText(empresa);
        // Called directly, as if the user had typed the code and left the field; this fills the
        // entity's name and unit.
        f->edEmpresaExit();
        f->edCaminho->setText(saida);
        return f;
    }

    QStringList arquivosSaida() const { return QDir(saida).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir dir;
    QString raiz, programa, saida;
    BancoTeste banco;
    Conexao con{QStringLiteral("sagres")};
    GravadorMensagens gravador;
    QStringList previas;
};

TEST(FormataNumeroEmpenho, ShortensToSevenDigitsByFormat)
{
    struct Caso { const char* numero; const char* formato; const char* esperado; };
    // Format "D": up to six characters unchanged; seven characters with a 0 in the fourth place
    // lose that 0 and gain a leading 0; eight or more lose the fifth character and keep the first
    // seven ("123456789" becomes "12346789", then "1234678"). Format "M": six characters gain a
    // leading 0. Any other format, the empty one included, changes nothing.
    const Caso casos[] = {
        {"12345", "D", "12345"},       // under six characters: unchanged
        {"12345", "M", "12345"},
        {"123456", "D", "123456"},
        {"1230567", "D", "0123567"},   // fourth digit 0 dropped, a 0 in front
        {"1234567", "D", "1234567"},   // fourth digit not 0: unchanged
        {"12345678", "D", "1234678"},  // fifth digit dropped
        {"123456789", "D", "1234678"},
        {"123456", "M", "0123456"},
        {"1234567", "M", "1234567"},
        {"1230567", "P", "1230567"},   // any other format: unchanged
        {"123456", "", "123456"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(QString::fromLatin1(c.esperado),
                  FormataNumeroEmpenho(QString::fromLatin1(c.numero), QString::fromLatin1(c.formato)))
            << c.numero << " " << c.formato;
}

TEST_F(TrabalhoSagres, MonthChoiceSetsThePeriodAndTheOptions)
{
    // January leaves chINICIAL unchecked; DtIni is the 2nd, as in the context tests.
    auto f = abre(1);
    EXPECT_EQ(QStringLiteral("2013"), f->ctx.AnoExercicio);
    EXPECT_EQ(QStringLiteral("S A G R E S  -  2013"), f->pTitulo->text());
    EXPECT_FALSE(f->chINICIAL->isChecked());
    EXPECT_TRUE(f->chElenco->isChecked());
    EXPECT_EQ(QDate(2013, 1, 2), f->ctx.DtIni);
    EXPECT_EQ(QStringLiteral("'01.01.2013'"), f->ctx.sDtIni);

    // A change of month checks chElenco again even after the user unchecked it, and checks
    // chINICIAL for any month other than January.
    f->chElenco->setChecked(false);
    f->cboMesSAGRES->setCurrentIndex(1);
    EXPECT_TRUE(f->chINICIAL->isChecked());
    EXPECT_TRUE(f->chElenco->isChecked());
    EXPECT_EQ(QDate(2013, 2, 1), f->ctx.DtIni);
    EXPECT_EQ(QStringLiteral("'28.02.2013'"), f->ctx.sDtFim);
}

TEST_F(TrabalhoSagres, EntityChoiceFillsTheUnitAndShowsTheCityHallOption)
{
    executa(con, {"INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (3, 'FUNDO', '3')",
                  "INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (4, 'SEM TIPO')"});
    // Entity 1 is of type '1', so the city hall option shows, checked.
    auto f = abre(3);
    EXPECT_EQ(QStringLiteral("PREFEITURA"), f->lblNome->text());
    EXPECT_EQ(QStringLiteral("123"), f->edUnidade->text());
    EXPECT_TRUE(f->rzChEmpresa->isVisible());
    EXPECT_TRUE(f->rzChEmpresa->isChecked());
    EXPECT_TRUE(gravador.mostradas().isEmpty());

    f->edEmpresa->setText(QStringLiteral("2"));
    f->edEmpresaExit();
    // Entity 2 (type '2') fills its own unit and hides and unchecks the option.
    EXPECT_EQ(QStringLiteral("150"), f->edUnidade->text());
    EXPECT_FALSE(f->rzChEmpresa->isVisible());
    EXPECT_FALSE(f->rzChEmpresa->isChecked());

    // No SAGRES code: the unit stays and the user is warned.
    f->edEmpresa->setText(QStringLiteral("3"));
    f->edEmpresaExit();
    EXPECT_EQ(QStringLiteral("150"), f->edUnidade->text());
    ASSERT_EQ(1, gravador.mostradas().size());
    EXPECT_EQ(QStringLiteral("Atenção"), gravador.mostradas()[0].titulo);
    EXPECT_TRUE(gravador.mostradas()[0].texto.endsWith(
        QStringLiteral("   > Relacionamento das Tabelas\n   >> Relacionamento das Entidades Contábeis (VURN - SAGRES)")));

    // No type: the entity-type message, the option left as it was.
    f->edEmpresa->setText(QStringLiteral("4"));
    f->edEmpresaExit();
    ASSERT_EQ(3, gravador.mostradas().size());
    EXPECT_EQ(QStringLiteral("Lançamento interrompido!!!"), gravador.mostradas()[2].titulo);
    EXPECT_TRUE(gravador.mostradas()[2].texto.startsWith(QStringLiteral("Tipo da Entidade Não Definido!\n")));
}

// An entity code that does not exist opens the entity lookup; the entity
// picked there fills the entity, its name and the unit.
TEST_F(TrabalhoSagres, UnknownEntityOpensTheLookup)
{
    auto f = abre(3);
    // The unit is cleared so that its refill can only come from the entity picked in the lookup.
    f->edUnidade->clear();
    // In the lookup dialog, row 1 of the grid is picked and confirmed; as checked below, that row
    // is entity 2, CAMARA. Any other dialog is closed.
    FechaDialogos escolhe([](QDialog* d) {
        auto* l = qobject_cast<TFrmPesquisaEmpresa*>(d);
        if (!l)
            return d->done(0);
        l->DBGrid1->setCurrentIndex(l->DBGrid1->model()->index(1, 0));
        l->btnOk->click();
    });
    f->edEmpresa->setText(QStringLiteral("99"));
    f->edEmpresaExit();
    EXPECT_EQ(QStringList{"vivez::TFrmPesquisaEmpresa"}, escolhe.fechados);
    EXPECT_EQ(QStringLiteral("2"), f->edEmpresa->text());
    EXPECT_EQ(QStringLiteral("CAMARA"), f->lblNome->text());
    EXPECT_EQ(QStringLiteral("150"), f->edUnidade->text());
    EXPECT_FALSE(f->rzChEmpresa->isVisible());
    EXPECT_TRUE(gravador.mostradas().isEmpty());
}

TEST_F(TrabalhoSagres, ErrorLogKeepsOneRowPerKindAndKeyAndOpensItsPane)
{
    struct Caso { const char* pnlerro; int esperado; };
    // PNLERRO is the error pane's percentage once an error is logged: without the key it is 70,
    // "99" also gives 70, and "40" is taken as given. Until the first error the pane is closed, at
    // 100.
    const Caso casos[] = {{nullptr, 70}, {"99", 70}, {"40", 40}};
    for (const Caso& c : casos) {
        ArquivoIni ini(CaminhoTCEPEPARAM());
        if (c.pnlerro)
            ini.escreveTexto(SecaoTCEPEPARAM, QStringLiteral("PNLERRO"), QString::fromLatin1(c.pnlerro));
        auto f = abre(2);
        EXPECT_EQ(100, f->percentualSplitter());
        // The second call differs from the first only in the case of its kind and key, so it adds
        // no row; the third has another key, so the grid ends with two rows.
        f->ESCREVE_ERRO(2, QStringLiteral("UNIDADE ORCAMENTARIA"), QStringLiteral("0201a"), QStringLiteral("primeiro"),
                        QStringLiteral("corrija"));
        f->ESCREVE_ERRO(5, QStringLiteral("Unidade Orcamentaria"), QStringLiteral("0201A"), QStringLiteral("segundo"),
                        QStringLiteral("outro"));
        f->ESCREVE_ERRO(5, QStringLiteral("UNIDADE ORCAMENTARIA"), QStringLiteral("0202"), QStringLiteral("terceiro"),
                        QString(300, QLatin1Char('x')));
        EXPECT_EQ(c.esperado, f->percentualSplitter()) << (c.pnlerro ? c.pnlerro : "none");
        EXPECT_TRUE(f->HouveErro());
        // The grid's columns by their titles, in the order the grid shows them.
        const QAbstractItemModel* m = f->DBGridLog->model();
        const QHeaderView* h = f->DBGridLog->horizontalHeader();
        QStringList titulos;
        for (int p = 0; p < h->count(); ++p)
            titulos << m->headerData(h->logicalIndex(p), Qt::Horizontal).toString();
        // The grid shows the STATUS column under "...", with "E" for an error, and ID under the
        // title "CHAVE".
        EXPECT_EQ((QStringList{"...", "SEQ", "TIPO", "CHAVE", "ERRO", "SOLUÇÃO"}), titulos);
        auto celula = [&](int linha, const char* titulo) {
            // Finds the visual position of a title, then maps it back to the logical column of the
            // model.
            return m->index(linha, h->logicalIndex(int(titulos.indexOf(QString::fromUtf8(titulo))))).data().toString();
        };
        ASSERT_EQ(2, m->rowCount());
        EXPECT_EQ(QStringLiteral("primeiro"), celula(0, "ERRO").trimmed());
        EXPECT_EQ(QStringLiteral("E"), celula(0, "..."));
        // The SOLUÇÃO cell shows CORRIGIR, the first 250 characters of the 300-character solution.
        EXPECT_EQ(250, celula(1, "SOLUÇÃO").size());
        // The key is removed so the next case starts without PNLERRO, the first case relying on
        // its absence.
        ini.apagaChave(SecaoTCEPEPARAM, QStringLiteral("PNLERRO"));
    }
}

// In the work area as a 1366x768 screen leaves it, the open error pane shows
// at least eight rows, whatever percentage is set, and a cell's tool tip holds
// its whole text (the solution column, the whole solution).
TEST_F(TrabalhoSagres, ErrorPaneShowsEightRowsAtLaptopSizeAndWholeTextsInToolTips)
{
    for (const char* pnlerro : {"70", "95"}) {
        ArquivoIni(CaminhoTCEPEPARAM()).escreveTexto(SecaoTCEPEPARAM, QStringLiteral("PNLERRO"), QString::fromLatin1(pnlerro));
        auto f = abre(2);
        // The size the work area is left at on a 1366x768 screen.
        f->resize(1233, 653);
        for (int i = 0; i < 12; ++i)
            f->ESCREVE_ERRO(i, QStringLiteral("UNIDADE"), QString::number(i), QStringLiteral("erro ") + QString(200, u'e'),
                            QString(300, QLatin1Char('x')) + QString::number(i));
        // Lets the layout settle before the sizes are measured.
        QCoreApplication::processEvents();
        const QTableView* g = f->DBGridLog;
        // The pane must fit at least eight rows of default height, and the status list above it
        // must keep some height.
        EXPECT_GE(g->viewport()->height(), 8 * g->verticalHeader()->defaultSectionSize()) << pnlerro;
        EXPECT_GT(f->lstStatus->height(), 0) << pnlerro;
        const QAbstractItemModel* m = g->model();
        const QHeaderView* h = g->horizontalHeader();
        int solucao = -1, erro = -1;
        for (int c = 0; c < h->count(); ++c) {
            const QString t = m->headerData(c, Qt::Horizontal).toString();
            if (t == QStringLiteral("SOLUÇÃO"))
                solucao = c;
            if (t == QStringLiteral("ERRO"))
                erro = c;
        }
        ASSERT_GE(solucao, 0);
        ASSERT_GE(erro, 0);
        // The tool tip of row 3 holds the whole 301-character solution, where its cell holds only
        // 250 characters.
        EXPECT_EQ(QString(300, QLatin1Char('x')) + QStringLiteral("3"), m->index(3, solucao).data(Qt::ToolTipRole).toString());
        EXPECT_EQ(QStringLiteral("erro ") + QString(200, u'e'), m->index(3, erro).data(Qt::ToolTipRole).toString().trimmed());
    }
    ArquivoIni(CaminhoTCEPEPARAM()).apagaChave(SecaoTCEPEPARAM, QStringLiteral("PNLERRO"));
}

// Every check that stops the run, in the order the run makes them: its
// message, and no file written.
TEST_F(TrabalhoSagres, EachStoppingCheckShowsItsMessageAndWritesNothing)
{
    struct Caso {
        const char* nome;
        std::function<void(TrabalhoSagres&, TfrmGeraArquivoTXT&)> prepara;
        const char* titulo;
        const char* inicio;
    };
    // The cases follow the order in which the run checks, and each one breaks only its own step,
    // so the message shown is the one for that check.
    const Caso casos[] = {
        {"month", [](TrabalhoSagres&, TfrmGeraArquivoTXT& f) { f.cboMesSAGRES->setCurrentIndex(-1); },
         "Atenção", "Escolha o Mês de Referência !"},
        {"entity", [](TrabalhoSagres&, TfrmGeraArquivoTXT& f) { f.edEmpresa->clear(); },
         "Atenção", "Entidade Contábil, Não Pode Ficar Vázio!"},
        {"entity not a number", [](TrabalhoSagres&, TfrmGeraArquivoTXT& f) { f.edEmpresa->setText("1 OR 1=1"); },
         "Atenção", "A Entidade Contábil (1 OR 1=1) deve conter somente números!"},
        {"folder without its final separator",
         [](TrabalhoSagres& t, TfrmGeraArquivoTXT& f) { f.edCaminho->setText(t.saida.chopped(1)); },
         "Atenção", "Caminho Onde Serão Salvos o Arquivos Não Existe ou Está Inacessível!"},
        {"missing folder",
         [](TrabalhoSagres& t, TfrmGeraArquivoTXT& f) { f.edCaminho->setText(t.raiz + "nada/"); },
         "Atenção", "Caminho Onde Serão Salvos o Arquivos Não Existe ou Está Inacessível!"},
        {"folder the parameter file cannot hold",
         [](TrabalhoSagres& t, TfrmGeraArquivoTXT& f) {
             // A folder name with an accented letter and an emoji; the test expects the settings
             // file to be unable to store it.
             const QString pasta = t.raiz + QStringLiteral("sa\u00EDda \U0001F600/");
             QDir().mkpath(pasta);
             f.edCaminho->setText(pasta);
         },
         "Atenção", "O campo \"Salvo Arquivos em\" contém um caractere que não pode ser gravado"},
        {"unit not a number", [](TrabalhoSagres&, TfrmGeraArquivoTXT& f) { f.edUnidade->setText("../12"); },
         "Atenção", "A Unidade Gestora (../12) deve conter somente números!"},
        {"political agents",
         [](TrabalhoSagres& t, TfrmGeraArquivoTXT&) {
             executa(t.con, {"DELETE FROM TCEPI_ORDENADOR", "DELETE FROM TCEPI_GESTOR",
                             "DELETE FROM TCEPI_AGENTEPOLITICO"});
         },
         "Lançamento interrompido!!!", "Não foi Encontrado Nenhum Agente Político Cadastro"},
        {"orderers", [](TrabalhoSagres& t, TfrmGeraArquivoTXT&) { executa(t.con, {"DELETE FROM TCEPI_ORDENADOR"}); },
         "Lançamento interrompido!!!", "Não foi Encontrado Nenhum Ordenador de Despesa Cadastro"},
        {"managers", [](TrabalhoSagres& t, TfrmGeraArquivoTXT&) { executa(t.con, {"DELETE FROM TCEPI_GESTOR"}); },
         "Lançamento interrompido!!!", "Não foi Encontrado Nenhum Gestor Cadastro"},
        {"entity type",
         [](TrabalhoSagres& t, TfrmGeraArquivoTXT&) { executa(t.con, {"UPDATE TABEMPRESA SET TIPO = NULL WHERE EMPRESA = 1"}); },
         "Lançamento interrompido!!!", "Tipo da Entidade Não Definido!"},
        {"entities without SAGRES code",
         [](TrabalhoSagres& t, TfrmGeraArquivoTXT&) { executa(t.con, {"UPDATE TABEMPRESA SET CODAUDESP = NULL WHERE EMPRESA = 2"}); },
         "VIV-EZ", "Existem Entidades sem o Relacionamento com os Códigos do SAGRES"},
        {"orderer without unit",
         [](TrabalhoSagres& t, TfrmGeraArquivoTXT&) {
             executa(t.con, {"INSERT INTO TCEPI_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE, DTINI) VALUES (2, 1, '', '2013-03-10')"});
         },
         "VIV-EZ", "Existem Ordenadores e ou Gestores Com Preenchimento Incorreto!"},
    };
    for (const Caso& c : casos) {
        auto f = abre(3);
        // Each case gets a fresh work area for March, so the month, entity, unit and folder are
        // valid unless the case breaks one of them.
        c.prepara(*this, *f);
        gravador.limpa();
        f->btnGeraArqClick();
        ASSERT_FALSE(gravador.mostradas().isEmpty()) << c.nome;
        const Mensagem& m = gravador.mostradas().last();
        EXPECT_EQ(QString::fromUtf8(c.titulo), m.titulo) << c.nome;
        EXPECT_TRUE(m.texto.startsWith(QString::fromUtf8(c.inicio))) << c.nome << ": " << m.texto.toStdString();
        // A refused run writes no output file and no settings file, and gives the button back.
        EXPECT_TRUE(arquivosSaida().isEmpty()) << c.nome;
        EXPECT_TRUE(f->btnGeraArq->isEnabled()) << c.nome;
        EXPECT_FALSE(QFile::exists(CaminhoTCEPEPARAM())) << c.nome;
        // Undoes what any case changed, then puts back the political agent, orderer and manager if
        // a case deleted them, so the next case starts from the fixture's data.
        executa(con, {"DELETE FROM TCEPI_ORDENADOR WHERE CODIGO = 2", "UPDATE TABEMPRESA SET TIPO = '1' WHERE EMPRESA = 1",
                      "UPDATE TABEMPRESA SET CODAUDESP = 150 WHERE EMPRESA = 2"});
        if (conta(con, "SELECT COUNT(*) FROM TCEPI_AGENTEPOLITICO") == 0)
            executa(con, {"INSERT INTO TCEPI_AGENTEPOLITICO (CODIGO, CPF, NOME, TIPO) VALUES (1, '11111111111', 'PREFEITO', '1')"});
        if (conta(con, "SELECT COUNT(*) FROM TCEPI_ORDENADOR") == 0)
            executa(con, {"INSERT INTO TCEPI_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE, DTINI) VALUES (1, 1, '0201', '2013-01-01')"});
        if (conta(con, "SELECT COUNT(*) FROM TCEPI_GESTOR") == 0)
            executa(con, {"INSERT INTO TCEPI_GESTOR (CODIGO, CODIGO_AG, UNIDADE, DTINI) VALUES (1, 1, '0201', '2013-01-01')"});
    }
}

TEST_F(TrabalhoSagres, PernambucoLosesTwoCourtChartAccountsEvenWhenTheRunStopsAtTheMonth)
{
    struct Caso { const char* estado; int restam; };
    // The state is compared without case: "pe" behaves as Pernambuco, while "SP" keeps all three
    // accounts.
    for (const Caso& c : {Caso{"SP", 3}, Caso{"pe", 1}}) {
        executa(con, {QStringLiteral("UPDATE CADCLI SET EST = '%1'").arg(QString::fromLatin1(c.estado))});
        auto f = abre(3);
        f->cboMesSAGRES->setCurrentIndex(-1);
        // The run stops at the month check, yet the two court accounts are already gone; account
        // 1211205 stays in both cases.
        f->btnGeraArqClick();
        EXPECT_EQ(QStringLiteral("Escolha o Mês de Referência !"), gravador.mostradas().last().texto);
        EXPECT_EQ(c.restam, conta(con, "SELECT COUNT(*) FROM CONPLA_TCE")) << c.estado;
        EXPECT_EQ(1, conta(con, "SELECT COUNT(*) FROM CONPLA_TCE WHERE BALCO = '1211205'"));
    }
}

// The checks that print a report and ask: "Sim" stops with the report
// previewed, "Não" goes on to the files.
TEST_F(TrabalhoSagres, ReportingChecksPreviewTheirReportAndAsk)
{
    struct Caso {
        const char* nome;
        QStringList dados;
        const char* relatorio;
        const char* pergunta;
    };
    // The supplier, link group and bank account that the cheque case needs for its payment rows.
    const QStringList empenho = {
        "INSERT INTO DESFOR (CODIF, NOME) VALUES (1, 'FORNECEDOR')",
        "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO) VALUES ('01', '001')",
        "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, RECUR, BALCO_TCE, CLASSPI) VALUES "
        "('12345', 1, '001', '1234', 'CONTA MOVIMENTO', '111110200', '1')",
    };
    // Each case plants one problem: a commitment whose former unit code has no unit, one payment
    // split over two cheques, a payable of 2012 dated in 2013, and a credit of 10 against a debit
    // of 9.99 under the same key and sequence.
    const Caso casos[] = {
        {"former unit missing",
         {"INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, BALCO) VALUES (5, 1, '0201', '3311')",
          "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, CODLO_ANT) VALUES (20, 99, 5, '2009-05-01', 100, '9999')"},
         "RelErro", "Foi Encontrado Problemas nos Códigos de Unidades Orçamentárias!, Deseja Interromper a Exportação?"},
        {"several cheques",
         empenho + QStringList{
             "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, BALCO) VALUES (5, 1, '0201', '3311')",
             "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM) VALUES (20, 7, 5, 1, '2013-03-01', 100)",
             "INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, EMPRESA, PKEMP, NEMPG, NUMSUB, FICHA, CODIF, CONTA, VINGRUPO, "
             "VINCODIGO, DTLAN, CHEQN, ITEM, VALOR) VALUES (1, 3, 1, 20, 7, 1, 5, 1, '12345', '01', '001', '2013-03-05', "
             "'100', '00001', 60)",
             "INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, EMPRESA, PKEMP, NEMPG, NUMSUB, FICHA, CODIF, CONTA, VINGRUPO, "
             "VINCODIGO, DTLAN, CHEQN, ITEM, VALOR) VALUES (2, 3, 1, 20, 7, 1, 5, 1, '12345', '01', '001', '2013-03-05', "
             "'101', '99999', 40)",
             "INSERT INTO DESSUB (PKEMP, NUMSUB, VADEM, VAPAG, DTPAG) VALUES (20, 1, 100, 60, '2013-03-05')"},
         "ppReport", "Deseja interromper a exportação dos Arquivos ?"},
        {"payables dated in the year",
         {"INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, BALCO) VALUES (6, 1, '0201', '3211001')",
          "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, ANO_RESTO) VALUES (21, 8, 6, '2013-02-01', 50, 2012)"},
         "RelRestos", "Foi Encontrado Problemas nos Restos à Pagar!, Deseja Interromper a Exportação?"},
        {"unbalanced entries",
         {"INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, EVENTO, CHAVE, CREDI, DEBIT, SEQ_SAGRES) VALUES "
          "(1, 1, '2013-03-10', '100', 'K1', 10, 0, 5)",
          "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, EVENTO, CHAVE, CREDI, DEBIT, SEQ_SAGRES) VALUES "
          "(2, 1, '2013-03-10', '100', 'K1', 0, 9.99, 5)"},
         "RelatorioINCLanc", "Foi Encontrado Problemas nos Lançamentos Contábeis!, Deseja Interromper a Exportação?"},
    };
    for (const Caso& c : casos) {
        executa(con, c.dados);
        for (const char* resposta : {"Sim", "Não"}) {
            auto f = abre(3);
            f->chElenco->setChecked(false);
            gravador.limpa();
            previas.clear();
            // The output folder is emptied so that any file found afterwards was written by this
            // answer.
            QDir(saida).removeRecursively();
            QDir().mkpath(saida);
            // The answers are queued in order: Ok for the message shown before the question, then
            // the answer to the question itself.
            gravador.responde(Botao::Ok);
            gravador.responde(QString::fromUtf8(resposta));
            f->btnGeraArqClick();
            // Exactly one report is previewed, and its file name holds the check's report name.
            ASSERT_EQ(1, previas.size()) << c.nome;
            EXPECT_TRUE(previas[0].contains(QString::fromLatin1(c.relatorio))) << c.nome << previas[0].toStdString();
            QStringList textos;
            for (const Mensagem& m : gravador.mostradas())
                textos << m.texto;
            EXPECT_TRUE(textos.contains(QString::fromUtf8(c.pergunta))) << c.nome;
            // Only "Não" goes on to write files and ends with a message titled "Resultado"; "Sim"
            // stops before any file is written.
            EXPECT_EQ(QString::fromUtf8(resposta) == "Não", !arquivosSaida().isEmpty())
                << c.nome << resposta << gravador.textos().join("\n").toStdString();
            EXPECT_EQ(QString::fromUtf8(resposta) == "Não",
                      gravador.mostradas().last().titulo.startsWith(QStringLiteral("Resultado")))
                << c.nome << resposta;
        }
        // Every table a case fills is emptied, so only one check fires per case.
        executa(con, {"DELETE FROM RATEIO_PAGAMENTO", "DELETE FROM DESSUB", "DELETE FROM DESPES", "DELETE FROM DESDIS",
                      "DELETE FROM DESCON", "DELETE FROM DESFOR", "DELETE FROM VINCODIGO", "DELETE FROM CONDIA_TCE"});
    }
}

TEST_F(TrabalhoSagres, SplitQuestionStopsOrGoesOnByItsAnswer)
{
    struct Caso {
        const char* nome;
        QStringList dados;
        const char* resposta;
        const char* mensagem;   // after the question; null: none
        bool continua;
    };
    // A payment order with COMP 'S' and no split rows, and a split of 100 against a paid amount of
    // 90.
    const QStringList semRateio = {
        "INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, EMPRESA, COMP, DTPAG) VALUES (3, 77, 1, 'S', '2013-03-04')"};
    const QStringList totalDiferente = {
        "INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, EMPRESA, PKEMP, NEMPG, DTLAN, ITEM, VALOR) VALUES "
        "(1, 3, 1, 20, 555, '2013-03-05', '00001', 100)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, VADEM, VAPAG, DTPAG) VALUES (20, 1, 100, 90, '2013-03-05')"};
    const Caso casos[] = {
        {"payments without split, will do", semRateio, "&Vou efetuar!", nullptr, false},
        {"payments without split, done", semRateio, "&Já efetuei!",
         "Se o Rateio já foi efetuado. Então verifique um possível problema com a ORDEM DE PAGAMENTO N.77 ENTIDADE:1!",
         false},
        {"differing totals, will do", totalDiferente, "&Vou efetuar!", nullptr, false},
        {"differing totals, done", totalDiferente, "&Já efetuei!",
         "Se o Rateio já foi efetuado. Então verifique um possível problema com o empenho N. 555!", true},
    };
    for (const Caso& c : casos) {
        executa(con, {"DELETE FROM ORDPAG", "DELETE FROM RATEIO_PAGAMENTO", "DELETE FROM DESSUB"});
        executa(con, c.dados);
        auto f = abre(3);
        f->chElenco->setChecked(false);
        QDir(saida).removeRecursively();
        QDir().mkpath(saida);
        gravador.limpa();
        gravador.responde(QString::fromUtf8(c.resposta));
        f->btnGeraArqClick();
        const QList<Mensagem>& ms = gravador.mostradas();
        int i = 0;
        // Finds the question by its title; the messages before it vary with the data.
        while (i < ms.size() && ms[i].titulo != QStringLiteral("DIARIO TCE"))
            ++i;
        ASSERT_LT(i, ms.size()) << c.nome;
        EXPECT_EQ(IconeMensagem::Informacao, ms[i].icone);
        EXPECT_EQ((QStringList{"&Vou efetuar!", "&Já efetuei!"}), ms[i].botoes);
        if (c.mensagem) {
            ASSERT_LT(i + 1, ms.size()) << c.nome;
            EXPECT_EQ(QStringLiteral("Atenção"), ms[i + 1].titulo);
            EXPECT_EQ(QString::fromUtf8(c.mensagem), ms[i + 1].texto) << c.nome;
        }
        EXPECT_EQ(c.continua, !arquivosSaida().isEmpty()) << c.nome;
        // Stopping leaves the question last, or the question and its "Atenção" note; going on adds
        // two more messages after the question.
        EXPECT_EQ(c.continua ? i + 3 : i + (c.mensagem ? 2 : 1), ms.size()) << c.nome;
    }
}

// File 7 (bank accounts) shows the entity filter: the city hall with the
// other entities that have a SAGRES code, or one entity alone.
TEST_F(TrabalhoSagres, EntityFilterOfTheCityHallAndOfOneEntity)
{
    executa(con, {
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (3, 'FUNDO', '3')",
        "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, RECUR, BALCO_TCE, CLASSPI) VALUES "
        "('11111', 1, '001', '1234', 'CONTA DA PREFEITURA', '111110200', '1')",
        "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, RECUR, BALCO_TCE, CLASSPI) VALUES "
        "('22222', 2, '001', '1234', 'CONTA DA CAMARA', '111110200', '1')",
        "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, RECUR, BALCO_TCE, CLASSPI) VALUES "
        "('33333', 3, '001', '1234', 'CONTA DO FUNDO', '111110200', '1')",
    });
    struct Caso {
        const char* empresa;
        bool somentePrefeitura;
        QStringList contas;
    };
    // The city hall without the option lists its own account and the one of entity 2, which has a
    // SAGRES code, but not the one of entity 3, which has none; with the option, only its own. Any
    // other entity lists only its own.
    const Caso casos[] = {
        {"1", false, {"11111", "22222"}},
        {"1", true, {"11111"}},
        {"2", false, {"22222"}},
        {"3", false, {"33333"}},
    };
    for (const Caso& c : casos) {
        auto f = abre(1, QString::fromLatin1(c.empresa));
        f->rzChEmpresa->setChecked(c.somentePrefeitura);
        // The unit is set to 123 for every entity, so the file name is the same in each case.
        f->edUnidade->setText(QStringLiteral("123"));
        // Closes the dialogs a January run brings up, such as the help picture.
        FechaDialogos fecha;
        f->btnGeraArqClick();
        QFile arq(saida + QStringLiteral("000123012013CadastroContas.txt"));
        ASSERT_TRUE(arq.open(QIODevice::ReadOnly)) << c.empresa;
        QStringList contas;
        for (const QByteArray& l : arq.readAll().split('\n'))
            if (!l.isEmpty())
                contas << QString::fromLatin1(l.mid(6, 12)).remove(QRegularExpression("^0+"));
        EXPECT_EQ(c.contas, contas) << c.empresa << " " << c.somentePrefeitura;
    }
}

TEST_F(TrabalhoSagres, ResultMessagesAndTheJanuaryReminder)
{
    // Nothing selected: every file there, empty; no reminder outside January.
    // While files of the catalogue have no generator the result says so
    // (never that all was generated, nor that nothing was to be sent).
    {
        auto f = abre(3);
        f->chElenco->setChecked(false);
        gravador.limpa();
        f->btnGeraArqClick();
        // Files of the catalogue without a registered generator count as not generated; the
        // message then reports them instead of an empty export.
        const int faltam = TotalArquivosSagres - int(RegistroGeradoresSagres::todos().size());
        if (faltam > 0)
            EXPECT_EQ(QStringLiteral("Resultado... | Arquivos Gerados Parcialmente!\n%1 dos 43 Arquivos do SAGRES Não "
                                     "Foram Gerados (Veja a Lista de Arquivos).").arg(faltam),
                      gravador.textos().last());
        else
            EXPECT_EQ(QStringLiteral("Resultado | Nenhum Arquivo para Ser Exportado!"), gravador.textos().last());
        EXPECT_EQ(IconeMensagem::Aviso, gravador.mostradas().last().icone);
        EXPECT_FALSE(f->btnVisualizar->isVisible());
        int presentes = 0;
        // Only files with a generator are written, each empty under the prefix 000123032013, and
        // no other file is in the folder.
        for (const ItemCatalogoSagres& item : CatalogoSagres()) {
            if (!GeradorSagres::gerador(item.numero))
                continue;
            ++presentes;
            const QFileInfo fi(saida + QStringLiteral("000123032013") + item.arquivo);
            EXPECT_TRUE(fi.exists()) << item.arquivo.toStdString();
            EXPECT_EQ(0, fi.size()) << item.arquivo.toStdString();
        }
        EXPECT_EQ(presentes, arquivosSaida().size());
        // Every file of the catalogue has its row; those without generator as not generated.
        ASSERT_EQ(TotalArquivosSagres, f->lstStatus->topLevelItemCount());
        ASSERT_EQ(TotalArquivosSagres, f->status->linhas().size());
        for (const ItemCatalogoSagres& item : CatalogoSagres())
            EXPECT_EQ(!GeradorSagres::gerador(item.numero),
                      f->status->linhas().at(item.numero - 1).estado == EstadoArquivoSagres::NaoGerado)
                << item.arquivo.toStdString();
        // A run that gets past its checks saves the folder and the unit in the settings file.
        const ArquivoIni ini(CaminhoTCEPEPARAM());
        EXPECT_EQ(saida, ini.leTexto(SecaoTCEPEPARAM, QStringLiteral("CAMINHO")));
        EXPECT_EQ(QStringLiteral("123"), ini.leTexto(SecaoTCEPEPARAM, QStringLiteral("UNIDADE")));
    }
    // January with a validation error: the error result, "Imprimir Erros"
    // shown, then the reminder and the picture.
    executa(con, {"INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, RECUR, BALCO_TCE) VALUES "
                  "('123', 1, '001', '1234', 'CONTA', '111110200')"});
    {
        // The account inserted above has no CLASSPI, which the January run reports as a validation
        // error.
        auto f = abre(1);
        gravador.limpa();
        FechaDialogos fecha;
        f->btnGeraArqClick();
        const QStringList t = gravador.textos();
        ASSERT_GE(t.size(), 2);
        // The error result comes second-to-last and the January reminder last.
        EXPECT_EQ(QStringLiteral("Resultado... | Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!"),
                  t[t.size() - 2]);
        EXPECT_EQ(QStringLiteral("Instruções | Não Esqueça de Relacionar a Conta Caixa no Sagres \ncomo Mostra a "
                                 "Figura a Seguir!"),
                  t.last());
        // The reminder's picture is the TFrmHelp dialog, closed here.
        EXPECT_EQ(QStringList{"vivez::TFrmHelp"}, fecha.fechados);
        EXPECT_TRUE(f->btnVisualizar->isVisibleTo(f.get()));
        EXPECT_TRUE(f->btnGeraArq->isEnabled());
        // The whole account class was filled, the send months stamped.
        EXPECT_EQ(0, conta(con, "SELECT COUNT(*) FROM DESCON WHERE CLASSPI IS NULL"));
        EXPECT_EQ(0, conta(con, "SELECT COUNT(*) FROM DESCON WHERE DT_INSERIR <> '2013-01-01' OR DT_INSERIR IS NULL"));

        previas.clear();
        // Visualizar previews the error report.
        f->btnVisualizarClick();
        ASSERT_EQ(1, previas.size());
        EXPECT_TRUE(previas[0].contains(QStringLiteral("Relatorio")));
    }
    // Cancelled after the first file: no result and no reminder.
    {
        auto f = abre(1);
        gravador.limpa();
        FechaDialogos fecha;
        // The first call to processaEventos sets Parar, so the run stops after its first file with
        // one status row, and neither the result nor the reminder is shown.
        f->ctx.processaEventos = [&f] { f->ctx.Parar = true; };
        f->btnGeraArqClick();
        EXPECT_EQ(QStringLiteral("Gerando Arquivo | Operação Cancelada pelo Usuário!"), gravador.textos().last());
        EXPECT_EQ(IconeMensagem::Erro, gravador.mostradas().last().icone);
        EXPECT_TRUE(fecha.fechados.isEmpty());
        EXPECT_EQ(1, f->lstStatus->topLevelItemCount());
    }
}

// The run needs no window and no data module: on a connection of its own,
// with the choices given as values, it writes the month's files, lists every
// file of the catalogue and says how it ended.
TEST_F(TrabalhoSagres, TheRunWritesTheMonthWithoutAWindow)
{
    // No data module exists, which shows the run needs none.
    ASSERT_EQ(nullptr, dm);
    ExecucaoDeMarco marco(con, saida);
    const ExecucaoSagres& execucao = marco.execucao;
    const ListaStatusSagres& status = marco.status;
    gravador.limpa();
    // A run with files left without a generator still ends as Concluida.
    EXPECT_EQ(ExecucaoSagres::Fim::Concluida, marco.executa());
    EXPECT_EQ(QStringLiteral("2013"), execucao.ANO());
    // No control is named to take the focus, as happens only when a check points at one.
    EXPECT_EQ(ExecucaoSagres::Controle::Nenhum, execucao.foco());

    // Nothing selected: every file with a generator is there, empty, under
    // the unit and the month.
    QStringList esperados;
    for (const ItemCatalogoSagres& item : CatalogoSagres())
        if (GeradorSagres::gerador(item.numero))
            esperados << QStringLiteral("000123032013") + item.arquivo;
    QStringList escritos = arquivosSaida();
    esperados.sort();
    escritos.sort();
    EXPECT_EQ(esperados, escritos);
    for (const QString& a : escritos)
        EXPECT_EQ(0, QFileInfo(saida + a).size()) << a.toStdString();
    ASSERT_EQ(TotalArquivosSagres, status.linhas().size());
    for (const ItemCatalogoSagres& item : CatalogoSagres()) {
        const LinhaStatusSagres& l = status.linhas().at(item.numero - 1);
        EXPECT_EQ(QStringLiteral("000123032013") + item.arquivo, l.arquivo);
        // A generated file with no rows is SemInformacao; a file without a generator is NaoGerado.
        EXPECT_EQ(GeradorSagres::gerador(item.numero) ? EstadoArquivoSagres::SemInformacao : EstadoArquivoSagres::NaoGerado,
                  l.estado)
            << item.arquivo.toStdString();
    }
    EXPECT_FALSE(marco.log.HouveErro());
    const int faltam = TotalArquivosSagres - int(RegistroGeradoresSagres::todos().size());
    EXPECT_EQ(faltam, execucao.naoGerados());
    EXPECT_EQ(faltam > 0 ? QStringLiteral("Resultado... | ") + ExecucaoSagres::mensagemParcial(faltam)
                         : QStringLiteral("Resultado | Nenhum Arquivo para Ser Exportado!"),
              gravador.textos().last());
}

// What the run could not undo of a folder a killed run left is told once,
// under "Atenção", before the run's own closing word; the run goes on.
TEST_F(TrabalhoSagres, WhatALeftoverKeepsIsToldBeforeTheRunsClosingWord)
{
    // A run killed after it moved "anterior.txt" aside: the file cannot go
    // back while the run goes on.
    const QString morta = saida + QStringLiteral(".vivez-diario-morta1/");
    // A leftover folder whose ".lista", after its first line, names anterior.txt with the hex
    // SHA-256 of the text "novo" and a 1, next to a copy of anterior.txt holding "anterior".
    ASSERT_TRUE(QDir().mkpath(morta));
    const QByteArray novo = QCryptographicHash::hash("novo", QCryptographicHash::Sha256).toHex();
    for (const auto& [nome, bytes] : {std::pair<QString, QByteArray>{QStringLiteral("anterior.txt"), "anterior"},
                                      {QStringLiteral(".lista"), "vivez-movimentos\nanterior.txt\t" + novo + "\t1\n"}}) {
        QFile f(morta + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    auto f = abre(3);
    f->edUnidade->setText(QStringLiteral("123"));
    gravador.limpa();
    {
        // While this guard is in scope, each rename out of the leftover folder fails with EBUSY.
        teste::FalhaSistema naoVolta([&](const teste::ChamadaSistema& c) {
            return c.nome == "rename" && c.de.startsWith(morta) ? EBUSY : 0;
        });
        f->btnGeraArqClick();
    }
    const QList<Mensagem>& ms = gravador.mostradas();
    // The message must appear exactly once; a second match fails the test.
    qsizetype aviso = -1;
    for (qsizetype i = 0; i < ms.size(); ++i)
        if (ms[i].texto.startsWith(QStringLiteral("Não foi possível desfazer o que uma geração interrompida deixou em ") + morta)) {
            EXPECT_EQ(-1, aviso) << "told twice";
            aviso = i;
        }
    ASSERT_GE(aviso, 0) << gravador.textos().join('\n').toStdString();
    EXPECT_EQ(QStringLiteral("Atenção"), ms[aviso].titulo);
    EXPECT_EQ(IconeMensagem::Aviso, ms[aviso].icone);
    ASSERT_LT(aviso + 1, ms.size());
    // The warning comes right before the run's own result message.
    EXPECT_TRUE(ms[aviso + 1].titulo.startsWith(QStringLiteral("Resultado"))) << ms[aviso + 1].titulo.toStdString();
    EXPECT_EQ(TotalArquivosSagres, arquivosSaida().size());
}

// A run that cannot put its files in the folder says which file and why, and
// that the folder was left as it was: the earlier set is whole. Settings that
// cannot be saved are reported and the run goes on.
TEST_F(TrabalhoSagres, AFailedRunSaysTheFolderWasLeftAsItWas)
{
    // An earlier set: every catalogue file holding "anterior".
    for (const ItemCatalogoSagres& item : CatalogoSagres()) {
        QFile f(saida + QStringLiteral("000123032013") + item.arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("anterior");
    }
    // The last file's name is taken by a folder of the user's.
    const QString ultimo = saida + QStringLiteral("000123032013") + ItemCatalogo(TotalArquivosSagres).arquivo;
    // The last file cannot be written because a folder has taken its name.
    ASSERT_TRUE(QFile::remove(ultimo) && QDir().mkpath(ultimo));
    // The settings file cannot be written: a folder has its name.
    ASSERT_TRUE(QDir().mkpath(CaminhoTCEPEPARAM()));

    auto f = abre(3);
    f->edUnidade->setText(QStringLiteral("123"));
    gravador.limpa();
    f->btnGeraArqClick();
    const QStringList t = gravador.textos();
    ASSERT_GE(t.size(), 2);
    // The settings failure is reported first and the run goes on; the last message names the
    // failed file and says the folder was left as it was.
    EXPECT_TRUE(t.first().startsWith(QStringLiteral("VIV-EZ | Não foi possível gravar o arquivo ") + CaminhoTCEPEPARAM()))
        << t.first().toStdString();
    EXPECT_EQ(QStringLiteral("VIV-EZ | Não foi possível gravar o arquivo %1: existe uma pasta com esse nome.\n\n"
                             "Nenhum arquivo foi gravado: a pasta %2 ficou como estava antes da geração.")
                  .arg(ultimo, saida),
              t.last());
    EXPECT_EQ(IconeMensagem::Erro, gravador.mostradas().last().icone);
    EXPECT_TRUE(f->btnGeraArq->isEnabled());
    // Every earlier file still holds "anterior", and the blocking folder is still there.
    EXPECT_TRUE(QFileInfo(ultimo).isDir());
    const QStringList arquivos = arquivosSaida();
    EXPECT_EQ(TotalArquivosSagres - 1, arquivos.size());
    for (const QString& a : arquivos) {
        QFile arq(saida + a);
        ASSERT_TRUE(arq.open(QIODevice::ReadOnly));
        EXPECT_EQ(QByteArray("anterior"), arq.readAll()) << a.toStdString();
    }
}

// A run that fails after files 32 and 33 numbered the month's entries (here
// the last file cannot take its place in the folder) takes the numbering
// back with its files: the lines keep the numbers the files already in the
// folder went with, though the numbering drew new ones, and the client record
// is free again.
TEST_F(TrabalhoSagres, AFailedRunKeepsTheNumbersTheEarlierFilesWentWith)
{
    // Two pairs of entries, on the 5th and the 6th, with sequence numbers 5 and 6, and the
    // numbering sequence restarted at 100.
    executa(con, {
        "INSERT INTO CONPLA_TCE (BALCO, TITCO) VALUES ('622110000', 'CREDITO DISPONIVEL')",
        "INSERT INTO CONPLA_TCE (BALCO, TITCO) VALUES ('622130100', 'EMPENHADO A LIQUIDAR')",
        "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, EVENTO, CHAVE, BALCO, CREDI, DEBIT, SEQ_SAGRES) VALUES "
        "(1, 1, '2013-03-05', 1, '1.01', 'EMP1', '622110000', 0, 100, 5)",
        "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, EVENTO, CHAVE, BALCO, CREDI, DEBIT, SEQ_SAGRES) VALUES "
        "(2, 1, '2013-03-05', 1, '1.01', 'EMP1', '622130100', 100, 0, 5)",
        "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, EVENTO, CHAVE, BALCO, CREDI, DEBIT, SEQ_SAGRES) VALUES "
        "(3, 1, '2013-03-06', 1, '1.01', 'EMP2', '622110000', 0, 40, 6)",
        "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, EVENTO, CHAVE, BALCO, CREDI, DEBIT, SEQ_SAGRES) VALUES "
        "(4, 1, '2013-03-06', 1, '1.01', 'EMP2', '622130100', 40, 0, 6)",
        "ALTER SEQUENCE GEN_CONPLA_SAGRES_ID RESTART WITH 100",
    });
    // The last file's name is taken by a folder of the user's.
    const QString ultimo = saida + QStringLiteral("000123032013") + ItemCatalogo(TotalArquivosSagres).arquivo;
    // The last file cannot take its place because a folder has its name.
    ASSERT_TRUE(QDir().mkpath(ultimo));
    ExecucaoDeMarco marco(con, saida);
    const ListaStatusSagres& status = marco.status;
    gravador.limpa();
    EXPECT_EQ(ExecucaoSagres::Fim::Falhou, marco.executa());
    EXPECT_TRUE(gravador.textos().last().endsWith(
        QStringLiteral("Nenhum arquivo foi gravado: a pasta %1 ficou como estava antes da geração.").arg(saida)))
        << gravador.textos().join('\n').toStdString();
    // Files 32 and 33 were made: the numbering drew the month's two entries.
    ASSERT_EQ(TotalArquivosSagres, status.linhas().size());
    // Index 31 is file 32; its row shows that it was made before the run failed.
    EXPECT_EQ(EstadoArquivoSagres::Sucesso, status.linhas().at(31).estado);
    // The sequence stands at 102: the two numbers drawn stay drawn after the failure.
    EXPECT_EQ(QStringList{"102"}, teste::linhas(con, "SELECT GEN_ID(GEN_CONPLA_SAGRES_ID, 0) FROM RDB$DATABASE"));
    // Read through the database path rather than the test's connection, the entries still carry 5
    // and 6.
    EXPECT_EQ((QStringList{"1|5", "2|5", "3|6", "4|6"}),
              teste::linhas(banco.caminhoContabil(), "SELECT SEQUENCIA, SEQ_SAGRES FROM CONDIA_TCE ORDER BY SEQUENCIA"));
    // The numbering of the run's context is closed again.
    EXPECT_FALSE(NumeracaoLancamentos::aberta(marco.ctx));
    // With a wait of one second, an update of the client record commits, which shows the failed
    // run left no lock on it.
    con.banco().setEsperaGravacao(1);
    GuardaTransacao gravacao(con.banco(), GuardaTransacao::Gravacao);
    EXPECT_EQ(1, con.Executa("UPDATE CADCLI SET TCEPICAIXA = '31110101'"));
    gravacao.commit();
    EXPECT_TRUE(QFileInfo(ultimo).isDir());
}

// A relationship file held back for codes not related yet leaves what the run
// found before it: its errors, the error result and "Imprimir Erros".
TEST_F(TrabalhoSagres, RelationshipGateKeepsTheEarlierErrorsAndTheErrorResult)
{
    // An account stamped for March, and an extra revenue with a court account that has no
    // relationship yet.
    executa(con, {"INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, RECUR, BALCO_TCE, CLASSPI, DT_INSERIR) VALUES "
                  "('123', 1, '001', '1234', 'CONTA', '111110200', '1', '2013-03-05')",
                  "INSERT INTO RECTAB (CODRE, NOMRE, VALIDO) VALUES ('9001.00.00.00', 'INSS RETIDO', 'S')",
                  "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, BALCO_TCE, EXP_TCE) VALUES "
                  "(1, 1, '9001.00.00.00', 'S', '218810100', 'S')"});
    auto f = abre(3);
    gravador.limpa();
    f->btnGeraArqClick();
    const QStringList t = gravador.textos();
    ASSERT_GE(t.size(), 2);
    EXPECT_TRUE(t[t.size() - 2].startsWith(QStringLiteral("ATENÇÃO | Existem Registro Sem Relacionamento de Receita Extra \n")))
        << t[t.size() - 2].toStdString();
    EXPECT_EQ(QStringLiteral("Resultado... | Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!"), t.last());
    EXPECT_TRUE(f->btnVisualizar->isVisibleTo(f.get()));
    // Row 8 is file 9, the extra revenue relationship file: it is left without information and
    // empty, while later files are still written.
    EXPECT_EQ(EstadoArquivoSagres::SemInformacao, f->status->linhas().at(8).estado);
    EXPECT_EQ(0, QFileInfo(saida + QStringLiteral("000123032013RelacionamentoReceitaExtra.txt")).size());
    EXPECT_TRUE(QFileInfo::exists(saida + QStringLiteral("000123032013NormaAtualizacao.txt")));
}

// The log of the previous run goes to LOG_ERROS.XML of the current folder
// when the next run starts (or the work area goes); the program folder's
// LOG_ERROS.XML is the empty log of the latest run.
TEST_F(TrabalhoSagres, ErrorLogIsSavedAsADataPacket)
{
    const QString anterior = QDir::currentPath();
    const QString atual = raiz + QStringLiteral("atual/");
    QDir().mkpath(atual);
    // The current folder is switched for this test and restored at its end.
    QDir::setCurrent(atual);
    {
        auto f = abre(3);
        f->chElenco->setChecked(false);
        f->ESCREVE_ERRO(2, QStringLiteral("UNIDADE"), QStringLiteral("01"), QStringLiteral("erro 1"), QStringLiteral("s1"));
        f->ESCREVE_ERRO(5, QStringLiteral("DOTACAO"), QStringLiteral("7"), QStringLiteral("erro 2"), QStringLiteral("s2"));
        // Starting the run saves the two errors logged before it into LOG_ERROS.XML of the current
        // folder; the program folder's copy holds the run's new log, which is empty.
        f->btnGeraArqClick();
        const DataPacket guardado = DataPacket::loadFromFile(atual + QStringLiteral("LOG_ERROS.XML"));
        EXPECT_EQ(2, guardado.rows.size());
        QStringList campos;
        for (const FieldDef& c : guardado.fields)
            campos << c.name;
        EXPECT_EQ((QStringList{"SEQ", "STATUS", "TIPO", "ID", "ERRO", "SOLUCAO", "CORRIGIR"}), campos);
        EXPECT_EQ(QStringLiteral("erro 2"), guardado.rows[1][guardado.indexOf(QStringLiteral("ERRO"))].toString());
        EXPECT_EQ(0, DataPacket::loadFromFile(programa + QStringLiteral("LOG_ERROS.XML")).rows.size());
        EXPECT_EQ(0, f->DBGridLog->model()->rowCount());

        // This error goes to the current folder when the work area is destroyed at the end of the
        // block.
        f->ESCREVE_ERRO(9, QStringLiteral("OUTRO"), QString(), QStringLiteral("erro 3"), QString());
    }
    EXPECT_EQ(1, DataPacket::loadFromFile(atual + QStringLiteral("LOG_ERROS.XML")).rows.size());
    QDir::setCurrent(anterior);
}

TEST_F(TrabalhoSagres, ClosingKeepsThePaneSplitAndTheGridLayout)
{
    {
        auto f = abre(3);
        QHeaderView* h = f->DBGridLog->horizontalHeader();
        // Moves the column shown fifth (ERRO) to the front, which pushes TIPO to the fourth place.
        h->moveSection(4, 0);   // ERRO first
        h->resizeSection(h->logicalIndex(3), 333);   // TIPO, now fourth
        f->definePercentualSplitter(55);
        // Closing saves the pane percentage and the grid's column order and widths.
        EXPECT_TRUE(f->close());
    }
    EXPECT_EQ(QStringLiteral("55"), ArquivoIni(CaminhoTCEPEPARAM()).leTexto(SecaoTCEPEPARAM, QStringLiteral("PNLERRO")));
    auto f = abre(3);
    // After a run, whose new log rebuilds the grid.
    f->chElenco->setChecked(false);
    // The run's new log rebuilds the grid, and the saved layout must still apply to it.
    f->btnGeraArqClick();
    const QHeaderView* h = f->DBGridLog->horizontalHeader();
    const QAbstractItemModel* m = f->DBGridLog->model();
    EXPECT_EQ(QStringLiteral("ERRO"), m->headerData(h->logicalIndex(0), Qt::Horizontal).toString());
    EXPECT_EQ(QStringLiteral("TIPO"), m->headerData(h->logicalIndex(3), Qt::Horizontal).toString());
    EXPECT_EQ(333, h->sectionSize(h->logicalIndex(3)));
    // The error pane stays closed until the run logs an error.
    EXPECT_EQ(100, f->percentualSplitter());
}

// A double click on a written file opens it in the editor of VURN.INI, the
// path handed over as the editor's one argument, whatever it holds.
TEST_F(TrabalhoSagres, DoubleClickOpensTheFileInTheEditor)
{
    // A folder name with a space, quotes and "$(x)"; the editor must receive the path as one
    // argument, neither split nor expanded.
    const QString pasta = raiz + QStringLiteral("saída 'a' $(x)/");
    QDir().mkpath(pasta);
    const QString editor = raiz + QStringLiteral("editor.sh");
    const QString registro = raiz + QStringLiteral("argumentos.txt");
    {
        QFile f(editor);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script writes its argument count and first argument to a temporary file, then moves
        // it into place, so the test never reads a half-written note.
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"%1.tmp\" && mv \"%1.tmp\" \"%1\"\n")
                    .arg(registro).toUtf8());
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    ArquivoIni(programa + QStringLiteral("VURN.INI")).escreveTexto(QStringLiteral("VIVEZ"), QStringLiteral("BLOCO_NOTAS"), editor);

    auto f = abre(3);
    f->edCaminho->setText(pasta);
    f->btnGeraArqClick();
    QTreeWidgetItem* elenco = nullptr;
    for (int i = 0; i < f->lstStatus->topLevelItemCount(); ++i)
        if (f->lstStatus->topLevelItem(i)->text(0).endsWith(QStringLiteral("ElencoContas.txt")))
            elenco = f->lstStatus->topLevelItem(i);
    ASSERT_TRUE(elenco);
    const QString arquivo = pasta + QStringLiteral("000123032013ElencoContas.txt");
    // Column 4 of a status row holds the full path of the file.
    EXPECT_EQ(arquivo, elenco->text(4));
    f->lstStatus->setCurrentItem(elenco);
    f->lstStatusDblClick();
    // The editor runs on its own; its note of what it was given is awaited.
    for (int i = 0; i < 500 && !QFile::exists(registro); ++i)
        QThread::msleep(20);
    QFile r(registro);
    ASSERT_TRUE(r.open(QIODevice::ReadOnly));
    EXPECT_EQ(QStringLiteral("1\n") + arquivo + QStringLiteral("\n"), QString::fromUtf8(r.readAll()));
}

TEST_F(TrabalhoSagres, BudgetUnitsRepeatedAcrossEntities)
{
    // Unit 0201 is used only by entity 1, twice, which is not a duplicate; a third use by entity 2
    // makes it one, previews the RelUNIDADE report and shows the duplicate message.
    executa(con, {"INSERT INTO TABUNIDADE (CODLO, NOME, EMPRESA, CODAUDESP) VALUES ('0201', 'SECRETARIA', 1, 11)",
                  "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA) VALUES (1, 1, '0201', 'N')",
                  "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA) VALUES (2, 1, '0201', 'N')"});
    auto f = abre(3);
    EXPECT_FALSE(f->UNIDADE_ORCAMENTARIA_DUPLICADA());
    EXPECT_TRUE(previas.isEmpty());

    executa(con, {"INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA) VALUES (3, 2, '0201', 'N')"});
    EXPECT_TRUE(f->UNIDADE_ORCAMENTARIA_DUPLICADA());
    ASSERT_EQ(1, previas.size());
    EXPECT_TRUE(previas[0].contains(QStringLiteral("RelUNIDADE")));
    EXPECT_TRUE(gravador.mostradas().last().texto.startsWith(QStringLiteral("Existem Unidade Orçamentárias Duplicadas,")));
}

}  // namespace

// What the run refuses before the month's database writes: nothing is
// stamped, no account class set, no file written.
TEST_F(TrabalhoSagres, RefusalsComeBeforeAnyWriteOfTheMonth)
{
    // An account with neither class nor send month; finding it still so after each case shows that
    // nothing of the month was written.
    executa(con, {"INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, RECUR, BALCO_TCE) VALUES "
                  "('12345', 1, '001', '1234', 'CONTA MOVIMENTO', '111110200')"});
    struct Caso {
        const char* nome;
        // An empty prepara marks a case that cannot be made here; the loop skips it.
        std::function<void(TfrmGeraArquivoTXT&)> prepara;   // none: the case cannot be made here
        const char* titulo;
        QString inicio;
    };
    QTemporaryDir dir;
    // Returns an empty string when no folder here refuses this process a new file.
    const QString semPermissao = teste::PastaSemPermissao(dir);
    // Kept outside the case so the injected failure lasts from prepara through the click; it is
    // reset right after.
    std::optional<teste::FalhaSistema> discoCheio;
    const Caso casos[] = {
        // A folder that exists but where no file can be (not even root may
        // create one there).
        {"folder that cannot be written", [](TfrmGeraArquivoTXT& f) { f.edCaminho->setText("/proc/"); },
         "Atenção", "Caminho Onde Serão Salvos o Arquivos Não Existe ou Está Inacessível!"},
        // A folder that takes files, but not from this user, or not now: named, with the cause.
        {"folder that refuses this user a file",
         semPermissao.isEmpty() ? std::function<void(TfrmGeraArquivoTXT&)>()
                                : [&](TfrmGeraArquivoTXT& f) { f.edCaminho->setText(semPermissao + QLatin1Char('/')); },
         "Atenção",
         QStringLiteral("Não é Possível Gravar Arquivos no Caminho %1/: não há permissão para gravar nesse local!")
             .arg(semPermissao)},
        {"folder on a full disk",
         [&](TfrmGeraArquivoTXT&) {
             // Each write under the output folder fails with ENOSPC.
             discoCheio.emplace([this](const teste::ChamadaSistema& c) {
                 return c.nome == "write" && c.de.startsWith(saida) ? ENOSPC : 0;
             });
         },
         "Atenção", QStringLiteral("Não é Possível Gravar Arquivos no Caminho %1: não há espaço livre no disco!").arg(saida)},
        // Two plan laws of one kind: named, instead of a database error after the writes.
        {"two plan laws",
         [this](TfrmGeraArquivoTXT&) {
             executa(con, {"INSERT INTO PPA_CADASTRO (ID, MODULO, TIPO_LANC, LEI, DTAPROV) VALUES (1, 'PPA', 'NV', '10', '2012-12-31')",
                           "INSERT INTO PPA_CADASTRO (ID, MODULO, TIPO_LANC, LEI, DTAPROV) VALUES (2, 'PPA', 'NV', '11', '2012-12-31')",
                           "INSERT INTO PPA_CADASTRO (ID, MODULO, TIPO_LANC, LEI, DTAPROV) VALUES (3, 'LDO', 'NV', '12', '2012-07-01')"});
         },
         "Lançamento interrompido!!!", "Existe Mais de Uma Lei do Mesmo Tipo Cadastrada (PPA, LDO ou LOA)!\n"
         "Deixe Somente Uma de Cada Tipo Antes de Gerar os Arquivos:\n   PPA_CADASTRO (PPA): ID 1\n   PPA_CADASTRO (PPA): ID 2"},
        // The element list the allocations need is not there.
        {"element list missing",
         [](TfrmGeraArquivoTXT&) { QFile::remove(CaminhoPorCodigo(QStringLiteral("TD")) + ElementosDespesa::nomeArquivo()); },
         "ATENÇÃO", "Arquivo XML não encontrado"},
    };
    for (const Caso& c : casos) {
        if (!c.prepara)
            continue;
        auto f = abre(1);
        c.prepara(*f);
        gravador.limpa();
        f->btnGeraArqClick();
        discoCheio.reset();
        ASSERT_FALSE(gravador.mostradas().isEmpty()) << c.nome;
        const Mensagem& m = gravador.mostradas().last();
        EXPECT_EQ(QString::fromUtf8(c.titulo), m.titulo) << c.nome;
        EXPECT_TRUE(m.texto.startsWith(c.inicio)) << c.nome << ": " << m.texto.toStdString();
        EXPECT_TRUE(arquivosSaida().isEmpty()) << c.nome;
        EXPECT_EQ(1, conta(con, "SELECT COUNT(*) FROM DESCON WHERE CLASSPI IS NULL AND DT_INSERIR IS NULL")) << c.nome;
        EXPECT_FALSE(QFile::exists(CaminhoTCEPEPARAM())) << c.nome;
        EXPECT_TRUE(f->btnGeraArq->isEnabled()) << c.nome;
    }
    // The skip is declared only after the other cases have run, so they still count.
    if (semPermissao.isEmpty())
        GTEST_SKIP() << "the folder that refuses this user a file: no folder here refuses this process a new file";
}

// A full disk right after a run was killed as it moved its files in: the
// killed run's files go back before the folder's check, which takes room;
// then the run says the disk is full.
TEST_F(TrabalhoSagres, AFullDiskPutsAKilledRunBackBeforeItSaysSo)
{
    // A run killed while moving its files: the output folder already holds the new "anterior.txt"
    // ("novo"), and the leftover folder holds the earlier one.
    const QString morta = saida + QStringLiteral(".vivez-diario-morta1/");
    ASSERT_TRUE(QDir().mkpath(morta));
    const QByteArray novo = QCryptographicHash::hash("novo", QCryptographicHash::Sha256).toHex();
    for (const auto& [arquivo, bytes] : {std::pair<QString, QByteArray>{morta + QStringLiteral("anterior.txt"), "anterior"},
                                         {morta + QStringLiteral(".lista"), "vivez-movimentos\nanterior.txt\t" + novo + "\t1\n"},
                                         {saida + QStringLiteral("anterior.txt"), "novo"}}) {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    auto f = abre(1);
    gravador.limpa();
    {
        // Writes under the output folder fail as on a full disk, while renames still work.
        teste::FalhaSistema cheio([this](const teste::ChamadaSistema& c) {
            return c.nome == "write" && c.de.startsWith(saida) ? ENOSPC : 0;
        });
        f->btnGeraArqClick();
    }
    // The full-disk warning is the only message.
    EXPECT_EQ(QStringList{QStringLiteral("Atenção | Não é Possível Gravar Arquivos no Caminho %1: não há espaço livre no disco!").arg(saida)},
              gravador.textos());
    QFile anterior(saida + QStringLiteral("anterior.txt"));
    ASSERT_TRUE(anterior.open(QIODevice::ReadOnly));
    // The earlier file is back in place and the leftover folder is gone.
    EXPECT_EQ(QByteArray("anterior"), anterior.readAll());
    EXPECT_FALSE(QFileInfo::exists(morta));
}

// January sends every row not yet sent; a row whose send month is later in
// the year keeps it when January is generated again, so the later month still
// sends it.
TEST_F(TrabalhoSagres, JanuaryRunAgainKeepsLaterSendMonths)
{
    // Four accounts: one with no send month, one from the previous year, one of January and one of
    // March.
    executa(con, {
        "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, RECUR, BALCO_TCE, CLASSPI, DT_INSERIR) VALUES "
        "('11111', 1, '001', '1234', 'CONTA SEM MES', '111110200', '1', NULL)",
        "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, RECUR, BALCO_TCE, CLASSPI, DT_INSERIR) VALUES "
        "('22222', 1, '001', '1234', 'CONTA DO ANO ANTERIOR', '111110200', '1', '2012-11-30')",
        "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, RECUR, BALCO_TCE, CLASSPI, DT_INSERIR) VALUES "
        "('33333', 1, '001', '1234', 'CONTA DE JANEIRO', '111110200', '1', '2013-01-20')",
        "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, RECUR, BALCO_TCE, CLASSPI, DT_INSERIR) VALUES "
        "('44444', 1, '001', '1234', 'CONTA DE MARCO', '111110200', '1', '2013-03-05')",
    });
    {
        auto f = abre(1);
        FechaDialogos fecha;
        f->btnGeraArqClick();
    }
    // Running January again stamps the first three with 2013-01-01 and leaves the March one as it
    // was.
    const struct { const char* conta; QDate mes; } casos[] = {
        {"11111", QDate(2013, 1, 1)},
        {"22222", QDate(2013, 1, 1)},
        {"33333", QDate(2013, 1, 1)},
        {"44444", QDate(2013, 3, 5)},
    };
    for (const auto& c : casos)
        EXPECT_EQ(1, conta(con, QStringLiteral("SELECT COUNT(*) FROM DESCON WHERE CONTA = '%1' AND DT_INSERIR = '%2'")
                                    .arg(QLatin1String(c.conta), c.mes.toString(Qt::ISODate))))
            << c.conta;

    // March still sends its account.
    auto f = abre(3);
    f->edUnidade->setText(QStringLiteral("123"));
    FechaDialogos fecha;
    f->btnGeraArqClick();
    QFile arq(saida + QStringLiteral("000123032013CadastroContas.txt"));
    ASSERT_TRUE(arq.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = arq.readAll().split('\n');
    // One record and the empty piece after its final line break: only the March account is sent,
    // its number zero-padded in characters 6 to 17.
    ASSERT_EQ(2, linhas.size());
    EXPECT_EQ(QByteArray("000000044444"), linhas.at(0).mid(6, 12));
}

// After the server lost the connection while the work area waited, the run
// connects again once and goes to the end.
TEST_F(TrabalhoSagres, ARunAfterALostConnectionConnectsAgainAndWorks)
{
    // Dropping connections needs the test server.
    if (BancoTeste::servidor().isEmpty())
        GTEST_SKIP() << "needs the test server";
    // The test's own connection is closed first, so the drop below only hits the connection held
    // by the work area.
    con.Close();
    teste::PermiteDerrubar(banco.caminhoContabil());
    auto f = abre(3);
    f->chElenco->setChecked(false);
    teste::DerrubaConexoes(banco.caminhoContabil());

    gravador.limpa();
    f->btnGeraArqClick();
    ASSERT_FALSE(gravador.mostradas().isEmpty());
    EXPECT_TRUE(gravador.mostradas().last().titulo.startsWith(QStringLiteral("Resultado")))
        << gravador.textos().join('\n').toStdString();
    // One file for each registered generator.
    EXPECT_EQ(int(RegistroGeradoresSagres::todos().size()), arquivosSaida().size());
}
