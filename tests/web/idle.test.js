// The waiting menu costs no CPU: the game waits for a key without spinning, and the page draws
// nothing while nothing changes.
import { check, noErrors, openGame, toMenu } from "./lib.js";

// Far above an idle page's figure and far below a spinning one's, so that a busy machine does
// not fail it.
const limit = 0.05;
const seconds = 4;

export const tests = [
  {
    name: "idle.a_waiting_menu_takes_no_cpu",
    async run({ context, url }) {
      const page = await openGame(context, url);
      await toMenu(page);
      // The menu's tune is scheduled at once; the sound suspends itself after its last note.
      await page.waitForFunction(() => !tessixSound.running(), { timeout: 30000, polling: 200 });
      const before = await page.metrics();
      await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
      const after = await page.metrics();
      const share = (after.TaskDuration - before.TaskDuration) / (after.Timestamp - before.Timestamp);
      console.log(`     idle menu: ${(share * 100).toFixed(2)} % of a core on the page's main thread`);
      check(share < limit, `the idle menu took ${(share * 100).toFixed(1)} % of a core`);
      noErrors(page);
    },
  },
];
