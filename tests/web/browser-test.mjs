// The browser build in a real browser: headless Chromium driven through its DevTools protocol.
//
//   node --experimental-websocket tests/web/browser-test.mjs [--web DIR] [--out DIR] [--chromium PATH]
//
// Serves DIR (default build/web) on a loopback port, starts Chromium with a fresh profile and
// checks, at a phone's portrait (390x844) and landscape (844x390) size with touch emulation:
//   - the page loads to the title page (the time it takes is printed);
//   - the scripted two-player race (assets/scripts/demo-race.json, as the desktop's headless race
//     test runs it) finishes and its result is read back, the same as the desktop build's (when
//     one is built); it writes a best time;
//   - two fingers on the two players' sliders at once aim both hooks, and lifting one throws only
//     that player's hook; the keyboard and a game pad aim and throw player one's;
//   - a hidden page pauses the race and copies the saves; the first tap starts the sound;
//   - after a reload the best time written by the race is still in the saves folder (IndexedDB);
//   - a damaged preference file in IndexedDB is moved aside and reported, and the next race's
//     best time is kept in a new one;
//   - the frame time of the two-player race is measured (software GL) at two sizes.
// Screenshots of the title page, the race and the win screen at both sizes go to DIR_OUT (default
// build/web-test). Ends with "N passed, N failed".
import { spawn, execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtempSync, mkdirSync, readFileSync, rmSync, writeFileSync, existsSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, extname, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const webDir = resolve(option('--web', join(root, 'build', 'web')));
const outDir = resolve(option('--out', join(root, 'build', 'web-test')));
const chromiumPath = option('--chromium', process.env.CHROMIUM || '/usr/bin/chromium');
// Software GL in a loaded machine is slow: generous limits, all bounded.
const RACE_TIMEOUT_MS = Number(process.env.TR_WEB_RACE_TIMEOUT_MS || 600000);
const LOAD_TIMEOUT_MS = 90000;

if (typeof WebSocket === 'undefined') {
  console.error('browser-test: this node has no WebSocket (run it with --experimental-websocket)');
  process.exit(2);
}
if (!existsSync(join(webDir, 'index.html'))) {
  console.error(`browser-test: no ${webDir}/index.html (make web builds it)`);
  process.exit(2);
}
mkdirSync(outDir, { recursive: true });

// ---- a static server on the loopback address -------------------------------------------------
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.json': 'application/json' };
const server = createServer((req, res) => {
  const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  const file = resolve(webDir, '.' + (path === '/' ? '/index.html' : path));
  if (!file.startsWith(webDir) || !existsSync(file) || !statSync(file).isFile()) {
    res.writeHead(404);
    res.end();
    return;
  }
  res.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream',
                       'Cache-Control': 'no-store' });
  res.end(readFileSync(file));
});
await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
const base = `http://127.0.0.1:${server.address().port}/`;

// ---- Chromium and its DevTools connection ----------------------------------------------------
const profile = mkdtempSync(join(tmpdir(), 'tr-chromium-'));
const chromium = spawn(chromiumPath, [
  '--headless=new', '--no-sandbox', '--no-first-run', '--no-default-browser-check',
  '--remote-debugging-address=127.0.0.1', '--remote-debugging-port=0', `--user-data-dir=${profile}`,
  // WebGL on the CPU (SwiftShader): the machine has no graphics device.
  '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
  '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
  '--disable-backgrounding-occluded-windows',
  // Animation frames as fast as the page draws them, so their interval is the frame's cost.
  '--disable-frame-rate-limit', '--disable-gpu-vsync', 'about:blank',
], { stdio: ['ignore', 'ignore', 'pipe'] });
let chromiumLog = '';
const wsUrl = await new Promise((ok, fail) => {
  const timer = setTimeout(() => fail(new Error('Chromium did not open its DevTools port:\n' + chromiumLog)), 30000);
  chromium.stderr.on('data', (d) => {
    chromiumLog += d.toString();
    const m = chromiumLog.match(/DevTools listening on (ws:\/\/\S+)/);
    if (m) {
      clearTimeout(timer);
      ok(m[1]);
    }
  });
  chromium.on('exit', (code) => fail(new Error(`Chromium ended (${code}):\n${chromiumLog}`)));
});

const ws = new WebSocket(wsUrl);
await new Promise((ok, fail) => { ws.onopen = ok; ws.onerror = () => fail(new Error('no DevTools connection')); });
let nextId = 1;
const waiting = new Map();
const consoleLines = [];
ws.onmessage = (m) => {
  const msg = JSON.parse(typeof m.data === 'string' ? m.data : m.data.toString());
  if (msg.id && waiting.has(msg.id)) {
    const { ok, fail } = waiting.get(msg.id);
    waiting.delete(msg.id);
    msg.error ? fail(new Error(JSON.stringify(msg.error))) : ok(msg.result);
  } else if (msg.method === 'Runtime.consoleAPICalled') {
    consoleLines.push(msg.params.args.map((a) => a.value ?? a.description ?? '').join(' '));
  } else if (msg.method === 'Runtime.exceptionThrown') {
    consoleLines.push('exception: ' + JSON.stringify(msg.params.exceptionDetails.exception?.description ?? msg.params.exceptionDetails.text));
  }
};
let session = null;
const send = (method, params = {}) => new Promise((ok, fail) => {
  const id = nextId++;
  waiting.set(id, { ok, fail });
  ws.send(JSON.stringify(session ? { id, method, params, sessionId: session } : { id, method, params }));
});
const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
session = (await (async () => {
  const s = session;
  session = null;
  const r = await send('Target.attachToTarget', { targetId, flatten: true });
  session = s;
  return r;
})()).sessionId;
await send('Page.enable');
await send('Runtime.enable');

const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));
async function evaluate(expression) {
  const r = await send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
  if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description ?? r.exceptionDetails.text}`);
  return r.result.value;
}
async function waitFor(expression, timeoutMs, what) {
  const start = Date.now();
  for (;;) {
    const v = await evaluate(`(function () { try { return ${expression}; } catch (e) { return undefined; } })()`);
    if (v) return v;
    if (Date.now() - start > timeoutMs) throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}`);
    await sleep(100);
  }
}
async function screenshot(name) {
  const { data } = await send('Page.captureScreenshot', { format: 'png' });
  const file = join(outDir, name + '.png');
  writeFileSync(file, Buffer.from(data, 'base64'));
  return file;
}
// A phone's pixel ratio for the pages; the races draw at 1 (software GL at twice the pixels in each
// direction would make a race take minutes).
async function setSize(width, height, deviceScaleFactor = 2) {
  await send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor, mobile: true });
  await send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
}
async function load(query) {
  await send('Page.navigate', { url: base + 'index.html' + query });
  await waitFor(`window.tetherRally && tetherRally.published.scene !== undefined`, LOAD_TIMEOUT_MS, 'the first scene');
}
// The best-time keys in the saves folder, as the page read it from IndexedDB (the SQLite file and
// its write-ahead journal hold the keys as plain text).
const bestTimeKeys = () => evaluate(`(function () {
  var text = '';
  ['preferences.db', 'preferences.db-wal'].forEach(function (f) {
    try { var b = FS.readFile('/saves/' + f); for (var i = 0; i < b.length; i++) text += String.fromCharCode(b[i]); } catch (e) {}
  });
  return (text.match(/HighScore[A-Za-z ]*0Time/g) || []).filter(function (k, i, a) { return a.indexOf(k) === i; });
})()`);
const published = (name) => evaluate(`window.tetherRally && tetherRally.published[${JSON.stringify(name)}]`);
const stopped = () => evaluate(`document.title.indexOf('stopped') >= 0 ? document.getElementById('status')?.textContent || 'stopped' : ''`);

// ---- the checks ------------------------------------------------------------------------------
let passed = 0;
let failed = 0;
const numbers = {};
// TR_WEB_CHECKS=word runs only the checks whose names contain it (while working on one).
const only = process.env.TR_WEB_CHECKS || '';
async function check(name, body) {
  if (only && !name.includes(only)) return;
  try {
    await body();
    passed++;
    console.log(`PASS ${name}`);
  } catch (e) {
    failed++;
    console.log(`FAIL ${name}: ${e.message}`);
    const shot = await screenshot('failed-' + name.replace(/[^A-Za-z0-9]+/g, '-').slice(0, 60)).catch(() => '');
    if (shot) console.log(`     the page then: ${shot}`);
    const why = await stopped().catch(() => '');
    if (why) console.log(`     the page: ${why}`);
    for (const line of consoleLines.slice(-15)) console.log(`     console: ${line}`);
  }
}
function expect(condition, message) {
  if (!condition) throw new Error(message);
}

let persistedBeforeReload = 0;
// The result of the same scripted race run headless by the desktop build, if there is one (make
// test builds build/dev); null without one.
let desktopRace;
function desktopResult() {
  if (desktopRace !== undefined) return desktopRace;
  desktopRace = null;
  const game = ['dev', 'release'].map((b) => join(root, 'build', b, 'tether-rally')).find((f) => existsSync(f));
  if (!game) {
    console.log('note: no desktop build (build/dev or build/release): the race is not compared with it');
    return desktopRace;
  }
  const data = mkdtempSync(join(tmpdir(), 'tr-desktop-'));
  try {
    const out = execFileSync(game, ['--headless', '--data-dir', data, '--track', '0', '--players', '2', '--laps', '1',
                                    '--fixed-dt', '0.016666667', '--input-script', join(root, 'assets/scripts/demo-race.json')],
                             { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'], timeout: 300000 });
    desktopRace = out.trim().split('\n').pop();
  } catch (e) {
    desktopRace = `the desktop build's race failed (${game}): ${(e.stderr || e.message).trim().split('\n').slice(-5).join(' | ')}`;
  } finally {
    rmSync(data, { recursive: true, force: true });
  }
  return desktopRace;
}
const sizes = [{ name: 'portrait', width: 390, height: 844 }, { name: 'landscape', width: 844, height: 390 }];
// The desktop's recorded demo race, one lap, one fixed step a frame (as a headless desktop run).
const raceQuery = '?track=0&players=2&laps=1&fixed-dt=0.016666667&input-script=/assets/scripts/demo-race.json';

for (const size of sizes) {
  await setSize(size.width, size.height);

  await check(`${size.name}: the page loads to the title page`, async () => {
    await load('');
    await waitFor(`tetherRally.published.scene === '1'`, LOAD_TIMEOUT_MS, 'the title page (scene 1)');
    // From the page's navigation to the title page's scene loaded, as the page timed it.
    numbers[`${size.name} load to title page (ms)`] = Math.round(await evaluate('tetherRally.firstScene[1]'));
    const canvas = await evaluate(`(function () { var c = document.getElementById('canvas');
      var b = document.getElementById('fullscreen').getBoundingClientRect();
      return { w: c.width, h: c.height, cw: c.clientWidth, ch: c.clientHeight, dpr: devicePixelRatio,
               scrollable: document.scrollingElement.scrollHeight > innerHeight,
               button: { left: b.left, top: b.top, right: b.right, bottom: b.bottom } }; })()`);
    expect(canvas.cw === size.width && canvas.ch === size.height,
           `the canvas should fill the page: ${JSON.stringify(canvas)}`);
    expect(canvas.w === size.width * canvas.dpr && canvas.h === size.height * canvas.dpr,
           `the canvas should be drawn at the device pixel ratio: ${JSON.stringify(canvas)}`);
    expect(!canvas.scrollable, 'the page should not scroll');
    // The full-screen button: on the title page, thumb-sized, inside the page, in its top right
    // corner (the menus' buttons are a centred column).
    const b = canvas.button;
    expect(b.right - b.left >= 44 && b.bottom - b.top >= 44 && b.left >= 0 && b.top >= 0 &&
           b.right <= size.width && b.bottom <= size.height && b.left > size.width * 0.75 && b.bottom < size.height * 0.25,
           `the full-screen button should be thumb-sized in the top right corner: ${JSON.stringify(b)}`);
    if (size === sizes[0]) {
      const keys = await bestTimeKeys();
      expect(keys.length === 0, `a fresh browser profile has no best times yet: ${keys}`);
    }
    await sleep(1500); // the title page's entrance
    await screenshot(`${size.name}-title`);
  });

  await check(`${size.name}: the scripted two-player race finishes and its result is read back`, async () => {
    await setSize(size.width, size.height, 1);
    await load(raceQuery + '&test-hooks');
    // Mid-race: the countdown is over (the hooks are ready) and the cars are under way.
    await waitFor(`(function () { var h = JSON.parse(tetherRally.published.hooks || '[]');
                   return h.length === 2 && h.every(function (x) { return x.ready; }); })()`,
                  RACE_TIMEOUT_MS, 'the race under way');
    await sleep(1000);
    const hidden = await evaluate(`getComputedStyle(document.getElementById('fullscreen')).display`);
    expect(hidden === 'none', `the page's full-screen button should not cover the race: display ${hidden}`);
    await screenshot(`${size.name}-race`);
    const text = await waitFor(`tetherRally.published.raceResult`, RACE_TIMEOUT_MS, 'the race result');
    const result = JSON.parse(text);
    numbers[`${size.name} race result`] = text;
    expect(result.finished === true, `the race should finish: ${text}`);
    expect(result.results.length === 2 && result.results.every((r) => r.finished && r.raceTime > 0),
           `two finished players: ${text}`);
    // The same race on the desktop, where a desktop build is at hand, ends the same to the
    // hundredth: the game steps alike in both.
    if (desktopResult() !== null)
      expect(text === desktopResult(), `the desktop's race ended otherwise:\n  browser ${text}\n  desktop ${desktopResult()}`);
    await sleep(3000); // the win screen comes in
    await screenshot(`${size.name}-win`);
    persistedBeforeReload = await evaluate('tetherRally.persisted');
  });
}

await check('turning the phone: the canvas follows the page at the device pixel ratio', async () => {
  await setSize(390, 844, 2);
  await load('');
  await waitFor(`tetherRally.published.scene === '1'`, LOAD_TIMEOUT_MS, 'the title page');
  const fits = (w, h) => `(function () { var c = document.getElementById('canvas');
    return c.clientWidth === ${w} && c.clientHeight === ${h} && c.width === ${w} * devicePixelRatio &&
           c.height === ${h} * devicePixelRatio && document.scrollingElement.scrollHeight <= innerHeight; })()`;
  await setSize(844, 390, 2);
  await waitFor(fits(844, 390), 10000, 'the canvas at 844x390 after turning');
  await setSize(390, 844, 2);
  await waitFor(fits(390, 844), 10000, 'the canvas at 390x844 after turning back');
});

await check('two fingers on the two sliders aim both hooks; lifting one throws only that one', async () => {
  const size = sizes[1];
  await setSize(size.width, size.height, 1);
  // A two-player race with nobody scripted: the fingers are the only input.
  await load('?track=0&players=2&laps=1&test-hooks');
  const hooks = async () => JSON.parse((await published('hooks')) || '[]').sort((a, b) => a.player - b.player);
  // The sliders are live once the countdown is over and the hooks are ready.
  await waitFor(`(function () { var h = JSON.parse(tetherRally.published.hooks || '[]');
                   return h.length === 2 && h.every(function (x) { return x.ready; }); })()`,
                LOAD_TIMEOUT_MS, 'two ready hooks');
  // Each player's slider sits at the outer edge of that player's half (left and right in landscape).
  const x0 = Math.round(size.width * 0.06), x1 = Math.round(size.width * 0.94);
  // Below the race's labels at the top of each half (a finger landing on one is not on the slider).
  const yLow = Math.round(size.height * 0.85), yHigh = Math.round(size.height * 0.45);
  const touch = (type, points) => send('Input.dispatchTouchEvent', { type, touchPoints: points });
  const p = (id, x, y) => ({ id, x, y, radiusX: 8, radiusY: 8, force: 1 });
  const before = await hooks();
  await touch('touchStart', [p(0, x0, yLow), p(1, x1, yHigh)]);
  for (let step = 1; step <= 6; step++) {
    const t = step / 6;
    await touch('touchMove', [p(0, x0, yLow + (yHigh - yLow) * t), p(1, x1, yHigh + (yLow - yHigh) * t)]);
    await sleep(60);
  }
  await sleep(300);
  const aimed = await hooks();
  expect(aimed.length === 2, `two hooks: ${JSON.stringify(aimed)}`);
  expect(aimed[0].aim !== before[0].aim && aimed[1].aim !== before[1].aim,
         `both hooks should aim: before ${JSON.stringify(before)}, after ${JSON.stringify(aimed)}`);
  expect(aimed[0].throws === before[0].throws && aimed[1].throws === before[1].throws,
         `no hook is thrown while both fingers hold: ${JSON.stringify(aimed)}`);
  expect(Math.sign(aimed[0].aim - before[0].aim) !== Math.sign(aimed[1].aim - before[1].aim),
         `the fingers moved opposite ways, so should the aims: ${JSON.stringify(aimed)}`);
  await screenshot('landscape-two-fingers');
  // Lift the right-hand finger only (the first player plays on the right half): this Chromium's
  // touch end lifts the points it lists.
  await touch('touchEnd', [p(1, x1, yLow)]);
  await sleep(400);
  const one = await hooks();
  expect(one[0].throws === before[0].throws + 1 && one[1].throws === before[1].throws,
         `only the right-hand player's (0) hook should be thrown: ${JSON.stringify(one)}`);
  await touch('touchEnd', [p(0, x0, yHigh)]);
  await sleep(400);
  const both = await hooks();
  expect(both[1].throws === before[1].throws + 1 && both[0].throws === one[0].throws,
         `lifting the other finger throws player 1's hook: ${JSON.stringify(both)}`);
});

await check('the keyboard plays too: Up aims player one\'s hook and Left throws it', async () => {
  await setSize(844, 390, 1);
  await load('?track=0&players=2&laps=1&test-hooks');
  const hooks = async () => JSON.parse((await published('hooks')) || '[]').sort((a, b) => a.player - b.player);
  await waitFor(`(function () { var h = JSON.parse(tetherRally.published.hooks || '[]');
                   return h.length === 2 && h.every(function (x) { return x.ready; }); })()`,
                LOAD_TIMEOUT_MS, 'two ready hooks');
  const key = (type, name, code) => send('Input.dispatchKeyEvent',
    { type, key: name, code: name, windowsVirtualKeyCode: code, nativeVirtualKeyCode: code });
  const before = await hooks();
  await key('rawKeyDown', 'ArrowUp', 38);
  await sleep(500);
  const aimed = await hooks();
  await key('keyUp', 'ArrowUp', 38);
  expect(aimed[0].aim !== before[0].aim && aimed[1].aim === before[1].aim,
         `Up should aim player one's hook only: before ${JSON.stringify(before)}, held ${JSON.stringify(aimed)}`);
  await key('rawKeyDown', 'ArrowLeft', 37);
  await sleep(100);
  await key('keyUp', 'ArrowLeft', 37);
  await sleep(300);
  const thrown = await hooks();
  expect(thrown[0].throws === before[0].throws + 1 && thrown[1].throws === before[1].throws,
         `Left should throw player one's hook only: ${JSON.stringify(thrown)}`);
});

await check('a game pad plays too: its left stick aims player one\'s hook and A throws it', async () => {
  await setSize(844, 390, 1);
  // The machine has no pad: the page's Gamepad API is given one in the standard layout before the
  // game starts, as a browser hands over a real one (SDL reads it every frame).
  const { identifier } = await send('Page.addScriptToEvaluateOnNewDocument', { source: `
    window.trTestPad = { id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
      timestamp: 1, axes: [0, 0, 0, 0],
      buttons: Array.from({ length: 17 }, function () { return { pressed: false, touched: false, value: 0 }; }) };
    Object.defineProperty(navigator, 'getGamepads', { configurable: true,
      value: function () { return [window.trTestPad, null, null, null]; } });` });
  try {
    await load('?track=0&players=2&laps=1&test-hooks');
    const hooks = async () => JSON.parse((await published('hooks')) || '[]').sort((a, b) => a.player - b.player);
    await waitFor(`(function () { var h = JSON.parse(tetherRally.published.hooks || '[]');
                     return h.length === 2 && h.every(function (x) { return x.ready; }); })()`,
                  LOAD_TIMEOUT_MS, 'two ready hooks');
    await evaluate(`(function () { var e = new Event('gamepadconnected'); e.gamepad = trTestPad;
                     window.dispatchEvent(e); return true; })()`);
    await sleep(300);
    const pad = (change) => evaluate(`(function () { ${change}; trTestPad.timestamp++; return true; })()`);
    const before = await hooks();
    await pad('trTestPad.axes[1] = -1');
    await sleep(500);
    const aimed = await hooks();
    await pad('trTestPad.axes[1] = 0');
    expect(aimed[0].aim !== before[0].aim && aimed[1].aim === before[1].aim,
           `the stick should aim player one's hook only: before ${JSON.stringify(before)}, held ${JSON.stringify(aimed)}`);
    await pad("trTestPad.buttons[0] = { pressed: true, touched: true, value: 1 }");
    await sleep(150);
    await pad("trTestPad.buttons[0] = { pressed: false, touched: false, value: 0 }");
    await sleep(300);
    const thrown = await hooks();
    expect(thrown[0].throws === before[0].throws + 1 && thrown[1].throws === before[1].throws,
           `A should throw player one's hook only: ${JSON.stringify(thrown)}`);
  } finally {
    await send('Page.removeScriptToEvaluateOnNewDocument', { identifier });
  }
});

await check('a hidden page pauses the race, as a window that lost its focus does', async () => {
  await setSize(844, 390, 1);
  await load('?track=0&players=2&laps=1&test-hooks');
  await waitFor(`(function () { var h = JSON.parse(tetherRally.published.hooks || '[]');
                   return h.length === 2 && h.every(function (x) { return x.ready; }); })()`,
                LOAD_TIMEOUT_MS, 'the race under way');
  expect(Number(await published('timeScale')) > 0, 'the race clock should run before the page is hidden');
  // Headless Chromium has no other tab to switch to: the page says it is hidden, as a browser
  // does when the player leaves it.
  const setHidden = (hidden) => evaluate(`(function () {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: function () { return '${hidden ? 'hidden' : 'visible'}'; } });
    Object.defineProperty(document, 'hidden', { configurable: true, get: function () { return ${hidden}; } });
    document.dispatchEvent(new Event('visibilitychange'));
    return true; })()`);
  const persisted = await evaluate('tetherRally.persisted');
  await setHidden(true);
  await waitFor(`Number(tetherRally.published.timeScale) === 0`, 10000, 'the race paused');
  await waitFor(`tetherRally.persisted > ${persisted}`, 10000, 'the saves copied to IndexedDB at page hide');
  await setHidden(false);
  await sleep(500);
  expect(Number(await published('timeScale')) === 0,
         'back on the page, the race should wait in its pause menu for the player');
});

await check('sound starts with the first tap, not before', async () => {
  await setSize(390, 844, 2);
  await load('');
  await waitFor(`tetherRally.published.scene === '1'`, LOAD_TIMEOUT_MS, 'the title page');
  const states = `(function () { var s = [];
    for (var id in AL.contexts) if (AL.contexts[id]) s.push(AL.contexts[id].audioCtx.state);
    return s; })()`;
  const before = await evaluate(states);
  expect(before.length > 0 && before.every((x) => x !== 'running'),
         `the browser keeps sound off until the player touches the page: ${before}`);
  // A tap on the page away from the menu's buttons (the title's middle).
  const p = { id: 0, x: 195, y: 200, radiusX: 8, radiusY: 8, force: 1 };
  await send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [p] });
  await send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [p] });
  await waitFor(`${states}.every(function (x) { return x === 'running'; })`, 10000, 'the sound running after a tap');
});

await check('a best time written by the race is there after a reload', async () => {
  await load('');
  await waitFor(`tetherRally.published.scene === '1'`, LOAD_TIMEOUT_MS, 'the title page');
  const keys = await bestTimeKeys();
  expect(keys.length > 0, 'no best time (HighScore…Time) in /saves after the reload');
  expect(persistedBeforeReload > 0, 'the race\'s page never copied the saves to IndexedDB');
  numbers['best times after reload'] = keys.join(', ');
});

await check('a damaged preference file is moved aside, as on the desktop, and the next best time is kept', async () => {
  await setSize(844, 390, 1);
  await load('');
  await waitFor(`tetherRally.published.scene === '1'`, LOAD_TIMEOUT_MS, 'the title page');
  // Not a database at all, copied to IndexedDB as the page would copy a real one.
  const err = await evaluate(`new Promise(function (done) {
    var junk = new Uint8Array(4096);
    for (var i = 0; i < junk.length; i++) junk[i] = (i * 37 + 11) & 255;
    FS.writeFile('/saves/preferences.db', junk);
    try { FS.unlink('/saves/preferences.db-wal'); } catch (e) {}
    FS.syncfs(false, function (e) { done(e ? String(e) : ''); });
  })`);
  expect(err === '', `the damaged file could not be written to IndexedDB: ${err}`);
  const linesBefore = consoleLines.length;
  await load(raceQuery);
  const text = await waitFor(`tetherRally.published.raceResult`, RACE_TIMEOUT_MS, 'the race result');
  expect(JSON.parse(text).finished === true, `the race should finish with a damaged store: ${text}`);
  await waitFor(`tetherRally.persisted > 0`, LOAD_TIMEOUT_MS, 'the saves copied to IndexedDB');
  const said = consoleLines.slice(linesBefore).filter((l) => /damaged/.test(l));
  expect(said.length > 0, 'the game should say that the preference file is damaged');
  await load('');
  await waitFor(`tetherRally.published.scene === '1'`, LOAD_TIMEOUT_MS, 'the title page');
  const files = await evaluate(`FS.readdir('/saves')`);
  expect(files.some((f) => f.startsWith('preferences.db.damaged-')),
         `the damaged file should be kept beside the new one: ${files}`);
  const keys = await bestTimeKeys();
  expect(keys.length > 0, `the new preference file should hold the race's best time: ${files}`);
});

// The frame time of a two-player race in real time, at a phone's landscape size and at the size
// of the desktop's race frame benchmark (bench/RaceFrameBench.cpp, 1920x1080): the game's own cost
// of a frame (its frame callback), the same with the frame's WebGL drawing finished (as the
// desktop's software renderer finishes it) and the interval of the page's animation frames, each
// over 300 frames of a race under way.
const percentile = (sorted, p) => sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))];
for (const size of [{ width: 844, height: 390 }, { width: 1920, height: 1080 }]) {
  await check(`frame time of the two-player race at ${size.width}x${size.height} (software GL)`, async () => {
    await setSize(size.width, size.height, 1);
    // One fixed step of play a frame, as the desktop's benchmarks step it.
    await load('?track=0&players=2&laps=3&fixed-dt=0.016666667&input-script=/assets/scripts/demo-race.json&test-frame-times');
    await waitFor(`tetherRally.published.scene === '2'`, LOAD_TIMEOUT_MS, 'the race');
    await sleep(3000); // past the countdown
    const { intervals, costs, drawn } = await evaluate(`new Promise(function (done) {
      var times = [], last = performance.now(), first = tetherRally.frameCount;
      function tick(now) { times.push(now - last); last = now;
        if (times.length < 300) { requestAnimationFrame(tick); return; }
        var n = Math.min(tetherRally.frameCount - first, 600), costs = [], drawn = [];
        for (var i = 0; i < n; i++) {
          var slot = (tetherRally.frameCount - 1 - i) % 600;
          costs.push(tetherRally.frameCosts[slot]);
          drawn.push(tetherRally.drawnFrameCosts[slot]);
        }
        done({ intervals: times, costs: costs, drawn: drawn });
      }
      requestAnimationFrame(tick);
    })`);
    expect(!(await published('raceResult')), 'the race should still be under way while it is measured');
    expect(costs.length >= 250, `the game should draw a frame for each animation frame: ${costs.length} of 300`);
    const label = `${size.width}x${size.height}`;
    for (const [what, list] of [['game frame cost', costs], ['game frame cost, drawing finished', drawn],
                                ['animation frame interval', intervals]]) {
      const sorted = [...list].sort((a, b) => a - b);
      numbers[`race ${what} in Chromium at ${label}, median / 90th / 99th percentile (ms)`] =
        [0.5, 0.9, 0.99].map((p) => percentile(sorted, p).toFixed(2)).join(' / ');
    }
    expect(costs.every((c) => c > 0), 'every frame costs something');
  });
}

for (const [k, v] of Object.entries(numbers)) console.log(`number: ${k}: ${v}`);
ws.close();
// Chromium's helper processes may still write into the profile for a moment after it ends.
const running = () => chromium.exitCode === null && chromium.signalCode === null;
if (running()) {
  const ended = new Promise((ok) => chromium.once('exit', ok));
  chromium.kill('SIGTERM');
  if (await Promise.race([ended.then(() => true), sleep(10000).then(() => false)]) === false) {
    chromium.kill('SIGKILL');
    await Promise.race([ended, sleep(5000)]);
  }
}
server.close();
try {
  rmSync(profile, { recursive: true, force: true, maxRetries: 20, retryDelay: 250 });
} catch (e) {
  console.log(`note: the browser profile ${profile} could not be removed: ${e.message}`);
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
