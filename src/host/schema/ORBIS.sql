-- Core of the host product: configuration, session rows, temporary key sets,
-- companies a user may work for, error texts and database users.

-- Database users and their argon2id password hashes (ORBIS.USUARIO_SENHA) belong to the
-- database layer: it makes the table with the first user (Connection::addUser), and no
-- session SQL reads or writes it.

CREATE TABLE ORBIS.CONFIG_ORBIS (
  ID_CONFIG_ORBIS               NUMBER(15) NOT NULL PRIMARY KEY,
  ARQUIVO_BALANCA               VARCHAR2(255),
  UTILIZA_RENDIMENTO            NUMBER(1),
  PERMITE_DATA_ABATE_IMPRES_ETQ NUMBER(1),
  UTILIZA_WF_PRODUCAO           NUMBER(1)
);

-- ORBIS.ORBIS_SESSION, the parameter rows the host writes for the module before handing
-- over its connection, is private to each session: Schema.cpp makes it.

-- Numbered key sets used as the right side of IN conditions.
CREATE TABLE ORBIS.CLAUSULA_IN (
  CHAVE    NUMBER(10) NOT NULL,
  NUMERO   NUMBER,
  DATA     DATE,
  CARACTER VARCHAR2(4000)
);
CREATE INDEX ORBIS.IX_CLAUSULA_IN_CHAVE ON ORBIS.CLAUSULA_IN (CHAVE);

-- Companies a database user may work for (ORBIS.PERMISSAO_EMPRESA); PADRAO = 1 marks the
-- company a session starts in.
CREATE TABLE ORBIS.USUARIO_EMPRESA (
  ID_USUARIO_EMPRESA NUMBER(15) NOT NULL PRIMARY KEY,
  USUARIO            VARCHAR2(30) NOT NULL,
  CODIGO_EMPRESA     NUMBER(10) NOT NULL,
  PADRAO             NUMBER(1)
);
CREATE INDEX ORBIS.IX_USUARIO_EMPRESA_USUARIO ON ORBIS.USUARIO_EMPRESA (USUARIO);
CREATE SEQUENCE ORBIS.SQ_USUARIO_EMPRESA START WITH 1 INCREMENT BY 1;

-- Translations of technical error texts (ORBIS.PKG_ERRO.MENSAGEM_ERRO): the first row, in
-- ID order, whose TRECHO occurs in the error text gives the message shown.
CREATE TABLE ORBIS.MENSAGEM_ERRO (
  ID_MENSAGEM_ERRO NUMBER(15) NOT NULL PRIMARY KEY,
  TRECHO           VARCHAR2(4000) NOT NULL,
  MENSAGEM         VARCHAR2(4000) NOT NULL
);
CREATE SEQUENCE ORBIS.SQ_MENSAGEM_ERRO START WITH 1 INCREMENT BY 1;
