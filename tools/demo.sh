#!/usr/bin/env bash
# ./run demo: the station on the demo plant.
#   tools/demo.sh BUILD_DIR
# Prepares the demo database (demo-db/) when it is missing, starts the simulated scale the
# demo workstation reads (TCP 127.0.0.1:9101), and runs the host as the demo operator.
# Without a display the host runs off screen: it logs in as the demo operator, starts
# production on the station, saves a picture of every window it reaches under demo-out/
# (the station once the scale's weight shows) and closes it, so the demo ends by itself.
# Afterwards every label the demo printed (the demo printer's files written during the
# run) is drawn as a PNG under demo-out/labels/.
set -euo pipefail
build=$(cd "${1:?usage: tools/demo.sh BUILD_DIR}" && pwd)
bin=$build/bin
db=${ETQ_DEMO_DB:-demo-db}
out=${ETQ_DEMO_OUT:-demo-out}
scale_port=9101   # the demo workstation's scale (host/demo/DemoPlant.h)

if [ ! -d "$db" ]; then
  "$bin/etiquetas-host" init "$db" --demo
fi

# The operator's password: as the demo was made (ETQ_DEMO_SENHA_OPERADOR, else the demo
# settings beside the host program). It goes to the host through a pipe, never the
# command line.
password=${ETQ_DEMO_SENHA_OPERADOR:-}
if [ -z "$password" ]; then
  settings=${ETQ_DEMO_SETTINGS:-$bin/etiquetas-demo.ini}
  password=$(sed -n 's/^[[:space:]]*operador[[:space:]]*=[[:space:]]*//p' "$settings" | head -n 1 | tr -d '\r')
fi
if [ -z "$password" ]; then
  echo "demo: the operator's password is not in $settings nor in ETQ_DEMO_SENHA_OPERADOR" >&2
  exit 1
fi

# The shift the demo operator plays off screen: product code and boxes, in order
# (ETQ_DEMO_TURNO to change it; empty: only reach the station with the scale's weight).
export ETQ_DEMO_TURNO=${ETQ_DEMO_TURNO-1001:2,1002:2}
# The demo printer is one file each label overwrites; the shift keeps a copy per box.
export ETQ_DEMO_IMPRESSORA="$(cd "$(dirname "$db")" && pwd)/$(basename "$db")/impressora.txt"
export ETQ_DEMO_ETIQUETAS="$(cd "$(dirname "$db")" && pwd)/$(basename "$db")/etiquetas"
# The scale: boxes are put on it one after the other; each settles for a few seconds and
# is taken off again, which arms the next weighing.
scale_script="w 0;moving;sleep 1500"
for w in 20.450 19.875 17.320 16.610 20.010 19.640 18.905 17.480; do
  scale_script="$scale_script;w 0;moving;sleep 2500;w $w;moving;sleep 600;stable;sleep 5000"
done
sim_pid=""
stop_scale() {
  if [ -n "$sim_pid" ]; then
    kill "$sim_pid" 2>/dev/null || true
    wait "$sim_pid" 2>/dev/null || true
  fi
}
run_marker=$(mktemp)
cleanup() {
  stop_scale
  rm -f "$run_marker"
}
trap cleanup EXIT
"$bin/scale-sim" --tcp "127.0.0.1:$scale_port" --script "$scale_script" --seconds 3600 \
  > "$build/scale-sim-demo.log" 2>&1 &
sim_pid=$!
for _ in $(seq 1 50); do
  grep -q '^tcp ' "$build/scale-sim-demo.log" 2>/dev/null && break
  kill -0 "$sim_pid" 2>/dev/null || { cat "$build/scale-sim-demo.log" >&2; exit 1; }
  sleep 0.1
done
echo "demo: scale simulator on 127.0.0.1:$scale_port (log in $build/scale-sim-demo.log)"

mkdir -p "$out"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "demo: no display; the windows go to $(cd "$out" && pwd)"
  limit=(timeout 300)
else
  limit=()
fi
status=0
printf '%s\n' "$password" | "${limit[@]}" "$bin/etiquetas-host" run --db "$db" --user OPERADOR \
  --password-stdin --screens "$out" "${@:2}" || status=$?

# The labels the demo printed, as images. The demo printer is a file port (the plant's
# DIR/impressora.txt, and any label files under DIR/etiquetas/); each file written during
# this run becomes one PNG per label in $out/labels/. No label printed: nothing to do.
preview_labels() {
  local found=0 f name files
  # The shift's copies hold every label; without them, the printer file holds the last.
  if compgen -G "$db/etiquetas/*" > /dev/null; then files=("$db"/etiquetas/*); else files=("$db"/impressora*.txt); fi
  for f in "${files[@]}"; do
    [ -f "$f" ] && [ "$f" -nt "$run_marker" ] || continue
    found=1
    mkdir -p "$out/labels"
    name=$(basename "${f%.*}")
    if ! "$bin/etiquetas-label" preview "$f" -o "$out/labels/$name.png"; then
      echo "demo: the labels in $f could not all be drawn (see above)" >&2
    fi
  done
  if [ "$found" -eq 0 ]; then
    echo "demo: no label was printed in this run; no label previews"
  else
    echo "demo: label previews in $(cd "$out/labels" && pwd)"
  fi
}
# Off screen the host logs in as the demo operator and starts production on the station.
station=$(ls "$out"/*-F_ImpressaoEtiquetas-peso.png 2>/dev/null | tail -n 1 || true)
if [ -n "$station" ]; then
  echo "demo: the station with the scale's weight: $(cd "$(dirname "$station")" && pwd)/$(basename "$station")"
fi
# What the shift recorded: the boxes of this run, with their numbers and net weights.
summary() {
  [ -n "${ETQ_DEMO_TURNO:-}" ] || return 0
  local since
  since=$(date -d "@$(stat -c %Y "$run_marker")" '+%d/%m/%Y %H:%M:%S')
  echo "demo: boxes recorded in this run (number, product, net kg):"
  ETIQUETAS_SQL_PASSWORD=$password "$bin/etiquetas-sql" --db "$db" --user OPERADOR -c \
    "SELECT L.NUMERO_CAIXA, P.CODIGO_PRODUTO, TO_CHAR(L.PESO, 'FM9990D000') PESO FROM ORBIS_PCP.LOTE_ENTRADA L JOIN ORBIS_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO WHERE L.DATA_CRIACAO >= TO_DATE('$since', 'DD/MM/YYYY HH24:MI:SS') ORDER BY L.ID_LOTE_ENTRADA" \
    || echo "demo: the boxes could not be listed" >&2
}
summary
preview_labels
exit "$status"
