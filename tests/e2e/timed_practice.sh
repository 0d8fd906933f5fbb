# Timed practice at level 9: a 3 x 3 puzzle left alone counts down to 0, is rated a crash, and
# play is back at the menu.
source "$(dirname "$0")/lib/session.bash"
make_archive
export TESSIX_AUDIO="wav:$work/sound.wav"
start_game TIMER=9
to_menu
start_practice 3
wait_for " Level 9" 25
# 15 or 16 seconds of scramble allow 35 or 37 seconds at level 9.
wait_for " 30 sec. left!" 10
seen_zero=no
waited=0
until screen | grep -qF " Crash and Burn!"; do
    screen | grep -qF " 0 sec. left!" && seen_zero=yes
    screen | grep -qE -- "-[0-9]+ sec. left!" && fail "a negative countdown"
    sleep 0.05
    waited=$((waited + 1))
    [ "$waited" -lt 800 ] || fail "the time never ran out"
done
screen | grep -qF " 0 sec. left!" && seen_zero=yes
[ "$seen_zero" = yes ] || fail "the countdown did not end at 0"
# The rating stands while the falling warbles play: nothing sounds in the file after it has gone
# (the file's first sample came after the game started).
wait_gone " Crash and Burn!" 15
gone=$EPOCHREALTIME
python3 "$(dirname "$0")/lib/wav_tones.py" "$work/sound.wav" --expect \
    --quiet-after "$(seconds_between "$(cat "$work/started")" "$gone")" --wait 10 ||
    fail "the rating went away before the warbles had played"
wait_for "Practice Puzzles" 15
send F1
wait_for "Press Any Key"
send x
[ "$(wait_exit)" = 0 ] || fail "exit status after F1"
echo ok
