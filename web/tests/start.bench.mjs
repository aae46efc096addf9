// The time to the start panel alone, side by side for several builds, in turns: each start in a
// browser of its own from idleship-server (as scripts/play.sh serves the game), timed in the page
// (start_panel.mjs), with the page's own boot figures (module ready, game started, first draw).
// Medians with their range. A benchmark: it prints figures and has no verdict.
//
//   IDLESHIP_SERVER=.../idleship-server node tests/start.bench.mjs [RUNS] [NAME=WASM_BUILD_DIR ...]
//
// START_PROFILE=DIR also writes a CPU profile of each build's last start (sampled every 50 µs,
// for Chrome's DevTools), as DIR/NAME.cpuprofile.
import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { startSiteServer } from './bench_server.mjs';
import { buildDir, launchBrowser, PHONE } from './phone.mjs';
import { timeStartPanel } from './start_panel.mjs';

const runs = Number(process.argv[2] ?? 15);
const builds = process.argv.slice(3).map((a) => a.split('='));
if (!builds.length) builds.push(['build', buildDir]);
const SERVER = process.env.IDLESHIP_SERVER;
if (!SERVER) throw new Error('IDLESHIP_SERVER must name the idleship-server binary');
const PROFILE = process.env.START_PROFILE ?? '';

async function oneStart(url, profileTo) {
  const browser = await launchBrowser();
  const page = await (await browser.newContext({ ...PHONE })).newPage();
  let cdp = null;
  if (profileTo) {
    cdp = await page.context().newCDPSession(page);
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 50 });
    await cdp.send('Profiler.start');
  }
  const times = await timeStartPanel(page, url);
  const boot = await page.evaluate(() => window.idleship?.frames.boot);
  if (cdp) await writeFile(profileTo, JSON.stringify((await cdp.send('Profiler.stop')).profile));
  await browser.close();
  return { ...times, ...boot };
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const fig = (xs) => `${median(xs).toFixed(0)} (${Math.min(...xs).toFixed(0)}..${Math.max(...xs).toFixed(0)})`;

const servers = await Promise.all(builds.map(([, dir]) => startSiteServer(SERVER, join(dir, 'site'))));
const results = builds.map(() => ({ usable: [], painted: [], module: [], start: [], firstDraw: [] }));
for (let r = 0; r < runs; ++r) {
  for (let i = 0; i < builds.length; ++i) {
    const last = PROFILE && r === runs - 1 ? join(PROFILE, `${builds[i][0]}.cpuprofile`) : '';
    const t = await oneStart(servers[i].url, last);
    for (const k of Object.keys(results[i])) results[i][k].push(t[k]);
  }
}
console.log(`start panel from idleship-server, ${runs} starts per build in turns, each in its own browser`);
console.log('ms: median (min..max)');
for (let i = 0; i < builds.length; ++i) {
  const res = results[i];
  console.log(`${builds[i][0]}: start panel ${fig(res.usable)} (painted ${fig(res.painted)}); ` +
    `module ${fig(res.module)}, game start ${fig(res.start)}, first draw ${fig(res.firstDraw)}`);
}
await Promise.all(servers.map((s) => s.close()));
