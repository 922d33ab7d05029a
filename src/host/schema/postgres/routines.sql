-- The host's database-side logic on a PostgreSQL server: what the module's SQL calls inside
-- its statements (functions), and the box trigger. Package variables are the session's
-- settings "etq.<owner>.<package>.<name>" (lower case), which the database layer keeps
-- equal to the values the host's routines set; a package function A.B.C is A.B$C here.
-- PostgreSQL's own SQL, run as it stands.

-- ORBIS.PKG_ORBIS.GET_EMPRESA: the company set for the session; until one is set, the
-- user's default company.
CREATE OR REPLACE FUNCTION orbis."pkg_orbis$get_empresa"() RETURNS numeric LANGUAGE sql STABLE AS $$
  SELECT COALESCE(NULLIF(current_setting('etq.orbis.pkg_orbis.v_empresa', true), '')::numeric,
                  (SELECT codigo_empresa FROM orbis.usuario_empresa
                    WHERE upper(usuario) = upper(session_user)
                    ORDER BY COALESCE(padrao, 0) DESC, codigo_empresa LIMIT 1))
$$;

-- ORBIS.PERMISSAO_EMPRESA: 1 when the session's user may work for the company.
CREATE OR REPLACE FUNCTION orbis.permissao_empresa(empresa numeric) RETURNS numeric LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN EXISTS (SELECT 1 FROM orbis.usuario_empresa
                            WHERE upper(usuario) = upper(session_user) AND codigo_empresa = empresa)
              THEN 1 ELSE 0 END::numeric
$$;

-- ORBIS.PKG_ERRO.MENSAGEM_ERRO: the first translation whose fragment occurs in the text.
CREATE OR REPLACE FUNCTION orbis."pkg_erro$mensagem_erro"(texto text) RETURNS text LANGUAGE sql STABLE AS $$
  SELECT COALESCE((SELECT mensagem FROM orbis.mensagem_erro
                    WHERE trecho IS NOT NULL AND trecho <> '' AND strpos(texto, trecho) > 0
                    ORDER BY id_mensagem_erro LIMIT 1), NULLIF(texto, ''))
$$;

-- ORBIS_VEN.PESO_BRUTO_PRODUTO(product, -, pieces, -, order tare): the packaging of a box.
CREATE OR REPLACE FUNCTION orbis_ven.peso_bruto_produto(seq numeric, a2 numeric, pecas numeric, a4 numeric,
                                                       tara numeric) RETURNS numeric LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN COALESCE(tara, 0) > 0 THEN tara ELSE COALESCE(e.peso, 0) END
         + COALESCE(p.embalagem_individual, 0) * COALESCE(pecas, 0) + COALESCE(p.embalagem_coletiva, 0)
    FROM orbis_ven.produto p LEFT JOIN orbis_ven.embalagem e ON e.id_embalagem = p.id_embalagem
   WHERE p.sequencial_produto = seq
$$;

-- ORBIS_PCP.PKG_HISTORICO_HORAS_TABELA_PCP.SITUACAO_TABELA_PCP: "Iniciada" while the order
-- has an open history row ('A' running, 'S' stopped for a while, no end time); "Encerrada"
-- once closed; "Parada" when every history row has ended; "Não Iniciada" before the first
-- start. Null for an unknown order.
CREATE OR REPLACE FUNCTION orbis_pcp."pkg_historico_horas_tabela_pcp$situacao_tabela_pcp"(ordem numeric)
RETURNS text LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN EXISTS (SELECT 1 FROM orbis_pcp.historico_horas_tabela_pcp h
                            WHERE h.id_tabela_pcp = ordem AND h.situacao IN ('A', 'S') AND h.data_fim IS NULL)
              THEN 'Iniciada'
              WHEN t.data_encerramento IS NOT NULL OR t.situacao = 'E' THEN 'Encerrada'
              WHEN EXISTS (SELECT 1 FROM orbis_pcp.historico_horas_tabela_pcp h WHERE h.id_tabela_pcp = ordem)
              THEN 'Parada'
              ELSE 'Não Iniciada' END
    FROM orbis_pcp.tabela_pcp t
   WHERE t.id_tabela_pcp = ordem
   LIMIT 1
$$;

-- ORBIS_PCP.PKG_HISTORICO_HORAS_TABELA_PCP.SITUACAO_HISTORICO: the state of the order's
-- current history row (the newest open row, else the newest row).
CREATE OR REPLACE FUNCTION orbis_pcp."pkg_historico_horas_tabela_pcp$situacao_historico"(ordem numeric)
RETURNS text LANGUAGE sql STABLE AS $$
  SELECT situacao FROM orbis_pcp.historico_horas_tabela_pcp
   WHERE id_tabela_pcp = ordem
   ORDER BY CASE WHEN data_fim IS NULL THEN 0 ELSE 1 END, id_historico_horas_tabela_pcp DESC
   LIMIT 1
$$;

-- ORBIS_PCP.PKG_LINHA_PRODUCAO.VISUALIZAOPTURNO(order, line, -): this plant keeps no shift
-- plan, so an order is visible on its own line (or when it or the call names no line) and
-- hidden from other lines. Null for an unknown order.
CREATE OR REPLACE FUNCTION orbis_pcp."pkg_linha_producao$visualizaopturno"(ordem numeric, linha numeric, tipo text)
RETURNS numeric LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN t.id_linha_producao IS NULL OR linha IS NULL OR t.id_linha_producao = linha THEN 1 ELSE 0 END
    FROM orbis_pcp.tabela_pcp t
   WHERE t.id_tabela_pcp = ordem
   LIMIT 1
$$;

-- The box trigger: while a label job cancels a box it could not print
-- (PKG_LOTE_ENTRADA.V_CANCELANDO_IMPRESSAO = 1), every deleted box is logged with the motive.
CREATE OR REPLACE FUNCTION orbis_pcp.lote_entrada_nao_impresso() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF COALESCE(NULLIF(current_setting('etq.orbis_pcp.pkg_lote_entrada.v_cancelando_impressao', true), ''), '0')
       = '1' THEN
    INSERT INTO orbis_pcp.lote_entrada_nao_impresso (id_lote_entrada_nao_impresso, id_lote_entrada, numero_caixa,
           sequencial_produto, id_tabela_pcp, id_item_tabela_pcp, peso, nome_terminal, motivo, data_exclusao,
           usuario_exclusao)
    VALUES (nextval('orbis_pcp.sq_lote_entrada_nao_impresso'), OLD.id_lote_entrada, OLD.numero_caixa,
            OLD.sequencial_produto, OLD.id_tabela_pcp, OLD.id_item_tabela_pcp, OLD.peso, OLD.nome_terminal,
            NULLIF(current_setting('etq.orbis_pcp.pkg_lote_entrada.v_motivo_nao_impressao', true), ''),
            date_trunc('second', statement_timestamp()::timestamp), session_user);
  END IF;
  RETURN OLD;
END $$;
DROP TRIGGER IF EXISTS tg_lote_entrada_nao_impresso ON orbis_pcp.lote_entrada;
CREATE TRIGGER tg_lote_entrada_nao_impresso BEFORE DELETE ON orbis_pcp.lote_entrada
  FOR EACH ROW EXECUTE FUNCTION orbis_pcp.lote_entrada_nao_impresso();

-- The host's role: what a station's session may do. Users are members of it.
DO $$ BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'ORBIS_USER') THEN
    CREATE ROLE "ORBIS_USER" NOLOGIN;
  END IF;
END $$;
DO $$
DECLARE s text;
BEGIN
  FOR s IN SELECT nspname FROM pg_namespace
            WHERE nspname IN ('sys', 'orbis', 'orbis_fis', 'orbis_fin', 'orbis_rh', 'orbis_mat', 'orbis_ven',
                              'orbis_pec', 'orbis_pcp', 'public')
  LOOP
    EXECUTE format('GRANT USAGE ON SCHEMA %I TO "ORBIS_USER"', s);
    EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %I TO "ORBIS_USER"', s);
    EXECUTE format('GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA %I TO "ORBIS_USER"', s);
    EXECUTE format('GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA %I TO "ORBIS_USER"', s);
  END LOOP;
END $$;
