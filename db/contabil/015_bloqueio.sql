-- Maintenance lock of the database, set by the accounting product while it
-- works on the database: the flag (S = blocked), who blocked it and a message.
ALTER TABLE CADCLI ADD BLOQBANCO VARCHAR(1);
ALTER TABLE CADCLI ADD BLOQNOME VARCHAR(60);
ALTER TABLE CADCLI ADD BLOQMSG VARCHAR(200);
