// Table III's list of bidding processes as users keep it: two screens over
// the same file of the shared data folder, the titles of its columns and the
// amounts typed in its grid.
#include "data/Conexao.h"
#include "data/Configuracao.h"
#include "platform/ArquivoIni.h"
#include "platform/DataSetModel.h"
#include "platform/Locale.h"
#include "platform/Mensagens.h"
#include "platform/report/Relatorio.h"
#include "reports/Tabelas.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace vivez;

namespace {

Dinheiro d(const char* texto) { return *Dinheiro::DeTexto(QString::fromLatin1(texto)); }

// A program folder of 2013 with its year's data folder, where the list lives.
class ListaTabelaIII : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(m_dir.filePath("ARQ2013")));
        ArquivoIni ini(m_dir.filePath("VURN.INI"));
        ini.escreveTexto("VURN", "Ano", "2013");
        ini.escreveTexto("VURN", "Caminho_Base_Dados", m_dir.path() + '/');
        FixaPastaPrograma(m_dir.path() + '/');
        fixaSeparadorDecimal(u',');  // amounts are typed as in Brazil
    }
    void TearDown() override
    {
        FixaPastaPrograma(QString());
        fixaSeparadorDecimal(QChar());
    }

    // The grid's column under a title.
    static int coluna(const TTabela_III& f, const QString& titulo)
    {
        const QAbstractItemModel* m = f.DBGrid1->model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == titulo)
                return c;
        return -1;
    }

    // The editor of the first row's "Modalidade", open.
    static QLineEdit* editorDeModalidade(TTabela_III& f)
    {
        const QModelIndex modalidade = f.DBGrid1->model()->index(0, coluna(f, "Modalidade da Lic."));
        if (!modalidade.isValid())
            return nullptr;
        f.DBGrid1->setCurrentIndex(modalidade);
        f.DBGrid1->edit(modalidade);
        return qobject_cast<QLineEdit*>(f.DBGrid1->indexWidget(modalidade));
    }

    QString arquivo() const { return m_dir.filePath("ARQ2013/TCEPELICITPROCESSO.XML"); }

    // The list as the file holds it: process and initial amount of each row.
    QStringList noArquivo() const
    {
        ClientDataSet cds;
        cds.LoadFromFile(arquivo());
        QStringList r;
        for (cds.First(); !cds.Eof(); cds.Next())
            r << cds.FieldByName("PROCESSO").AsString().trimmed() + " " + cds.FieldByName("INICIAL").AsString();
        return r;
    }

    static void digita(TTabela_III& f, const char* processo, const char* inicial)
    {
        f.cdsLicit.Append();
        f.cdsLicit.FieldByName("PROCESSO").SetAsString(QLatin1String(processo));
        f.cdsLicit.FieldByName("INICIAL").SetAsCurrency(d(inicial));
        f.cdsLicit.Post();
    }

    QTemporaryDir m_dir;
    GravadorMensagens gravador;
    // The list is a file: no database is opened.
    Conexao m_con{QStringLiteral("tabela3")};
    Sessao m_sessao{m_con};
};

TEST_F(ListaTabelaIII, TheSecondOfTwoScreensIsRefusedAndTheFirstOnesRowsStay)
{
    TTabela_III primeira(m_sessao);
    primeira.show();
    TTabela_III segunda(m_sessao);
    segunda.show();
    ASSERT_TRUE(QFile::exists(arquivo()));

    digita(primeira, "001/2013", "100");
    digita(primeira, "002/2013", "200");
    primeira.btnOK->click();
    digita(segunda, "003/2013", "300");
    segunda.btnOK->click();

    ASSERT_EQ(2, gravador.mostradas().size()) << gravador.textos().join('\n').toStdString();
    EXPECT_EQ("VIV-EZ | Dados Salvos !", gravador.textos()[0]);
    EXPECT_EQ("Atenção | Outro usuário alterou a lista de processos licitatórios depois que ela foi aberta nesta "
              "tela. Para não apagar as alterações dele, nada foi gravado; o que você digitou continua na tela.\n\n"
              "Feche e abra de novo a Tabela III para ver a lista atual e então digite outra vez as suas alterações.",
              gravador.textos()[1]);
    EXPECT_EQ(IconeMensagem::Aviso, gravador.mostradas()[1].icone);
    EXPECT_EQ((QStringList{"001/2013 100", "002/2013 200"}), noArquivo());
    // What the second user typed is still on the screen.
    ASSERT_EQ(1, segunda.cdsLicit.RecordCount());
    EXPECT_EQ("003/2013", segunda.cdsLicit.FieldByName("PROCESSO").AsString().trimmed());

    // The first one goes on saving its own changes; a screen opened now sees them and saves too.
    gravador.limpa();
    digita(primeira, "004/2013", "400");
    primeira.btnOK->click();
    TTabela_III terceira(m_sessao);
    terceira.show();
    EXPECT_EQ(3, terceira.cdsLicit.RecordCount());
    digita(terceira, "005/2013", "500");
    terceira.btnOK->click();
    EXPECT_EQ((QStringList{"VIV-EZ | Dados Salvos !", "VIV-EZ | Dados Salvos !"}), gravador.textos());
    EXPECT_EQ((QStringList{"001/2013 100", "002/2013 200", "004/2013 400", "005/2013 500"}), noArquivo());
}

// The list made unreadable while the screen is open (by hand, or another
// program): printing says so in one error box of its own and prints nothing;
// the error never leaves the print routine.
TEST_F(ListaTabelaIII, PrintingAListThatCannotBeReadSaysSoAndPrintsNothing)
{
    TTabela_III f(m_sessao);
    f.show();
    {
        QFile lista(arquivo());
        ASSERT_TRUE(lista.open(QIODevice::WriteOnly | QIODevice::Truncate));
        lista.write("<DATAPACKET Version=\"2.0\"><METADATA>");
    }
    QTemporaryDir previas;
    QStringList vistas;
    Relatorio::defineDestinoVisualizacao(previas.path(), [&](const QString& a) { vistas << a; });
    gravador.limpa();
    EXPECT_NO_THROW(f.Imprime());
    Relatorio::defineDestinoVisualizacao(QString());

    ASSERT_EQ(1, gravador.mostradas().size()) << gravador.textos().join('\n').toStdString();
    EXPECT_EQ(IconeMensagem::Erro, gravador.mostradas()[0].icone);
    EXPECT_EQ("VIV-EZ", gravador.mostradas()[0].titulo);
    EXPECT_TRUE(gravador.mostradas()[0].texto.startsWith("O arquivo " + arquivo() + " não pôde ser lido e nada foi tirado dele."))
        << gravador.mostradas()[0].texto.toStdString();
    EXPECT_TRUE(vistas.isEmpty());
}

TEST_F(ListaTabelaIII, ColumnsKeepTheirTitlesOnceTheListExists)
{
    const QStringList titulos{"Nº do Processo",
                              "Modalidade da Lic.",
                              "Empresas Participantes (F2)",
                              "Empresa(s) Vencedora (s) (F2)",
                              "Valor Contrato Inicial",
                              "Valor de Termos Aditivos"};
    const auto doGrid = [](const TTabela_III& f) {
        QStringList r;
        const QAbstractItemModel* m = f.DBGrid1->model();
        for (int c = 0; c < m->columnCount(); ++c)
            r << m->headerData(c, Qt::Horizontal).toString();
        return r;
    };
    {
        TTabela_III f(m_sessao);  // the list is created
        f.show();
        EXPECT_EQ(titulos, doGrid(f));
        digita(f, "001/2013", "100");
        f.btnOK->click();
    }
    TTabela_III f(m_sessao);  // the list is read from its file
    f.show();
    EXPECT_EQ(1, f.cdsLicit.RecordCount());
    EXPECT_EQ(titulos, doGrid(f));
}

TEST_F(ListaTabelaIII, AmountsTakeTwoDecimalsAndAWrongNumberIsToldInPortuguese)
{
    TTabela_III f(m_sessao);
    f.show();
    digita(f, "001/2013", "0");
    auto* modelo = f.DBGrid1->model();
    const int inicial = coluna(f, "Valor Contrato Inicial");
    ASSERT_GE(inicial, 0);
    struct Caso {
        const char* digitado;
        bool aceito;
        const char* valor;     // the amount kept
        const char* mensagem;  // the box, when refused
        char16_t separador = u',';
    };
    // a refusal names the field and the form of an amount in the user's separator
#define RECUSA(t) "'" t "' não é um valor monetário válido para o campo \"Valor Contrato Inicial\": digite-o como em 1.500,00."
#define DECIMAIS(t) "'" t "' tem casas decimais demais para o campo \"Valor Contrato Inicial\": o campo aceita no máximo 2."
    const Caso casos[] = {
        {"1.234,56", true, "1234.56", ""},
        // the full stop groups thousands, in threes
        {"1.500", true, "1500", ""},
        {"1.500,25", true, "1500.25", ""},
        {"12.345.678,9", true, "12345678.9", ""},
        {"1.5", false, "12345678.9", RECUSA("1.5")},
        {"1.50", false, "12345678.9", RECUSA("1.50")},
        {"12.34,5", false, "12345678.9", RECUSA("12.34,5")},
        // a number grouped in thousands does not start with 0
        {"0.500", false, "12345678.9", RECUSA("0.500")},
        {"00.500", false, "12345678.9", RECUSA("00.500")},
        {"1e5", false, "12345678.9", RECUSA("1e5")},
        {"inf", false, "12345678.9", RECUSA("inf")},
        {"nan", false, "12345678.9", RECUSA("nan")},
        {"0x10", false, "12345678.9", RECUSA("0x10")},
        {"7,5", true, "7.5", ""},
        {"1,234", false, "7.5", DECIMAIS("1,234")},
        {"12,3456", false, "7.5", DECIMAIS("12,3456")},
        {"abc", false, "7.5", RECUSA("abc")},
        // under the full stop, the example follows it
        {"1,500.25", true, "1500.25", "", u'.'},
        {"0,500", false, "1500.25", "'0,500' não é um valor monetário válido para o campo \"Valor Contrato Inicial\": "
                                    "digite-o como em 1,500.00.", u'.'},
        {"1.5", true, "1.5", "", u'.'},
    };
#undef RECUSA
#undef DECIMAIS
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        fixaSeparadorDecimal(QChar(c.separador));
        gravador.limpa();
        EXPECT_EQ(c.aceito, modelo->setData(modelo->index(0, inicial), QString::fromUtf8(c.digitado)));
        EXPECT_EQ(d(c.valor), f.cdsLicit.FieldByName("INICIAL").AsDinheiro());
        if (c.aceito) {
            EXPECT_TRUE(gravador.mostradas().isEmpty());
        } else {
            ASSERT_EQ(1, gravador.mostradas().size());
            EXPECT_EQ(QString::fromUtf8(c.mensagem), gravador.mostradas()[0].texto);
        }
    }
}

// Table III's "Modalidade" holds 256 characters: a longer text, or one with a
// control character, is refused with its message and the saved list never
// holds it cut or changed; the cell's editor stops at 256.
TEST_F(ListaTabelaIII, ATextTheListCannotKeepIsRefusedAndNothingCutIsSaved)
{
    TTabela_III f(m_sessao);
    f.show();
    digita(f, "001/2013", "100");
    QAbstractItemModel* modelo = f.DBGrid1->model();
    const QModelIndex modalidade = modelo->index(0, coluna(f, "Modalidade da Lic."));
    ASSERT_TRUE(modalidade.isValid());

    gravador.limpa();
    EXPECT_FALSE(modelo->setData(modalidade, QString(10000, u'C')));
    EXPECT_FALSE(modelo->setData(modalidade, QStringLiteral("CONV\x01ITE")));
    ASSERT_EQ(2, gravador.mostradas().size());
    EXPECT_EQ(IconeMensagem::Erro, gravador.mostradas()[0].icone);
    EXPECT_EQ("O texto do campo \"Modalidade da Lic.\" tem 10000 caracteres; o campo aceita no máximo 256.",
              gravador.mostradas()[0].texto);
    EXPECT_EQ("Atenção | O campo \"Modalidade da Lic.\" contém um caractere que não pode ser gravado: código 1 "
              "(caractere de controle).\nRetire-o e tente novamente.",
              gravador.textos()[1]);
    EXPECT_EQ(IconeMensagem::Aviso, gravador.mostradas()[1].icone);

    gravador.limpa();
    f.btnOK->click();
    EXPECT_EQ((QStringList{"VIV-EZ | Dados Salvos !"}), gravador.textos());
    ClientDataSet salvo;
    salvo.LoadFromFile(arquivo());
    ASSERT_EQ(1, salvo.RecordCount());
    EXPECT_TRUE(salvo.FieldByName("MODALIDADE").IsNull());

    // what fits is taken and saved as typed
    const QString cheio = QString(255, u'C') + QStringLiteral("Ç");
    EXPECT_TRUE(modelo->setData(modalidade, cheio));
    f.btnOK->click();
    salvo.LoadFromFile(arquivo());
    EXPECT_EQ(cheio, salvo.FieldByName("MODALIDADE").AsString());

    std::unique_ptr<QWidget> editor(
        f.DBGrid1->itemDelegate()->createEditor(f.DBGrid1->viewport(), QStyleOptionViewItem(), modalidade));
    auto* linha = qobject_cast<QLineEdit*>(editor.get());
    ASSERT_NE(nullptr, linha);
    linha->setText(QString(255, u'C'));
    for (const QChar c : QStringLiteral("ÇC")) {
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(linha, &tecla);
    }
    EXPECT_EQ(cheio, linha->text());
}

// 300 characters pasted into the cell of "Modalidade" (256) are refused
// whole: the cell stays as it was, and OK never saves them cut.
TEST_F(ListaTabelaIII, APasteLongerThanModalidadeIsRefusedAndNothingCutIsSaved)
{
    TTabela_III f(m_sessao);
    f.show();
    digita(f, "001/2013", "100");
    QLineEdit* editor = editorDeModalidade(f);
    ASSERT_NE(nullptr, editor);
    editor->setText(QStringLiteral("CONVITE"));
    editor->selectAll();

    gravador.limpa();
    QGuiApplication::clipboard()->setText(QString(300, u'C'));
    QKeyEvent colar(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::sendEvent(editor, &colar);
    EXPECT_EQ("CONVITE", editor->text());
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(editor, &enter);
    QCoreApplication::processEvents();  // the grid takes the cell's text
    f.btnOK->click();

    ASSERT_EQ(2, gravador.mostradas().size()) << gravador.textos().join('\n').toStdString();
    EXPECT_EQ(IconeMensagem::Erro, gravador.mostradas()[0].icone);
    EXPECT_EQ("O texto do campo \"Modalidade da Lic.\" tem 300 caracteres; o campo aceita no máximo 256.",
              gravador.mostradas()[0].texto);
    EXPECT_EQ("VIV-EZ | Dados Salvos !", gravador.textos()[1]);
    ClientDataSet salvo;
    salvo.LoadFromFile(arquivo());
    ASSERT_EQ(1, salvo.RecordCount());
    EXPECT_EQ("CONVITE", salvo.FieldByName("MODALIDADE").AsString());
}

// A cell of "Modalidade" copied from a spreadsheet, pasted into the cell's
// editor, is saved without the line break the spreadsheet copies with it, and
// accents copied as combining marks are saved as the letters they make; a
// line break within the text is still refused, and nothing of it is saved.
TEST_F(ListaTabelaIII, ACellPastedFromASpreadsheetIsSavedWithoutItsLineBreakAndComposed)
{
    const QString controle = QStringLiteral("Atenção | O campo \"Modalidade da Lic.\" contém um caractere que não pode "
                                            "ser gravado: código 10 (caractere de controle).\nRetire-o e tente novamente.");
    const struct {
        const char* nome;
        QString posto;
        bool digitado;     // typed key by key, else pasted
        QString salvo;     // empty: nothing saved
        QString aviso;     // empty: none
    } casos[] = {
        {"Lf", "CONVITE\n", false, "CONVITE", {}},
        {"CrLf", "CONVITE\r\n", false, "CONVITE", {}},
        {"Decomposed", QStringLiteral("Prega\u0303o\r\n"), false, QStringLiteral("Pregão"), {}},
        {"DecomposedTyped", QStringLiteral("Prega\u0303o"), true, QStringLiteral("Pregão"), {}},
        {"BreakWithin", "CON\nVITE", false, {}, controle},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(arquivo());
        TTabela_III f(m_sessao);
        f.show();
        digita(f, "001/2013", "100");
        QLineEdit* editor = editorDeModalidade(f);
        ASSERT_NE(nullptr, editor);

        gravador.limpa();
        if (c.digitado) {
            for (const QChar letra : c.posto) {
                QKeyEvent tecla(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(letra));
                QCoreApplication::sendEvent(editor, &tecla);
            }
        } else {
            QGuiApplication::clipboard()->setText(c.posto);
            QKeyEvent colar(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
            QCoreApplication::sendEvent(editor, &colar);
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(editor, &enter);
        QCoreApplication::processEvents();  // the grid takes the cell's text
        f.btnOK->click();

        QStringList esperadas;
        if (!c.aviso.isEmpty())
            esperadas << c.aviso;
        esperadas << "VIV-EZ | Dados Salvos !";
        EXPECT_EQ(esperadas, gravador.textos());
        ClientDataSet salvo;
        salvo.LoadFromFile(arquivo());
        ASSERT_EQ(1, salvo.RecordCount());
        EXPECT_EQ(c.salvo, salvo.FieldByName("MODALIDADE").AsString());
        EXPECT_EQ(c.salvo.isEmpty(), salvo.FieldByName("MODALIDADE").IsNull());
    }
}

} // namespace
