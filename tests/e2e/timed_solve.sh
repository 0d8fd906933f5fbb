# Timed practice at level 9: a 3 x 3 puzzle solved in time is rated by the seconds left, and the
# rating line is cleared before the menu comes back.
source "$(dirname "$0")/lib/session.bash"
make_archive
start_game TIMER=9
to_menu
start_practice 3
wait_for " sec. left!" 25
# What the game writes from here on: a rating that stands for less time than a slow machine takes
# between two looks at the screen is still seen there.
tmux -L "$socket" pipe-pane -t game "cat >> '$work/output'"
keys=$(screen | python3 "$(dirname "$0")/lib/solve3.py") || fail "could not read the board"
for key in $keys; do
    send "$key"
done
wait_for "100 % Done." 10
wait_for "Practice Puzzles" 20
rated=""
waited=0
while [ -z "$rated" ]; do
    # Written from its first letter on: the blank before it is on the screen already.
    for rating in " Nice Job Ace!" " A Real Pro!!" " Way To Go!!"; do
        grep -qF -- "${rating# }" "$work/output" && rated=$rating
    done
    sleep 0.1
    waited=$((waited + 1))
    [ "$waited" -lt 100 ] || fail "no rating for a board solved with time to spare"
done
grep -qF "Crash and Burn!" "$work/output" && fail "rated as a time-out"
wait_gone "$rated" 5
send F1
wait_for "Press Any Key"
send x
[ "$(wait_exit)" = 0 ] || fail "exit status after F1"
echo ok
