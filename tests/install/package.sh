# CPack's Debian package holds the installed files under /usr and depends on the package of
# every library the programs link.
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
want=$(printf '%s\n' ./usr/bin/tessix ./usr/bin/tessix-archive ./usr/share/doc/tessix/MANUAL.DOC \
    ./usr/share/man/man6/tessix-archive.6 ./usr/share/man/man6/tessix.6)
[ "$got" = "$want" ] || { echo "FAIL: the package holds:" >&2; echo "$got" >&2; exit 1; }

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
