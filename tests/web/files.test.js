// The game's files in the browser's storage: a challenge place kept across a reload, two tabs
// taking places at the same moment, and the files exported byte for byte, which the terminal
// game's tool then checks.
import { execFileSync, spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { check, key, noErrors, openGame, screenText, toMenu, waitForMenu, waitForText } from "./lib.js";
import { archiveBytes } from "./native.js";

const bytesOf = (page, name) =>
  page.evaluate(async (file) => Array.from((await tessixFiles.list()).find((f) => f.name === file)?.bytes || []), name);

// A page whose storage holds the archive with its size-4 challenge two moves from HOME (Left,
// then Up), at its main menu with the sound off.
async function nearSolvedGame(context, url, nativeBuild, { prepared = true } = {}) {
  const page = await openGame(context, url);
  if (prepared) {
    const bytes = Array.from(archiveBytes(nativeBuild, "near-solved"));
    await page.waitForFunction(() => typeof tessixFiles !== "undefined");
    const error = await page.evaluate((b) => tessixFiles.importFile("ARCHIVE.TSX", new Uint8Array(b)), bytes);
    check(error === 0, `import: ${error}`);
    await page.reload();
  }
  await toMenu(page);
  await key(page, "F2");
  return page;
}

// The challenge solved and the name typed, up to its confirmation.
async function upToTheName(page, name) {
  await key(page, "F4");
  await waitForText(page, "Top 10=32767 @ 0%");
  await key(page, "ArrowLeft");
  await key(page, "ArrowUp");
  await waitForText(page, "Your name is?", 20000);
  await page.keyboard.type(name);
  await key(page, "Enter");
  await waitForText(page, `That's ${name.padEnd(8)}[Y]?`);
}

async function confirmTheName(page) {
  await key(page, "y");
  await waitForText(page, "Top 10 for TESSIX Challenge 4!", 30000);
  await waitForText(page, "Press Any Key To Continue...");
  await key(page, "x");
  await waitForMenu(page);
}

async function topTen(page) {
  await key(page, "F7");
  await waitForText(page, "Top 10 for TESSIX Challenge 4!", 30000);
  return (await screenText(page)).join("\n");
}

export const tests = [
  {
    name: "files.a_place_survives_a_reload",
    async run({ context, url, nativeBuild }) {
      const page = await nearSolvedGame(context, url, nativeBuild);
      await upToTheName(page, "Ann");
      await confirmTheName(page);
      await page.reload();
      await toMenu(page);
      const table = await topTen(page);
      check(table.includes(" 1  Ann      =>     2 @ 100%"), `the table after a reload:\n${table}`);
      noErrors(page);
    },
  },
  {
    name: "files.two_tabs_take_places_at_once",
    async run({ context, url, nativeBuild }) {
      const first = await nearSolvedGame(context, url, nativeBuild);
      const second = await nearSolvedGame(context, url, nativeBuild, { prepared: false });
      await upToTheName(first, "Ann");
      await upToTheName(second, "Bob");
      // A third tab of the page holds the archive's lock while both confirm: both must wait,
      // the archive unchanged, and take their places one after the other once it is let go.
      const holder = await context.newPage();
      await holder.goto(url + "page.css");
      await holder.evaluate(() => new Promise((held) => {
        navigator.locks.request("tessix:ARCHIVE.TSX", () => new Promise((release) => {
          window.letGo = release;
          held();
        }));
      }));
      const before = await bytesOf(first, "ARCHIVE.TSX");
      await key(first, "y");
      await key(second, "y");
      // Both wait for the lock, which the browser's lock manager reports as pending.
      await holder.waitForFunction(async () => (await navigator.locks.query()).pending.length === 2,
                                   { timeout: 20000, polling: 50 });
      check(JSON.stringify(await bytesOf(first, "ARCHIVE.TSX")) === JSON.stringify(before),
            "the archive changed while its lock was held");
      await holder.evaluate(() => window.letGo());
      for (const page of [first, second]) {
        await waitForText(page, "Press Any Key To Continue...", 30000);
        await key(page, "x");
        await waitForMenu(page);
      }
      const table = await topTen(first);
      check(/ 1  (Ann|Bob)      =>     2 @ 100%/.test(table) && / 2  (Ann|Bob)      =>     2 @ 100%/.test(table) &&
            table.includes("Ann") && table.includes("Bob"), `both places:\n${table}`);
      noErrors(first);
      noErrors(second);
    },
  },
  {
    name: "files.imported_through_the_buttons_file_chooser",
    async run({ context, url, nativeBuild }) {
      const page = await nearSolvedGame(context, url, nativeBuild, { prepared: false });
      const folder = mkdtempSync(join(tmpdir(), "tessix-import-"));
      try {
        const made = archiveBytes(nativeBuild, "near-solved");
        writeFileSync(join(folder, "ARCHIVE.TSX"), made);
        writeFileSync(join(folder, "notes.txt"), "not the game's");
        const [chooser] = await Promise.all([page.waitForFileChooser(), page.click("#import")]);
        check(chooser.isMultiple(), "the chooser takes one file only");
        await chooser.accept([join(folder, "ARCHIVE.TSX"), join(folder, "notes.txt")]);
        await page.waitForFunction(() => document.getElementById("status").textContent.includes("imported"),
                                   { timeout: 10000, polling: 20 });
        const said = await page.$eval("#status", (element) => element.textContent);
        check(said === "ARCHIVE.TSX: imported; notes.txt: not a file of the game", `the page said: ${said}`);
        check(JSON.stringify(await bytesOf(page, "ARCHIVE.TSX")) === JSON.stringify(Array.from(made)),
              "the stored archive differs from the chosen file");
        // A short archive is refused and leaves the stored one as it was.
        writeFileSync(join(folder, "ARCHIVE.TSX"), made.subarray(0, 500));
        const [again] = await Promise.all([page.waitForFileChooser(), page.click("#import")]);
        await again.accept([join(folder, "ARCHIVE.TSX")]);
        await page.waitForFunction(() => document.getElementById("status").textContent.includes("500"),
                                   { timeout: 10000, polling: 20 });
        check(JSON.stringify(await bytesOf(page, "ARCHIVE.TSX")) === JSON.stringify(Array.from(made)),
              "a short archive was written");
      } finally {
        rmSync(folder, { recursive: true, force: true });
      }
      // The game plays the imported challenge after a reload, and the keys still reach it.
      await page.reload();
      await toMenu(page);
      await key(page, "F2");
      await key(page, "F4");
      await waitForText(page, "Top 10=32767 @ 0%");
      await key(page, "ArrowLeft");
      await key(page, "ArrowUp");
      await waitForText(page, "Your name is?", 20000);
      noErrors(page);
    },
  },
  {
    name: "files.exported_byte_for_byte_and_checked_by_the_terminals_tool",
    async run({ browser, context, url, nativeBuild }) {
      const page = await nearSolvedGame(context, url, nativeBuild);
      await upToTheName(page, "Ann");
      await confirmTheName(page);
      const folder = mkdtempSync(join(tmpdir(), "tessix-export-"));
      try {
        const cdp = await browser.target().createCDPSession();
        await cdp.send("Browser.setDownloadBehavior",
                       { behavior: "allow", downloadPath: folder, browserContextId: context.id });
        await page.click("#export");
        await page.waitForSelector("#downloads a");
        const links = await page.$$eval("#downloads a", (all) => all.map((a) => a.download));
        check(links.includes("ARCHIVE.TSX") && links.includes("ARC4BEST.TSX"), `links: ${links}`);
        for (const name of links) {
          await page.click(`#downloads a[download="${name}"]`);
          for (let waited = 0; !existsSync(join(folder, name)); ++waited) {
            check(waited < 300, `${name} never arrived: ${readdirSync(folder)}`);
            await new Promise((resolve) => setTimeout(resolve, 100));
          }
        }
        for (const name of links) {
          const stored = await bytesOf(page, name);
          const saved = Array.from(readFileSync(join(folder, name)));
          check(JSON.stringify(saved) === JSON.stringify(stored), `${name}: the download differs`);
        }
        const tool = join(nativeBuild, "tessix-archive");
        execFileSync(tool, ["check", join(folder, "ARCHIVE.TSX")]);
        const verify = spawnSync(tool, ["verify", join(folder, "ARC4BEST.TSX"), join(folder, "ARCHIVE.TSX")],
                                 { encoding: "utf8" });
        check(verify.status === 0, `verify: ${verify.stdout}${verify.stderr}`);
      } finally {
        rmSync(folder, { recursive: true, force: true });
      }
      noErrors(page);
    },
  },
];
