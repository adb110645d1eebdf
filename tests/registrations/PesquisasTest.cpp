// The agent and budget-unit search dialogs and their options.
#include "CadastroTeste.h"

#include "registrations/PesqAgentePublico.h"
#include "registrations/PesqUnidadeOrc.h"

#include <QLabel>
#include <QRadioButton>

using namespace vivez;
using namespace vivez::teste;

namespace {

// Tests the agent and budget-unit search dialogs, both TFrmPesquisaCadastro, through their three
// options: by code, starts with, and contains. A ';' in the text splits it into terms, and quotes
// and wildcards are taken literally. Over-long text is cut and unstorable characters are refused.
// The helper pesquisa picks the option's radio button, types the text, clicks search and collects
// one column from every row of Query1 in its order. Each test seeds rows, compares the found lists
// case by case and checks that no message was shown.
enum Opcao { Codigo, ComecaCom, Contem };

// One search: the option, the typed text and the expected column values in the query's order.
struct Caso {
    Opcao opcao;
    const char* texto;
    QStringList achados;
};

// Walks Query1 from First to Eof, so the cursor ends past the last row after each search.
QStringList pesquisa(TFrmPesquisaCadastro& d, const Caso& c, const char* campo)
{
    (c.opcao == Codigo ? d.rbCodigo : c.opcao == ComecaCom ? d.rbComeca : d.rbContem)->click();
    d.MaskEdit1->setText(QString::fromUtf8(c.texto));
    d.btnPesquisar->click();
    QStringList r;
    for (d.Query1.First(); !d.Query1.Eof(); d.Query1.Next())
        r << d.Query1.FieldByName(QLatin1String(campo)).AsString();
    return r;
}

TEST_F(CadastroTeste, AgentSearchByCodeByStartAndByContent)
{
    executa({"INSERT INTO TCEPI_AGENTEPOLITICO (CODIGO, NOME) VALUES (1, 'ANA SILVA')",
             "INSERT INTO TCEPI_AGENTEPOLITICO (CODIGO, NOME) VALUES (2, 'SILVA JOSE')",
             "INSERT INTO TCEPI_AGENTEPOLITICO (CODIGO, NOME) VALUES (3, 'JOAO DA SILVA')",
             "INSERT INTO TCEPI_AGENTEPOLITICO (CODIGO, NOME) VALUES (4, 'MARIA D''AVILA')",
             "INSERT INTO TCEPI_AGENTEPOLITICO (CODIGO, NOME) VALUES (5, 'MARIA SOUZA')"});
    // Code searches trim blanks (" 3 " finds 3) and find nothing for non-numeric text such as
    // "2;". Starts-with and contains ignore case. With ';', the first term must start the name and
    // every term must appear: "maria;avila" finds only MARIA D'AVILA, and "da;silva" finds only
    // JOAO DA SILVA. A quote is a plain character. An empty starts-with text lists all five rows
    // in code order.
    const Caso casos[] = {
        {Codigo, "2", {"SILVA JOSE"}},
        {Codigo, " 3 ", {"JOAO DA SILVA"}},
        {Codigo, "2;", {}},
        {Codigo, "1 OR 1=1", {}},
        {ComecaCom, "silva", {"SILVA JOSE"}},
        {Contem, "silva", {"ANA SILVA", "SILVA JOSE", "JOAO DA SILVA"}},
        {ComecaCom, "maria;avila", {"MARIA D'AVILA"}},
        {Contem, "da;silva", {"JOAO DA SILVA"}},
        {ComecaCom, "maria d'", {"MARIA D'AVILA"}},
        {Contem, "'", {"MARIA D'AVILA"}},
        {ComecaCom, "x';DELETE FROM TCEPI_AGENTEPOLITICO;--", {}},
        {ComecaCom, "", {"ANA SILVA", "SILVA JOSE", "JOAO DA SILVA", "MARIA D'AVILA", "MARIA SOUZA"}},
    };
    abreModulo();
    TFrmPesqAgentePublico d(*dm->Conexao);
    d.show();
    // Nothing is queried until the first search, and starts-with is the option selected at open.
    EXPECT_FALSE(d.Query1.Active()); // nothing until the first search
    EXPECT_TRUE(d.rbComeca->isChecked());
    for (const Caso& c : casos)
        EXPECT_EQ(c.achados, pesquisa(d, c, "NOME")) << c.texto;
    EXPECT_TRUE(gravador.mostradas().isEmpty());
    // The navigation buttons move over the last search, which found all five rows, and the label
    // reads " Registro n de 5".
    d.btnPrimeiro->click();
    EXPECT_EQ(QStringLiteral(" Registro 1 de 5"), d.pnPosicao->text());
    d.btnProximo->click();
    EXPECT_EQ(QStringLiteral(" Registro 2 de 5"), d.pnPosicao->text());
    d.btnUltimo->click();
    EXPECT_EQ(QStringLiteral(" Registro 5 de 5"), d.pnPosicao->text());
    // The texts that looked like SQL removed no row.
    EXPECT_EQ(5, linhas("SELECT CODIGO FROM TCEPI_AGENTEPOLITICO").size());
}

// A search text longer than its column is cut to the column: the row whose
// name fills the column is found, and the database is never sent a pattern it
// refuses.
TEST_F(CadastroTeste, ASearchTextLongerThanItsColumnIsCutToTheColumn)
{
    const std::string cheio = "ANA " + std::string(56, 'B'); // the 60 characters of NOME
    executa({QString::fromStdString("INSERT INTO TCEPI_AGENTEPOLITICO (CODIGO, NOME) VALUES (1, '" + cheio + "')"),
             "INSERT INTO TCEPI_AGENTEPOLITICO (CODIGO, NOME) VALUES (2, 'ANA SILVA')"});
    // Cut to the 60-character column, this text equals the stored name, so both options find it.
    const std::string longo = cheio + "CCCCCCCCCC";
    const std::string meio = std::string(55, 'B') + "DDDD"; // cut to 58 + two wildcards: still inside
    const std::string doisTermos = "ana;" + std::string(50, 'B') + std::string(20, 'E');
    // The middle text matches no name and must find nothing without an error. The two-term text
    // cuts its second term and finds no row.
    const Caso casos[] = {
        {ComecaCom, longo.c_str(), {QString::fromStdString(cheio)}},
        {Contem, longo.c_str(), {QString::fromStdString(cheio)}},
        {Contem, meio.c_str(), {}},
        {ComecaCom, doisTermos.c_str(), {}},
    };
    abreModulo();
    TFrmPesqAgentePublico d(*dm->Conexao);
    d.show();
    for (const Caso& c : casos)
        EXPECT_EQ(c.achados, pesquisa(d, c, "NOME")) << c.texto;
    EXPECT_TRUE(gravador.mostradas().isEmpty());
}

// Emoji, CJK and control characters in a search text are refused with the
// field's message before anything reaches the database.
TEST_F(CadastroTeste, ASearchTextTheDatabaseCannotHoldIsRefused)
{
    executa({"INSERT INTO TCEPI_AGENTEPOLITICO (CODIGO, NOME) VALUES (1, 'ANA SILVA')"});
    abreModulo();
    TFrmPesqAgentePublico d(*dm->Conexao);
    d.show();
    // An emoji, a CJK character and a control character each give exactly one message naming the
    // field, and the query stays inactive.
    for (const QString& texto : {QStringLiteral("ANA \U0001F600"), QStringLiteral("ANA \u4E2D"), QStringLiteral("ANA\u0007")}) {
        d.MaskEdit1->setText(texto);
        d.btnPesquisar->click();
        ASSERT_EQ(1, gravador.mostradas().size());
        EXPECT_TRUE(gravador.mostradas().last().texto.startsWith(QStringLiteral("O campo \"Pesquisar\" contém um caractere")))
            << gravador.mostradas().last().texto.toStdString();
        EXPECT_FALSE(d.Query1.Active());
        gravador.limpa();
    }
}

// Units 02001, 02002 and 03001 have rows in DESDIS; unit 12001 appears only as CODLO_ANT of a
// commitment from the previous year. The contains search for "saude" finds 12001, so that unit is
// listed through the commitment.
TEST_F(CadastroTeste, UnitSearchByCodePrefixByStartAndByContent)
{
    executa({"INSERT INTO TABUNIDADE (CODLO, NOME, PODER, EMPRESA) VALUES ('02001', 'SECRETARIA DE SAUDE', 2, 1)",
             "INSERT INTO TABUNIDADE (CODLO, NOME, PODER, EMPRESA) VALUES ('02002', 'SECRETARIA DE EDUCACAO', 2, 1)",
             "INSERT INTO TABUNIDADE (CODLO, NOME, PODER, EMPRESA) VALUES ('03001', 'CAMARA MUNICIPAL', 1, 1)",
             "INSERT INTO TABUNIDADE (CODLO, NOME, PODER, EMPRESA) VALUES ('12001', 'FUNDO MUNICIPAL DE SAUDE', 2, 1)",
             "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA) VALUES (1, 1, '02001', 'N')",
             "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA) VALUES (2, 1, '02002', 'N')",
             "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA) VALUES (3, 1, '03001', 'N')",
             "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO) VALUES (4, 1, NULL, 'N', '32110101')",
             // 12001 only as the former unit of a commitment still payable on 1 January
             "INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, CODLO_ANT) VALUES (1, 4, '10.05.2012', 100, '12001')"});
    // A code search matches the start of CODLO: "02" finds two units, "2" finds none, and "0%"
    // finds none because % is not a wildcard. Results come in CODLO order.
    const Caso casos[] = {
        {Codigo, "02", {"02001", "02002"}},
        {Codigo, "02001", {"02001"}},
        {Codigo, "2", {}},   // the code starts with the text
        {Codigo, "0%", {}},  // no wildcard
        {ComecaCom, "secretaria;saude", {"02001"}},
        {Contem, "saude", {"02001", "12001"}},
        {Contem, "municipal", {"03001", "12001"}},
        {ComecaCom, "'", {}},
        {ComecaCom, "", {"02001", "02002", "03001", "12001"}},
    };
    abreModulo();
    TFrmPesqUnidadeOrc d(*dm->Conexao);
    d.show();
    for (const Caso& c : casos)
        EXPECT_EQ(c.achados, pesquisa(d, c, "CODLO")) << c.texto;
    EXPECT_TRUE(gravador.mostradas().isEmpty());
}

} // namespace
