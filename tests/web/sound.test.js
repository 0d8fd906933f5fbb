// The music: the page schedules the same notes at the same times as the terminal game plays
// them (tune 1 after the history page, recorded from the terminal game's WAV output), sound only
// from the first key on, and F2 silences the tile notes.
import { execFileSync } from "node:child_process";
import { join } from "node:path";
import { check, key, noErrors, openGame, toMenu, waitForText } from "./lib.js";
import { TerminalGame, wavTonesScript } from "./native.js";

// Tune 1: "MBMNT120O3L8CEGAGEDFAGFDEDC4." has 15 notes.
const tuneNotes = 15;
// How far a note's start and length may be from the terminal's, in seconds: the WAV file's
// tones are measured from the wave's zero crossings.
const tolerance = 0.004;

async function terminalTune(nativeBuild) {
  const terminal = new TerminalGame(nativeBuild, { TESSIX_AUDIO: "wav:SOUND.WAV" });
  try {
    await terminal.waitFor("Press Any Key");
    terminal.send("x");
    await terminal.waitFor("A Brief History of TESSIX CHALLENGE:");
    terminal.send("x");
    await terminal.waitFor("Press [ALT]-[X] to Exchange Archives", 60);
    const listed = execFileSync("python3", [wavTonesScript, join(terminal.folder, "SOUND.WAV"), "--list", "--expect", "start-tune", "--wait", "20"],
                                { encoding: "utf8" });
    return listed.split("\n").map((line) => /^\s*([\d.]+) s\s+([\d.]+) ms\s+([\d.]+) Hz/.exec(line))
      .filter(Boolean).slice(0, tuneNotes)
      .map((m) => ({ start: Number(m[1]), seconds: Number(m[2]) / 1000, hertz: Number(m[3]) }));
  } finally {
    terminal.stop();
  }
}

export const tests = [
  {
    name: "sound.a_tunes_notes_at_the_terminals_times",
    async run({ context, url, nativeBuild }) {
      const expected = await terminalTune(nativeBuild);
      check(expected.length === tuneNotes, `the terminal played ${expected.length} notes`);
      const page = await openGame(context, url);
      await waitForText(page, "Press Any Key");
      check((await page.evaluate(() => tessixSound.notes.length)) === 0, "sound before the first key");
      await toMenu(page);
      const notes = (await page.evaluate(() => tessixSound.notes)).slice(0, tuneNotes);
      check(await page.evaluate(() => tessixSound.running() || tessixSound.notes.length > 0), "no sound");
      const faults = [];
      let worst = 0;
      notes.forEach((note, i) => {
        const want = expected[i];
        const start = note.at - notes[0].at;
        const wantStart = want.start - expected[0].start;
        if (Math.abs(note.hertz - want.hertz) > want.hertz * 0.01) faults.push(`${i}: ${note.hertz} Hz for ${want.hertz}`);
        worst = Math.max(worst, Math.abs(start - wantStart), Math.abs(note.seconds - want.seconds));
        if (Math.abs(start - wantStart) > tolerance) faults.push(`${i}: at ${start.toFixed(4)} s for ${wantStart.toFixed(4)}`);
        if (Math.abs(note.seconds - want.seconds) > tolerance) faults.push(`${i}: ${note.seconds} s long for ${want.seconds}`);
      });
      check(notes.length === tuneNotes && faults.length === 0, `${notes.length} notes; ${faults.join("; ")}`);
      console.log(`     tune 1: ${tuneNotes} notes, at most ${(worst * 1000).toFixed(2)} ms from the terminal's`);
      // F2: the scramble's tile notes are gone (the menu's tune is scheduled before it).
      await key(page, "F2");
      await key(page, "F3");
      await waitForText(page, "Enter Square Size (3, 4, 5 or 6), or `A' for LETTRIKA:");
      await key(page, "3");
      await waitForText(page, "Scrambling...");
      const scrambling = await page.evaluate(() => performance.now() / 1000);
      await waitForText(page, "Main Menu=[HOME].", 60000);
      const during = await page.evaluate((since) => tessixSound.notes.filter((note) => note.scheduled > since).length,
                                         scrambling);
      check(during < 5, `${during} sounds in a silenced scramble`);
      noErrors(page);
    },
  },
];
