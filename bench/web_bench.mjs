// SPDX-License-Identifier: MIT
// web_bench.mjs -- the browser's side of make bench, in headless Chromium, one figure a run,
// printed as a number: the frame benchmark built for the browser, the page's load to its first
// frame that holds the picture, or idle play's processor time over all of Chromium's processes.
//
//   web_bench.mjs compose BENCH_SITE          microseconds to compose a fully changed frame
//   web_bench.mjs first-frame SITE            seconds from navigation to the picture
//   web_bench.mjs idle SITE WxH SECONDS       share of a core at rest on a page of that size
import fs from 'node:fs';
import { openBrowser, serve } from '../tests/web/page.mjs';

const [mode, site, ...rest] = process.argv.slice(2);

// Google Benchmark's report of one run in the page.
async function composeInBrowser() {
  const server = await serve(site);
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

// From the start of the page's navigation to the first picture on the canvas (the first frame
// put there that is not all black), in seconds: the median of five fresh loads.
async function firstFrames(url) {
  const times = [];
  for (let n = 0; n < 5; ++n) {
    const browser = await openBrowser();
    try {
      await browser.page.addInitScript(() => {
        const put = CanvasRenderingContext2D.prototype.putImageData;
        CanvasRenderingContext2D.prototype.putImageData = function (...args) {
          if (window.firstFrameAt === undefined) {
            const data = args[0].data;
            for (let i = 0; i < data.length; i += 4 * 97)
              if (data[i] || data[i + 1] || data[i + 2]) {
                window.firstFrameAt = performance.now();
                break;
              }
          }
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

// The game's page at rest (seed 7, the pointer never moved) for that long: the share of one core
// that Chromium's processes took.
async function idle(url, width, height, seconds) {
  const browser = await openBrowser({ width, height });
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

if (mode === 'compose') {
  console.log(await composeInBrowser());
} else {
  const server = await serve(site);
  try {
    if (mode === 'first-frame') {
      console.log(await firstFrames(server.url));
    } else {
      const [width, height] = rest[0].split('x').map(Number);
      console.log(await idle(server.url, width, height, Number(rest[1])));
    }
  } finally {
    server.stop();
  }
}
