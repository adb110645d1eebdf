-- Fiscal-responsibility reports: the class of an application link (CLASSE
-- 'A' = indirect administration, whose TIPO tells autarchy 'A', foundation
-- 'F' or dependent company 'E'; 'L' = left out of the net current revenue)
-- and the kind of a commitment (TIPO 'PE': judicial decision of the period).
ALTER TABLE VINCODIGO ADD CLASSE VARCHAR(1);
ALTER TABLE DESPES ADD TIPO VARCHAR(2);
