// What the browser tests share: the build served on the loopback, headless
// Chromium at a phone's size with touch, fingers on the game's on-screen
// controls, the game's reflected state, and a screenshot read back as pixels.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const webBuild = process.env.DUSK_WEB_BUILD || path.resolve(here, '../../build-web');
export const chromiumPath = process.env.DUSK_CHROMIUM || '/usr/bin/chromium';
export const phone = { width: 390, height: 844 };

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

// Serves the build folder and nothing outside it.
export async function serveBuild(root = webBuild) {
  const base = path.resolve(root);
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    const file = path.resolve(base, '.' + (name === '/' ? '/index.html' : name));
    if (!file.startsWith(base + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.readFile(file, (err, body) => {
      if (err) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, { 'content-type': types[path.extname(file)] || 'application/octet-stream' });
      res.end(body);
    });
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((ok) => server.close(ok)) };
}

// Headless Chromium drawing WebGL2 in software, as on a machine without a GPU.
export async function launchBrowser() {
  return chromium.launch({
    executablePath: chromiumPath,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox', '--autoplay-policy=user-gesture-required'],
  });
}

// `init` runs in the page before any of its scripts (a stand-in device, say).
export async function openPhone(browser, url, { deviceScaleFactor = 2, init } = {}) {
  const context = await browser.newContext({ viewport: phone, hasTouch: true, isMobile: true, deviceScaleFactor });
  if (init) await context.addInitScript(init);
  const page = await context.newPage();
  const game = new GamePage(page, await context.newCDPSession(page));
  page.on('console', (m) => game.console.push(m.text()));
  page.on('pageerror', (e) => game.pageErrors.push(e.message));
  await page.goto(url);
  await game.waitFor(() => game.frames().then((n) => n > 2), 60000, 'the game never drew a frame');
  return game;
}

export class GamePage {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
    this.console = [];
    this.pageErrors = [];
    this.fingers = new Map();  // id -> {x, y}
  }
  frames() {
    // Nothing of the module may be called before its runtime is up.
    return this.page.evaluate(() => (typeof Module !== 'undefined' && Module.calledRun ? Module._dusk_frames() : 0));
  }
  // A reflected value by the scenario scripts' path, e.g. "Player.position".
  async read(p) {
    const text = await this.page.evaluate((q) => Module.ccall('dusk_read', 'string', ['string'], [q]), p);
    const v = JSON.parse(text);
    if (v && typeof v === 'object' && !Array.isArray(v) && 'error' in v) throw new Error(`${p}: ${v.error}`);
    return v;
  }
  async log() {
    return JSON.parse(await this.page.evaluate(() => Module.ccall('dusk_log_lines', 'string', [], [])));
  }
  async audioRunning() {
    return (await this.page.evaluate(() => Module._dusk_audio_running())) === 1;
  }
  async controls() {
    const layout = JSON.parse(await this.page.evaluate(() => Module.ccall('dusk_touch_layout', 'string', [], [])));
    return Object.fromEntries(layout.controls.map((c) => [c.label, c]));
  }
  async waitFor(check, timeoutMs, what) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      if (await check()) return;
      if (Date.now() > end) throw new Error(`timed out: ${what}`);
      await new Promise((ok) => setTimeout(ok, 50));
    }
  }
  async waitValue(p, want, timeoutMs = 30000) {
    let last;
    await this.waitFor(async () => (last = await this.read(p)) === want, timeoutMs, `${p} == ${want}`).catch((e) => {
      throw new Error(`${e.message} (it stayed ${JSON.stringify(last)})`);
    });
  }

  // Raw touch points through the DevTools protocol, so fingers can be held and moved.
  async touch(type) {
    const touchPoints = [...this.fingers].map(([id, p]) => ({ x: p.x, y: p.y, id, radiusX: 8, radiusY: 8, force: 1 }));
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  }
  async fingerDown(id, x, y) {
    this.fingers.set(id, { x, y });
    await this.touch('touchStart');
  }
  async fingerMove(id, x, y) {
    this.fingers.set(id, { x, y });
    await this.touch('touchMove');
  }
  async fingerUp(id) {
    this.fingers.delete(id);
    // The protocol lifts a finger by listing only the others; the last one by an empty end.
    await this.touch(this.fingers.size ? 'touchMove' : 'touchEnd');
  }
  // A tap on a named control, held long enough for a frame or two to see it.
  async tapControl(label) {
    const c = (await this.controls())[label];
    if (!c) throw new Error(`no on-screen control "${label}"`);
    await this.fingerDown(2, c.x, c.y);
    await this.page.waitForTimeout(120);
    await this.fingerUp(2);
    await this.page.waitForTimeout(60);
  }

  // Walks the farmer with the stick towards a point of the ground (x, z), steering
  // from where the game says he is, until he is within `near` of it.
  // On a slow frame rate he coasts a little after the thumb lifts, so he is checked
  // again once standing, and steered back when that took him out of reach.
  async walkTo(x, z, { near = 0.35, timeoutMs = 20000 } = {}) {
    const stick = (await this.controls()).Stick;
    const end = Date.now() + timeoutMs;
    const distance = async () => {
      const [px, , pz] = await this.read('Player.position');
      return { px, pz, dx: x - px, dz: z - pz, d: Math.hypot(x - px, z - pz) };
    };
    for (;;) {
      await this.fingerDown(1, stick.x, stick.y);
      try {
        for (;;) {
          const { px, pz, dx, dz, d } = await distance();
          if (d <= near) break;
          if (Date.now() > end) throw new Error(`the farmer did not reach (${x}, ${z}): at (${px}, ${pz})`);
          // Screen up walks towards +z; the thumb eases off as he gets close.
          const reach = stick.radius * 0.9 * Math.min(1, d / 1.2 + 0.25);
          await this.fingerMove(1, stick.x + (dx / d) * reach, stick.y - (dz / d) * reach);
          await this.page.waitForTimeout(30);
        }
      } finally {
        await this.fingerUp(1);
      }
      await this.page.waitForTimeout(250);
      if ((await distance()).d <= near) return;
    }
  }

  // The stand-in pad of fakeGamepad(): a button of the standard layout held or let go, a stick axis set.
  async padButton(index, down) {
    await this.page.evaluate(([i, d]) => (window.testPad.buttons[i] = { pressed: d, touched: d, value: d ? 1 : 0 }), [
      index,
      down,
    ]);
  }
  async padAxis(index, value) {
    await this.page.evaluate(([i, v]) => (window.testPad.axes[i] = v), [index, value]);
  }
  async key(code, holdMs = 120) {
    await this.page.keyboard.down(code);
    await this.page.waitForTimeout(holdMs);
    await this.page.keyboard.up(code);
    await this.page.waitForTimeout(60);
  }

  async screenshotPixels() {
    const png = await this.page.screenshot();
    return { png, ...decodePng(png) };
  }
}

// PNG (8-bit RGB or RGBA, not interlaced, as Chromium writes them) to RGBA pixels.
export function decodePng(buf) {
  let at = 8;
  let width = 0, height = 0, channels = 0;
  const idat = [];
  while (at < buf.length) {
    const len = buf.readUInt32BE(at);
    const type = buf.toString('latin1', at + 4, at + 8);
    const data = buf.subarray(at + 8, at + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0) throw new Error('only 8-bit, non-interlaced PNGs');
      channels = { 2: 3, 6: 4 }[data[9]];
      if (!channels) throw new Error(`PNG colour type ${data[9]} not read here`);
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    at += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let p = 0;
      if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + p) & 255;
    }
    for (let x = 0; x < width; ++x) {
      const o = (y * width + x) * 4;
      out[o] = line[x * channels];
      out[o + 1] = line[x * channels + 1];
      out[o + 2] = line[x * channels + 2];
      out[o + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    prev = line;
  }
  return { width, height, rgba: out };
}

// How much of a picture is drawn: distinct colours (in 4-bit steps) and the
// share of pixels brighter than the page's near-black background.
export function pictureFigures({ width, height, rgba }, box = { x: 0, y: 0, w: width, h: height }) {
  const colours = new Set();
  let lit = 0, n = 0;
  for (let y = box.y; y < box.y + box.h; ++y)
    for (let x = box.x; x < box.x + box.w; ++x) {
      const o = (y * width + x) * 4;
      const r = rgba[o], g = rgba[o + 1], b = rgba[o + 2];
      colours.add(((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4));
      if (r + g + b > 60) ++lit;
      ++n;
    }
  return { colours: colours.size, litShare: lit / n };
}

// A gamepad of the standard layout that the page's Gamepad API reports; the test moves it
// through window.testPad (GamePage.padButton / padAxis).
export function fakeGamepad() {
  const pad = {
    id: 'Test pad (STANDARD GAMEPAD)',
    index: 0,
    connected: true,
    mapping: 'standard',
    timestamp: 1,
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
    axes: [0, 0, 0, 0],
  };
  window.testPad = pad;
  navigator.getGamepads = () => [pad];
}
