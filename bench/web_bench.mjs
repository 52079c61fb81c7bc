// SPDX-License-Identifier: MIT
// web_bench.mjs -- the browser's side of make bench, in headless Chromium: the frame benchmark
// built for the browser, the page's load to its first frame, and a minute of idle play's
// processor time over all of Chromium's processes. Prints one JSON object.
//
//   web_bench.mjs SITE BENCH_SITE IDLE_SECONDS
import fs from 'node:fs';
import { openBrowser, serve } from '../tests/web/page.mjs';

const [site, benchSite, idleSeconds] = process.argv.slice(2);
const result = {};

// Google Benchmark's report of one run in the page.
async function composeInBrowser() {
  const server = await serve(benchSite);
  const browser = await openBrowser();
  try {
    const args = '--benchmark_filter=^ComposeLiveScene$ --benchmark_repetitions=5 ' +
      '--benchmark_report_aggregates_only=true --benchmark_format=json';
    await browser.page.goto(`${server.url}?args=${encodeURIComponent(args)}`);
    await browser.page.waitForFunction(() => window.benchStatus !== undefined, null, { timeout: 300000 });
    const report = JSON.parse(await browser.page.evaluate(() => window.benchOutput));
    const median = report.benchmarks.find((b) => b.aggregate_name === 'median');
    return median.real_time * { ns: 1e-3, us: 1, ms: 1e3 }[median.time_unit];
  } finally {
    await browser.close();
    server.stop();
  }
}

// From the start of the page's navigation to the first picture on the canvas, in seconds: the
// median of five fresh loads.
async function firstFrames(url) {
  const times = [];
  for (let n = 0; n < 5; ++n) {
    const browser = await openBrowser();
    try {
      await browser.page.addInitScript(() => {
        const put = CanvasRenderingContext2D.prototype.putImageData;
        CanvasRenderingContext2D.prototype.putImageData = function (...args) {
          if (window.firstFrameAt === undefined) window.firstFrameAt = performance.now();
          return put.apply(this, args);
        };
      });
      await browser.page.goto(`${url}?seed=7`);
      await browser.page.waitForFunction(() => window.firstFrameAt !== undefined, null, { timeout: 30000 });
      times.push(await browser.page.evaluate(() => window.firstFrameAt / 1000));
    } finally {
      await browser.close();
    }
  }
  times.sort((a, b) => a - b);
  return times[2];
}

// Processor seconds (user and system) of a process and all its descendants.
function treeSeconds(root) {
  const children = {};
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      (children[fields[1]] ||= []).push({ pid: entry, ticks: Number(fields[11]) + Number(fields[12]) });
    } catch {
      // gone meanwhile
    }
  }
  let ticks = 0;
  const todo = [String(root)];
  const own = fs.readFileSync(`/proc/${root}/stat`, 'utf8');
  const f = own.slice(own.lastIndexOf(')') + 2).split(' ');
  ticks += Number(f[11]) + Number(f[12]);
  while (todo.length) {
    for (const c of children[todo.pop()] || []) {
      ticks += c.ticks;
      todo.push(c.pid);
    }
  }
  return ticks / 100;
}

// The game's page at rest (640 x 480, seed 7, the pointer never moved) for that long: the share
// of one core that Chromium's processes took.
async function idle(url, seconds) {
  const browser = await openBrowser();
  try {
    await browser.page.goto(`${url}?seed=7`);
    await browser.page.waitForTimeout(3000);
    const pid = browser.context.browser()?.process?.()?.pid ?? findBrowserPid(browser.profile);
    const before = treeSeconds(pid);
    const start = Date.now();
    await browser.page.waitForTimeout(seconds * 1000);
    return (treeSeconds(pid) - before) / ((Date.now() - start) / 1000);
  } finally {
    await browser.close();
  }
}

// The browser's own process: the one whose command line names this run's profile and has no
// --type (the renderers, the GPU and the utilities have one).
function findBrowserPid(profile) {
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const cmd = fs.readFileSync(`/proc/${entry}/cmdline`, 'utf8').split('\0');
      if (cmd.some((a) => a === `--user-data-dir=${profile}`) && !cmd.some((a) => a.startsWith('--type=')))
        return Number(entry);
    } catch {
      // gone meanwhile
    }
  }
  throw new Error('no Chromium process found');
}

const server = await serve(site);
try {
  result.composeMicroseconds = await composeInBrowser();
  result.firstFrameSeconds = await firstFrames(server.url);
  result.idleCoreShare = await idle(server.url, Number(idleSeconds));
} finally {
  server.stop();
}
console.log(JSON.stringify(result));
