#!/usr/bin/env bash
# The amounts of the real program typed on the numeric keypad under Xvfb with
# the Italian keyboard layout, whose keypad decimal key gives "." under X11:
# "Valore: €" takes it as the decimal comma (KP_1 KP_2 KP_Decimal KP_5 KP_0
# stores 12,50), while a point typed on the main keyboard is still dropped
# ("1.234,50" stores 1234,50). Run once under the Italian locale and once
# under C.UTF-8; the stored cards are checked byte for byte.
#   keypad_e2e.sh <Vetrinora executable> <shipped unins000.dll>
set -euo pipefail

script=$0
source "$(dirname "$0")/lib.sh"

setxkbmap it || fail "the Italian keyboard layout cannot be set"
catalogue="$work/Catalogo_BLOKKO.pro"
editor='^ Vetrinora - Catalogo BLOKKO$'

# Types what a card needs to be saved into the set editor, from its first
# field: name, theme, set code and year; then on with Return to "Valore: €".
card_up_to_amount() { # name
  xdotool type --delay 20 "$1"; keys Return
  xdotool type --delay 20 "Pirati"; keys Return Return
  xdotool type --delay 20 "6285"; keys Return
  xdotool type --delay 20 "1989"
  for _ in $(seq 10); do xdotool key Return; sleep 0.05; done
  sleep 0.2
}

# The catalogue holds the cards given as "name=amount", in order, byte for byte.
check_cards() {
  python3 - "$catalogue" "$e2e_dir" "$@" <<'PY' || fail "the set catalogue is not as saved ($*)"
import sys, pathlib
sys.path.insert(0, sys.argv[2])
from records import set_card
expected = b"".join(set_card(NomeSet=name, Tema="Pirati", CodiceSet="6285",
                             AnnoUscita="1989", Valore=amount, InVendita="No")
                    for name, amount in (card.split("=") for card in sys.argv[3:]))
stored = pathlib.Path(sys.argv[1]).read_bytes()
if stored != expected:
    sys.exit(f"stored {len(stored)} bytes, expected {len(expected)}")
PY
}

for locale in it_IT.UTF-8 C.UTF-8; do
  rm -f "$catalogue"
  export LANG=$locale LC_ALL=$locale
  login
  keys Tab Return                                 # the first tile: the set catalogue
  focus_window "$editor"
  card_up_to_amount "Galeone"
  keys KP_1 KP_2 KP_Decimal KP_5 KP_0 Tab
  keys ctrl+s
  expect_message "La scheda corrente è stata inserita in archivio."
  check_cards "Galeone=12,50"
  echo "ok - $locale: 1 2 . 5 0 on the keypad stores 12,50"

  focus_window "$editor"
  keys ctrl+n
  card_up_to_amount "Faro"
  xdotool type --delay 40 "1.234,50"
  keys Tab
  keys ctrl+s
  expect_message "La scheda corrente è stata inserita in archivio."
  check_cards "Galeone=12,50" "Faro=1234,50"
  echo "ok - $locale: 1.234,50 on the main keyboard stores 1234,50"
  stop_program
done
echo "4 passed, 0 failed"
