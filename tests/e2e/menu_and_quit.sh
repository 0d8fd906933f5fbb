# Start to the main menu, then F1 shows the title and ends with status 0, leaving the archive as
# it was: every change reached it when it was made.
source "$(dirname "$0")/lib/session.bash"
make_archive
before=$(stat -c %i:%Y "$work/ARCHIVE.TSX")
sum=$(cksum <"$work/ARCHIVE.TSX")
start_game
to_menu
screen | grep -qF "Press [ALT]-[X] to Exchange Archives" || fail "no Alt+X line on the menu"
send F1
wait_for "Press Any Key"
send x
status=$(wait_exit)
[ "$status" = 0 ] || fail "exit status $status after F1"
[ "$(stat -c %i:%Y "$work/ARCHIVE.TSX")" = "$before" ] || fail "the archive was written again"
[ "$(cksum <"$work/ARCHIVE.TSX")" = "$sum" ] || fail "the archive changed"
echo ok
