-- Client record and accounting entities.
-- Every script of this folder runs in name order on a fresh database of
-- character set WIN1252, dialect 3. Statements end with ";" unless a
-- SET TERM changes the terminator (PSQL bodies). Later scripts add tables and
-- columns; comum/990_permissoes.sql runs after them.

-- The client: the municipal body that keeps the books (one row).
CREATE TABLE CADCLI (
    EMPRESA      INTEGER NOT NULL,      -- the client's own entity (TABEMPRESA)
    CLNT1        VARCHAR(80),           -- client name
    ENDERE       VARCHAR(80),           -- address
    CID          VARCHAR(40),           -- city
    EST          VARCHAR(2),            -- state, two letters
    CGC          VARCHAR(18),           -- CNPJ
    MEXER        SMALLINT NOT NULL,     -- fiscal year of this database
    FORMATO_EMP  VARCHAR(1),            -- commitment number format (P, D or M)
    TCEPICAIXA   VARCHAR(20),           -- court cash account
    CONSTRAINT PK_CADCLI PRIMARY KEY (EMPRESA)
);

-- Accounting entities (city hall, chamber, funds...).
CREATE TABLE TABEMPRESA (
    EMPRESA      INTEGER NOT NULL,
    NOME         VARCHAR(80),
    CNPJ         VARCHAR(18),
    TIPO         VARCHAR(2),            -- 1 city hall, 2 chamber, other kinds
    CODAUDESP    INTEGER,               -- SAGRES code of the entity (managing unit)
    CONSTRAINT PK_TABEMPRESA PRIMARY KEY (EMPRESA)
);
