# A skill level that is not 1 to 9 ends the program with its message, still readable after it.
source "$(dirname "$0")/lib/session.bash"
make_archive
start_game TIMER=0
wait_for "Press Any Key"
send x
status=$(wait_exit)
[ "$status" != 0 ] || fail "exit status 0 after a bad level"
wait_for "Timer Skill Level Not 1 - 9!!"
wait_for "High Values = High Skill."
echo ok
