// SPDX-License-Identifier: MIT
// play.mjs -- plays the browser build in headless Chromium for the end-to-end tests: the site
// served on 127.0.0.1 for the run, the page at 640 x 480, the canvas written out as pictures
//
//   play.mjs SITE OUT first-frame SEED [newcomer] OUT/page.ppm: the first frame at rest, of a
//                                                player who has played before (or of one who
//                                                has not, under the greeting)
//   play.mjs SITE OUT moves SEED A-B,C-D,...     each move clicked (ball, then cell), waited for:
//                                                OUT/page.ppm and the session OUT/session.txt
//   play.mjs SITE OUT whole-game SEED MOST       moves chosen from the game's status lines
//                                                until a score (OUT/score.txt), at most MOST;
//                                                a rest (the sound output rests too); the right
//                                                button, its sound (peak: OUT/sound.txt), the
//                                                banners, the closing click; the page reloaded:
//                                                OUT/page.ppm
//   play.mjs SITE OUT touch SEED A-B             on a phone's screen, a tap on the ball at A and
//                                                one on the free cell B move it there
//   play.mjs SITE OUT touch-only SEED A B        on the phone's screen: a finger put on the ball
//                                                at A and slid off the board, and a pinch over
//                                                A and the free cell B, move nothing; the page's
//                                                "End game" ends the game, its "Play again"
//                                                after the banners plays another; "End game"
//                                                again and a tap on the picture leave
//   play.mjs SITE OUT seeds                      the address's seed: a whole number within 64
//                                                bits plays that game, anything else a random
//                                                one and the page says so; no usage text
//   play.mjs SITE OUT controls WxH ...            at each page size, while a move is played and
//                                                after it, no button of the page covers the
//                                                picture; brought up over the picture (where
//                                                there is no margin), they stay off the scores
//                                                and the board
//   play.mjs SITE OUT gamepad SEED               the page listens for gamepads only while its
//                                                Gamepad button is on, kept over a reload
//   play.mjs SITE OUT missing-data               the page's message: OUT/message.txt, with its
//                                                button to try again
//   play.mjs SITE OUT loading                    on a slow network the loading picture's bar
//                                                moves as the files come (OUT/bar.txt); a file
//                                                that stalls is said in words, and the button
//                                                to try again loads the game
//   play.mjs SITE OUT notices SEED              Escape and then M each show a notice over the
//                                                picture's band below the board, each its own,
//                                                gone again after its time: OUT/escape.ppm,
//                                                OUT/mute.ppm
//   play.mjs SITE OUT offline                    after one visit the page reloads and plays a
//                                                move with the server gone; a new version of
//                                                the site is taken whole at the next visit
//   play.mjs SITE OUT two-pages SEED MOST        two pages of the game at once: the one opened
//                                                last scores and ends its game, the other ends
//                                                its game at 0 after it; a third page shows the
//                                                first one's score as the best (OUT/best.txt)
//   play.mjs SITE OUT page-goes SEED MOST HOW    a page scores and goes mid-game (HOW: reload
//                                                or close); the next page shows that score as
//                                                the best (OUT/best.txt)
//   play.mjs SITE OUT no-storage SEED HOW        the browser has no IndexedDB (HOW: missing) or
//                                                refuses it (blocked): the game plays a move,
//                                                and the page says once that the best score
//                                                will not be kept (OUT/note.txt)
// Every command writes the console's lines to OUT/console.txt and fails on any error or warning
// there but the browser's own notices about SDL's audio output.
import fs from 'node:fs';
import path from 'node:path';
import {
  canvasAtRest, canvasPixels, cellMiddle, clickAt, consoleProblems, openBrowser, serve, waitForGame,
  writePpm,
} from './page.mjs';

const [site, out, command, ...rest] = process.argv.slice(2);
fs.mkdirSync(out, { recursive: true });

function parseMoves(text) {
  return text.split(',').map((m) => m.split('-').map(Number));
}

// Each move clicked, the ball and then its cell, and waited for; then the cursor parked in the
// bottom right corner, off the board and the score line.
async function playMoves(page, moves) {
  for (const [from, to] of moves) {
    await settled(page);
    await clickAt(page, ...cellMiddle(from));
    await settled(page);
    await clickAt(page, ...cellMiddle(to));
    await page.waitForTimeout(200);
  }
  await page.mouse.move(639, 479);
  return settled(page);
}

// What the page sends to the speakers, sampled beside them: window.soundPeak is the loudest
// sample since it was last set to 0, window.soundState() the output's state.
async function listenToTheSound(page) {
  await page.addInitScript(() => {
    window.soundPeak = 0;
    window.soundState = () => 'never opened';
    const make = AudioContext.prototype.createScriptProcessor;
    AudioContext.prototype.createScriptProcessor = function (...args) {
      const node = make.apply(this, args);
      const analyser = this.createAnalyser();
      analyser.fftSize = 2048;
      const samples = new Float32Array(analyser.fftSize);
      const connect = node.connect.bind(node);
      node.connect = (...to) => {
        connect(analyser);
        return connect(...to);
      };
      window.soundState = () => this.state;
      setInterval(() => {
        analyser.getFloatTimeDomainData(samples);
        for (const v of samples) window.soundPeak = Math.max(window.soundPeak, Math.abs(v));
      }, 20);
      return node;
    };
  });
}

// The game's last status line (the page runs with ?status): read from the end of the file the
// game writes it to in the page's memory.
async function lastStatus(page) {
  const line = await page.evaluate(() => {
    const FS = Module.FS, path = '/tmp/status.txt';
    const size = FS.stat(path).size, from = Math.max(0, size - 4096);
    const bytes = new Uint8Array(size - from);
    const stream = FS.open(path, 'r');
    FS.read(stream, bytes, 0, bytes.length, from);
    FS.close(stream);
    const lines = new TextDecoder().decode(bytes).trimEnd().split('\n');
    return lines[lines.length - 1];
  });
  return JSON.parse(line);
}

// The game at rest: no ball rolling or clearing, and the board, score and selection the same
// for half a second of frames (a moved ball rests a moment before the new ones appear).
async function settled(page, seconds = 20) {
  const deadline = Date.now() + seconds * 1000;
  let since = null, key = '';
  for (;;) {
    const s = await lastStatus(page);
    const now = JSON.stringify([s.phase, s.ball, s.score, s.selected, s.selectedIndex, s.moving]);
    if (now !== key) {
      key = now;
      since = s.frame;
    } else if (s.phase === 'rest' && s.frame - since >= 30) {
      return s;
    }
    if (Date.now() > deadline)
      throw new Error(`the game did not come to rest within ${seconds} s; its last status: ${JSON.stringify(s)}`);
    await page.waitForTimeout(100);
  }
}

// A move that takes a ball onto a free cell of its own colour that it can reach, of the colour
// already most often matched; none when there is no such move.
function nextMove(state) {
  const ball = (k) => (state.ball[k] >= 1 && state.ball[k] <= 7 ? state.ball[k] : 0);
  const matched = {};
  for (let k = 0; k < 81; ++k) if (ball(k) && ball(k) === state.colour[k]) matched[ball(k)] = (matched[ball(k)] || 0) + 1;
  let best = null;
  for (let k = 0; k < 81; ++k) {
    const b = ball(k);
    if (!b || b === state.colour[k]) continue;
    const seen = new Set([k]), todo = [k];
    while (todo.length) {
      const c = todo.pop();
      for (const [n, ok] of [[c - 1, c % 9 > 0], [c + 1, c % 9 < 8], [c - 9, c >= 9], [c + 9, c < 72]]) {
        if (!ok || seen.has(n) || state.ball[n]) continue;
        seen.add(n);
        todo.push(n);
        const worth = matched[b] || 0;
        if (state.colour[n] === b && (!best || worth > best.worth)) best = { worth, from: k, to: n };
      }
    }
  }
  return best && [best.from, best.to];
}

// Moves chosen from the game's state until the score is no longer 0; the score.
async function playToAScore(page, most) {
  for (let n = 0; n < most; ++n) {
    const state = await settled(page);
    if (state.score > 0) return state.score;
    const move = nextMove(state);
    if (!move) throw new Error(`no move takes a ball onto its own colour after ${n} moves`);
    await playMoves(page, [move]);
  }
  throw new Error(`no score within ${most} moves`);
}

// The page's player has played before (as the desktop tests' player has): no greeting covers the
// band below the board. The settings written into the browser's storage on a first load.
async function playedBefore(page, url) {
  await page.goto(url);
  await waitForGame(page);
  await page.evaluate(async () => {
    Module.FS.mkdirTree('/home/web_user/.config/pelloran');
    Module.FS.writeFile('/home/web_user/.config/pelloran/pelloran.conf', 'played=yes\n');
    await PelloranStorage.keep();
  });
}

// The right button ends the game; after the banners, one click leaves. Waits until the game has
// left and its files are in the browser's storage.
async function endGame(page) {
  await page.mouse.click(600, 440, { button: 'right' });
  for (let tries = 0; (await lastStatus(page)).phase !== 'click'; ++tries) {
    if (tries > 150) throw new Error('the banners did not come to rest within 15 s');
    await page.waitForTimeout(100);
  }
  await page.mouse.click(600, 440);
  await page.waitForFunction(() => window.Module && Module.exitStatus === 0, null, { timeout: 15000 });
  await page.evaluate(() => PelloranStorage.settled());
}

// A new page of the game, once it has started: the best score it shows.
async function bestShown(context, url) {
  const page = await context.newPage();
  await page.goto(url);
  await waitForGame(page);
  const best = (await settled(page)).hiScore;
  await page.close();
  return best;
}

// Right clicks on the picture that the page did not keep from the browser's menu.
async function countMenus(page) {
  await page.addInitScript(() => {
    window.menusLeftOpen = 0;
    window.addEventListener('contextmenu', (e) => {
      if (!e.defaultPrevented && e.target && e.target.id === 'canvas') ++window.menusLeftOpen;
    });
  });
}

let server = await serve(site);
// A phone's screen for the touch: 390 x 844 points, three pixels to the point.
const phone = { width: 390, height: 844, touch: true, scale: 3 };
const browser = await openBrowser(command.startsWith('touch') ? phone
  : command === 'loading' ? { serviceWorkers: 'block' } : {});
const { page, consoleLines } = browser;
let status = 0;
let expected = null;  // console lines the command makes happen on purpose
try {
  switch (command) {
    case 'first-frame': {
      if (rest[1] !== 'newcomer') await playedBefore(page, server.url);
      await page.goto(`${server.url}?seed=${rest[0]}`);
      await waitForGame(page);
      writePpm(path.join(out, 'page.ppm'), await canvasAtRest(page));
      break;
    }
    case 'moves': {
      await page.goto(`${server.url}?seed=${rest[0]}&record&status`);
      await waitForGame(page);
      await playMoves(page, parseMoves(rest[1]));
      writePpm(path.join(out, 'page.ppm'), await canvasPixels(page));
      const session = await page.evaluate(() => Module.FS.readFile('/tmp/session.txt', { encoding: 'utf8' }));
      fs.writeFileSync(path.join(out, 'session.txt'), session);
      break;
    }
    case 'whole-game': {
      await listenToTheSound(page);
      await countMenus(page);
      await page.goto(`${server.url}?seed=${rest[0]}&status`);
      await waitForGame(page);
      const score = await playToAScore(page, Number(rest[1]));
      fs.writeFileSync(path.join(out, 'score.txt'), `${score}\n`);
      // Two seconds and more without a sound: the page's sound output rests; the game over's
      // sound wakes it, heard below full scale.
      await page.mouse.move(639, 479);
      await page.waitForTimeout(4000);
      const resting = await page.evaluate(() => { window.soundPeak = 0; return window.soundState(); });
      if (resting !== 'suspended') throw new Error(`the silent sound output is ${resting}, not suspended`);
      await page.mouse.click(600, 440, { button: 'right' });
      // The banners in, the game waits for the closing click.
      for (let tries = 0; (await lastStatus(page)).phase !== 'click'; ++tries) {
        if (tries > 150) throw new Error('the banners did not come to rest within 15 s');
        await page.waitForTimeout(100);
      }
      const peak = await page.evaluate(() => window.soundPeak);
      fs.writeFileSync(path.join(out, 'sound.txt'), `${peak}\n`);
      if (!(peak > 0.05 && peak < 1)) throw new Error(`the game over's sound peaked at ${peak} of full scale`);
      await page.mouse.click(600, 440);
      await page.waitForFunction(() => window.Module && Module.exitStatus === 0, null, { timeout: 15000 });
      const said = await page.textContent('#message');
      const menus = await page.evaluate(() => window.menusLeftOpen);
      if (menus !== 0) throw new Error(`the browser's menu opened over the picture ${menus} times`);
      if (!/game is over/.test(said)) throw new Error(`after the game the page says: ${said}`);
      // The same address again: the same seed, whose first balls hold no wildcard.
      await page.reload();
      await waitForGame(page);
      await page.mouse.move(639, 479);
      writePpm(path.join(out, 'page.ppm'), await canvasAtRest(page));
      break;
    }
    case 'touch': {
      // The picture fills the phone's width, in the middle of its height.
      await page.goto(`${server.url}?seed=${rest[0]}&status`);
      await waitForGame(page);
      const k = phone.width / 640, top = (phone.height - 480 * k) / 2;
      const tap = async (cell) => {
        const [x, y] = cellMiddle(cell);
        await page.touchscreen.tap(x * k, top + y * k);
      };
      const [from, to] = parseMoves(rest[1])[0];
      const before = await settled(page);
      await tap(from);
      await settled(page);
      await tap(to);
      await page.waitForTimeout(200);
      const after = await settled(page);
      fs.writeFileSync(path.join(out, 'states.json'), JSON.stringify({ before, after }));
      if (after.ball[to] !== before.ball[from] || after.ball[from] !== 0)
        throw new Error(`after the taps cell ${from} holds ${after.ball[from]} and cell ${to} ${after.ball[to]}, ` +
          `expected 0 and ${before.ball[from]}`);
      break;
    }
    case 'touch-only': {
      await page.goto(`${server.url}?seed=${rest[0]}&status`);
      await waitForGame(page);
      const k = phone.width / 640, top = (phone.height - 480 * k) / 2;
      const at = (cell) => {
        const [x, y] = cellMiddle(cell);
        return { x: x * k, y: top + y * k };
      };
      const cdp = await browser.context.newCDPSession(page);
      const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', {
        type, touchPoints: points.map((p, id) => ({ x: p.x, y: p.y, id })),
      });
      const from = Number(rest[1]), to = Number(rest[2]);
      const before = await settled(page);
      // The finger slides from the ball through free cells to below the board, and lifts there.
      const start = at(from);
      await touch('touchStart', [start]);
      for (let step = 1; step <= 12; ++step) {
        await touch('touchMove', [{ x: start.x, y: start.y + step * 20 * k }]);
        await page.waitForTimeout(30);
      }
      await touch('touchEnd', []);
      await page.waitForTimeout(300);
      const slid = await settled(page);
      if (JSON.stringify(slid.ball) !== JSON.stringify(before.ball) || slid.selected !== before.selected)
        throw new Error(`a slide off the board changed the board: selected ${slid.selected}, ${slid.ballCount} balls`);
      // Two fingers, one on the ball and one on the free cell, pinched together and lifted.
      const a = at(from), b = at(to);
      await touch('touchStart', [a]);
      await touch('touchStart', [a, b]);
      for (let step = 1; step <= 5; ++step) {
        await touch('touchMove', [{ x: a.x + step * 4, y: a.y }, { x: b.x - step * 4, y: b.y }]);
        await page.waitForTimeout(30);
      }
      await touch('touchEnd', [a]);
      await touch('touchEnd', []);
      await page.waitForTimeout(300);
      const pinched = await settled(page);
      if (JSON.stringify(pinched.ball) !== JSON.stringify(before.ball) || pinched.selected !== before.selected)
        throw new Error(`a pinch changed the board: selected ${pinched.selected}, ${pinched.ballCount} balls`);
      // The page's own end of the game, and its another game after the banners.
      const waitPhase = async (phase) => {
        for (let tries = 0; (await lastStatus(page)).phase !== phase; ++tries) {
          if (tries > 150) throw new Error(`the game did not reach its ${phase} phase within 15 s`);
          await page.waitForTimeout(100);
        }
      };
      if (!(await page.isVisible('#end'))) await page.touchscreen.tap(phone.width / 2, 20);
      await page.tap('#end');
      await waitPhase('click');
      await page.tap('#again');
      await waitPhase('rest');
      const another = await settled(page);
      if (another.score !== 0 || another.ballCount !== 3) throw new Error(`"Play again" gave ${another.ballCount} balls`);
      await page.tap('#end');
      await waitPhase('click');
      await page.waitForTimeout(300);
      await page.touchscreen.tap(phone.width / 2, top + 240 * k);
      await page.waitForFunction(() => window.Module && Module.exitStatus === 0, null, { timeout: 15000 });
      break;
    }
    case 'seeds': {
      // Each address's first picture: the same as seed 7's, or not and said so.
      const firstPicture = async (query) => {
        await page.goto(`${server.url}?${query}`);
        await waitForGame(page);
        await page.mouse.move(639, 479);
        return canvasAtRest(page);
      };
      const seven = await firstPicture('seed=7');
      const cases = [
        ['seed=%2B7', true], ['seed=-0', true], ['seed=18446744073709551615', true],
        ['seed=abc', false], ['seed=1.5', false], ['seed=0x10', false], ['seed=', false],
        ['seed=-5', false], ['seed=18446744073709551616', false],
      ];
      for (const [query, number] of cases) {
        const picture = await firstPicture(query);
        // Said once, for a few seconds: the words stay in the page after.
        const said = await page.textContent('#note');
        if (number && said) throw new Error(`?${query} plays its game, yet the page says: ${said}`);
        if (!number && !/random game/.test(said)) throw new Error(`?${query} is no game number, and the page says: "${said}"`);
        if (query === 'seed=%2B7' && !picture.rgba.equals(seven.rgba)) throw new Error('?seed=+7 is not the game of seed 7');
      }
      const usage = consoleLines.filter((l) => /--seed|usage|Usage/.test(l.text));
      if (usage.length) throw new Error(`the console holds the desktop's words: ${usage[0].text}`);
      break;
    }
    case 'controls': {
      for (const size of rest) {
        const [width, height] = size.split('x').map(Number);
        await page.setViewportSize({ width, height });
        await page.goto(`${server.url}?seed=1&status`);
        await waitForGame(page);
        const scale = Math.min(width / 640, height / 480);
        const picture = { x: (width - 640 * scale) / 2, y: (height - 480 * scale) / 2, w: 640 * scale, h: 480 * scale };
        const onPage = (x, y) => [picture.x + x * scale, picture.y + y * scale];
        // The buttons the player can see, and where.
        const buttons = () => page.evaluate(() => [...document.querySelectorAll('button')]
          .filter((b) => {
            if (!b.getClientRects().length) return false;  // not laid out: none shown
            for (let e = b; e; e = e.parentElement) if (Number(getComputedStyle(e).opacity) < 0.01) return false;
            return true;
          })
          .map((b) => { const r = b.getBoundingClientRect(); return { id: b.id, x: r.x, y: r.y, w: r.width, h: r.height }; }));
        const overlap = (a, b) => a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
        const coverNone = async (when) => {
          for (const b of await buttons())
            if (overlap(b, picture)) throw new Error(`at ${size} ${when} the button ${b.id} covers the picture`);
        };
        // Brought up: wherever they are, never over "score", "hiscore" or the board.
        for (const b of await buttons()) {
          const keepOff = [[0, 0, 120, 100], [470, 0, 170, 100], [130, 50, 380, 380]].map(([x, y, w, h]) =>
            ({ x: picture.x + x * scale, y: picture.y + y * scale, w: w * scale, h: h * scale }));
          if (keepOff.some((r) => overlap(b, r))) throw new Error(`at ${size} the button ${b.id} covers the scores or the board`);
        }
        // A move played: the buttons have gone off the picture by the time it is made.
        await page.mouse.move(...onPage(...cellMiddle(50)), { steps: 5 });
        await page.waitForTimeout(3500);
        await coverNone('while a ball is chosen');
        await page.mouse.click(...onPage(...cellMiddle(50)));
        await settled(page);
        await page.mouse.click(...onPage(...cellMiddle(5)));
        await page.waitForTimeout(300);
        await coverNone('as the ball moves');
        await settled(page);
        await coverNone('after the move');
        // Beside a wide picture the buttons stay in the margin, always there.
        if (width / height > 1.5 && (await buttons()).length < 2) throw new Error(`at ${size} the buttons are gone`);
      }
      break;
    }
    case 'gamepad': {
      // How many gamepad listeners the page holds: a browser looks for pads while there is one.
      await page.addInitScript(() => {
        window.padListeners = 0;
        const add = EventTarget.prototype.addEventListener, remove = EventTarget.prototype.removeEventListener;
        const isPad = (type) => type === 'gamepadconnected' || type === 'gamepaddisconnected';
        EventTarget.prototype.addEventListener = function (type, ...more) {
          if (isPad(type)) ++window.padListeners;
          return add.call(this, type, ...more);
        };
        EventTarget.prototype.removeEventListener = function (type, ...more) {
          if (isPad(type)) --window.padListeners;
          return remove.call(this, type, ...more);
        };
      });
      const listening = async (wanted, label) => {
        await page.waitForFunction((on) => (window.padListeners > 0) === on, wanted, { timeout: 10000 })
          .catch(() => { throw new Error(`the page ${wanted ? 'does not listen' : 'still listens'} for gamepads`); });
        const said = await page.textContent('#pad');
        if (said !== label) throw new Error(`the button says "${said}", not "${label}"`);
      };
      await page.goto(`${server.url}?seed=${rest[0]}&status`);
      await waitForGame(page);
      await settled(page);
      await listening(false, 'Gamepad: off');
      await page.click('#pad');
      await listening(true, 'Gamepad: on');
      await page.reload();
      await waitForGame(page);
      await listening(true, 'Gamepad: on');
      await page.click('#pad');
      await listening(false, 'Gamepad: off');
      // The game plays on: a click on a cell moves the arrow there.
      const before = await settled(page);
      await clickAt(page, ...cellMiddle(40));
      const after = await settled(page);
      if (after.cursor === undefined || JSON.stringify(after.cursor) === JSON.stringify(before.cursor))
        throw new Error(`the arrow did not move: ${JSON.stringify(before.cursor)} then ${JSON.stringify(after.cursor)}`);
      break;
    }
    case 'missing-data': {
      await page.goto(server.url);
      await page.waitForSelector('#message.shown', { timeout: 15000 });
      fs.writeFileSync(path.join(out, 'message.txt'), await page.textContent('#said'));
      if (!(await page.isVisible("#retry"))) throw new Error('the page offers no way to try again');
      await page.waitForTimeout(500);
      // The missing file's own failed load is what the page reports; nothing else is wrong.
      expected = /status of 404|File not found : \S*pelloran\.data/;
      break;
    }
    case 'notices': {
      await playedBefore(page, server.url);
      await page.goto(`${server.url}?seed=${rest[0]}&status`);
      await waitForGame(page);
      await page.mouse.move(639, 479);
      await settled(page);
      const still = await canvasAtRest(page);
      // Rows of the picture: the board and the score above 420, the notices' band below it.
      const rowsDiffer = (a, b, from, to) => {
        const bytes = 4 * a.width;
        return !a.rgba.subarray(from * bytes, to * bytes).equals(b.rgba.subarray(from * bytes, to * bytes));
      };
      const bands = [];
      for (const [key, name] of [['Escape', 'escape'], ['m', 'mute']]) {
        await page.keyboard.press(key);
        let shown = null;
        for (let tries = 0; tries < 40 && !shown; ++tries) {
          await page.waitForTimeout(25);
          const now = await canvasPixels(page);
          if (rowsDiffer(now, still, 420, 480)) shown = now;
        }
        if (!shown) throw new Error(`${key} showed no notice below the board`);
        writePpm(path.join(out, `${name}.ppm`), shown);
        if (rowsDiffer(shown, still, 0, 400)) throw new Error(`the notice of ${key} reached above the band below the board`);
        bands.push(shown);
        let gone = false;
        for (let tries = 0; tries < 100 && !gone; ++tries) {
          await page.waitForTimeout(100);
          gone = (await canvasPixels(page)).rgba.equals(still.rgba);
        }
        if (!gone) throw new Error(`the notice of ${key} stayed on the picture for 10 s`);
      }
      if (!rowsDiffer(bands[0], bands[1], 420, 480)) throw new Error('Escape and M showed the same notice');
      break;
    }
    case 'loading': {
      expected = /Service Worker registration blocked by Playwright/;
      // About 1.4 MB at 400 kB/s: three seconds and more of loading.
      const cdp = await browser.context.newCDPSession(page);
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions', {
        offline: false, latency: 100, downloadThroughput: 400 * 1024, uploadThroughput: 100 * 1024,
      });
      await page.goto(server.url, { waitUntil: 'commit' });
      const widths = [];
      for (let tries = 0; tries < 600; ++tries) {
        const now = await page.evaluate(() => {
          const loading = document.getElementById('loading');
          if (!loading) return null;
          return loading.classList.contains('gone') ? 'gone' : document.querySelector('#bar div').style.width;
        });
        if (now === 'gone') break;
        if (now !== null && now !== widths[widths.length - 1]) widths.push(now);
        await page.waitForTimeout(50);
      }
      fs.writeFileSync(path.join(out, 'bar.txt'), widths.join(' ') + '\n');
      const numbers = widths.map((w) => parseFloat(w) || 0);
      if (new Set(numbers).size < 4) throw new Error(`the bar took only these widths: ${widths.join(' ')}`);
      if (numbers.some((n, i) => i && n < numbers[i - 1])) throw new Error(`the bar went back: ${widths.join(' ')}`);
      await waitForGame(page);
      await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
      // The packed file never comes: after its time the page says so; trying again loads it.
      let held = true;
      await page.route('**/pelloran.data?*', async (route) => {
        if (!held) return route.continue();
        await new Promise(() => {});
      });
      await page.goto(server.url);
      await page.waitForSelector('#message.shown', { timeout: 40000 });
      const said = await page.textContent('#said');
      fs.writeFileSync(path.join(out, 'message.txt'), said);
      if (!/pelloran\.data has not come/.test(said)) throw new Error(`a stalled file, and the page says: ${said}`);
      held = false;
      await page.click('#retry');
      await waitForGame(page);
      break;
    }
    case 'offline': {
      // With the server gone, the page's own load from the network fails before the kept copy
      // is taken: the browser says so in the console.
      expected = /Failed to load resource: net::ERR_(CONNECTION_RESET|CONNECTION_REFUSED|EMPTY_RESPONSE|FAILED)/;
      const url = `${server.url}?seed=1&status`;
      await page.goto(url);
      await waitForGame(page);
      // The service worker has kept every file of the site.
      const kept = await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        const names = (await caches.keys()).filter((n) => n.startsWith('pelloran-'));
        return names.length === 1 ? (await (await caches.open(names[0])).keys()).length : -names.length;
      });
      if (kept < 9) throw new Error(`the service worker kept ${kept} files`);
      const port = server.port;
      await server.stop();
      await page.reload();
      await waitForGame(page);
      const before = await settled(page);
      await playMoves(page, [[50, 5]]);
      const after = await settled(page);
      if (after.ball[5] !== before.ball[50] || after.ball[50] !== 0) throw new Error('with no network the move was not made');
      // The next version: its own name for every file, one mark of its own.
      const next = path.join(out, 'next-site');
      fs.rmSync(next, { recursive: true, force: true });
      fs.mkdirSync(next, { recursive: true });
      for (const f of fs.readdirSync(site)) fs.copyFileSync(path.join(site, f), path.join(next, f));
      const old = fs.readFileSync(path.join(site, 'index.html'), 'utf8').match(/var version = '([0-9a-f]+)'/)[1];
      const fresh = 'fedcba987654';
      for (const f of ['index.html', 'sw.js'])
        fs.writeFileSync(path.join(next, f), fs.readFileSync(path.join(next, f), 'utf8').split(old).join(fresh));
      fs.appendFileSync(path.join(next, 'storage.js'), `\nwindow.siteVersion = '${fresh}';\n`);
      server = await serve(next, port);
      await page.goto(url);
      await waitForGame(page);
      const taken = await page.evaluate(() => ({
        mark: window.siteVersion,
        files: performance.getEntriesByType('resource').map((e) => e.name).filter((n) => /pelloran\.(js|wasm|data)|storage\.js/.test(n)),
      }));
      if (taken.mark !== fresh) throw new Error('the next visit did not take the new version');
      const mixed = taken.files.filter((n) => !n.includes(`v=${fresh}`));
      if (mixed.length || taken.files.length < 4) throw new Error(`the new version's page loaded ${taken.files.join(', ')}`);
      break;
    }
    case 'two-pages': {
      const url = `${server.url}?seed=${rest[0]}&status`;
      await page.goto(url);
      await waitForGame(page);
      const other = await browser.context.newPage();
      await other.goto(url);
      await waitForGame(other);
      const score = await playToAScore(other, Number(rest[1]));
      await endGame(other);
      // This game believed the best was 0, and ends at 0 after the other stored its score.
      await page.bringToFront();
      if ((await settled(page)).hiScore !== 0) throw new Error('the first page began with a best score');
      await endGame(page);
      const best = await bestShown(browser.context, url);
      fs.writeFileSync(path.join(out, 'best.txt'), `${score} ${best}\n`);
      if (best !== score) throw new Error(`scored ${score} in one page, and the next page shows ${best} as the best`);
      break;
    }
    case 'page-goes': {
      const url = `${server.url}?seed=${rest[0]}&status`;
      await page.goto(url);
      await waitForGame(page);
      const score = await playToAScore(page, Number(rest[1]));
      if (rest[2] === 'reload') await page.reload();
      else await page.close({ runBeforeUnload: true });
      const best = await bestShown(browser.context, url);
      fs.writeFileSync(path.join(out, 'best.txt'), `${score} ${best}\n`);
      if (best !== score) throw new Error(`scored ${score}, the page went (${rest[2]}), and the next shows ${best} as the best`);
      break;
    }
    case 'no-storage': {
      await page.addInitScript((how) => {
        if (how === 'missing') {
          delete window.indexedDB;
          Object.defineProperty(window, 'indexedDB', { value: undefined });
        } else {
          // As a browser that blocks the site's data refuses it.
          IDBFactory.prototype.open = function () {
            throw new DOMException('The user denied permission to access the database.', 'SecurityError');
          };
        }
      }, rest[1]);
      await page.goto(`${server.url}?seed=${rest[0]}&status`);
      await waitForGame(page);
      const before = await settled(page);
      await playMoves(page, [[50, 5]]);
      const after = await settled(page);
      if (after.ball[5] !== before.ball[50] || after.ball[50] !== 0) throw new Error('the ball at cell 50 did not move to cell 5');
      await page.waitForSelector('#note.shown', { timeout: 5000 });
      const said = await page.textContent('#note');
      fs.writeFileSync(path.join(out, 'note.txt'), said);
      if (!/best score will not be kept/.test(said)) throw new Error(`the page says: ${said}`);
      break;
    }
    default:
      throw new Error(`unknown command ${command}`);
  }
} catch (e) {
  console.error(`play.mjs ${command}: ${e.message}`);
  status = 1;
}
fs.writeFileSync(path.join(out, 'console.txt'),
  consoleLines.map((l) => `${l.type}: ${l.text}`).join('\n') + '\n');
const problems = consoleProblems(consoleLines).filter((l) => !expected || !expected.test(l.text));
if (problems.length) {
  console.error(`play.mjs ${command}: the console holds errors or warnings:\n` +
    problems.map((l) => `  ${l.type}: ${l.text}`).join('\n'));
  status = 1;
}
await browser.close();
server.stop();
process.exit(status);
