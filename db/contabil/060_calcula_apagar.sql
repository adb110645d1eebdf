-- CALCULA_APAGAR(DATA): the commitments still payable at the opening of the
-- day DATA, one row per commitment, from every event dated before DATA:
--   committed  = the commitment's amount plus its annulments and
--                reinforcements (rows of DESPES whose PKEMPA is it);
--   liquidated = its sub-commitments' amounts (DESSUB.VADEM by DATAE), or the
--                whole committed amount once DTLIQ is reached when it has no
--                sub-commitments (SUBEM = 0);
--   paid       = its sub-commitments' payments (DESSUB.VAPAG by DTPAG), or
--                DESPES.VAPAG by DTPAG when it has none.
-- VADEM is committed - paid, PROCESSADO liquidated - paid (liquidated but
-- unpaid) and NPROCESSADO committed - liquidated (not yet liquidated).
-- Only commitments with something left to pay (VADEM > 0) are returned.

SET TERM ^ ;

CREATE PROCEDURE CALCULA_APAGAR (DATA DATE)
RETURNS (
    PKEMP       INTEGER,
    NEMPG       INTEGER,
    FICHA       INTEGER,
    CODIF       INTEGER,
    EMPRESA     INTEGER,
    DATAE       DATE,
    VADEM       NUMERIC(15,2),
    PROCESSADO  NUMERIC(15,2),
    NPROCESSADO NUMERIC(15,2)
)
AS
DECLARE VARIABLE EMPENHADO NUMERIC(15,2);
DECLARE VARIABLE LIQUIDADO NUMERIC(15,2);
DECLARE VARIABLE PAGO NUMERIC(15,2);
DECLARE VARIABLE SUBEM SMALLINT;
DECLARE VARIABLE VAPAG NUMERIC(15,2);
DECLARE VARIABLE DTPAG DATE;
DECLARE VARIABLE DTLIQ DATE;
BEGIN
  FOR SELECT P.PKEMP, P.NEMPG, P.FICHA, P.CODIF, D.EMPRESA, P.DATAE,
             COALESCE(P.VADEM, 0), COALESCE(P.SUBEM, 0),
             COALESCE(P.VAPAG, 0), P.DTPAG, P.DTLIQ
        FROM DESPES P
        LEFT JOIN DESDIS D ON D.FICHA = P.FICHA
       WHERE P.PKEMPA IS NULL
         AND P.DATAE < :DATA
        INTO :PKEMP, :NEMPG, :FICHA, :CODIF, :EMPRESA, :DATAE,
             :EMPENHADO, :SUBEM, :VAPAG, :DTPAG, :DTLIQ
  DO
  BEGIN
    EMPENHADO = EMPENHADO + COALESCE((SELECT SUM(A.VADEM) FROM DESPES A
                                       WHERE A.PKEMPA = :PKEMP
                                         AND A.DATAE + 0 < :DATA), 0);  -- "+ 0": look the annulments up by PKEMPA, not by date
    IF (SUBEM = 0) THEN
    BEGIN
      LIQUIDADO = IIF(DTLIQ IS NOT NULL AND DTLIQ < DATA, EMPENHADO, 0);
      PAGO = IIF(DTPAG IS NOT NULL AND DTPAG < DATA, VAPAG, 0);
    END
    ELSE
    BEGIN
      SELECT COALESCE(SUM(IIF(S.DATAE < :DATA, S.VADEM, 0)), 0),
             COALESCE(SUM(IIF(S.DTPAG < :DATA, S.VAPAG, 0)), 0)
        FROM DESSUB S
       WHERE S.PKEMP = :PKEMP
        INTO :LIQUIDADO, :PAGO;
    END
    VADEM = EMPENHADO - PAGO;
    PROCESSADO = LIQUIDADO - PAGO;
    NPROCESSADO = EMPENHADO - LIQUIDADO;
    IF (VADEM > 0) THEN
      SUSPEND;
  END
END^

SET TERM ; ^
