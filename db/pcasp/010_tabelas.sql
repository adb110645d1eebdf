-- The PCASP database TCE_PCASP.FDB: how the public-sector chart of accounts
-- applies to each state and year. Every value is read as text.

-- One row per state. The UTILIZA_* flags hold 'S' when the state uses the
-- standard revenue table, expense table or chart; EXERC_INICIAL is the first
-- fiscal year in which the state uses the PCASP.
CREATE TABLE ESTADOS_PCASP (
    UF                      VARCHAR(2) NOT NULL,
    UTILIZA_RECEITA_PADRAO  VARCHAR(1),
    UTILIZA_DESPESA_PADRAO  VARCHAR(1),
    UTILIZA_PLANO_PADRAO    VARCHAR(1),
    EXERC_INICIAL           VARCHAR(4),
    CONSTRAINT PK_ESTADOS_PCASP PRIMARY KEY (UF)
);

-- Expense natures (compact code) and the accounts of a commitment. The
-- filters carry the placeholder /*CONTA*/ where the account column belongs.
CREATE TABLE TABCATEC (
    CATEC            VARCHAR(20) NOT NULL,
    UF               VARCHAR(2) NOT NULL,
    ANO              VARCHAR(4) NOT NULL,
    EMPENHO_DEBITO   VARCHAR(500),
    EMPENHO_CREDITO  VARCHAR(500),
    CONTA_VARIACAO   VARCHAR(20),
    CONTA_COMPETEN   VARCHAR(20),
    CONSTRAINT PK_TABCATEC PRIMARY KEY (CATEC, UF, ANO)
);

-- Revenue codes (compact) and their accounts.
CREATE TABLE TABRECEITA (
    CODRE            VARCHAR(20) NOT NULL,
    UF               VARCHAR(2) NOT NULL,
    ANO              VARCHAR(4) NOT NULL,
    FILTRO_VARIACAO  VARCHAR(500),
    FILTRO_COMPETEN  VARCHAR(500),
    CONTA_VARIACAO   VARCHAR(20),
    CONTA_COMPETEN   VARCHAR(20),
    CONSTRAINT PK_TABRECEITA PRIMARY KEY (CODRE, UF, ANO)
);

-- Account groups of the accounting events; D_C 'D' marks a debit row.
CREATE TABLE GRUPO (
    GRUPO            VARCHAR(10) NOT NULL,
    CONTA            VARCHAR(20) NOT NULL,
    D_C              VARCHAR(1),
    EVENTO           VARCHAR(10) NOT NULL,
    ANO              VARCHAR(4) NOT NULL,
    UF               VARCHAR(2) NOT NULL,
    CONSTRAINT PK_GRUPO PRIMARY KEY (GRUPO, CONTA, EVENTO, ANO, UF)
);
