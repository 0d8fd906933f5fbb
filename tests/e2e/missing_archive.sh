# Without an archive in the folder named for its files the program says where it should be and
# ends with a failure status.
source "$(dirname "$0")/lib/session.bash"
start_game --dir "$work"
wait_for "Press Any Key"
send x
status=$(wait_exit)
[ "$status" != 0 ] || fail "exit status 0 without an archive"
wait_for "Program File => ARCHIVE.TSX Not Found,  See INSTALL section of MANUAL.DOC!"
[ ! -e "$work/ARCHIVE.TSX" ] || fail "an archive appeared"
echo ok
