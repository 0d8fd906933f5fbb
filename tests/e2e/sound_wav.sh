# The real game with its sound written to a WAV file: tune 1 after the history page, the menu's
# falling sweep, and the three Alt+X tones behind the menu tune, measured in the file.
source "$(dirname "$0")/lib/session.bash"
make_archive
export TESSIX_AUDIO="wav:$work/sound.wav"
start_game
wait_for "Press Any Key"
# The output opened before the title was drawn: from here on the file must grow.
shown=$EPOCHREALTIME
to_menu
send M-x
# The tones follow the menu tune, which lasts up to about 6.5 seconds.
python3 "$(dirname "$0")/lib/wav_tones.py" "$work/sound.wav" --expect alt-x --wait 20 >/dev/null ||
    fail "the Alt+X tones never reached the file"
send F1
wait_for "Press Any Key"
# The output closes after the key that ends the game.
last=$EPOCHREALTIME
send x
[ "$(wait_exit)" = 0 ] || fail "exit status after F1"
# Silences are written too: the file lasts at least as long as the game was seen to run, and
# no longer than the game ran.
seen=$(seconds_between "$shown" "$last")
ran=$(seconds_between "$(cat "$work/started")" "$(cat "$work/ended")")
echo "seen running for $seen s, ran for $ran s"
python3 "$(dirname "$0")/lib/wav_tones.py" "$work/sound.wav" --min-seconds "$seen" --max-seconds "$ran" ||
    fail "the file does not hold the sounds"
echo ok
