/*
 * Gives the workbook tests a shared fixture. After CadastroTeste's own setup, SetUp fills a small
 * database of two entities with allocations, suppliers, commitments, sub-commitments, payment
 * splits, withholdings and revenue entries. It then opens the module and creates CALCULA_SITUACAO
 * from SituacaoTeste, in that order. Subclasses write their workbooks through caminho into a
 * temporary folder owned by the fixture. dataCelula turns a workbook date serial back into
 * dd/MM/yyyy, so expected rows can be written as plain text.
 */
#pragma once
// A small year of expense and revenue for the workbook tests: two entities,
// three commitments (one annulled in part, one of the chamber, one carried
// over), their liquidations, payment splits (two of them equal in every
// column), withholdings into flagged revenue allocations and revenue entries.
#include "common/LeitorXlsx.h"
#include "registrations/CadastroTeste.h"

#include "platform/Firebird.h"
#include <QTemporaryDir>

namespace vivez::teste {

// The commitment events up to a date, as the accounting product's procedure
// gives them: one row per commitment, annulment, liquidation and payment.
inline const char* const SituacaoTeste = R"(
CREATE OR ALTER PROCEDURE CALCULA_SITUACAO (DATA DATE)
RETURNS (PKEMP INTEGER, NEMPG INTEGER, FICHA INTEGER, CODIF INTEGER, TPEM VARCHAR(2), ELEMENTO VARCHAR(2),
         LANC VARCHAR(12), NUMSUB INTEGER, DATAE DATE, VADEM NUMERIC(15,2), VALIQ NUMERIC(15,2), VAPAG NUMERIC(15,2))
AS
DECLARE VARIABLE SUBEM SMALLINT;
DECLARE VARIABLE DTLIQ DATE;
DECLARE VARIABLE DTPAG DATE;
DECLARE VARIABLE PAGO NUMERIC(15,2);
DECLARE VARIABLE EMPENHADO NUMERIC(15,2);
BEGIN
  FOR SELECT P.PKEMP, P.NEMPG, P.FICHA, P.CODIF, P.TPEM, P.ELEMENTO, P.DATAE, P.VADEM, COALESCE(P.SUBEM, 0),
             P.DTLIQ, P.DTPAG, P.VAPAG
        FROM DESPES P WHERE P.PKEMPA IS NULL AND P.DATAE <= :DATA
        INTO :PKEMP, :NEMPG, :FICHA, :CODIF, :TPEM, :ELEMENTO, :DATAE, :EMPENHADO, :SUBEM, :DTLIQ, :DTPAG, :PAGO
  DO BEGIN
    LANC = 'EMPENHO'; NUMSUB = 0; VADEM = EMPENHADO; VALIQ = 0; VAPAG = 0;
    SUSPEND;
    FOR SELECT A.DATAE, A.VADEM FROM DESPES A WHERE A.PKEMPA = :PKEMP AND A.VADEM < 0 AND A.DATAE <= :DATA
        INTO :DATAE, :VADEM
    DO BEGIN LANC = 'ANULAÇÃO'; NUMSUB = 0; VALIQ = 0; VAPAG = 0; SUSPEND; END
    IF (SUBEM = 0) THEN BEGIN
      IF (DTLIQ <= DATA) THEN BEGIN LANC = 'LIQUIDACAO'; DATAE = DTLIQ; VADEM = 0; VALIQ = EMPENHADO; VAPAG = 0; SUSPEND; END
      IF (DTPAG <= DATA) THEN BEGIN LANC = 'PAGAMENTO'; DATAE = DTPAG; VADEM = 0; VALIQ = 0; VAPAG = PAGO; SUSPEND; END
    END ELSE BEGIN
      FOR SELECT S.NUMSUB, S.DATAE, S.VADEM FROM DESSUB S WHERE S.PKEMP = :PKEMP AND S.DATAE <= :DATA
          INTO :NUMSUB, :DATAE, :VALIQ
      DO BEGIN LANC = 'LIQUIDACAO'; VADEM = 0; VAPAG = 0; SUSPEND; END
      FOR SELECT S.NUMSUB, S.DTPAG, S.VAPAG FROM DESSUB S WHERE S.PKEMP = :PKEMP AND S.DTPAG <= :DATA AND S.VAPAG <> 0
          INTO :NUMSUB, :DATAE, :VAPAG
      DO BEGIN LANC = 'PAGAMENTO'; VADEM = 0; VALIQ = 0; SUSPEND; END
    END
  END
END)";

// Subclasses use dm->Conexao for queries and caminho for output files.
class PlanilhasTeste : public CadastroTeste {
protected:
    void SetUp() override
    {
        // Must run first: the UPDATE below expects entity 1 to exist already.
        CadastroTeste::SetUp();
        // Commitment 5 (PKEMP 1, 1500) has the annulment PKEMP 2 of -200, linked through PKEMPA.
        // Commitment 7 (PKEMP 3) belongs to entity 2 through ficha 20. Commitment 9 (PKEMP 4)
        // dates from November 2012 on ficha 30 and holds former codes in the _ANT columns. PKEMP
        // 1's history embeds CR LF through ASCII_CHAR. Splits 2 and 3 differ only in ID. DESCSUB
        // withholds 50 from PKEMP 1, matching split 1's DESCO of 50.
        executa({
            "UPDATE TABEMPRESA SET NOME = 'PREFEITURA MUNICIPAL' WHERE EMPRESA = 1",
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (2, 'CÂMARA MUNICIPAL', '2')",
            "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, "
            "CATEC, CFPRO, EXTRA, BALCO) VALUES (10, 1, '02.001', 2, '01', '001', '04', '122', '0001', '2001', "
            "'3.3.90.30', '04.122.0001.2001', 'N', '5211')",
            "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, "
            "CATEC, CFPRO, EXTRA, BALCO) VALUES (20, 2, '01.001', 1, '01', '001', '01', '031', '0002', '2002', "
            "'3.1.90.11', '01.031.0002.2002', 'N', '5211')",
            "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, FUNCAO, SUBFUNCAO, CATEC, EXTRA, BALCO) "
            "VALUES (30, 1, '02.001', '04', '122', '3.3.90.39', 'S', '3211001')",
            "INSERT INTO DESFOR (CODIF, NOME, INSMF, CEPCI, UF, ENDER, NUMERO, BAIRRO, COMPL, CEP) VALUES "
            "(1, 'PAPELARIA BOA VISTA LTDA', '01234567000189', 'RECIFE', 'PE', 'RUA DA AURORA', '100', 'BOA VISTA', "
            "'SALA 2', '50050000')",
            "INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (2, 'JOSÉ DA SILVA', '01234567890')",
            "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, SUBEM, PRODU, PROCLIC, CONTRATO, "
            "ELEMENTO, DESDOBRO, VINGRUPO, VINCODIGO, CATEC) VALUES (1, 5, 10, 1, '05.03.2013', 1500, 'OR', 1, "
            "'MATERIAL DE EXPEDIENTE' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'PARA A SECRETARIA', '012/2013', "
            "'031/2013', '30', '01', '001', '100', '3.3.90.30.00')",
            "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, SUBEM, PRODU) "
            "VALUES (2, 1, 5, 10, 1, '20.03.2013', -200, 'OR', 0, 'ANULAÇÃO PARCIAL')",
            "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, SUBEM, PRODU, ELEMENTO, CATEC) "
            "VALUES (3, 7, 20, 2, '10.03.2013', 800, 'ES', 1, 'FOLHA DA CÂMARA', '11', '3.1.90.11.00')",
            "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, SUBEM, PRODU, CODLO_ANT, "
            "CFPRO_ANT, CATEC_ANT) VALUES (4, 9, 30, 2, '10.11.2012', 300, 'XX', 1, 'RESTO', '03.002', "
            "'10.301.0003.2003', '3.3.90.39.01')",
            "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, VAPAG, DTPAG, PRODU) "
            "VALUES (1, 1, '10.03.2013', 1000, 1000, '15.03.2013', 'LIQUIDAÇÃO NF 77')",
            "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, VAPAG, DTPAG) VALUES (3, 1, '12.03.2013', 800, 800, '12.03.2013')",
            "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, VAPAG, DTPAG) VALUES (4, 1, '05.03.2013', 300, 300, '06.03.2013')",
            "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC) VALUES ('0001', 1, '001', '1234', '12345-6')",
            "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC) VALUES ('0002', 2, '104', '0987', '55555-1')",
            "INSERT INTO ORDPAG (ORDPG, EMPRESA, COMP, DTPAG, CODIF, PRODU) VALUES (100, 1, 'S', '15.03.2013', 1, "
            "'PAGAMENTO DA NF 77')",
            "INSERT INTO SUBORD (ORDPG, PKEMP, NUMSUB) VALUES (100, 1, 1)",
            "INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, EMPRESA, PKEMP, NEMPG, NUMSUB, FICHA, CODIF, CONTA, DTLAN, "
            "CHEQN, VALOR, DESCO, ANULA) VALUES (1, 100, 1, 1, 5, 1, 10, 1, '0001', '15.03.2013', '850001', 600, 50, 0)",
            "INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, EMPRESA, PKEMP, NEMPG, NUMSUB, FICHA, CODIF, CONTA, DTLAN, "
            "CHEQN, VALOR, DESCO, ANULA) VALUES (2, 101, 1, 1, 5, 1, 10, 1, '0001', '15.03.2013', '850002', 200, 0, 0)",
            "INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, EMPRESA, PKEMP, NEMPG, NUMSUB, FICHA, CODIF, CONTA, DTLAN, "
            "CHEQN, VALOR, DESCO, ANULA) VALUES (3, 101, 1, 1, 5, 1, 10, 1, '0001', '15.03.2013', '850002', 200, 0, 0)",
            "INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, EMPRESA, PKEMP, NEMPG, NUMSUB, FICHA, CODIF, CONTA, DTLAN, "
            "CHEQN, VALOR) VALUES (4, 102, 2, 3, 7, 1, 20, 2, '0002', '12.03.2013', '990001', 800)",
            // Revenue codes, allocations (with the retention flags) and entries.
            "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1112.02.00', 'IPTU')",
            "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1721.01.02', 'FPM')",
            "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('9510.00.00', 'DEDUÇÃO FUNDEB')",
            "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1113.05.00', 'ISS RETIDO')",
            "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('2100.00.00', 'INSS RETIDO')",
            "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('2200.00.00', 'CONSIGNAÇÕES')",
            "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, FONINDUSO, FONGRUPO, FONCODIGO) "
            "VALUES (500, 1, '1112.02.00', 'N', '0', '1', '0001')",
            "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, FONINDUSO, FONGRUPO, FONCODIGO) "
            "VALUES (501, 1, '1721.01.02', 'N', '0', '1', '0002')",
            "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (502, 1, '9510.00.00', 'N')",
            "INSERT INTO RECORC_DEDUCOES (FICHA, CODRE_REF, CODRE) VALUES (502, '9510.00.00', '1721.01.02')",
            "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, INSS, PREV, IRRF, ISSQN) "
            "VALUES (900, 1, '2100.00.00', 'S', 'S', 'N', 'N', 'N')",
            "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (901, 1, '2200.00.00', 'S')",
            "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, ISSQN) VALUES (902, 1, '1113.05.00', 'N', 'S')",
            "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (903, 1, '1112.02.00', 'N')",
            "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (904, 1, '2200.00.00', 'S')",
            "INSERT INTO DESCSUB (ID, PKEMP, NUMSUB, FICHA, VALOR, COMP) VALUES (1, 1, 1, 900, 50, 'S')",
            "INSERT INTO DESCSUB (ID, PKEMP, NUMSUB, FICHA, VALOR, COMP) VALUES (2, 1, 1, 901, 10, 'N')",
            "INSERT INTO DESCSUB (ID, PKEMP, NUMSUB, FICHA, VALOR, COMP) VALUES (3, 3, 1, 900, 25, 'S')",
            "INSERT INTO DESCSUB (ID, PKEMP, NUMSUB, FICHA, VALOR, COMP) VALUES (4, 3, 1, 902, 5, 'S')",
            "INSERT INTO DESCSUB (ID, PKEMP, NUMSUB, FICHA, VALOR, COMP) VALUES (5, 3, 1, 903, 1, 'S')",
            "INSERT INTO RECEIT (ID, FICHA, DTREC, DTLAN, NLANC, HISTO, VAREC, CONTA) "
            "VALUES (1, 500, '04.02.2013', '05.02.2013', 1, 'IPTU 2013', 1000, '0001')",
            "INSERT INTO RECEIT (ID, FICHA, DTREC, DTLAN, NLANC, HISTO, VAREC, CONTA) "
            "VALUES (2, 501, '10.02.2013', '10.02.2013', 2, 'FPM 1º DECÊNDIO', 2000.03, '0001')",
            "INSERT INTO RECEIT (ID, FICHA, DTREC, DTLAN, NLANC, HISTO, VAREC, CONTA) "
            "VALUES (3, 500, '20.02.2013', '20.02.2013', 1, 'ESTORNO IPTU', -100, '0001')",
            "INSERT INTO RECEIT (ID, FICHA, FICHADEDUZ, DTREC, DTLAN, NLANC, HISTO, VAREC, CONTA) "
            "VALUES (4, 502, 501, '10.02.2013', '10.02.2013', 3, 'DEDUÇÃO FUNDEB', -400, '0001')",
        });
        // The module is opened after the data is in place; the procedure is created last.
        abreModulo();
        // Decoded as UTF-8 because the body contains 'ANULAÇÃO'.
        criaProcedimento(QString::fromUtf8(SituacaoTeste));
    }

    // A procedure body is run as it is: its ":NAME"s are its own variables,
    // which a prepared statement would take for parameters.
    void criaProcedimento(const QString& sql)
    {
        // The connection must be open before a command is built on its database.
        dm->Conexao->Open();
        try {
            Comando q(dm->Conexao->banco());
            q.prepara(sql, false);
            q.executa();
        } catch (const ErroBanco& e) {
            // FAIL() returns only from this helper, so SetUp and the test go on after a failed
            // creation, already marked as failed.
            FAIL() << e.mensagem().toStdString();
        }
    }

    // Paths point into m_saida, which Qt deletes with its contents when the fixture is destroyed.
    QString caminho(const QString& nome) const { return m_saida.filePath(nome); }

    // Created with each fixture, so every test starts from its own empty folder.
    QTemporaryDir m_saida;
};

// A date cell's serial as "dd/MM/yyyy"; empty when the cell is empty.
inline QString dataCelula(const LeitorXlsx& x, int linha, int coluna)
{
    const CelulaXlsx c = x.celula(linha, coluna);
    // Only numeric cells are converted; a text or empty cell gives an empty string.
    return c.tipo == CelulaXlsx::Numero ? LeitorXlsx::dataDoSerial(c.valor) : QString();
}

}  // namespace vivez::teste
