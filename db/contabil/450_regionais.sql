-- Regional tables and the bank statement: suppliers' addresses, the banks,
-- the details of the cash and bank movements and the statement procedure.

SET TERM ^ ;

-- The banks (other scripts may have made the table already).
EXECUTE BLOCK
AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'BANCOS')) THEN
    EXECUTE STATEMENT
      'CREATE TABLE BANCOS (
           BANCO        VARCHAR(3) NOT NULL,
           NOME         VARCHAR(50),
           CONSTRAINT PK_BANCOS PRIMARY KEY (BANCO))';
END^

-- The account's kind holds two letters ("FM", "FO", "EI", "EF").
ALTER TABLE DESCON ALTER TIPO TYPE VARCHAR(2)^

-- The columns, each added when missing: suppliers' addresses; the banks'
-- acronym, start date and agreement; the account's running figures as the
-- accounting system keeps them; a movement's cheque, history, the payment
-- order, credit order or transfer it comes from, and DESCONTO = 'S' for a
-- discount entry.
EXECUTE BLOCK
AS
DECLARE VARIABLE TABELA VARCHAR(31);
DECLARE VARIABLE COLUNA VARCHAR(31);
DECLARE VARIABLE TIPO VARCHAR(60);
BEGIN
  FOR SELECT T, C, D FROM (
            SELECT 'DESFOR' AS T, 'ENDER' AS C, 'VARCHAR(30)' AS D FROM RDB$DATABASE
  UNION ALL SELECT 'DESFOR', 'COMPL', 'VARCHAR(20)' FROM RDB$DATABASE
  UNION ALL SELECT 'DESFOR', 'CEP', 'VARCHAR(9)' FROM RDB$DATABASE
  UNION ALL SELECT 'BANCOS', 'SIGLA', 'VARCHAR(10)' FROM RDB$DATABASE
  UNION ALL SELECT 'BANCOS', 'DTINIC', 'DATE' FROM RDB$DATABASE
  UNION ALL SELECT 'BANCOS', 'CONVENIO', 'VARCHAR(20)' FROM RDB$DATABASE
  UNION ALL SELECT 'DESCON', 'DTLAN', 'DATE' FROM RDB$DATABASE
  UNION ALL SELECT 'DESCON', 'CREDI', 'NUMERIC(15,2) DEFAULT 0' FROM RDB$DATABASE
  UNION ALL SELECT 'DESCON', 'DEBIT', 'NUMERIC(15,2) DEFAULT 0' FROM RDB$DATABASE
  UNION ALL SELECT 'DESCON', 'SALDO', 'NUMERIC(15,2) DEFAULT 0' FROM RDB$DATABASE
  UNION ALL SELECT 'ORDCAI', 'CHEQN', 'VARCHAR(6)' FROM RDB$DATABASE
  UNION ALL SELECT 'ORDCAI', 'HISTO', 'VARCHAR(50)' FROM RDB$DATABASE
  UNION ALL SELECT 'ORDCAI', 'ORDPG', 'INTEGER' FROM RDB$DATABASE
  UNION ALL SELECT 'ORDCAI', 'ORDCRE', 'INTEGER' FROM RDB$DATABASE
  UNION ALL SELECT 'ORDCAI', 'NTRANSF', 'INTEGER' FROM RDB$DATABASE
  UNION ALL SELECT 'ORDCAI', 'DESCONTO', 'VARCHAR(1) DEFAULT ''N''' FROM RDB$DATABASE)
      INTO :TABELA, :COLUNA, :TIPO
  DO
    IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                     WHERE RDB$RELATION_NAME = :TABELA AND RDB$FIELD_NAME = :COLUNA)) THEN
      EXECUTE STATEMENT 'ALTER TABLE ' || TABELA || ' ADD ' || COLUNA || ' ' || TIPO;
END^

-- EXTRATO(CONTA, BANCO, INICIO, FIM, TIPO, ORDEM, DESCONTOS): the movement
-- of the accounts whose number matches CONTA and whose bank matches BANCO
-- (LIKE patterns, '%' for all) between the two dates, one row per movement,
-- accounts in number order; within an account by date and then by cheque
-- (ORDEM 'C') or by value (ORDEM 'V'). SALDOA is the account's balance
-- before INICIO (its opening balance plus credits less debits, as the cash
-- book keeps them), SALDO the
-- running balance after the row. DESCONTOS 'D' leaves discount entries out.
-- TIPO is accepted and not used.

CREATE PROCEDURE EXTRATO (
    PCONTA     VARCHAR(12),
    PBANCO     VARCHAR(3),
    INICIO     DATE,
    FIM        DATE,
    TIPO_EXT   VARCHAR(1),
    ORDEM      VARCHAR(1),
    DESCONTOS  VARCHAR(1))
RETURNS (
    NLANC      INTEGER,
    CONTA      VARCHAR(12),
    CHEQN      VARCHAR(6),
    DATA       DATE,
    HISTO      VARCHAR(50),
    DEBIT      NUMERIC(15,2),
    CREDIT     NUMERIC(15,2),
    SALDO      NUMERIC(15,2),
    ORDPG      INTEGER,
    ORDCRE     INTEGER,
    NTRANSF    INTEGER,
    BANCO      VARCHAR(3),
    BANCONOME  VARCHAR(50),
    BALCO      VARCHAR(6),
    RECUR      VARCHAR(60),
    TIPO       VARCHAR(2),
    TITCO      VARCHAR(50),
    SALDOA     NUMERIC(15,2))
AS
BEGIN
  FOR SELECT C.CONTA, C.BANCO, SUBSTRING(B.NOME FROM 1 FOR 50), SUBSTRING(C.BALCO FROM 1 FOR 6), C.RECUR,
             C.TIPO, SUBSTRING(COALESCE(P.TITCO, C.RECUR) FROM 1 FOR 50), COALESCE(C.SALDOINICIAL, 0)
        FROM DESCON C
        LEFT JOIN BANCOS B ON B.BANCO = C.BANCO
        LEFT JOIN CONPLA P ON P.BALCO = SUBSTRING(C.BALCO FROM 1 FOR 6)
       WHERE C.CONTA LIKE :PCONTA AND COALESCE(C.BANCO, '') LIKE :PBANCO
       ORDER BY C.CONTA
        INTO :CONTA, :BANCO, :BANCONOME, :BALCO, :RECUR, :TIPO, :TITCO, :SALDOA
  DO
  BEGIN
    SALDOA = SALDOA + COALESCE((SELECT SUM(COALESCE(O.CREDI, 0) - COALESCE(O.DEBIT, 0)) FROM ORDCAI O
                                 WHERE O.CONTA = :CONTA AND O.DTLAN < :INICIO
                                   AND (COALESCE(:DESCONTOS, '') <> 'D' OR COALESCE(O.DESCONTO, 'N') <> 'S')), 0);
    SALDO = SALDOA;
    FOR SELECT O.ID, O.CHEQN, O.DTLAN, O.HISTO, COALESCE(O.DEBIT, 0), COALESCE(O.CREDI, 0),
               O.ORDPG, O.ORDCRE, O.NTRANSF
          FROM ORDCAI O
         WHERE O.CONTA = :CONTA AND O.DTLAN >= :INICIO AND O.DTLAN <= :FIM
           AND (COALESCE(:DESCONTOS, '') <> 'D' OR COALESCE(O.DESCONTO, 'N') <> 'S')
         ORDER BY O.DTLAN,
                  IIF(:ORDEM = 'V', COALESCE(O.DEBIT, 0) + COALESCE(O.CREDI, 0), 0),
                  IIF(:ORDEM = 'V', '', COALESCE(O.CHEQN, '')), O.ID
          INTO :NLANC, :CHEQN, :DATA, :HISTO, :DEBIT, :CREDIT, :ORDPG, :ORDCRE, :NTRANSF
    DO
    BEGIN
      SALDO = SALDO + CREDIT - DEBIT;
      SUSPEND;
    END
  END
END^

SET TERM ; ^
