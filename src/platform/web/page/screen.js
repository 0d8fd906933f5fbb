"use strict";
// The 80 x 25 cells on a canvas: every cell an integer number of device pixels (a cell is as
// tall as two wide, the PC text screen's 640 x 400), the whole as large as the window allows.
// The code-page-437 glyphs come from the font, except the box lines and the block elements,
// which are drawn as rectangles so that they join across cells at any size.
const tessixScreen = (() => {
  const columns = 80;
  const rows = 25;
  const cells = columns * rows;
  // The smallest cell, in device pixels, at which the glyphs still read.
  const minimumCellWidth = 5;
  // The PC's blink: about 0.46 s shown, 0.46 s hidden.
  const blinkMs = 460;

  const codes = new Uint32Array(cells);
  const attributes = new Uint8Array(cells);
  let palette = new Array(16).fill("#000000");
  let canvas = null;
  let context = null;
  let notice = null;
  let cellWidth = 8;
  let cellHeight = 16;
  let tooSmall = false;
  let blinkShown = true;
  let blinkTimer = null;
  const shadePatterns = new Map();
  // When the game last changed the screen, and how often, for the benchmark.
  const drawn = { count: 0, at: 0, first: 0 };

  // The arms of each box glyph: up, right, down, left; 1 a single line, 2 a double one.
  const boxArms = new Map(Object.entries({
    0x2502: "1010", 0x2524: "1011", 0x2561: "1012", 0x2562: "2021", 0x2556: "0021",
    0x2555: "0012", 0x2563: "2022", 0x2551: "2020", 0x2557: "0022", 0x255d: "2002",
    0x255c: "2001", 0x255b: "1002", 0x2510: "0011", 0x2514: "1100", 0x2534: "1101",
    0x252c: "0111", 0x251c: "1110", 0x2500: "0101", 0x253c: "1111", 0x255e: "1210",
    0x255f: "2120", 0x255a: "2200", 0x2554: "0220", 0x2569: "2202", 0x2566: "0222",
    0x2560: "2220", 0x2550: "0202", 0x256c: "2222", 0x2567: "1202", 0x2568: "2101",
    0x2564: "0212", 0x2565: "0121", 0x2559: "2100", 0x2558: "1200", 0x2552: "0210",
    0x2553: "0120", 0x256b: "2121", 0x256a: "1212", 0x2518: "1001", 0x250c: "0110",
  }).map(([code, arms]) => [Number(code), Array.from(arms, Number)]));
  // The block elements as fractions of the cell: left, top, width, height.
  const blocks = new Map([
    [0x2588, [0, 0, 1, 1]], [0x2584, [0, 0.5, 1, 0.5]], [0x258c, [0, 0, 0.5, 1]],
    [0x2590, [0.5, 0, 0.5, 1]], [0x2580, [0, 0, 1, 0.5]],
  ]);
  // The shades: which pixels of a 2 x 2 tile show the foreground.
  const shades = new Map([[0x2591, [1, 0, 0, 0]], [0x2592, [1, 0, 0, 1]], [0x2593, [0, 1, 1, 1]]]);

  function attach(canvasElement, noticeElement) {
    canvas = canvasElement;
    notice = noticeElement;
    context = canvas.getContext("2d", { alpha: false });
    window.addEventListener("resize", layout);
    layout();
  }

  function setPalette(colours) {
    palette = Array.from(colours, (rgb) => "#" + rgb.toString(16).padStart(6, "0"));
    drawAll();
  }

  // The size that fits: the window's room below the page's bar, in device pixels.
  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const bar = document.getElementById("bar");
    const room = window.innerHeight - (bar ? bar.offsetHeight : 0);
    const width = Math.floor(Math.min((window.innerWidth * ratio) / columns,
                                      (room * ratio) / (2 * rows)));
    tooSmall = width < minimumCellWidth;
    notice.hidden = !tooSmall;
    canvas.hidden = tooSmall;
    if (tooSmall) {
      const need = (n) => Math.ceil((n * minimumCellWidth) / ratio);
      notice.textContent = `TESSIX needs a window of at least ${need(columns)} x ` +
        `${need(2 * rows) + (bar ? bar.offsetHeight : 0)} (this one is ` +
        `${window.innerWidth} x ${window.innerHeight})`;
      return;
    }
    // The canvas, its place and its size are whole device pixels that the page's layout can also
    // hold exactly (it counts in 64ths of a CSS pixel): only then does the browser show the
    // canvas pixel for pixel, unscaled, at any zoom. The cells stand at its top left, and what is
    // left of it stays black.
    let chosen = width;
    let size = null;
    while (chosen >= minimumCellWidth && !size) {
      const across = laidOut(columns * chosen, ratio);
      const down = laidOut(rows * 2 * chosen, ratio);
      if (across <= window.innerWidth * ratio && down <= room * ratio) size = [across, down];
      else chosen -= 1;
    }
    if (!size) size = [columns * chosen, rows * 2 * chosen];
    cellWidth = chosen;
    cellHeight = 2 * chosen;
    canvas.width = size[0];
    canvas.height = size[1];
    canvas.style.width = `${canvas.width / ratio}px`;
    canvas.style.height = `${canvas.height / ratio}px`;
    canvas.style.left = `${laidOut(Math.floor((window.innerWidth * ratio - columns * cellWidth) / 2), ratio, -1) / ratio}px`;
    canvas.style.top = `${laidOut(Math.floor((room * ratio - rows * cellHeight) / 2), ratio, -1) / ratio}px`;
    context.fillStyle = "#000000";
    context.fillRect(0, 0, canvas.width, canvas.height);
    shadePatterns.clear();
    drawAll();
  }

  // The nearest count of device pixels from `pixels` on (step 1) or down (step -1) that is a
  // whole number of 64ths of a CSS pixel; `pixels` itself when there is none near.
  function laidOut(pixels, ratio, step = 1) {
    for (let d = pixels, tries = 0; tries < 128 && d >= 0; d += step, ++tries) {
      const units = (d / ratio) * 64;
      if (Math.abs(units - Math.round(units)) < 1e-6) return d;
    }
    return pixels;
  }

  function present(newCodes, newAttributes) {
    drawn.count += 1;
    let blinking = false;
    for (let i = 0; i < cells; ++i) {
      if (newAttributes[i] & 0x80) blinking = true;
      if (codes[i] === newCodes[i] && attributes[i] === newAttributes[i]) continue;
      codes[i] = newCodes[i];
      attributes[i] = newAttributes[i];
      drawCell(i);
    }
    setBlinking(blinking);
    drawn.at = performance.now();
    if (drawn.count === 1) drawn.first = drawn.at;
  }

  // The blink timer runs only while a cell blinks, so a still screen costs nothing.
  function setBlinking(on) {
    if (on && blinkTimer === null) {
      blinkTimer = setInterval(() => {
        blinkShown = !blinkShown;
        for (let i = 0; i < cells; ++i) if (attributes[i] & 0x80) drawCell(i);
      }, blinkMs);
    } else if (!on && blinkTimer !== null) {
      clearInterval(blinkTimer);
      blinkTimer = null;
      blinkShown = true;
    }
  }

  function drawAll() {
    if (!context || tooSmall) return;
    for (let i = 0; i < cells; ++i) drawCell(i);
  }

  function drawCell(i) {
    if (!context || tooSmall) return;
    const x = (i % columns) * cellWidth;
    const y = Math.floor(i / columns) * cellHeight;
    const attribute = attributes[i];
    const background = palette[(attribute >> 4) & 7];
    const foreground = palette[attribute & 15];
    context.fillStyle = background;
    context.fillRect(x, y, cellWidth, cellHeight);
    if (attribute & 0x80 && !blinkShown) return;
    const code = codes[i];
    if (code === 0x20 || code === 0) return;
    if (shades.has(code)) return drawShade(x, y, shades.get(code), foreground, background);
    context.fillStyle = foreground;
    if (blocks.has(code)) return drawBlock(x, y, blocks.get(code));
    if (boxArms.has(code)) return drawBox(x, y, boxArms.get(code));
    context.save();
    context.beginPath();
    context.rect(x, y, cellWidth, cellHeight);
    context.clip();
    context.font = `${Math.round(cellHeight * 0.8)}px "DejaVu Sans Mono", "Liberation Mono", monospace`;
    context.textAlign = "center";
    context.textBaseline = "alphabetic";
    context.fillText(String.fromCodePoint(code), x + cellWidth / 2, y + Math.round(cellHeight * 0.76),
                     cellWidth);
    context.restore();
  }

  function drawBlock(x, y, [left, top, width, height]) {
    const x0 = x + Math.round(left * cellWidth);
    const x1 = x + Math.round((left + width) * cellWidth);
    const y0 = y + Math.round(top * cellHeight);
    const y1 = y + Math.round((top + height) * cellHeight);
    context.fillRect(x0, y0, x1 - x0, y1 - y0);
  }

  // A shade's pixels in squares of a font pixel (an eighth of the cell's width).
  function drawShade(x, y, tile, foreground, background) {
    const dot = Math.max(1, Math.round(cellWidth / 8));
    const key = `${tile}${foreground}${background}${dot}`;
    if (!shadePatterns.has(key)) {
      const piece = document.createElement("canvas");
      piece.width = piece.height = 2 * dot;
      const paint = piece.getContext("2d");
      paint.fillStyle = background;
      paint.fillRect(0, 0, 2 * dot, 2 * dot);
      paint.fillStyle = foreground;
      tile.forEach((on, k) => on && paint.fillRect((k % 2) * dot, (k >> 1) * dot, dot, dot));
      shadePatterns.set(key, context.createPattern(piece, "repeat"));
    }
    context.fillStyle = shadePatterns.get(key);
    context.fillRect(x, y, cellWidth, cellHeight);
  }

  // Lines from the cell's centre to its edges: a double line's two strokes stop where they meet
  // the strokes across them, so corners and tees close as on the PC's screen.
  function drawBox(x, y, [up, right, down, left]) {
    const thick = Math.max(1, Math.round(cellWidth / 8));
    const gap = thick;
    const cx = x + Math.floor(cellWidth / 2);
    const cy = y + Math.floor(cellHeight / 2);
    const half = Math.floor(thick / 2);
    const across = (a, b) => Math.max(a, b);
    const span = (a, b) => [Math.min(a, b) - half, Math.max(a, b) - half + thick];
    const horizontal = (at, from, to) => {
      const [x0, x1] = span(from, to);
      context.fillRect(Math.max(x0, x), at - half, Math.min(x1, x + cellWidth) - Math.max(x0, x), thick);
    };
    const vertical = (at, from, to) => {
      const [y0, y1] = span(from, to);
      context.fillRect(at - half, Math.max(y0, y), thick, Math.min(y1, y + cellHeight) - Math.max(y0, y));
    };
    // Where an arm leaves the centre, by the arms across it (before, after: the two of them)
    // and the one opposite it.
    const reach = (style, before, after, opposite) => {
      const perpendicular = across(before, after);
      if (style === 1) {
        if (perpendicular !== 2 || opposite) return [0, 0];
        return before && after ? [gap, gap] : [-gap, -gap];
      }
      if (perpendicular !== 2) return [0, 0];
      return [before ? gap : -gap, after ? gap : -gap];
    };
    const arm = (style, offsets, draw) => {
      if (!style) return;
      if (style === 1) return draw(0, offsets[0]);
      draw(-gap, offsets[0]);
      draw(gap, offsets[1]);
    };
    const rightReach = reach(right, up, down, left);
    arm(right, rightReach, (o, start) => horizontal(cy + o, cx + start, x + cellWidth + thick));
    const leftReach = reach(left, up, down, right);
    arm(left, leftReach, (o, start) => horizontal(cy + o, x - thick, cx - start));
    const downReach = reach(down, left, right, up);
    arm(down, downReach, (o, start) => vertical(cx + o, cy + start, y + cellHeight + thick));
    const upReach = reach(up, left, right, down);
    arm(up, upReach, (o, start) => vertical(cx + o, y - thick, cy - start));
  }

  // The cell (rows and columns from 1) under a point of the page, or null.
  function cellAt(clientX, clientY) {
    const box = canvas.getBoundingClientRect();
    const scale = canvas.width / box.width;  // device pixels per CSS pixel
    const column = Math.floor(((clientX - box.left) * scale) / cellWidth) + 1;
    const row = Math.floor(((clientY - box.top) * scale) / cellHeight) + 1;
    if (column < 1 || column > columns || row < 1 || row > rows) return null;
    return { row, column };
  }

  // For tests and tools: the cells as the game last presented them.
  function text(row) {
    let line = "";
    for (let column = 0; column < columns; ++column) line += String.fromCodePoint(codes[(row - 1) * columns + column]);
    return line;
  }
  function cell(row, column) {
    const i = (row - 1) * columns + column - 1;
    return { code: codes[i], attribute: attributes[i] };
  }

  return {
    attach, setPalette, present, layout, cellAt, text, cell, drawn,
    isTooSmall: () => tooSmall,
    cellSize: () => ({ width: cellWidth, height: cellHeight }),
  };
})();
