-- What the payment, withholding and revenue files of the SAGRES run read
-- besides the tables made before: the payments of the month are found by
-- their date (the payments view reads the commitments paid on their own row
-- by DTPAG). Made only when missing, as other scripts may make it too.

SET TERM ^ ;

EXECUTE BLOCK
AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_DESPES_DTPAG')) THEN
    EXECUTE STATEMENT 'CREATE INDEX IX_DESPES_DTPAG ON DESPES (DTPAG)';
END^

SET TERM ; ^
