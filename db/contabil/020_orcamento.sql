-- Budget registers: units, programmes, actions, application links,
-- sources of funds, expense and revenue allocations, budget laws.

CREATE TABLE TABUNIDADE (
    CODLO        VARCHAR(10) NOT NULL,  -- budget unit code (organ + unit)
    NOME         VARCHAR(80),
    PODER        SMALLINT,              -- branch of power; 99 = not a real unit
    EMPRESA      INTEGER,
    CODAUDESP    INTEGER,
    DT_INSERIR   DATE,                  -- send month to the court
    CONSTRAINT PK_TABUNIDADE PRIMARY KEY (CODLO)
);

CREATE TABLE TABPROGRAMA (
    PROGRAMA     VARCHAR(4) NOT NULL,
    NOME         VARCHAR(150),
    DT_INSERIR   DATE,
    CONSTRAINT PK_TABPROGRAMA PRIMARY KEY (PROGRAMA)
);

CREATE TABLE PPATABPROGRAMAS (
    PROGRAMA     VARCHAR(4) NOT NULL,
    OBJETIVOS    VARCHAR(1000),
    CONSTRAINT PK_PPATABPROGRAMAS PRIMARY KEY (PROGRAMA)
);

-- Actions (projects and activities). TIPO: 1 project, 2 activity, 3/4 others.
CREATE TABLE TABPROJATIV (
    PROJATIV     VARCHAR(6) NOT NULL,
    NOME         VARCHAR(150),
    TIPO         VARCHAR(1),
    DT_INSERIR   DATE,
    CONSTRAINT PK_TABPROJATIV PRIMARY KEY (PROJATIV)
);

-- Budget by unit and action.
CREATE TABLE DESORC (
    CODLO        VARCHAR(10) NOT NULL,
    PROJATIV     VARCHAR(6) NOT NULL,
    EMPRESA      INTEGER,
    VALOR        NUMERIC(15,2),
    CONSTRAINT PK_DESORC PRIMARY KEY (CODLO, PROJATIV)
);

-- Application links; VINCODIGO_TCE is the court's source-of-funds code.
CREATE TABLE VINCODIGO (
    VINGRUPO      VARCHAR(3) NOT NULL,
    VINCODIGO     VARCHAR(3) NOT NULL,
    VINCODIGONOME VARCHAR(100),
    TIPO          VARCHAR(1),
    VINCODIGO_TCE VARCHAR(4),
    CONSTRAINT PK_VINCODIGO PRIMARY KEY (VINGRUPO, VINCODIGO)
);

CREATE TABLE FONCODIGO (
    FONCODIGO     VARCHAR(4) NOT NULL,
    FONCODIGODESC VARCHAR(250),
    TIPO          VARCHAR(1),
    FONCODIGOTCE  VARCHAR(4),
    CONSTRAINT PK_FONCODIGO PRIMARY KEY (FONCODIGO)
);

-- Expense allocations ("fichas"). EXTRA = 'S' marks extra-budget ones;
-- BALCO beginning with 3211 marks carried-over payables.
CREATE TABLE DESDIS (
    FICHA        INTEGER NOT NULL,
    EMPRESA      INTEGER,
    CODLO        VARCHAR(10),
    ORGAO        VARCHAR(2),
    UNIDADE      VARCHAR(3),
    FUNCAO       VARCHAR(2),
    SUBFUNCAO    VARCHAR(3),
    PROGRAMA     VARCHAR(4),
    PROJATIV     VARCHAR(6),
    CATEC        VARCHAR(20),           -- expense nature, dotted
    CATEGORIA    VARCHAR(1),
    GRUPO        VARCHAR(1),
    MODALIDADE   VARCHAR(2),
    ELEMENTO     VARCHAR(2),
    FONGRUPO     VARCHAR(4),
    VINGRUPO     VARCHAR(3),
    VINCODIGO    VARCHAR(3),
    DOTAC        NUMERIC(15,2),         -- initial allocation
    CREDITO      VARCHAR(2),
    BALCO        VARCHAR(20),           -- ledger account
    BALCO_TCE    VARCHAR(21),           -- court ledger account
    EXTRA        VARCHAR(1) DEFAULT 'N',
    FICHA_EXTRA  INTEGER,
    RPROC        VARCHAR(1),            -- carried-over payable processed (S/N)
    PODER        SMALLINT,
    TIPO         VARCHAR(2),
    COD_TCE      VARCHAR(18),           -- court code (extra-budget expense list)
    EXP_TCE      VARCHAR(1),            -- relationship sent to the court (S/N)
    DT_INSERIR   DATE,
    CONSTRAINT PK_DESDIS PRIMARY KEY (FICHA)
);
CREATE INDEX IX_DESDIS_CODLO ON DESDIS (CODLO);
CREATE INDEX IX_DESDIS_EMPRESA ON DESDIS (EMPRESA);
CREATE INDEX IX_DESDIS_DT_INSERIR ON DESDIS (DT_INSERIR);

-- Revenue codes.
CREATE TABLE RECTAB (
    CODRE        VARCHAR(15) NOT NULL,
    NOMRE        VARCHAR(100),
    CODRE_ORIGEM VARCHAR(25),
    VALIDO       VARCHAR(1),
    CONSTRAINT PK_RECTAB PRIMARY KEY (CODRE)
);

-- Revenue allocations. The retention flags INSS, PREV, IRRF and ISSQN mark
-- withholding revenues.
CREATE TABLE RECDIS (
    FICHA        INTEGER NOT NULL,
    EMPRESA      INTEGER,
    CODRE        VARCHAR(15),
    EXTRA        VARCHAR(1) DEFAULT 'N',
    BALCO        VARCHAR(20),
    BALCO_TCE    VARCHAR(21),
    FICHA_EXTRA  INTEGER,
    VINGRUPO     VARCHAR(3),
    VINCODIGO    VARCHAR(3),
    TOTOR        NUMERIC(15,2),         -- revenue forecast
    TIPO         VARCHAR(2),
    COD_TCE      VARCHAR(18),           -- court code (budget or extra-budget revenue list)
    EXP_TCE      VARCHAR(1),
    INSS         VARCHAR(1),
    PREV         VARCHAR(1),
    IRRF         VARCHAR(1),
    ISSQN        VARCHAR(1),
    DT_INSERIR   DATE,
    CONSTRAINT PK_RECDIS PRIMARY KEY (FICHA)
);
CREATE INDEX IX_RECDIS_EMPRESA ON RECDIS (EMPRESA);

CREATE TABLE RECORC_DEDUCOES (
    FICHA        INTEGER NOT NULL,
    CODRE_REF    VARCHAR(26) NOT NULL,
    CODRE        VARCHAR(15),
    COD_TCE      VARCHAR(25),
    CONSTRAINT PK_RECORC_DEDUCOES PRIMARY KEY (FICHA, CODRE_REF)
);

-- Extra-budget accounts per entity.
CREATE TABLE EXTRA (
    EXTRA        INTEGER NOT NULL,
    EMPRESA      INTEGER NOT NULL,
    NOME         VARCHAR(80),
    BALCO_TCE    VARCHAR(21),
    CONSTRAINT PK_EXTRA PRIMARY KEY (EXTRA, EMPRESA)
);

-- Plan (PPA) and directive-law (LDO) registrations; TIPO_LANC 'NV' = new law.
CREATE TABLE PPA_CADASTRO (
    ID           INTEGER NOT NULL,
    MODULO       VARCHAR(3),            -- PPA or LDO
    TIPO_LANC    VARCHAR(2),
    LEI          VARCHAR(20),
    DTAPROV      DATE,
    CONSTRAINT PK_PPA_CADASTRO PRIMARY KEY (ID)
);

-- Budget parameters (one row): the budget law.
CREATE TABLE PARAMORC (
    ID           INTEGER NOT NULL,
    LEI          VARCHAR(20),
    DTLEI        DATE,
    CONSTRAINT PK_PARAMORC PRIMARY KEY (ID)
);
