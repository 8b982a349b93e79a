#!/usr/bin/env bash
# Installs the program into a temporary prefix, validates its desktop entry and
# AppStream metainfo, answers the command-line flags, and starts the installed
# program on a virtual display with a fresh home: it must show its window, copy
# the default modules into the new module folder and end cleanly when closed.
set -euo pipefail
build=$1
probe=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.txt" 2>&1 || { cat "$work/install.txt"; exit 1; }

id=org.lumenverse.Lumenverse
for f in bin/Lumenverse lib/lumenverse/libApp.so lib/lumenverse/lumenverse-content \
         share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/icons/hicolor/scalable/apps/$id.svg share/icons/hicolor/48x48/apps/$id.png \
         share/icons/hicolor/256x256/apps/$id.png share/lumenverse/content/KJV.bbl; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"

version=$("$prefix/bin/Lumenverse" --version)
[ "$version" = "Lumenverse 9.5.0" ] || { echo "--version said: $version"; exit 1; }
help=$("$prefix/bin/Lumenverse" --help)
grep -q '^Usage: Lumenverse' <<<"$help" || { echo "--help gave no usage"; exit 1; }
# The content tool runs from its install folder too.
usage=$("$prefix/lib/lumenverse/lumenverse-content" 2>&1 || true)
grep -q '^usage: lumenverse-content' <<<"$usage" || { echo "the content tool does not run: $usage"; exit 1; }

home=$work/home
mkdir -p "$home/Documents" "$home/run"
chmod 700 "$home/run"
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share
export XDG_DOCUMENTS_DIR=$home/Documents XDG_RUNTIME_DIR=$home/run
export SMOKE_PROGRAM=$prefix/bin/Lumenverse SMOKE_PROBE=$probe
unset QT_QPA_PLATFORM
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  cd /
  "$SMOKE_PROGRAM" > "$HOME/out.txt" 2>&1 &
  pid=$!
  if ! "$SMOKE_PROBE" wait-mapped Lumenverse 30; then
    kill $pid 2>/dev/null || true; cat "$HOME/out.txt"; exit 1
  fi
  "$SMOKE_PROBE" close Lumenverse
  for i in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  if kill -0 $pid 2>/dev/null; then echo "the program did not end"; kill -9 $pid; exit 1; fi
  wait $pid
'
[ -f "$home/Documents/Lumenverse/databases/KJV.bbl" ] || { echo "the default modules were not copied at the first start"; exit 1; }
echo "installed, validated and started from $prefix"
