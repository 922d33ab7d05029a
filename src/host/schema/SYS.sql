-- The part of the database dictionary the module reads, written without an owner as the
-- module names it.

-- Database users (one row per user of ORBIS.USUARIO_SENHA).
CREATE TABLE ALL_USERS (
  USERNAME VARCHAR2(30) NOT NULL PRIMARY KEY,
  USER_ID  NUMBER(10) NOT NULL,
  CREATED  DATE
);
