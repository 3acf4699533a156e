// The page's side of the browser build (engine/platform/BrowserHost.cpp is the program's side):
// what the page was asked to open, the saves in IndexedDB, one tab per profile, the sound's start
// at the first tap, and the figures the benchmark page and the browser test read.
//   velmora.html                       the game
//   velmora.html?mode=save_people&level=1   straight into a level
//   velmora.html?replay=save_people/01 a shipped replay (NN.solution.json; save_people/01.lose the
//                                      losing one), or ?replay=FILE.json beside the page; prints the
//                                      outcome line, as `velmora --replay` does
(function () {
  'use strict';
  const query = new URLSearchParams(window.location.search);
  const SAVES = '/saves';  // IndexedDB behind it; the program's $XDG_DATA_HOME
  const output = [];       // every line the program printed, for the test
  const frames = [];       // milliseconds of each frame's work, the last few thousand
  const pageStart = performance.now();

  const show = (id, text) => {
    const el = document.getElementById(id);
    if (el && text !== undefined) el.textContent = text;
    if (el) el.hidden = false;
  };
  const hide = (id) => { const el = document.getElementById(id); if (el) el.hidden = true; };
  const line = (text) => { output.push(text); console.log(text); };
  // One line, as the program's own errors are, and nothing starts.
  const refuse = (text, notice) => {
    line('velmora: ' + text);
    hide('splash');
    show('notice', notice || text);
    window.velmora.refused = text;
  };

  window.velmora = { output, frames, firstFrameMs: null, exitStatus: null, refused: null, saved: 0 };

  Module.print = line;
  Module.printErr = line;
  Module.canvas = document.getElementById('canvas');
  Module.arguments = [];

  // --- what to open -----------------------------------------------------------------------------
  let replayFetch = null;
  const replay = query.get('replay');
  if (replay !== null) {
    const shipped = /^([a-z_]+)\/([0-9]{2})(\.lose)?$/.exec(replay);
    if (shipped) {
      Module.arguments.push('--replay', '/data/levels/' + shipped[1] + '/' + shipped[2] + (shipped[3] ? '.lose.json' : '.solution.json'));
    } else if (/^[A-Za-z0-9_.\/-]+\.json$/.test(replay) && !replay.includes('..') && !replay.startsWith('/')) {
      // A replay file beside the page, from this page's own site only.
      const url = new URL(replay, window.location.href);
      if (url.origin !== window.location.origin) {
        refuse('--replay: ' + replay + ' is not on this page\'s site');
      } else {
        replayFetch = url;
        Module.arguments.push('--replay', '/tmp/' + replay.split('/').pop());
      }
    } else {
      refuse('--replay: "' + replay.slice(0, 80) + '" is neither a shipped replay (mode/NN, mode/NN.lose) nor a .json file beside the page');
    }
  } else {
    const mode = query.get('mode'), level = query.get('level');
    if (mode !== null) Module.arguments.push('--mode', mode);
    if (level !== null) Module.arguments.push('--level', level);
    if (query.has('seed')) Module.arguments.push('--seed', query.get('seed'));
  }
  const isReplay = replay !== null;

  // --- saves in IndexedDB --------------------------------------------------------------------------
  // The store is written to the page's memory file system; every sync of the store (balances,
  // unlocks, purchases, the daily reset) copies it to IndexedDB at once, the rest goes when the
  // page is hidden or closed. One copy at a time; one asked for meanwhile follows it.
  let persisting = false, persistAgain = false;
  Module.velmoraPersist = function () {
    if (isReplay || typeof FS === 'undefined' || !FS.syncfs) return;
    if (persisting) { persistAgain = true; return; }
    persisting = true;
    FS.syncfs(false, (error) => {
      persisting = false;
      if (error) line('velmora: saving to IndexedDB failed: ' + error);
      else window.velmora.saved++;
      if (persistAgain) { persistAgain = false; Module.velmoraPersist(); }
    });
  };
  document.addEventListener('visibilitychange', () => { if (document.visibilityState === 'hidden') Module.velmoraPersist(); });
  window.addEventListener('pagehide', () => Module.velmoraPersist());

  // One running game per profile, as on the desktop: the tab that holds the lock plays.
  function claimProfile(granted) {
    const refused = () => refuse('the profile is in use by another tab of this game; close it first',
                                 'Velmora is already open in another tab.\nClose it there, then reload this page.');
    if (navigator.locks && navigator.locks.request) {
      navigator.locks.request('velmora-profile', { ifAvailable: true }, (lock) => {
        if (!lock) { refused(); return undefined; }
        granted();
        return new Promise(() => {});  // held for as long as the page lives
      });
      return;
    }
    // Without the Web Locks API (a page over plain http from another machine): ask the other tabs.
    const channel = new BroadcastChannel('velmora-profile');
    let answered = false;
    channel.onmessage = (event) => {
      if (event.data === 'who') channel.postMessage('me');
      if (event.data === 'me') answered = true;
    };
    channel.postMessage('who');
    setTimeout(() => { if (answered) { channel.onmessage = null; refused(); } else granted(); }, 250);
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    ENV.VELMORA_DATA = '/data';
    ENV.XDG_DATA_HOME = SAVES;
    if (window.velmora.refused) { addRunDependency('refused'); return; }  // never starts
    if (isReplay) {
      // A replay plays on a profile of its own in memory; it needs no lock and no saves.
      if (replayFetch) {
        addRunDependency('replay');
        fetch(replayFetch).then((response) => {
          if (!response.ok) throw new Error('HTTP ' + response.status);
          return response.arrayBuffer();
        }).then((bytes) => {
          if (bytes.byteLength > 1 << 20) throw new Error('larger than 1 MB');
          FS.writeFile(Module.arguments[1], new Uint8Array(bytes));
          removeRunDependency('replay');
        }).catch((error) => refuse('--replay: cannot load ' + replayFetch.pathname + ': ' + error.message));
      }
      return;
    }
    FS.mkdir(SAVES);
    FS.mount(IDBFS, {}, SAVES);
    addRunDependency('saves');
    claimProfile(() => {
      FS.syncfs(true, (error) => {
        if (error) line('velmora: reading the saves from IndexedDB failed: ' + error + '; starting from a fresh profile');
        removeRunDependency('saves');
      });
    });
  });

  // --- the splash and the loading bar -------------------------------------------------------------
  // The bar follows both downloads, the program (velmora.wasm, read here as it arrives) and its
  // data (emscripten reports "Downloading data... (done/total)").
  const loading = { wasm: [0, 0], data: [0, 0] };
  const showProgress = () => {
    const done = loading.wasm[0] + loading.data[0];
    const total = Math.max(loading.wasm[1], loading.wasm[0]) + Math.max(loading.data[1], loading.data[0]);
    const bar = document.getElementById('bar');
    if (bar && total > 0) bar.style.width = Math.min(100, 100 * done / total).toFixed(1) + '%';
  };
  Module.setStatus = function (text) {
    const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (m) { loading.data = [Number(m[1]), Number(m[2])]; showProgress(); }
    if (text) show('status', text.replace(/\.\.\. \(.*\)/, '…'));
  };
  Module.instantiateWasm = function (imports, receive) {
    const url = Module.locateFile ? Module.locateFile('velmora.wasm', '') : 'velmora.wasm';
    fetch(url, { credentials: 'same-origin' }).then(async (response) => {
      if (!response.ok) throw new Error('HTTP ' + response.status);
      // A gzipped transfer names its compressed length; the bar then fills early, never past the end.
      loading.wasm[1] = Number(response.headers.get('Content-Length')) || 0;
      const reader = response.body.getReader();
      const chunks = [];
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        chunks.push(value);
        loading.wasm[0] += value.length;
        showProgress();
      }
      const bytes = new Uint8Array(loading.wasm[0]);
      let at = 0;
      for (const chunk of chunks) { bytes.set(chunk, at); at += chunk.length; }
      loading.wasm[1] = loading.wasm[0];
      show('status', 'Starting…');
      const { instance, module } = await WebAssembly.instantiate(bytes, imports);
      receive(instance, module);
    }).catch((error) => refuse('cannot load the game (' + url + '): ' + error.message));
    return {};  // the exports come through receive()
  };

  // --- the program's side calls these ------------------------------------------------------------
  Module.velmoraFrameDone = function (ms, first) {
    frames.push(ms);
    if (frames.length > 5000) frames.splice(0, frames.length - 5000);
    if (first) {
      window.velmora.firstFrameMs = performance.now() - pageStart;
      hide('splash');
      line('velmora: first frame ' + window.velmora.firstFrameMs.toFixed(0) + ' ms after the page started');
    }
  };
  Module.velmoraFinished = function (status) {
    if (window.velmora.exitStatus !== null) return;
    window.velmora.exitStatus = status;
    Module.velmoraPersist();
  };
  Module.onExit = Module.velmoraFinished;

  // Browsers let a page make sound only after a gesture: the first tap, click or key starts it.
  const startSound = () => {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state === 'suspended') context.resume();
  };
  for (const type of ['pointerdown', 'touchstart', 'keydown']) window.addEventListener(type, startSound, { capture: true });
})();
