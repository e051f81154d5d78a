// The browser build on a phone: a first run played with the on-screen controls
// alone, from waking up in bed to walking out of the cabin, then the page
// reloaded to see that the store kept what the run saved; and the same wake-up
// with a keyboard and a gamepad.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { fakeGamepad, launchBrowser, openPhone, phone, pictureFigures, serveBuild, webBuild } from './support.mjs';

const shotDir = process.env.DUSK_WEB_SHOTS || path.join(webBuild, 'test-shots');
let server, browser;

before(async () => {
  assert.ok(fs.existsSync(path.join(webBuild, 'dusk-acre.wasm')), `no browser build in ${webBuild}: run make web`);
  server = await serveBuild();
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

test('a first run by touch: out of bed, seeds picked up, out of the cabin', { timeout: 180000 }, async () => {
  const game = await openPhone(browser, `${server.url}index.html?scene=Game&seed=7`);
  const { page } = game;
  assert.equal(await game.read('WakeUp/wakeUpEvent.phaseNum'), 0);
  assert.equal(await game.read('Player/playerController.enabled'), false);

  // The get-up prompt, then the crow's two lines, each answered with the Interact button.
  await game.waitValue('WakeUp/wakeUpEvent.canSkip', true, 30000);
  await game.tapControl('Interact');
  await game.waitValue('WakeUp/wakeUpEvent.phaseNum', 2, 5000);
  assert.equal(await game.audioRunning(), true, 'the first touch starts the sound');
  await game.waitValue('Canvas/StoryUI/Lines/PressPrompt.shown', true, 20000);
  await game.tapControl('Interact');
  await game.waitValue('WakeUp/wakeUpEvent.phaseNum', 3, 5000);
  await game.waitValue('Canvas/StoryUI/Lines/PressPrompt.shown', true, 20000);
  await game.tapControl('Interact');
  await game.waitValue('WakeUp/wakeUpEvent.phaseNum', 4, 5000);
  await game.waitValue('Player/playerController.enabled', true, 15000);
  const layout = await game.controls();
  for (const name of ['Stick', 'Interact', 'Run', 'Pause'])
    assert.ok(layout[name] && layout[name].radius > 10, `the ${name} control is on screen`);

  // The seed bag where the crow dropped it, by the bed; Interact picks it up and unblocks
  // the door. The tap that closed the crow's line may have picked it up already: the bag
  // lands within reach, and a press counts in the first physics step after it.
  if ((await game.read('GameManager/moneyCount.numSeeds1')) === 0) {
    const [sx, , sz] = await game.read('FirstSeeds.position');
    await game.walkTo(sx, sz + 0.1, { near: 0.3 });
    await game.tapControl('Interact');
  }
  await game.waitValue('GameManager/moneyCount.numSeeds1', 5, 5000);

  // Through the doorway and out into the yard: the run starts there.
  const [dx, , dz] = await game.read('Cabin/DoorMiddle.position');
  await game.walkTo(dx, dz + 1.6, { near: 0.3 });
  await game.walkTo(dx, dz - 2.6, { near: 0.4 });
  await game.waitValue('Player/playerController.timeIsRunning', true, 5000);
  const log = await game.log();
  assert.ok(log.includes('GameEvent started'), `the log says the run started: ${JSON.stringify(log.slice(-10))}`);

  // What the player sees: the farm drawn across the screen, the controls on it.
  await page.waitForTimeout(500);
  const shot = await game.screenshotPixels();
  fs.mkdirSync(shotDir, { recursive: true });
  fs.writeFileSync(path.join(shotDir, 'walked-out.png'), shot.png);
  assert.equal(shot.width, phone.width * 2);
  const whole = pictureFigures(shot);
  assert.ok(whole.colours >= 40, `a drawn picture has many colours, not ${whole.colours}`);
  assert.ok(whole.litShare >= 0.1, `a drawn picture is not black: ${(whole.litShare * 100).toFixed(1)}% lit`);
  assert.deepEqual(game.pageErrors, [], 'no script errors on the page');

  // The wake-up done once may be skipped on later runs: the page's store kept it.
  await page.waitForTimeout(300);
  await page.reload();
  await game.waitFor(() => game.frames().then((n) => n > 2), 60000, 'the reloaded game never drew a frame');
  assert.equal(await game.read('WakeUp/wakeUpEvent.canSkipTuto'), 1);
  await page.context().close();
});

test('a keyboard and a gamepad play the page too', { timeout: 120000 }, async () => {
  const game = await openPhone(browser, `${server.url}index.html?scene=Game&seed=3`, { init: fakeGamepad });
  await game.waitValue('WakeUp/wakeUpEvent.canSkip', true, 30000);
  await game.key('KeyF');
  await game.waitValue('WakeUp/wakeUpEvent.phaseNum', 2, 5000);
  // The pad's bottom face button answers the crow as F does.
  await game.waitValue('Canvas/StoryUI/Lines/PressPrompt.shown', true, 20000);
  await game.padButton(0, true);
  await game.page.waitForTimeout(150);
  await game.padButton(0, false);
  await game.waitValue('WakeUp/wakeUpEvent.phaseNum', 3, 5000);
  await game.waitValue('Canvas/StoryUI/Lines/PressPrompt.shown', true, 20000);
  await game.key('KeyF');
  await game.waitValue('WakeUp/wakeUpEvent.phaseNum', 4, 5000);
  await game.waitValue('Player/playerController.enabled', true, 15000);
  assert.ok((await game.log()).some((l) => l.startsWith('gamepad connected: Test pad')), 'the pad was seen');

  // The left stick walks right, D walks back left.
  const [x0] = await game.read('Player.position');
  await game.padAxis(0, 1);
  await game.page.waitForTimeout(500);
  await game.padAxis(0, 0);
  await game.page.waitForTimeout(200);
  const [x1] = await game.read('Player.position');
  assert.ok(x1 > x0 + 0.5, `the stick moved the farmer right: ${x0} -> ${x1}`);
  await game.key('KeyA', 500);
  const [x2] = await game.read('Player.position');
  assert.ok(x2 < x1 - 0.5, `A moved the farmer left: ${x1} -> ${x2}`);

  // Escape pauses; the page kept the key (no browser action took it).
  await game.key('Escape');
  await game.waitValue('GameManager/pauseGame.isPaused', true, 5000);
  assert.deepEqual(game.pageErrors, []);
  await game.page.context().close();
});
