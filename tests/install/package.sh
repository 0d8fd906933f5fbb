# CPack's Debian package holds the game as Debian installs games, depends on the package of every
# library the programs link, holds the players' shared folder and makes its files when it is
# installed, and passes lintian (where it is installed) without an error or a warning.
# Usage: package.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
    { echo "FAIL: cpack did not make the package" >&2; cat "$work/cpack.log" >&2; exit 1; }
deb=$(find "$work" -maxdepth 1 -name '*.deb')
[ -n "$deb" ] || { echo "FAIL: no .deb made" >&2; exit 1; }

got=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
want=$(printf '%s\n' ./usr/games/tessix ./usr/games/tessix-archive \
    ./usr/share/applications/tessix.desktop ./usr/share/doc/tessix/MANUAL.DOC \
    ./usr/share/doc/tessix/changelog.gz ./usr/share/doc/tessix/copyright \
    ./usr/share/man/man6/tessix-archive.6.gz ./usr/share/man/man6/tessix.6.gz)
[ "$got" = "$want" ] || { echo "FAIL: the package holds:" >&2; echo "$got" >&2; exit 1; }

# The games folder is one of the package's own, root's and closed to the group; the postinst
# makes its files (install.package_folder installs the package and looks).
folder=$(dpkg-deb -c "$deb" | awk '$6 == "./var/games/tessix/" { print $1, $2 }')
[ "$folder" = "drwxr-xr-x root/root" ] ||
    { echo "FAIL: the package's games folder is \"$folder\"" >&2; exit 1; }

# The packaged game keeps its files in the shared folder that the package makes, setgid games.
dpkg-deb -e "$deb" "$work/control"
grep -q 'chmod 2755 "$game"' "$work/control/postinst" ||
    { echo "FAIL: the postinst does not make the game setgid" >&2; exit 1; }
grep -q '^games_dir=$root/var/games/tessix$' "$work/control/postinst" ||
    { echo "FAIL: the postinst makes no /var/games/tessix" >&2; exit 1; }
dpkg-deb -x "$deb" "$work/root"
"$work/root/usr/games/tessix" --help | grep -q '/var/games/tessix' ||
    { echo "FAIL: the packaged game does not know /var/games/tessix" >&2; exit 1; }
maintainer=$(dpkg-deb -f "$deb" Maintainer)
case "$maintainer" in
*@localhost* | "") echo "FAIL: no maintainer to write to: $maintainer" >&2; exit 1 ;;
esac

if command -v lintian >/dev/null; then
    # Errors and warnings; the notes (I:) are advice.
    complaints=$(lintian "$deb" 2>&1 | grep -E '^[EW]: ' || true)
    [ -z "$complaints" ] || { echo "FAIL: lintian says:" >&2; echo "$complaints" >&2; exit 1; }
else
    echo "lintian is not installed: the package was not checked by it"
fi

# The package that owns a library file, under either name of a merged /usr.
owner() {
    local candidate
    for candidate in "$1" "/usr$1" "${1#/usr}" "$(readlink -f "$1")"; do
        dpkg -S "$candidate" 2>/dev/null | head -n 1 | cut -d: -f1 && return 0
    done
}

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for program in tessix tessix-archive; do
    for library in $(objdump -p "$build/$program" | awk '$1 == "NEEDED" { print $2 }'); do
        path=$(ldd "$build/$program" | awk -v lib="$library" '$1 == lib { print $3 }')
        package=$(owner "$path")
        [ -n "$package" ] || { echo "FAIL: no package owns $path ($library)" >&2; exit 1; }
        case ", $depends," in
            *", $package "* | *", $package,"*) ;;
            *) echo "FAIL: $program links $library of $package, which Depends lacks" >&2; exit 1 ;;
        esac
    done
done
echo ok
