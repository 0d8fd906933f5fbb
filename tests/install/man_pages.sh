# The man pages render without a warning from man or groff, in 80 columns, with their sections.
# Usage: man_pages.sh PAGE...
set -euo pipefail
for page in "$@"; do
    out=$(mktemp)
    err=$(mktemp)
    trap 'rm -f "$out" "$err"' EXIT
    MANWIDTH=80 MAN_KEEP_FORMATTING= man --warnings -E ascii -l "$page" >"$out" 2>"$err" || {
        echo "FAIL: man could not render $page" >&2
        cat "$err" >&2
        exit 1
    }
    if [ -s "$err" ]; then
        echo "FAIL: $page renders with warnings:" >&2
        cat "$err" >&2
        exit 1
    fi
    for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS" "SEE ALSO"; do
        grep -q "^$section\$" "$out" || { echo "FAIL: $page has no $section section" >&2; exit 1; }
    done
    wide=$(awk 'length > 80' "$out")
    [ -z "$wide" ] || { echo "FAIL: $page renders wider than 80 columns:" >&2; echo "$wide" >&2; exit 1; }
done
echo ok
