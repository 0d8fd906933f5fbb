// The terminal game beside the page: the real binary in a tmux window of 80 x 25, in a folder of
// its own, for the tests that compare the page with what the terminal shows and plays.
import { execFileSync, spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
export const prepareScript = join(here, "../e2e/lib/prepare.py");
export const wavTonesScript = join(here, "../e2e/lib/wav_tones.py");

// A new archive made by the terminal game's own tool, prepared with `how` (prepare.py's
// commands, such as "near-solved"), as bytes.
export function archiveBytes(nativeBuild, how) {
  const folder = mkdtempSync(join(tmpdir(), "tessix-archive-"));
  try {
    const file = join(folder, "ARCHIVE.TSX");
    execFileSync(join(nativeBuild, "tessix-archive"), ["create", file], { stdio: "ignore" });
    if (how) execFileSync("python3", [prepareScript, how, file], { stdio: "ignore" });
    return new Uint8Array(readFileSync(file));
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

export class TerminalGame {
  // env: more of the game's environment (TESSIX_AUDIO, TESSIX_COLOURS, ...).
  constructor(nativeBuild, env = {}) {
    this.folder = mkdtempSync(join(tmpdir(), "tessix-native-"));
    this.socket = `tessix-web-${process.pid}-${Math.floor(Math.random() * 1e9)}`;
    writeFileSync(join(this.folder, "ARCHIVE.TSX"), archiveBytes(nativeBuild));
    const settings = Object.entries({ TERM: "tmux-256color", TESSIX_DIR: this.folder, ...env })
      .map(([name, value]) => `${name}='${value}'`).join(" ");
    this.tmux("new-session", "-d", "-x", "80", "-y", "25", "-s", "game",
              `cd '${this.folder}' && ${settings} '${join(nativeBuild, "tessix")}'; sleep 600`);
  }

  tmux(...args) {
    const run = spawnSync("tmux", ["-L", this.socket, "-f", "/dev/null", ...args], { encoding: "utf8" });
    if (run.status !== 0) throw new Error(`tmux ${args[0]}: ${run.stderr}`);
    return run.stdout;
  }

  screen() {
    return this.tmux("capture-pane", "-p", "-t", "game").split("\n").slice(0, 25);
  }

  // The cells with their colours, read from tmux's copy of the screen with its SGR codes.
  cells() {
    const lines = this.tmux("capture-pane", "-p", "-e", "-N", "-t", "game").split("\n").slice(0, 25);
    // tmux writes only the changes of style, which carry on from one line to the next.
    const style = { fg: null, bg: null };
    return lines.map((line) => parseStyledLine(line, style));
  }

  send(...keys) {
    this.tmux("send-keys", "-t", "game", ...keys);
  }

  async waitFor(text, seconds = 30) {
    for (let waited = 0; waited < seconds * 10; ++waited) {
      if (this.screen().some((line) => line.includes(text))) return;
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    throw new Error(`the terminal game never showed: ${text}\n${this.screen().join("\n")}`);
  }

  stop() {
    try {
      this.tmux("kill-server");
    } catch {
      // already gone
    }
    rmSync(this.folder, { recursive: true, force: true });
  }
}

// The colour of an xterm palette index from 16 up (the cube and the grey ramp), as tmux writes
// the colours it finds there exactly.
function xtermColour(index) {
  if (index >= 232) return ((8 + 10 * (index - 232)) * 0x10101);
  const levels = [0, 95, 135, 175, 215, 255];
  const n = index - 16;
  return (levels[Math.floor(n / 36)] << 16) | (levels[Math.floor(n / 6) % 6] << 8) | levels[n % 6];
}

// One line of `capture-pane -e`: each cell's character with its 24-bit colours (null where the
// terminal's own colour stands), from the style the line starts in.
function parseStyledLine(line, style) {
  const cells = [];
  let { fg, bg } = style;
  const pattern = /\x1b\[([0-9;:]*)m|([\s\S])/gu;
  for (const match of line.matchAll(pattern)) {
    if (match[2] !== undefined) {
      cells.push({ ch: match[2], fg, bg });
      continue;
    }
    const codes = match[1] === "" ? [0] : match[1].split(/[;:]/).map(Number);
    for (let i = 0; i < codes.length; ++i) {
      const code = codes[i];
      if (code === 0) fg = bg = null;
      else if (code === 39) fg = null;
      else if (code === 49) bg = null;
      else if ((code === 38 || code === 48) && codes[i + 1] === 2) {
        const rgb = (codes[i + 2] << 16) | (codes[i + 3] << 8) | codes[i + 4];
        if (code === 38) fg = rgb;
        else bg = rgb;
        i += 4;
      } else if ((code === 38 || code === 48) && codes[i + 1] === 5) {
        const rgb = xtermColour(codes[i + 2]);
        if (code === 38) fg = rgb;
        else bg = rgb;
        i += 2;
      }
    }
  }
  style.fg = fg;
  style.bg = bg;
  return cells;
}
