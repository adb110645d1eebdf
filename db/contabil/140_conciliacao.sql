-- Bank reconciliation: the items by which a bank account's statement and its
-- book (ORDCAI) differ, and the selectable procedure CONCILIA that lists the
-- items still open at a date.
--
-- GRUPO of an item: 1 cheques issued and not yet cleared by the bank,
-- 2 deposits not yet credited by the bank, 3 bank debits not yet in the book,
-- 4 bank credits not yet in the book (0 and 5 and above are other notes of
-- the reconciliation). DTCONCILIA is the day the item was settled; null while
-- it is open.
CREATE TABLE CONCILIACAO (
    ID           INTEGER NOT NULL,
    CONTA        VARCHAR(12) NOT NULL,
    GRUPO        SMALLINT,
    NOME         VARCHAR(150),
    DTLAN        DATE,
    CHEQN        VARCHAR(15),
    CREDI        NUMERIC(15,2) DEFAULT 0,
    DEBIT        NUMERIC(15,2) DEFAULT 0,
    DTCONCILIA   DATE,
    CONSTRAINT PK_CONCILIACAO PRIMARY KEY (ID)
);
CREATE INDEX IX_CONCILIACAO_DTLAN ON CONCILIACAO (DTLAN);

-- CONCILIA(DATA): the items dated on or before DATA and still open at DATA,
-- each with the book balance of its account at DATA (SALDO).
SET TERM ^ ;

CREATE PROCEDURE CONCILIA (DATA DATE)
RETURNS (
    CONTA  VARCHAR(12),
    GRUPO  SMALLINT,
    NOME   VARCHAR(150),
    DTLAN  DATE,
    CHEQN  VARCHAR(15),
    CREDI  NUMERIC(15,2),
    DEBIT  NUMERIC(15,2),
    SALDO  NUMERIC(15,2)
)
AS
BEGIN
  FOR SELECT C.CONTA, C.GRUPO, C.NOME, C.DTLAN, C.CHEQN,
             COALESCE(C.CREDI, 0), COALESCE(C.DEBIT, 0),
             (SELECT COALESCE(SUM(B.CREDI), 0) - COALESCE(SUM(B.DEBIT), 0)
                FROM ORDCAI B WHERE B.CONTA = C.CONTA AND B.DTLAN <= :DATA)
        FROM CONCILIACAO C
       WHERE C.DTLAN <= :DATA
         AND (C.DTCONCILIA IS NULL OR C.DTCONCILIA > :DATA)
        INTO :CONTA, :GRUPO, :NOME, :DTLAN, :CHEQN, :CREDI, :DEBIT, :SALDO
  DO
    SUSPEND;
END^

SET TERM ; ^
