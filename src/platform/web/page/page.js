"use strict";
// The page around the game: what the game's platform calls (tessixPage), the screen, keys and
// sound tied to the page's elements, the address's settings, and the files' export and import.
const tessixPage = (() => {
  const settings = new URLSearchParams(window.location.search);
  // "?mono" shows the game as on a monochrome screen; the rest is the command line
  // ("?TIMER=5" plays timed practice at level 5).
  const monochrome = settings.has("mono");
  const commandLine = Array.from(settings)
    .filter(([name]) => name !== "mono")
    .map(([name, value]) => (value === "" ? name : `${name}=${value}`))
    .join(" ");

  // The browser's next turn, sooner than a timer gives it.
  const channel = new MessageChannel();
  const turns = [];
  channel.port1.onmessage = () => turns.shift()();
  function nextTurn() {
    return new Promise((resolve) => {
      turns.push(resolve);
      channel.port2.postMessage(0);
    });
  }

  function say(text) {
    document.getElementById("status").textContent = text;
  }

  return {
    screen: tessixScreen, input: tessixInput, sound: tessixSound, files: tessixFiles,
    monochrome, commandLine, nextTurn, say,
    sleep: (ms) => new Promise((resolve) => setTimeout(resolve, ms)),
    firstStart: () => say("A new archive was made in this browser's storage."),
  };
})();

// Export: every stored file as a download of its own, byte for byte. Import: files chosen on the
// computer, by their names, each written under its lock as the game writes.
const tessixCarry = (() => {
  const names = /^(ARCHIVE\.TSX|ARC[456]BEST\.TSX)$/;
  const archiveSize = 960;

  async function exportFiles() {
    const list = document.getElementById("downloads");
    list.replaceChildren();
    const files = (await tessixFiles.list()).filter((file) => names.test(file.name));
    for (const file of files) {
      const link = document.createElement("a");
      link.href = URL.createObjectURL(new Blob([file.bytes], { type: "application/octet-stream" }));
      link.download = file.name;
      link.textContent = `${file.name} (${file.bytes.length} bytes)`;
      list.append(link);
    }
    tessixPage.say(files.length ? "Click a file to save it." : "No files yet.");
  }

  async function importFiles(chosen) {
    const done = [];
    for (const file of chosen) {
      const name = file.name.toUpperCase();
      if (!names.test(name)) {
        done.push(`${file.name}: not a file of the game`);
        continue;
      }
      const bytes = new Uint8Array(await file.arrayBuffer());
      if (name === "ARCHIVE.TSX" && bytes.length !== archiveSize) {
        done.push(`${file.name}: an archive has ${archiveSize} bytes, this one ${bytes.length}`);
        continue;
      }
      const error = await tessixFiles.importFile(name, bytes);
      done.push(error ? `${name}: not written (error ${-error})` : `${name}: imported`);
    }
    tessixPage.say(done.join("; "));
  }

  return { exportFiles, importFiles };
})();

window.addEventListener("DOMContentLoaded", () => {
  const canvas = document.getElementById("screen");
  tessixScreen.attach(canvas, document.getElementById("notice"));
  tessixInput.attach(canvas, () => tessixSound.start());
  document.getElementById("export").addEventListener("click", (event) => {
    event.currentTarget.blur();
    tessixCarry.exportFiles();
  });
  const chooser = document.getElementById("chooser");
  document.getElementById("import").addEventListener("click", (event) => {
    event.currentTarget.blur();
    chooser.click();
  });
  chooser.addEventListener("change", () => {
    tessixCarry.importFiles(Array.from(chooser.files));
    chooser.value = "";
  });
});

var Module = {
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  onAbort: (what) => tessixPage.say(`TESSIX stopped: ${what}`),
};
