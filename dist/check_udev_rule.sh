#!/usr/bin/env bash
# The udev rule of the programming cables parses and names every cable chip:
#   dist/check_udev_rule.sh dist/70-korva77.rules
# With a udevadm that has `verify` it checks the syntax too; the key check below runs always.
set -euo pipefail
rules=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

if command -v udevadm >/dev/null && udevadm verify --help >/dev/null 2>&1; then
    udevadm verify "$rules" || fail "udevadm verify"
fi

# Every rule line: comma-separated KEY[{attr}] OP "value" pairs, of the keys this file uses.
key='(ACTION|SUBSYSTEM|ATTRS\{idVendor\}|ATTRS\{idProduct\}|TAG|ENV\{ID_MM_DEVICE_IGNORE\}|GOTO|LABEL)'
pair="$key(==|!=|=|\\+=)\"[^\"]*\""
line_number=0
while IFS= read -r line || [ -n "$line" ]; do
    line_number=$((line_number + 1))
    [[ "$line" =~ ^[[:space:]]*(#|$) ]] && continue
    [[ "$line" =~ ^$pair(,\ $pair)*$ ]] || fail "line $line_number does not parse: $line"
    if [[ "$line" == *GROUP* || "$line" == *MODE* || "$line" == *OWNER* ]]; then
        fail "line $line_number sets the owner, group or mode"
    fi
    if [[ "$line" == *idVendor* ]]; then
        [[ "$line" == *'TAG+="uaccess"'* ]] || fail "line $line_number lacks TAG+=\"uaccess\""
        [[ "$line" == *'ENV{ID_MM_DEVICE_IGNORE}="1"'* ]] ||
            fail "line $line_number lacks ENV{ID_MM_DEVICE_IGNORE}=\"1\""
    fi
done <"$rules"
grep -q '^LABEL="korva77_end"$' "$rules" || fail "the label the GOTOs jump to is missing"

for id in 067b:2303 067b:23a3 067b:23b3 067b:23c3 067b:23d3 067b:23e3 067b:23f3 \
          1a86:7523 1a86:7522 1a86:5523 10c4:ea60 0403:6001 0403:6015; do
    vendor=${id%:*} product=${id#*:}
    grep -q "ATTRS{idVendor}==\"$vendor\", ATTRS{idProduct}==\"$product\", " "$rules" ||
        fail "no rule for $id"
done
echo "the udev rule parses and names every cable chip"
