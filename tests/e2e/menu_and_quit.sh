# Start to the main menu, then F1 writes the archive, shows the title and ends with status 0.
source "$(dirname "$0")/lib/session.bash"
make_archive
before=$(stat -c %i "$work/ARCHIVE.TSX")
start_game
to_menu
screen | grep -qF "Press [ALT]-[X] to Exchange Archives" || fail "no Alt+X line on the menu"
send F1
wait_for "Press Any Key"
send x
status=$(wait_exit)
[ "$status" = 0 ] || fail "exit status $status after F1"
[ "$(stat -c %s "$work/ARCHIVE.TSX")" = 960 ] || fail "archive is not 960 bytes"
[ "$(stat -c %i "$work/ARCHIVE.TSX")" != "$before" ] || fail "the archive was not written"
"$tool" check "$work/ARCHIVE.TSX" >/dev/null || fail "the written archive does not check"
echo ok
