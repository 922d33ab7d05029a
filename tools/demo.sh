#!/usr/bin/env bash
# ./run demo: until the host program exists, run a demo statement through etiquetas-sql.
set -euo pipefail
build=$1
"$build/bin/etiquetas-sql" --db :memory: \
  -c "SELECT TO_CHAR(12.5,'990D000','NLS_NUMERIC_CHARACTERS='',.''') X FROM DUAL"
