// SPDX-License-Identifier: MIT
// page.mjs -- the browser tests' shared steps: the site served on 127.0.0.1, Debian's chromium
// through playwright-core with a fresh profile, the canvas read as a picture, the console kept
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
export const sourceDir = path.resolve(here, '../..');
// playwright-core as scripts/install-deps put it, in the build tree beside the site.
export const nodeModules = process.env.PELLORAN_NODE_MODULES || path.join(sourceDir, 'build-web/node/node_modules');
const { chromium } = await import(pathToFileURL(path.join(nodeModules, 'playwright-core/index.mjs')).href);

// The site's server, on a port the system picks; stopped with stop().
export async function serve(site, port = 0) {
  const server = spawn('python3', [path.join(sourceDir, 'scripts/web-serve'), '--port', String(port), site], {
    stdio: ['ignore', 'pipe', 'inherit'],
    env: { ...process.env, PELLORAN_SERVE_QUIET: '1' },
  });
  const url = await new Promise((resolve, reject) => {
    let seen = '';
    server.stdout.on('data', (chunk) => {
      seen += chunk;
      const found = seen.match(/(http:\/\/127\.0\.0\.1:\d+\/)/);
      if (found) resolve(found[1]);
    });
    server.on('exit', (code) => reject(new Error(`web-serve ended (status ${code}): ${seen}`)));
  });
  const stopped = new Promise((resolve) => server.on('exit', resolve));
  return { url, port: Number(url.match(/:(\d+)\/$/)[1]), stop: () => { server.kill(); return stopped; } };
}

// Chromium as CI has it: headless, no network of its own, a profile made for this run.
// A test that stands between the page and the server (page.route) keeps the page's service
// worker out (serviceWorkers: 'block'), as it would answer in the test's place.
export async function openBrowser({ width = 640, height = 480, touch = false, scale = 1, serviceWorkers = 'allow' } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pelloran-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.PELLORAN_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    viewport: { width, height },
    deviceScaleFactor: scale,
    hasTouch: touch,
    isMobile: touch,
    serviceWorkers,
  });
  const page = context.pages()[0] || (await context.newPage());
  const consoleLines = [];
  page.on('console', (m) => consoleLines.push({ type: m.type(), text: m.text() }));
  page.on('pageerror', (e) => consoleLines.push({ type: 'error', text: `page error: ${e.message}` }));
  const close = async () => {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { context, page, consoleLines, close, profile };
}

// The canvas's pixels as they stand, RGBA, with its size.
export async function canvasPixels(page) {
  const { width, height, data } = await page.evaluate(() => {
    // Read through a copy of the test's own, so that the page's canvas is never read back.
    const c = document.getElementById('canvas');
    const copy = document.createElement('canvas');
    copy.width = c.width;
    copy.height = c.height;
    const context = copy.getContext('2d', { willReadFrequently: true });
    context.drawImage(c, 0, 0);
    const pixels = context.getImageData(0, 0, c.width, c.height).data;
    let text = '';
    for (let i = 0; i < pixels.length; i += 0x8000)
      text += String.fromCharCode.apply(null, pixels.subarray(i, i + 0x8000));
    return { width: c.width, height: c.height, data: btoa(text) };
  });
  return { width, height, rgba: Buffer.from(data, 'base64') };
}

// The canvas again and again until it has stayed the same for most of a second (a moved ball
// rests a moment before the new ones appear): the picture at rest.
export async function canvasAtRest(page, seconds = 15) {
  const deadline = Date.now() + seconds * 1000;
  let before = await canvasPixels(page), same = 0;
  for (;;) {
    await page.waitForTimeout(150);
    const now = await canvasPixels(page);
    same = now.rgba.equals(before.rgba) && now.width > 1 ? same + 1 : 0;
    if (same >= 5) return now;
    if (Date.now() > deadline) throw new Error(`the picture did not come to rest within ${seconds} s`);
    before = now;
  }
}

// Waits until the game has drawn its first picture on the canvas.
export async function waitForGame(page, seconds = 20) {
  await page.waitForFunction(() => {
    const c = document.getElementById('canvas');
    if (!c || c.width < 2 || !window.Module || !Module.calledRun) return false;
    const copy = document.createElement('canvas');
    copy.width = c.width;
    copy.height = c.height;
    const context = copy.getContext('2d', { willReadFrequently: true });
    context.drawImage(c, 0, 0);
    const p = context.getImageData(0, 0, c.width, c.height).data;
    for (let i = 0; i < p.length; i += 4 * 997) if (p[i] || p[i + 1] || p[i + 2]) return true;
    return false;
  }, null, { timeout: seconds * 1000, polling: 50 });
}

// A binary PPM (P6) as RGB rows.
export function readPpm(file) {
  const bytes = fs.readFileSync(file);
  const header = bytes.toString('latin1', 0, 64).match(/^P6\s+(\d+)\s+(\d+)\s+(\d+)\s/);
  if (!header || header[3] !== '255') throw new Error(`${file} is no 8-bit P6 picture`);
  return { width: Number(header[1]), height: Number(header[2]), rgb: bytes.subarray(header[0].length) };
}

export function writePpm(file, { width, height, rgba }) {
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0, j = 0; i < rgba.length; i += 4, j += 3) {
    rgb[j] = rgba[i];
    rgb[j + 1] = rgba[i + 1];
    rgb[j + 2] = rgba[i + 2];
  }
  fs.writeFileSync(file, Buffer.concat([Buffer.from(`P6\n${width} ${height}\n255\n`), rgb]));
}

// How many pixels of the canvas differ from the picture, and the first that does.
export function differences(canvas, ppm) {
  if (canvas.width !== ppm.width || canvas.height !== ppm.height)
    return { count: -1, first: `sizes ${canvas.width}x${canvas.height} and ${ppm.width}x${ppm.height}` };
  let count = 0, first = '';
  for (let p = 0; p < canvas.width * canvas.height; ++p) {
    const a = canvas.rgba.subarray(4 * p, 4 * p + 3), b = ppm.rgb.subarray(3 * p, 3 * p + 3);
    if (a[0] !== b[0] || a[1] !== b[1] || a[2] !== b[2]) {
      if (!count) first = `(${p % canvas.width}, ${Math.floor(p / canvas.width)}): page ${[...a]}, native ${[...b]}`;
      ++count;
    }
  }
  return { count, first };
}

// The console's errors and warnings, but for those the browser itself gives about SDL's audio
// output (its ScriptProcessorNode is deprecated in favour of AudioWorklet).
export function consoleProblems(lines) {
  return lines.filter((l) => (l.type === 'error' || l.type === 'warning') &&
    !/ScriptProcessorNode/.test(l.text));
}

// Left click at a point of the 640 x 480 picture on a 640 x 480 page.
export async function clickAt(page, x, y) {
  await page.mouse.move(x, y);
  await page.waitForTimeout(60);
  await page.mouse.down();
  await page.waitForTimeout(100);
  await page.mouse.up();
}

// The middle of board cell k, where the cursor's hot spot goes to click it.
export function cellMiddle(k) {
  return [160 + 40 * (k % 9), 80 + 40 * Math.floor(k / 9)];
}
