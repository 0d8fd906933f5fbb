// Runs the browser page's tests, one after another, each in a fresh browser context of its own
// (empty storage, as a first visit). Usage: node run.js WEB_BUILD [NATIVE_BUILD] [NAME...]
// NATIVE_BUILD (build/ by default) holds the terminal game and tessix-archive, which some tests
// compare the page with; NAMEs pick tests by part of their names.
import { resolve, dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { launch, serve } from "./lib.js";

const here = dirname(fileURLToPath(import.meta.url));
const [webBuild, nativeBuild = join(here, "../../build"), ...picked] = process.argv.slice(2);
if (!webBuild) {
  console.error("usage: node run.js WEB_BUILD [NATIVE_BUILD] [NAME...]");
  process.exit(2);
}

const files = ["screen.test.js", "practice.test.js", "keys.test.js", "files.test.js", "sound.test.js",
               "idle.test.js"];
const tests = [];
for (const file of files) {
  const module = await import(join(here, file));
  for (const test of module.tests) tests.push(test);
}
const chosen = tests.filter((test) => picked.length === 0 || picked.some((p) => test.name.includes(p)));

const server = await serve(resolve(webBuild));
const browser = await launch();
let failed = 0;
try {
  for (const test of chosen) {
    const context = await browser.createBrowserContext();
    const started = Date.now();
    try {
      await test.run({ browser, context, url: server.url, server, nativeBuild: resolve(nativeBuild) });
      console.log(`ok   web.${test.name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    } catch (error) {
      failed += 1;
      console.log(`FAIL web.${test.name}: ${error && error.stack ? error.stack : error}`);
    } finally {
      await context.close();
    }
  }
} finally {
  await browser.close();
  server.stop();
}
console.log(`web: ${chosen.length - failed} of ${chosen.length} passed`);
process.exit(failed === 0 ? 0 : 1);
