-- Expense execution: suppliers, commitments and their annulment and
-- reinforcement rows, sub-commitments (liquidations and their payments),
-- payment orders and the split of each payment by commitment.

CREATE TABLE DESFOR (
    CODIF        INTEGER NOT NULL,
    NOME         VARCHAR(100),
    INSMF        VARCHAR(18),           -- CPF or CNPJ
    CODTIP       VARCHAR(2),
    CEPCI        VARCHAR(40),           -- city
    UF           VARCHAR(2),
    CONSTRAINT PK_DESFOR PRIMARY KEY (CODIF)
);

-- Commitments. A row with PKEMPA annuls (VADEM < 0) or reinforces
-- (REFORCO = 'S') the commitment PKEMPA. SUBEM = 0: paid and liquidated on
-- the row itself (VAPAG, DTPAG, DTLIQ); otherwise through DESSUB.
CREATE TABLE DESPES (
    PKEMP        INTEGER NOT NULL,
    PKEMPA       INTEGER,
    NEMPG        INTEGER,
    FICHA        INTEGER,
    CODIF        INTEGER,
    DATAE        DATE,
    VENCI        DATE,
    VADEM        NUMERIC(15,2),
    VAPAG        NUMERIC(15,2) DEFAULT 0,
    DTPAG        DATE,
    DTLIQ        DATE,
    SUBEM        SMALLINT DEFAULT 0,
    REFORCO      VARCHAR(1) DEFAULT 'N',
    TPEM         VARCHAR(2),            -- OR ordinary, ES estimated, GL global...
    LICIT        VARCHAR(30),           -- bidding modality
    PROCLIC      VARCHAR(20),           -- bidding process number
    PROC         VARCHAR(20),
    CATEC        VARCHAR(20),
    CATEGORIA    VARCHAR(1),
    GRUPO        VARCHAR(1),
    MODALIDADE   VARCHAR(2),
    ELEMENTO     VARCHAR(2),
    DESDOBRO     VARCHAR(3),
    PRODU        VARCHAR(2000),         -- history
    DOCUM        VARCHAR(20),           -- invoice
    CONTRATO     VARCHAR(20),
    CODOBRA      INTEGER,
    VINGRUPO     VARCHAR(3),
    VINCODIGO    VARCHAR(3),
    CODLO_ANT    VARCHAR(10),           -- carried-over payable: former unit
    CFPRO_ANT    VARCHAR(20),           -- former function.subfunction.programme.action
    CATEC_ANT    VARCHAR(20),           -- former expense nature
    ANO_RESTO    SMALLINT,
    CONSTRAINT PK_DESPES PRIMARY KEY (PKEMP)
);
CREATE INDEX IX_DESPES_FICHA ON DESPES (FICHA);
CREATE INDEX IX_DESPES_PKEMPA ON DESPES (PKEMPA);
CREATE INDEX IX_DESPES_DATAE ON DESPES (DATAE);
CREATE INDEX IX_DESPES_CODLO_ANT ON DESPES (CODLO_ANT);

-- Sub-commitments: one liquidation of a commitment (VADEM, DATAE) and its
-- payment (VAPAG, DTPAG). NUMSUBA: the liquidation an annulment annuls.
CREATE TABLE DESSUB (
    PKEMP        INTEGER NOT NULL,
    NUMSUB       INTEGER NOT NULL,
    NUMSUBA      INTEGER,
    DATAE        DATE,
    VADEM        NUMERIC(15,2),
    VAPAG        NUMERIC(15,2) DEFAULT 0,
    DTPAG        DATE,
    DOC          VARCHAR(20),
    PRODU        VARCHAR(1000),
    CONSTRAINT PK_DESSUB PRIMARY KEY (PKEMP, NUMSUB)
);
CREATE INDEX IX_DESSUB_DTPAG ON DESSUB (DTPAG);

-- Payment orders. COMP = 'S' for a budget (commitment) payment.
CREATE TABLE ORDPAG (
    ORDPG        INTEGER NOT NULL,
    ORDPGSEQ     INTEGER,
    EMPRESA      INTEGER,
    COMP         VARCHAR(1),
    DTPAG        DATE,
    CODIF        INTEGER,
    PRODU        VARCHAR(1000),
    CONSTRAINT PK_ORDPAG PRIMARY KEY (ORDPG)
);
CREATE INDEX IX_ORDPAG_DTPAG ON ORDPAG (DTPAG);

-- Split of a payment order over commitments, cheques and bank accounts.
-- CHEQN 'DESCONTO' marks a discount, not a payment.
CREATE TABLE RATEIO_PAGAMENTO (
    ID           INTEGER NOT NULL,
    ORDPG        INTEGER,
    EMPRESA      INTEGER,
    PKEMP        INTEGER,
    NEMPG        INTEGER,
    NUMSUB       INTEGER DEFAULT 0,
    FICHA        INTEGER,
    CODIF        INTEGER,
    CONTA        VARCHAR(12),
    VINGRUPO     VARCHAR(3),
    VINCODIGO    VARCHAR(3),
    DTLAN        DATE,
    CHEQN        VARCHAR(20),
    ITEM         VARCHAR(5),
    VALOR        NUMERIC(15,2),
    CONSTRAINT PK_RATEIO_PAGAMENTO PRIMARY KEY (ID)
);
CREATE INDEX IX_RATEIO_PAGAMENTO_ORDPG ON RATEIO_PAGAMENTO (ORDPG);
CREATE INDEX IX_RATEIO_PAGAMENTO_PKEMP ON RATEIO_PAGAMENTO (PKEMP);
CREATE INDEX IX_RATEIO_PAGAMENTO_DTLAN ON RATEIO_PAGAMENTO (DTLAN);
