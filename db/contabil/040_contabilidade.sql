-- Bank accounts, cash movements, the charts of accounts and the accounting
-- entries sent to the court.

-- Bank and cash accounts. BALCO beginning with 3111 is a cash account;
-- CLASSPI is the court's class of the account.
CREATE TABLE DESCON (
    CONTA        VARCHAR(12) NOT NULL,
    EMPRESA      INTEGER,
    BANCO        VARCHAR(3),
    AGENCIA      VARCHAR(6),
    CONTAC       VARCHAR(12),
    RECUR        VARCHAR(60),           -- title of the account
    BALCO        VARCHAR(20),
    BALCO_TCE    VARCHAR(21),
    CLASSPI      VARCHAR(1),
    TIPO         VARCHAR(1),
    VINGRUPO     VARCHAR(3),
    VINCODIGO    VARCHAR(3),
    SALDOINICIAL NUMERIC(15,2) DEFAULT 0,
    DT_INSERIR   DATE,
    CONSTRAINT PK_DESCON PRIMARY KEY (CONTA)
);
CREATE INDEX IX_DESCON_EMPRESA ON DESCON (EMPRESA);

-- Cash and bank movements.
CREATE TABLE ORDCAI (
    ID           INTEGER NOT NULL,
    CONTA        VARCHAR(12),
    DTLAN        DATE,
    CREDI        NUMERIC(15,2) DEFAULT 0,
    DEBIT        NUMERIC(15,2) DEFAULT 0,
    CONSTRAINT PK_ORDCAI PRIMARY KEY (ID)
);
CREATE INDEX IX_ORDCAI_CONTA_DTLAN ON ORDCAI (CONTA, DTLAN);

-- The entities' chart of accounts.
CREATE TABLE CONPLA_VURN (
    EMPRESA      INTEGER NOT NULL,
    BALCO        VARCHAR(20) NOT NULL,
    TITCO        VARCHAR(150),
    D_C          VARCHAR(1),
    DT_INSERIR   DATE,
    CONSTRAINT PK_CONPLA_VURN PRIMARY KEY (EMPRESA, BALCO)
);

-- The court's chart of accounts. GRUPO: O budget, C control, P patrimonial;
-- FUNCAO holds the description of the account.
CREATE TABLE CONPLA_TCE (
    BALCO        VARCHAR(20) NOT NULL,
    TITCO        VARCHAR(150),
    D_C          VARCHAR(1),
    ESCRITURACAO VARCHAR(1),
    TIPO         VARCHAR(1),
    FUNCAO       VARCHAR(1000),
    GRUPO        VARCHAR(1),
    CODIGO_TCE   VARCHAR(20),
    IDENTIFICADOR_SUP_FINAN VARCHAR(1),
    CONSTRAINT PK_CONPLA_TCE PRIMARY KEY (BALCO)
);

-- Lines of the accounting entries as sent to the court. All lines of one
-- entry share SEQ_SAGRES, numbered from GEN_CONPLA_SAGRES_ID.
CREATE TABLE CONDIA_TCE (
    SEQUENCIA    BIGINT NOT NULL,
    UG           INTEGER,               -- entity
    DATAE        DATE,
    IE           SMALLINT,              -- kind of entry
    EVENTO       VARCHAR(10),
    CHAVE        VARCHAR(20),
    BALCO        VARCHAR(21),
    CREDI        NUMERIC(15,2) DEFAULT 0,
    DEBIT        NUMERIC(15,2) DEFAULT 0,
    DISCRI       VARCHAR(180),          -- history
    SEQ_SAGRES   INTEGER,
    CONSTRAINT PK_CONDIA_TCE PRIMARY KEY (SEQUENCIA)
);
CREATE INDEX IX_CONDIA_TCE_DATAE ON CONDIA_TCE (DATAE);
CREATE INDEX IX_CONDIA_TCE_SEQ_SAGRES ON CONDIA_TCE (SEQ_SAGRES);

CREATE GENERATOR GEN_CONPLA_SAGRES_ID;
