-- What the expense balance, the bank and cash ledger, the revenue and expense
-- comparisons, the credit changes and the budget evolution annexes read
-- besides the budget and expense registers: the functional-programmatic code
-- and the action of an allocation, the names of actions, the entries of the
-- bank and cash ledger with what they come from (cheques of payment orders,
-- credit orders, transfers), the banks, and the commitments each payment
-- order paid in a period.
--
-- Objects and columns that other scripts may also make are made here only
-- when missing.

-- Names of actions (key: action and project/activity).
CREATE TABLE TABACAO (
    ACAO         VARCHAR(6) NOT NULL,
    PROJATIV     VARCHAR(6) NOT NULL,
    NOME         VARCHAR(150),
    CONSTRAINT PK_TABACAO PRIMARY KEY (ACAO, PROJATIV)
);

-- Banks.
CREATE TABLE BANCOS (
    BANCO        VARCHAR(3) NOT NULL,
    NOME         VARCHAR(60),
    CONSTRAINT PK_BANCOS PRIMARY KEY (BANCO)
);

-- Cheques of payment orders.
CREATE TABLE CHEQORD (
    CHEQORD      INTEGER NOT NULL,
    ORDPG        INTEGER,
    CHEQN        VARCHAR(20),
    CONSTRAINT PK_CHEQORD PRIMARY KEY (CHEQORD)
);
CREATE INDEX IX_CHEQORD_ORDPG ON CHEQORD (ORDPG);

-- Credit orders: money coming into a bank or cash account.
CREATE TABLE ORDCRE (
    ORDCRE       INTEGER NOT NULL,
    DTLAN        DATE,
    HISTO        VARCHAR(200),
    CONSTRAINT PK_ORDCRE PRIMARY KEY (ORDCRE)
);

SET TERM ^ ;

EXECUTE BLOCK
AS
BEGIN
  -- The commitments and liquidations paid by each payment order.
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'SUBORD')) THEN
    EXECUTE STATEMENT
      'CREATE TABLE SUBORD (
           ORDPG        INTEGER NOT NULL,
           PKEMP        INTEGER NOT NULL,
           NUMSUB       INTEGER DEFAULT 0 NOT NULL,
           CONSTRAINT PK_SUBORD PRIMARY KEY (ORDPG, PKEMP, NUMSUB))';
END^

-- The columns, each added when missing. ORDCAI: REG the entry's number, NOME
-- its history, and what it comes from: CHEQORD (a cheque of a payment
-- order), ORDCRE (a credit order) or NTRANSF (a transfer between accounts).
EXECUTE BLOCK
AS
DECLARE VARIABLE TABELA VARCHAR(31);
DECLARE VARIABLE COLUNA VARCHAR(31);
DECLARE VARIABLE TIPO VARCHAR(40);
BEGIN
  FOR SELECT T, C, D FROM (
            SELECT 'DESDIS' AS T, 'CFPRO' AS C, 'VARCHAR(21)' AS D FROM RDB$DATABASE
  UNION ALL SELECT 'DESDIS', 'ACAO', 'VARCHAR(6)' FROM RDB$DATABASE
  UNION ALL SELECT 'ORDCAI', 'REG', 'INTEGER' FROM RDB$DATABASE
  UNION ALL SELECT 'ORDCAI', 'NOME', 'VARCHAR(100)' FROM RDB$DATABASE
  UNION ALL SELECT 'ORDCAI', 'CHEQORD', 'INTEGER' FROM RDB$DATABASE
  UNION ALL SELECT 'ORDCAI', 'ORDCRE', 'INTEGER' FROM RDB$DATABASE
  UNION ALL SELECT 'ORDCAI', 'NTRANSF', 'INTEGER' FROM RDB$DATABASE)
      INTO :TABELA, :COLUNA, :TIPO
  DO
    IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                     WHERE RDB$RELATION_NAME = :TABELA AND RDB$FIELD_NAME = :COLUNA)) THEN
      EXECUTE STATEMENT 'ALTER TABLE ' || TABELA || ' ADD ' || COLUNA || ' ' || TIPO;
END^

-- VIEWVAPAG_ORDPG(INICIO, FIM): the commitments (and sub-commitment numbers)
-- paid by each payment order dated between the two days.
CREATE PROCEDURE VIEWVAPAG_ORDPG (INICIO DATE, FIM DATE)
RETURNS (
    ORDPG   INTEGER,
    PKEMP   INTEGER,
    NUMSUB  INTEGER
)
AS
BEGIN
  FOR EXECUTE STATEMENT
        ('SELECT S.ORDPG, S.PKEMP, S.NUMSUB FROM SUBORD S
           INNER JOIN ORDPAG O ON O.ORDPG = S.ORDPG
           WHERE O.DTPAG >= :INICIO AND O.DTPAG <= :FIM')
        (INICIO := :INICIO, FIM := :FIM)
      INTO :ORDPG, :PKEMP, :NUMSUB
  DO
    SUSPEND;
END^

SET TERM ; ^
