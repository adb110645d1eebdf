// Files 1 to 7 on a small accounting database: whole records computed by
// hand, under a comma and under a full stop as decimal separator.
#include "ArquivosSagresTeste.h"
#include "common/ChamadasSistema.h"
#include "common/ComandosBanco.h"
#include "platform/Mensagens.h"
#include "platform/PastaProvisoria.h"

#include <QDir>
#include <QMap>
#include <QSysInfo>

#include <cerrno>
#include <functional>
#include <memory>
#include <vector>

using namespace vivez;
using teste::esp;

namespace {

// Returns a sorted copy, so the expected records can be listed in any order before being compared
// with what `ordenados` returns for a file.
QStringList ordena(QStringList l)
{
    l.sort();
    return l;
}

// Six zeros that open and close every expected record built below.
const QString Z6 = QStringLiteral("000000");
// The 38 zeros that close each expected allocation record of file 5.
const QString Z38 = QString(38, QLatin1Char('0'));
// Expected in file 6 where an account has no description, as for account 305000000, whose FUNCAO
// is NULL, and for one of the fixed accounts.
const QString SemDescricao = QStringLiteral("SEM DESCRICAO INFORMADA");
// 15 letters repeated five times give 75 characters, more than the 70 of the program name field:
// `programa0020` expects the first 69 and a space.
const QString Nome75 = QStringLiteral("ABCDEFGHIJKLMNO").repeated(5);

using teste::executa;

// Loads the small accounting fixture, with rows dated January or March 2013. The March tests
// expect only the March rows, and January expects them all.
void carregaOrcamento(Conexao& db)
{
    // Entity 3 has no CODAUDESP, so its allocation 7 and its account 77777 appear in no expected
    // record. The NULL names of unit 02002 and program 0001 lead to the logged errors of files 2
    // and 3, and bank 000 of account 99 leads to the error of file 7.
    executa(db, {
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (1, 'PREFEITURA', '1', 2)",
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (2, 'CÂMARA', '2', 150)",
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (3, 'FUNDO', '3', NULL)",

        "INSERT INTO PPA_CADASTRO (ID, MODULO, TIPO_LANC, LEI, DTAPROV) VALUES (1, 'PPA', 'NV', '123/2009', '2013-01-10')",
        "INSERT INTO PPA_CADASTRO (ID, MODULO, TIPO_LANC, LEI, DTAPROV) VALUES (2, 'LDO', 'NV', '45', '2012-07-01')",
        "INSERT INTO PPA_CADASTRO (ID, MODULO, TIPO_LANC, LEI, DTAPROV) VALUES (3, 'LDO', 'AL', '99', '2012-08-01')",
        "INSERT INTO PARAMORC (ID, LEI) VALUES (1, '2.345')",

        "INSERT INTO TABUNIDADE (CODLO, NOME, DT_INSERIR) VALUES ('02001', 'SECRETARIA DE EDUCAÇÃO', '2013-01-01')",
        "INSERT INTO TABUNIDADE (CODLO, NOME, DT_INSERIR) VALUES ('02002', NULL, '2013-03-05')",
        "INSERT INTO TABUNIDADE (CODLO, NOME, DT_INSERIR) VALUES ('03001', 'CÂMARA MUNICIPAL', '2013-03-10')",

        "INSERT INTO TABPROGRAMA (PROGRAMA, NOME, DT_INSERIR) VALUES ('0010', 'EDUCAÇÃO BÁSICA 1º GRAU', '2013-01-01')",
        "INSERT INTO TABPROGRAMA (PROGRAMA, NOME, DT_INSERIR) VALUES ('0020', '" + Nome75 + "', '2013-03-05')",
        "INSERT INTO TABPROGRAMA (PROGRAMA, NOME, DT_INSERIR) VALUES ('0001', NULL, '2013-03-10')",
        "INSERT INTO PPATABPROGRAMAS (PROGRAMA, OBJETIVOS) VALUES ('0010', 'Ampliar o acesso à educação \"básica\"')",
        "INSERT INTO PPATABPROGRAMAS (PROGRAMA, OBJETIVOS) VALUES ('0020', 'Gestão' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'Pública')",

        "INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO, DT_INSERIR) VALUES ('2001', 'MANUTENÇÃO DO ENSINO FUNDAMENTAL', '2', '2013-01-01')",
        "INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO, DT_INSERIR) VALUES ('1001', 'CONSTRUÇÃO DE ESCOLA', '1', '2013-03-05')",
        "INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO, DT_INSERIR) VALUES ('2002', 'MANUTENÇÃO DA CÂMARA', '4', '2013-03-10')",
        "INSERT INTO DESORC (CODLO, PROJATIV, EMPRESA, VALOR) VALUES ('02001', '2001', 1, 10)",
        "INSERT INTO DESORC (CODLO, PROJATIV, EMPRESA, VALOR) VALUES ('02002', '2001', 1, 10)",

        "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE) VALUES ('01', '001', 'PRÓPRIOS', '13')",
        "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE) VALUES ('02', '002', 'FUNDEB', '5')",

        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, MODALIDADE, "
        "ELEMENTO, VINGRUPO, VINCODIGO, DOTAC, EXTRA, BALCO, DT_INSERIR) VALUES "
        "(1, 1, '02001', '12', '361', '0010', '2001', '3', '3', '90', '30', '01', '001', 1234.50, 'N', NULL, '2013-01-01')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, MODALIDADE, "
        "ELEMENTO, VINGRUPO, VINCODIGO, DOTAC, EXTRA, BALCO, DT_INSERIR) VALUES "
        "(2, 1, '02001', '12', '361', '0010', '2001', '3', '3', '90', '30', '01', '001', 100.25, 'N', NULL, '2013-01-01')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, MODALIDADE, "
        "ELEMENTO, VINGRUPO, VINCODIGO, DOTAC, EXTRA, BALCO, DT_INSERIR) VALUES "
        "(3, 1, '02002', '30', '122', '0020', '1001', '4', '4', '90', '00', '01', '001', 5000, 'N', NULL, '2013-03-05')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, MODALIDADE, "
        "ELEMENTO, VINGRUPO, VINCODIGO, DOTAC, EXTRA, BALCO, DT_INSERIR) VALUES "
        "(4, 2, '03001', '01', '031', '0001', '2002', '3', '1', '90', '77', '02', '002', 98765.43, 'N', NULL, '2013-03-10')",
        // Extra-budget: left out of files 2 and 5.
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, MODALIDADE, "
        "ELEMENTO, VINGRUPO, VINCODIGO, DOTAC, EXTRA, BALCO, DT_INSERIR) VALUES "
        "(5, 1, '02001', '99', '361', '0010', '2001', '3', '3', '90', '30', '01', '001', 777, 'S', NULL, '2013-03-01')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, FUNCAO, EXTRA, BALCO, DT_INSERIR) VALUES "
        "(6, 1, '02001', NULL, 'S', '321110000', '2013-03-01')",
        // An entity outside the filter.
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, MODALIDADE, "
        "ELEMENTO, VINGRUPO, VINCODIGO, DOTAC, EXTRA, BALCO, DT_INSERIR) VALUES "
        "(7, 3, '03001', '45', '122', '0001', '2002', '3', '1', '90', '30', '02', '002', 10, 'N', NULL, '2013-03-10')",
        // A carried-over commitment of unit 02002 and one whose former unit no longer exists.
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, CODLO_ANT) VALUES (10, 10, 6, '2012-05-10', 500, '02002')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, CODLO_ANT) VALUES (11, 11, 1, '2013-01-15', 10, '09001')",

        "INSERT INTO CONPLA_TCE (BALCO, TITCO, D_C, ESCRITURACAO, TIPO, FUNCAO, GRUPO) VALUES "
        "('111110100', 'CAIXA', 'D', 'S', 'A', 'Registra o caixa' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'da entidade', 'P')",
        "INSERT INTO CONPLA_TCE (BALCO, TITCO, D_C, ESCRITURACAO, TIPO, FUNCAO, GRUPO) VALUES "
        "('305000000', 'TESTE D0D', 'C', 'N', 'S', NULL, 'O')",

        "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, RECUR, BALCO_TCE, CLASSPI, DT_INSERIR) VALUES "
        "('12345-6', 1, '001', '1234', 'CONTA MOVIMENTO', '111110200', '1', '2013-03-02')",
        "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, RECUR, BALCO_TCE, CLASSPI, DT_INSERIR) VALUES "
        "('99', 2, '000', NULL, 'ab', '111110300', NULL, '2013-03-15')",
        "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, RECUR, BALCO_TCE, CLASSPI, DT_INSERIR) VALUES "
        "('CX1', 1, NULL, NULL, 'CAIXA', '111110100', '1', '2013-03-01')",
        "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, RECUR, BALCO_TCE, CLASSPI, DT_INSERIR) VALUES "
        "('55555', 1, '104', '0001', 'CONTA FUNDEB', '111110600', '2', '2013-01-01')",
        "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, RECUR, BALCO_TCE, CLASSPI, DT_INSERIR) VALUES "
        "('77777', 3, '001', '1', 'FUNDO', '111110700', '1', '2013-03-01')",
    });
}

// Every test here starts on month 3. A test that needs January calls `preparaMes(1)` again after
// loading its data.
class ArquivosSagres : public teste::ArquivosSagresTeste {
protected:
    void SetUp() override
    {
        ArquivosSagresTeste::SetUp();
        preparaMes(3);
    }
};

// Example: 5000 with a comma gives "5000.00", then "5000,00" (7 characters), then nine zeros in
// front: "0000000005000,00". With a full stop it gives "500000", then ten zeros:
// "0000000000500000".
QString valor(double v, QChar separador)
{
    // The amount with two decimals, zeros on the left to 16 characters; a
    // comma stays, a full stop is taken out.
    QString t = QString::number(v, 'f', 2);
    // With a full stop as separator the point is removed, so the last two digits are implied
    // cents.
    t = separador == QLatin1Char(',') ? t.replace('.', ',') : t.remove('.');
    // Pads on the left to a width of 16, the width of the amount field in file 5.
    return QString(16 - t.size(), QLatin1Char('0')) + t;
}

// Records of the March fixture.
QString unidade02002() { return Z6 + "0000002002" + esp("", 50) + "000002" + Z6; }
// The CAMARA record carries the code 000150 of entity 2, which owns allocation 4 of unit 03001.
// Accents are dropped from the name: CÂMARA is written CAMARA.
QString unidade03001() { return Z6 + "0000003001" + esp("CAMARA MUNICIPAL", 50) + "000150" + Z6; }
// The objectives "Gestão", CR LF, "Pública" are expected as "GESTAO PUBLICA", with the line break
// turned into one space, in a field of 150 characters.
QString programa0020() { return Z6 + "0020" + Nome75.left(69) + " " + esp("GESTAO PUBLICA", 150) + Z6; }
// Program 0001 has a NULL name, giving 70 blanks, and no PPATABPROGRAMAS row, giving the text
// "NADA INFORMADO" as its objectives.
QString programa0001() { return Z6 + "0001" + esp("", 70) + esp("NADA INFORMADO", 150) + Z6; }
// The action code 1001 is padded to six digits. Action type '1' stays 1.
QString acao1001() { return Z6 + "001001" + esp("CONSTRUCAO DE ESCOLA", 70) + "1" + Z6; }
// Action type '4' is written as 9; only types 1 and 2 keep their digit.
QString acao2002() { return Z6 + "002002" + esp("MANUTENCAO DA CAMARA", 70) + "9" + Z6; }
// Allocation 3 in field order: unit, function 30, subfunction 122, program 0020, action 001001 of
// type 1, and resource 13, the VINCODIGO_TCE of 01/001. Then category 4, group 4, modality 90, and
// element 00, which is expected as 99. Function 30 is logged as invalid, yet the record is still
// written.
QString dotacao3(QChar s) { return Z6 + "2013" + "0000002002" + "30" + "122" + "0020" + "001001" + "1" + "13" + Z6 + "4" + "4" + "90" + "99" + valor(5000, s) + Z38; }
// Resource 05 is the VINCODIGO_TCE '5' of 02/002 padded to two digits. Element 77 is written as it
// is, although it is also logged as invalid.
QString dotacao4(QChar s) { return Z6 + "2013" + "0000003001" + "01" + "031" + "0001" + "002002" + "9" + "05" + Z6 + "3" + "1" + "90" + "77" + valor(98765.43, s) + Z38; }
// Account "12345-6" is expected as its digits 123456 padded to 12. Agency 1234 is padded to 6, and
// BALCO_TCE 111110200 is padded with zeros on the right to 20. Then come CLASSPI 1 and the code
// 000002 of entity 1.
QString conta12345() { return Z6 + "000000123456" + "001" + "001234" + esp("CONTA MOVIMENTO", 60) + "11111020000000000000" + "1" + "000002" + Z6; }
// A NULL agency gives six zeros, RECUR 'ab' is uppercased, and a NULL CLASSPI gives one blank.
// Account CX1, with no bank, appears in neither month's list.
QString conta99() { return Z6 + "000000000099" + "000" + "000000" + esp("AB", 60) + "11111030000000000000" + " " + "000150" + Z6; }
// The 67 characters: year, plan approval 10/01/2013, budget law '2.345' as 02345 plus the year,
// directive approval 01/07/2012, and directive law 45 as 00045 plus the year. Next come eight
// characters 10012013, then the plan law '123/2009' as the seven digits 1232009, which leaves room
// for only "20" of the year in its nine characters. Directive row 3 (type AL) contributes nothing.
QString orcamento() { return Z6 + "2013" + "10012013" + "023452013" + "01072012" + "000452013" + "10012013" + "123200920" + Z6; }

// A chart record: zeros and year (10 characters), the 20-digit account at position 10, the title
// in 80, the first 8 digits of the account at position 110, and the description in 120. Then come
// the nature, the description again in 200, bookkeeping, system, the account's first digit, the
// superior account, the level and the zeros.
QString elenco(const QString& balco20, const QString& titulo, const QString& descricao, const QString& natureza,
               const QString& escrituracao, const QString& sistema, const QString& superior, const QString& nivel)
{
    return Z6 + "2013" + balco20 + esp(titulo, 80) + balco20.left(8) + esp(descricao, 120) + natureza
           + esp(descricao, 200) + escrituracao + sistema + balco20.left(1) + superior + nivel + Z6;
}

// Runs each test once with a comma and once with a full stop as decimal separator.
class ArquivosSagresSeparador : public ArquivosSagres, public ::testing::WithParamInterface<QChar> {};

} // namespace

TEST_P(ArquivosSagresSeparador, MarchRecordsOfFilesOneToSeven)
{
    const QChar s = GetParam();
    fixaSeparadorDecimal(s);
    carregaOrcamento(con);
    // With the initial files exported, file 1 gets its record. `BudgetLawChecks` shows that with
    // this flag set, file 1 stays empty.
    ctx.naoExportarIniciais = false;
    GeradorSagres g(ctx);
    // One run of every generator over the March fixture. The records of each file are then read
    // back from the output folder.
    ASSERT_EQ(ResultadoGeracao::Concluida, g.executa()) << g.mensagemErro().toStdString();

    // 1: one record of 67 characters without line break; the law number of
    // seven digits pushes the year out of its field.
    QFile f1(caminho(1));
    // File 1 is compared byte for byte, so a trailing line break would fail the test.
    ASSERT_TRUE(f1.open(QIODevice::ReadOnly));
    EXPECT_EQ(orcamento().toLatin1(), f1.readAll());
    EXPECT_EQ(EstadoArquivoSagres::Sucesso, estado(1));

    // Unit 02001 is dated January and is left out of March.
    EXPECT_EQ(ordena({unidade02002(), unidade03001()}), ordenados(2));
    // ComErros comes from the NULL name of unit 02002; the file is still written.
    EXPECT_EQ(EstadoArquivoSagres::ComErros, estado(2));
    EXPECT_EQ(ordena({programa0001(), programa0020()}), ordenados(3));
    EXPECT_EQ(EstadoArquivoSagres::ComErros, estado(3));
    EXPECT_EQ(ordena({acao1001(), acao2002()}), ordenados(4));
    EXPECT_EQ(EstadoArquivoSagres::Sucesso, estado(4));
    // Allocations 1 and 2 are January's, 5 and 6 are extra-budget, and 7 belongs to entity 3, so
    // only 3 and 4 remain.
    EXPECT_EQ(ordena({dotacao3(s), dotacao4(s)}), ordenados(5));
    EXPECT_EQ(EstadoArquivoSagres::ComErros, estado(5));
    // Account 55555 is dated January and 77777 belongs to entity 3.
    EXPECT_EQ(ordena({conta12345(), conta99()}), ordenados(7));
    EXPECT_EQ(EstadoArquivoSagres::ComErros, estado(7));

    // 6: the court chart with the fixed accounts, by account; no cash records outside January.
    const QStringList elencoContas = registros(6);
    // The two CONPLA_TCE rows plus the 22 fixed accounts of the court chart.
    ASSERT_EQ(2 + 22, elencoContas.size());
    QStringList contas;
    for (const QString& r : elencoContas)
        contas << r.mid(10, 20);
    // The records must come already sorted ascending by account.
    QStringList ordem = contas;
    ordem.sort();
    EXPECT_EQ(ordem, contas);
    // The CR LF inside FUNCAO is removed without a space, giving "CAIXADA". The debit account gets
    // nature 0 and the credit account below gets 1.
    EXPECT_TRUE(elencoContas.contains(elenco("11111010000000000000", "CAIXA", "REGISTRA O CAIXADA ENTIDADE", "0", "S", "3",
                                             "11111000000000000000", "06")));
    EXPECT_TRUE(elencoContas.contains(elenco("30500000000000000000", "TESTE D0D", SemDescricao, "1", "N", "1",
                                             "30000000000000000000", "02")));
    // One of the fixed accounts, checked with its whole record.
    EXPECT_TRUE(elencoContas.contains(elenco("62213990000000000000", "() OUTROS CREDITOS UTILIZADOS", SemDescricao, "0",
                                             "S", "1", "62213000000000000000", "06")));
    EXPECT_EQ(EstadoArquivoSagres::Sucesso, estado(6));

    // The expected log rows in the order they were logged. Both DOTAÇÃO rows come from file 5's
    // allocations 4 and 3, which is why file 5 is ComErros.
    EXPECT_EQ(QStringList({
                  "2|UNIDADE ORCAMENTARIA|(02002)|DENOMINACAO DA UNIDADE ORCAMENTARIA INVALIDO",
                  "3|PROGRAMAS|0001|DENOMINACAO DO PROGRAMA INVALIDO",
                  "22|DOTAÇÃO|CATEC: 3.1.90.77  - UNIDADE: 03001|ELEMENTO DE DESPESA INVÁLIDO",
                  "6|DOTAÇÃO|\"ENTIDADE \"1, \"FICHA. \"3, \"FUNCAO. \"30|CODIGO DA FUNÇÃO INVÁLIDO-CONFORME TABELA INTERNA 05 DO VIV-EZ",
                  "7|CADASTRO DE CONTA BANCARIA|99|NUMERO DO BANCO INVALIDO",
              }),
              erros());
    // Set by this run, which wrote records. The empty-database test expects it unset.
    EXPECT_TRUE(ctx.ARQUIVOEXPORTAR);
}

// The last argument names the two instances Virgula and Ponto in the test names.
INSTANTIATE_TEST_SUITE_P(Separadores, ArquivosSagresSeparador, ::testing::Values(QChar(','), QChar('.')),
                         [](const auto& info) { return info.param == QChar(',') ? std::string("Virgula") : std::string("Ponto"); });

// Worked sum: allocations 1 and 2 of unit 02001 share every classification field, so 1234.50 +
// 100.25 = 1334.75 is written once as "0000000001334,75".
TEST_F(ArquivosSagres, JanuaryTakesEveryRowWhateverItsSendMonthAndAddsTheCashAccounts)
{
    fixaSeparadorDecimal(QLatin1Char(','));
    carregaOrcamento(con);
    // Overrides the fixture's March, so every row is taken whatever its DT_INSERIR.
    preparaMes(1);
    GeradorSagres g(ctx);
    ASSERT_EQ(ResultadoGeracao::Concluida, g.executa()) << g.mensagemErro().toStdString();

    // The former unit 09001 of commitment 11 is not one of this year's units:
    // it is left out, not written with a blank name.
    EXPECT_EQ(ordena({Z6 + "0000002001" + esp("SECRETARIA DE EDUCACAO", 50) + "000002" + Z6, unidade02002(),
                           unidade03001()}),
              ordenados(2));
    // The double quotes around "básica" in the objectives are dropped, accents are removed, and
    // "º" is kept.
    EXPECT_EQ(ordena({programa0001(),
                           Z6 + "0010" + esp("EDUCACAO BASICA 1º GRAU", 70) + esp("AMPLIAR O ACESSO A EDUCACAO BASICA", 150) + Z6,
                           programa0020()}),
              ordenados(3));
    // Action 2001 of type '2' keeps 2.
    EXPECT_EQ(ordena({acao1001(), Z6 + "002001" + esp("MANUTENCAO DO ENSINO FUNDAMENTAL", 70) + "2" + Z6, acao2002()}),
              ordenados(4));
    // Allocations 1 and 2 share their classification: one record with their sum.
    EXPECT_EQ(ordena({Z6 + "2013" + "0000002001" + "12" + "361" + "0010" + "002001" + "2" + "13" + Z6 + "3" + "3"
                               + "90" + "30" + "0000000001334,75" + Z38,
                           dotacao3(QLatin1Char(',')), dotacao4(QLatin1Char(','))}),
              ordenados(5));
    // Account 55555 is dated January: agency '0001' is padded to 000001, with CLASSPI 2.
    EXPECT_EQ(ordena({conta12345(),
                           Z6 + "000000055555" + "104" + "000001" + esp("CONTA FUNDEB", 60) + "11111060000000000000" + "2"
                               + "000002" + Z6,
                           conta99()}),
              ordenados(7));

    // The description every added cash account carries.
    const QString caixa = QStringLiteral("REGISTRA O SOMATORIO DE NUMERARIOS EM ESPECIE E OUTROS VALORES EM TESOURARIA - SAGRES");
    const QStringList elencoContas = registros(6);
    // January adds one cash account for each entity with a SAGRES code (000002 and 000150) after
    // the 24 chart records.
    ASSERT_EQ(2 + 22 + 2, elencoContas.size());
    // The cash records come last, not in account order. Their 8-digit field at position 110 holds
    // 11111010 rather than the first 8 digits of their own account, hence the replace.
    EXPECT_EQ(elenco("11111980000000000000", "CAIXA SAGRES 000002", caixa, "0", "S", "3", "11111000000000000000", "06")
                  .replace(110, 8, "11111010"),
              elencoContas.at(24));
    EXPECT_EQ(elenco("11111500000000000000", "CAIXA SAGRES 000150", caixa, "0", "S", "3", "11111000000000000000", "06")
                  .replace(110, 8, "11111010"),
              elencoContas.at(25));

    // The former unit 09001 of commitment 11 raises no "nonexistent unit" error either.
    EXPECT_FALSE(erros().contains("2|UNIDADE ORCAMENTARIA||CÓDIGO DA UNIDADE ORÇAMENTÁRIA INEXISTENTE NO EXERCÍCIO ATUAL"));
}

// Checks the encoding of file 3 as written, not as read back through a codec.
TEST_F(ArquivosSagres, FilesAreWindows1252)
{
    carregaOrcamento(con);
    preparaMes(1);
    GeradorSagres g(ctx);
    ASSERT_EQ(ResultadoGeracao::Concluida, g.executa()) << g.mensagemErro().toStdString();
    QFile f(caminho(3));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // "º" survives the text cleaning and is written as its single byte.
    EXPECT_TRUE(f.readAll().contains(QByteArray("EDUCACAO BASICA 1\xBA GRAU", 23)));
}

// No data is loaded, so every selection is empty; only file 1 logs something.
TEST_F(ArquivosSagres, EmptySelectionsGiveEmptyFilesWithNoInformationFound)
{
    // File 6 is expected to exist, empty and marked SemInformacao, even with the chart turned off.
    ctx.elenco = false;   // file 6 skipped
    GeradorSagres g(ctx);
    ASSERT_EQ(ResultadoGeracao::Concluida, g.executa()) << g.mensagemErro().toStdString();
    for (int n = 1; n <= 7; ++n) {
        EXPECT_TRUE(QFile::exists(caminho(n))) << n;
        EXPECT_EQ(0, QFileInfo(caminho(n)).size()) << n;
        EXPECT_EQ(EstadoArquivoSagres::SemInformacao, estado(n)) << n;
    }
    // A file with no information leaves every count, date, size and path of its row blank.
    for (const LinhaStatusSagres& l : status.linhas())
        EXPECT_TRUE(l.linhas.isEmpty() && l.data.isEmpty() && l.tamanho.isEmpty() && l.caminho.isEmpty());
    // No budget law registered is reported; nothing else.
    EXPECT_EQ(QStringList({"1|PPA/LDO|0|CADASTRO NÃO ENCONTRADO"}), erros());
    // Stays unset when no file has records.
    EXPECT_FALSE(ctx.ARQUIVOEXPORTAR);
}

// Runs on the empty fixture: only which files exist and how they are listed matters here.
TEST_F(ArquivosSagres, OnlyTheFilesWithAGeneratorAreWrittenAndTheOthersAreListedAsNotGenerated)
{
    GeradorSagres g(ctx);
    ASSERT_EQ(ResultadoGeracao::Concluida, g.executa()) << g.mensagemErro().toStdString();
    QStringList esperados;
    int faltam = 0;
    // Catalogue items with a generator are expected on disk under the prefix. The others are only
    // counted.
    for (const ItemCatalogoSagres& i : CatalogoSagres()) {
        if (GeradorSagres::gerador(i.numero))
            esperados << ctx.PREFIXO + i.arquivo;
        else
            ++faltam;
    }
    // Hidden entries are listed too, so any leftover working folder or file of the run would fail
    // the comparison.
    QStringList escritos = QDir(saida.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    esperados.sort();
    EXPECT_EQ(esperados, escritos);
    EXPECT_EQ(faltam, g.naoGerados());
    // One row per catalogue file, in catalogue order.
    ASSERT_EQ(TotalArquivosSagres, status.linhas().size());
    for (const ItemCatalogoSagres& i : CatalogoSagres()) {
        const LinhaStatusSagres& l = status.linhas().at(i.numero - 1);
        EXPECT_EQ(ctx.PREFIXO + i.arquivo, l.arquivo);
        EXPECT_EQ(!GeradorSagres::gerador(i.numero), l.estado == EstadoArquivoSagres::NaoGerado) << i.numero;
    }
    // `posicaoTodos` is expected to equal TotalArquivosSagres.
    EXPECT_EQ(TotalArquivosSagres, status.posicaoTodos());
}

// A cancelled run keeps nothing of its own: the output folder stays as the
// run found it.
TEST_F(ArquivosSagres, CancelBetweenFilesWritesNothingInTheFolder)
{
    // The callback runs between steps of the run; three rows in the status list mean file 3 is in
    // hand.
    carregaOrcamento(con);
    // "Cancelar" is pressed while file 3 is written: it acts once file 3 is complete.
    ctx.processaEventos = [this] {
        if (status.linhas().size() == 3)
            ctx.Parar = true;
    };
    GeradorSagres g(ctx);
    EXPECT_EQ(ResultadoGeracao::Cancelada, g.executa());
    // The file in hand when the run stops is marked ComErros, and no fourth row is begun.
    EXPECT_EQ(EstadoArquivoSagres::ComErros, estado(3));
    EXPECT_EQ(3, status.linhas().size());
    // Not even a hidden working folder remains.
    EXPECT_EQ(QStringList(), QDir(saida.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    // No row points to a file that was not kept.
    for (const LinhaStatusSagres& l : status.linhas())
        EXPECT_TRUE(l.caminho.isEmpty()) << l.arquivo.toStdString();
}

// The element list is needed for file 5 on this data, so the run fails. The message names both the
// list and Dotacao.txt.
TEST_F(ArquivosSagres, MissingElementListEndsTheRunWithAMessage)
{
    carregaOrcamento(con);
    ElementosDespesa naoCarregada;
    ctx.cdsElemXML = &naoCarregada;
    GeradorSagres g(ctx);
    EXPECT_EQ(ResultadoGeracao::Falhou, g.executa());
    EXPECT_TRUE(g.mensagemErro().contains("VIVEZ_ELEMENTODESP_2012.XML")) << g.mensagemErro().toStdString();
    EXPECT_TRUE(g.mensagemErro().contains("Dotacao.txt"));
    // The run ends before file 6 is written.
    EXPECT_FALSE(QFile::exists(caminho(6)));
}

// Worked amount: 0.5 with a full stop gives "0.50", then "050", then thirteen zeros:
// "0000000000000050". The NULL element is written as 99.
TEST_F(ArquivosSagres, ElementsZeroOrBlankNeedNoList)
{
    // Only allocations with element 00 in the month: the list is not consulted.
    executa(*ctx.conexao, {
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (1, 'PREFEITURA', '1', 2)",
        "INSERT INTO TABUNIDADE (CODLO, NOME, DT_INSERIR) VALUES ('02001', 'EDUCAÇÃO', '2013-03-01')",
        "INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO, DT_INSERIR) VALUES ('2001', 'MANUTENÇÃO', '2', '2013-03-01')",
        "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGO_TCE) VALUES ('01', '001', '13')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, MODALIDADE, "
        "ELEMENTO, VINGRUPO, VINCODIGO, DOTAC, EXTRA, DT_INSERIR) VALUES "
        "(1, 1, '02001', '12', '361', '0010', '2001', '3', '3', '90', NULL, '01', '001', 0.5, 'N', '2013-03-01')",
    });
    ElementosDespesa naoCarregada;
    ctx.cdsElemXML = &naoCarregada;
    fixaSeparadorDecimal(QLatin1Char('.'));
    GeradorSagres g(ctx);
    // Runs file 5 alone, without the rest of the run.
    g.geraArquivo(5);
    EXPECT_EQ(ordena({Z6 + "2013" + "0000002001" + "12" + "361" + "0010" + "002001" + "2" + "13" + Z6 + "3" + "3"
                           + "90" + "99" + "0000000000000050" + Z38}),
              registros(5));
}

// Each case runs file 1 alone on its own database with the given rows, and checks the log, the
// state and the size of the file.
TEST_F(ArquivosSagres, BudgetLawChecks)
{
    const struct {
        const char* caso;
        QStringList dados;
        bool inicial;
        QStringList erros;
        EstadoArquivoSagres estado;
    } casos[] = {
        {"invalid plan date and no directive law: one log row",
         {"INSERT INTO PPA_CADASTRO (ID, MODULO, TIPO_LANC, LEI, DTAPROV) VALUES (1, 'PPA', 'NV', '10', '2011-12-31')",
          "INSERT INTO PPA_CADASTRO (ID, MODULO, TIPO_LANC, LEI, DTAPROV) VALUES (2, 'LDO', 'NV', NULL, '2012-07-01')",
          "INSERT INTO PARAMORC (ID, LEI) VALUES (1, '20')"},
         false, {"1|PPA/LDO||DATA DA APROVAÇÃO DO PPA INVALIDA"}, EstadoArquivoSagres::ComErros},
        {"no budget law",
         {"INSERT INTO PPA_CADASTRO (ID, MODULO, TIPO_LANC, LEI, DTAPROV) VALUES (1, 'PPA', 'NV', '10', '2012-12-31')",
          "INSERT INTO PPA_CADASTRO (ID, MODULO, TIPO_LANC, LEI, DTAPROV) VALUES (2, 'LDO', 'NV', '11', '2012-07-01')"},
         false, {"1|ORÇAMENTO||NUMERO DA LEI ORÇAMENTARIA INVALIDO"}, EstadoArquivoSagres::ComErros},
        {"initial files not sent", {}, true, {}, EstadoArquivoSagres::SemInformacao},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // A fresh database per case, so the rows of one case do not reach the next.
        BancoTeste outro;
        Conexao outra{"sagres-lei"};
        outra.setDatabaseName(BancoTeste::conexao(outro.caminhoContabil()));
        ctx.conexao = &outra;
        executa(*ctx.conexao, c.dados);
        // Clears what the previous case logged and listed.
        log.recria();
        status.limpa();
        ctx.naoExportarIniciais = c.inicial;
        GeradorSagres g(ctx);
        g.geraArquivo(1);
        EXPECT_EQ(c.erros, erros());
        EXPECT_EQ(c.estado, estado(1));
        // File 1 keeps its 67 characters even with errors. It is empty only when the initial files
        // are not sent.
        EXPECT_EQ(c.inicial ? 0 : 67, QFileInfo(caminho(1)).size());
    }
}

namespace {

// Every entry of a folder with its bytes ("<pasta>" for a folder), by name.
QMap<QString, QByteArray> retrato(const QString& pasta)
{
    // Folders are recorded as "<pasta>" and unreadable files as empty bytes. Hidden entries are
    // included, so leftovers of a run show up in the comparison.
    QMap<QString, QByteArray> r;
    const QFileInfoList itens = QDir(pasta).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& i : itens) {
        QFile f(i.filePath());
        r.insert(i.fileName(), i.isDir() ? QByteArray("<pasta>") : f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    }
    return r;
}

} // namespace

// A re-run over a complete earlier set that stops part way, whatever stops
// it, leaves the output folder exactly as it found it: the 43 earlier files
// byte for byte, no file of its own there or beside it, and says so. A
// folder left beside the output by a run that was killed goes too.
TEST_F(ArquivosSagres, ARunThatStopsLeavesTheFolderAsItFoundIt)
{
    // One way for a run to stop, triggered once while file `arquivo` is in hand, with the result
    // the run must report.
    struct Caso {
        const char* nome;
        int arquivo;                          // the file in hand when it happens
        std::function<void()> acontece;
        ResultadoGeracao resultado;
        // When set, a folder is created in place of that earlier file, so the run's own file 7
        // cannot be moved in.
        int obstaculo = 0;                    // a folder of the user's under this file's name
    };
    const Caso casos[] = {
        {"connection lost", 5,
         [this] {
             // Points the connection at a database file that does not exist in the output folder,
             // so the next query fails.
             con.Close();
             con.setDatabaseName(saida.path() + QStringLiteral("/sumiu.fdb"));
         },
         ResultadoGeracao::Falhou},
        {"database error", 2, [this] { executa(con, {"DROP TABLE TABUNIDADE"}); }, ResultadoGeracao::Falhou},
        // The run's own folder is taken away: the file in hand cannot be written.
        {"file cannot be written", 5,
         [this] { QDir(QFileInfo(QDir::cleanPath(ctx.pastaGravacao)).canonicalFilePath()).removeRecursively(); },
         ResultadoGeracao::Falhou},
        {"cancelled", 3, [this] { ctx.Parar = true; }, ResultadoGeracao::Cancelada},
        {"cancelled during the last file", TotalArquivosSagres, [this] { ctx.Parar = true; }, ResultadoGeracao::Cancelada},
        // Every file is written, but one cannot take its place.
        {"a file cannot be moved in", 1, [] {}, ResultadoGeracao::Falhou, 7},
    };
    // The parent of the output folder, where anything named ".vivez-" plus the folder's name would
    // be left beside it.
    const QString base = QFileInfo(QDir::cleanPath(saida.path())).absolutePath();
    // Each database stays alive until the end of the test, while the connection may still point to
    // it.
    std::vector<std::unique_ptr<BancoTeste>> bancos;   // a fresh database for each case
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        bancos.push_back(std::make_unique<BancoTeste>());
        con.Close();
        con.setDatabaseName(BancoTeste::conexao(bancos.back()->caminhoContabil()));
        carregaOrcamento(con);
        // The complete set of an earlier run.
        for (const ItemCatalogoSagres& item : CatalogoSagres()) {
            const QString arq = ctx.CaminhoTXT + item.arquivo;
            if (item.numero == c.obstaculo) {
                ASSERT_TRUE(QDir().mkpath(arq));
                continue;
            }
            QFile f(arq);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QStringLiteral("arquivo %1 da execução anterior\r\n").arg(item.numero).toUtf8());
        }
        const QMap<QString, QByteArray> antes = retrato(saida.path());
        ASSERT_EQ(TotalArquivosSagres, antes.size());
        // What a run killed earlier left in the folder.
        const QString morta = saida.path() + QStringLiteral("/.vivez-morta1");
        ASSERT_TRUE(QDir().mkpath(morta));
        {
            // A lock file that nothing holds, a half-written file, and the marker naming the
            // output folder and that file. Together they make the folder look like a killed run's.
            QFile trava(morta + QStringLiteral("/.trava"));   // no one holds it
            ASSERT_TRUE(trava.open(QIODevice::WriteOnly));
            QFile meio(morta + QLatin1Char('/') + ctx.PREFIXO + ItemCatalogo(9).arquivo);
            ASSERT_TRUE(meio.open(QIODevice::WriteOnly));
            meio.write("meio arquivo");
            QFile marca(morta + QStringLiteral("/.geracao"));   // what makes it a run's folder
            ASSERT_TRUE(marca.open(QIODevice::WriteOnly));
            marca.write((QStringLiteral("vivez-geracao\t") + QFileInfo(QDir::cleanPath(saida.path())).fileName()
                         + QLatin1Char('\n') + ctx.PREFIXO + ItemCatalogo(9).arquivo)
                            .toUtf8());
        }

        log.recria();
        status.limpa();
        bool feito = false;
        // `feito` fires the event only once, the first time the status list reaches the row of the
        // chosen file.
        ctx.processaEventos = [&] {
            if (!feito && status.linhas().size() == c.arquivo) {
                feito = true;
                c.acontece();
            }
        };
        GeradorSagres g(ctx);
        EXPECT_EQ(c.resultado, g.executa()) << g.mensagemErro().toStdString();
        // Every failure must end by saying the folder was left as it was.
        if (c.resultado == ResultadoGeracao::Falhou)
            EXPECT_TRUE(g.mensagemErro().endsWith(QStringLiteral("\n\nNenhum arquivo foi gravado: a pasta %1 ficou como "
                                                                 "estava antes da geração.")
                                                      .arg(ctx.pasta)))
                << g.mensagemErro().toStdString();

        // The file in hand is marked failed and no later file was begun.
        if (c.resultado == ResultadoGeracao::Falhou && c.obstaculo == 0) {
            ASSERT_EQ(c.arquivo, status.linhas().size());
            EXPECT_EQ(EstadoArquivoSagres::ComErros, status.linhas().last().estado);
        }

        // Byte for byte the earlier set, with the killed run's folder gone.
        EXPECT_EQ(antes, retrato(saida.path()));
        // Nothing of the run beside the folder either.
        EXPECT_EQ(QStringList(), QDir(base).entryList({QStringLiteral(".vivez-") + QFileInfo(QDir::cleanPath(saida.path())).fileName()
                                                       + QLatin1Char('*')},
                                                      QDir::AllEntries | QDir::Hidden));
        for (const LinhaStatusSagres& l : status.linhas())
            EXPECT_TRUE(l.caminho.isEmpty()) << l.arquivo.toStdString();

        // Ready for the next case.
        ctx.Parar = false;
        // Empties the output folder, hidden entries included, so the next case starts from
        // nothing.
        for (const QString& nome : QDir(saida.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            QFileInfo(saida.filePath(nome)).isDir() ? (void)QDir(saida.filePath(nome)).removeRecursively()
                                                    : (void)QFile::remove(saida.filePath(nome));
    }
    // Closes the connection before the databases in `bancos` are destroyed at the end of the test.
    con.Close();
}

// A file cannot take its place and the earlier files it replaced cannot go
// back either: the message names where they wait instead of saying that the
// folder is as it was. The next run that cannot put them back either says so
// (the folder and why) and moves none of its files in over them; the run
// after, which can, puts them back, then moves its own in.
TEST_F(ArquivosSagres, EarlierFilesThatCannotGoBackAreNamedInTheMessage)
{
    carregaOrcamento(con);
    // A complete earlier set, one line per file.
    for (const ItemCatalogoSagres& item : CatalogoSagres()) {
        QFile f(ctx.CaminhoTXT + item.arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("arquivo %1 da execução anterior\r\n").arg(item.numero).toUtf8());
    }
    const QMap<QString, QByteArray> antes = retrato(saida.path());
    // File 7 cannot go in, and the earlier files cannot leave the journal.
    const auto falha = [this](const teste::ChamadaSistema& c) {
        if (c.nome == "rename" && c.para == caminho(7))
            return EIO;
        return c.nome == "rename" && c.de.contains(QStringLiteral("/.vivez-diario-")) && !c.de.contains(QStringLiteral("/.lista"))
                   ? EBUSY
                   : 0;
    };
    GeradorSagres g(ctx);
    {
        // The failures apply only inside this block.
        teste::FalhaSistema naoVoltam(falha);
        EXPECT_EQ(ResultadoGeracao::Falhou, g.executa());
    }
    // EIO is reported as a disk read or write error, and EBUSY, below, as a file in use.
    const QString inicio = QStringLiteral("Não foi possível gravar o arquivo %1: erro de leitura ou gravação no disco.\n\n"
                                          "A pasta %2 não pôde voltar a ser como era (")
                               .arg(caminho(7), ctx.pasta);
    EXPECT_TRUE(g.mensagemErro().startsWith(inicio)) << g.mensagemErro().toStdString();
    EXPECT_TRUE(g.mensagemErro().contains(QStringLiteral("o arquivo está em uso"))) << g.mensagemErro().toStdString();
    EXPECT_FALSE(g.mensagemErro().contains(QStringLiteral("ficou como estava"))) << g.mensagemErro().toStdString();
    // Some earlier files were replaced and are stuck in the journal, so the folder differs from
    // before.
    EXPECT_NE(antes, retrato(saida.path()));
    // Exactly one journal folder remains; its path is what the next run must name.
    const QStringList diarios = QDir(saida.path()).entryList({QStringLiteral(".vivez-diario-*")}, QDir::Dirs | QDir::Hidden);
    ASSERT_EQ(1, diarios.size());
    const QString diario = ctx.pasta + diarios.first() + QLatin1Char('/');

    // Records any message shown through the platform while it lives.
    GravadorMensagens mensagens;
    GeradorSagres seguinte(ctx);
    {
        teste::FalhaSistema naoVoltam(falha);
        EXPECT_EQ(ResultadoGeracao::Falhou, seguinte.executa());
    }
    // Told through the run's result, for its caller to show.
    EXPECT_EQ(0, mensagens.mostradas().size());
    // The next run cannot empty the journal either. It names the journal and the reason, and moves
    // none of its own files in.
    const QString erro = seguinte.mensagemErro();
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Não foi possível desfazer o que uma geração interrompida deixou em %1: "
                                               "A pasta %2 não pôde voltar a ser como era (")
                                    .arg(diario, ctx.pasta)))
        << erro.toStdString();
    EXPECT_TRUE(erro.contains(QStringLiteral("o arquivo está em uso"))) << erro.toStdString();
    EXPECT_TRUE(erro.endsWith(QStringLiteral("\n\nNenhum arquivo foi gravado: a pasta %1 ficou como estava antes da geração.")
                                  .arg(ctx.pasta)))
        << erro.toStdString();
    // Neither this run nor the good one below gives a warning.
    EXPECT_EQ(QString(), seguinte.aviso());
    const QMap<QString, QByteArray> misturada = retrato(saida.path());
    EXPECT_TRUE(QFileInfo::exists(diario));

    // Without the failures the journal is emptied back into the folder first, then the run moves
    // its own set in.
    GeradorSagres boa(ctx);
    EXPECT_EQ(ResultadoGeracao::Concluida, boa.executa()) << boa.mensagemErro().toStdString();
    EXPECT_EQ(QString(), boa.aviso());
    const QMap<QString, QByteArray> depois = retrato(saida.path());
    EXPECT_EQ(TotalArquivosSagres, depois.size());
    EXPECT_NE(misturada, depois);
    // File 43 holds the good run's empty file, not an earlier line.
    EXPECT_EQ(QByteArray(), depois.value(QFileInfo(caminho(43)).fileName()));
    // The journal is removed once its files are back.
    EXPECT_FALSE(QFileInfo::exists(diario));
}

// A run that ends well puts its whole set in the folder, in place of the
// earlier one; the other files of the folder stay.
TEST_F(ArquivosSagres, ARunThatEndsWellReplacesTheEarlierSet)
{
    carregaOrcamento(con);
    for (const ItemCatalogoSagres& item : CatalogoSagres()) {
        QFile f(ctx.CaminhoTXT + item.arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("execução anterior\r\n");
    }
    {
        // A file of another month and another name, which the run must not touch.
        QFile outro(saida.filePath(QStringLiteral("000002022013Empenhos.txt")));
        ASSERT_TRUE(outro.open(QIODevice::WriteOnly));
        outro.write("fevereiro");
    }
    GeradorSagres g(ctx);
    ASSERT_EQ(ResultadoGeracao::Concluida, g.executa()) << g.mensagemErro().toStdString();
    EXPECT_EQ(ordena({acao1001(), acao2002()}), ordenados(4));
    EXPECT_EQ(0, QFileInfo(caminho(43)).size());
    QMap<QString, QByteArray> depois = retrato(saida.path());
    // Taking that file out leaves exactly the run's own set.
    EXPECT_EQ(QByteArray("fevereiro"), depois.take(QStringLiteral("000002022013Empenhos.txt")));
    EXPECT_EQ(TotalArquivosSagres, depois.size());
    // The rows show the files where they are now.
    EXPECT_EQ(caminho(4), status.linhas().at(3).caminho);
    const QString base = QFileInfo(QDir::cleanPath(saida.path())).absolutePath();
    // No working folder is left beside the output folder.
    EXPECT_EQ(QStringList(), QDir(base).entryList({QStringLiteral(".vivez-") + QFileInfo(saida.path()).fileName() + QLatin1Char('*')},
                                                  QDir::AllEntries | QDir::Hidden));
}
