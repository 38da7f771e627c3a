// Tether Rally's page side, run before the game's main (linked with --pre-js).
//
// - The page's query is the command line: ?track=0&players=2 runs as --track 0 --players 2; a
//   key without a value is a flag (?fullscreen). ?script=JSON is an input script given inline
//   (written to /input-script.json and passed as --input-script). ?test-NAME flags are for tests
//   (platform::Browser::TestFlag), not the game's command line.
// - /saves, the game's data folder, is an IndexedDB-backed folder (IDBFS): read from IndexedDB
//   before main starts, copied back after each save of the game (Module.trPersistSaves) and when
//   the page is hidden. If IndexedDB cannot be read the game starts with an empty folder, as a
//   desktop game does without its store.
// - Browsers keep sound off until the player touches the page: the first tap, click or key
//   resumes the game's audio.
// - window.tetherRally.published holds what the game hands to the page (Module.trPublish),
//   and window.tetherRally.persisted counts finished copies to IndexedDB; tests read them.
//   tetherRally.firstScene[i] is the time (ms since the page's navigation) scene i first loaded.
// - ?test-frame-times: tetherRally.frameCosts keeps what each of the last frames cost the game
//   (ms in its frame callback, a ring of 600 at tetherRally.frameCount) and drawnFrameCosts the
//   same with the frame's WebGL drawing finished.
var tetherRally = (typeof window !== 'undefined' && window.tetherRally) || { published: {}, persisted: 0 };
if (typeof window !== 'undefined') window.tetherRally = tetherRally;
tetherRally.loadStart = tetherRally.loadStart || (typeof performance !== 'undefined' ? performance.now() : 0);

Module['arguments'] = Module['arguments'] || [];
var trScriptText = null;
(function () {
  var params = new URLSearchParams(location.search);
  Module['trTestFlags'] = {};
  params.forEach(function (value, key) {
    if (key.indexOf('test-') === 0) {
      Module['trTestFlags'][key.substring(5)] = true;
      return;
    }
    if (key === 'script') {
      trScriptText = value;
      return;
    }
    Module['arguments'].push('--' + key);
    if (value !== '') Module['arguments'].push(value);
  });
  if (trScriptText !== null) Module['arguments'].push('--input-script', '/input-script.json');
})();

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/saves');
  FS.mount(IDBFS, {}, '/saves');
  addRunDependency('tether-rally-saves');
  FS.syncfs(true, function (err) {
    if (err) console.warn('saves: IndexedDB cannot be read (' + err + '); starting without saved data');
    removeRunDependency('tether-rally-saves');
  });
  if (trScriptText !== null) FS.writeFile('/input-script.json', trScriptText);
});

// One copy to IndexedDB at a time; a request during a copy is served by one more copy after it.
var trPersisting = false;
var trPersistAgain = false;
Module['trPersistSaves'] = function () {
  if (trPersisting) {
    trPersistAgain = true;
    return;
  }
  trPersisting = true;
  FS.syncfs(false, function (err) {
    trPersisting = false;
    if (err) console.warn('saves: cannot write IndexedDB (' + err + ')');
    else tetherRally.persisted++;
    if (trPersistAgain) {
      trPersistAgain = false;
      Module['trPersistSaves']();
    }
  });
};
function trOnHide() {
  if (typeof FS !== 'undefined' && Module['calledRun']) Module['trPersistSaves']();
}
window.addEventListener('pagehide', trOnHide);
document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden') trOnHide();
});

Module['trPublish'] = function (name, text) {
  tetherRally.published[name] = text;
  if (name === 'scene' && tetherRally.firstScene === undefined) tetherRally.firstScene = {};
  if (name === 'scene') tetherRally.firstScene[text] = tetherRally.firstScene[text] || performance.now();
  // The page's own controls (the full-screen button) show on the menus only.
  if (name === 'scene') document.body.classList.toggle('menus', text === '1');
};

// Sound: Web Audio starts suspended until a user gesture. Emscripten's OpenAL listens for
// touchstart, which browsers do not count as one; these do.
(function () {
  var gestures = ['pointerup', 'touchend', 'mouseup', 'keydown', 'click'];
  function resume() {
    var all = true;
    if (typeof AL !== 'undefined' && AL.contexts) {
      for (var id in AL.contexts) {
        var ctx = AL.contexts[id] && AL.contexts[id].audioCtx;
        if (ctx && ctx.state !== 'running') {
          ctx.resume();
          all = false;
        }
      }
    }
    tetherRally.audioUnlocked = true;
    if (all) gestures.forEach(function (g) { document.removeEventListener(g, resume, true); });
  }
  gestures.forEach(function (g) { document.addEventListener(g, resume, true); });
})();

// The game's own cost of each frame, for tests that measure it (?test-frame-times). WebGL draws
// after the callback returns, in the browser's GPU process; the drawn cost waits for the frame's
// drawing to finish (a one-pixel read) as the desktop's software renderer finishes its own.
if (Module['trTestFlags']['frame-times']) {
  tetherRally.frameCosts = new Float64Array(600);
  tetherRally.drawnFrameCosts = new Float64Array(600);
  tetherRally.frameCount = 0;
  var trFrameStart = 0;
  var trPixel = new Uint8Array(4);
  Module['preMainLoop'] = function () { trFrameStart = performance.now(); };
  Module['postMainLoop'] = function () {
    var slot = tetherRally.frameCount % 600;
    tetherRally.frameCosts[slot] = performance.now() - trFrameStart;
    if (typeof GLctx !== 'undefined' && GLctx) GLctx.readPixels(0, 0, 1, 1, GLctx.RGBA, GLctx.UNSIGNED_BYTE, trPixel);
    tetherRally.drawnFrameCosts[slot] = performance.now() - trFrameStart;
    tetherRally.frameCount++;
  };
}
