-- What the payments, personnel, bank balance, additional credits and
-- extra-budget analytic annexes read besides the registers: the banks with
-- their acronyms, the cheques of payment orders with the account they draw
-- on, and the commitments each payment order paid in a period with the
-- amount, supplier and allocation of each.
--
-- Tables and columns that other scripts may also make are made here only
-- when missing.

SET TERM ^ ;

EXECUTE BLOCK
AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'BANCOS')) THEN
    EXECUTE STATEMENT
      'CREATE TABLE BANCOS (
           BANCO        VARCHAR(3) NOT NULL,
           NOME         VARCHAR(60),
           CONSTRAINT PK_BANCOS PRIMARY KEY (BANCO))';
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'CHEQORD')) THEN
  BEGIN
    EXECUTE STATEMENT
      'CREATE TABLE CHEQORD (
           CHEQORD      INTEGER NOT NULL,
           ORDPG        INTEGER,
           CHEQN        VARCHAR(20),
           CONSTRAINT PK_CHEQORD PRIMARY KEY (CHEQORD))';
    EXECUTE STATEMENT 'CREATE INDEX IX_CHEQORD_ORDPG ON CHEQORD (ORDPG)';
  END
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'SUBORD')) THEN
    EXECUTE STATEMENT
      'CREATE TABLE SUBORD (
           ORDPG        INTEGER NOT NULL,
           PKEMP        INTEGER NOT NULL,
           NUMSUB       INTEGER DEFAULT 0 NOT NULL,
           CONSTRAINT PK_SUBORD PRIMARY KEY (ORDPG, PKEMP, NUMSUB))';
END^

-- BANCOS.SIGLA the bank's acronym; CHEQORD.CONTA the bank account the cheque
-- draws on.
EXECUTE BLOCK
AS
DECLARE VARIABLE TABELA VARCHAR(31);
DECLARE VARIABLE COLUNA VARCHAR(31);
DECLARE VARIABLE TIPO VARCHAR(40);
BEGIN
  FOR SELECT T, C, D FROM (
            SELECT 'BANCOS' AS T, 'SIGLA' AS C, 'VARCHAR(20)' AS D FROM RDB$DATABASE
  UNION ALL SELECT 'CHEQORD', 'CONTA', 'VARCHAR(12)' FROM RDB$DATABASE)
      INTO :TABELA, :COLUNA, :TIPO
  DO
    IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                     WHERE RDB$RELATION_NAME = :TABELA AND RDB$FIELD_NAME = :COLUNA)) THEN
      EXECUTE STATEMENT 'ALTER TABLE ' || TABELA || ' ADD ' || COLUNA || ' ' || TIPO;
END^

-- VIEWVAPAG_ORDPG(INICIO, FIM): the commitments (and sub-commitments) paid by
-- each payment order dated between the two days, with the order's date, the
-- amount paid, the commitment's number and allocation and the supplier.
CREATE OR ALTER PROCEDURE VIEWVAPAG_ORDPG (INICIO DATE, FIM DATE)
RETURNS (
    ORDPG   INTEGER,
    PKEMP   INTEGER,
    NUMSUB  INTEGER,
    DTPAG   DATE,
    NEMPG   INTEGER,
    VAPAG   NUMERIC(15,2),
    CODIF   INTEGER,
    FICHA   INTEGER
)
AS
BEGIN
  FOR EXECUTE STATEMENT
        ('SELECT S.ORDPG, S.PKEMP, S.NUMSUB, O.DTPAG, P.NEMPG,
                 IIF(S.NUMSUB = 0, P.VAPAG,
                     (SELECT DS.VAPAG FROM DESSUB DS WHERE DS.PKEMP = S.PKEMP AND DS.NUMSUB = S.NUMSUB)),
                 P.CODIF, P.FICHA
            FROM SUBORD S
           INNER JOIN ORDPAG O ON O.ORDPG = S.ORDPG
           INNER JOIN DESPES P ON P.PKEMP = S.PKEMP
           WHERE O.DTPAG >= :INICIO AND O.DTPAG <= :FIM')
        (INICIO := :INICIO, FIM := :FIM)
      INTO :ORDPG, :PKEMP, :NUMSUB, :DTPAG, :NEMPG, :VAPAG, :CODIF, :FICHA
  DO
    SUSPEND;
END^

SET TERM ; ^
