// What the browser tests and the benchmark share: the page's folder served on localhost by
// python3's http.server, Debian's Chromium started headless through puppeteer-core, and the
// page's screen read back cell by cell.
import { spawn } from "node:child_process";
import { accessSync, constants, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import puppeteer from "puppeteer-core";

// Serves `folder` on a free port of 127.0.0.1; resolves with { url, stop, requests }, where
// requests lists every path asked for.
export function serve(folder) {
  return new Promise((resolve, reject) => {
    const server = spawn("python3", ["-u", "-m", "http.server", "--bind", "127.0.0.1",
                                     "--directory", folder, "0"],
                         { stdio: ["ignore", "pipe", "pipe"] });
    const requests = [];
    let started = false;
    server.stdout.on("data", (data) => {
      const found = /port (\d+)/.exec(String(data));
      if (found && !started) {
        started = true;
        resolve({ url: `http://127.0.0.1:${found[1]}/`, requests, stop: () => server.kill() });
      }
    });
    server.stderr.on("data", (data) => {
      for (const line of String(data).split("\n")) {
        const asked = /"GET ([^ ]+) HTTP/.exec(line);
        if (asked) requests.push(asked[1]);
      }
    });
    server.on("exit", (code) => started || reject(new Error(`http.server ended: ${code}`)));
  });
}

// Chromium: TESSIX_CHROMIUM, else chromium on the PATH.
export function chromiumPath() {
  if (process.env.TESSIX_CHROMIUM) return process.env.TESSIX_CHROMIUM;
  for (const folder of (process.env.PATH || "").split(":")) {
    try {
      accessSync(join(folder, "chromium"), constants.X_OK);
      return join(folder, "chromium");
    } catch {
      // not in this folder
    }
  }
  throw new Error("chromium not found: install Debian's chromium or set TESSIX_CHROMIUM");
}

export async function launch() {
  const profile = mkdtempSync(join(tmpdir(), "tessix-chromium-"));
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                // A container's /dev/shm is often too small for the renderers.
                "--disable-dev-shm-usage",
                `--user-data-dir=${profile}`, "--window-size=1280,860"];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true, args, defaultViewport: null,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// Opens the page in a new tab of the context and collects its console errors and failed requests
// in `errors`.
export async function openGame(context, url, { viewport = { width: 1280, height: 860 } } = {}) {
  const page = await context.newPage();
  await page.setViewport(viewport);
  page.errors = [];
  page.on("console", (message) => {
    if (message.type() === "error" || message.type() === "warn") page.errors.push(message.text());
  });
  page.on("pageerror", (error) => page.errors.push(String(error)));
  page.on("requestfailed", (request) => page.errors.push(`failed: ${request.url()}`));
  await page.goto(url);
  return page;
}

// The screen's rows as text (the glyphs as Unicode), from the cells the game last presented.
export function screenText(page) {
  return page.evaluate(() => {
    const rows = [];
    for (let row = 1; row <= 25; ++row) rows.push(tessixPage.screen.text(row));
    return rows;
  });
}

export function cellOf(page, row, column) {
  return page.evaluate((r, c) => tessixPage.screen.cell(r, c), row, column);
}

// Waits until some row of the screen holds the text.
export async function waitForText(page, text, timeout = 30000) {
  await page.waitForFunction((wanted) => {
    for (let row = 1; row <= 25; ++row) if (tessixPage.screen.text(row).includes(wanted)) return true;
    return false;
  }, { timeout, polling: 20 }, text);
}

export async function key(page, name, times = 1) {
  for (let i = 0; i < times; ++i) await page.keyboard.press(name);
}

// A click in the middle of the cell.
export async function clickCell(page, row, column) {
  const point = await page.evaluate((r, c) => {
    const box = document.getElementById("screen").getBoundingClientRect();
    const cell = tessixPage.screen.cellSize();
    const scale = box.width / document.getElementById("screen").width;  // CSS pixels per device pixel
    return { x: box.left + (c - 0.5) * cell.width * scale, y: box.top + (r - 0.5) * cell.height * scale };
  }, row, column);
  await page.mouse.click(point.x, point.y);
}

// From the title through the history page and the demo board to the waiting main menu.
export async function toMenu(page) {
  await waitForText(page, "Press Any Key");
  await key(page, "Enter");
  await waitForText(page, "A Brief History of TESSIX CHALLENGE:");
  await key(page, "Enter");
  await waitForMenu(page);
}

// From the menu: a scrambled 3 x 3 practice board waiting for its first key.
export async function practiceBoard(page) {
  await key(page, "F3");
  await waitForText(page, "Enter Square Size (3, 4, 5 or 6), or `A' for LETTRIKA:");
  await key(page, "3");
  await waitForText(page, "Scrambling...");
  await page.waitForFunction(() => !tessixPage.screen.text(23).includes("Scrambling...") &&
                                   !tessixPage.screen.text(24).includes("Scrambling..."),
                             { timeout: 60000, polling: 50 });
  await waitForText(page, "Main Menu=[HOME].");
}

// The menu stands whole once its last line is drawn and the slide-in is over.
export async function waitForMenu(page, timeout = 60000) {
  await waitForText(page, "Press [ALT]-[X] to Exchange Archives", timeout);
  await page.waitForFunction(() => tessixPage.screen.text(6).includes("F1"), { timeout, polling: 20 });
}

export function check(condition, what) {
  if (!condition) throw new Error(what);
}

export function noErrors(page) {
  check(page.errors.length === 0, `console errors: ${page.errors.join(" | ")}`);
}
