// SPDX-License-Identifier: MIT
// play.mjs -- plays the browser build in headless Chromium for the end-to-end tests: the site
// served on 127.0.0.1 for the run, the page at 640 x 480, the canvas written out as pictures
//
//   play.mjs SITE OUT first-frame SEED           OUT/page.ppm: the first frame at rest
//   play.mjs SITE OUT moves SEED A-B,C-D,...     each move clicked (ball, then cell), waited for:
//                                                OUT/page.ppm and the session OUT/session.txt
//   play.mjs SITE OUT whole-game SEED MOST       moves chosen from the picture until a score
//                                                (OUT/score.txt), at most MOST; the right
//                                                button, the banners, the closing click; the
//                                                page reloaded: OUT/page.ppm
//   play.mjs SITE OUT missing-data               the page's message: OUT/message.txt
// Every command writes the console's lines to OUT/console.txt and fails on any error or warning
// there but the browser's own notices about SDL's audio output.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {
  canvasAtRest, cellMiddle, clickAt, consoleProblems, openBrowser, serve, sourceDir, waitForGame,
  writePpm,
} from './page.mjs';

const [site, out, command, ...rest] = process.argv.slice(2);
fs.mkdirSync(out, { recursive: true });

function parseMoves(text) {
  return text.split(',').map((m) => m.split('-').map(Number));
}

async function playMoves(page, moves) {
  for (const [from, to] of moves) {
    await clickAt(page, ...cellMiddle(from));
    await canvasAtRest(page);
    await clickAt(page, ...cellMiddle(to));
    // The ball travels, then two new ones appear: at rest only after both.
    await page.waitForTimeout(400);
    await canvasAtRest(page);
  }
  // The cursor parked in the bottom right corner, off the board and the score line.
  await page.mouse.move(639, 479);
  await page.waitForTimeout(100);
}

// The board as the tests' picture reader sees it on the canvas at rest: each cell's colour
// and ball ('b1' to 'b7', a wildcard otherwise), and the score.
function readBoard(picture) {
  const shot = path.join(out, 'board.ppm'), json = path.join(out, 'board.json');
  writePpm(shot, picture);
  const check = spawnSync('python3', [path.join(sourceDir, 'tests/e2e/check.py'), 'board', shot, json],
    { encoding: 'utf8' });
  if (check.status !== 0) throw new Error(`the board cannot be read: ${check.stdout}${check.stderr}`);
  return JSON.parse(fs.readFileSync(json, 'utf8'));
}

// A move that takes a ball onto a free cell of its own colour that it can reach, of the colour
// already most often matched; none when there is no such move.
function nextMove(cells) {
  const colourOf = (c) => (c.ball && /^b[1-7]$/.test(c.ball) ? Number(c.ball[1]) : 0);
  const matched = {};
  for (const c of cells) if (colourOf(c) && colourOf(c) === c.colour) matched[c.colour] = (matched[c.colour] || 0) + 1;
  let best = null;
  for (const c of cells) {
    const b = colourOf(c);
    if (!b || b === c.colour) continue;
    const seen = new Set([c.cell]), todo = [c.cell];
    while (todo.length) {
      const k = todo.pop();
      for (const [n, ok] of [[k - 1, k % 9 > 0], [k + 1, k % 9 < 8], [k - 9, k >= 9], [k + 9, k < 72]]) {
        if (!ok || seen.has(n) || cells[n].ball) continue;
        seen.add(n);
        todo.push(n);
        const worth = matched[b] || 0;
        if (cells[n].colour === b && (!best || worth > best.worth)) best = { worth, from: c.cell, to: n };
      }
    }
  }
  return best && [best.from, best.to];
}

// Moves chosen from the picture until the score is no longer 0; the score.
async function playToAScore(page, most) {
  for (let n = 0; n < most; ++n) {
    await page.mouse.move(639, 479);
    const board = readBoard(await canvasAtRest(page));
    if (Number(board.score) > 0) return Number(board.score);
    const move = nextMove(board.cells);
    if (!move) throw new Error(`no move takes a ball onto its own colour after ${n} moves`);
    await playMoves(page, [move]);
  }
  throw new Error(`no score within ${most} moves`);
}

const server = await serve(site);
const browser = await openBrowser();
const { page, consoleLines } = browser;
let status = 0;
let expected = null;  // console lines the command makes happen on purpose
try {
  switch (command) {
    case 'first-frame': {
      await page.goto(`${server.url}?seed=${rest[0]}`);
      await waitForGame(page);
      writePpm(path.join(out, 'page.ppm'), await canvasAtRest(page));
      break;
    }
    case 'moves': {
      await page.goto(`${server.url}?seed=${rest[0]}&record`);
      await waitForGame(page);
      await canvasAtRest(page);
      await playMoves(page, parseMoves(rest[1]));
      writePpm(path.join(out, 'page.ppm'), await canvasAtRest(page));
      const session = await page.evaluate(() => Module.FS.readFile('/tmp/session.txt', { encoding: 'utf8' }));
      fs.writeFileSync(path.join(out, 'session.txt'), session);
      break;
    }
    case 'whole-game': {
      await page.goto(`${server.url}?seed=${rest[0]}`);
      await waitForGame(page);
      await canvasAtRest(page);
      const score = await playToAScore(page, Number(rest[1]));
      fs.writeFileSync(path.join(out, 'score.txt'), `${score}\n`);
      await page.mouse.click(600, 440, { button: 'right' });
      await page.waitForTimeout(500);
      await canvasAtRest(page);
      await page.mouse.click(600, 440);
      await page.waitForFunction(() => window.Module && Module.exitStatus === 0, null, { timeout: 15000 });
      const said = await page.textContent('#message');
      if (!/game is over/.test(said)) throw new Error(`after the game the page says: ${said}`);
      await page.reload();
      await waitForGame(page);
      await page.mouse.move(639, 479);
      writePpm(path.join(out, 'page.ppm'), await canvasAtRest(page));
      break;
    }
    case 'missing-data': {
      await page.goto(server.url);
      await page.waitForSelector('#message.shown', { timeout: 15000 });
      fs.writeFileSync(path.join(out, 'message.txt'), await page.textContent('#message'));
      await page.waitForTimeout(500);
      // The missing file's own failed load is what the page reports; nothing else is wrong.
      expected = /status of 404|File not found : \S*pelloran\.data/;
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
