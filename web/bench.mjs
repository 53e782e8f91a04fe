// Figures for the browser build (make bench-web): the page's transfer size (raw and gzip'd), the
// time from navigation to the first frame that shows the home screen, and the page's own time per
// frame in a stage-69 battle with the finger held down, in headless Chromium (SwiftShader: the
// GPU is the CPU here). A benchmark, not a test: it prints and never fails on a figure.
//   node web/bench.mjs BUILD_WEB_DIR
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { openBrowser } from './browser.mjs';

const dir = process.argv[2] || 'build-web';
let raw = 0, gzipped = 0;
for (const name of ['index.html', 'index.js', 'index.wasm', 'index.data']) {
  const bytes = fs.readFileSync(path.join(dir, name));
  const packed = zlib.gzipSync(bytes, { level: 9 }).length;
  raw += bytes.length;
  gzipped += packed;
  console.log(`${name.padEnd(11)} ${(bytes.length / 1e6).toFixed(2)} MB, gzip ${(packed / 1e6).toFixed(2)} MB`);
}
console.log(`transfer    ${(raw / 1e6).toFixed(2)} MB, gzip ${(gzipped / 1e6).toFixed(2)} MB`);

const { origin, browser, close } = await openBrowser(dir);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 720, hasTouch: true });
  const firstHome = [];
  for (let run = 0; run < 3; ++run) {
    if (run === 0) await page.goto(origin + '/', { waitUntil: 'load' });
    else await page.reload({ waitUntil: 'load' });
    const ms = await page.evaluate(() => new Promise((resolve) => {
      function look() {
        const shown = window.Module && Module.calledRun &&
          Module.ccall('ak_page_find', 'string', ['string'], ['Play']);
        if (shown) resolve(performance.now());
        else requestAnimationFrame(look);
      }
      look();
    }));
    firstHome.push(ms);
  }
  firstHome.sort((a, b) => a - b);
  console.log(`first home frame ${firstHome.map((ms) => ms.toFixed(0)).join(', ')} ms after navigation (median ${firstHome[1].toFixed(0)})`);

  await page.goto(origin + '/?stage=69', { waitUntil: 'load' });
  await page.waitForFunction(() => window.Module && Module.calledRun, { timeout: 60000 });
  await sleep(3000);  // start-up, then the battle's first wave
  await page.touchscreen.touchStart(400, 400);  // held: the archers shoot without a pause
  await page.evaluate(() => Module._ak_page_frame_ms());
  await sleep(10000);
  const frameMs = await page.evaluate(() => Module._ak_page_frame_ms());
  if (process.env.AK_WEB_SHOTS) await page.screenshot({ path: path.join(process.env.AK_WEB_SHOTS, 'stage69.png') });
  await page.touchscreen.touchEnd();
  console.log(`stage-69 battle, finger held: ${frameMs.toFixed(2)} ms of the page's own work per frame`);
} finally {
  await close();
}
