// The regional tables, the regional annex of commitments and the bank
// statement on small databases: figures checked against sums worked out by
// hand and through the placed items of each report.
#include "common/BancoTeste.h"
#include "common/ComandosBanco.h"
#include "common/TextoInteiro.h"
#include "data/Conexao.h"
#include "platform/report/MedidorTexto.h"
#include "reports/Anexo_EXTRA.h"
#include "reports/Tabelas.h"
#include "reports/UBancos.h"
#include "reports/UExtrato.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vivez;
using teste::executa;

namespace {

// Parses text with "." as the decimal separator and dereferences the result directly; every
// literal passed here is a valid amount.
Dinheiro d(const char* texto) { return *Dinheiro::DeTexto(QString::fromLatin1(texto)); }

// ---- pure rules --------------------------------------------------------------

struct CasoEndereco {
    const char *ender, *compl_, *cidade, *uf, *cep, *esperado;
};

TEST(TabelaI, AddressJoinsOnlyTheFilledParts)
{
    // Empty parts drop together with their " - " separator, city and UF join with "/", and a
    // complement of blanks counts as empty.
    const CasoEndereco casos[] = {
        {"RUA A, 10", "", "RECIFE", "PE", "", "RUA A, 10 - RECIFE/PE"},
        {"RUA A, 10", "SALA 2", "RECIFE", "PE", "50000-000", "RUA A, 10 - SALA 2 - RECIFE/PE - 50000-000"},
        {"RUA B", "  ", "", "", "", "RUA B"},
    };
    for (const CasoEndereco& c : casos)
        EXPECT_EQ(TabelaI::endereco(QString::fromUtf8(c.ender), QString::fromUtf8(c.compl_), QString::fromUtf8(c.cidade),
                                    QString::fromUtf8(c.uf), QString::fromUtf8(c.cep)),
                  QString::fromUtf8(c.esperado));
}

TEST(TabelaI, BiddingTextAndPeriod)
{
    // DISPENSA gives "não há" whatever the number. An empty modality still keeps the blank before
    // the number, giving " 0012013".
    EXPECT_EQ(TabelaI::licitacao(QStringLiteral("DISPENSA"), QStringLiteral("0012013")), QStringLiteral("não há"));
    EXPECT_EQ(TabelaI::licitacao(QString(), QStringLiteral("0012013")), QStringLiteral(" 0012013"));
    EXPECT_EQ(TabelaI::licitacao(QStringLiteral("PREGAO"), QStringLiteral("7")), QStringLiteral("PREGAO 7"));
    // The period ends on the month's last day, leap February included.
    EXPECT_EQ(FimPeriodoRegional(2, 2012), QDate(2012, 2, 29));
    EXPECT_EQ(FimPeriodoRegional(2, 2013), QDate(2013, 2, 28));
    EXPECT_EQ(MesRefRegional(3, 2013), QStringLiteral("03/2013"));
}

// ---- on a small database -------------------------------------------------------

class Regionais : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets its own accounting database, with one client row for the year 2013.
        con.setDatabaseName(BancoTeste::conexao(banco.caminhoContabil()));
        executa(con, {"INSERT INTO CADCLI (EMPRESA, CLNT1, MEXER) VALUES (1, 'PREFEITURA TESTE', 2013)"});
    }
    BancoTeste banco;
    Conexao con{QStringLiteral("regionais")};
};

void fornecedoresEEmpenhos(Conexao& con)
{
    // Table two is expected to find, through March, ALFA's numbers 40, 12 and 15 committing 100 +
    // 50 + 30 = 180. Of this, 100 + 30 = 130 was liquidated by then and 60 paid; number 15's
    // payment falls in April. Number 99 is element 51 and number 98 is dated April, so both stay
    // out.
    executa(con, {
        "INSERT INTO DESFOR (CODIF, NOME, INSMF, CEPCI, UF, ENDER, COMPL, CEP) VALUES "
        "(1, 'ALFA LTDA', '11.111.111/0001-11', 'RECIFE', 'PE', 'RUA A, 10', NULL, NULL)",
        "INSERT INTO DESFOR (CODIF, NOME, INSMF, CEPCI, UF, ENDER, COMPL, CEP) VALUES "
        "(2, 'BETA SA', '22.222.222/0001-22', 'OLINDA', 'PE', 'AV B', 'LOJA 1', '53000-000')",
        "INSERT INTO DESDIS (FICHA, EXTRA) VALUES (1, 'N')",
        // ALFA: 40 liquidated and partly paid, 12 only committed, 15 liquidated and paid after the end.
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, DTLIQ, VAPAG, DTPAG, SUBEM, ELEMENTO, LICIT, PROCLIC) "
        "VALUES (1, 40, 1, 1, '2013-03-01', 100, '2013-03-10', 60, '2013-03-15', 0, '39', 'PREGAO', '0012013')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, VAPAG, SUBEM, ELEMENTO, LICIT) "
        "VALUES (2, 12, 1, 1, '2013-01-10', 50, 0, 0, '30', 'DISPENSA')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, DTLIQ, VAPAG, DTPAG, SUBEM, ELEMENTO, LICIT) "
        "VALUES (3, 15, 1, 1, '2013-02-01', 30, '2013-02-01', 30, '2013-04-05', 0, '39', 'DISPENSA')",
        // Out: an element outside 3 and a commitment after the end.
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, VAPAG, SUBEM, ELEMENTO) "
        "VALUES (4, 99, 1, 1, '2013-03-01', 500, 0, 0, '51')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, VAPAG, SUBEM, ELEMENTO) "
        "VALUES (5, 98, 1, 2, '2013-04-01', 700, 0, 0, '39')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, VAPAG, SUBEM, ELEMENTO, LICIT, PROCLIC) "
        "VALUES (6, 7, 1, 2, '2013-03-20', 10, 0, 0, '33', 'CONVITE', '0022013')",
    });
}

TEST_F(Regionais, TableOneListsEachSupplierAndBiddingOnce)
{
    fornecedoresEEmpenhos(con);
    const QList<LinhaTabelaI> t = TabelaI::calcula(&con, FimPeriodoRegional(3, 2013));
    // Three rows: ALFA under PREGAO 0012013, ALFA's two DISPENSA commitments merged into one "não
    // há" row, and BETA under CONVITE.
    ASSERT_EQ(t.size(), 3);
    QStringList linhas;
    for (const LinhaTabelaI& l : t)
        linhas << l.nome + QLatin1Char('|') + l.endereco + QLatin1Char('|') + l.licitacao;
    // Sorted so the check does not depend on the order calcula returns.
    linhas.sort();
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("ALFA LTDA|RUA A, 10 - RECIFE/PE|PREGAO 0012013"),
                                   QStringLiteral("ALFA LTDA|RUA A, 10 - RECIFE/PE|não há"),
                                   QStringLiteral("BETA SA|AV B - LOJA 1 - OLINDA/PE - 53000-000|CONVITE 0022013")}));
    auto r = CriaRelatorioTabelaI(t);
    const Documento doc = r->prepara();
    // The report places one dbNOME item per row.
    EXPECT_EQ(doc.textos(QStringLiteral("dbNOME")).size(), 3);
}

TEST_F(Regionais, TableTwoSumsBySupplierWithTheWholeListOfNumbers)
{
    fornecedoresEEmpenhos(con);
    const QList<LinhaTabelaII> t = TabelaII::calcula(&con, FimPeriodoRegional(3, 2013));
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(t[0].nome, QStringLiteral("ALFA LTDA"));
    // Numbers ascending, joined by ", ".
    EXPECT_EQ(t[0].lista, QStringLiteral("12, 15, 40"));
    EXPECT_EQ(t[0].empenhado, d("50"));   // 180 committed - 130 liquidated
    EXPECT_EQ(t[0].liquidado, d("70"));   // 130 liquidated - 60 paid
    EXPECT_EQ(t[0].pago, d("60"));
    EXPECT_EQ(t[1].lista, QStringLiteral("7"));
    EXPECT_EQ(t[1].empenhado, d("10"));

    auto r = CriaRelatorioTabelaII(t);
    const Documento doc = r->prepara();
    // Printed with a comma as the decimal separator and two places.
    EXPECT_EQ(doc.textos(QStringLiteral("dbEMPENHADO")), (QStringList{QStringLiteral("50,00"), QStringLiteral("10,00")}));
    EXPECT_EQ(doc.textos(QStringLiteral("dbLIQUIDADO")).first(), QStringLiteral("70,00"));
}

TEST_F(Regionais, TableTwoNeverCutsTheListShort)
{
    // 120 commitments of 1 each, numbered 1001 to 1120. The list is 120 * 4 digits + 119 * 2
    // separator characters = 718 characters, far beyond 256.
    executa(con, {"INSERT INTO DESFOR (CODIF, NOME) VALUES (1, 'ALFA LTDA')"});
    QStringList comandos, esperado;
    for (int i = 1; i <= 120; ++i) {
        comandos << QStringLiteral("INSERT INTO DESPES (PKEMP, NEMPG, CODIF, DATAE, VADEM, VAPAG, SUBEM, ELEMENTO) "
                                   "VALUES (%1, %2, 1, '2013-01-05', 1, 0, 0, '39')")
                        .arg(i)
                        .arg(1000 + i);
        esperado << QString::number(1000 + i);
    }
    executa(con, comandos);
    // All 120 are dated 5 January, so the January period takes every one.
    const QList<LinhaTabelaII> t = TabelaII::calcula(&con, FimPeriodoRegional(1, 2013));
    ASSERT_EQ(t.size(), 1);
    EXPECT_GT(t[0].lista.size(), 256);
    EXPECT_EQ(t[0].lista, esperado.join(QStringLiteral(", ")));
    EXPECT_EQ(t[0].empenhado, d("120"));
}

TEST(TabelaIII, ListIsCreatedEmptyThenKeptAtTheGivenPath)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(TabelaIII::nomeArquivo());
    ClientDataSet cds;
    // Opening a path with no file creates an empty file there with six fields.
    TabelaIII::abre(cds, arquivo);
    EXPECT_TRUE(QFile::exists(arquivo));
    EXPECT_EQ(cds.RecordCount(), 0);
    EXPECT_EQ(cds.FieldCount(), 6);
    const char* const processos[] = {"020/2013", "001/2013"};
    // "020/2013" is appended before "001/2013", yet "001/2013" is read back first, so reopening
    // does not keep the append order.
    for (const char* p : processos) {
        cds.Append();
        cds.FieldByName(QStringLiteral("PROCESSO")).SetAsString(QLatin1String(p));
        cds.FieldByName(QStringLiteral("MODALIDADE")).SetAsString(QStringLiteral("PREGÃO"));
        cds.FieldByName(QStringLiteral("PARTICIPANTES")).SetAsString(QStringLiteral("ALFA LTDA\nBETA SA"));
        cds.FieldByName(QStringLiteral("VENCEDORA")).SetAsString(QStringLiteral("ALFA LTDA"));
        cds.FieldByName(QStringLiteral("INICIAL")).SetAsCurrency(d("1234.56"));
        cds.FieldByName(QStringLiteral("ADITIVOS")).SetAsCurrency(d("0.10"));
        cds.Post();
    }
    TabelaIII::salva(cds, arquivo);

    ClientDataSet outro;
    TabelaIII::abre(outro, arquivo);
    ASSERT_EQ(outro.RecordCount(), 2);
    outro.First();
    EXPECT_EQ(outro.FieldByName(QStringLiteral("PROCESSO")).AsString().trimmed(), QStringLiteral("001/2013"));
    EXPECT_EQ(outro.FieldByName(QStringLiteral("INICIAL")).AsDinheiro(), d("1234.56"));
    auto r = CriaRelatorioTabelaIII(outro);
    const Documento doc = r->prepara();
    // Both records print 1.234,56, with a dot between thousands.
    EXPECT_EQ(doc.textos(QStringLiteral("dbINICIAL")), (QStringList{QStringLiteral("1.234,56"), QStringLiteral("1.234,56")}));
    EXPECT_EQ(doc.textos(QStringLiteral("dbADITIVOS")).first(), QStringLiteral("0,10"));
    EXPECT_EQ(doc.textos(QStringLiteral("dbPARTICIPANTES")).size(), 4);   // two lines a process
}

// ---- regional annex of commitments ---------------------------------------------

void empenhosDeJaneiro(Conexao& con)
{
    // PKEMP 10 falls on 1 January. PKEMP 11 is on ficha 1, which has EXTRA 'N'. The test below
    // finds PKEMP 12 (ficha 2, BALCO 321100) among carried-over commitments. It finds PKEMP 13
    // (ficha 3, BALCO 211000) among extra-budgetary ones.
    executa(con, {
        "INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (1, 'ALFA LTDA', '111')",
        "INSERT INTO DESDIS (FICHA, EXTRA, BALCO, PODER, ORGAO, UNIDADE, FUNCAO) VALUES (1, 'N', NULL, 2, '02', '001', '04')",
        "INSERT INTO DESDIS (FICHA, EXTRA, BALCO) VALUES (2, 'S', '321100')",
        "INSERT INTO DESDIS (FICHA, EXTRA, BALCO) VALUES (3, 'S', '211000')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, VAPAG, SUBEM, TPEM) "
        "VALUES (10, 1, 1, 1, '2013-01-01', 999, 0, 0, 'OR')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, DTLIQ, VAPAG, DTPAG, SUBEM, TPEM, PRODU) "
        "VALUES (11, 2, 1, 1, '2013-01-05', 100, '2013-01-10', 40, '2013-01-20', 0, 'OR', 'MATERIAL DE EXPEDIENTE')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, VAPAG, SUBEM, TPEM) "
        "VALUES (12, 3, 2, 1, '2013-01-07', 70, 0, 0, 'OR')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, VAPAG, SUBEM, TPEM) "
        "VALUES (13, 4, 3, 1, '2013-01-08', 20, 0, 0, 'OR')",
    });
}

TEST_F(Regionais, AnnexOfCommitmentsForJanuaryStartsOnTheSecond)
{
    empenhosDeJaneiro(con);
    // PKEMP 11 becomes three rows, emission, liquidation and payment, each holding one amount in
    // v, l or p.
    const QList<LinhaAnexoExtra> t = AnexoExtra::calcula(&con, 1, 2013, TipoEmpenhoExtra::Orcamentario);
    ASSERT_EQ(t.size(), 3);   // the commitment of 1 January is left out
    EXPECT_EQ(t[0].datae, QDate(2013, 1, 5));
    EXPECT_EQ(t[0].v, d("100"));
    EXPECT_EQ(t[1].l, d("100"));
    EXPECT_EQ(t[2].p, d("40"));
    EXPECT_EQ(t[0].nome, QStringLiteral("ALFA LTDA"));
    EXPECT_EQ(t[0].funcao, QStringLiteral("04"));
    EXPECT_EQ(t[0].produ, QStringLiteral("MATERIAL DE EXPEDIENTE"));

    auto r = CriaRelatorioAnexoExtra(t);
    const Documento doc = r->prepara();
    // Each date column shows the date only where its amount is not zero.
    EXPECT_EQ(doc.textos(QStringLiteral("dbEMISSAO")), (QStringList{QStringLiteral("05/01/2013"), QString(), QString()}));
    EXPECT_EQ(doc.textos(QStringLiteral("dbLIQUIDACAO")), (QStringList{QString(), QStringLiteral("10/01/2013"), QString()}));
    // The totals leave out the 999 committed on 1 January.
    EXPECT_EQ(doc.textos(QStringLiteral("TotV")), QStringList{QStringLiteral("100,00")});
    EXPECT_EQ(doc.textos(QStringLiteral("TotP")), QStringList{QStringLiteral("40,00")});

    const QList<LinhaAnexoExtra> restos = AnexoExtra::calcula(&con, 1, 2013, TipoEmpenhoExtra::RestosAPagar);
    ASSERT_EQ(restos.size(), 1);
    EXPECT_EQ(restos[0].pkemp, 12);
    const QList<LinhaAnexoExtra> extra = AnexoExtra::calcula(&con, 1, 2013, TipoEmpenhoExtra::ExtraOrcamentario);
    ASSERT_EQ(extra.size(), 1);
    EXPECT_EQ(extra[0].pkemp, 13);
}

TEST(AnexoExtra, EachColumnHeadFitsItsColumnBeforeTheNext)
{
    LinhaAnexoExtra l;
    l.nempg = QStringLiteral("1");
    // A single row with only the number set is enough to place every column head.
    const Documento doc = CriaRelatorioAnexoExtra({l})->prepara();
    // The heads left to right, as the layout places them under their groups.
    const char* const cabecas[] = {"NEMPG", "NUMSUB",   "TPEM",     "EMISSAO",  "LIQUIDACAO", "PAGTO",    "INSMF",
                                   "NOME",  "PODER",    "ORGAO",    "FUNCAO",   "SUBFUNCAO",  "PROGRAMA", "PROJATIV",
                                   "ELEMENTO", "DESDOBRO", "FONTE", "V",        "L",          "P"};
    // Each head's text, measured in its own font, must fit its area. Each head must also start at
    // or after the right edge of the one before, so the order of cabecas matters.
    MedidorTexto& med = MedidorTexto::instancia();
    double fimAnterior = 0;
    QString anterior;
    for (const char* c : cabecas) {
        const QString nome = QStringLiteral("lbl") + QLatin1String(c);
        const std::vector<Achado> a = doc.procura(nome);
        ASSERT_EQ(a.size(), 1u) << c;
        const ItemColocado& i = *a[0].item;
        // "FUNÇ" in bold ran into "SUB" and printed as "FUNÇSUB".
        EXPECT_LE(med.largura(i.fonte, i.texto), i.area.width()) << c << " " << i.texto.toStdString();
        EXPECT_LE(fimAnterior, i.area.left()) << anterior.toStdString() << " runs into " << c;
        fimAnterior = i.area.right();
        anterior = nome;
    }
    // The function head is printed abbreviated and the subfunction head reduced to "SUB".
    EXPECT_EQ(doc.textos(QStringLiteral("lblFUNCAO")), QStringList{QStringLiteral("FUNÇ")});
    EXPECT_EQ(doc.textos(QStringLiteral("lblSUBFUNCAO")), QStringList{QStringLiteral("SUB")});
}

// ---- every value whole ------------------------------------------------------------

// A text of exactly `n` characters: `base` (words and blanks) repeated.
QString cheio(const char* base, int n)
{
    // Repeats base until at least n characters, then cuts to exactly n.
    QString r;
    while (r.size() < n)
        r += QString::fromUtf8(base);
    r.truncate(n);
    // A text cut on a blank gets 'X' as its last character, so the value never ends in a blank.
    // For example, base "AB " with n = 3 gives "ABX".
    if (r.endsWith(QLatin1Char(' ')))
        r[n - 1] = QLatin1Char('X');
    return r;
}

// The client record at the lengths of its columns.
ClienteRelatorio clienteCheio()
{
    ClienteRelatorio c;
    // 80 characters; the names and posts below take 60 each.
    c.nome = cheio("PREFEITURA MUNICIPAL DE SÃO JOSÉ DA COROA GRANDE ", 80);   // CLNT1
    c.ano = 2013;
    const char* nomes[] = {"MARIA DO SOCORRO WANDERLEY CAVALCANTI DE ALBUQUERQUE ",
                           "JOSÉ EMMANUEL MONTENEGRO WANDERLEY DE MENEZES ",
                           "ANTÔNIA WILMA MAGALHÃES DE MELO MOURA ",
                           "CONTADORA RESPONSÁVEL CRC-PE 012345/O-6 ",
                           "PREFEITO MUNICIPAL DE SÃO JOSÉ DA COROA GRANDE ",
                           "SECRETÁRIA MUNICIPAL DE FINANÇAS E ADMINISTRAÇÃO "};
    c.nome1 = cheio(nomes[0], 60);   // CONN ...
    c.nome2 = cheio(nomes[1], 60);
    c.nome3 = cheio(nomes[2], 60);
    c.cargo1 = cheio(nomes[3], 60);
    c.cargo2 = cheio(nomes[4], 60);
    c.cargo3 = cheio(nomes[5], 60);
    return c;
}

// Supplier names at the length of DESFOR.NOME.
QString fornecedorCheio() { return cheio("CONSTRUTORA E INCORPORADORA MONTE BRANCO WANDERLEY LTDA - EPP ", 100); }

// Amounts in the hundreds of millions, positive and negative.
const char* const ValoresCheios[] = {"999999999.99", "-999999999.99", "-987654321.09", "888888888.88"};

// Builds, at their longest values, the four regional reports in menu order: tables I, II and III
// and the annex. Each report gets the full client header.
std::vector<Documento> regionaisCheios()
{
    const ClienteRelatorio cli = clienteCheio();
    const QString mesRef = MesRefRegional(12, 2013);
    std::vector<Documento> docs;

    QList<LinhaTabelaI> t1;
    // The second row uses DISPENSA with no number, the "não há" case.
    t1 << LinhaTabelaI{fornecedorCheio(),
                       TabelaI::endereco(cheio("AVENIDA GOVERNADOR AGAMENON MAGALHÃES ", 30),
                                         cheio("EDIFÍCIO EMPRESARIAL WANDERLEY ", 20),
                                         cheio("SÃO JOSÉ DA COROA GRANDE ", 30), QStringLiteral("PE"),
                                         QStringLiteral("55565-000")),
                       QStringLiteral("12.345.678/0001-90"),
                       TabelaI::licitacao(cheio("TOMADA DE PREÇOS PARA OBRAS E SERVIÇOS DE ENGENHARIA ", 40),
                                          QStringLiteral("0122013"))}
       << LinhaTabelaI{fornecedorCheio(), QStringLiteral("RUA A"), QStringLiteral("123.456.789-01"),
                       TabelaI::licitacao(QStringLiteral("DISPENSA"), QString())};
    auto r1 = CriaRelatorioTabelaI(t1);
    PreencheCabecalho(*r1, cli, mesRef);
    docs.push_back(r1->prepara());

    QList<LinhaTabelaII> t2;
    QStringList numeros;
    // Sixty seven-digit numbers, 2013000 + 37i. Joined, they make 60 * 7 + 59 * 2 = 538
    // characters.
    for (int i = 0; i < 60; ++i)
        numeros << QString::number(2013000 + i * 37);
    // The (i+1) % 4 and (i+2) % 4 rotation puts each of the four amounts in every column once. Row
    // 3, for example, gets 888888888.88, 999999999.99 and -999999999.99.
    for (int i = 0; i < 4; ++i) {
        LinhaTabelaII l;
        l.codif = i + 1;
        l.nome = fornecedorCheio();
        l.lista = numeros.join(QStringLiteral(", "));
        l.empenhado = d(ValoresCheios[i]);
        l.liquidado = d(ValoresCheios[(i + 1) % 4]);
        l.pago = d(ValoresCheios[(i + 2) % 4]);
        t2 << l;
    }
    auto r2 = CriaRelatorioTabelaII(t2);
    PreencheCabecalho(*r2, cli, mesRef);
    docs.push_back(r2->prepara());

    ClientDataSet cds;
    TabelaIII::defineCampos(cds);
    cds.CreateDataSet();
    for (int i = 0; i < 4; ++i) {
        cds.Append();
        // Process and modality are filled to 256 characters.
        cds.FieldByName(QStringLiteral("PROCESSO")).SetAsString(cheio("PROCESSO LICITATÓRIO Nº 0123/2013-CPL ", 256));
        cds.FieldByName(QStringLiteral("MODALIDADE")).SetAsString(cheio("CONCORRÊNCIA PÚBLICA INTERNACIONAL ", 256));
        cds.FieldByName(QStringLiteral("PARTICIPANTES")).SetAsString(fornecedorCheio() + QLatin1Char('\n') + fornecedorCheio());
        cds.FieldByName(QStringLiteral("VENCEDORA")).SetAsString(fornecedorCheio());
        cds.FieldByName(QStringLiteral("INICIAL")).SetAsCurrency(d(ValoresCheios[i]));
        cds.FieldByName(QStringLiteral("ADITIVOS")).SetAsCurrency(d(ValoresCheios[(i + 1) % 4]));
        cds.Post();
    }
    auto r3 = CriaRelatorioTabelaIII(cds);
    PreencheCabecalho(*r3, cli, mesRef);
    docs.push_back(r3->prepara());

    QList<LinhaAnexoExtra> ta;
    for (int i = 0; i < 4; ++i) {
        LinhaAnexoExtra l;
        l.pkemp = i + 1;
        l.nempg = QStringLiteral("20139999");
        l.numsub = 9999;
        l.datae = QDate(2013, 12, 28);
        l.v = d(ValoresCheios[i]);
        l.l = d(ValoresCheios[(i + 1) % 4]);
        l.p = d(ValoresCheios[(i + 2) % 4]);
        l.tpem = QStringLiteral("GL");
        l.insmf = QStringLiteral("12.345.678/0001-90");
        l.nome = fornecedorCheio();
        l.poder = QStringLiteral("10");
        l.orgao = QStringLiteral("22");
        l.unidade = QStringLiteral("888");
        l.funcao = QStringLiteral("28");
        l.subfuncao = QStringLiteral("846");
        l.programa = QStringLiteral("0088");
        l.projativ = QStringLiteral("208888");
        l.elemento = QStringLiteral("88");
        l.desdobro = QStringLiteral("888");
        l.vingrupo = QStringLiteral("888");
        l.vincodigo = QStringLiteral("888");
        l.produ = cheio("AQUISIÇÃO DE MATERIAL DE CONSUMO PARA MANUTENÇÃO DAS ESCOLAS MUNICIPAIS ", 180);
        ta << l;
    }
    auto ra = CriaRelatorioAnexoExtra(ta);
    // The annex takes its own header filler, with the month written out.
    PreencheAnexoExtra(*ra, cli, QStringLiteral("12 - Dezembro"));
    docs.push_back(ra->prepara());
    return docs;
}

TEST(RegionaisInteiros, EveryReportOfTheMenuPrintsEveryValueWhole)
{
    const std::vector<Documento> docs = regionaisCheios();
    ASSERT_EQ(docs.size(), 4u);
    for (const Documento& doc : docs)
        EXPECT_TRUE(teste::TudoInteiro(doc));
}

// ---- bank statement ----------------------------------------------------------

void contasEMovimento(Conexao& con)
{
    // Account 1001 opens at 1000, and the 200 credit of 20 February lifts March's opening balance
    // to 1200. Its March movements take it to 1150 (OP 12), 1450 (OC 7) and 1440 (discount of 10).
    // Account 1002 gets 80 by transfer 3 and cash account 9999 gets 5. Accounts 1003 and 1004 have
    // no movement.
    executa(con, {
        "INSERT INTO BANCOS (BANCO, SIGLA, NOME) VALUES ('001', 'BB', 'BANCO DO BRASIL')",
        "INSERT INTO BANCOS (BANCO, SIGLA, NOME) VALUES ('104', 'CEF', 'CAIXA ECONOMICA')",
        "INSERT INTO DESCON (CONTA, BANCO, AGENCIA, RECUR, BALCO, TIPO, SALDOINICIAL) "
        "VALUES ('1001', '001', '1234-5', 'FPM', '111201', 'FM', 1000)",
        "INSERT INTO DESCON (CONTA, BANCO, AGENCIA, RECUR, BALCO, TIPO, SALDOINICIAL) "
        "VALUES ('1002', '104', '0099', 'ICMS', '111202', 'FO', 0)",
        "INSERT INTO DESCON (CONTA, BANCO, RECUR, BALCO, TIPO, SALDOINICIAL) VALUES ('1003', '001', 'IPTU', '111203', 'FM', 0)",
        "INSERT INTO DESCON (CONTA, BANCO, RECUR, BALCO, TIPO, SALDOINICIAL) VALUES ('1004', '001', 'IRRF', '111204', 'EF', 0)",
        "INSERT INTO DESCON (CONTA, RECUR, BALCO, TIPO, SALDOINICIAL) VALUES ('9999', 'CAIXA', '311101', 'EI', 0)",
        "INSERT INTO ORDCAI (ID, CONTA, DTLAN, DEBIT, CREDI) VALUES (1, '1001', '2013-02-20', 0, 200)",
        "INSERT INTO ORDCAI (ID, CONTA, DTLAN, DEBIT, CREDI, CHEQN, ORDPG, HISTO) "
        "VALUES (2, '1001', '2013-03-05', 50, 0, '000123', 12, 'PAGAMENTO')",
        "INSERT INTO ORDCAI (ID, CONTA, DTLAN, DEBIT, CREDI, ORDCRE) VALUES (3, '1001', '2013-03-06', 0, 300, 7)",
        "INSERT INTO ORDCAI (ID, CONTA, DTLAN, DEBIT, CREDI, DESCONTO) VALUES (4, '1001', '2013-03-07', 10, 0, 'S')",
        "INSERT INTO ORDCAI (ID, CONTA, DTLAN, DEBIT, CREDI, NTRANSF) VALUES (5, '1002', '2013-03-10', 0, 80, 3)",
        "INSERT INTO ORDCAI (ID, CONTA, DTLAN, DEBIT, CREDI) VALUES (6, '9999', '2013-03-11', 0, 5)",
    });
}

QStringList resumo(const QList<LinhaExtrato>& t)
{
    QStringList r;
    // Each line is the account, then the order kind and zero-padded number ("OP 00012"), the
    // opening balance and the running balance.
    for (const LinhaExtrato& l : t)
        r << QStringLiteral("%1 %2 %3 %4").arg(l.conta, Extrato::ordem(l), TextoValor(l.saldoa), TextoValor(l.saldo));
    return r;
}

TEST_F(Regionais, StatementRunsTheBalanceFromTheOpeningOne)
{
    contasEMovimento(con);
    FiltroExtrato f;
    f.inicio = QDate(2013, 3, 1);
    f.fim = QDate(2013, 3, 31);
    // The discount row has no order, so its kind and number leave only blanks between account and
    // balances.
    EXPECT_EQ(resumo(Extrato::calcula(&con, f)),
              (QStringList{QStringLiteral("1001 OP 00012 1.200,00 1.150,00"), QStringLiteral("1001 OC 00007 1.200,00 1.450,00"),
                           QStringLiteral("1001  1.200,00 1.440,00"), QStringLiteral("1002 TR 00003 0,00 80,00"),
                           QStringLiteral("9999  0,00 5,00")}));

    // Without cash, account 9999's row goes. Without discounts, the 10 debit goes and 1001 stays
    // at 1450.
    f.semCaixa = true;
    f.semDescontos = true;
    const QList<LinhaExtrato> t = Extrato::calcula(&con, f);
    EXPECT_EQ(resumo(t), (QStringList{QStringLiteral("1001 OP 00012 1.200,00 1.150,00"),
                                      QStringLiteral("1001 OC 00007 1.200,00 1.450,00"),
                                      QStringLiteral("1002 TR 00003 0,00 80,00")}));
    EXPECT_EQ(t[0].agencia, QStringLiteral("1234-5"));
    EXPECT_EQ(t[0].banconome, QStringLiteral("BANCO DO BRASIL"));

    auto r = CriaRelatorioExtrato(t, true);
    const Documento doc = r->prepara();
    // One current balance and one credit total per account, then the general totals: debit 50,
    // credit 300 + 80 = 380.
    EXPECT_EQ(doc.textos(QStringLiteral("SaldoAtual")), (QStringList{QStringLiteral("1.450,00"), QStringLiteral("80,00")}));
    EXPECT_EQ(doc.textos(QStringLiteral("TotCredit")), (QStringList{QStringLiteral("300,00"), QStringLiteral("80,00")}));
    EXPECT_EQ(doc.textos(QStringLiteral("TotGeralDebit")), QStringList{QStringLiteral("50,00")});
    EXPECT_EQ(doc.textos(QStringLiteral("TotGeralCredit")), QStringList{QStringLiteral("380,00")});
    // The first movement's number is printed zero-padded to five digits.
    EXPECT_EQ(doc.textos(QStringLiteral("dbNLANC")).first(), QStringLiteral("00002"));
    EXPECT_EQ(doc.totalPaginas(), 2);   // a page per account
}

TEST_F(Regionais, StatementFiltersAreBoundValues)
{
    contasEMovimento(con);
    FiltroExtrato f;
    f.inicio = QDate(2013, 3, 1);
    f.fim = QDate(2013, 3, 31);
    // Bank 104 holds only account 1002.
    f.banco = QStringLiteral("104");
    EXPECT_EQ(resumo(Extrato::calcula(&con, f)), QStringList{QStringLiteral("1002 TR 00003 0,00 80,00")});
    f.banco.clear();
    f.conta = QStringLiteral("1002");
    EXPECT_EQ(Extrato::calcula(&con, f).size(), 1);
    // The quoted text is compared as an account number and matches nothing.
    f.conta = QStringLiteral("' OR ''='");
    EXPECT_TRUE(Extrato::calcula(&con, f).isEmpty());
    f.conta = QStringLiteral("1001");
    f.inicio = QDate(2013, 4, 1);
    f.fim = QDate(2013, 4, 30);
    // April has no movement, so not even the opening balance gives a row.
    EXPECT_TRUE(Extrato::calcula(&con, f).isEmpty());   // no movement in the period
}

TEST_F(Regionais, AccountSearchByKindAndResourceOrderedByResource)
{
    contasEMovimento(con);
    PesquisaConta p;
    // ICMS and IPTU match "I" while FPM does not. IRRF is left out by its kind EF. The order by
    // resource puts ICMS before IPTU.
    p.tipos = {QStringLiteral("FM"), QStringLiteral("FO")};
    p.recur = QStringLiteral("I");
    ClientDataSet cds;
    PesquisaContas(&con, p, cds);
    QStringList contas;
    for (cds.First(); !cds.Eof(); cds.Next())
        contas << cds.FieldByName(QStringLiteral("CONTA")).AsString();
    EXPECT_EQ(contas, (QStringList{QStringLiteral("1002"), QStringLiteral("1003")}));   // ICMS, IPTU

    p = PesquisaConta();
    // The same data set is reused; after this search it holds no rows at all, not the previous
    // ones.
    p.banco = QStringLiteral("'--");
    PesquisaContas(&con, p, cds);
    EXPECT_TRUE(cds.IsEmpty());
}

} // namespace

namespace {

// Every column of the statement at the longest value its field can hold.
TEST(ExtratoInteiro, TheLongestValuesOfEveryColumnPrintWhole)
{
    QList<LinhaExtrato> linhas;
    for (int tipo = 0; tipo < 3; ++tipo) {
        LinhaExtrato l;
        // 2147483647 is the largest 32-bit int, as wide as the entry number can get.
        l.nlanc = 2147483647;
        l.conta = QStringLiteral("999999999999");
        l.cheqn = QStringLiteral("999999");
        l.data = QDate(2013, 12, 28);
        l.histo = QStringLiteral("PAGAMENTO REFERENTE A NOTA FISCAL 000123456 MANUT");
        (tipo == 0 ? l.ordpg : tipo == 1 ? l.ntransf : l.ordcre) = 2147483647;
        // The same negative amount of fourteen digits fills debit, credit and both balances.
        l.debit = Dinheiro::DeTexto(QStringLiteral("-999999999999.99")).value();
        l.credit = l.debit;
        l.saldo = l.debit;
        l.saldoa = l.debit;
        l.banco = QStringLiteral("999");
        l.banconome = QStringLiteral("BANCO DO NORDESTE DO BRASIL S.A. AGENCIA CENTRAL RE");
        l.agencia = QStringLiteral("99999-");
        l.titco = QStringLiteral("CONTA MOVIMENTO DO FUNDO MUNICIPAL DE SAUDE RECURSO");
        linhas << l;
    }
    EXPECT_TRUE(teste::TudoInteiro(CriaRelatorioExtrato(linhas, true)->prepara()));
}

} // namespace
