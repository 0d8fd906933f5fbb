// The browser page's figures, in headless Chromium (Debian's chromium, or TESSIX_CHROMIUM) from
// python3's http.server on localhost. Usage: node bench/web.mjs [WEB_BUILD]
// (build-web by default; scripts/web-build makes it, scripts/web-test installs puppeteer-core).
//   load     a first visit, from the navigation to the title drawn, median of 7
//   key      an arrow key on a 3 x 3 practice board (sound off), from the key event to the end of
//            the drawing and to the next frame, median of 41
//   size     the files a visit asks for, as sent and as gzip would send them
//   idle     CPU of all of Chromium's processes over 10 s at the waiting main menu
import { readFileSync, readdirSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";
import { key, launch, openGame, screenText, serve, toMenu, waitForText } from "../tests/web/lib.js";

const here = dirname(fileURLToPath(import.meta.url));
const build = resolve(process.argv[2] || join(here, "../build-web"));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const rows = [];
const report = (figure, goal, measured) => rows.push([figure, goal, measured]);

async function loadTimes(browser, url) {
  const times = [];
  for (let i = 0; i < 7; ++i) {
    const context = await browser.createBrowserContext();
    const page = await openGame(context, url);
    await waitForText(page, "Press Any Key");
    times.push(await page.evaluate(() => tessixPage.screen.drawn.first));
    await context.close();
  }
  return times;
}

async function keyTimes(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await openGame(context, url);
  await toMenu(page);
  await key(page, "F2");
  await key(page, "F3");
  await waitForText(page, "Enter Square Size (3, 4, 5 or 6), or `A' for LETTRIKA:");
  await key(page, "3");
  await waitForText(page, "Main Menu=[HOME].", 60000);
  await page.waitForFunction(() => !tessixPage.screen.text(23).includes("Scrambling..."));
  // A legal move and its opposite, in turn: the empty cell's column decides which.
  const board = await screenText(page);
  const emptyColumn = [0, 1, 2].find((c) => [0, 1, 2].some((r) =>
    Array.from(board[4 * r + 7]).slice(9 * c + 13, 9 * c + 21).join("") === "█▄▄▄▄▄▄▄"));
  const pair = emptyColumn < 2 ? ["ArrowLeft", "ArrowRight"] : ["ArrowRight", "ArrowLeft"];
  const toDrawn = [];
  const toFrame = [];
  for (let i = 0; i < 41; ++i) {
    const count = await page.evaluate(() => tessixPage.screen.drawn.count);
    await key(page, pair[i % 2]);
    const [drawnAt, frameAt, keyAt] = await page.evaluate((before) => new Promise((done) => {
      const look = () => {
        const drawn = tessixPage.screen.drawn;
        if (drawn.count === before) return setTimeout(look, 1);
        const at = drawn.at;
        requestAnimationFrame((frame) => done([at, frame, tessixInput.lastKey.at]));
      };
      look();
    }), count);
    toDrawn.push(drawnAt - keyAt);
    toFrame.push(frameAt - keyAt);
    // The game settles (its progress lines) before the next key.
    await new Promise((resolve) => setTimeout(resolve, 60));
  }
  await context.close();
  return { toDrawn, toFrame };
}

// The CPU seconds of a process and its descendants, from /proc.
function treeCpu(root) {
  const tick = 100;  // USER_HZ on Linux
  const stats = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const text = readFileSync(`/proc/${entry}/stat`, "utf8");
      const fields = text.slice(text.lastIndexOf(")") + 2).split(" ");
      stats.set(Number(entry), { parent: Number(fields[1]), cpu: (Number(fields[11]) + Number(fields[12])) / tick });
    } catch {
      // gone meanwhile
    }
  }
  let total = 0;
  const inTree = (pid) => {
    for (let p = pid; p > 1; p = stats.get(p)?.parent ?? 0) if (p === root) return true;
    return false;
  };
  for (const [pid, { cpu }] of stats) if (inTree(pid)) total += cpu;
  return total;
}

async function idleShare(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await openGame(context, url);
  await toMenu(page);
  await page.waitForFunction(() => !tessixSound.running(), { timeout: 30000, polling: 200 });
  const root = browser.process().pid;
  const metricsBefore = await page.metrics();
  const before = treeCpu(root);
  const started = Date.now();
  await new Promise((resolve) => setTimeout(resolve, 10000));
  const all = (treeCpu(root) - before) / ((Date.now() - started) / 1000);
  const metricsAfter = await page.metrics();
  const main = (metricsAfter.TaskDuration - metricsBefore.TaskDuration) /
               (metricsAfter.Timestamp - metricsBefore.Timestamp);
  await context.close();
  return { all, main };
}

const server = await serve(build);
const browser = await launch();
try {
  const loads = await loadTimes(browser, server.url);
  report("first visit to the title drawn (median of 7)", "<= 300 ms",
         `${median(loads).toFixed(0)} ms (${Math.min(...loads).toFixed(0)} to ${Math.max(...loads).toFixed(0)})`);
  const asked = [...new Set(server.requests.map((path) => path.split("?")[0]))];
  const files = asked.map((path) => (path === "/" ? "index.html" : path.slice(1)));
  let sent = 0;
  let zipped = 0;
  for (const file of files) {
    const bytes = readFileSync(join(build, decodeURIComponent(file)));
    sent += bytes.length;
    zipped += gzipSync(bytes, { level: 9 }).length;
  }
  report(`files of a visit (${files.join(", ")})`, "<= 1 MB", `${(sent / 1000).toFixed(1)} kB`);
  report("the same, gzip-compressed", "<= 400 kB", `${(zipped / 1000).toFixed(1)} kB`);
  const { toDrawn, toFrame } = await keyTimes(browser, server.url);
  report("an arrow key to the board drawn (median of 41)", "-",
         `${median(toDrawn).toFixed(2)} ms (at most ${Math.max(...toDrawn).toFixed(2)} ms)`);
  report("an arrow key to the frame that shows it (median of 41)", "<= 16 ms",
         `${median(toFrame).toFixed(2)} ms (at most ${Math.max(...toFrame).toFixed(2)} ms)`);
  const idle = await idleShare(browser, server.url);
  report("idle main menu, all of Chromium's processes, over 10 s", "<= 0.5 % of a core",
         `${(idle.all * 100).toFixed(2)} %`);
  report("the same, the page's main thread", "-", `${(idle.main * 100).toFixed(3)} %`);
} finally {
  await browser.close();
  server.stop();
}
for (const [figure, goal, measured] of rows) console.log(`| ${figure} | ${goal} | ${measured} |`);
