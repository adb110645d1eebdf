// Files 14 to 17 on a small accounting database: whole records computed by
// hand, under a comma and under a full stop as decimal separator; the rules
// of the bidding number, the commitment type and the creditor's document as
// tables of cases.
#include "common/BancoTeste.h"
#include "common/ComandosBanco.h"
#include "data/Conexao.h"
#include "sagres/ArquivosEmpenho.h"
#include "sagres/CatalogoSagres.h"
#include "sagres/ElementosDespesa.h"
#include "sagres/GeradorSagres.h"
#include "sagres/LogErrosSagres.h"
#include "sagres/StatusSagres.h"

#include "platform/Locale.h"
#include "platform/TextoAnsi.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vivez;

namespace {

// Builds a small accounting database, runs GeradorSagres for files 14 to 17 and compares every
// record with one assembled by hand from fixed-width pieces, each opening and closing with Z6. It
// also checks the status row and the error log that each run leaves. The fixture ArquivosEmpenho
// wires a ContextoSagres to the database, the status list, the log and two element lists before
// each test, and gera writes one file and reads it back record by record. The parameterised suite
// repeats the March records under both decimal separators. The free tests check the bidding
// number, the commitment type, the creditor document and the sub-element lookup as tables of
// cases.
const QString Z6 = QStringLiteral("000000");

// `s` padded with blanks on the right to `n` characters.
QString esp(const QString& s, int n)
{
    // A text longer than n is reported as a test failure, since the padding below can only
    // lengthen, and a wrong expectation would otherwise go unnoticed.
    EXPECT_LE(s.size(), n) << s.toStdString();
    return s + QString(n - s.size(), QLatin1Char(' '));
}

// The amount with two decimals, zeros on the left to 16 characters; a comma
// stays, a full stop is taken out.
QString valor(const char* v, QChar separador)
{
    // v must be written with a full stop and exactly two decimals. For example, "1234.50" under
    // ',' becomes "1234,50", which is 7 characters, so 9 zeros go in front. Under '.' it becomes
    // "123450", which is 6 characters, so 10 zeros go in front.
    QString t = QString::fromLatin1(v);
    t = separador == QLatin1Char(',') ? t.replace('.', ',') : t.remove('.');
    return QString(16 - t.size(), QLatin1Char('0')) + t;
}

using teste::executa;

// Holds accents, a CR LF pair and double quotes, so the cleaning of the history field is exercised
// in one value.
const QString HistoricoA = QStringLiteral("Aquisição de material de expediente\r\npara a \"Secretaria\" de Educação");
// The expected cleaned form is upper case without accents. The line break and the quotes are
// removed with nothing in their place, which joins EXPEDIENTE and PARA.
const QString HistoricoALimpo = QStringLiteral("AQUISICAO DE MATERIAL DE EXPEDIENTEPARA A SECRETARIA DE EDUCACAO");
// The text is longer than the 510-character history field of file 14, so the record keeps only
// Longo.left(510).
const QString Longo = QStringLiteral("OBRA DE PAVIMENTACAO ").repeated(30);   // 630 characters

// valores must list its 22 values in the column order written here; string values carry their own
// quotes.
QString despes(const QString& valores)
{
    return QStringLiteral("INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, CODIF, DATAE, VADEM, SUBEM, DTLIQ, REFORCO, "
                          "TPEM, LICIT, PROCLIC, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, PRODU, VINGRUPO, "
                          "VINCODIGO, CODOBRA) VALUES (")
           + valores + QLatin1Char(')');
}

// The context later selects entities 1 and 2 and March 2013. Entity 3, the extra-budget allocation
// 5, the February and April dates and the zero amount are there to be left out.
void carregaEmpenhos(Conexao& db)
{
    // The statements run in the order listed. The rows of DESSUB and the DESPES reinforcements and
    // annulments refer to DESPES rows by PKEMP, and those rows are inserted earlier in the list.
    executa(db, {
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (1, 'PREFEITURA', '1', 2)",
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (2, 'CÂMARA', '2', 150)",
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (3, 'FUNDO', '3', NULL)",

        "INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('2001', 'MANUTENÇÃO DO ENSINO', '2')",
        "INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('2002', 'MANUTENÇÃO DA CÂMARA', '4')",
        "INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('3001', 'OUTRA', '5')",

        "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE) VALUES ('01', '001', 'PRÓPRIOS', '13')",
        "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE) VALUES ('02', '002', 'FUNDEB', NULL)",

        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ELEMENTO, VINGRUPO, VINCODIGO, "
        "EXTRA, BALCO) VALUES (1, 1, '02001', '12', '361', '0010', '2001', '30', '01', '001', 'N', NULL)",
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ELEMENTO, VINGRUPO, VINCODIGO, "
        "EXTRA, BALCO) VALUES (2, 2, '03001', '01', '031', '0001', '2002', '00', '02', '002', 'N', '331100000')",
        // Carried-over payables: commitments yes, liquidations no.
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ELEMENTO, VINGRUPO, VINCODIGO, "
        "EXTRA, BALCO) VALUES (3, 1, '02002', '4', '122', '0020', '3001', NULL, '01', '001', 'N', '321110000')",
        // An entity outside the run, and an extra-budget allocation.
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ELEMENTO, VINGRUPO, VINCODIGO, "
        "EXTRA) VALUES (4, 3, '04001', '10', '301', '0030', '2001', '30', '01', '001', 'N')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ELEMENTO, VINGRUPO, VINCODIGO, "
        "EXTRA) VALUES (5, 1, '02001', '12', '361', '0010', '2001', '30', '01', '001', 'S')",

        "INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (1, 'PAPELARIA LTDA', '12.345.678/0001-90')",
        "INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (2, 'SEM DOCUMENTO', NULL)",
        "INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (3, 'SERVIDOR', '')",

        "INSERT INTO CADOBRA (SEQUENCIAL, DESCRICAO) VALUES (1, 'ESCOLA')",

        // Unit 02001: two orderers, the first one counts; 02002: one; 03001: none.
        "INSERT INTO TCEPI_AGENTEPOLITICO (CODIGO, CPF, NOME) VALUES (1, '111.222.333-44', 'PRIMEIRO')",
        "INSERT INTO TCEPI_AGENTEPOLITICO (CODIGO, CPF, NOME) VALUES (2, '555.666.777-88', 'SEGUNDO')",
        "INSERT INTO TCEPI_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE) VALUES (5, 1, '02001')",
        "INSERT INTO TCEPI_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE) VALUES (6, 2, '02001')",
        "INSERT INTO TCEPI_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE) VALUES (7, 2, '02002')",

        // March: commitments 12 (convite), 13 (no document, no orderer, short
        // history, unknown element) and 14 (payroll, 'N' as reinforcement flag).
        despes("1, NULL, 12, 1, 1, '2013-03-05', 1234.50, 1, NULL, NULL, 'OR', 'CONVITE', '12/13', '3', '3', '90', '30', "
               "'01', '" + HistoricoA + "', '01', '001', 1"),
        despes("2, NULL, 13, 2, 2, '2013-03-31', 0.10, 0, '2013-03-31', NULL, 'XX', 'DISPENSA', '5/2013', '3', '1', '90', "
               "'77', NULL, 'Curto', '02', '002', NULL"),
        despes("3, NULL, 14, 3, 3, '2013-03-01', 98765.43, 0, NULL, 'N', 'GL', 'INEXIGIBILIDADE', '777', '3', '1', '90', "
               "'11', '02', '" + Longo + "', '01', '001', NULL"),
        // Outside the month, the entities or the budget; not a positive amount.
        despes("4, NULL, 15, 1, 1, '2013-02-28', 10, 0, NULL, NULL, 'OR', NULL, NULL, '3', '3', '90', '30', '01', 'X', "
               "'01', '001', NULL"),
        despes("5, NULL, 16, 1, 1, '2013-04-01', 10, 0, NULL, NULL, 'OR', NULL, NULL, '3', '3', '90', '30', '01', 'X', "
               "'01', '001', NULL"),
        despes("6, NULL, 17, 4, 1, '2013-03-10', 10, 0, NULL, NULL, 'OR', NULL, NULL, '3', '3', '90', '30', '01', 'X', "
               "'01', '001', NULL"),
        despes("7, NULL, 18, 5, 1, '2013-03-10', 10, 0, NULL, NULL, 'OR', NULL, NULL, '3', '3', '90', '30', '01', 'X', "
               "'01', '001', NULL"),
        despes("14, NULL, 19, 1, 1, '2013-03-10', 0, 0, NULL, NULL, 'OR', NULL, NULL, '3', '3', '90', '30', '01', 'X', "
               "'01', '001', NULL"),
        // A reinforcement of 12, and one of February.
        despes("8, 1, 12, 1, 1, '2013-03-20', 100, 1, NULL, 'S', 'OR', NULL, NULL, '3', '3', '90', '30', '01', "
               "'REFORÇO', '01', '001', NULL"),
        despes("13, 1, 12, 1, 1, '2013-02-20', 50, 0, NULL, 'S', 'OR', NULL, NULL, '3', '3', '90', '30', '01', "
               "'REFORÇO', '01', '001', NULL"),
        // Annulments: of 12 (history of 12's first row), two rows without an
        // original on one date (summed), one whose original is gone.
        despes("9, 1, 12, 1, 1, '2013-03-25', -150.25, 0, NULL, 'N', 'OR', NULL, NULL, '3', '3', '90', '30', '01', "
               "'ANULAÇÃO PARCIAL', '01', '001', NULL"),
        despes("10, NULL, 77, 2, 2, '2013-03-10', -20, 0, NULL, NULL, 'OR', NULL, NULL, '3', '1', '90', '77', NULL, "
               "NULL, '02', '002', NULL"),
        despes("11, NULL, 77, 2, 2, '2013-03-10', -5.50, 0, NULL, NULL, 'OR', NULL, NULL, '3', '1', '90', '77', NULL, "
               "'SEGUNDA', '02', '002', NULL"),
        despes("12, 999, 78, 1, 1, '2013-03-15', -1, 0, NULL, NULL, 'OR', NULL, NULL, '3', '3', '90', '30', '01', "
               "'x - y', '01', '001', NULL"),

        // Liquidations of March: 12 in two parts (the reinforcement's part of
        // number 1 adds to the commitment's), an annulled part, 13 on its own
        // row, a carried-over payable, April.
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, PRODU) VALUES (1, 1, '2013-03-10', 1000, 'NF 10 - material')",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, PRODU) VALUES (8, 1, '2013-03-10', 10, 'NF 10 - material')",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, PRODU) VALUES (1, 2, '2013-03-31', 234.50, NULL)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, PRODU) VALUES (1, 3, 1, '2013-03-20', -50, 'ANULA')",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, PRODU) VALUES (3, 1, '2013-03-12', 500, 'RESTO')",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, PRODU) VALUES (1, 4, '2013-04-01', 1, 'ABRIL')",
    });
}

// Fixture shared by the file-14-to-17 tests. Each test loads its own rows, because SetUp only
// points the context at an empty accounting database.
class ArquivosEmpenho : public TesteComBanco {
protected:
    // The context is filled in a fixed order: connection, entities, status and log, number format,
    // element lists, then period and prefix. Commitment 14 has element 11 and sub-element 02,
    // which is not in subElementos, so the expected 999 comes from the key for 11 and 999 defined
    // here. definePrefixo follows definePeriodo, and the May test calls it again after changing
    // the period.
    void SetUp() override
    {
        con.setDatabaseName(BancoTeste::conexao(banco.caminhoContabil()));
        ctx.conexao = &con;
        ctx.defineEmpresas({1, 2}, true);   // the city hall with the other entities
        ctx.status = &status;
        ctx.log = &log;
        ctx.TipoNEMPG = QStringLiteral("P");
        elementos.define({{"30", "MATERIAL DE CONSUMO"}, {"11", "VENCIMENTOS"}});
        subElementos.define({{ElementosDespesa::chave("30", "001"), {}}, {ElementosDespesa::chave("11", "999"), {}}});
        ctx.cdsElemXML = &elementos;
        ctx.cdsSubElemXML = &subElementos;
        ctx.processaEventos = [] {};
        ctx.definePeriodo(3, "2013");
        EXPECT_TRUE(ctx.definePrefixo("2", saida.path() + "/"));
        status.definePasta(ctx.pasta);
    }
    // Restores the default separator, so that a separator fixed by the parameterised test cannot
    // reach the tests that follow.
    void TearDown() override { fixaSeparadorDecimal(QChar()); }

    // Writes file n through the frame and returns its records, each checked
    // for its length and line break.
    QStringList gera(int n)
    {
        // The file is written to the context's CaminhoTXT under the catalogue name for n. Any
        // earlier file of the same number is read back only after this call returns.
        GeradorSagres(ctx).geraArquivo(n);
        const ItemCatalogoSagres& item = ItemCatalogo(n);
        QFile f(ctx.CaminhoTXT + item.arquivo);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << item.arquivo.toStdString();
        const QByteArray bytes = f.readAll();
        // A file that is not empty must end with CR LF. Splitting on '\n' then leaves an empty
        // last piece, which the loop skips.
        EXPECT_TRUE(bytes.isEmpty() || bytes.endsWith("\r\n")) << item.arquivo.toStdString();
        QStringList r;
        for (const QByteArray& b : bytes.split('\n')) {
            if (b.isEmpty())
                continue;
            // Each record must end with '\r'. chopped(1) removes it before deAnsi turns the bytes
            // back into text, and the length check then runs on the text alone.
            EXPECT_TRUE(b.endsWith('\r')) << item.arquivo.toStdString();
            r << deAnsi(b.chopped(1));
            EXPECT_EQ(item.tamanhoRegistro, r.last().size()) << item.arquivo.toStdString() << ": " << r.last().toStdString();
        }
        return r;
    }
    // Finds the status row whose file name is the context prefix followed by the catalogue name of
    // file n.
    EstadoArquivoSagres estado(int n) const
    {
        for (const LinhaStatusSagres& l : status.linhas())
            if (l.arquivo == ctx.PREFIXO + ItemCatalogo(n).arquivo)
                return l.estado;
        // The fallback value only lets the caller go on after the failure has been recorded.
        ADD_FAILURE() << "no status row for file " << n;
        return EstadoArquivoSagres::Preenchendo;
    }
    // Formats each log row as SEQ|TIPO|ID|ERRO, so that whole lists can be compared with literal
    // strings.
    QStringList erros() const
    {
        QStringList r;
        for (const LinhaLogErros& l : log.linhas())
            r << QStringLiteral("%1|%2|%3|%4").arg(l.SEQ).arg(l.TIPO, l.ID, l.ERRO);
        return r;
    }

    // The temporary folder is removed with the fixture, so no test sees the files of another.
    QTemporaryDir saida;
    Conexao con{"sagres-empenho"};
    ContextoSagres ctx;
    ListaStatusSagres status;
    LogErrosSagres log;
    ElementosDespesa elementos, subElementos;
};

// The parameter is the decimal separator fixed before the records are generated.
class ArquivosEmpenhoSeparador : public ArquivosEmpenho, public ::testing::WithParamInterface<QChar> {};

} // namespace

TEST_P(ArquivosEmpenhoSeparador, MarchRecordsOfFilesFourteenToSeventeen)
{
    const QChar s = GetParam();
    fixaSeparadorDecimal(s);
    // Commitment 12 shows how the fields are written. The date 2013-03-05 becomes 05032013. The
    // bidding "12/13" becomes "000122013". The creditor and orderer documents keep only their
    // digits. The court source "13" comes from VINCODIGO_TCE of group 01, code 001. Commitment
    // 13's group 02 has no court code, so its source is two blanks.
    carregaEmpenhos(con);

    // 14: in number order. 12: a convite with a two-digit year, the first
    // orderer of its unit. 13: a dispensa (no number), the allocation's
    // element 00, no document, orderer or court source, a short history, an
    // element and sub-element the court does not know. 14: payroll (no
    // document needed), sub-element 002 unknown but its element's 999 known,
    // an action of type 5, a history cut to 510.
    EXPECT_EQ(QStringList({
                  Z6 + "2013" + "0000002001" + "12" + "361" + "0010" + "002001" + "2" + Z6 + "3" + "3" + "90" + "30"
                      + "001" + "03" + "0000012" + "1" + "05032013" + valor("1234.50", s) + esp(HistoricoALimpo, 510)
                      + "12345678000190" + "000122013" + "13" + "11122233344" + "30" + Z6,
                  Z6 + "2013" + "0000003001" + "01" + "031" + "0001" + "002002" + "9" + Z6 + "3" + "1" + "90" + "99"
                      + "999" + "06" + "0000013" + " " + "31032013" + valor("0.10", s) + esp("CURTO", 510)
                      + "00000000000002" + esp("", 9) + "  " + "00000000000" + "77" + Z6,
                  Z6 + "2013" + "0000002002" + "04" + "122" + "0020" + "003001" + "0" + Z6 + "3" + "1" + "90" + "99"
                      + "999" + "08" + "0000014" + "3" + "01032013" + valor("98765.43", s) + Longo.left(510)
                      + "00000000000000" + "000000777" + "13" + "55566677788" + "11" + Z6,
              }),
              gera(14));
    // All six log rows below belong to file 14, so its status is ComErros.
    EXPECT_EQ(EstadoArquivoSagres::ComErros, estado(14));
    // Each entry concerns commitment 13, its unit 03001, or its creditor code 2. Commitment 14
    // also has no creditor document but adds no entry.
    EXPECT_EQ(QStringList({
                  "14|EMPENHOS|EMPENHO: 13 - UNIDADE: 03001 - ELEMENTO: 77|ELEMENTO DE DESPESA INVÁLIDO",
                  "14|EMPENHOS|2|CPF/CNPJ DO CREDOR INVALIDO",
                  "14|EMPENHOS|03001|UNIDADE ORÇ. SEM ORDENADOR DE DESPESA",
                  "14|EMPENHOS|EMPENHO: 13 - UNIDADE: 03001 - VINCULO|RELACIONAMENTO DOS VINCULOS DE APLICAÇÃO NÃO "
                  "PREENCHIDOS",
                  "14|EMPENHOS|13 - UNIDADE: 03001 - HISTORICO|HISTÓRIO MENOR QUE 50 CARACTERES",
                  "14|EMPENHOS|13 - UNIDADE: 03001 - SUBELEMENTO: 999|SUBELEMENTO INFORMADO NO EMPENHO - [3.1.90.77 "
                  "(999) ] NÃO É VÁLIDO",
              }),
              erros());

    // 15: annulments by unit and number; the amount annulled without sign;
    // the original's number, or zeros without one.
    EXPECT_EQ(QStringList({
                  Z6 + "2013" + "0000002001" + "0000012" + "0000012" + "25032013" + valor("150.25", s)
                      + esp(HistoricoALimpo, 150) + Z6,
                  Z6 + "2013" + "0000002001" + "0000000" + "0000078" + "15032013" + valor("1.00", s) + esp("X Y", 150)
                      + Z6,
                  Z6 + "2013" + "0000003001" + "0000000" + "0000077" + "10032013" + valor("25.50", s)
                      + esp("NAO INFORMADO", 150) + Z6,
              }),
              gera(15));
    // File 15 logged nothing. Its records write 150.25 for the annulment of -150.25 against
    // original 12, and use 12's cleaned history. Rows 10 and 11, which have no original, share a
    // date and are summed: 20 + 5.50 = 25.50, written with zeros for the original and "NAO
    // INFORMADO" as history, although row 11 has a history of its own. Row 12 points to a missing
    // original 999, so it gets zeros, and its history 'x - y' becomes "X Y".
    EXPECT_EQ(EstadoArquivoSagres::Sucesso, estado(15));

    // 16: the reinforcement of March only.
    EXPECT_EQ(QStringList({Z6 + "2013" + "0000002001" + "0000012" + "0000012" + "20032013" + valor("100.00", s)
                           + esp(HistoricoALimpo, 150) + Z6}),
              gera(16));
    // The February reinforcement 13 of commitment 12 is left out. Only row 8, of 20 March with
    // 100, is written.
    EXPECT_EQ(EstadoArquivoSagres::Sucesso, estado(16));

    // 17: the allocation's court source; positive parts only; no payable
    // carried over.
    const QString fixos = "9" + QString(27, QLatin1Char('0'));
    // Part 1 of commitment 12 sums DESSUB (1,1) and (8,1): 1000 + 10 = 1010.00. Part 2 has no
    // product, so it gets "NADA INFORMADO". The -50 annulment, the row of allocation 3 and the
    // April part are left out. Commitment 13 has no DESSUB row and appears with part 0000000, its
    // own amount and its history.
    EXPECT_EQ(QStringList({
                  Z6 + "2013" + "0000002001" + "0000012" + "0000001" + "10032013" + valor("1010.00", s) + fixos
                      + esp("NF 10 MATERIAL", 510) + "13" + Z6,
                  Z6 + "2013" + "0000002001" + "0000012" + "0000002" + "31032013" + valor("234.50", s) + fixos
                      + esp("NADA INFORMADO", 510) + "13" + Z6,
                  Z6 + "2013" + "0000003001" + "0000013" + "0000000" + "31032013" + valor("0.10", s) + fixos
                      + esp("CURTO", 510) + "  " + Z6,
              }),
              gera(17));
    // The hyphen in "NF 10 - material" is dropped, and the blanks around it become one.
    EXPECT_EQ(EstadoArquivoSagres::Sucesso, estado(17));
    // The count is still the six entries of file 14, so files 15 to 17 added none.
    EXPECT_EQ(6, log.quantidade());
}

// The third argument names each instance after its separator, so a failure report shows which
// separator failed.
INSTANTIATE_TEST_SUITE_P(Separadores, ArquivosEmpenhoSeparador, ::testing::Values(QChar(','), QChar('.')),
                         [](const auto& info) { return info.param == QChar(',') ? std::string("Virgula") : std::string("Ponto"); });

// With only entity 2 chosen, just the chamber's allocation 2 counts. That leaves commitment 13 in
// file 14, the summed rows 10 and 11 in file 15, nothing in file 16, and 13's own row in file 17.
TEST_F(ArquivosEmpenho, TheChosenEntityAloneAndAMonthWithoutRows)
{
    carregaEmpenhos(con);
    // The second argument is false here, unlike SetUp.
    ctx.defineEmpresas({2}, false);
    EXPECT_EQ(1, gera(14).size());
    EXPECT_EQ(1, gera(15).size());
    EXPECT_TRUE(gera(16).isEmpty());
    // An empty file is marked SemInformacao, not Sucesso.
    EXPECT_EQ(EstadoArquivoSagres::SemInformacao, estado(16));
    EXPECT_EQ(1, gera(17).size());

    // May: every file exists, empty.
    ctx.definePeriodo(5, "2013");
    // The prefix is set again after the period changes, before any file of May is written.
    ASSERT_TRUE(ctx.definePrefixo("2", saida.path() + "/"));
    for (int n : {14, 15, 16, 17}) {
        EXPECT_TRUE(gera(n).isEmpty()) << n;
        // The file must still be created when it has no records.
        EXPECT_TRUE(QFile::exists(ctx.CaminhoTXT + ItemCatalogo(n).arquivo)) << n;
        EXPECT_EQ(EstadoArquivoSagres::SemInformacao, estado(n)) << n;
    }
}

// Unloading the list turns off the sub-element check. Each commitment keeps its own code, 13
// without one gets 999, and the log gets no sub-element entry.
TEST_F(ArquivosEmpenho, WithoutTheSubElementListTheCodeIsWrittenUnchecked)
{
    carregaEmpenhos(con);
    subElementos.descarrega();
    const QStringList r = gera(14);
    ASSERT_EQ(3, r.size());
    // The record offsets add up as 6 + 4 + 10 + 2 + 3 + 4 + 6 + 1 + 6 + 1 + 1 + 2 + 2 = 48, so
    // characters 48 to 50 hold the sub-element.
    EXPECT_EQ("001", r[0].mid(48, 3));
    EXPECT_EQ("999", r[1].mid(48, 3));
    EXPECT_EQ("002", r[2].mid(48, 3));
    for (const QString& e : erros())
        EXPECT_FALSE(e.contains("SUBELEMENTO")) << e.toStdString();
}

// Under fiscal year 2010, commitment 13's creditor without a document is written as nines, and no
// document error is logged.
TEST_F(ArquivosEmpenho, UpToTwentyTenASupplierWithoutDocumentIsWrittenAsNines)
{
    carregaEmpenhos(con);
    ctx.AnoExercicio = "2010";
    const QStringList r = gera(14);
    ASSERT_EQ(3, r.size());
    // The history field of 510 characters ends at 85 + 510 = 595, where the 14-character creditor
    // document begins.
    EXPECT_EQ("99999999999999", r[1].mid(595, 14));
    for (const QString& e : erros())
        EXPECT_FALSE(e.contains("CPF/CNPJ")) << e.toStdString();
}

// The commitment number of every file by the client's number format.
TEST_F(ArquivosEmpenho, CommitmentNumberFormats)
{
    // A minimal database: one entity, one allocation with court source 13, one supplier with a
    // short document.
    executa(con, {
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (1, 'PREFEITURA', '1')",
        "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGO_TCE) VALUES ('01', '001', '13')",
        "INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('2001', 'A', '2')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, PROJATIV, VINGRUPO, VINCODIGO, EXTRA) "
        "VALUES (1, 1, '02001', '2001', '01', '001', 'N')",
        "INSERT INTO DESFOR (CODIF, INSMF) VALUES (1, '1')",
    });
    struct Caso {
        int nempg;
        const char* formato;
        const char* escrito;
    };
    // Each expected value has the seven characters read at every offset below.
    const Caso casos[] = {
        {12345, "D", "0012345"},      // fewer than six digits: unchanged
        {123456, "D", "0123456"},     // six: unchanged
        {1230045, "D", "0123045"},    // seven with a 0 in the fourth place
        {1234567, "D", "1234567"},    // seven otherwise: unchanged
        {20130012, "D", "2013012"},   // eight: the year and the last three
        {123456, "M", "0123456"},     // six: a 0 in front
        {20130012, "M", "2013001"},   // otherwise unchanged, cut to the field
        {20130012, "P", "2013001"},
    };
    // Fresh keys for each case, so the annulment row, numbered pk + 100, always points to the
    // commitment just inserted.
    int pk = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.nempg) + c.formato);
        // Each case starts from empty commitment and liquidation tables, so each file holds only
        // the rows of that case.
        executa(con, {"DELETE FROM DESPES", "DELETE FROM DESSUB"});
        // Three rows of March: a commitment, an annulment of -1 whose PKEMPA points to it, and a
        // liquidation of 5. Each feeds one of files 14, 15 and 17.
        executa(con, {
            QStringLiteral("INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, SUBEM, VINGRUPO, VINCODIGO) "
                           "VALUES (%1, %2, 1, 1, '2013-03-05', 10, 1, '01', '001')").arg(++pk).arg(c.nempg),
            QStringLiteral("INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, CODIF, DATAE, VADEM) "
                           "VALUES (%1, %2, %3, 1, 1, '2013-03-06', -1)").arg(pk + 100).arg(pk).arg(c.nempg),
            QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM) VALUES (%1, 1, '2013-03-07', 5)").arg(pk),
        });
        ctx.TipoNEMPG = QString::fromLatin1(c.formato);
        const QString n = QString::fromLatin1(c.escrito);
        // Offset 53 follows the sub-element field at 48 (3 characters) and the commitment type (2
        // characters).
        EXPECT_EQ(n, gera(14).value(0).mid(53, 7));
        const QString estorno = gera(15).value(0);
        // After six zeros, the year and the ten-character unit, file 15 holds the original's
        // number at 20 and the annulment's number at 27. Both carry c.nempg here.
        EXPECT_EQ(n, estorno.mid(20, 7));
        EXPECT_EQ(n, estorno.mid(27, 7));
        // In file 17, the commitment number sits at the same offset 20.
        EXPECT_EQ(n, gera(17).value(0).mid(20, 7));
    }
}

TEST(RegrasEmpenho, BiddingModalityAndNumber)
{
    struct Caso {
        const char* licit;
        const char* numlic;
        const char* modalidade;
        const char* numero;
    };
    // The number is five digits followed by the four-digit year. For example, "1234567/13" keeps
    // 34567 and adds 2013, which gives "345672013". An empty number under modality 2 gives nine
    // zeros.
    const Caso casos[] = {
        {"CONVITE", "12/13", "3", "000122013"},
        {"CONVITE", "12/2013", "3", "000122013"},     // four digits: appended as they are
        {"CONVITE", "12/2012", "3", "000122012"},
        {"CONVITE", "12/1999", "3", "000121999"},
        {"CONVITE", "12/99", "3", "000121999"},
        {"CONVITE", "12/05", "3", "000122005"},
        {"CONVITE", "12/45", "3", "000000012"},       // two digits from 2 to 8: the year is dropped
        {"CONVITE", "1234567/13", "3", "345672013"},  // the last five digits of the number
        {"CONVITE", "12 / 13 ", "3", "000122013"},    // blanks are taken out
        {"TOMADA DE PREÇOS", "", "2", "000000000"},
        {"PREGÃO PRESENCIAL", "77", "0", "000000077"},
        {"CONCORRÊNCIA", "1.234", "1", "000001234"},
        {"CONCURSO", "3", "4", "000000003"},
        {"LEILÃO", "3", "5", "000000003"},
        {"DISPENSA", "12/13", "6", ""},
        {"INEXIGIBILIDADE", "12", "8", "000000012"},
        {"OUTRA", "12/13", "9", ""},
        {"", "", "9", ""},
        {"PREGÃO E CONVITE", "1", "0", "000000001"},  // the first test that finds its word
    };
    // The modality returned by ModalidadeLicitacao is passed on to NumeroLicitacao, so the number
    // rule is checked with the code each text really gets.
    for (const Caso& c : casos) {
        const QString licit = QString::fromUtf8(c.licit);
        const QString modalidade = ModalidadeLicitacao(licit);
        EXPECT_EQ(QString::fromLatin1(c.modalidade), modalidade) << c.licit;
        EXPECT_EQ(QString::fromLatin1(c.numero), NumeroLicitacao(QString::fromLatin1(c.numlic), modalidade))
            << c.licit << " " << c.numlic;
    }
}

TEST(RegrasEmpenho, CommitmentTypeAndCreditorDocument)
{
    // An unknown type and an empty type both give an empty code.
    const char* const tipos[][2] = {{"OR", "1"}, {"AD", "1"}, {"ES", "2"}, {"RD", "2"}, {"GL", "3"}, {"XX", ""}, {"", ""}};
    for (const auto& t : tipos)
        EXPECT_EQ(QString::fromLatin1(t[1]), TipoEmpenho(QString::fromLatin1(t[0]))) << t[0];

    struct Caso {
        const char* classificacao;
        const char* insmf;
        int exercicio;
        const char* documento;
        bool semDocumento;
    };
    // A document's digits are padded to 14 on the left. When the 2013 supplier has no usable
    // document, the supplier code "42" is written the same way and the flag is set.
    const Caso casos[] = {
        {"3.1.90.11", "", 2013, "00000000000000", false},
        {"3.1.90.92", "123", 2013, "00000000000000", false},
        {"3.3.90.39", "12.345.678/0001-90", 2013, "12345678000190", false},
        {"3.3.90.36", "123.456.789-01", 2013, "00012345678901", false},
        {"3.3.90.39", "", 2013, "00000000000042", true},    // the supplier's code
        {"3.3.90.39", " - ", 2013, "00000000000042", true},
        {"3.3.90.39", "", 2010, "99999999999999", false},
        {"3.3.90.39", "ISENTO", 2013, "00000000000000", false},
    };
    for (const Caso& c : casos) {
        // The flag starts as the opposite of the expected value, so a call that left it untouched
        // would fail the check below.
        bool sem = !c.semDocumento;
        EXPECT_EQ(QString::fromLatin1(c.documento),
                  DocumentoCredor(QString::fromLatin1(c.classificacao), QString::fromLatin1(c.insmf),
                                  QStringLiteral("42"), c.exercicio, &sem))
            << c.classificacao << " " << c.insmf;
        EXPECT_EQ(c.semDocumento, sem) << c.classificacao << " " << c.insmf;
    }
}

TEST(RegrasEmpenho, TheSubElementListIsLookedUpByElementAndSubElement)
{
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("VIVEZ_SUBELEMDESP_2012.XML"));
    // The file declares three fixed-width string columns and two rows keyed by element and
    // sub-element.
    ASSERT_TRUE(gravaArquivoSeguro(p, "<?xml version=\"1.0\" encoding=\"windows-1252\" standalone=\"yes\"?>"
             "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
             "<FIELD attrname=\"CODIGO\" fieldtype=\"string\" SUBTYPE=\"FixedChar\" WIDTH=\"10\"/>"
             "<FIELD attrname=\"SUB\" fieldtype=\"string\" SUBTYPE=\"FixedChar\" WIDTH=\"3\"/>"
             "<FIELD attrname=\"ELEMENTO\" fieldtype=\"string\" SUBTYPE=\"FixedChar\" WIDTH=\"2\"/>"
             "</FIELDS><PARAMS/></METADATA><ROWDATA>"
             "<ROW CODIGO=\"30001\" SUB=\"001\" ELEMENTO=\"30\"/>"
             "<ROW CODIGO=\"39999\" SUB=\"999\" ELEMENTO=\"39\"/>"
             "</ROWDATA></DATAPACKET>"));
    ElementosDespesa l;
    QString erro;
    // The list is keyed by the ELEMENTO and SUB columns, so CODIGO plays no part in the lookup.
    ASSERT_TRUE(l.carrega(p, {QStringLiteral("ELEMENTO"), QStringLiteral("SUB")}, &erro)) << erro.toStdString();
    EXPECT_TRUE(l.contem("30", "001"));
    EXPECT_TRUE(l.contem("39", "999"));
    EXPECT_FALSE(l.contem("30", "999"));
    // "3" and "0001" join to the same five characters as "30001", yet they do not match, so the
    // key keeps the two parts apart.
    EXPECT_FALSE(l.contem("3", "0001"));
    EXPECT_FALSE(l.contem("30001"));
    // A list without the columns is not loaded.
    EXPECT_FALSE(l.carrega(p, {QStringLiteral("ELEMENTO"), QStringLiteral("DESDOBRO")}, &erro));
    EXPECT_FALSE(l.carregada());
    // The error names the missing column.
    EXPECT_TRUE(erro.contains("DESDOBRO")) << erro.toStdString();
}
