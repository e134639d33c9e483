#!/bin/sh
# Makes the spreadsheet fixtures of this folder from their flat OpenDocument
# sources with LibreOffice: an .ods, an .xlsx and a CSV (";" between cells,
# UTF-8, cells as shown) of each. The tests read the files made here and
# need no LibreOffice. Run from anywhere: sh tests/data/make_sheets.sh
set -e
here=$(cd "$(dirname "$0")" && pwd)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
for source in "$here"/*.fods; do
    for target in ods xlsx 'csv:Text - txt - csv (StarCalc):59,34,76,1,,1040,false,true,true'; do
        HOME="$home" soffice --headless --norestore -env:UserInstallation="file://$home/lo" \
            --convert-to "$target" --outdir "$here" "$source"
    done
done
