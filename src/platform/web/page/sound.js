"use strict";
// The speaker: each sound of the game's timeline a square wave on the page's AudioContext, at
// its place on the timeline moved to the context's clock. The browser lets a page sound only
// after a key or a click, so the context starts with the first one; what was due before stays
// silent. `notes` keeps what was scheduled and when, for the tests.
const tessixSound = (() => {
  // Of full scale, as the terminal's player.
  const amplitude = 0.25;
  // Sent this far ahead of the context's clock, so that a note starts whole even when the
  // audio thread has just rendered past its moment.
  const lead = 0.03;
  let context = null;
  let volume = null;
  let offset = null;  // context time minus timeline time
  let quietTimer = null;
  let lastEnd = 0;  // context time at which the last sound ends
  const notes = [];
  // A running context renders silence without end: it is suspended this long after the last
  // sound, so that a page nobody plays costs nothing, and resumed for the next one.
  const quietSeconds = 1;

  function start() {
    if (!context) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      context = new Context();
      volume = context.createGain();
      volume.gain.value = amplitude;
      volume.connect(context.destination);
    }
    if (context.state === "suspended") context.resume();
  }

  // The timeline is the page's clock (performance.now in seconds): the two clocks are tied once,
  // and again only when they drift apart, so that the notes of a tune keep their spacing.
  function contextTime(timeline, now) {
    const tied = now + context.currentTime - performance.now() / 1000 + lead;
    if (offset === null || Math.abs(tied - (offset + now)) > 0.05) offset = tied - now;
    return timeline + offset;
  }

  function suspendWhenQuiet() {
    if (quietTimer !== null) clearTimeout(quietTimer);
    const left = lastEnd - context.currentTime + quietSeconds;
    quietTimer = setTimeout(() => {
      quietTimer = null;
      if (context.currentTime >= lastEnd) context.suspend();
      else suspendWhenQuiet();
    }, Math.max(0, left) * 1000);
  }

  function play(hertz, start, seconds, now) {
    if (!context || hertz <= 0 || seconds <= 0) return;
    if (context.state === "suspended") context.resume();
    const at = Math.max(contextTime(start, now), context.currentTime);
    const wave = context.createOscillator();
    wave.type = "square";
    wave.frequency.value = hertz;
    wave.connect(volume);
    wave.start(at);
    wave.stop(at + seconds);
    notes.push({ hertz, start, seconds, at, scheduled: performance.now() / 1000 });
    lastEnd = Math.max(lastEnd, at + seconds);
    suspendWhenQuiet();
  }

  // The terminal's bell: a short beep at once.
  function bell() {
    if (!context) return;
    if (context.state === "suspended") context.resume();
    const wave = context.createOscillator();
    wave.type = "square";
    wave.frequency.value = 800;
    wave.connect(volume);
    wave.start();
    wave.stop(context.currentTime + 0.1);
    lastEnd = Math.max(lastEnd, context.currentTime + 0.1);
    suspendWhenQuiet();
  }

  return { start, play, bell, notes, running: () => !!context && context.state === "running" };
})();
