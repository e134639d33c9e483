#!/usr/bin/env bash
# Builds the fuzz targets of the .ods, .xlsx and CSV readers with clang in a
# build folder of their own and runs each for FUZZ_SECONDS (default 60),
# seeded with the test fixtures and small crafted sheets. Fails on any
# report: a crash, a sanitizer's finding, a leak, memory or time beyond the
# limits below; the input that caused it is left in the build folder.
# Environment: FUZZ_BUILD_DIR (default build-fuzz), FUZZ_SECONDS.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${FUZZ_BUILD_DIR:-$top/build-fuzz}
case "$build" in /*) ;; *) build="$top/$build" ;; esac
seconds=${FUZZ_SECONDS:-60}

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DVETRINORA_FUZZ=ON >/dev/null
cmake --build "$build" --target fuzz_ods fuzz_xlsx fuzz_csv

# The seeds: the fixtures as they are, their XML parts on their own (which
# the targets zip into a workbook), and the small crafted sheets.
seeds="$build/fuzz-seeds"
rm -rf "$seeds"
mkdir -p "$seeds/ods" "$seeds/xlsx" "$seeds/csv" "$build/fuzz-corpus" "$build/fuzz-findings"
python3 - "$top" "$seeds" <<'PY'
import glob, os, subprocess, sys, zipfile
top, seeds = sys.argv[1], sys.argv[2]
crafted = os.path.join(top, 'tests/data/sheets/crafted.py')
small = ['ods: a value repeated past the last column', 'ods: a row repeated past the last row',
         'ods: repeats beyond any number, then a value', 'ods: a value over the whole sheet',
         'ods: an entity declared', 'ods: the empty tail of a sheet', 'ods: protected by a password',
         'xlsx: a cell past the last column', 'xlsx: a row number beyond any number',
         'xlsx: a shared string that is not there', 'xlsx: an entity declared in the sheet',
         'xlsx: laughs in the shared strings', 'xlsx: the sheet named twice', 'xlsx: entries encrypted']
for n, case in enumerate(small):
    kind = case.split(':')[0]
    subprocess.run(['python3', crafted, case, os.path.join(seeds, kind, 'crafted%d' % n)], check=True)
for n, path in enumerate(glob.glob(os.path.join(seeds, '*', 'crafted*')) + glob.glob(os.path.join(top, 'tests/data/sheets/*.xlsx'))):
    kind = 'ods' if '/ods/' in path else 'xlsx'
    if path.endswith('.xlsx'):
        open(os.path.join(seeds, kind, 'fixture%d' % n), 'wb').write(open(path, 'rb').read())
    try:
        z = zipfile.ZipFile(path)
    except zipfile.BadZipFile:
        continue
    for name in z.namelist():
        if name == 'content.xml' or name.startswith('xl/worksheets/') or name == 'xl/sharedStrings.xml':
            try:
                part = z.read(name)
            except (RuntimeError, zipfile.BadZipFile, NotImplementedError):
                continue  # an encrypted or damaged entry: the whole file is a seed already
            open(os.path.join(seeds, kind, 'part%d-%s' % (n, os.path.basename(name))), 'wb').write(part)
csv = {'comma': 'Nome set,Valore\r\nFaro,"1.234,50"\r\n"a ""b""",\r\n',
       'semicolon': 'Nome set;Note\n"riga\nseconda";x\n',
       'tab': 'Nome set\tAnno uscita\nCastello\t2019\n',
       'latin': 'Nome set,Note\r\nCitt\xe0,\x80\r\n',
       'html': '<html><table><tr><th>Nome set</th></tr><tr><td>a &amp; b</td></tr></table></html>'}
for name, text in csv.items():
    open(os.path.join(seeds, 'csv', name), 'wb').write(text.encode('latin-1'))
PY

failed=0
for kind in ods xlsx csv; do
  mkdir -p "$build/fuzz-corpus/$kind"
  if ! "$build/tests/fuzz/fuzz_$kind" -max_total_time="$seconds" -max_len=65536 -timeout=20 \
      -rss_limit_mb=1024 -malloc_limit_mb=512 -print_final_stats=1 \
      -artifact_prefix="$build/fuzz-findings/$kind-" "$build/fuzz-corpus/$kind" "$seeds/$kind"; then
    echo "fuzz_$kind: a report, its input in $build/fuzz-findings" >&2
    failed=1
  fi
done
exit $failed
