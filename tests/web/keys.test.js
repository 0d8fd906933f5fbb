// Keys with Shift, Alt and Ctrl as the game reads them in the page: Alt+X in the menu exchanges
// the archive's halves (its flash, its three tones and another size-4 challenge), an F-key with
// Shift or Ctrl is no menu key, Ctrl+F10 in a challenge asks for the stored solution's review,
// and Alt+F7 on a board plays every cell's note.
import { check, key, noErrors, openGame, practiceBoard, screenText, toMenu, waitForMenu, waitForText }
  from "./lib.js";

async function chord(page, modifier, name) {
  await page.keyboard.down(modifier);
  await page.keyboard.press(name);
  await page.keyboard.up(modifier);
}

// The tones scheduled since `since` (the page's clock, in seconds).
const notesSince = (page, since) =>
  page.evaluate((s) => tessixSound.notes.filter((note) => note.scheduled > s).map((note) => note.hertz), since);
const now = (page) => page.evaluate(() => performance.now() / 1000);

// The size-4 challenge's board as drawn (rows 5 to 21), then back to the menu by the confirmed
// Home key.
async function challengeBoard(page) {
  await key(page, "F4");
  await waitForText(page, "Top 10=32767 @ 0%");
  const board = (await screenText(page)).slice(4, 21).map((row) => row.slice(0, 50)).join("\n");
  await leaveBoard(page);
  return board;
}

// Home, and Home again once the confirmation takes keys: it drops those typed in its first five
// seconds, so Home is pressed until the menu comes.
async function leaveBoard(page) {
  await key(page, "Home");
  await waitForText(page, "You sure?=[HOME].");
  const deadline = Date.now() + 30000;
  while (!(await page.evaluate(() => tessixPage.screen.text(25).includes("Exchange Archives")))) {
    check(Date.now() < deadline, "Home did not leave the board");
    await key(page, "Home");
    await page.waitForFunction(() => tessixPage.screen.text(25).includes("Exchange Archives"),
                               { timeout: 500, polling: 20 }).catch(() => {});
  }
  await waitForMenu(page);
}

export const tests = [
  {
    name: "keys.alt_x_exchanges_the_archives",
    async run({ context, url }) {
      const page = await openGame(context, url);
      await toMenu(page);
      await key(page, "F2");
      const first = await challengeBoard(page);
      const since = await now(page);
      await chord(page, "Alt", "KeyX");
      // "[ALT]-[X]" in green on blue for half a second, then as before.
      await page.waitForFunction(() => {
        for (let column = 26; column <= 34; ++column) if (tessixPage.screen.cell(25, column).attribute !== 0x12) return false;
        return true;
      }, { timeout: 5000, polling: 10 });
      await page.waitForFunction(() => tessixPage.screen.cell(25, 26).attribute !== 0x12, { timeout: 5000, polling: 10 });
      // Its tones sound with the sound off.
      await page.waitForFunction((s) => tessixSound.notes.filter((note) => note.scheduled > s).length >= 3,
                                 { timeout: 5000, polling: 20 }, since);
      const tones = (await notesSince(page, since)).slice(0, 3).map(Math.round);
      check(tones.join(" ") === "3000 1000 2000", `Alt+X sounded ${tones.join(" ")}`);
      const other = await challengeBoard(page);
      check(other !== first, `the same challenge after Alt+X:\n${other}`);
      // A second Alt+X brings the first half back.
      await chord(page, "Alt", "KeyX");
      await page.waitForFunction(() => tessixPage.screen.cell(25, 26).attribute === 0x12, { timeout: 5000, polling: 10 });
      await page.waitForFunction(() => tessixPage.screen.cell(25, 26).attribute !== 0x12, { timeout: 5000, polling: 10 });
      check((await challengeBoard(page)) === first, "two presses of Alt+X left the other half");
      noErrors(page);
    },
  },
  {
    name: "keys.modified_f_keys_in_the_menu_and_on_a_board",
    async run({ context, url }) {
      const page = await openGame(context, url);
      await toMenu(page);
      // In the menu an F-key with Shift is another PC key than the F-key: the error warble.
      for (const [modifier, name] of [["Shift", "F7"], ["Control", "F10"]]) {
        const before = await now(page);
        await chord(page, modifier, name);
        await page.waitForFunction((s) => tessixSound.notes.filter((note) => note.scheduled > s).length >= 12,
                                   { timeout: 10000, polling: 20 }, before);
        // The menu's own tune may still be sounding: the warble is looked for among its notes.
        const heard = (await notesSince(page, before)).map(Math.round).join(" ");
        check(heard.includes("500 759 1000 1207 1366 1466 1500"), `${modifier}+${name} in the menu sounded ${heard}`);
        check((await screenText(page))[24].includes("Exchange Archives"), `${modifier}+${name} left the menu`);
      }
      // Ctrl+F10 in a challenge whose table has no ten names.
      await key(page, "F2");
      await key(page, "F4");
      await waitForText(page, "Top 10=32767 @ 0%");
      await chord(page, "Control", "F10");
      await waitForText(page, "Ten Trials Needed!", 10000);
      await leaveBoard(page);
      // Alt+F7 with the sound on: the eight tiles' notes and the empty cell's rest.
      await key(page, "F2");
      await practiceBoard(page);
      const since = await now(page);
      await chord(page, "Alt", "F7");
      await page.waitForFunction((s) => tessixSound.notes.filter((note) => note.scheduled > s).length >= 8,
                                 { timeout: 20000, polling: 20 }, since);
      const notes = await page.evaluate((s) => tessixSound.notes.filter((note) => note.scheduled > s), since);
      const played = notes.map((note) => `${note.hertz} Hz ${note.seconds} s at ${(note.start - notes[0].start).toFixed(3)}`);
      // Quarter notes at tempo 120, played seven eighths of their half second, one per cell.
      const onBeat = notes.every((note) => Math.abs(note.seconds - 0.4375) < 0.004 &&
                                           Math.abs(((note.start - notes[0].start + 0.25) % 0.5) - 0.25) < 0.004);
      check(notes.length === 8 && onBeat && new Set(notes.map((note) => Math.round(note.hertz))).size === 8,
            `Alt+F7 played ${played.join("; ")}`);
      noErrors(page);
    },
  },
];
