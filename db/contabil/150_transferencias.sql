-- Transfers between entities of the municipality (the city hall's share to
-- the chamber, contributions to the pension institute...): from the account
-- of the transferring entity to the account of the receiving one.
CREATE TABLE TRANSFENTIDADE (
    ID              INTEGER NOT NULL,
    ENTIDADEORIGEM  INTEGER NOT NULL,      -- transferring entity (TABEMPRESA)
    ENTIDADEDESTINO INTEGER NOT NULL,      -- receiving entity (TABEMPRESA)
    CONTAORIGEM     VARCHAR(12),           -- DESCON of the transferring entity
    CONTADESTINO    VARCHAR(12),           -- DESCON of the receiving entity
    DTLAN           DATE NOT NULL,
    VALOR           NUMERIC(15,2) NOT NULL,
    CONSTRAINT PK_TRANSFENTIDADE PRIMARY KEY (ID)
);
CREATE INDEX IX_TRANSFENTIDADE_DTLAN ON TRANSFENTIDADE (DTLAN);
