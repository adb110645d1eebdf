-- What the monthly annexes and the social-security fund reports read besides
-- the budget and expense registers: the signatories of the client record,
-- the accounting entries of the entities' own chart (six-digit codes), that
-- chart, revenue collections and estimates, budget credit changes, the names
-- of powers, organs, functions, groups and expense categories, and the
-- link groups.

-- Signatories printed under every annex: accountant, head of the body, treasurer.
ALTER TABLE CADCLI ADD CONN VARCHAR(60);
ALTER TABLE CADCLI ADD CON  VARCHAR(60);
ALTER TABLE CADCLI ADD PREN VARCHAR(60);
ALTER TABLE CADCLI ADD PRE  VARCHAR(60);
ALTER TABLE CADCLI ADD TESN VARCHAR(60);
ALTER TABLE CADCLI ADD TES  VARCHAR(60);

-- Accounting entries on the entities' chart. IE is the kind of entry
-- ('36' entries stay out of the movement of the financial trial balance).
CREATE TABLE CONDIA (
    ID           INTEGER NOT NULL,
    EMPRESA      INTEGER,
    DATAE        DATE,
    BALCO        VARCHAR(6),
    TITCO        VARCHAR(60),
    IE           VARCHAR(2),
    DEBIT        NUMERIC(15,2) DEFAULT 0,
    CREDI        NUMERIC(15,2) DEFAULT 0,
    HISTO        VARCHAR(120),
    CONSTRAINT PK_CONDIA PRIMARY KEY (ID)
);
CREATE INDEX IX_CONDIA_BALCO ON CONDIA (BALCO);
CREATE INDEX IX_CONDIA_DATAE ON CONDIA (DATAE);

-- The entities' chart in six-digit codes (the parents of the entries' accounts).
CREATE TABLE CONPLA (
    BALCO        VARCHAR(6) NOT NULL,
    TITCO        VARCHAR(60),
    CONSTRAINT PK_CONPLA PRIMARY KEY (BALCO)
);

-- Revenue collections (also withholdings and deductions of a liquidation).
CREATE TABLE RECEIT (
    ID           INTEGER NOT NULL,
    FICHA        INTEGER,
    FICHADEDUZ   INTEGER,
    PKEMP        INTEGER,
    NUMSUB       INTEGER,
    DTLAN        DATE,
    VAREC        NUMERIC(15,2) DEFAULT 0,
    CONSTRAINT PK_RECEIT PRIMARY KEY (ID)
);
CREATE INDEX IX_RECEIT_FICHA ON RECEIT (FICHA);
CREATE INDEX IX_RECEIT_DTLAN ON RECEIT (DTLAN);

-- Revenue estimates with the monthly collection goals.
CREATE TABLE PREREC (
    CODRE        VARCHAR(15) NOT NULL,
    TOTAL        NUMERIC(15,2) DEFAULT 0,
    VJANEIRO     NUMERIC(15,2) DEFAULT 0,
    VFEVEREIRO   NUMERIC(15,2) DEFAULT 0,
    VMARCO       NUMERIC(15,2) DEFAULT 0,
    VABRIL       NUMERIC(15,2) DEFAULT 0,
    VMAIO        NUMERIC(15,2) DEFAULT 0,
    VJUNHO       NUMERIC(15,2) DEFAULT 0,
    VJULHO       NUMERIC(15,2) DEFAULT 0,
    VAGOSTO      NUMERIC(15,2) DEFAULT 0,
    VSETEMBRO    NUMERIC(15,2) DEFAULT 0,
    VOUTUBRO     NUMERIC(15,2) DEFAULT 0,
    VNOVEMBRO    NUMERIC(15,2) DEFAULT 0,
    VDEZEMBRO    NUMERIC(15,2) DEFAULT 0,
    CONSTRAINT PK_PREREC PRIMARY KEY (CODRE)
);

-- Budget credit changes of an expense allocation: supplements (VALOR > 0)
-- and reductions (VALOR < 0).
CREATE TABLE DESALD (
    ID           INTEGER NOT NULL,
    FICHA        INTEGER,
    DECRETO      VARCHAR(20),
    IE           VARCHAR(2),
    VALOR        NUMERIC(15,2) DEFAULT 0,
    DTLAN        DATE,
    CONSTRAINT PK_DESALD PRIMARY KEY (ID)
);
CREATE INDEX IX_DESALD_FICHA ON DESALD (FICHA);

CREATE TABLE TABPODER (
    PODER        SMALLINT NOT NULL,
    NOME         VARCHAR(60),
    CONSTRAINT PK_TABPODER PRIMARY KEY (PODER)
);

CREATE TABLE TABORGAO (
    PODER        SMALLINT NOT NULL,
    ORGAO        VARCHAR(2) NOT NULL,
    NOME         VARCHAR(60),
    CONSTRAINT PK_TABORGAO PRIMARY KEY (PODER, ORGAO)
);

CREATE TABLE TABFUNCAO (
    FUNCAO       VARCHAR(2) NOT NULL,
    NOME         VARCHAR(60),
    CONSTRAINT PK_TABFUNCAO PRIMARY KEY (FUNCAO)
);

CREATE TABLE TABGRUPO (
    GRUPO        VARCHAR(1) NOT NULL,
    NOME         VARCHAR(60),
    CONSTRAINT PK_TABGRUPO PRIMARY KEY (GRUPO)
);

-- Expense categories of the accounting database, dotted ("3.1.90.11.00").
CREATE TABLE TABCATEC (
    CATEC        VARCHAR(12) NOT NULL,
    NOME         VARCHAR(60),
    CONSTRAINT PK_TABCATEC PRIMARY KEY (CATEC)
);

CREATE TABLE VINGRUPO (
    VINGRUPO      VARCHAR(3) NOT NULL,
    VINGRUPONOME  VARCHAR(100),
    CONSTRAINT PK_VINGRUPO PRIMARY KEY (VINGRUPO)
);

-- Payments by allocation: a commitment paid on its own row, or each payment
-- of its sub-commitments.
CREATE VIEW VIEWVAPAG (PKEMP, NUMSUB, FICHA, DTPAG, VAPAG) AS
SELECT P.PKEMP, 0, P.FICHA, P.DTPAG, P.VAPAG
  FROM DESPES P
 WHERE COALESCE(P.SUBEM, 0) = 0 AND P.DTPAG IS NOT NULL AND P.VAPAG <> 0
UNION ALL
SELECT S.PKEMP, S.NUMSUB, P.FICHA, S.DTPAG, S.VAPAG
  FROM DESSUB S
 INNER JOIN DESPES P ON P.PKEMP = S.PKEMP
 WHERE S.DTPAG IS NOT NULL AND S.VAPAG <> 0;
