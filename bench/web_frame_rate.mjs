// Frames per second of the browser build in headless Chromium at a phone's
// viewport (390x844), in the main menu and on the farm after walking out of
// the cabin. Beside each figure, a bare page's requestAnimationFrame rate in the
// same browser: the most that browser gives any page here. The load average is printed
// too: SwiftShader draws on the CPU, so a busy machine lowers every figure.
//   node bench/web_frame_rate.mjs [seconds=10] [deviceScaleFactor=2] [page pixel-ratio cap]
// (make web first; tests/web/node_modules comes from scripts/setup.)
import fs from 'node:fs';

import { launchBrowser, openPhone, phone, serveBuild } from '../tests/web/support.mjs';

const seconds = Number(process.argv[2] || 10);
const scale = Number(process.argv[3] || 2);
// The page's cap on drawing pixels per CSS pixel (?pixelRatio=), when given.
const cap = process.argv[4] ? `&pixelRatio=${Number(process.argv[4])}` : '';

// rAF intervals measured inside the page, and the game's own frame count over the same span.
async function measure(game, label) {
  const r = await game.page.evaluate(async (ms) => {
    const gaps = [];
    const running = typeof Module !== 'undefined' && Module.calledRun;
    const costs = () => (running ? JSON.parse(Module.ccall('dusk_frame_costs', 'string', [], [])) : {});
    const frames0 = running ? Module._dusk_frames() : 0;
    const costs0 = costs();
    await new Promise((done) => {
      let last = performance.now();
      const start = last;
      const tick = (t) => {
        gaps.push(t - last);
        last = t;
        if (t - start < ms) requestAnimationFrame(tick);
        else done();
      };
      requestAnimationFrame(tick);
    });
    const frames1 = running ? Module._dusk_frames() : 0;
    const costs1 = costs();
    const per = (k) => (frames1 > frames0 ? (costs1[k] - costs0[k]) / (frames1 - frames0) : 0);
    gaps.shift();
    const total = gaps.reduce((a, b) => a + b, 0);
    gaps.sort((a, b) => a - b);
    return {
      fps: (1000 * gaps.length) / total,
      gameFrames: frames1 - frames0,
      p50: gaps[Math.floor(gaps.length * 0.5)],
      p99: gaps[Math.floor(gaps.length * 0.99)],
      span: total / 1000,
      update: per('update'),
      render: per('render'),
      quads: costs1.quads,
      drawCalls: costs1.drawCalls,
    };
  }, seconds * 1000);
  const game_fps = r.gameFrames / r.span;
  console.log(
    `${label.padEnd(24)} ${r.fps.toFixed(1).padStart(5)} fps (page frames), game ${game_fps.toFixed(1)} fps; ` +
      `frame interval p50 ${r.p50.toFixed(1)} ms, p99 ${r.p99.toFixed(1)} ms; ` +
      (r.gameFrames > 0
        ? `per game frame: update ${r.update.toFixed(1)} ms, render calls ${r.render.toFixed(1)} ms; ` +
          `${r.quads} quads in ${r.drawCalls} draws`
        : 'no game on this page'));
  return r;
}

const server = await serveBuild();
const browser = await launchBrowser();
try {
  const load = fs.readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');
  console.log(`viewport ${phone.width}x${phone.height}, device scale ${scale}, ${seconds} s each, load ${load}`);
  const bare = await browser.newContext({ viewport: phone, hasTouch: true, isMobile: true, deviceScaleFactor: scale });
  const barePage = await bare.newPage();
  await barePage.setContent('<canvas></canvas>');
  await measure({ page: barePage }, 'bare page (baseline)');
  await bare.close();

  const menu = await openPhone(browser, `${server.url}index.html?${cap.slice(1)}`, { deviceScaleFactor: scale });
  await menu.page.waitForTimeout(2000);
  await measure(menu, 'main menu');
  await menu.page.context().close();

  const game = await openPhone(browser, `${server.url}index.html?scene=Game&seed=7${cap}`, { deviceScaleFactor: scale });
  await game.waitValue('WakeUp/wakeUpEvent.canSkip', true, 30000);
  await game.tapControl('Interact');
  for (const phase of [3, 4]) {
    await game.waitValue('Canvas/StoryUI/Lines/PressPrompt.shown', true, 20000);
    await game.tapControl('Interact');
    await game.waitValue('WakeUp/wakeUpEvent.phaseNum', phase, 5000);
  }
  await game.waitValue('Player/playerController.enabled', true, 15000);
  if ((await game.read('GameManager/moneyCount.numSeeds1')) === 0) {
    const [sx, , sz] = await game.read('FirstSeeds.position');
    await game.walkTo(sx, sz + 0.1, { near: 0.4 });
    await game.tapControl('Interact');
  }
  const [dx, , dz] = await game.read('Cabin/DoorMiddle.position');
  await game.walkTo(dx, dz + 1.6, { near: 0.3 });
  await game.walkTo(dx, dz - 2.6, { near: 0.4 });
  await measure(game, 'farm, standing outside');
  // Walking keeps the world moving under the camera, the footsteps and dust going.
  const walking = game.walkTo(dx + 6, dz - 6, { near: 0.3, timeoutMs: seconds * 1000 + 30000 }).catch(() => {});
  await measure(game, 'farm, walking');
  await walking;
  await game.page.context().close();
} finally {
  await browser.close();
  await server.close();
}
