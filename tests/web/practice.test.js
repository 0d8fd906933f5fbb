// A 3 x 3 practice puzzle played to HOME in the page, once by the arrow keys and once by clicks
// on the tiles, its moves found from the drawn board by the end-to-end tests' solver.
import { execFileSync } from "node:child_process";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import {
  check, clickCell, key, noErrors, openGame, practiceBoard, screenText, toMenu, waitForText,
} from "./lib.js";

const solver = join(dirname(fileURLToPath(import.meta.url)), "../e2e/lib/solve3.py");
// The arrow of a move, and where the tile that slides stands from the empty cell.
const arrows = { Left: [0, 1], Right: [0, -1], Up: [1, 0], Down: [-1, 0] };

// From the menu, the sound off: a scrambled 3 x 3 board waiting for its first key, and the moves
// that solve it.
async function scrambledBoard(page) {
  await toMenu(page);
  await key(page, "F2");
  await practiceBoard(page);
  const rows = await screenText(page);
  const moves = execFileSync("python3", [solver], { input: rows.join("\n"), encoding: "utf8" })
    .split("\n").filter(Boolean);
  return { rows, moves };
}

// The board's empty cell (rows and columns of the board from 0), from its picture.
function emptyCell(rows) {
  for (let r = 0; r < 3; ++r) {
    for (let c = 0; c < 3; ++c) {
      const line = Array.from(rows[4 * r + 7]).slice(9 * c + 13, 9 * c + 21).join("");
      if (line === "█▄▄▄▄▄▄▄") return [r, c];
    }
  }
  throw new Error(`no empty cell:\n${rows.join("\n")}`);
}

async function expectSolved(page, moves) {
  await waitForText(page, `${moves} Moves!`, 20000);
  await waitForText(page, "100% Effic.", 20000);
  await waitForText(page, "100 % Done.", 20000);
}

export const tests = [
  {
    name: "practice.solved_by_keys",
    async run({ context, url }) {
      const page = await openGame(context, url);
      const { moves } = await scrambledBoard(page);
      check(moves.length > 0, "the scramble left the board solved");
      for (const move of moves) await key(page, `Arrow${move}`);
      await expectSolved(page, moves.length);
      noErrors(page);
    },
  },
  {
    name: "practice.solved_by_clicks",
    async run({ context, url }) {
      const page = await openGame(context, url);
      const { rows, moves } = await scrambledBoard(page);
      let [r, c] = emptyCell(rows);
      for (const move of moves) {
        const [dr, dc] = arrows[move];
        r += dr;
        c += dc;
        // The tile's middle row, and a column inside it.
        await clickCell(page, 4 * r + 9, 9 * c + 18);
      }
      await expectSolved(page, moves.length);
      noErrors(page);
    },
  },
];
