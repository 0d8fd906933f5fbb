# `cmake --install` into a fresh prefix puts exactly the programs, the man pages and the manual
# there, and the programs installed answer --version.
# Usage: tree.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
got=$(cd "$prefix" && find . ! -type d | sed 's|^\./||' | sort)
want=$(printf '%s\n' bin/tessix bin/tessix-archive share/doc/tessix/MANUAL.DOC \
    share/man/man6/tessix-archive.6 share/man/man6/tessix.6)
if [ "$got" != "$want" ]; then
    echo "FAIL: the install holds" >&2
    echo "$got" >&2
    echo "--- instead of" >&2
    echo "$want" >&2
    exit 1
fi
empty=$(find "$prefix" -type d -empty)
[ -z "$empty" ] || { echo "FAIL: empty folders: $empty" >&2; exit 1; }
for program in tessix tessix-archive; do
    [ -x "$prefix/bin/$program" ] || { echo "FAIL: bin/$program is not executable" >&2; exit 1; }
    said=$("$prefix/bin/$program" --version)
    [ "$said" = "$program $version" ] || { echo "FAIL: $program --version says: $said" >&2; exit 1; }
done
cmp -s "$prefix/share/doc/tessix/MANUAL.DOC" "$(dirname "$0")/../../MANUAL.DOC" ||
    { echo "FAIL: the installed manual differs from MANUAL.DOC" >&2; exit 1; }
echo ok
