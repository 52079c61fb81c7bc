// SPDX-License-Identifier: MIT
// firefox.mjs -- starts the browser build in Debian's headless Firefox ESR through puppeteer-core
// (WebDriver BiDi) and plays one move there, for the end-to-end tests
//
//   firefox.mjs SITE OUT SEED A-B   the page at 640 x 480 with the game of SEED; the ball at
//                                   cell A clicked, then the free cell B; the game's status
//                                   lines read before and after (OUT/before.json,
//                                   OUT/after.json), the canvas at rest (OUT/page.ppm), the
//                                   console's lines (OUT/console.txt)
// Fails when the game does not start, the ball does not reach B, or the console has an error or
// a warning but the browser's own notices about SDL's audio output.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { canvasPixels, cellMiddle, consoleProblems, nodeModules, serve, writePpm } from './page.mjs';

const [site, out, seed, move] = process.argv.slice(2);
const [from, to] = move.split('-').map(Number);
fs.mkdirSync(out, { recursive: true });
const puppeteer = (await import(pathToFileURL(path.join(nodeModules, 'puppeteer-core/lib/esm/puppeteer/puppeteer-core.js')).href)).default;

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Debian's firefox-esr as the PATH finds it: puppeteer-core never fetches a browser of its own.
function firefoxOnPath() {
  if (process.env.PELLORAN_FIREFOX) return process.env.PELLORAN_FIREFOX;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(dir, 'firefox-esr');
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch {
      // not in this folder
    }
  }
  throw new Error("Debian's firefox-esr is not on the PATH");
}

// Waits, polling, until check() gives something other than undefined; what it gave.
async function until(what, seconds, check) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const found = await check();
    if (found !== undefined) return found;
    if (Date.now() > deadline) throw new Error(`${what}: not within ${seconds} s`);
    await pause(100);
  }
}

// The game's last status line (the page runs with ?status), read from the end of the file the
// game writes it to in the page's memory; undefined before the game has written one.
async function lastStatus(page) {
  const line = await page.evaluate(() => {
    if (!window.Module || !Module.calledRun || !Module.FS) return null;
    const FS = Module.FS, file = '/tmp/status.txt';
    if (!FS.analyzePath(file).exists) return null;
    const size = FS.stat(file).size, start = Math.max(0, size - 4096);
    const bytes = new Uint8Array(size - start);
    const stream = FS.open(file, 'r');
    FS.read(stream, bytes, 0, bytes.length, start);
    FS.close(stream);
    const lines = new TextDecoder().decode(bytes).trimEnd().split('\n');
    return lines[lines.length - 1] || null;
  });
  return line ? JSON.parse(line) : undefined;
}

// The game at rest: no ball rolling or clearing, and the board, score and selection the same
// for half a second of the game's frames.
async function settled(page, seconds = 60) {
  let since = null, key = '';
  return until('the game at rest', seconds, async () => {
    const s = await lastStatus(page);
    if (!s) return undefined;
    const now = JSON.stringify([s.phase, s.ball, s.score, s.selected, s.selectedIndex, s.moving]);
    if (now !== key) {
      key = now;
      since = s.frame;
    } else if (s.phase === 'rest' && s.frame - since >= 30) {
      return s;
    }
    return undefined;
  });
}

// A left click at a point of the 640 x 480 picture, the pointer brought there first.
async function clickAt(page, [x, y]) {
  await page.mouse.move(x, y);
  await pause(60);
  await page.mouse.down();
  await pause(100);
  await page.mouse.up();
}

// A profile and a home of the run's own: Firefox writes both, and CI may run as root.
const home = fs.mkdtempSync(path.join(os.tmpdir(), 'pelloran-firefox-'));
const profile = path.join(home, 'profile');
fs.mkdirSync(profile);
const server = await serve(site);
const consoleLines = [];
let browser;
try {
  browser = await puppeteer.launch({
    browser: 'firefox',
    protocol: 'webDriverBiDi',
    executablePath: firefoxOnPath(),
    headless: true,
    userDataDir: profile,
    // A slow start on a loaded machine is no fault of the page's.
    timeout: 120000,
    protocolTimeout: 120000,
    env: { ...process.env, HOME: home, MOZ_HEADLESS: '1', MOZ_CRASHREPORTER_DISABLE: '1' },
    extraPrefsFirefox: {
      // No network of its own, no first-run pages, no updates.
      'app.update.enabled': false,
      'browser.shell.checkDefaultBrowser': false,
      'datareporting.policy.dataSubmissionEnabled': false,
      'network.captive-portal-service.enabled': false,
      'network.connectivity-service.enabled': false,
    },
  });
  const page = (await browser.pages())[0] || (await browser.newPage());
  // puppeteer names a warning 'warn', playwright (whose lines consoleProblems reads) 'warning'.
  page.on('console', (m) => consoleLines.push({ type: m.type() === 'warn' ? 'warning' : m.type(), text: m.text() }));
  page.on('pageerror', (e) => consoleLines.push({ type: 'error', text: `page error: ${e.message}` }));
  page.setDefaultTimeout(120000);
  // The first tab keeps the window's size unless told: the picture at 640 x 480, one page pixel
  // to one picture pixel, as the clicks assume.
  await page.setViewport({ width: 640, height: 480 });

  await page.goto(`${server.url}?seed=${seed}&status`, { waitUntil: 'load' });
  const size = await page.evaluate(() => [innerWidth, innerHeight, devicePixelRatio]);
  if (size.join() !== '640,480,1') throw new Error(`the page is ${size[0]} x ${size[1]} at scale ${size[2]}, not 640 x 480`);
  const before = await settled(page);
  fs.writeFileSync(path.join(out, 'before.json'), `${JSON.stringify(before)}\n`);
  if (!before.ball[from] || before.ball[to])
    throw new Error(`seed ${seed} has no ball at ${from} or no free cell at ${to}: ${JSON.stringify(before.ball)}`);

  await clickAt(page, cellMiddle(from));
  await until(`the ball at ${from} selected`, 30, async () => ((await lastStatus(page))?.selected ? true : undefined));
  await clickAt(page, cellMiddle(to));
  await until('the ball on its way', 30, async () => {
    const s = await lastStatus(page);
    return s && (s.moving || s.ball[from] === 0) ? true : undefined;
  });
  await page.mouse.move(639, 479);
  const after = await settled(page);
  fs.writeFileSync(path.join(out, 'after.json'), `${JSON.stringify(after)}\n`);

  // The ball is at B; every other ball is where it was; the move brought new balls.
  if (after.ball[to] !== before.ball[from])
    throw new Error(`cell ${to} holds ball ${after.ball[to]}, not the moved ball ${before.ball[from]}`);
  for (let k = 0; k < before.ball.length; ++k)
    if (k !== from && before.ball[k] && after.ball[k] !== before.ball[k])
      throw new Error(`cell ${k} lost its ball ${before.ball[k]} in the move`);
  if (after.ballCount <= before.ballCount)
    throw new Error(`${before.ballCount} balls before the move and ${after.ballCount} after it`);

  // The picture at rest, the same for five looks in a row.
  let shot = await canvasPixels(page), same = 0;
  await until('the picture at rest', 30, async () => {
    const now = await canvasPixels(page);
    same = now.rgba.equals(shot.rgba) ? same + 1 : 0;
    shot = now;
    return same >= 5 ? true : undefined;
  });
  writePpm(path.join(out, 'page.ppm'), shot);
  console.log(`Firefox ESR: ball ${before.ball[from]} moved from cell ${from} to ${to}; ` +
    `${before.ballCount} balls before, ${after.ballCount} after`);
} finally {
  fs.writeFileSync(path.join(out, 'console.txt'), consoleLines.map((l) => `${l.type}: ${l.text}\n`).join(''));
  if (browser) await browser.close();
  await server.stop();
  fs.rmSync(home, { recursive: true, force: true });
}
const problems = consoleProblems(consoleLines);
if (problems.length) {
  console.error(problems.map((l) => `${l.type}: ${l.text}`).join('\n'));
  throw new Error(`${problems.length} errors or warnings in Firefox's console`);
}
