-- What Oracle's SQL needs of a PostgreSQL database, beside the orafce extension: the
-- semantics the module's statements rely on where PostgreSQL differs (the empty text is
-- NULL, "||" skips NULLs, integer division is exact, date +/- days, Oracle's number and
-- date texts). Every session puts the schema ETQ first in its search path, so the
-- operators here win over PostgreSQL's own of the same argument types.
-- Every function here runs with PostgreSQL's own catalog as its path, so the builtins it
-- calls are PostgreSQL's, never the versions here.
-- Installed by preparePostgresDatabase(); each statement can run again.
CREATE EXTENSION IF NOT EXISTS orafce;
CREATE SCHEMA IF NOT EXISTS etq;
GRANT USAGE ON SCHEMA etq TO PUBLIC;
GRANT USAGE ON SCHEMA oracle TO PUBLIC;

-- A number as Oracle writes it without a format: no trailing zeros, no leading zero.
CREATE OR REPLACE FUNCTION etq.num_text(n numeric) RETURNS text LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS
$$ SELECT regexp_replace(trim_scale(n)::text, '^(-?)0\.', '\1.') $$;
CREATE OR REPLACE FUNCTION etq.date_text(d timestamp) RETURNS text LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS
$$ SELECT to_char(d, 'DD/MM/YYYY') $$;

-- "||": NULL is the empty text, and the empty result is NULL.
CREATE OR REPLACE FUNCTION etq.cat(a text, b text) RETURNS text LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS
$$ SELECT NULLIF(COALESCE(a, '') || COALESCE(b, ''), '') $$;
CREATE OR REPLACE FUNCTION etq.cat(a text, b numeric) RETURNS text LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS
$$ SELECT etq.cat(a, etq.num_text(b)) $$;
CREATE OR REPLACE FUNCTION etq.cat(a numeric, b text) RETURNS text LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS
$$ SELECT etq.cat(etq.num_text(a), b) $$;
CREATE OR REPLACE FUNCTION etq.cat(a text, b integer) RETURNS text LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS
$$ SELECT etq.cat(a, b::text) $$;
CREATE OR REPLACE FUNCTION etq.cat(a integer, b text) RETURNS text LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS
$$ SELECT etq.cat(a::text, b) $$;
CREATE OR REPLACE FUNCTION etq.cat(a text, b bigint) RETURNS text LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS
$$ SELECT etq.cat(a, b::text) $$;
CREATE OR REPLACE FUNCTION etq.cat(a bigint, b text) RETURNS text LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS
$$ SELECT etq.cat(a::text, b) $$;
CREATE OR REPLACE FUNCTION etq.cat(a text, b timestamp) RETURNS text LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS
$$ SELECT etq.cat(a, etq.date_text(b)) $$;
CREATE OR REPLACE FUNCTION etq.cat(a timestamp, b text) RETURNS text LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS
$$ SELECT etq.cat(etq.date_text(a), b) $$;
DO $$
DECLARE t record;
BEGIN
  FOR t IN SELECT * FROM (VALUES ('text','text'), ('text','numeric'), ('numeric','text'),
                                 ('text','integer'), ('integer','text'), ('text','bigint'),
                                 ('bigint','text'), ('text','timestamp'), ('timestamp','text')) v(l, r)
  LOOP
    IF NOT EXISTS (SELECT 1 FROM pg_operator o JOIN pg_namespace n ON n.oid = o.oprnamespace
                   WHERE n.nspname = 'etq' AND o.oprname = '||'
                     AND o.oprleft = t.l::regtype AND o.oprright = t.r::regtype) THEN
      EXECUTE format('CREATE OPERATOR etq.|| (FUNCTION = etq.cat, LEFTARG = %s, RIGHTARG = %s)', t.l, t.r);
    END IF;
  END LOOP;
END $$;

-- "/" between whole numbers is exact division, as Oracle's numbers divide.
CREATE OR REPLACE FUNCTION etq.div(a integer, b integer) RETURNS numeric LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS
$$ SELECT a::numeric / b $$;
CREATE OR REPLACE FUNCTION etq.div(a bigint, b bigint) RETURNS numeric LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS
$$ SELECT a::numeric / b $$;
CREATE OR REPLACE FUNCTION etq.div(a integer, b bigint) RETURNS numeric LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS
$$ SELECT a::numeric / b $$;
CREATE OR REPLACE FUNCTION etq.div(a bigint, b integer) RETURNS numeric LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS
$$ SELECT a::numeric / b $$;

-- Dates plus or minus days (fractions are hours, minutes, seconds); date minus date in days.
CREATE OR REPLACE FUNCTION etq.date_add(d timestamp, n numeric) RETURNS timestamp LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS
$$ SELECT d + make_interval(secs => round(n * 86400)::float8) $$;
CREATE OR REPLACE FUNCTION etq.date_add(n numeric, d timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS
$$ SELECT etq.date_add(d, n) $$;
CREATE OR REPLACE FUNCTION etq.date_sub(d timestamp, n numeric) RETURNS timestamp LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS
$$ SELECT etq.date_add(d, -n) $$;
CREATE OR REPLACE FUNCTION etq.date_diff(a timestamp, b timestamp) RETURNS numeric LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS
$$ SELECT extract(epoch FROM (a - b)) / 86400 $$;
DO $$
DECLARE t record;
BEGIN
  FOR t IN SELECT * FROM (VALUES ('/','etq.div','integer','integer'), ('/','etq.div','bigint','bigint'),
                                 ('/','etq.div','integer','bigint'), ('/','etq.div','bigint','integer'),
                                 ('+','etq.date_add','timestamp','numeric'),
                                 ('+','etq.date_add','numeric','timestamp'),
                                 ('-','etq.date_sub','timestamp','numeric'),
                                 ('-','etq.date_diff','timestamp','timestamp')) v(op, f, l, r)
  LOOP
    IF NOT EXISTS (SELECT 1 FROM pg_operator o JOIN pg_namespace n ON n.oid = o.oprnamespace
                   WHERE n.nspname = 'etq' AND o.oprname = t.op
                     AND o.oprleft = t.l::regtype AND o.oprright = t.r::regtype) THEN
      EXECUTE format('CREATE OPERATOR etq.%s (FUNCTION = %s, LEFTARG = %s, RIGHTARG = %s)', t.op, t.f, t.l, t.r);
    END IF;
  END LOOP;
END $$;

-- The one-row table of Oracle, for "FROM DUAL".
CREATE OR REPLACE VIEW etq.dual AS SELECT 'X'::varchar(1) AS dummy;
GRANT SELECT ON etq.dual TO PUBLIC;

-- SYSDATE: the statement's time to the second.
CREATE OR REPLACE FUNCTION etq.sysdate() RETURNS timestamp LANGUAGE sql STABLE SET search_path = pg_catalog AS
$$ SELECT date_trunc('second', statement_timestamp()::timestamp) $$;

CREATE OR REPLACE FUNCTION etq.nvl(a anycompatible, b anycompatible) RETURNS anycompatible LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS
$$ SELECT COALESCE(a, b) $$;
CREATE OR REPLACE FUNCTION etq.nvl2(a anycompatible, b anycompatible, c anycompatible) RETURNS anycompatible
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS $$ SELECT CASE WHEN a IS NOT NULL THEN b ELSE c END $$;
CREATE OR REPLACE FUNCTION etq.nvl2(a text, b anycompatible, c anycompatible) RETURNS anycompatible
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS $$ SELECT CASE WHEN a IS NOT NULL THEN b ELSE c END $$;
CREATE OR REPLACE FUNCTION etq.greatest(VARIADIC a anycompatiblearray) RETURNS anycompatible LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS
$$ SELECT CASE WHEN array_position(a, NULL) IS NOT NULL THEN NULL ELSE (SELECT max(x) FROM unnest(a) x) END $$;
CREATE OR REPLACE FUNCTION etq.least(VARIADIC a anycompatiblearray) RETURNS anycompatible LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS
$$ SELECT CASE WHEN array_position(a, NULL) IS NOT NULL THEN NULL ELSE (SELECT min(x) FROM unnest(a) x) END $$;
CREATE OR REPLACE FUNCTION etq.mod(a numeric, b numeric) RETURNS numeric LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS
$$ SELECT CASE WHEN b = 0 THEN a ELSE mod(a, b) END $$;

-- TRUNC and ROUND of numbers and of dates (formats DD, MM, YYYY, HH24, MI).
CREATE OR REPLACE FUNCTION etq.trunc(n numeric, places numeric DEFAULT 0) RETURNS numeric LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS
$$ SELECT trunc(n, places::integer) $$;
CREATE OR REPLACE FUNCTION etq.round(n numeric, places numeric DEFAULT 0) RETURNS numeric LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS
$$ SELECT round(n, places::integer) $$;
CREATE OR REPLACE FUNCTION etq.date_unit(fmt text) RETURNS text LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS
$$ SELECT CASE upper(fmt) WHEN 'DD' THEN 'day' WHEN 'DDD' THEN 'day' WHEN 'J' THEN 'day'
                        WHEN 'MM' THEN 'month' WHEN 'MON' THEN 'month' WHEN 'MONTH' THEN 'month'
                        WHEN 'YYYY' THEN 'year' WHEN 'YEAR' THEN 'year' WHEN 'YY' THEN 'year'
                        WHEN 'Q' THEN 'quarter' WHEN 'HH' THEN 'hour' WHEN 'HH24' THEN 'hour'
                        WHEN 'MI' THEN 'minute' END $$;
CREATE OR REPLACE FUNCTION etq.trunc(d timestamp, fmt text DEFAULT 'DD') RETURNS timestamp LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog AS
$$ BEGIN
  IF etq.date_unit(fmt) IS NULL THEN RAISE EXCEPTION 'ORA-01898: too many precision specifiers (%)', fmt; END IF;
  RETURN date_trunc(etq.date_unit(fmt), d);
END $$;
CREATE OR REPLACE FUNCTION etq.round(d timestamp, fmt text DEFAULT 'DD') RETURNS timestamp LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog AS
$$ DECLARE u text := etq.date_unit(fmt);
BEGIN
  IF u IS NULL THEN RAISE EXCEPTION 'ORA-01898: too many precision specifiers (%)', fmt; END IF;
  RETURN CASE u WHEN 'day' THEN date_trunc('day', d + interval '12 hours')
                WHEN 'month' THEN date_trunc('month', d + interval '1 month'
                                   * (CASE WHEN extract(day FROM d) >= 16 THEN 1 ELSE 0 END))
                WHEN 'year' THEN date_trunc('year', d + interval '1 year'
                                   * (CASE WHEN extract(month FROM d) >= 7 THEN 1 ELSE 0 END))
                WHEN 'hour' THEN date_trunc('hour', d + interval '30 minutes')
                WHEN 'minute' THEN date_trunc('minute', d + interval '30 seconds')
                ELSE date_trunc(u, d) END;
END $$;
CREATE OR REPLACE FUNCTION etq.add_months(d timestamp, n numeric) RETURNS timestamp LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS
$$ SELECT CASE WHEN d = date_trunc('month', d) + interval '1 month' - interval '1 day' + (d - date_trunc('day', d))
               THEN date_trunc('month', d + make_interval(months => n::integer)) + interval '1 month' - interval '1 day'
                    + (d - date_trunc('day', d))
               ELSE d + make_interval(months => n::integer) END $$;
CREATE OR REPLACE FUNCTION etq.last_day(d timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS
$$ SELECT date_trunc('month', d) + interval '1 month' - interval '1 day' + (d - date_trunc('day', d)) $$;

-- Texts: positions as Oracle counts them, and the empty result is NULL.
CREATE OR REPLACE FUNCTION etq.substr(s text, p numeric, l numeric DEFAULT NULL) RETURNS text LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS
$$ SELECT NULLIF(CASE WHEN l IS NOT NULL AND l < 1 THEN NULL
                      WHEN p = 0 THEN substr(s, 1, COALESCE(l::integer, length(s)))
                      WHEN p > 0 THEN substr(s, p::integer, COALESCE(l::integer, length(s)))
                      WHEN -p > length(s) THEN NULL
                      ELSE substr(s, length(s) + p::integer + 1, COALESCE(l::integer, length(s))) END, '') $$;
CREATE OR REPLACE FUNCTION etq.instr(s text, t text, p numeric DEFAULT 1, nth numeric DEFAULT 1) RETURNS integer
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS $$ SELECT oracle.instr(s, t, p::integer, nth::integer) $$;
CREATE OR REPLACE FUNCTION etq.length(s text) RETURNS integer LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS
$$ SELECT NULLIF(length(s), 0) $$;
CREATE OR REPLACE FUNCTION etq.trim(s text) RETURNS text LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS $$ SELECT NULLIF(btrim(s), '') $$;
CREATE OR REPLACE FUNCTION etq.ltrim(s text, c text DEFAULT ' ') RETURNS text LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS
$$ SELECT NULLIF(ltrim(s, c), '') $$;
CREATE OR REPLACE FUNCTION etq.rtrim(s text, c text DEFAULT ' ') RETURNS text LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS
$$ SELECT NULLIF(rtrim(s, c), '') $$;
CREATE OR REPLACE FUNCTION etq.replace(s text, f text, r text DEFAULT NULL) RETURNS text LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS
$$ SELECT NULLIF(CASE WHEN f IS NULL THEN s ELSE replace(s, f, COALESCE(r, '')) END, '') $$;
CREATE OR REPLACE FUNCTION etq.rpad(s text, n numeric, f text DEFAULT ' ') RETURNS text LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS
$$ SELECT NULLIF(rpad(s, n::integer, f), '') $$;
CREATE OR REPLACE FUNCTION etq.lpad(s text, n numeric, f text DEFAULT ' ') RETURNS text LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS
$$ SELECT NULLIF(lpad(s, n::integer, f), '') $$;
-- A number where Oracle wants text is its text, as TO_CHAR gives it: LPAD(ID, 9, '0').
CREATE OR REPLACE FUNCTION etq.lpad(s numeric, n numeric, f text DEFAULT ' ') RETURNS text LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS
$$ SELECT etq.lpad(etq.num_text(s), n, f) $$;
CREATE OR REPLACE FUNCTION etq.rpad(s numeric, n numeric, f text DEFAULT ' ') RETURNS text LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS
$$ SELECT etq.rpad(etq.num_text(s), n, f) $$;
CREATE OR REPLACE FUNCTION etq.substr(s numeric, p numeric, l numeric DEFAULT NULL) RETURNS text LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS
$$ SELECT etq.substr(etq.num_text(s), p, l) $$;
CREATE OR REPLACE FUNCTION etq.length(s numeric) RETURNS integer LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS
$$ SELECT etq.length(etq.num_text(s)) $$;

-- TO_CHAR, TO_NUMBER, TO_DATE with Oracle's default formats and NLS numeric characters.
CREATE OR REPLACE FUNCTION etq.nls_chars(nls text) RETURNS text LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS
$$ SELECT COALESCE(substring(nls FROM '''(..)'''), '.,') $$;
CREATE OR REPLACE FUNCTION etq.to_char(n numeric) RETURNS text LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS
$$ SELECT etq.num_text(n) $$;
CREATE OR REPLACE FUNCTION etq.to_char(n numeric, fmt text, nls text DEFAULT NULL) RETURNS text LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog AS
$$ DECLARE r text; c text := etq.nls_chars(nls);
BEGIN
  IF fmt !~* '^(FM)?S?[$]?[09,.DGB]*(MI|PR|S)?$' THEN
    RAISE EXCEPTION 'ORA-01481: invalid number format model' USING ERRCODE = '22023';
  END IF;
  r := to_char(n, fmt);
  IF position('#' IN r) > 0 THEN
    RETURN repeat('#', length(r));  -- too wide: Oracle fills the whole width
  END IF;
  RETURN translate(r, '.,', c);
END $$;
CREATE OR REPLACE FUNCTION etq.to_char(d timestamp) RETURNS text LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS
$$ SELECT etq.date_text(d) $$;
CREATE OR REPLACE FUNCTION etq.to_char(d timestamp, fmt text) RETURNS text LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS
$$ SELECT NULLIF(to_char(d, fmt), '') $$;
CREATE OR REPLACE FUNCTION etq.to_char(s text) RETURNS text LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS $$ SELECT s $$;
CREATE OR REPLACE FUNCTION etq.to_number(s text, fmt text DEFAULT NULL, nls text DEFAULT NULL) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog AS
$$ DECLARE c text := etq.nls_chars(nls); t text := btrim(s);
BEGIN
  IF fmt IS NOT NULL THEN
    t := replace(t, substr(c, 2, 1), '');
    t := replace(t, substr(c, 1, 1), '.');
  END IF;
  RETURN t::numeric;
EXCEPTION WHEN invalid_text_representation THEN
  RAISE EXCEPTION 'ORA-01722: invalid number' USING ERRCODE = '22P02';
END $$;
CREATE OR REPLACE FUNCTION etq.to_number(n numeric) RETURNS numeric LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS $$ SELECT n $$;
CREATE OR REPLACE FUNCTION etq.to_date(s text, fmt text DEFAULT 'DD/MM/YYYY') RETURNS timestamp LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog AS
$$ BEGIN
  RETURN to_timestamp(s, fmt)::timestamp;
EXCEPTION WHEN datetime_field_overflow THEN
  IF SQLERRM LIKE '%month%' OR fmt ~* 'MM' AND split_part(s, '/', 2) ~ '^[0-9]+$' AND split_part(s, '/', 2)::int > 12 THEN
    RAISE EXCEPTION 'ORA-01843: not a valid month (%)', s USING ERRCODE = '22008';
  END IF;
  RAISE EXCEPTION 'ORA-01847: day of month must be between 1 and last day of month (%)', s USING ERRCODE = '22008';
END $$;
CREATE OR REPLACE FUNCTION etq.to_date(d timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS $$ SELECT d $$;
-- A text (or NULL) with a number format: Oracle reads the text as a number.
CREATE OR REPLACE FUNCTION etq.to_char(s text, fmt text, nls text DEFAULT NULL) RETURNS text LANGUAGE sql IMMUTABLE
SET search_path = pg_catalog AS $$ SELECT etq.to_char(etq.to_number(s), fmt, nls) $$;

-- ROWNUM where it is no bound on the rows (inside OR, against a column): query block k counts
-- the rows that passed its WHERE in the session setting etq.rownum_<k>. rownum_start(k), the
-- block's LIMIT, runs each time the block starts (for every run of a correlated subquery):
-- it sets the count to zero and limits nothing (NULL). rownum_next(k) is the number the
-- candidate row gets if it passes; rownum_pass(k, c) counts the row when c holds.
CREATE OR REPLACE FUNCTION etq.rownum_start(k integer) RETURNS bigint LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog AS
$$ BEGIN PERFORM set_config('etq.rownum_' || k, '0', false); RETURN NULL; END $$;
CREATE OR REPLACE FUNCTION etq.rownum_next(k integer) RETURNS numeric LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog AS
$$ BEGIN RETURN COALESCE(NULLIF(current_setting('etq.rownum_' || k, true), ''), '0')::numeric + 1; END $$;
CREATE OR REPLACE FUNCTION etq.rownum_pass(k integer, c boolean) RETURNS boolean LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog AS
$$ BEGIN
  IF c THEN
    PERFORM set_config('etq.rownum_' || k,
                       (COALESCE(NULLIF(current_setting('etq.rownum_' || k, true), ''), '0')::bigint + 1)::text, false);
    RETURN true;
  END IF;
  RETURN false;
END $$;
-- Over several sources the call also takes their whole rows (ignored): the server then tests
-- the condition on joined rows only.
CREATE OR REPLACE FUNCTION etq.rownum_pass(k integer, c boolean, rows integer) RETURNS boolean LANGUAGE sql VOLATILE
SET search_path = pg_catalog AS $$ SELECT etq.rownum_pass(k, c) $$;
