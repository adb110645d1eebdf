// The COP file of Lei 4.320: its routines, each section's records worked out
// by hand from a small year of two entities, the run's checks and settings,
// a failed run, and the work area.
#include "reports/GeradorCop.h"
#include "reports/uCOP.h"

#include "data/Conexao.h"
#include "data/Sessao.h"
#include "platform/ArquivoIni.h"
#include "platform/TextoAnsi.h"
#include "registrations/CadastroTeste.h"

#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace vivez;
using namespace vivez::teste;

namespace {

// Blanks, and an amount of zero.
QString B(int n) { return QString(n, QLatin1Char(' ')); }
// The zero amount in the file's 18-character form: a sign and seventeen digits of cents. Every
// amount field below is this width, which is why the record lengths checked later come out fixed.
const QString Z = QStringLiteral("+00000000000000000");
// A text left-aligned in its width.
QString T(const char* texto, int largura) { return QString::fromUtf8(texto).leftJustified(largura, QLatin1Char(' '), true); }
// Unlike T, S adds no padding and cuts nothing, so it is used for fields whose text already has
// its exact width, such as signed amounts and section codes.
QString S(const char* texto) { return QString::fromUtf8(texto); }

// ---- routines -------------------------------------------------------------------

struct CasoValor {
    // Decimal text with a dot, read by Dinheiro::DeTexto; every entry in the table must parse, or
    // the test stops on the ASSERT.
    const char* valor;
    // The exact 18 characters FormataValorCOP must give. For "1234.5", 1234.50 is 123450 cents,
    // zero-padded to seventeen digits behind '+'.
    const char* esperado;
};

// Rounding is to the cent, half away from zero: 0.005 becomes 1 cent and -0.005 becomes -1 cent. A
// result of zero always takes '+', even when the input was negative, as -0.004 shows.
const CasoValor CasosValor[] = {
    {"1234.5", "+00000000000123450"},
    {"1234.50", "+00000000000123450"},
    {"12345", "+00000000001234500"},
    {"0", "+00000000000000000"},
    {"-0.004", "+00000000000000000"},   // rounds to zero: no minus sign
    {"0.01", "+00000000000000001"},
    {"-1234.56", "-00000000000123456"},
    {"0.005", "+00000000000000001"},    // half a cent away from zero
    {"-0.005", "-00000000000000001"},
    {"99999999999999.99", "+09999999999999999"},
    {"922337203685477.58", "+92233720368547758"},   // the largest amount held: 17 digits
};

// Each case is parsed and then formatted. The case's text is streamed into every failure, so a
// broken row names itself.
TEST(FormataValorCOP, SignAndSeventeenDigitsOfCents)
{
    for (const CasoValor& c : CasosValor) {
        // DeTexto gives something that can be empty. The ASSERT below stops the case before the
        // dereference if the text did not parse.
        const auto v = Dinheiro::DeTexto(QString::fromLatin1(c.valor));
        ASSERT_TRUE(v) << c.valor;
        EXPECT_EQ(QString::fromLatin1(c.esperado), FormataValorCOP(*v)) << c.valor;
    }
    // Every amount the type can hold fits, so no field is ever cut.
    EXPECT_EQ(18, FormataValorCOP(Dinheiro::DeDecimosMilesimos(std::numeric_limits<std::int64_t>::max())).size());
    // Both ends of the raw int64 range are formatted. Each must still give 18 characters, so the
    // widest negative value also fits with its sign.
    EXPECT_EQ(18, FormataValorCOP(Dinheiro::DeDecimosMilesimos(std::numeric_limits<std::int64_t>::min())).size());
}

// The entity code passed to NivelContaCop. The cases show that entity 1 and entity 0 can give
// different levels for the same account code.
struct CasoNivel {
    qlonglong empresa;
    // The account code as text. It may be short or empty.
    const char* balco;
    // The expected level as a one-character string.
    const char* nivel;
};

// Traced from the rows: "100000" gives 1, "110000" gives 2, "111000" gives 3 and "111100" gives 4
// for either entity. "111110" gives 5 for entity 0 but 6 for entity 1, and "111101" gives 6. A
// code shorter than six characters, the empty one included, gives 6, because a later rule
// overrides the earlier ones.
const CasoNivel CasosNivel[] = {
    {1, "100000", "1"}, {1, "110000", "2"}, {1, "111000", "3"}, {1, "111100", "4"},
    {1, "111110", "6"}, {1, "111101", "6"}, {0, "111110", "5"}, {0, "111100", "4"},
    {0, "100000", "1"}, {1, "211", "6"},    {1, "", "6"},
};

TEST(NivelContaCop, LaterRulesWin)
{
    // On a failure the entity and the code are printed, since the same code can appear with two
    // entities.
    for (const CasoNivel& c : CasosNivel)
        EXPECT_EQ(QString::fromLatin1(c.nivel), NivelContaCop(c.empresa, QString::fromLatin1(c.balco)))
            << c.empresa << " " << c.balco;
}

// The month is read from the first two characters of the combo text, so "12" alone works but "3 -
// Março" does not. Every failure also leaves both dates invalid.
TEST(PeriodoDoMesCop, FromTheFirstToTheLastDayOfTheMonth)
{
    // Given values here only to be overwritten. The failing loop below checks that a failed call
    // resets them instead of leaving January's leftovers.
    QDate ini, fim;
    ASSERT_TRUE(PeriodoDoMesCop(QStringLiteral("01 - Janeiro"), 2013, ini, fim));
    EXPECT_EQ(QDate(2013, 1, 1), ini);
    EXPECT_EQ(QDate(2013, 1, 31), fim);
    // 2012 is a leap year, so the last day of February is the 29th. The year argument, not the
    // text, decides this.
    ASSERT_TRUE(PeriodoDoMesCop(QStringLiteral("02 - Fevereiro"), 2012, ini, fim));
    EXPECT_EQ(QDate(2012, 2, 29), fim);
    ASSERT_TRUE(PeriodoDoMesCop(QStringLiteral("12"), 2013, ini, fim));
    EXPECT_EQ(QDate(2013, 12, 31), fim);
    // In order: the placeholder entry, an empty string, a one-digit month, the months 13 and 00,
    // which are out of range, and text that is not a number.
    for (const char* t : {" <Escolha o Mês>", "", "3 - Março", "13 - X", "00 - X", "ab"}) {
        EXPECT_FALSE(PeriodoDoMesCop(QString::fromUtf8(t), 2013, ini, fim)) << t;
        // Both dates still hold values from the successful calls above. They must come back
        // invalid so a caller cannot run on a stale period.
        EXPECT_FALSE(ini.isValid()) << t;
        EXPECT_FALSE(fim.isValid()) << t;
    }
}

// ---- a small year -----------------------------------------------------------------

class CopTest : public CadastroTeste {
protected:
    // Builds a year of 2013 with two entities, entity 1 (the city hall) and entity 2 (the
    // chamber), plus entity 7 with no data. Movements are set before, inside and after March, so
    // each section's period filter can be seen in its totals.
    void SetUp() override
    {
        // The base class must run first: the inserts below go into the database it prepares.
        CadastroTeste::SetUp();
        // Several rows are there only to be left out. Examples are the chamber's rows, the
        // extra-budget receipt of 77 on allocation 40, the April collection of 999, the February
        // entry 5, and the órgão and unit of power 99.
        executa({
            "UPDATE TABEMPRESA SET NOME = 'PREFEITURA MUNICIPAL DE SÃO JOSÉ', CGC = '10.104.729/0001-61' WHERE EMPRESA = 1",
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC, TIPO) VALUES (2, 'CÂMARA MUNICIPAL', '11.111.111/0001-11', '2')",
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (7, 'CONSÓRCIO', '7')",
            // Revenue: one code, an allocation of each entity, goals and collections.
            "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1721.01.02', 'COTA-PARTE DO FPM')",
            "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1112.02.00', 'IPTU')",
            "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, TOTOR, FONGRUPO) VALUES (10, 1, '1721.01.02', 'N', 1200, '1')",
            "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, TOTOR, FONGRUPO) VALUES (20, 2, '1721.01.02', 'N', 600, '1')",
            "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, TOTOR) VALUES (30, 2, '1112.02.00', 'N', 900)",
            "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (1, 10, '10.01.2013', 100)",
            "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (2, 10, '15.03.2013', 234.56)",
            "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (3, 20, '10.01.2013', 70)",
            "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (4, 20, '15.03.2013', 50)",
            "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (5, 10, '10.04.2013', 999)",
            // An extra-budget receipt of the city hall (a deposit): no revenue.
            "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, TOTOR) VALUES (40, 1, '1721.01.02', 'S', 0)",
            "INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (6, 40, '15.03.2013', 77)",
            "INSERT INTO PREREC (CODRE, TOTAL, VJANEIRO, VFEVEREIRO, VMARCO, VABRIL) VALUES ('1721.01.02', 1200, 150, 100, 300, 100)",
            "INSERT INTO PREREC (CODRE, TOTAL, VJANEIRO) VALUES ('1112.02.00', 900, 999)",
            // Expense: an allocation with movement, one without, one of the
            // chamber, and carried-over payables of both entities.
            "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, TIPO) VALUES ('001', '001', 'R')",
            "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, TIPO) VALUES ('001', '002', 'U')",
            "INSERT INTO TABCATEC (CATEC, NOME, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO) "
            "VALUES ('3.3.90.30.00', 'MATERIAL DE CONSUMO', '3', '3', '90', '30', '00')",
            "INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO, INDICADOR) VALUES ('1001', 'CONSTRUÇÃO DE ESCOLAS', '1', NULL)",
            "INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO, INDICADOR) VALUES ('2001', 'MANUTENÇÃO DA SECRETARIA', '2', "
            "'ÍNDICE DE ATENDIMENTO')",
            "INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('3001', 'OPERAÇÃO ESPECIAL', '3')",
            "INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO, INDICADOR) VALUES ('9001', 'OUTRA', '9', "
            "RPAD('', 330, 'AB'))",
            "INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO, CATEC, "
            "CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, FONGRUPO, DOTAC, VINGRUPO, VINCODIGO, EXTRA, BALCO) "
            "VALUES (100, 1, '02', '001', '04', '122', '0001', '2001', '2001', '3.3.90.30', '3', '3', '90', '30', '00', "
            "'1', 5000, '001', '001', 'N', '5211')",
            "INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO, CATEC, "
            "CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, FONGRUPO, DOTAC, CREDITO, VINGRUPO, VINCODIGO, EXTRA) "
            "VALUES (101, 1, '02', '001', '04', '122', '0001', '1001', '1001', '3.3.90.30', '3', '3', '90', '30', '00', "
            "'2', 0, 'EX', '001', '002', 'N')",
            "INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, "
            "CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, DOTAC, VINGRUPO, VINCODIGO, EXTRA) "
            "VALUES (102, 2, '01', '001', '01', '031', '0002', '2001', '3.3.90.30', '3', '3', '90', '30', '00', 700, "
            "'001', '001', 'N')",
            "INSERT INTO DESDIS (FICHA, EMPRESA, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, CATEGORIA, GRUPO, "
            "MODALIDADE, ELEMENTO, DESDOBRO, DOTAC, EXTRA, BALCO) VALUES (200, 1, '04', '122', '0001', '2001', "
            "'3.3.90.30', '3', '3', '90', '30', '00', 0, 'S', '321120000')",
            "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (201, 2, 'S', '321120000')",
            "INSERT INTO DESALD (ID, FICHA, VALOR, DTLAN) VALUES (1, 100, 500, '15.03.2013')",
            "INSERT INTO DESALD (ID, FICHA, VALOR, DTLAN) VALUES (2, 100, -200, '16.03.2013')",
            "INSERT INTO DESALD (ID, FICHA, VALOR, DTLAN) VALUES (3, 102, 80, '16.03.2013')",
            "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, SUBEM) VALUES (1, 1, 100, 1, '05.03.2013', 1500, 1)",
            "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, CODIF, DATAE, VADEM, SUBEM) "
            "VALUES (2, 1, 1, 100, 1, '20.03.2013', -200, 0)",
            "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, SUBEM, DTLIQ) "
            "VALUES (3, 2, 100, 1, '10.01.2013', 300, 0, '10.01.2013')",
            "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, SUBEM) VALUES (4, 3, 101, 1, '20.01.2013', 80, 1)",
            "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, SUBEM) VALUES (5, 4, 102, 1, '05.03.2013', 70, 1)",
            "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, SUBEM) VALUES (10, 9, 200, 1, '10.11.2012', 500, 1)",
            "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, SUBEM) VALUES (11, 9, 201, 1, '10.11.2012', 999, 1)",
            "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM) VALUES (1, 1, '10.03.2013', 1000)",
            "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM) VALUES (1, 2, '25.03.2013', -100)",
            "INSERT INTO RATEIO_PAGAMENTO (ID, EMPRESA, PKEMP, DTLAN, VALOR) VALUES (1, 1, 1, '15.03.2013', 600)",
            "INSERT INTO RATEIO_PAGAMENTO (ID, EMPRESA, PKEMP, DTLAN, VALOR) VALUES (2, 1, 1, '28.03.2013', -50)",
            "INSERT INTO RATEIO_PAGAMENTO (ID, EMPRESA, PKEMP, DTLAN, VALOR) VALUES (3, 1, 10, '10.03.2013', 250)",
            "INSERT INTO RATEIO_PAGAMENTO (ID, EMPRESA, PKEMP, DTLAN, VALOR) VALUES (4, 1, 10, '20.03.2013', 100)",
            "INSERT INTO RATEIO_PAGAMENTO (ID, EMPRESA, PKEMP, DTLAN, VALOR) VALUES (5, 1, 10, '10.01.2013', 40)",
            "INSERT INTO RATEIO_PAGAMENTO (ID, EMPRESA, PKEMP, DTLAN, VALOR) VALUES (6, 2, 11, '10.03.2013', 999)",
            // Chart of accounts and entries.
            "INSERT INTO CONPLA_VURN (EMPRESA, BALCO, TITCO, D_C, DT_INSERIR) VALUES (1, '111110100', 'CAIXA', 'D', '01.03.2013')",
            "INSERT INTO CONPLA_VURN (EMPRESA, BALCO, TITCO, D_C, DT_INSERIR) "
            "VALUES (1, '111000000', 'CAIXA E EQUIVALENTES', 'D', '01.03.2013')",
            "INSERT INTO CONPLA_VURN (EMPRESA, BALCO, TITCO, D_C, DT_INSERIR) "
            "VALUES (1, '211110100', 'PESSOAL A PAGAR', 'C', '01.01.2013')",
            "INSERT INTO CONPLA_VURN (EMPRESA, BALCO, TITCO, D_C, DT_INSERIR) VALUES (2, '411110100', 'IMPOSTOS', 'C', '01.03.2013')",
            "INSERT INTO CONPLA (BALCO, TITCO, D_C) VALUES ('111100', 'CAIXA', 'D')",
            "INSERT INTO CONPLA (BALCO, TITCO, D_C) VALUES ('111101', 'CAIXA GERAL', 'D')",
            "INSERT INTO CONDIA (ID, EMPRESA, DATAE, BALCO, TITCO, DEBIT, CREDI) VALUES (1, 1, '05.03.2013', '111101', 'CAIXA GERAL', 100, 0)",
            "INSERT INTO CONDIA (ID, EMPRESA, DATAE, BALCO, TITCO, DEBIT, CREDI) VALUES (2, 1, '06.03.2013', '111101', 'CAIXA GERAL', 50, 30)",
            "INSERT INTO CONDIA (ID, EMPRESA, DATAE, BALCO, TITCO, DEBIT, CREDI) "
            "VALUES (3, 1, '07.03.2013', '211100', 'PESSOAL A PAGAR', 0, 500)",
            "INSERT INTO CONDIA (ID, EMPRESA, DATAE, BALCO, TITCO, DEBIT, CREDI) VALUES (4, 2, '07.03.2013', '111101', 'CAIXA', 9, 9)",
            "INSERT INTO CONDIA (ID, EMPRESA, DATAE, BALCO, TITCO, DEBIT, CREDI) VALUES (5, 1, '07.02.2013', '111101', 'CAIXA', 9, 9)",
            // Registration tables.
            "INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES (2, '02', 'PREFEITURA - GABINETE')",
            "INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES (99, '99', 'NENHUM')",
            "INSERT INTO TABUNIDADE (CODLO, NOME, PODER, EMPRESA, ORGAO, UNIDADE) "
            "VALUES ('02001', 'SECRETARIA DE ADMINISTRAÇÃO', 2, 1, '02', '001')",
            "INSERT INTO TABUNIDADE (CODLO, NOME, PODER, EMPRESA, ORGAO, UNIDADE) VALUES ('99001', 'FICTÍCIA', 99, 1, '99', '001')",
            "INSERT INTO TABPROGRAMA (PROGRAMA, NOME, OBJETIVO) VALUES ('0001', 'GESTÃO', 'MELHORAR A GESTÃO \"PÚBLICA\"')",
            "INSERT INTO FONGRUPO (FONGRUPO, FONGRUPODESC) VALUES ('1', 'RECURSOS DO TESOURO')",
        });
        // The run reads through this connection of its own, pointed at the database the inserts
        // went to. It is named only after those inserts.
        con.setDatabaseName(BancoTeste::conexao(programa.atual()));
    }

    // The records of a run of `empresa` over the period, with the bytes of the file.
    QStringList gera(qlonglong empresa, const QDate& ini, const QDate& fim, QByteArray* bytes = nullptr)
    {
        // The run's context. Only the entity and the period change between calls.
        ContextoCop ctx;
        ctx.conexao = &con;
        ctx.empresa = empresa;
        ctx.inicio = ini;
        ctx.fim = fim;
        // The year is fixed at 2013 whatever period is asked for, as the fixture's data all lies
        // in it.
        ctx.ano = QStringLiteral("2013");
        // Collects one status line per section during the run. After the run it is copied into
        // m_status.
        StatusCop status;
        GeradorCop g(ctx.conexao, status);
        // Every call writes the same file name in the temporary directory, so each run overwrites
        // the one before.
        const QString arq = m_dir.filePath(QStringLiteral("Lei4320.txt"));
        g.geraArquivo(ctx, arq);
        QFile f(arq);
        // A missing file makes this check fail. The rest then works on empty data, and the section
        // checks fail with it.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray dados = f.readAll();
        // Tests that need the raw encoding, such as the single Windows-1252 byte of "Ã", ask for
        // the bytes before decoding.
        if (bytes)
            *bytes = dados;
        // Records are split on CR LF after decoding. A file that ends each record properly leaves
        // one empty string after the last separator.
        QStringList r = deAnsi(dados).split(QStringLiteral("\r\n"));
        EXPECT_EQ(QString(), r.last());   // every record ends with CR LF
        // Drops that trailing empty string, so every element left is a whole record.
        r.removeLast();
        // Kept after the StatusCop goes out of scope, so a test can check states, counts and dates
        // of the run just made.
        m_status = status.linhas();
        return r;
    }
    // March 2013, the month most expectations below are worked out for. The default is entity 1.
    QStringList marco(qlonglong empresa = 1, QByteArray* bytes = nullptr)
    {
        return gera(empresa, QDate(2013, 3, 1), QDate(2013, 3, 31), bytes);
    }
    // January 2013, always for the city hall.
    QStringList janeiro() { return gera(1, QDate(2013, 1, 1), QDate(2013, 1, 31)); }

    // Records are told apart by their first character, and their order in the file is kept. The
    // entity record's code is a blank, so passing ' ' selects it.
    static QStringList secao(const QStringList& registros, QChar codigo)
    {
        QStringList r;
        for (const QString& l : registros)
            if (l.startsWith(codigo))
                r << l;
        return r;
    }

    // The run and the work area on a connection of their own: no data module.
    Conexao con{QStringLiteral("cop")};
    // Removed with the fixture, so files from one test never reach another.
    QTemporaryDir m_dir;
    // The status lines of the latest call to gera. An earlier call's lines are replaced.
    QList<LinhaStatusCop> m_status;
};

// The record of allocation 100 for a period that ends in March: the
// period's commitments and liquidations differ (March alone 1500 and 1000,
// from January 1800 and 1300).
QString despesa100(const char* empenhado, const char* liquidado)
{
    return S("D") + T("100", 5) + T("02", 5) + T("02001", 5) + T("04", 5) + T("122", 5) + T("0001", 5) + S("2")
         + T("2001", 6) + T("2001", 6) + T("339030", 10) + T("1", 5) + S("1") + T("MATERIAL DE CONSUMO", 80)
         + S("03") + S("+00000000000500000") + S("+00000000000050000") + S("-00000000000020000")
         + S(empenhado) + S("-00000000000020000") + Z + S(liquidado) + S("-00000000000010000")
         + S("+00000000000060000") + S("-00000000000005000") + S("+00000000000100000") + S("-00000000000010000")
         + S("1") + T("339030", 15) + Z + S("00000") + Z + S("N") + B(15);
}

// The record of allocation 101 (credit type EX, a project), whose only
// movement is January's commitment of 80, in a period that ends in `mes`.
QString despesa101(const char* mes)
{
    // Allocation 101 has a zero allotment, so every amount is zero except the commitment of 80
    // (+...8000). The type is "1" because project 1001 has TIPO '1', and the resource group is
    // "2". The month field is the period's last month, which is what the caller passes.
    return S("D") + T("101", 5) + T("02", 5) + T("02001", 5) + T("04", 5) + T("122", 5) + T("0001", 5) + S("1")
         + T("1001", 6) + T("1001", 6) + T("339030", 10) + T("2", 5) + S("3") + T("MATERIAL DE CONSUMO", 80)
         + S(mes) + Z + Z + Z + S("+00000000000008000") + Z + Z + Z + Z + Z + Z + Z + Z + S("1") + T("339030", 15) + Z
         + S("00000") + Z + S("N") + B(15);
}

// A record of the chart of accounts.
QString plano(const char* balco, const char* titco, const char* dc, const char* nivel, const char* sistema)
{
    // 1 + 10 + 80 + 1 + 1 + 1 + 15 + 1 gives the 110 characters checked for section B. In the
    // tests the last character is "O" for 111... accounts, "F" for 211... and "C" for the
    // chamber's 411... account.
    return S("B") + T(balco, 10) + T(titco, 80) + S(dc) + S(nivel) + S("1") + B(15) + S(sistema);
}

// The registration tables (1 to 4), the same for every entity and period.
QStringList orgaos()
{
    // Accents and the " - " of the órgão name are dropped here, unlike the entity's name in the
    // first record. The órgão and unit of power 99 do not appear.
    return {S("1") + T("02", 5) + T("PREFEITURA GABINETE", 80) + S("02001") + T("SECRETARIA DE ADMINISTRACAO", 80)};
}
QStringList projetos()
{
    // The TIPO column maps '1' to "1", '2' to "2", '3' to "0" and '9' to a blank. Only 2001 has an
    // indicator in the fixture, so the others end in 320 blanks.
    return {
        S("2") + S("1") + T("1001", 6) + T("CONSTRUCAO DE ESCOLAS", 80) + B(6) + B(80) + B(320),
        S("2") + S("2") + T("2001", 6) + T("MANUTENCAO DA SECRETARIA", 80) + B(6) + B(80)
            + T("INDICE DE ATENDIMENTO", 320),
        S("2") + S("0") + T("3001", 6) + T("OPERACAO ESPECIAL", 80) + B(6) + B(80) + B(320),
        // An indicator longer than its field is cut at 320 characters.
        S("2") + S(" ") + T("9001", 6) + T("OUTRA", 80) + B(6) + B(80) + QString(QStringLiteral("AB")).repeated(160),
    };
}
// The quotes and accents of the objective are removed: MELHORAR A GESTÃO "PÚBLICA" becomes
// MELHORAR A GESTAO PUBLICA. The record is 1 + 5 + 80 + 320 = 406 characters.
QStringList programas() { return {S("3") + T("0001", 5) + T("GESTAO", 80) + T("MELHORAR A GESTAO PUBLICA", 320)}; }
// The only FONGRUPO row. Section 4 reads this table, which is why dropping it in the failure test
// stops the run at this section.
QStringList fontes() { return {S("4") + T("1", 5) + T("RECURSOS DO TESOURO", 80) + B(15)}; }

// The three sections of the entries for an account, in March.
QString contabil(const char* balco, const char* nivel, const char* titco, const char* debito, const char* credito)
{
    // Debit and credit are the sums of the month's entries for the account and title. For 111101
    // in March, entries 1 and 2 give 100 + 50 = 150 debit and 30 credit. The chamber's entry 4 and
    // February's entry 5 are left out.
    return S("C") + T(balco, 6) + T(nivel, 10) + T(titco, 80) + S("03") + Z + S(debito) + S(credito) + S("1") + B(15)
         + Z + B(5) + B(10) + Z + Z + Z + Z + Z + B(3) + S("Re") + B(3) + B(3) + B(16) + Z + Z + B(5) + Z + Z + S("Ou")
         + B(20) + B(8);
}
// The same account, level, title and sums as section C, in a shorter record of 203 characters.
QString balancete(const char* balco, const char* nivel, const char* titco, const char* debito, const char* credito)
{
    return S("T") + T(balco, 6) + T(nivel, 10) + T(titco, 80) + S("03") + Z + S(debito) + S(credito) + S("1") + B(15)
         + Z + B(6) + B(10);
}
// Unlike C and T, the code here gets 10 characters and the level 15, the year comes before the
// month, and the sums follow the text fields. The record is 268 characters.
QString movimento(const char* balco, const char* nivel, const char* titco, const char* debito, const char* credito)
{
    return S("M") + T(balco, 10) + T(nivel, 15) + T(titco, 80) + S("2013") + S("03") + B(10) + B(10) + B(16) + S("Ou")
         + B(20) + B(8) + Z + S(debito) + S(credito) + Z + Z;
}

} // namespace

// Checks each section of the city hall's March file against records worked out by hand. Then it
// checks the order and width of the whole file and the status list.
TEST_F(CopTest, MarchOfTheCityHallSectionBySection)
{
    QByteArray bytes;
    // The raw bytes are kept to check the encoding of the name.
    const QStringList r = marco(1, &bytes);

    // The entity: its name as it is (Windows-1252), its CNPJ's digits, type 1.
    ASSERT_FALSE(r.isEmpty());
    // The entity record: a blank code, the year, the start and end months (03 and 03), the name
    // kept with its accents, and the CNPJ with its punctuation stripped to 14 digits. The entity
    // type is "1".
    EXPECT_EQ(S(" ") + S("2013") + S("03") + S("03") + T("PREFEITURA MUNICIPAL DE SÃO JOSÉ", 80) + T("10104729000161", 18)
                  + S("1") + S("00000"),
              r[0]);
    // In Windows-1252, "Ã" and "É" are one byte each (C3 and C9), so the name is not written as
    // UTF-8.
    EXPECT_TRUE(bytes.contains(QByteArray("S\xC3O JOS\xC9")));   // Windows-1252, one byte a letter

    // Only ficha 10 qualifies. Ficha 20 and 30 are the chamber's, and ficha 40 is extra-budget.
    // The allocation's 1200 becomes +...120000, and March's collection of 234.56 becomes
    // +...23456; January's 100 and April's 999 fall outside. The hyphen of COTA-PARTE is dropped.
    EXPECT_EQ(QStringList{S("R") + T("10", 5) + T("17210102", 10) + T("COTAPARTE DO FPM", 80) + S("03")
                          + S("+00000000000120000") + S("+00000000000023456") + S("1") + B(15) + S("00000")
                          + T("1", 5)},
              secao(r, QLatin1Char('R')));

    // Allocation 101 has no movement in March; 102 is the chamber's.
    EXPECT_EQ(QStringList{despesa100("+00000000000150000", "+00000000000100000")}, secao(r, QLatin1Char('D')));

    // Allocations 100 (ordinary) and 101 (linked) make one group.
    EXPECT_EQ(QStringList{S("U") + T("04", 5) + T("122", 5) + T("0001", 5) + S("03") + S("+00000000000130000") + Z
                          + S("+00000000000090000") + Z + S("+00000000000055000") + Z + T("339030", 15)},
              secao(r, QLatin1Char('U')));

    // The accounts sent in March: an analytic one twice, a synthetic one once.
    EXPECT_EQ((QStringList{plano("111000000", "CAIXA E EQUIVALENTES", "D", "S", "O"),
                           plano("111110100", "CAIXA", "D", "A", "O"), plano("111110100", "CAIXA", "D", "S", "O")}),
              secao(r, QLatin1Char('B')));

    // Entries 1 and 2 of account 111101 merge into one record. Entry 3 gives account 211100, at
    // level 4 by NivelContaCop.
    EXPECT_EQ((QStringList{contabil("111101", "6", "CAIXA GERAL", "+00000000000015000", "+00000000000003000"),
                           contabil("211100", "4", "PESSOAL A PAGAR", "+00000000000000000", "+00000000000050000")}),
              secao(r, QLatin1Char('C')));
    // Same accounts and sums as section C, in the T layout.
    EXPECT_EQ((QStringList{balancete("111101", "6", "CAIXA GERAL", "+00000000000015000", "+00000000000003000"),
                           balancete("211100", "4", "PESSOAL A PAGAR", "+00000000000000000", "+00000000000050000")}),
              secao(r, QLatin1Char('T')));
    // Same again in the M layout, which the ordering check further down places after section E.
    EXPECT_EQ((QStringList{movimento("111101", "6", "CAIXA GERAL", "+00000000000015000", "+00000000000003000"),
                           movimento("211100", "4", "PESSOAL A PAGAR", "+00000000000000000", "+00000000000050000")}),
              secao(r, QLatin1Char('M')));

    // These four sections come from the registration tables and do not depend on the entity or the
    // period.
    EXPECT_EQ(orgaos(), secao(r, QLatin1Char('1')));
    EXPECT_EQ(projetos(), secao(r, QLatin1Char('2')));
    EXPECT_EQ(programas(), secao(r, QLatin1Char('3')));
    EXPECT_EQ(fontes(), secao(r, QLatin1Char('4')));

    // The goals of the city hall's code less its collections: January 150 -
    // 100, February without collection, March 300 - 234,56, later months
    // after the period.
    EXPECT_EQ(QStringList{S("E") + S("2013") + S("+00000000000120000") + S("+00000000000005000") + Z
                          + S("+00000000000006544") + Z + Z + Z + Z + Z + Z + Z + Z + Z},
              secao(r, QLatin1Char('E')));

    // March's payments of carried-over payables for the city hall: 250 + 100 on commitment 10 make
    // +...35000. January's 40, April's payments and the chamber's 999 are excluded.
    EXPECT_EQ(QStringList{S("O") + S("03") + S("+00000000000035000")}, secao(r, QLatin1Char('O')));

    // The sections in the order of the file, every record of its length.
    const QString ordem = QStringLiteral(" RDUBCT1234EMO");
    // Lengths in the order of the string above: for example 113 for the entity record, 431 for D
    // and 21 for O.
    const int tamanhos[] = {113, 160, 431, 141, 110, 426, 203, 171, 494, 406, 101, 239, 268, 21};
    // Starts below every index, so the first record passes whatever its section.
    int anterior = -1;
    for (const QString& l : r) {
        // The position of the record's section in the file order, or -1 for a code no section has.
        const int i = int(ordem.indexOf(l.at(0)));
        ASSERT_GE(i, 0) << l.toStdString();
        // A record whose section comes before the previous record's section means the sections are
        // interleaved.
        EXPECT_GE(i, anterior) << l.toStdString();
        anterior = i;
        EXPECT_EQ(tamanhos[i], l.size()) << l.toStdString();
    }
    // 1 entity + 1 R + 1 D + 1 U + 3 B + 2 C + 2 T + 1 + 4 + 1 + 1 registrations + 1 E + 2 M + 1 O
    // = 22.
    EXPECT_EQ(22, r.size());

    // The status list: every section, with its records.
    ASSERT_EQ(14, m_status.size());
    // One status line per section, in the file order, even for sections that write nothing.
    EXPECT_EQ(S("Identificação da Entidade"), m_status[0].arquivo);
    EXPECT_EQ(S("D - Registro de Despesas"), m_status[2].arquivo);
    EXPECT_EQ(S("T - Registro de Contas Contábeis (TC01 Balancete do Razão)"), m_status[6].arquivo);
    EXPECT_EQ(S("O - Registro de Baixa de Empenhos de Restos a Pagar"), m_status[13].arquivo);
    // Index 2 is section D, with its one record for allocation 100 and no errors. The date is the
    // day of the run.
    EXPECT_EQ(EstadoSecaoCop::Gerada, m_status[2].estado);
    EXPECT_EQ(S("1"), m_status[2].linhas);
    EXPECT_EQ(S("0"), m_status[2].erros);
    EXPECT_EQ(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")), m_status[2].data);
    // Index 8 is section 2, the projects.
    EXPECT_EQ(S("4"), m_status[8].linhas);
}

// In January, allocation 100 has its January commitment and liquidation of 300 and 101 its
// commitment of 80. The chart of accounts brings in CONPLA's 111100, and there are no entries for
// the city hall in that month.
TEST_F(CopTest, JanuaryListsEveryAllocationAndTheChartWithoutEntity)
{
    const QStringList r = janeiro();
    const QStringList d = secao(r, QLatin1Char('D'));
    // Allocations 100 and 101, in that order. 102 is the chamber's and 200 is extra-budget.
    ASSERT_EQ(2, d.size());
    // Allocation 101 without movement: credit type EX, a project.
    EXPECT_EQ(despesa101("01"), d[1]);
    // Only the start is checked here, because the amounts of 100 are traced in the March and
    // three-month tests.
    EXPECT_TRUE(d[0].startsWith(S("D100  ")));
    // January's commitment and liquidation of 100 (ordinary), the commitment of 101 (linked).
    EXPECT_EQ(QStringList{S("U") + T("04", 5) + T("122", 5) + T("0001", 5) + S("01") + S("+00000000000030000")
                          + S("+00000000000008000") + S("+00000000000030000") + Z + Z + Z + T("339030", 15)},
              secao(r, QLatin1Char('U')));
    // The account sent in January, and the chart's accounts ending in 00.
    EXPECT_EQ((QStringList{plano("111100", "CAIXA", "D", "S", "O"), plano("211110100", "PESSOAL A PAGAR", "C", "A", "F"),
                           plano("211110100", "PESSOAL A PAGAR", "C", "S", "F")}),
              secao(r, QLatin1Char('B')));
    // The payment of 40 on commitment 10, dated in January.
    EXPECT_EQ(QStringList{S("O") + S("01") + S("+00000000000004000")}, secao(r, QLatin1Char('O')));
    // No entries in January: C, T and M have nothing.
    EXPECT_TRUE(secao(r, QLatin1Char('C')).isEmpty());
    // Index 5 is section C. A section with nothing to write is marked as having no information,
    // and its count is left empty rather than "0".
    EXPECT_EQ(EstadoSecaoCop::SemInformacao, m_status[5].estado);
    EXPECT_EQ(QString(), m_status[5].linhas);
}

// Movements on both sides of the period are added, and each must be left out of a January to March
// run.
TEST_F(CopTest, APeriodOfThreeMonthsRecordByRecord)
{
    // Around the period: an allocation of the city hall whose movement all
    // lies before or after it, an account sent in April, an entry and a
    // payment of carried-over payables in April.
    executa({
        "INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO, CATEC, "
        "CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, FONGRUPO, DOTAC, VINGRUPO, VINCODIGO, EXTRA) "
        "VALUES (103, 1, '02', '001', '12', '361', '0002', '2001', '2001', '3.3.90.30', '3', '3', '90', '30', '00', "
        "'1', 900, '001', '001', 'N')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, SUBEM, DTLIQ) "
        "VALUES (20, 20, 103, 1, '31.12.2012', 10, 0, '31.12.2012')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, SUBEM) VALUES (21, 21, 103, 1, '01.04.2013', 20, 1)",
        "INSERT INTO DESALD (ID, FICHA, VALOR, DTLAN) VALUES (4, 103, 30, '01.04.2013')",
        "INSERT INTO RATEIO_PAGAMENTO (ID, EMPRESA, PKEMP, DTLAN, VALOR) VALUES (7, 1, 10, '01.04.2013', 5)",
        "INSERT INTO CONPLA_VURN (EMPRESA, BALCO, TITCO, D_C, DT_INSERIR) VALUES (1, '311110100', 'RECEITA', 'C', '01.04.2013')",
        "INSERT INTO CONDIA (ID, EMPRESA, DATAE, BALCO, TITCO, DEBIT, CREDI) VALUES (6, 1, '01.04.2013', '111101', 'CAIXA GERAL', 7, 7)",
    });
    // January through March gives a start month of 01 and an end month of 03 in the entity record.
    const QStringList r = gera(1, QDate(2013, 1, 1), QDate(2013, 3, 31));

    // The whole file in its expected order, compared record by record at the end.
    QStringList esperado;
    // The months of the start and of the end.
    esperado << S(" ") + S("2013") + S("01") + S("03") + T("PREFEITURA MUNICIPAL DE SÃO JOSÉ", 80)
                    + T("10104729000161", 18) + S("1") + S("00000");
    // Collected from January to March: 100 + 234,56 (April's 999 after the end).
    esperado << S("R") + T("10", 5) + T("17210102", 10) + T("COTAPARTE DO FPM", 80) + S("03") + S("+00000000000120000")
                    + S("+00000000000033456") + S("1") + B(15) + S("00000") + T("1", 5);
    // The period ends in March, so only allocations that moved in it: 100
    // (January's commitment of 300 and March's 1500) and 101 (January's
    // commitment); 103 moved only before and after the period.
    esperado << despesa100("+00000000000180000", "+00000000000130000") << despesa101("03");
    // Ordinary: committed 1800 - 200, liquidated 300 + 1000 - 100, paid 600 - 50; linked: committed 80.
    esperado << S("U") + T("04", 5) + T("122", 5) + T("0001", 5) + S("03") + S("+00000000000160000")
                    + S("+00000000000008000") + S("+00000000000120000") + Z + S("+00000000000055000") + Z
                    + T("339030", 15);
    // The period starts in January: the accounts sent from January to March
    // and the chart's accounts ending in 00.
    esperado << plano("111000000", "CAIXA E EQUIVALENTES", "D", "S", "O") << plano("111100", "CAIXA", "D", "S", "O")
             << plano("111110100", "CAIXA", "D", "A", "O") << plano("111110100", "CAIXA", "D", "S", "O")
             << plano("211110100", "PESSOAL A PAGAR", "C", "A", "F") << plano("211110100", "PESSOAL A PAGAR", "C", "S", "F");
    // February's entry under its own title, March's two entries under theirs.
    struct Conta {
        // One account, level, title and pair of sums. It feeds the C, T and M records, so the
        // three sections stay in step.
        const char *balco, *nivel, *titco, *debito, *credito;
    };
    // February's entry 5 has 9 and 9 under the title CAIXA, so the same account 111101 gives two
    // records. Each title keeps its own sums. April's entry 6 is left out.
    const Conta contas[] = {
        {"111101", "6", "CAIXA", "+00000000000000900", "+00000000000000900"},
        {"111101", "6", "CAIXA GERAL", "+00000000000015000", "+00000000000003000"},
        {"211100", "4", "PESSOAL A PAGAR", "+00000000000000000", "+00000000000050000"},
    };
    for (const Conta& c : contas)
        esperado << contabil(c.balco, c.nivel, c.titco, c.debito, c.credito);
    for (const Conta& c : contas)
        esperado << balancete(c.balco, c.nivel, c.titco, c.debito, c.credito);
    // The registration sections sit between T and E, as in the file order.
    esperado << orgaos() << projetos() << programas() << fontes();
    // Goals less collections up to the end of March, month by month.
    esperado << S("E") + S("2013") + S("+00000000000120000") + S("+00000000000005000") + Z + S("+00000000000006544") + Z
                    + Z + Z + Z + Z + Z + Z + Z + Z;
    // The M section comes after E, not with C and T.
    for (const Conta& c : contas)
        esperado << movimento(c.balco, c.nivel, c.titco, c.debito, c.credito);
    // The payments of carried-over payables, one record a month of the period.
    esperado << S("O") + S("01") + S("+00000000000004000") << S("O") + S("03") + S("+00000000000035000");

    // Goes to the longer of the two lists. QStringList::value gives an empty string past the end,
    // so a missing or extra record shows as a mismatch at its index, not as a crash.
    for (qsizetype i = 0; i < std::max(esperado.size(), r.size()); ++i)
        EXPECT_EQ(esperado.value(i).toStdString(), r.value(i).toStdString()) << "record " << i;
}

// The chamber gets only its own revenue, allocations, accounts and payments. The four registration
// sections match the city hall's file exactly.
TEST_F(CopTest, AnotherEntityKeepsToItsOwnDataButTheRegistrationsStayWhole)
{
    const QStringList prefeitura = marco(1);
    const QStringList camara = marco(2);
    // The chamber's TIPO '2' becomes type "5" in the entity record. Its CNPJ is stripped to digits
    // like the city hall's.
    EXPECT_EQ(S(" 20130303") + T("CÂMARA MUNICIPAL", 80) + T("11111111000111", 18) + S("5") + S("00000"), camara[0]);
    // The registration sections must be identical for both entities.
    for (QChar c : {QLatin1Char('1'), QLatin1Char('2'), QLatin1Char('3'), QLatin1Char('4')})
        EXPECT_EQ(secao(prefeitura, c), secao(camara, c)) << c.toLatin1();
    // The chamber's revenue surplus: its budget, the goals of both its codes
    // less its own collections (January 150 + 999 - 70, March 300 - 50).
    EXPECT_EQ(QStringList{S("E2013") + S("+00000000000150000") + S("+00000000000107900") + Z + S("+00000000000025000") + Z + Z + Z + Z + Z
                          + Z + Z + Z + Z},
              secao(camara, QLatin1Char('E')));
    // The chamber's March payment of 999 on commitment 11.
    EXPECT_EQ(QStringList{S("O03+00000000000099900")}, secao(camara, QLatin1Char('O')));
    // Only allocation 102. The chamber's extra-budget allocation 201 does not appear.
    EXPECT_EQ(1, secao(camara, QLatin1Char('D')).size());
    EXPECT_TRUE(secao(camara, QLatin1Char('D'))[0].startsWith(S("D102  ")));
    // The chamber's own account, sent in March, as an analytic and a synthetic record. Its last
    // character is "C" where the city hall's accounts have "O" or "F".
    EXPECT_EQ((QStringList{S("B") + T("411110100", 10) + T("IMPOSTOS", 80) + S("C") + S("A") + S("1") + B(15) + S("C"),
                           S("B") + T("411110100", 10) + T("IMPOSTOS", 80) + S("C") + S("S") + S("1") + B(15) + S("C")}),
              secao(camara, QLatin1Char('B')));

    // An entity of another type gives a blank type; one that does not exist
    // gives no entity record, and the revenue surplus still has its one record.
    EXPECT_EQ(S(" "), marco(7)[0].mid(107, 1));
    // No entity 55 exists.
    const QStringList nenhuma = marco(55);
    // Without an entity row no entity record is written, but the run still completes.
    EXPECT_TRUE(secao(nenhuma, QLatin1Char(' ')).isEmpty());
    // Index 0 is the entity record's section.
    EXPECT_EQ(EstadoSecaoCop::SemInformacao, m_status[0].estado);
    // The revenue surplus still writes its one record, with every amount zero, including the
    // budget.
    EXPECT_EQ(QStringList{S("E2013") + Z + Z + Z + Z + Z + Z + Z + Z + Z + Z + Z + Z + Z}, secao(nenhuma, QLatin1Char('E')));
}

// ---- the run --------------------------------------------------------------------

class CopExecucaoTest : public CopTest {
protected:
    // Valid choices for the city hall in March 2013. Each test changes only what it is checking.
    EscolhasCop escolhas()
    {
        EscolhasCop e;
        e.empresa = QStringLiteral("1");
        e.nome = QStringLiteral("PREFEITURA");
        e.referencia = QStringLiteral("03 - Março");
        // Fills the month's first and last days from the combo text, as the work area does when a
        // month is picked.
        PeriodoDoMesCop(e.referencia, 2013, e.inicioMes, e.fimMes);
        // The run writes here, and primeira reads this same path.
        e.caminho = m_dir.filePath(QStringLiteral("saida.txt"));
        return e;
    }
    // A new generator per run, sharing the fixture's StatusCop. The two runs in one test below
    // still end with 14 status lines, so each run starts the list again.
    GeradorCop::Fim roda(const EscolhasCop& e)
    {
        GeradorCop g(&con, status);
        const GeradorCop::Fim f = g.executa(e);
        // The control the generator asks to focus after a run, kept for the checks of a stopped
        // run.
        foco = g.foco();
        return f;
    }
    // The first record of the output, read as Latin-1, or an empty string when no file was
    // written.
    QString primeira() const
    {
        QFile f(m_dir.filePath(QStringLiteral("saida.txt")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // Only the first 9 characters are compared by the callers: the blank, the year and the two
        // months.
        return QString::fromLatin1(f.readLine());
    }

    StatusCop status;
    // Starts at Nenhum, so a stop that names no control would show as a mismatch.
    GeradorCop::Controle foco = GeradorCop::Controle::Nenhum;
};

// Each bad choice must stop the run with one information message and the focus on the control at
// fault. Neither the output file nor the settings file may be written.
TEST_F(CopExecucaoTest, TheChecksStopTheRunBeforeAnythingIsWritten)
{
    struct Caso {
        // Text as it would be typed in the entity box.
        const char* empresa;
        // When false, the month's period is cleared, leaving no month.
        bool mes;
        const char* mensagem;
        GeradorCop::Controle foco;
    };
    // Blank text, text that is not an integer (including "1 OR 1=1" and "1.5"), and a valid entity
    // with no month.
    const Caso casos[] = {
        {"  ", true, "Atenção | Escolha uma Entidade Antes de Continuar!", GeradorCop::Controle::Empresa},
        {"1 OR 1=1", true, "Atenção | O Código da Entidade Contábil Deve Ser um Número Inteiro!",
         GeradorCop::Controle::Empresa},
        {"1.5", true, "Atenção | O Código da Entidade Contábil Deve Ser um Número Inteiro!",
         GeradorCop::Controle::Empresa},
        {"1", false, "Atenção | Escolha o Mês de Referência ou Informe um Período !", GeradorCop::Controle::Mes},
    };
    for (const Caso& c : casos) {
        // The recorded messages are cleared so each case is checked on its own message alone.
        gravador.limpa();
        EscolhasCop e = escolhas();
        e.empresa = QString::fromUtf8(c.empresa);
        // Both month dates are cleared, leaving the typed start date below as the only date.
        if (!c.mes)
            e.inicioMes = e.fimMes = QDate();
        // A start date without an end date does not make a period. With no month, the last case
        // still stops.
        e.dataInicio = QDate(2013, 3, 1);   // one date alone is no period
        EXPECT_EQ(GeradorCop::Fim::Parada, roda(e)) << c.empresa;
        EXPECT_EQ(QStringList{S(c.mensagem)}, gravador.textos()) << c.empresa;
        EXPECT_EQ(IconeMensagem::Informacao, gravador.mostradas().value(0).icone);
        EXPECT_EQ(c.foco, foco);
        // The checks come before anything is written, so no file exists at the output path.
        EXPECT_FALSE(QFile::exists(e.caminho));
        // The settings file is not written on a stopped run either.
        EXPECT_FALSE(QFile::exists(CaminhoCOP4320()));
    }
}

// With both dates typed the period is January, whatever month is chosen. The settings are kept
// only after a generated file.
TEST_F(CopExecucaoTest, TypedDatesWinOverTheMonthAndTheSettingsAreKept)
{
    EscolhasCop e = escolhas();
    e.dataInicio = QDate(2013, 1, 1);
    e.dataFim = QDate(2013, 1, 31);
    EXPECT_EQ(GeradorCop::Fim::Gerado, roda(e));
    EXPECT_EQ(QStringList{S("Atenção | Arquivo Gerado Com Sucesso!\n") + e.caminho}, gravador.textos());
    // " 20130101": the year and the start and end months of the typed period, not March.
    EXPECT_EQ(S(" 20130101"), primeira().left(9));

    // One date alone: the month.
    e.dataFim = QDate();
    // Clears the previous run's success message, so the next run's messages are checked alone.
    gravador.limpa();
    EXPECT_EQ(GeradorCop::Fim::Gerado, roda(e));
    // With only a start date, the month's period is used, so the months are 03 and 03.
    EXPECT_EQ(S(" 20130303"), primeira().left(9));

    // Read back from the file the runs wrote, under the section SecaoCOP4320.
    const ArquivoIni ini(CaminhoCOP4320());
    EXPECT_TRUE(CaminhoCOP4320().endsWith(S("/COP4320.ini")));
    EXPECT_EQ(S("1"), ini.leTexto(SecaoCOP4320, S("EMPRESA")));
    EXPECT_EQ(S("PREFEITURA"), ini.leTexto(SecaoCOP4320, S("NOME")));
    // The combo text itself is saved, not the dates worked out from it.
    EXPECT_EQ(S("03 - Março"), ini.leTexto(SecaoCOP4320, S("REFERENCIA")));
    EXPECT_EQ(e.caminho, ini.leTexto(SecaoCOP4320, S("CAMINHO")));
    // The run ends at rest.
    EXPECT_EQ(0, status.posicaoTodos());
    EXPECT_EQ(0, status.posicaoParte());
    EXPECT_EQ(QString(), status.titulo());
    // Fourteen status lines after the second run, not 28.
    EXPECT_EQ(14, status.linhas().size());
}

// Dropping FONGRUPO makes section 4 fail partway through the file. The existing output must stay
// byte for byte as it was.
TEST_F(CopExecucaoTest, AFailedRunKeepsThePreviousFileAndSaysSo)
{
    EscolhasCop e = escolhas();
    QFile antigo(e.caminho);
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("arquivo anterior\r\n");
    antigo.close();
    // Sections up to 3 do not read FONGRUPO, so the run gets that far before failing.
    executa({"DROP TABLE FONGRUPO"});

    // The failure is reported through Falhou and one error message, not thrown out of executa.
    EXPECT_EQ(GeradorCop::Fim::Falhou, roda(e));
    ASSERT_EQ(1, gravador.mostradas().size());
    EXPECT_EQ(S("Erro"), gravador.mostradas()[0].titulo);
    // The message ends by telling the user the file was not generated.
    EXPECT_TRUE(gravador.mostradas()[0].texto.endsWith(S("\n\nO Arquivo Não Foi Gerado!")))
        << gravador.mostradas()[0].texto.toStdString();
    // The file of the earlier run is whole, and no temporary file is left.
    ASSERT_TRUE(antigo.open(QIODevice::ReadOnly));
    EXPECT_EQ(QByteArray("arquivo anterior\r\n"), antigo.readAll());
    antigo.close();
    // Hidden files are listed too, so a temporary file left in the directory would show up here.
    EXPECT_EQ(QStringList{S("saida.txt")}, QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden));
    // The section that failed is marked; the bars and the title are at rest.
    ASSERT_EQ(11, status.linhas().size());
    EXPECT_EQ(EstadoSecaoCop::Falhou, status.linhas().last().estado);
    // Index 9 is section 3, the last one that finished before the failure.
    EXPECT_EQ(EstadoSecaoCop::Gerada, status.linhas()[9].estado);
    EXPECT_EQ(0, status.posicaoTodos());
    EXPECT_EQ(QString(), status.titulo());

    // A path that cannot be written.
    gravador.limpa();
    // Neither directory exists, so the file cannot be created.
    e.caminho = m_dir.filePath(QStringLiteral("nao/existe/Lei4320.txt"));
    EXPECT_EQ(GeradorCop::Fim::Falhou, roda(e));
    EXPECT_EQ(1, gravador.mostradas().size());
    // A failed run leaves nothing at the chosen path.
    EXPECT_FALSE(QFile::exists(e.caminho));
}

// ---- the work area ----------------------------------------------------------------

TEST_F(CopExecucaoTest, TheWorkAreaRestoresItsChoicesAndRunsOnceAtATime)
{
    // The settings a previous run would leave, written before the work area opens so it can read
    // them.
    ArquivoIni ini(CaminhoCOP4320());
    ini.escreveTexto(SecaoCOP4320, S("EMPRESA"), S("1"));
    ini.escreveTexto(SecaoCOP4320, S("NOME"), S("PREFEITURA"));
    ini.escreveTexto(SecaoCOP4320, S("REFERENCIA"), S("03 - Março"));
    ini.escreveTexto(SecaoCOP4320, S("CAMINHO"), m_dir.filePath(S("saida.txt")));

    // The work area runs on the fixture's connection, wrapped in a session.
    TfrmCOP w{Sessao(con)};
    w.show();
    EXPECT_EQ(S("LAYOUT COP - 4.320"), w.pTitulo->text());
    EXPECT_EQ(S("1"), w.edEmpresa->text());
    EXPECT_EQ(S("PREFEITURA"), w.lblNome->text());
    EXPECT_EQ(m_dir.filePath(S("saida.txt")), w.edCaminho->text());
    // The entity, name and path are restored, but the month stays on the placeholder entry.
    EXPECT_EQ(S(" <Escolha o Mês>"), w.cbMesRef->currentText());   // the month is not restored
    EXPECT_EQ(S("2013"), w.mexer);

    // Without a month or period.
    clica(&w, S("btnGeraArq"));
    EXPECT_EQ(QStringList{S("Atenção | Escolha o Mês de Referência ou Informe um Período !")}, gravador.textos());

    // Choosing a month fills the start and end dates at once, before any run.
    preenche(&w, S("cbMesRef"), S("01 - Janeiro"));
    EXPECT_EQ(QDate(2013, 1, 1), w.sDtIni);
    EXPECT_EQ(QDate(2013, 1, 31), w.sDtFim);
    preenche(&w, S("cbMesRef"), S("03 - Março"));
    // A start date alone is not a period, so March is still used.
    preenche(&w, S("evDataIni"), S("01/01/2013"));   // one date alone: the month

    // While the run goes, "Gerar Arquivos" is disabled and a second click does nothing.
    int secoes = 0;
    // Starts true and can only turn false. One check that finds the button enabled spoils the
    // result.
    bool desabilitado = true;
    // Fires once for each section added during the run. Each time, the button's state is checked
    // and a second run is attempted from inside the first.
    QObject::connect(w.status, &StatusCop::linhaAcrescentada, &w, [&] {
        ++secoes;
        desabilitado = desabilitado && !w.btnGeraArq->isEnabled();
        // Must do nothing while a run is going. A second run would add more status lines and raise
        // the count above 14.
        w.btnGeraArqClick();
    });
    gravador.limpa();
    // Messages are cleared first, so only this run's success message is counted.
    w.btnGeraArqClick();
    // Fourteen lines means the nested clicks started no run of their own.
    EXPECT_EQ(14, secoes);
    EXPECT_TRUE(desabilitado);
    // The button is enabled again once the run is over.
    EXPECT_TRUE(w.btnGeraArq->isEnabled());
    EXPECT_EQ(QStringList{S("Atenção | Arquivo Gerado Com Sucesso!\n") + m_dir.filePath(S("saida.txt"))}, gravador.textos());
    EXPECT_EQ(S(" 20130303"), primeira().left(9));
    // The status list shows one row per section, the same 14 as the status object.
    ASSERT_EQ(14, w.lstStatus->topLevelItemCount());
    // Row 11 is section E, which has exactly one record.
    EXPECT_EQ(S("E - Registro Excesso de Arrecadação"), w.lstStatus->topLevelItem(11)->text(0));
    EXPECT_EQ(S("1"), w.lstStatus->topLevelItem(11)->text(1));
    EXPECT_EQ(S("0"), w.lstStatus->topLevelItem(11)->text(3));
    // Both bars and the status label return to rest after a successful run.
    EXPECT_EQ(0, w.GTodos->value());
    EXPECT_EQ(0, w.GParte->value());
    EXPECT_EQ(QString(), w.lblStatus->text());

    // The save dialog fills the path as it returns it; cancelled, it leaves it.
    w.RzSaveDialog1 = [] { return S("/tmp/outro/Lei4320.txt"); };
    // The dialog is a replaceable function, so the test chooses what it returns without opening a
    // real dialog.
    clica(&w, S("btnAbrir"));
    EXPECT_EQ(S("/tmp/outro/Lei4320.txt"), w.edCaminho->text());
    // An empty string stands for a cancelled dialog.
    w.RzSaveDialog1 = [] { return QString(); };
    clica(&w, S("btnAbrir"));
    // A cancelled dialog leaves the previous path unchanged.
    EXPECT_EQ(S("/tmp/outro/Lei4320.txt"), w.edCaminho->text());
}
