-- What the commitment, annulment, reinforcement and liquidation files read
-- besides the expense registers: the works a commitment may belong to, and
-- the indexes by which the month's liquidations are found.
--
-- Each object is made only when an earlier script has not made it.

SET TERM ^ ;

-- Works ("obras"): DESPES.CODOBRA names one by its SEQUENCIAL.
EXECUTE BLOCK
AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'CADOBRA')) THEN
    EXECUTE STATEMENT
      'CREATE TABLE CADOBRA (
           SEQUENCIAL   INTEGER NOT NULL,
           DESCRICAO    VARCHAR(200),
           EMPRESA      INTEGER,
           DTINICIO     DATE,
           VALOR        NUMERIC(15,2),
           CONSTRAINT PK_CADOBRA PRIMARY KEY (SEQUENCIAL))';
END^

-- Liquidations by date: the sub-commitments and the commitments liquidated
-- on their own row.
EXECUTE BLOCK
AS
DECLARE VARIABLE NOME VARCHAR(31);
DECLARE VARIABLE COMANDO VARCHAR(200);
BEGIN
  FOR SELECT N, C FROM (
            SELECT 'IX_DESSUB_DATAE' AS N, 'CREATE INDEX IX_DESSUB_DATAE ON DESSUB (DATAE)' AS C FROM RDB$DATABASE
  UNION ALL SELECT 'IX_DESPES_DTLIQ', 'CREATE INDEX IX_DESPES_DTLIQ ON DESPES (DTLIQ)' FROM RDB$DATABASE)
      INTO :NOME, :COMANDO
  DO
    IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = :NOME)) THEN
      EXECUTE STATEMENT COMANDO;
END^

SET TERM ; ^
