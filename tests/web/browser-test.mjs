// The browser test of the web build: serves build/web/site on the loopback address, opens it
// in Debian's headless Chromium through puppeteer-core, plays by real touch events and reads
// the page's state through its test hook (window.mahjongTest).
//
// usage: node tests/web/browser-test.mjs SITE_FOLDER [NATIVE_SCREENSHOT.png]
// Prints one line per check, the figures, and "N passed, N failed"; exits 1 on a failure.
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';

// The driver comes from the packages the build installed (build/web/npm, or MAHJONG_WEB_NPM).
const npm = path.resolve(process.env.MAHJONG_WEB_NPM || 'build/web/npm');
const puppeteer = createRequire(path.join(npm, 'package.json'))('puppeteer-core');

const site = path.resolve(process.argv[2] || 'build/web/site');
const nativeShot = process.argv[3];
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const phone = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.json': 'application/json', '.gz': 'application/gzip', '.png': 'image/png' };
const server = http.createServer((request, response) => {
  const file = path.join(site, decodeURIComponent(new URL(request.url, 'http://x').pathname));
  if (!file.startsWith(site) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
    const index = path.join(file, 'index.html');
    if (file.startsWith(site) && fs.existsSync(index)) return send(index, response);
    response.writeHead(404).end();
    return;
  }
  send(file, response);
});
function send(file, response) {
  response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                            'Cache-Control': 'no-store' });
  fs.createReadStream(file).pipe(response);
}
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}/`;

// Debian's Chromium with exactly the flags we choose, in a profile of its own.
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'mahjong-chromium-'));
const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
              '--disable-background-networking', '--disable-component-update', '--disable-sync',
              '--enable-unsafe-swiftshader', `--user-data-dir=${profile}`,
              '--remote-debugging-pipe', 'about:blank'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: chromium, ignoreDefaultArgs: true,
                                         pipe: true, args, protocolTimeout: 120000 });

let passed = 0, failed = 0;
const figures = [];
async function check(name, body) {
  try {
    await body();
    ++passed;
    console.log(`ok    ${name}`);
  } catch (error) {
    ++failed;
    console.log(`FAIL  ${name}: ${error.message}`);
  }
}
function expect(condition, what) {
  if (!condition) throw new Error(what);
}

const state = (page) => page.evaluate(() => window.mahjongTest && window.mahjongTest.state());
async function until(page, test, what, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  let last = null;
  while (Date.now() < end) {
    last = await state(page);
    if (last && test(last)) return last;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`${what} (last state ${JSON.stringify(last && { ...last, showcase: undefined })})`);
}

// A fresh page (its own storage unless `keep` is a page whose origin data stays).
async function open(query, viewport = phone) {
  const page = await browser.newPage();
  page.on('pageerror', (e) => console.log(`  page error: ${e.message}`));
  page.on('console', (m) => { if (m.type() === 'warning' || m.type() === 'error') console.log(`  page: ${m.text()}`); });
  await page.setViewport(viewport);
  await page.goto(origin + query);
  await until(page, (s) => s.firstFrameMs > 0, 'no first frame');
  return page;
}

await check('the page starts to its first frame within 2 s', async () => {
  // A warm start (the browser has compiled the program once) and a cold one in a new profile
  // would differ by the compile; both are the page's own work from navigation on.
  const page = await open('?nosound');
  const s = await state(page);
  figures.push(`start-up to first frame: ${s.firstFrameMs.toFixed(0)} ms (program set-up ${s.setupMs.toFixed(0)} ms, art scale ${s.artScale}, drawable ${s.width}x${s.height})`);
  expect(s.firstFrameMs <= 2000, `first frame after ${s.firstFrameMs} ms`);
  expect(s.width === phone.width * 2 && s.height === phone.height * 2, `drawable ${s.width}x${s.height}`);
  await page.close();
});

// The same level on a phone held upright and on its side: level 4, the first that opens with
// no lesson, so a fresh store plays it at once.
const landscape = { ...phone, width: phone.height, height: phone.width };
let levelPage = null;
// Portrait last: its page stays open for the checks below, and a page opened after it would
// send it to the background, which pauses its level.
for (const [shape, viewport] of [['landscape', landscape], ['portrait', phone]]) {
  await check(`two taps on a known pair of level 4 score it as the script driver does (${shape})`, async () => {
    const page = await open('?level=4&seed=11', viewport);
    if (shape === 'portrait') levelPage = page;
    const ready = await until(page, (s) => s.game && s.game.acceptsTaps && s.game.pair.length === 2 &&
                                          s.game.pair.every((t) => t.resting), 'the level never took taps', 30);
    expect(ready.game.remaining === 56 && ready.game.score === 0, `start: ${JSON.stringify(ready.game)}`);
    const [a, b] = ready.game.pair;
    expect(a.value !== '' && a.value === b.value, `the pair shows ${a.value} and ${b.value}`);
    await page.touchscreen.tap(a.x, a.y);
    await until(page, (s) => s.game.selected === a.tile, `the first tap did not select ${a.tile}`, 5);
    await page.touchscreen.tap(b.x, b.y);
    const after = await until(page, (s) => s.game.remaining === 54, 'the pair was not removed', 5);
    await new Promise((r) => setTimeout(r, 1500));
    const settled = await state(page);
    figures.push(`level 4 (${shape}), seed 11: pair ${a.tile} + ${b.tile} (${a.value}) -> score ${settled.game.score}, remaining ${settled.game.remaining}`);
    expect(settled.game.score === 100, `score ${settled.game.score} after the pair, the script driver's is 100`);
    expect(after.game.selected === null, `still selected: ${after.game.selected}`);
    if (page !== levelPage) await page.close();
  });
}

await check('two fingers spread zoom the board in, one finger drags it', async () => {
  expect(levelPage, 'no level page');
  const s = await until(levelPage, (t) => t.game.canZoom && t.game.acceptsTaps, 'the board never took gestures', 10);
  const cdp = await levelPage.createCDPSession();
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  const y = 420;
  await touch('touchStart', [{ x: 160, y, id: 1 }, { x: 230, y, id: 2 }]);
  for (let i = 1; i <= 10; ++i) {
    await touch('touchMove', [{ x: 160 - 8 * i, y, id: 1 }, { x: 230 + 8 * i, y, id: 2 }]);
  }
  await touch('touchEnd', []);
  const zoomed = await until(levelPage, (t) => t.game.zoom > s.game.zoom + 0.05, `zoom stayed at ${s.game.zoom}`, 3);
  await touch('touchStart', [{ x: 150, y: 500, id: 3 }]);
  for (let i = 1; i <= 8; ++i) await touch('touchMove', [{ x: 150 + 15 * i, y: 500, id: 3 }]);
  await touch('touchEnd', []);
  const dragged = await until(levelPage, (t) => t.game.panX > zoomed.game.panX + 0.01, `the board stayed at x ${zoomed.game.panX}`, 3);
  figures.push(`pinch: zoom ${s.game.zoom.toFixed(3)} -> ${zoomed.game.zoom.toFixed(3)}; drag: x ${zoomed.game.panX.toFixed(3)} -> ${dragged.game.panX.toFixed(3)}`);
  await cdp.detach();
});

await check('sound starts with the first touch', async () => {
  expect(levelPage, 'no level page');
  const s = await until(levelPage, (t) => t.musicPending === 0, 'the music never came in', 30);
  figures.push(`music: the longest track took ${s.musicMs.toFixed(0)} ms to render, in a frame of its own`);
  expect(s.audio === 'running', `audio context ${s.audio} after two taps`);
});

await check('the page going to the background pauses the game, and coming back resumes it', async () => {
  expect(levelPage, 'no level page');
  const visibility = (hidden) => levelPage.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await visibility(true);
  await until(levelPage, (s) => s.minimised, 'not paused', 5);
  await visibility(false);
  await until(levelPage, (s) => !s.minimised, 'not resumed', 5);
});

await check('the back gesture stays in the game', async () => {
  expect(levelPage, 'no level page');
  const url = levelPage.url();
  const before = (await state(levelPage)).frames;
  await levelPage.goBack();
  await new Promise((r) => setTimeout(r, 500));
  expect(levelPage.url() === url, `the page went to ${levelPage.url()}`);
  const s = await state(levelPage);
  expect(s.frames > before && s.scene === 2, `frames ${before} -> ${s.frames}, scene ${s.scene}`);
});

await check('a reload keeps the coins', async () => {
  expect(levelPage, 'no level page');
  await levelPage.evaluate(() => window.mahjongTest.addCoins(37));
  const before = await until(levelPage, (s) => s.coins > 0, 'no coins');
  await levelPage.reload();
  const after = await until(levelPage, (s) => s.firstFrameMs > 0 && s.coins >= 0, 'no app object after the reload');
  expect(after.coins === before.coins, `coins ${before.coins} before the reload, ${after.coins} after`);
});

await check('a damaged save is kept aside and the game starts afresh', async () => {
  expect(levelPage, 'no level page');
  await levelPage.evaluate(() => localStorage.setItem('mahjong.save', 'mahjong-store 1\ni\tcoins\tgarbled'));
  await levelPage.reload();
  const s = await until(levelPage, (t) => t.firstFrameMs > 0 && t.coins >= 0, 'no app object');
  expect(s.saveDamagedCopy.startsWith('mahjong.save.damaged-'), `damaged copy "${s.saveDamagedCopy}"`);
  const kept = await levelPage.evaluate((k) => localStorage.getItem(k), s.saveDamagedCopy);
  expect(kept === 'mahjong-store 1\ni\tcoins\tgarbled', `the copy holds ${JSON.stringify(kept)}`);
  expect(s.coins === 150, `coins ${s.coins} on a fresh save`);
  await levelPage.close();
});

await check('a frame of a 144-tile level takes at most 16 ms (median)', async () => {
  const page = await open('?level=27&seed=3&nosound');
  const s = await until(page, (t) => t.game && t.game.board > 0, 'no board', 30);
  expect(s.game.board === 144, `level 27 has ${s.game.board} tiles`);
  // Frames are drawn while the tiles fly in and the board zooms; a still board is not drawn.
  await new Promise((r) => setTimeout(r, 3000));
  const t = await state(page);
  const intervals = await page.evaluate(() => new Promise((resolve) => {
    const times = [];
    const step = (now) => { times.push(now); if (times.length < 121) requestAnimationFrame(step); else resolve(times.slice(1).map((v, i) => v - times[i])); };
    requestAnimationFrame(step);
  }));
  intervals.sort((x, y) => x - y);
  figures.push(`144-tile level: frame work median ${t.frameMsMedian.toFixed(2)} ms over ${t.framesTimed} drawn frames; display interval median ${intervals[60].toFixed(1)} ms`);
  expect(t.framesTimed >= 10, `only ${t.framesTimed} frames drawn`);
  expect(t.frameMsMedian <= 16, `median frame ${t.frameMsMedian} ms`);
  await page.close();
});

// Two PNG pictures (base64) compared in the page's canvases: the share of pixels whose channels
// differ by more than a small tolerance.
async function compare(page, first, second) {
  return page.evaluate(async (a, b) => {
    const load = (data) => new Promise((resolve, reject) => {
      const image = new Image();
      image.onload = () => resolve(image);
      image.onerror = reject;
      image.src = 'data:image/png;base64,' + data;
    });
    const [x, y] = await Promise.all([load(a), load(b)]);
    if (x.width !== y.width || x.height !== y.height) return { size: `${x.width}x${x.height} vs ${y.width}x${y.height}` };
    const pixels = (image) => {
      const c = document.createElement('canvas');
      c.width = image.width; c.height = image.height;
      const g = c.getContext('2d');
      g.drawImage(image, 0, 0);
      return g.getImageData(0, 0, c.width, c.height).data;
    };
    const p = pixels(x), q = pixels(y);
    // Also by twelfths of the height, to tell where the pictures differ.
    let off = 0, sum = 0;
    const bands = new Array(12).fill(0);
    for (let i = 0; i < p.length; i += 4) {
      const d = Math.max(Math.abs(p[i] - q[i]), Math.abs(p[i + 1] - q[i + 1]), Math.abs(p[i + 2] - q[i + 2]));
      sum += d;
      if (d > 24) {
        ++off;
        ++bands[Math.floor((i / 4 / x.width) * 12 / x.height)];
      }
    }
    const n = p.length / 4;
    return { off: off / n, mean: sum / n, bands: bands.map((b) => b * 1200 / n) };
  }, first, second);
}

await check('the showcase looks as the native renderer draws it', async () => {
  expect(nativeShot && fs.existsSync(nativeShot), 'no native screenshot given');
  const viewport = { width: 390, height: 844, deviceScaleFactor: 1 };
  const page = await open('?showcase&still&nosound&density=1', viewport);
  await until(page, (s) => s.artPending === 0, 'the art never came in');
  await new Promise((r) => setTimeout(r, 1000));
  const web = (await page.screenshot({ type: 'png', encoding: 'base64' }));
  const native = fs.readFileSync(nativeShot).toString('base64');
  // WEB_TEST_OUTPUT=DIR keeps both pictures for a person to look at.
  if (process.env.WEB_TEST_OUTPUT) {
    fs.mkdirSync(process.env.WEB_TEST_OUTPUT, { recursive: true });
    fs.writeFileSync(path.join(process.env.WEB_TEST_OUTPUT, 'web.png'), Buffer.from(web, 'base64'));
    fs.copyFileSync(nativeShot, path.join(process.env.WEB_TEST_OUTPUT, 'native.png'));
  }
  const result = await compare(page, web, native);
  expect(!result.size, `sizes differ: ${result.size}`);
  figures.push(`showcase against the native renderer: ${(result.off * 100).toFixed(2)}% of pixels off by more than 24, mean difference ${result.mean.toFixed(2)}; % off by twelfths from the top: ${result.bands.map((b) => b.toFixed(1)).join(' ')}`);
  // The board (the second to sixth twelfths at this size) is drawn from the same atlases by both
  // renderers and must match; text is set by another rasterizer (the browser's fonts), whose
  // glyph edges differ, so the whole picture gets more room.
  const board = Math.max(...result.bands.slice(1, 6));
  expect(board <= 0.5, `${board.toFixed(2)}% of the board's pixels differ`);
  expect(result.off <= 0.05, `${(result.off * 100).toFixed(2)}% of the pixels differ`);
  await page.close();
});

await check('a lost drawing context is drawn again once the browser restores it', async () => {
  const viewport = { width: 390, height: 844, deviceScaleFactor: 1 };
  const page = await open('?showcase&still&nosound&density=1', viewport);
  await until(page, (s) => s.artPending === 0, 'the art never came in');
  await new Promise((r) => setTimeout(r, 1000));
  const before = await page.screenshot({ type: 'png', encoding: 'base64' });
  const lost = await page.evaluate(async () => {
    const canvas = document.querySelector('canvas');
    const gl = canvas && canvas.getContext('webgl2');
    const lose = gl && gl.getExtension('WEBGL_lose_context');
    if (!lose) return false;
    lose.loseContext();
    await new Promise((r) => setTimeout(r, 300));
    lose.restoreContext();
    return true;
  });
  expect(lost, 'the page offers no way to lose the context');
  await new Promise((r) => setTimeout(r, 1500));
  const after = await page.screenshot({ type: 'png', encoding: 'base64' });
  const result = await compare(page, before, after);
  expect(!result.size, `sizes differ: ${result.size}`);
  expect(result.off <= 0.01, `${(result.off * 100).toFixed(2)}% of the pixels differ after the restore`);
  await page.close();
});

await browser.close();
server.close();
fs.rmSync(profile, { recursive: true, force: true });
for (const f of figures) console.log(`  ${f}`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
