// What the page shows: the game's pages read back from the drawn cells, the screen compared
// pixel by pixel with the terminal game's cells, the pages the browser's platform shows itself,
// a window too small, and the monochrome screen.
import { writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { check, clickCell, key, noErrors, openGame, screenText, toMenu, waitForMenu, waitForText } from "./lib.js";
import { TerminalGame } from "./native.js";
import { readPng } from "./png.js";

const halfBlocks = new Set(["▀", "▄", "▌", "▐"]);
const isBox = (ch) => ch.codePointAt(0) >= 0x2500 && ch.codePointAt(0) <= 0x257f;

const channels = (rgb) => [rgb >> 16, (rgb >> 8) & 255, rgb & 255];
const distance = (a, b) => channels(a).reduce((sum, value, i) => sum + (value - channels(b)[i]) ** 2, 0);

const demoLine = "Can you solve this puzzle in 54 moves?";

// Every cell of the page against the terminal's: the same glyph, and in a screenshot of the
// canvas the terminal's colours: a blank all ground, a full block all glyph, a half block
// half and half, box lines nothing but line and ground, text in the glyph's colour on
// the ground.
async function compareWithScreenshot(page, expected, name) {
  const shown = await screenText(page);
  // The whole window as the screen shows it, and the canvas's place in it in device pixels.
  const picture = await page.screenshot();
  writeFileSync(join(tmpdir(), `tessix-web-${name}.png`), picture);
  const whole = readPng(picture);
  const place = await page.evaluate(() => {
    const canvas = document.getElementById("screen");
    const box = canvas.getBoundingClientRect();
    const ratio = window.devicePixelRatio;
    return { left: box.left * ratio, top: box.top * ratio, width: box.width * ratio, height: box.height * ratio };
  });
  // Layout keeps 1/64 of a CSS pixel: within that, the canvas must stand on whole device pixels.
  check(Object.values(place).every((v) => Math.abs(v - Math.round(v)) < 0.05),
        `the canvas is not on whole pixels: ${JSON.stringify(place)}`);
  for (const side of Object.keys(place)) place[side] = Math.round(place[side]);
  // The browser snaps that place to its pixels its own way: the canvas's first row and column
  // (the screen's blue ground, on the page's black) tell where it stands, a pixel either way.
  const middle = place.top + place.height / 2;
  const centre = place.left + place.width / 2;
  const found = { left: Math.max(0, place.left - 1), top: Math.max(0, place.top - 1) };
  while (whole.rgb(found.left, middle) === 0) found.left += 1;
  while (whole.rgb(centre, found.top) === 0) found.top += 1;
  check(Math.abs(found.left - place.left) <= 1 && Math.abs(found.top - place.top) <= 1,
        `the canvas at ${found.left}, ${found.top} for ${place.left}, ${place.top}`);
  Object.assign(place, found);
  const png = { rgb: (x, y) => whole.rgb(place.left + x, place.top + y) };
  const { width: cellWidth, height: cellHeight } = await page.evaluate(() => tessixPage.screen.cellSize());
  check(place.width >= 80 * cellWidth && place.height >= 25 * cellHeight, `a canvas of ${place.width} x ${place.height}`);
  check(Number.isInteger(cellWidth) && cellHeight === 2 * cellWidth, `cells of ${cellWidth} x ${cellHeight} pixels`);
  const faults = [];
  for (let row = 0; row < 25; ++row) {
    for (let column = 0; column < 80; ++column) {
      const want = expected[row][column];
      const got = Array.from(shown[row])[column];
      if (got !== want.ch) faults.push(`${row + 1},${column + 1}: "${got}" for "${want.ch}"`);
      const counts = new Map();
      for (let y = 0; y < cellHeight; ++y) {
        for (let x = 0; x < cellWidth; ++x) {
          const rgb = png.rgb(column * cellWidth + x, row * cellHeight + y);
          counts.set(rgb, (counts.get(rgb) || 0) + 1);
        }
      }
      const all = cellWidth * cellHeight;
      const bg = counts.get(want.bg) || 0;
      const fg = counts.get(want.fg) || 0;
      const where = `${row + 1},${column + 1} "${want.ch}"`;
      if (want.ch === " ") {
        if (bg !== all) faults.push(`${where}: ${all - bg} pixels off the background`);
      } else if (want.ch === "█") {
        if (fg !== all) faults.push(`${where}: ${all - fg} pixels off the foreground`);
      } else if (halfBlocks.has(want.ch)) {
        // An odd width has no half: the left or right half is then a column more or less.
        const slack = want.ch === "▌" || want.ch === "▐" ? cellHeight / 2 : 0;
        if (fg + bg !== all || Math.abs(fg - all / 2) > slack) faults.push(`${where}: ${fg} + ${bg} of ${all}`);
      } else if (isBox(want.ch)) {
        if (fg === 0 || fg + bg !== all) faults.push(`${where}: lines ${fg}, ground ${bg} of ${all}`);
      } else {
        // Text is smoothed at its edges: some pixels must be nearer the glyph's colour than the
        // ground's, and the ground must show.
        const inked = [...counts.keys()].some((rgb) => distance(rgb, want.fg) < distance(rgb, want.bg));
        if (!inked || bg === 0) faults.push(`${where}: ${inked ? "no ground" : "no pixel of the glyph's colour"}`);
      }
    }
  }
  check(faults.length === 0, `${name}: ${faults.length} cells differ: ${faults.slice(0, 8).join("; ")}`);
}

export const tests = [
  {
    name: "screen.title_menu_and_board",
    async run({ context, url }) {
      const page = await openGame(context, url);
      await waitForText(page, "Press Any Key");
      const title = await screenText(page);
      check(title[1].includes("TESSIX CHALLENGE"), `the title: ${title[1]}`);
      // "Press Any Key" blinks: its cells come and go on the canvas, the title's stay.
      const blinking = await page.evaluate(() => {
        const at = tessixPage.screen.text(25).indexOf("Press");
        return { column: at + 1, attribute: tessixPage.screen.cell(25, at + 1).attribute };
      });
      check(blinking.attribute & 0x80, "the title's last line does not blink");
      await page.waitForFunction((column) => {
        const canvas = document.getElementById("screen");
        const size = tessixPage.screen.cellSize();
        // Copied to a canvas of the test's own, made for reading back.
        window.blinkCopy = window.blinkCopy || document.createElement("canvas");
        const copy = window.blinkCopy.getContext("2d", { willReadFrequently: true });
        const sample = (row, c) => {
          window.blinkCopy.width = size.width;
          window.blinkCopy.height = size.height;
          copy.drawImage(canvas, (c - 1) * size.width, (row - 1) * size.height, size.width, size.height,
                         0, 0, size.width, size.height);
          return Array.from(copy.getImageData(0, 0, size.width, size.height).data).join();
        };
        const now = [sample(25, column), sample(2, 33)];
        window.blinkSeen = window.blinkSeen || { first: now, changed: false, titleKept: true };
        if (now[1] !== window.blinkSeen.first[1]) window.blinkSeen.titleKept = false;
        if (now[0] !== window.blinkSeen.first[0]) window.blinkSeen.changed = true;
        return window.blinkSeen.changed;
      }, { timeout: 10000, polling: 50 }, blinking.column);
      check(await page.evaluate(() => window.blinkSeen.titleKept), "the title changed while the line blinked");
      await toMenu(page);
      const menu = await screenText(page);
      check(menu[5].includes("║ F1  ║  Goto DOS") && menu[5].includes("║ F2  ║  Toggle Sound"),
            `the menu's first boxes: ${menu[5]}`);
      check(menu[21].includes("║ F10 ║  TESSIX Help"), `the menu's last box: ${menu[21]}`);
      await key(page, "F2");
      await key(page, "F3");
      await waitForText(page, "Enter Square Size (3, 4, 5 or 6), or `A' for LETTRIKA:");
      await key(page, "3");
      await waitForText(page, "Main Menu=[HOME].", 60000);
      const board = await screenText(page);
      // The 3 x 3 frame: its corners, and tiles of half and full blocks inside.
      check(board.some((row) => /╔[═╦]+╗/.test(row)), "no frame's top");
      check(board.slice(7, 20).join("").match(/[▀▄█]/g).length > 20, "no tiles of blocks");
      noErrors(page);
    },
  },
  {
    name: "screen.the_terminal_games_cells_in_a_screenshot",
    async run({ context, url, nativeBuild }) {
      const terminal = new TerminalGame(nativeBuild, { TESSIX_COLOURS: "truecolor", TESSIX_AUDIO: "none" });
      try {
        const page = await openGame(context, url);
        for (const [game, go] of [[terminal, () => terminal.send("x")], [page, () => key(page, "Enter")]]) {
          if (game === page) await waitForText(page, "Press Any Key");
          else await terminal.waitFor("Press Any Key");
          go();
        }
        await terminal.waitFor("A Brief History of TESSIX CHALLENGE:");
        terminal.send("x");
        await waitForText(page, "A Brief History of TESSIX CHALLENGE:");
        await key(page, "Enter");
        // The demo board (a frame, tiles of full and half blocks, a shadow) stands 8 seconds.
        await terminal.waitFor(demoLine);
        const demo = terminal.cells();
        await waitForText(page, demoLine);
        await compareWithScreenshot(page, demo, "demo");
        await terminal.waitFor("Press [ALT]-[X] to Exchange Archives", 60);
        await waitForMenu(page);
        const menu = terminal.cells();
        await compareWithScreenshot(page, menu, "menu");
        // A zoom of 150 % in a small window (cells of 11 x 22 device pixels, an odd width): still
        // exact.
        const before = await page.evaluate(() => tessixPage.screen.cellSize().width);
        await page.setViewport({ width: 600, height: 400, deviceScaleFactor: 1.5 });
        await page.waitForFunction((width) => tessixPage.screen.cellSize().width !== width, {}, before);
        await compareWithScreenshot(page, menu, "menu-zoomed");
        noErrors(page);
      } finally {
        terminal.stop();
      }
    },
  },
  {
    name: "screen.closing_title_shell_notice_and_small_window",
    async run({ context, url }) {
      const page = await openGame(context, url);
      await waitForText(page, "Press Any Key");
      // Too small: the notice stands, the keys are dropped, and the title comes back as it was.
      await page.setViewport({ width: 300, height: 200 });
      await page.waitForFunction(() => !document.getElementById("notice").hidden);
      const notice = await page.$eval("#notice", (element) => element.textContent);
      check(/TESSIX needs a window of at least \d+ x \d+ \(this one is 300 x 200\)/.test(notice), notice);
      await key(page, "Enter");
      await page.setViewport({ width: 1280, height: 860 });
      await page.waitForFunction(() => document.getElementById("notice").hidden);
      await new Promise((resolve) => setTimeout(resolve, 300));
      check((await screenText(page))[24].includes("Press Any Key"), "a key typed into the notice counted");
      await toMenu(page);
      // Ctrl+End: no shell, a notice, and the title again.
      await page.keyboard.down("Control");
      await key(page, "End");
      await page.keyboard.up("Control");
      await waitForText(page, "A browser has no shell to open.");
      await key(page, "x");
      await waitForText(page, "Press Any Key");
      await toMenu(page);
      // F1 and its last page: the closing title, and a click starts the game again.
      await key(page, "F1");
      await waitForText(page, "Press Any Key");
      await key(page, "x");
      await waitForText(page, "Thank you for playing.");
      await clickCell(page, 12, 40);
      await waitForText(page, "Press Any Key");
      noErrors(page);
    },
  },
  {
    name: "screen.monochrome",
    async run({ context, url }) {
      const page = await openGame(context, url + "?mono");
      await toMenu(page);
      const attributes = await page.evaluate(() => {
        const found = new Set();
        for (let row = 1; row <= 25; ++row) {
          for (let column = 1; column <= 80; ++column) found.add(tessixPage.screen.cell(row, column).attribute);
        }
        return Array.from(found);
      });
      // Light grey or white on black, black on light grey: nothing else.
      const allowed = new Set([0x07, 0x0f, 0x70, 0x78, 0x00, 0x08]);
      check(attributes.every((a) => allowed.has(a & 0x7f)), `colours: ${attributes.map((a) => a.toString(16))}`);
      noErrors(page);
    },
  },
];

export { waitForMenu };
