// The browser build in Debian's Chromium, by touch: the page loads without a console error, the
// home screen is drawn, a tap on Play reaches the map, a battle is played for some seconds, and
// after a reload the profile (PlayCount, coins) is still there.
//   node web/test.mjs BUILD_WEB_DIR        (make test-web)
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { openBrowser } from './browser.mjs';

const { origin, browser, profileDir, close } = await openBrowser(process.argv[2] || 'build-web');
const problems = [];
let failed = false;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failed = true;
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

try {
  const page = await browser.newPage();
  await page.emulate({
    userAgent: await browser.userAgent(),
    viewport: { width: 960, height: 540, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
      isLandscape: true },
  });
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(message.text());
  });
  page.on('pageerror', (error) => problems.push(error.message));
  // No network here: the game's connectivity probe gets an empty answer.
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    if (request.url().startsWith(origin)) request.continue();
    else request.respond({ status: 204, body: '' });
  });

  const find = (label) => page.evaluate(
    (text) => window.Module && Module.calledRun && Module.ccall('ak_page_find', 'string', ['string'], [text]),
    label);
  async function waitFor(label, seconds) {
    for (let i = 0; i < seconds * 10; ++i) {
      const at = await find(label);
      if (at) return at.split(',').map(Number);
      await sleep(100);
    }
    return null;
  }
  // The canvas's pixels are the device's; a tap is in CSS pixels.
  async function tap([x, y]) {
    const ratio = await page.evaluate(() => window.devicePixelRatio);
    await page.touchscreen.tap(x / ratio, y / ratio);
  }
  // AK_WEB_SHOTS=DIR keeps the screenshots, to look at.
  let shots = 0;
  async function colours() {
    const shot = await page.screenshot({ encoding: 'base64' });
    if (process.env.AK_WEB_SHOTS) {
      fs.writeFileSync(path.join(process.env.AK_WEB_SHOTS, `shot${++shots}.png`), Buffer.from(shot, 'base64'));
    }
    return page.evaluate(async (data) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + data;
      await image.decode();
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      const pixels = context.getImageData(0, 0, image.width, image.height).data;
      const seen = new Set();
      for (let i = 0; i < pixels.length; i += 4) seen.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
      return seen.size;
    }, shot);
  }
  // The saved profile, read from the data directory's SQLite files.
  const profile = async () => {
    await page.evaluate(() => Module._ak_page_hidden());
    await page.waitForFunction(() => !Module.akSaving);
    const files = await page.evaluate(() => Module.FS.readdir('/data')
      .filter((name) => Module.FS.isFile(Module.FS.stat('/data/' + name).mode))
      .map((name) => [name, Array.from(Module.FS.readFile('/data/' + name))]));
    for (const [name, bytes] of files) {
      if (!Buffer.from(bytes.slice(0, 15)).equals(Buffer.from('SQLite format 3'))) continue;
      const file = path.join(profileDir, name);
      fs.writeFileSync(file, Buffer.from(bytes));
      const found = execFileSync('python3', ['-c', `
import json, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
for (table,) in db.execute("select name from sqlite_master where type = 'table'"):
    for (value,) in db.execute(f'select Value from "{table}"'):
        info = json.loads(value or 'null')
        if isinstance(info, dict) and 'PlayCount' in info:
            print(json.dumps(info))
            sys.exit()`, file]).toString().trim();
      if (found) return JSON.parse(found);
    }
    return {};
  };

  const started = Date.now();
  await page.goto(origin + '/', { waitUntil: 'load' });
  const play = await waitFor('Play', 60);
  check(play !== null, `home screen shows Play (${((Date.now() - started) / 1000).toFixed(1)} s after load)`);
  const homeColours = await colours();
  check(homeColours > 500, `home screen drawn (${homeColours} colours)`);

  await tap(play);
  const stage = await waitFor('1', 10);
  check(stage !== null, 'a tap on Play reaches the map (stage 1 shown)');
  if (stage) await tap(stage);
  const battleStart = Date.now();
  // Hold down to fight faster, then taps across the field, for some seconds.
  await page.touchscreen.touchStart(480, 300);
  await sleep(3000);
  await page.touchscreen.touchEnd();
  for (let i = 0; i < 10; ++i) {
    await page.touchscreen.tap(300 + 40 * i, 200 + 10 * i);
    await sleep(200);
  }
  const battleColours = await colours();
  check(battleColours > 500, `battle drawn after ${((Date.now() - battleStart) / 1000).toFixed(1)} s of touch (${battleColours} colours)`);
  const before = await profile();
  check(before.PlayCount >= 1, `the battle counts (PlayCount ${before.PlayCount}, Coin ${before.Coin})`);

  await page.reload({ waitUntil: 'load' });
  check((await waitFor('Play', 60)) !== null, 'the reloaded page shows the home screen');
  const after = await profile();
  check(after.PlayCount === before.PlayCount && after.Coin === before.Coin,
    `the profile survives the reload (PlayCount ${after.PlayCount}, Coin ${after.Coin})`);
  check(problems.length === 0, `no console error${problems.length ? ': ' + problems.join(' | ') : ''}`);
} finally {
  await close();
}
process.exit(failed ? 1 : 0);
