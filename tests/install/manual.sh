# MANUAL.DOC is plain ASCII text of at most 80 columns, with the INSTALL section the game's
# messages send players to.
# Usage: manual.sh MANUAL.DOC
set -euo pipefail
manual=$1
bad=$(LC_ALL=C grep -n '[^ -~]' "$manual" || true)
[ -z "$bad" ] || { echo "FAIL: lines with other than printable ASCII:" >&2; echo "$bad" >&2; exit 1; }
wide=$(awk 'length > 80 { print FNR ": " length " columns" }' "$manual")
[ -z "$wide" ] || { echo "FAIL: lines wider than 80 columns:" >&2; echo "$wide" >&2; exit 1; }
grep -q '^[0-9]*\. INSTALL$' "$manual" || { echo "FAIL: no INSTALL section" >&2; exit 1; }
echo ok
