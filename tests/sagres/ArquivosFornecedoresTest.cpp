// Files 34 to 43 (suppliers, annulments, registrations and transfers) on a
// small accounting database: whole records computed by hand for March 2013,
// the log entries, and the entities the files from 34 on take.
#include "common/BancoTeste.h"
#include "common/ComandosBanco.h"
#include "data/Conexao.h"
#include "registrations/ValidaDocumento.h"
#include "sagres/ArquivosFornecedores.h"
#include "sagres/CatalogoSagres.h"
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

// Loads a small accounting database for March 2013 and checks the records GeradorSagres writes for
// files 34 to 43 against records assembled by hand, together with the error-log lines they leave.
// The fixture fixes a full stop as the decimal separator, loads the data and points a
// ContextoSagres at entity 1 before each test. gera writes one file and reads back its records,
// checking their lengths. Other tests change the fiscal year, the month or the stored agents. The
// last tests check which entities DefineEntidadesCadastros picks and how supplier documents and
// kinds are validated.
const QString Z6 = QStringLiteral("000000");
// The history that files 35 to 37 expect, padded to their 150-character field.
const QString Nada = QStringLiteral("NADA INFORMADO").leftJustified(150);

using teste::executa;

// leftJustified does not cut, so a text longer than n stays longer, and the record-length check in
// gera would then fail.
QString pad(const char* t, int n) { return QString::fromUtf8(t).leftJustified(n); }

// Entity 1 has court code 2, the chamber 150 and the fund 300. These codes reappear in the
// transfer records of files 42 and 43.
void carrega(Conexao& db)
{
    executa(db, {
        "INSERT INTO CADCLI (EMPRESA, CLNT1, CID, EST, MEXER) VALUES (1, 'PREFEITURA', 'SANTA LUZIA', 'PE', 2013)",
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (1, 'PREFEITURA', '1', 2)",
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (2, 'CÂMARA', '2', 150)",
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (3, 'FUNDO', '3', 300)",
        "INSERT INTO TABUNIDADE (CODLO, NOME) VALUES ('02001', 'SECRETARIA DE EDUCAÇÃO')",
        "INSERT INTO TABUNIDADE (CODLO, NOME) VALUES ('01001', 'GABINETE')",
        "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE) VALUES ('01', '001', 'PRÓPRIOS', '13')",
        "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, VINCODIGO_TCE) VALUES ('02', '002', 'FUNDEB', NULL)",
        "INSERT INTO DESCON (CONTA, EMPRESA, BALCO, VINGRUPO, VINCODIGO) VALUES ('001', 1, '111120100', '01', '001')",
        "INSERT INTO DESCON (CONTA, EMPRESA, BALCO, VINGRUPO, VINCODIGO) VALUES ('002', 2, '111120100', '01', '001')",
        "INSERT INTO DESCON (CONTA, EMPRESA, BALCO, VINGRUPO, VINCODIGO) VALUES ('003', 3, '111120100', NULL, NULL)",

        // Suppliers: 1 and 8 share a document; 3 a company document without
        // punctuation; 4 of another kind; 5 without kind; 6 a wrong CPF; 7
        // only with an April commitment; 9 only of the chamber; 10 no city.
        "INSERT INTO DESFOR (CODIF, NOME, INSMF, CODTIP, CEPCI, UF) VALUES (1, 'COMERCIAL LTDA', '11.222.333/0001-81', '01', 'RECIFE', 'PE')",
        "INSERT INTO DESFOR (CODIF, NOME, INSMF, CODTIP, CEPCI, UF) VALUES (2, 'JOSÉ DA SILVA', ' 111.444.777-35 ', '02', NULL, NULL)",
        "INSERT INTO DESFOR (CODIF, NOME, INSMF, CODTIP, CEPCI, UF) VALUES (3, 'SEM PONTOS LTDA', '11222333000181', '01', 'RECIFE', 'PE')",
        "INSERT INTO DESFOR (CODIF, NOME, INSMF, CODTIP, CEPCI, UF) VALUES (4, 'OUTRO', '11.222.333/0001-8', '03', 'RECIFE', 'PE')",
        "INSERT INTO DESFOR (CODIF, NOME, INSMF, CODTIP, CEPCI, UF) VALUES (5, 'SEM TIPO', '529.982.247-25', NULL, 'RECIFE', 'PE')",
        "INSERT INTO DESFOR (CODIF, NOME, INSMF, CODTIP, CEPCI, UF) VALUES (6, 'CPF ERRADO', '111.444.777-00', '02', 'RECIFE', 'PE')",
        "INSERT INTO DESFOR (CODIF, NOME, INSMF, CODTIP, CEPCI, UF) VALUES (7, 'DE ABRIL', '123.456.789-09', '02', 'RECIFE', 'PE')",
        "INSERT INTO DESFOR (CODIF, NOME, INSMF, CODTIP, CEPCI, UF) VALUES (8, 'COMERCIAL FILIAL', '11.222.333/0001-81', '01', 'OLINDA', 'PE')",
        "INSERT INTO DESFOR (CODIF, NOME, INSMF, CODTIP, CEPCI, UF) VALUES (9, 'DA CÂMARA', '52998224725', '02', 'RECIFE', 'PE')",
        "INSERT INTO DESFOR (CODIF, NOME, INSMF, CODTIP, CEPCI, UF) VALUES (10, 'SEM CIDADE', '93541134780', '02', '', 'PE')",

        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO, VINGRUPO, VINCODIGO) VALUES (1, 1, '02001', 'N', NULL, '01', '001')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO, VINGRUPO, VINCODIGO) VALUES (2, 2, '02001', 'N', NULL, '01', '001')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO, VINGRUPO, VINCODIGO) VALUES (3, 1, '02001', 'N', '321110000', '02', '002')",

        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, VADEM, DATAE, VINGRUPO, VINCODIGO) VALUES (1, 15, 1, 1, 1000, '2013-01-10', '01', '001')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, VADEM, DATAE, VINGRUPO, VINCODIGO) VALUES (2, 16, 1, 2, 100, '2012-12-05', '01', '001')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, VADEM, DATAE, VINGRUPO, VINCODIGO) VALUES (3, 17, 1, 3, 100, '2013-03-01', '01', '001')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, VADEM, DATAE, VINGRUPO, VINCODIGO) VALUES (4, 18, 1, 4, 100, '2013-03-01', '01', '001')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, VADEM, DATAE, VINGRUPO, VINCODIGO) VALUES (5, 19, 1, 5, 100, '2013-03-01', '01', '001')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, VADEM, DATAE, VINGRUPO, VINCODIGO) VALUES (6, 20, 1, 6, 100, '2013-03-01', '01', '001')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, VADEM, DATAE, VINGRUPO, VINCODIGO) VALUES (7, 21, 1, 7, 100, '2013-04-01', '01', '001')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, VADEM, DATAE, VINGRUPO, VINCODIGO) VALUES (8, 22, 1, 8, 100, '2013-02-01', '01', '001')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, VADEM, DATAE, VINGRUPO, VINCODIGO) VALUES (9, 23, 2, 9, 100, '2013-03-01', '01', '001')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, VADEM, DATAE, VINGRUPO, VINCODIGO) VALUES (10, 24, 1, 10, 100, '2013-03-01', '01', '001')",
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, VADEM, DATAE, VINGRUPO, VINCODIGO, CODLO_ANT) VALUES (11, 99, 3, 1, 900, '2012-06-01', '02', '002', '01001')",

        // Liquidations of commitment 1: the second annuls 40.00 of the first;
        // two later rows refer to the annulment.
        "INSERT INTO DESSUB (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM) VALUES (1, 1, NULL, '2013-01-10', 400)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM) VALUES (1, 2, 1, '2013-03-12', -40)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM) VALUES (1, 4, 2, '2013-02-01', 0)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM) VALUES (1, 5, 2, '2013-02-02', 0)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM) VALUES (11, 1, NULL, '2012-06-01', 900)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM) VALUES (11, 2, 1, '2013-03-20', -150.25)",

        // Payment annulments: 1 and 2 one group; 3 a payment; 4 of the
        // chamber; 5 of February; 10 of a carried-over payable (8 and 9 the
        // payment it annuls).
        "INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, EMPRESA, PKEMP, NEMPG, NUMSUB, CONTA, DTLAN, VALOR) VALUES (1, 1, 1, 1, 15, 1, '001', '2013-03-10', -100.25)",
        "INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, EMPRESA, PKEMP, NEMPG, NUMSUB, CONTA, DTLAN, VALOR) VALUES (2, 2, 1, 1, 15, 1, '001', '2013-03-10', -50)",
        "INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, EMPRESA, PKEMP, NEMPG, NUMSUB, CONTA, DTLAN, VALOR) VALUES (3, 3, 1, 1, 15, 1, '001', '2013-03-05', 500)",
        "INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, EMPRESA, PKEMP, NEMPG, NUMSUB, CONTA, DTLAN, VALOR) VALUES (4, 4, 2, 9, 23, 1, '002', '2013-03-10', -10)",
        "INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, EMPRESA, PKEMP, NEMPG, NUMSUB, CONTA, DTLAN, VALOR) VALUES (5, 5, 1, 1, 15, 1, '001', '2013-02-10', -7)",
        "INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, EMPRESA, PKEMP, NEMPG, NUMSUB, CONTA, DTLAN, VALOR) VALUES (8, 8, 1, 11, 99, 1, '001', '2013-01-15', 300)",
        "INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, EMPRESA, PKEMP, NEMPG, NUMSUB, CONTA, DTLAN, VALOR) VALUES (9, 9, 1, 11, 99, 1, '001', '2013-01-16', 100)",
        "INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, EMPRESA, PKEMP, NEMPG, NUMSUB, CONTA, DTLAN, VALOR) VALUES (10, 10, 1, 11, 99, 2, '001', '2013-03-20', -150.25)",

        // Agents: 1 registered in March of an earlier year; 2 of type 6; 3 of January.
        "INSERT INTO TCEPI_AGENTEPOLITICO (CODIGO, CPF, RG, ORGAO, NOME, MUNICIPIO, UF, EMAIL, TIPO, DATA) "
        "VALUES (1, '111.444.777-35', '1234567', 'SDS/PE', 'MARIA', 'RECIFE', 'PE', 'maria_prefeita@x-y.com', '1', '2010-03-10')",
        "INSERT INTO TCEPI_AGENTEPOLITICO (CODIGO, CPF, RG, ORGAO, NOME, MUNICIPIO, UF, EMAIL, TIPO, DATA) "
        "VALUES (2, '52998224725', NULL, 'SDS', 'PEDRO', 'RECIFE', 'PE', NULL, '6', '2013-03-01')",
        "INSERT INTO TCEPI_AGENTEPOLITICO (CODIGO, CPF, RG, ORGAO, NOME, MUNICIPIO, UF, EMAIL, TIPO, DATA) "
        "VALUES (3, '52998224725', '1', 'SDS', 'ANA', 'RECIFE', 'PE', 'a@b.com', '3', '2013-01-05')",
        // Orderers of unit 02001: 1 starts in March, 2 ends in March; 3 of a unit without allocation.
        "INSERT INTO TCEPI_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE, DTINI, DTFIM) VALUES (1, 1, '02001', '2013-03-01', NULL)",
        "INSERT INTO TCEPI_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE, DTINI, DTFIM) VALUES (2, 2, '02001', '2012-01-01', '2013-03-31')",
        "INSERT INTO TCEPI_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE, DTINI, DTFIM) VALUES (3, 3, '09999', '2013-03-01', NULL)",
        // A manager of the former unit of the carried-over payable, starting and ending in March.
        "INSERT INTO TCEPI_GESTOR (CODIGO, CODIGO_AG, UNIDADE, DTINI, DTFIM) VALUES (1, 1, '01001', '2011-03-15', '2013-03-15')",
        // Technicians: 1 active, 2 deactivated.
        "INSERT INTO TCEPI_RESPOSANVEL (CODIGO, CPF, CRC, NOME, TIPO, RAZAO, CNPJ, DDDFONE, FONE, CELULAR, EMAIL, ENDERECO, "
        "NUMERO, COMPLEMENTO, BAIRRO, MUNICIPIO, ESTADO, CEP, ATIVO) VALUES (1, '11144477735', 'PE012345', 'JOAO', '1', "
        "'CONTAB LTDA', '11222333000181', '81', '34561234', '99871234', 'a@b.com', 'RUA A', '10', NULL, 'CENTRO', "
        "'RECIFE', 'PE', '50000000', 'S')",
        "INSERT INTO TCEPI_RESPOSANVEL (CODIGO, CPF, NOME, TIPO, EMAIL, ATIVO) VALUES (2, '52998224725', 'ANTIGO', '1', 'c@d.com', 'N')",

        // Transfers of March (and one of February).
        "INSERT INTO TRANSFENTIDADE (ID, ENTIDADEORIGEM, ENTIDADEDESTINO, CONTAORIGEM, CONTADESTINO, DTLAN, VALOR) VALUES (1, 1, 2, '001', '002', '2013-03-05', 1000)",
        "INSERT INTO TRANSFENTIDADE (ID, ENTIDADEORIGEM, ENTIDADEDESTINO, CONTAORIGEM, CONTADESTINO, DTLAN, VALOR) VALUES (2, 3, 1, '003', '001', '2013-03-06', -20.50)",
        "INSERT INTO TRANSFENTIDADE (ID, ENTIDADEORIGEM, ENTIDADEDESTINO, CONTAORIGEM, CONTADESTINO, DTLAN, VALOR) VALUES (3, 3, 1, '003', '001', '2013-03-07', 300)",
        "INSERT INTO TRANSFENTIDADE (ID, ENTIDADEORIGEM, ENTIDADEDESTINO, CONTAORIGEM, CONTADESTINO, DTLAN, VALOR) VALUES (4, 2, 1, '002', '001', '2013-03-08', 5)",
        "INSERT INTO TRANSFENTIDADE (ID, ENTIDADEORIGEM, ENTIDADEDESTINO, CONTAORIGEM, CONTADESTINO, DTLAN, VALOR) VALUES (5, 3, 1, '003', '001', '2013-02-08', 7)",
    });
}

// Unlike the file-14 fixture, this one loads the data in SetUp, so every test starts from the same
// rows for March 2013.
class ArquivosFornecedores : public TesteComBanco {
protected:
    void SetUp() override
    {
        // With a full stop as separator, 150.25 is written as "0000000000015025", with no
        // separator in the record.
        fixaSeparadorDecimal(QLatin1Char('.'));
        con.setDatabaseName(BancoTeste::conexao(banco.caminhoContabil()));
        ctx.conexao = &con;
        // Only entity 1 takes part, both in the run and in the registration files.
        ctx.empresa = 1;
        ctx.defineEmpresas({1}, false);
        ctx.empresasCadastros = {1};
        ctx.status = &status;
        ctx.log = &log;
        ctx.processaEventos = [] {};
        carrega(con);
        ctx.definePeriodo(3, "2013");
        // ASSERT stops SetUp here if the prefix cannot be set, so no file is written to an unknown
        // folder.
        ASSERT_TRUE(ctx.definePrefixo("2", saida.path() + "/"));
        status.definePasta(ctx.pasta);
    }
    void TearDown() override { fixaSeparadorDecimal(QChar()); }

    // Each line loses its last byte, the '\r' of CR LF, before the length check. Unlike the other
    // fixture, the line break itself is not checked.
    QStringList gera(int n)
    {
        GeradorSagres(ctx).geraArquivo(n);
        const ItemCatalogoSagres& item = ItemCatalogo(n);
        QFile f(ctx.CaminhoTXT + item.arquivo);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << item.arquivo.toStdString();
        QStringList r;
        for (const QByteArray& b : f.readAll().split('\n')) {
            if (b.isEmpty())
                continue;
            r << deAnsi(b.chopped(1));
            EXPECT_EQ(item.tamanhoRegistro, r.last().size()) << item.arquivo.toStdString();
        }
        return r;
    }
    QStringList erros() const
    {
        QStringList r;
        for (const LinhaLogErros& l : log.linhas())
            r << QStringLiteral("%1|%2|%3|%4").arg(l.SEQ).arg(l.TIPO, l.ID, l.ERRO);
        return r;
    }
    // Returns the numeric status value as text, or an empty string when the file has no status
    // row.
    QString estado(int n) const
    {
        for (const LinhaStatusSagres& l : status.linhas())
            if (l.arquivo == ctx.PREFIXO + ItemCatalogo(n).arquivo)
                return QString::number(int(l.estado));
        return {};
    }

    QTemporaryDir saida;
    Conexao con{"sagres"};
    ContextoSagres ctx;
    ListaStatusSagres status;
    LogErrosSagres log;
};

// A file-34 record: six zeros, a 14-character document, an 80-character name, a one-character
// kind, "PE", a 60-character city, six zeros.
QString fornecedor(const char* doc, const char* nome, const char* tipo, const char* cidade)
{
    return Z6 + doc + pad(nome, 80) + tipo + "PE" + pad(cidade, 60) + Z6;
}

} // namespace

// Suppliers 1, 2 and 8 are written although their commitments fall in January, December 2012 and
// February. Supplier 7, whose only commitment is in April, is not written, and neither is supplier
// 9 of the chamber. Supplier 2's document is trimmed and padded to 14. Having no city, it takes
// the client's city from CADCLI. Supplier 10's empty city is written blank and logged.
TEST_F(ArquivosFornecedores, SuppliersAreWrittenWithTheirOwnDocumentAndLogged)
{
    EXPECT_EQ(QStringList({
                  fornecedor("11222333000181", "COMERCIAL LTDA", "2", "RECIFE"),
                  fornecedor("00011144477735", "JOSE DA SILVA", "1", "SANTA LUZIA"),
                  fornecedor("00011144477700", "CPF ERRADO", "1", "RECIFE"),
                  fornecedor("11222333000181", "COMERCIAL FILIAL", "2", "OLINDA"),
                  fornecedor("00093541134780", "SEM CIDADE", "1", ""),
              }),
              gera(34));
    // Suppliers 3 and 5 are logged and left out. Supplier 6 is logged but still written. The
    // duplicate is logged once, under the shared document, while both suppliers that share it are
    // written.
    EXPECT_EQ(QStringList({
                  "31|FORNECEDORES|11.222.333/0001-81|FORNECEDOR EM DUPLICIDADE",
                  "31|FORNECEDORES|3|CNPJ/CPF NÃO FORMATADO CORRETAMENTE",
                  "31|FORNECEDORES|5|TIPO DO FORNECEDOR INVALIDO",
                  "31|FORNECEDORES|6|CPF/CNPJ DO FORNECEDOR INVALIDO",
                  "31|FORNECEDORES|10|CIDADE DO FORNECEDOR INVALIDO",
              }),
              erros());
}

TEST_F(ArquivosFornecedores, BeforeTwentyElevenAWrongDocumentLeavesTheSupplierOut)
{
    // In 2010 the wrong CPF of supplier 6 leaves it out of the file and is logged as badly
    // formatted rather than invalid.
    ctx.AnoExercicio = "2010";   // a database of fiscal year 2010
    const QStringList r = gera(34);
    for (const QString& l : r)
        EXPECT_FALSE(l.contains("CPF ERRADO"));
    EXPECT_TRUE(erros().contains(QStringLiteral("31|FORNECEDORES|6|CNPJ/CPF NÃO FORMATADO CORRETAMENTE"))) << erros().join("\n").toStdString();
}

TEST_F(ArquivosFornecedores, AnnulmentsOfPaymentsAndLiquidations)
{
    // Payment annulments 1 and 2 share a date and are summed: 100.25 + 50 = 150.25, written
    // without sign and with number 0000001. The positive payment, the chamber's row and the
    // February row are left out.
    EXPECT_EQ(QStringList({Z6 + "2013" + "0000002001" + "0000015" + "0000001" + "10032013" + "0000000000015025" + Nada + Z6}),
              gera(35));
    // The annulment counts once, however many rows refer to it.
    EXPECT_EQ(QStringList({Z6 + "2013" + "0000002001" + "0000015" + "0000002" + "12032013" + "0000000000004000" + Nada + Z6}),
              gera(36));
    // The carried-over payable: the former unit, the first split of the
    // annulled payment, the amount with its sign.
    EXPECT_EQ(QStringList({Z6 + "2012" + "0000001001" + "0000099" + "0000008" + "20032013" + "-000000000015025" + Nada + Z6}),
              gera(37));
    // The carried-over payable's group 02, code 002 has no court code, which gives the only log
    // entry.
    EXPECT_EQ(QStringList({"37|ESTORNO PAGAMENTOS RESTOS|EMPENHO: 99|RELACIONAMENTO DOS VINCULOS DE APLICAÇÃO NÃO PREENCHIDOS"}),
              erros());
}

TEST_F(ArquivosFornecedores, RegistrationsOfTheMonth)
{
    // The RG is padded with zeros to 11, and a missing one gives all zeros. The slash in the
    // issuing body becomes a blank. The e-mail is upper-cased, with its underscore and hyphen
    // removed. Agent 3, of January, is left out.
    EXPECT_EQ(QStringList({
                  Z6 + "11144477735" + "00001234567" + pad("SDS PE", 10) + pad("MARIA", 60) + pad("RECIFE", 60) + "PE"
                      + pad("MARIAPREFEITA@XY.COM", 50) + "1" + Z6,
                  Z6 + "52998224725" + "00000000000" + pad("SDS", 10) + pad("PEDRO", 60) + pad("RECIFE", 60) + "PE"
                      + pad("", 50) + "6" + Z6,
              }),
              gera(38));
    // The agent of type 6 is written and also logged.
    EXPECT_EQ(QStringList({"38|AGENTE POLITICO|52998224725|TIPO INVÁLIDO OU NÃO INFORMADO"}), erros());
    // The second orderer's end falls in March, yet its record carries its start date. Orderer 3
    // belongs to a unit without an allocation and is left out.
    EXPECT_EQ(QStringList({
                  Z6 + "11144477735" + "0000002001" + "01032013" + "1" + Z6,
                  Z6 + "52998224725" + "0000002001" + "01012012" + "2" + Z6,
              }),
              gera(39));
    // The manager of the former unit 01001 is written with the start date.
    EXPECT_EQ(QStringList({Z6 + "11144477735" + "15032011" + "1" + "0000001001" + Z6}), gera(40));
    // Only the active technician is written. The CRC is padded on the left with zeros to 10.
    EXPECT_EQ(QStringList({Z6 + "11144477735" + pad("JOAO", 60) + pad("CONTAB LTDA", 70)
                           + pad("VIV-EZ SISTEMAS DE GESTAO PUBLICA LTDA", 70) + pad("A@B.COM", 50) + pad("RUA A", 50)
                           + pad("10", 4) + pad("", 50) + pad("CENTRO", 30) + pad("RECIFE", 60) + "PE" + "50000000"
                           + "81" + "34561234" + "99871234" + "11222333000181" + "00PE012345" + "1" + Z6}),
              gera(41));
    // File 42 holds the March transfers received by entity 1, with the sender's code: 5.00 from
    // 150, and 20.50 and 300.00 from 300. The -20.50 is written without sign. The February
    // transfer is left out.
    EXPECT_EQ(QStringList({
                  Z6 + "000002" + "000150" + "1" + "0000000000000500" + "13" + Z6,
                  Z6 + "000002" + "000300" + "4" + "0000000000002050" + "13" + Z6,
                  Z6 + "000002" + "000300" + "5" + "0000000000030000" + "13" + Z6,
              }),
              gera(42));
    // File 43 holds entity 1's own transfer of 1000.00 to the chamber.
    EXPECT_EQ(QStringList({Z6 + "000002" + "000150" + "1" + "0000000000100000" + "13" + Z6}), gera(43));
}

TEST_F(ArquivosFornecedores, JanuaryWithoutAgentsOrTechniciansIsLogged)
{
    // Deleting every agent and deactivating every technician leaves both registration files with
    // nothing to write.
    executa(con, {"DELETE FROM TCEPI_ORDENADOR", "DELETE FROM TCEPI_GESTOR", "DELETE FROM TCEPI_AGENTEPOLITICO",
                  "UPDATE TCEPI_RESPOSANVEL SET ATIVO = 'N'"});
    ctx.definePeriodo(1, "2013");
    ASSERT_TRUE(ctx.definePrefixo("2", saida.path() + "/"));
    EXPECT_TRUE(gera(38).isEmpty());
    EXPECT_TRUE(gera(41).isEmpty());
    // With no agent or technician, each file logs one entry with an empty ID.
    EXPECT_EQ(QStringList({"38|AGENTE POLITICO||NENHUM AGENTE POLITICO CADASTRADO OU DATA NÃO INFORMADA!",
                           "41|TÉCNICO RESPONSÁVEL||NENHUM TÉCNICO RESPONSÁVEL CADASTRADO!"}),
              erros());
}

// Without somentePrefeitura, entity 1 takes entities 1 and 3 and sets cadastrosNula. With it, only
// entity 1 is taken and the flag is cleared. For entity 3, only 3 is taken.
TEST_F(ArquivosFornecedores, EntitiesOfTheFilesFromThirtyFourOn)
{
    ctx.somentePrefeitura = false;
    DefineEntidadesCadastros(&con, ctx, "1");
    EXPECT_EQ(QList<qlonglong>({1, 3}), ctx.empresasCadastros);
    EXPECT_TRUE(ctx.cadastrosNula);
    ctx.somentePrefeitura = true;
    DefineEntidadesCadastros(&con, ctx, "1");
    EXPECT_EQ(QList<qlonglong>({1}), ctx.empresasCadastros);
    EXPECT_FALSE(ctx.cadastrosNula);
    ctx.somentePrefeitura = false;
    ctx.empresa = 3;
    DefineEntidadesCadastros(&con, ctx, "3");
    EXPECT_EQ(QList<qlonglong>({3}), ctx.empresasCadastros);
}

TEST(DocumentosFornecedor, CheckDigitsAndKinds)
{
    struct Caso {
        const char* documento;
        bool cpf, cnpj;
    } casos[] = {
        {"111.444.777-35", true, false}, {"11144477735", true, false},  {"111.444.777-36", false, false},
        {"11.222.333/0001-81", false, true}, {"11222333000181", false, true}, {"11.222.333/0001-80", false, false},
        {"", false, false}, {"ABC", false, false},
    };
    // Both the punctuated and the bare forms pass, and a changed check digit fails. A document
    // passes at most one of the two checks.
    for (const Caso& c : casos) {
        EXPECT_EQ(c.cpf, ValidaCPF(QString::fromLatin1(c.documento))) << c.documento;
        EXPECT_EQ(c.cnpj, ValidaCNPJ(QString::fromLatin1(c.documento))) << c.documento;
    }
    // The kind is read after trimming, so " 01" gives "2". The unknown kind "03" gives an empty
    // string.
    EXPECT_EQ("1", TipoFornecedor("02"));
    EXPECT_EQ("2", TipoFornecedor(" 01"));
    EXPECT_EQ("", TipoFornecedor("03"));
}
