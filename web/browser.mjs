// The page served on 127.0.0.1 and Debian's Chromium started headless on it, with a profile
// directory of its own (IndexedDB lives there, across reloads); for web/test.mjs and
// web/bench.mjs. No browser is downloaded: puppeteer-core drives /usr/bin/chromium.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };

export async function openBrowser(buildDir) {
  const root = path.resolve(buildDir);
  const server = http.createServer((request, response) => {
    const name = new URL(request.url, 'http://page').pathname.replace(/^\/$/, '/index.html');
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const profileDir = fs.mkdtempSync(path.join(os.tmpdir(), 'archer-keep-web-'));
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    userDataDir: profileDir,
    args: ['--no-sandbox', '--use-gl=swiftshader', '--enable-unsafe-swiftshader',
      '--autoplay-policy=no-user-gesture-required'],
  });
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    browser,
    profileDir,
    async close() {
      await browser.close();
      server.close();
      fs.rmSync(profileDir, { recursive: true, force: true });
    },
  };
}
