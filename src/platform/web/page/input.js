"use strict";
// Keys and mouse presses, queued as the game reads them. The keys the game knows are taken from
// the browser while the page has the focus (F1 help, F3 and F7 find, F5 reload, F10 and Alt the
// menu bar, Ctrl+F10, ...); the browser keeps F11, F12 and its Ctrl keys for copying, zooming,
// tabs and reloading. At most 15 presses wait, as in a PC's keyboard buffer.
const tessixInput = (() => {
  const limit = 15;
  // The game's NamedKey numbers.
  const named = {
    ArrowUp: 0, ArrowDown: 1, ArrowLeft: 2, ArrowRight: 3, Home: 4, End: 5, PageUp: 6,
    PageDown: 7, Insert: 8, Delete: 9,
    F1: 11, F2: 12, F3: 13, F4: 14, F5: 15, F6: 16, F7: 17, F8: 18, F9: 19, F10: 20,
  };
  const backTab = 10;
  const characters = { Enter: 13, Backspace: 8, Escape: 27, Tab: 9 };
  // The browser's own Ctrl keys, left to it.
  const browserCtrl = new Set(["c", "v", "x", "a", "r", "w", "t", "n", "l", "q", "f", "p", "s",
                               "+", "-", "=", "0"]);
  const queue = [];
  const lastKey = { at: 0 };  // the moment of the last key, for the benchmark
  let waiter = null;
  let first = null;  // told of the first press, which may start the sound, and then forgotten

  function modifiers(event) {
    return (event.shiftKey ? 1 : 0) | (event.altKey ? 2 : 0) | (event.ctrlKey ? 4 : 0);
  }

  // The letter or digit of the key's place on the keyboard, whatever the layout types there.
  function placed(event) {
    const found = /^(?:Key([A-Z])|Digit([0-9]))$/.exec(event.code || "");
    if (found) return (found[1] ? found[1].toLowerCase() : found[2]).charCodeAt(0);
    return { Minus: 45, Equal: 61 }[event.code] || 0;
  }

  function push(press) {
    if (first) {
      first();
      first = null;
    }
    if (tessixScreen.isTooSmall() || queue.length >= limit) return;
    queue.push(press);
    wake();
  }

  function wake() {
    if (waiter) waiter();
  }

  function onKey(event) {
    if (event.isComposing || event.metaKey) return;
    if (event.target instanceof HTMLInputElement) return;
    // AltGr types a character of its own (Ctrl and Alt on some systems): no Alt or Ctrl key.
    const altGraph = event.getModifierState && event.getModifierState("AltGraph");
    const mods = altGraph ? modifiers(event) & 1 : modifiers(event);
    let press = null;
    if (event.key in named) {
      press = [1, named[event.key], mods, 0];
    } else if (event.key === "Tab" && event.shiftKey) {
      press = [1, backTab, mods, 0];
    } else if (event.key in characters) {
      press = [2, characters[event.key], mods, 0];
    } else if (Array.from(event.key).length === 1) {
      const place = placed(event);
      if (!altGraph && event.ctrlKey && !event.altKey && browserCtrl.has(event.key.toLowerCase())) return;
      press = [2, event.key.codePointAt(0), mods, place];
    }
    if (!press) return;
    event.preventDefault();
    lastKey.at = event.timeStamp;
    push(press);
  }

  function onMouse(event) {
    const cell = tessixScreen.cellAt(event.clientX, event.clientY);
    event.preventDefault();
    if (!cell || event.button > 2) return;
    push([3, cell.row, cell.column, event.button + 1]);
  }

  function attach(canvas, onFirst) {
    first = onFirst;
    window.addEventListener("keydown", onKey);
    canvas.addEventListener("mousedown", onMouse);
    canvas.addEventListener("contextmenu", (event) => event.preventDefault());
  }

  // Resolves once a press waits, or after `ms` milliseconds when `ms` is not negative.
  function wait(ms) {
    if (queue.length > 0) return Promise.resolve();
    return new Promise((resolve) => {
      let timer = null;
      waiter = () => {
        waiter = null;
        if (timer !== null) clearTimeout(timer);
        resolve();
      };
      if (ms >= 0) timer = setTimeout(waiter, ms);
    });
  }

  return {
    attach, wait, lastKey,
    take: () => queue.shift() || null,
    drop: () => { queue.length = 0; },
  };
})();
