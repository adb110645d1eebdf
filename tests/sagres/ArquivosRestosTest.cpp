// Files 24 to 28 (carried-over payables) on a small accounting database:
// whole records computed by hand, under a comma and under a full stop as
// decimal separator.
#include "ArquivosSagresTeste.h"
#include "common/ComandosBanco.h"
#include "sagres/ArquivosRestos.h"


using namespace vivez;
using teste::esp;

namespace {

// Six zeros that open and close every expected record in this file, and that fill some zero-valued
// fields in between.
const QString Z6 = QStringLiteral("000000");

// An amount with two decimals, zeros on the left to 16 characters; a comma
// stays, a full stop is taken out.
QString valor(const char* v, QChar separador)
{
    // Example: "250.50" with a comma becomes "250,50", six characters, so ten zeros are added in
    // front to give "0000000000250,50". With a full stop it becomes "25050", an amount in
    // hundredths, padded with eleven zeros.
    QString t = QString::fromLatin1(v);
    t = separador == QLatin1Char(',') ? t.replace('.', ',') : t.remove('.');
    return QString(16 - t.size(), QLatin1Char('0')) + t;
}

using teste::executa;

// The commitment history is stored with accented letters. inscrito100 expects it as "AQUISICAO
// ...", so the generator is expected to strip the accents.
const char* const Historico100 = "AQUISIÇÃO DE MATERIAL DE CONSUMO PARA AS ESCOLAS DA REDE MUNICIPAL DE ENSINO";

// Loads one shared fixture with a single executa call. Every test that checks records first calls
// this on an empty database, so the expected strings below depend on each of these rows.
void carregaRestos(Conexao& db)
{
    // Payments 503 (April), 504 (commitment 105), 507 (value 0), 508 (commitment 104) and 509
    // (account NOPE, absent from DESCON) each differ from the kept payments 500, 501, 502 and 506
    // in one way, and none of them reaches files 26 or 27. Receipts 606 (February), 607 and 608
    // likewise stay out of file 28.
    executa(db, {
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (1, 'PREFEITURA', '1', 2)",
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (2, 'CÂMARA', '2', 150)",
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (3, 'FUNDO', '3', NULL)",

        "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE) VALUES ('001', '001', 'PRÓPRIOS', '13')",
        "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE) VALUES ('002', '002', 'SEM CÓDIGO', NULL)",
        "INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('2001', 'MANUTENÇÃO DO ENSINO', '2')",

        // Allocations of carried-over payables (3211...) of entities 1, 2 and
        // 3 (outside the filter), and a budget allocation.
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, VINGRUPO, VINCODIGO, EXTRA, BALCO) VALUES (10, 1, '02001', '001', '001', 'S', '321120000')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, VINGRUPO, VINCODIGO, EXTRA, BALCO) VALUES (11, 2, '02002', '002', '002', 'S', '321110000')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, VINGRUPO, VINCODIGO, EXTRA, BALCO) VALUES (12, 3, '03001', '001', '001', 'S', '321110000')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, VINGRUPO, VINCODIGO, EXTRA, BALCO) VALUES (13, 1, '02001', '001', '001', 'N', '333903000')",

        "INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (1, 'COMERCIAL LTDA', '12.345.678/0001-90')",
        "INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (2, 'SEM DOCUMENTO', NULL)",
        "INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (3, 'JOSÉ DA SILVA', '123.456.789-01')",
        "INSERT INTO TCEPI_AGENTEPOLITICO (CODIGO, CPF, NOME) VALUES (1, '111.222.333-44', 'ORDENADOR')",
        "INSERT INTO TCEPI_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE) VALUES (1, 1, '02001')",

        // 100: liquidated 400.00 of 1,000.00 in 2012, nothing paid.
        QStringLiteral(
            "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, SUBEM, TPEM, LICIT, PROCLIC, PRODU, VINGRUPO, "
            "VINCODIGO, CODLO_ANT, CFPRO_ANT, CATEC_ANT) VALUES (100, 100, 10, 1, '2012-05-10', 1000, 1, 'OR', 'CONVITE', "
            "'12/13', '%1', '001', '001', '02001', '04.122.0001.2001', '3.3.90.30.01')").arg(QString::fromUtf8(Historico100)),
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, VAPAG) VALUES (100, 1, '2012-06-01', 400, 0)",
        // 101: not liquidated; a link without court code, an unknown action,
        // a classification without creditor, a short history.
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, SUBEM, TPEM, LICIT, PROCLIC, PRODU, VINGRUPO, "
        "VINCODIGO, CODLO_ANT, CFPRO_ANT, CATEC_ANT) VALUES (101, 101, 11, 2, '2012-11-20', 250.50, 0, 'EX', 'DISPENSA', "
        "'5', 'SERVIÇO', '002', '002', '02002', '12.361.0010.9999', '3.1.90.11')",
        // 102: a unit beginning with 99, liquidated in full.
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, SUBEM, DTLIQ, TPEM, LICIT, PROCLIC, VINGRUPO, "
        "VINCODIGO, CODLO_ANT) VALUES (102, 102, 10, 3, '2012-12-15', 80, 0, '2012-12-01', 'GL', 'INEXIGIBILIDADE', "
        "'000123/2012', '001', '001', '99001')",
        // 103: paid in 2012; 104: entity 3; 105: not a carried-over allocation.
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, SUBEM, VAPAG, DTPAG, CODLO_ANT, VINGRUPO, VINCODIGO) "
        "VALUES (103, 103, 10, 1, '2012-03-01', 50, 0, 50, '2012-04-01', '02001', '001', '001')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, SUBEM, CODLO_ANT, VINGRUPO, VINCODIGO) "
        "VALUES (104, 104, 12, 1, '2012-03-01', 60, 0, '03001', '001', '001')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, SUBEM, VINGRUPO, VINCODIGO) "
        "VALUES (105, 105, 13, 1, '2012-10-10', 70, 0, '001', '001')",
        // 106: without unit.
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, SUBEM, VINGRUPO, VINCODIGO) "
        "VALUES (106, 106, 10, 1, '2012-08-08', 20, 0, '001', '001')",

        // March: annulments (two alike, one of a commitment that is gone, one
        // in February, one of entity 3, one of a budget commitment).
        "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, CODIF, DATAE, VADEM, PRODU, CODLO_ANT) VALUES "
        "(200, 100, 300, 10, 1, '2013-03-05', -100, 'ANULAÇÃO PARCIAL DO EMPENHO' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'POR SALDO', '02001')",
        "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, CODIF, DATAE, VADEM, PRODU, CODLO_ANT) VALUES "
        "(201, 100, 300, 10, 1, '2013-03-05', -100, 'ANULAÇÃO PARCIAL DO EMPENHO' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'POR SALDO', '02001')",
        "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, CODIF, DATAE, VADEM, PRODU, CODLO_ANT) VALUES "
        "(202, 999, 301, 11, 2, '2013-03-20', -10.50, NULL, '02002')",
        "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, CODIF, DATAE, VADEM, CODLO_ANT) VALUES "
        "(203, 101, 302, 11, 2, '2013-02-28', -5, '02002')",
        "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, CODIF, DATAE, VADEM, CODLO_ANT) VALUES "
        "(204, 104, 303, 12, 1, '2013-03-31', -5, '03001')",
        "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, CODIF, DATAE, VADEM) VALUES "
        "(205, 105, 304, 13, 1, '2013-03-10', -5)",

        // March: payments, on a bank account and on the cash account.
        "INSERT INTO DESCON (CONTA, EMPRESA, BALCO, CLASSPI) VALUES ('12345-6', 1, '111', '2')",
        "INSERT INTO DESCON (CONTA, EMPRESA, BALCO, CLASSPI) VALUES ('CX1', 1, '311101', NULL)",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, CONTA, DTLAN, CHEQN, VALOR) VALUES (500, 100, 100, '12345-6', '2013-03-10', '123456', 300)",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, CONTA, DTLAN, CHEQN, VALOR) VALUES (501, 100, 100, 'CX1', '2013-03-11', 'DESCONTO', 50.25)",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, CONTA, DTLAN, CHEQN, VALOR) VALUES (502, 101, 101, '12345-6', '2013-03-15', '7', 10)",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, CONTA, DTLAN, CHEQN, VALOR) VALUES (503, 100, 100, '12345-6', '2013-04-01', '9', 10)",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, CONTA, DTLAN, CHEQN, VALOR) VALUES (504, 105, 105, '12345-6', '2013-03-12', '9', 5)",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, CONTA, DTLAN, CHEQN, VALOR) VALUES (506, 106, 106, '12345-6', '2013-03-20', '8', 20)",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, CONTA, DTLAN, CHEQN, VALOR) VALUES (507, 100, 100, '12345-6', '2013-03-10', '9', 0)",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, CONTA, DTLAN, CHEQN, VALOR) VALUES (508, 104, 104, '12345-6', '2013-03-10', '9', 5)",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, CONTA, DTLAN, CHEQN, VALOR) VALUES (509, 100, 100, 'NOPE', '2013-03-10', '9', 5)",

        // March: withholdings of three kinds.
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE) VALUES (50, 1, '1113.05.00')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE) VALUES (51, 1, '1112.04.31')",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE) VALUES (52, 1, '2188.01.01')",
        "INSERT INTO RECEIT (ID, FICHA, PKEMP, DTLAN, VAREC) VALUES (600, 50, 100, '2013-03-10', 15)",
        "INSERT INTO RECEIT (ID, FICHA, PKEMP, DTLAN, VAREC) VALUES (601, 51, 100, '2013-03-10', 20)",
        "INSERT INTO RECEIT (ID, FICHA, PKEMP, DTLAN, VAREC) VALUES (602, 50, 100, '2013-03-12', 5.25)",
        "INSERT INTO RECEIT (ID, FICHA, PKEMP, DTLAN, VAREC) VALUES (603, 52, 101, '2013-03-15', 7)",
        "INSERT INTO RECEIT (ID, FICHA, PKEMP, DTLAN, VAREC) VALUES (604, 52, 102, '2013-03-15', 8)",
        "INSERT INTO RECEIT (ID, FICHA, PKEMP, DTLAN, VAREC) VALUES (605, 52, 102, '2013-03-16', -8)",
        "INSERT INTO RECEIT (ID, FICHA, PKEMP, DTLAN, VAREC) VALUES (606, 50, 100, '2013-02-10', 99)",
        "INSERT INTO RECEIT (ID, FICHA, PKEMP, DTLAN, VAREC) VALUES (607, 50, 105, '2013-03-10', 3)",
        "INSERT INTO RECEIT (ID, FICHA, PKEMP, DTLAN, VAREC) VALUES (608, 50, 104, '2013-03-10', 4)",
    });
}

// Fixture that runs the five payable files together on the shared ctx. Files 26 and 27 rely on
// being generated in one run for their shared log entries to collapse into one.
class ArquivosRestos : public teste::ArquivosSagresTeste {
protected:
    void gera()
    {
        // A new generator is built on each call, so a test can change ctx between two calls to
        // gera and see the change.
        GeradorSagres g(ctx);
        // Files run in ascending order, 24 to 28.
        for (int n = 24; n <= 28; ++n)
            g.geraArquivo(n);
    }
};

// Parameterised by the decimal separator; the suite is instantiated below with a comma and with a
// full stop.
class ArquivosRestosSeparador : public ArquivosRestos, public ::testing::WithParamInterface<QChar> {};

// Records of file 24 in January.
QString inscrito106(QChar s)
{
    // Commitment 106 has no unit, so its unit, programme and classification fields are zeros and
    // its sub-element is 999. Supplier 1's document "12.345.678/0001-90" keeps only its digits,
    // "12345678000190". Nothing is liquidated, so the remaining amount equals the committed 20.00.
    return Z6 + "2012" + "0000000000" + "00" + "000" + "0000" + "000000" + "0" + Z6 + "0" + "0" + "00" + "00" + "999"
           + "09" + "0000106" + " " + "08082012" + valor("20.00", s) + esp("", 510) + "12345678000190" + "13"
           + valor("0.00", s) + valor("20.00", s) + esp("", 11) + esp("", 9) + "00" + "00000000" + Z6;
}
// The default "001" comes from CATEC_ANT "3.3.90.30.01", whose last part is widened to three
// digits. The "2" after the action code is the TIPO of action 2001. Liquidated is 400.00 from
// DESSUB, so remaining is 1000.00 - 400.00 = 600.00. "11122233344" is the CPF of unit 02001's
// ordenador, digits only.
QString inscrito100(QChar s, const QString& sub = QStringLiteral("001"))
{
    return Z6 + "2012" + "0000002001" + "04" + "122" + "0001" + "002001" + "2" + Z6 + "3" + "3" + "90" + "30" + sub
           + "03" + "0000100" + "1" + "10052012" + valor("1000.00", s)
           + esp("AQUISICAO DE MATERIAL DE CONSUMO PARA AS ESCOLAS DA REDE MUNICIPAL DE ENSINO", 510) + "12345678000190"
           + "13" + valor("400.00", s) + valor("600.00", s) + "11122233344" + "000122013" + "30" + "00000000" + Z6;
}
QString inscrito101(QChar s)
{
    return Z6 + "2012" + "0000002002" + "12" + "361" + "0010" + "009999" + "0" + Z6 + "3" + "1" + "90" + "11" + "999"
           + "06" + "0000101" + "1" + "20112012" + valor("250.50", s) + esp("SERVICO", 510) + "00000000000000" + "  "
           + valor("0.00", s) + valor("250.50", s) + esp("", 11) + esp("", 9) + "11" + "00000000" + Z6;
}
// A unit beginning with 99: the checks are skipped, the creditor document is
// the row's own.
QString inscrito102(QChar s)
{
    // Supplier 3's document "123.456.789-01" keeps its eleven digits and is zero-padded to
    // fourteen, "00012345678901". DTLIQ is set, so liquidated is the whole 80.00 and remaining is
    // 0.00. PROCLIC "000123/2012" is written as "001232012".
    return Z6 + "2012" + "0000099001" + "00" + "000" + "0000" + "000000" + "0" + Z6 + "0" + "0" + "00" + "00" + "999"
           + "08" + "0000102" + "3" + "15122012" + valor("80.00", s) + esp("", 510) + "00012345678901" + "13"
           + valor("80.00", s) + valor("0.00", s) + esp("", 11) + "001232012" + "00" + "00000000" + Z6;
}

} // namespace

TEST_P(ArquivosRestosSeparador, JanuaryWritesThePayablesInscribedAtTheStartOfTheYear)
{
    const QChar s = GetParam();
    // The separator is fixed before any data is loaded or generated, so every amount in the run
    // uses it.
    fixaSeparadorDecimal(s);
    carregaRestos(con);
    preparaMes(1);
    gera();

    // Paid in 2012 (103), of entity 3 (104) or of a budget allocation (105): left out.
    EXPECT_EQ(QStringList({inscrito106(s), inscrito100(s), inscrito101(s), inscrito102(s)}), registros(24));
    // The file is written but marked with errors, because entries were logged for it.
    EXPECT_EQ(EstadoArquivoSagres::ComErros, estado(24));
    // One entry per kind and key: commitment 101 gets only the first of its
    // faults (the link), commitment 102 only its unit.
    EXPECT_EQ(QStringList({
                  "22|RESTOSINSCRITOS|EMPENHO: 106  - ENTIDADE: 1|EMPENHO/ENTIDADE - UNIDADE ORÇAMENTÁRIA INVÁLIDA",
                  "22|RESTOSINSCRITOS||UNIDADE ORÇ. SEM ORDENADOR DE DESPESA",
                  "22|RESTOSINSCRITOS|EMPENHO: 101  - ENTIDADE: 2|RELACIONAMENTO DOS VINCULOS DE APLICAÇÃO NÃO PREENCHIDOS",
                  "22|RESTOSINSCRITOS|02002|UNIDADE ORÇ. SEM ORDENADOR DE DESPESA",
                  "22|RESTOSINSCRITOS|EMPENHO: 102  - ENTIDADE: 1|EMPENHO/ENTIDADE - UNIDADE ORÇAMENTÁRIA INVÁLIDA",
              }),
              erros());
    // Nothing of January in the other four files.
    for (int n = 25; n <= 28; ++n) {
        // Later months' rows exist in the fixture, but January selects none of them for files 25
        // to 28.
        EXPECT_TRUE(registros(n).isEmpty()) << n;
        EXPECT_EQ(EstadoArquivoSagres::SemInformacao, estado(n)) << n;
    }
    // The export flag is raised because file 24 found records. Compare the test without data,
    // where it stays false.
    EXPECT_TRUE(ctx.ARQUIVOEXPORTAR);
}

TEST_P(ArquivosRestosSeparador, MarchWritesAnnulmentsPaymentsItemsAndWithholdings)
{
    const QChar s = GetParam();
    fixaSeparadorDecimal(s);
    carregaRestos(con);
    preparaMes(3);
    gera();

    // 24 is sent in January only: written empty, without a selection.
    EXPECT_TRUE(registros(24).isEmpty());
    // In March file 24 yields no selection at all. In January it yields one even with no data.
    EXPECT_TRUE(GeradorSagres(ctx).selecoes(24).isEmpty());

    // 25: the two alike annulments are both sent; the annulled commitment's
    // number and year, not the annulment's; one whose commitment is gone is
    // sent with an empty number and year, and logged.
    const QString estorno200 = Z6 + "2012" + "0000002001" + "0000100" + "0000300" + "05032013" + valor("100.00", s)
                               + esp("ANULACAO PARCIAL DO EMPENHOPOR SALDO", 120) + "0" + Z6;
    // Annulments 200 and 201 carry -100, written as 100.00. The CR LF in their history is dropped,
    // joining "EMPENHO" and "POR". Annulment 202 points at missing commitment 999, so year and
    // number are zeros. Its NULL history becomes "NAO INFORMADO". Annulments 203 (February), 204
    // (entity 3) and 205 (budget commitment 105) are not written.
    EXPECT_EQ(QStringList({estorno200, estorno200,
                           Z6 + "0000" + "0000002002" + "0000000" + "0000301" + "20032013" + valor("10.50", s)
                               + esp("NAO INFORMADO", 120) + "0" + Z6}),
              registros(25));
    // With errors because of the logged entry for annulment 301.
    EXPECT_EQ(EstadoArquivoSagres::ComErros, estado(25));

    // 26: by commitment and payment split.
    EXPECT_EQ(QStringList({
                  Z6 + "2012" + "0000002001" + "0000100" + "0000500" + "10032013" + Z6,
                  Z6 + "2012" + "0000002001" + "0000100" + "0000501" + "11032013" + Z6,
                  Z6 + "2012" + "0000002002" + "0000101" + "0000502" + "15032013" + Z6,
                  Z6 + "2012" + "0000000000" + "0000106" + "0000506" + "20032013" + Z6,
              }),
              registros(26));
    // With errors because of the entries for 106 and 101. Commitment 106 still gets a record, with
    // a unit of zeros.
    EXPECT_EQ(EstadoArquivoSagres::ComErros, estado(26));

    // 27: the cash payment with twelve zeros as account and class 1.
    const QString zeros23 = QString(11 + 3 + 6 + 12, QLatin1Char('0'));
    // Account "12345-6" keeps its digits, padded to twelve, "000000123456". Cheque "DESCONTO" is
    // cut to six characters, "DESCON", and cheque "7" is padded to "000007". Link 002, which has
    // no court code, is written "00" here, where file 24 used two spaces. The item is 0000001 each
    // time because each unit, commitment and split occurs once.
    EXPECT_EQ(QStringList({
                  Z6 + "2012" + "0000002001" + "0000100" + "0000500" + valor("300.00", s) + "000000123456" + "123456"
                      + zeros23 + "13" + "2" + "0000001" + Z6,
                  Z6 + "2012" + "0000002001" + "0000100" + "0000501" + valor("50.25", s) + "000000000000" + "DESCON"
                      + zeros23 + "13" + "1" + "0000001" + Z6,
                  Z6 + "2012" + "0000002002" + "0000101" + "0000502" + valor("10.00", s) + "000000123456" + "000007"
                      + zeros23 + "00" + "2" + "0000001" + Z6,
                  Z6 + "2012" + "0000000000" + "0000106" + "0000506" + valor("20.00", s) + "000000123456" + "000008"
                      + zeros23 + "13" + "2" + "0000001" + Z6,
              }),
              registros(27));
    // With errors, sharing the entries logged for file 26.
    EXPECT_EQ(EstadoArquivoSagres::ComErros, estado(27));

    // 28: one record per kind of withholding, with the month's discount
    // payment; a group that adds up to zero (102) is left out.
    EXPECT_EQ(QStringList({
                  Z6 + "2012" + "0000002001" + "0000100" + "0000501" + valor("20.25", s) + "01" + Z6,
                  Z6 + "2012" + "0000002001" + "0000100" + "0000501" + valor("20.00", s) + "02" + Z6,
                  Z6 + "2012" + "0000002002" + "0000101" + "0000000" + valor("7.00", s) + "05" + Z6,
              }),
              registros(28));
    // File 28 logs nothing, so it ends as a success rather than with errors.
    EXPECT_EQ(EstadoArquivoSagres::Sucesso, estado(28));

    // Files 26 and 27 share their kind of entry: 106 is named once.
    EXPECT_EQ(QStringList({
                  "23|CANCELAMENTORESTO|EMPENHO: 301|EMPENHO ANULADO NÃO ENCONTRADO",
                  "24|PAGAMENTOSRESTOS|EMPENHO: 106|UNINADE NÃO INFORMADA NO CADASTRO DO EMPENHO",
                  "24|PAGAMENTOSRESTOS|EMPENHO: 101|RELACIONAMENTO DOS VINCULOS DE APLICAÇÃO NÃO PREENCHIDOS",
              }),
              erros());
}

// The name generator gives the two instances the suffixes "Virgula" and "Ponto".
INSTANTIATE_TEST_SUITE_P(Separadores, ArquivosRestosSeparador, ::testing::Values(QChar(','), QChar('.')),
                         [](const auto& info) { return info.param == QChar(',') ? std::string("Virgula") : std::string("Ponto"); });

// No fixture is loaded, so the database has no commitments at all.
TEST_F(ArquivosRestos, JanuaryWithoutCarriedOverPayablesFindsNothing)
{
    preparaMes(1);
    gera();
    EXPECT_TRUE(registros(24).isEmpty());
    EXPECT_EQ(EstadoArquivoSagres::SemInformacao, estado(24));
    // With no records the export flag stays false.
    EXPECT_FALSE(ctx.ARQUIVOEXPORTAR);
    // January still yields one selection for file 24 even when it finds nothing.
    EXPECT_EQ(1, GeradorSagres(ctx).selecoes(24).size());
    // Outside January the file selects nothing at all.
    preparaMes(3);
    // preparaMes alone is enough to change the selection; gera is not run again.
    EXPECT_TRUE(GeradorSagres(ctx).selecoes(24).isEmpty());
}

TEST_F(ArquivosRestos, SubElementsAreCheckedAgainstTheCourtListWhenThereIsOne)
{
    fixaSeparadorDecimal(QLatin1Char(','));
    carregaRestos(con);
    preparaMes(1);
    // Element 30 knows only its fallback 999; element 11 and the empty
    // element are not in the list.
    ElementosDespesa lista;
    // Commitment 100 has element 30 with sub-element 001, which is not listed, so it falls back to
    // listed (30, 999). Commitment 101's (11, 999) is not listed, and 102's empty element appears
    // as "..." in its message.
    lista.define({{ElementosDespesa::chave("30", "999"), {}}, {ElementosDespesa::chave("39", "001"), {}}});
    // ctx reads the list through this pointer, so redefining lista before the second run changes
    // what gera sees without assigning the pointer again.
    ctx.cdsSubElemXML = &lista;
    gera();

    const QStringList r = registros(24);
    ASSERT_EQ(4, r.size());
    // Commitment 100 is written with the fallback 999 in place of its own 001.
    EXPECT_EQ(inscrito100(QLatin1Char(','), QStringLiteral("999")), r.at(1));
    EXPECT_EQ(inscrito101(QLatin1Char(',')), r.at(2));
    const QStringList e = erros();
    EXPECT_TRUE(e.contains(QStringLiteral("22|RESTOSINSCRITOS|101|SUBELEMENTO INFORMADO NO EMPENHO - [3.1.90.11 (999) ] NÃO É VÁLIDO")));
    EXPECT_TRUE(e.contains(QStringLiteral("22|RESTOSINSCRITOS|102|SUBELEMENTO INFORMADO NO EMPENHO - [... (999) ] NÃO É VÁLIDO")));
    // The five January entries plus three sub-element entries, for 101, 102 and 106.
    EXPECT_EQ(5 + 3, e.size());   // 106 too

    // Found under its own code, the sub-element is written as it is.
    log.recria();
    // Now element 30 is listed under 001 itself, so no fallback is taken.
    lista.define({{ElementosDespesa::chave("30", "001"), {}}});
    gera();
    EXPECT_EQ(inscrito100(QLatin1Char(',')), registros(24).at(1));
}

TEST_F(ArquivosRestos, CreditorWithoutDocumentByFiscalYear)
{
    fixaSeparadorDecimal(QLatin1Char(','));
    carregaRestos(con);
    // Commitment 100 is moved to supplier 2, which has no document.
    executa(con, {"UPDATE DESPES SET CODIF = 2 WHERE PKEMP = 100"});
    struct Caso {
        const char* exercicio;
        const char* documento;
        bool erro;
    };
    // From 2011 on the supplier's code stands in and the supplier is logged;
    // up to 2010 the document is fourteen nines.
    for (const Caso& c : {Caso{"2013", "00000000000002", true}, Caso{"2010", "99999999999999", false}}) {
        preparaMes(1);
        // The fiscal year is assigned after preparaMes(1), so each case's year is the one in ctx
        // when gera runs.
        ctx.AnoExercicio = QLatin1String(c.exercicio);
        log.recria();
        gera();
        const QString r = registros(24).at(1);
        // Offset 595 is where the creditor document starts in inscrito100: 85 characters up to the
        // end of the amount, plus the 510-character history.
        EXPECT_EQ(QLatin1String(c.documento), r.mid(595, 14)) << c.exercicio;
        // Only the 2013 case logs an entry keyed by supplier code 2.
        EXPECT_EQ(c.erro, log.contem(QStringLiteral("RESTOSINSCRITOS"), QStringLiteral("2"))) << c.exercicio;
    }
}

TEST(NumeracaoItemRestos, CountsRowsOfTheSameUnitCommitmentAndSplit)
{
    struct Caso {
        const char* unidade;
        const char* empenho;
        const char* id;
        int item;
    };
    // In this sequence a repeat of the previous unit, commitment and split counts up (1, 2, 3).
    // Changing any one of the three restarts at 1, and an empty triple counts like any other.
    const Caso casos[] = {
        {"02001", "100", "500", 1}, {"02001", "100", "500", 2}, {"02001", "100", "500", 3},
        {"02001", "100", "501", 1}, {"02002", "100", "501", 1}, {"02002", "101", "501", 1},
        {"02002", "101", "501", 2}, {"", "", "", 1},           {"", "", "", 2},
    };
    // One counter serves the whole sequence, so each call's result depends on the calls before it.
    NumeracaoItemRestos n;
    for (const Caso& c : casos)
        EXPECT_EQ(c.item, n.proximo(QString::fromLatin1(c.unidade), QString::fromLatin1(c.empenho),
                                    QString::fromLatin1(c.id)))
            << c.unidade << " " << c.empenho << " " << c.id;
}
