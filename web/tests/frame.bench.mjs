// The page's costs in a late game on a phone, side by side for several builds, in turns, on fresh
// profiles: the tick frame and the auto-save frame (main-thread tasks from a Chromium trace, with
// their script, style, layout and paint), the 1800-tick payout on a return to the page (cold: the
// first on the page; warm: the next; its handler, and the rendering of the frame that shows its
// message), and the time to the start panel from idleship-server (to its first paint, and to the
// page being free to take a tap after it).
// Medians with their range. A benchmark: it prints figures and has no verdict.
//
//   node tests/frame.bench.mjs [RUNS] [NAME=WASM_BUILD_DIR ...]
//
// Without builds it measures build/wasm. IDLESHIP_SERVER names the idleship-server binary (no
// start figure without one); FRAME_TICKS the ticks traced per run (20); BENCH_TRACE a file for
// the last run's trace (for chrome://tracing or Perfetto).
import { writeFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { startSiteServer } from './bench_server.mjs';
import {
  buildDir,
  continueGame,
  importSave,
  launchBrowser,
  openPhonePage,
  PHONE,
  range,
  setHidden,
  shown,
  tap,
} from './phone.mjs';
import { serve } from './serve.mjs';
import { timeStartPanel } from './start_panel.mjs';

const require = createRequire(import.meta.url);
const runs = Number(process.argv[2] ?? 3);
const builds = process.argv.slice(3).map((a) => a.split('='));
if (!builds.length) builds.push(['build', buildDir]);
const TICKS = Number(process.env.FRAME_TICKS ?? 20);
const SERVER = process.env.IDLESHIP_SERVER ?? '';
// Starts timed per run and build: one start varies by tens of ms from the next.
const START_SAMPLES = 3;

// A late game as the rules make it, the factory tabs full: second round, every tab open, stocks
// full, sciences researched, ten slots of every facility at work.
function lateGameScript() {
  const lines = ['new', 'click NewGameButton', 'click SkipButton', 'set Round 2', 'set GameStage 17'];
  lines.push('set Yabou 50000', 'set Bit 900000000');
  for (const stock of ['Raw', 'Material', 'Item', 'Record', 'Human']) {
    lines.push(...range(0, 99).map((i) => `set ${stock}[${i}] 1e15`));
  }
  lines.push('call Main.MenuUnlock');
  for (const id of [...range(1, 140), ...range(1000, 1064), ...range(8000, 8012), ...range(9000, 9026)]) {
    lines.push(`call Science.ScienceLvUp ${id}`);
  }
  for (const i of range(1, 10)) {
    lines.push(`set CollectLv[${i}] 30`, `set CollectTG[${i}] ${((i - 1) % 15) * 10 + 11 + ((i - 1) % 4)}`);
    for (const lv of ['RefiningLv', 'MachiningLv', 'ComputerLv', 'FieldLv']) lines.push(`set ${lv}[${i}] 25`);
    lines.push(`set RefiningTG[${i}] ${1 + ((i - 1) % 23)}`, `set MachiningTG[${i}] ${1001 + ((i - 1) % 22)}`);
    lines.push(`set ComputerTG[${i}] ${2001 + ((i - 1) % 11)}`, `set FieldTG[${i}] ${3001 + ((i - 1) % 12)}`);
    lines.push(`set ElectricLv[${i}] 10`, `set ElectricTG[${i}] ${2 + ((i - 1) % 5)}`);
  }
  lines.push('tick 1', 'call Save.SaveGame', 'savetext');
  return lines.join('\n') + '\n';
}

async function lateGameSave(dir) {
  const out = await (await require(join(dir, 'web/idleship_node.cjs'))()).runScript(lateGameScript());
  if (/"error"/.test(out)) throw new Error(`the save script failed:\n${out}`);
  return JSON.parse(out.trim().split('\n').pop());
}

// Marks in the trace: each drain with its record count, each write of the game's storage, each
// frame that left work for a task after the paint (a build that defers its auto-save's write).
function instrument() {
  const m = window.idleship.module;
  if (m.hasDeferred) {
    const hasDeferred = m.hasDeferred.bind(m);
    m.hasDeferred = () => {
      const waiting = hasDeferred();
      if (waiting) performance.mark('deferred');
      return waiting;
    };
  }
  const r = window.idleship.renderer;
  const apply = r.apply.bind(r);
  r.apply = (drained) => {
    let n = 0;
    for (let i = drained.indexOf('\x1e'); i >= 0; i = drained.indexOf('\x1e', i + 1)) n += 1;
    performance.mark(`drain:${n}`);
    apply(drained);
  };
  const setItem = Storage.prototype.setItem;
  Storage.prototype.setItem = function (k, v) {
    if (k.startsWith('idleship:')) performance.mark('save');
    return setItem.call(this, k, v);
  };
}

// Back on the page: ms of the visibility handler (the game's payout and the DOM update), and of
// the rendering left for the frame after it (from that frame's last animation callback to the
// task after the frame: the style, layout and paint that show the pop-up).
function showPage(page) {
  return page.evaluate(
    () =>
      new Promise((done) => {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => false });
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'visible' });
        const t0 = performance.now();
        document.dispatchEvent(new Event('visibilitychange'));
        const ms = performance.now() - t0;
        requestAnimationFrame(() => {
          const t1 = performance.now();
          const after = new MessageChannel();
          after.port1.onmessage = () => done({ ms, render: performance.now() - t1 });
          after.port2.postMessage(null);
        });
      }),
  );
}

// The page goes to the background for an hour and comes back (a save with no leave time pays
// nothing on the continue, so the first of these is the first payout on the page).
async function payout(page) {
  await setHidden(page, true);
  await page.evaluate(() => (window.benchAway += 3600e3));
  const { ms, render } = await showPage(page);
  const game = await page.evaluate(() => window.benchGameMs);
  await page.locator(shown('HelpPanel')).waitFor();
  const said = await page.locator(shown('HelpPanelTxt')).first().textContent();
  if (!/1800时刻的生产/.test(said)) throw new Error(`no 1800-tick payout: ${said}`);
  await tap(page, 'HelpClose');
  return { ms, game, render };
}

// The game's part of the visibility handler (the binding call), apart from the DOM update.
function timeVisibility() {
  const m = window.idleship.module;
  const call = m.visibilityChanged.bind(m);
  m.visibilityChanged = (hidden) => {
    const t0 = performance.now();
    call(hidden);
    window.benchGameMs = performance.now() - t0;
  };
}

// A tick (one a second) refreshes the header's counters and the open tab's rows, 20 records and
// more here; a frame between ticks carries none or a few.
const TICK_RECORDS = 10;

const RENDER_STEPS = {
  style: ['UpdateLayoutTree'],
  layout: ['Layout'],
  paint: ['PrePaint', 'Paint', 'Layerize'],
};

// The main-thread tasks of a trace that drew a tick (no save in it), the frames that saved or
// queued a save, and the auto-save tasks (a save written in a task of its own after the frame),
// each with its parts in ms. Style and layout forced by the script count in the script's part;
// the rendering steps are those after it; a task's script is its timer callback.
function frameTasks(trace) {
  const events = trace.traceEvents;
  const main = events.find((e) => e.ph === 'M' && e.name === 'thread_name' && e.args?.name === 'CrRendererMain' &&
    events.some((f) => f.pid === e.pid && f.tid === e.tid && f.name === 'FireAnimationFrame'));
  const own = events.filter((e) => e.pid === main.pid && e.tid === main.tid);
  const tasks = own
    .filter((e) => e.ph === 'X' && (e.name === 'RunTask' || e.name === 'ThreadControllerImpl::RunTask'))
    .sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  const top = [];
  for (const t of tasks) if (!top.length || t.ts >= top[top.length - 1].ts + top[top.length - 1].dur) top.push(t);
  const inside = (t, e) => e.ts >= t.ts && e.ts <= t.ts + t.dur;
  const scripts = own.filter((e) => e.ph === 'X' && e.name === 'FireAnimationFrame');
  const timers = own.filter((e) => e.ph === 'X' && e.name === 'TimerFire');
  const steps = own.filter((e) => e.ph === 'X' && Object.values(RENDER_STEPS).flat().includes(e.name));
  const marks = own.filter((e) => e.cat?.includes('blink.user_timing') && /^(drain:\d+|save|deferred)$/.test(e.name));
  const ticks = [];
  const saves = [];
  const saveTasks = [];
  for (const t of top) {
    const m = marks.filter((e) => inside(t, e));
    const drained = Math.max(0, ...m.filter((e) => e.name.startsWith('drain:')).map((e) => Number(e.name.slice(6))));
    const saved = m.some((e) => e.name === 'save' || e.name === 'deferred');
    if (!saved && drained < TICK_RECORDS) continue;
    const script = scripts.filter((e) => inside(t, e));
    if (saved && !script.length) {
      const timer = timers.filter((e) => inside(t, e));
      saveTasks.push({ task: t.dur / 1000, script: timer.reduce((s, e) => s + e.dur, 0) / 1000 });
      continue;
    }
    const parts = { task: t.dur / 1000, script: script.reduce((s, e) => s + e.dur, 0) / 1000 };
    // Paint events nest (the document's holds one per layer painted again): each counts once.
    const drawn = steps.filter((e) => inside(t, e) && !script.some((s) => inside(s, e)));
    const outer = drawn.filter((e) => !drawn.some((p) => p.name === e.name && inside(p, e) && p.dur > e.dur));
    for (const [part, names] of Object.entries(RENDER_STEPS)) {
      parts[part] = outer.filter((e) => names.includes(e.name)).reduce((s, e) => s + e.dur, 0) / 1000;
    }
    (saved ? saves : ticks).push(parts);
  }
  return { ticks, saves, saveTasks };
}

async function lateGameRun(browser, url, save) {
  const { ctx, page, errors } = await openPhonePage(browser);
  // The page's clock jumps ahead by the time away (Playwright's clock would drive the frames by
  // timers instead of animation frames).
  await page.addInitScript(() => {
    const now = Date.now;
    window.benchAway = 0;
    Date.now = () => now() + window.benchAway;
  });
  await importSave(page, url, save);
  await continueGame(page);
  await tap(page, 'MenuSelectButton2');
  await page.evaluate(timeVisibility);
  await page.waitForTimeout(1000);
  const cold = await payout(page);
  await page.waitForTimeout(500);
  const warm = await payout(page);
  await page.evaluate(instrument);
  await page.waitForTimeout(1000);
  await browser.startTracing(page, {
    // Not disabled-by-default-devtools.timeline: with it Chromium counts the page's ~10,500
    // elements after every pre-paint (DOMStats) and the tick frame took ~0.9 ms more, which no
    // player's page pays. Its Commit and UpdateLayer events go with it (paint is the rest).
    categories: ['devtools.timeline', 'blink.user_timing', 'toplevel'],
  });
  await page.waitForTimeout(TICKS * 1000 + 500);
  const trace = JSON.parse((await browser.stopTracing()).toString());
  if (process.env.BENCH_TRACE) await writeFile(process.env.BENCH_TRACE, JSON.stringify(trace));
  if (errors.length) throw new Error(errors.join('\n'));
  await ctx.close();
  return { cold, warm, ...frameTasks(trace) };
}

// A first visit: ms from the navigation's start to the start panel's first paint, and to the
// page being free to take a tap after it (start_panel.mjs). In a browser of its own, as a player
// opens the game: a renderer process kept from the late-game run has the page's code compiled and
// its locale data loaded already, which hid a start cost of tens of ms.
async function startPanel(url) {
  const own = await launchBrowser();
  const ctx = await own.newContext({ ...PHONE });
  const times = await timeStartPanel(await ctx.newPage(), url);
  await own.close();
  return times;
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const fig = (xs, digits = 1) =>
  xs.length ? `${median(xs).toFixed(digits)} (${Math.min(...xs).toFixed(digits)}..${Math.max(...xs).toFixed(digits)})` : '-';
const frameLine = (frames) =>
  ['task', 'script', 'style', 'layout', 'paint'].map((p) => `${p} ${fig(frames.map((f) => f[p]), 2)}`).join(', ');

const browser = await launchBrowser();
const save = await lateGameSave(builds[0][1]);
const sites = await Promise.all(builds.map(([, dir]) => serve(join(dir, 'site'))));
const servers = SERVER ? await Promise.all(builds.map(([, dir]) => startSiteServer(SERVER, join(dir, 'site')))) : [];
const results = builds.map(() => ({ ticks: [], saves: [], cold: [], warm: [], coldGame: [], warmGame: [], coldRender: [], warmRender: [], coldFrame: [], warmFrame: [], start: [], startPainted: [], tickMedians: [] }));
for (let r = 0; r < runs; ++r) {
  for (let i = 0; i < builds.length; ++i) {
    const run = await lateGameRun(browser, sites[i].url, save);
    const res = results[i];
    res.ticks.push(...run.ticks);
    res.saves.push(...run.saves);
    (res.saveTasks ??= []).push(...run.saveTasks);
    res.tickMedians.push(median(run.ticks.map((f) => f.task)));
    res.cold.push(run.cold.ms);
    res.warm.push(run.warm.ms);
    res.coldGame.push(run.cold.game);
    res.warmGame.push(run.warm.game);
    res.coldRender.push(run.cold.render);
    res.warmRender.push(run.warm.render);
    res.coldFrame.push(run.cold.ms + run.cold.render);
    res.warmFrame.push(run.warm.ms + run.warm.render);
    for (let k = 0; SERVER && k < START_SAMPLES; ++k) {
      const { painted, usable } = await startPanel(servers[i].url);
      res.start.push(usable);
      res.startPainted.push(painted);
    }
  }
}
console.log(`late game, refining tab, phone-sized headless Chromium; ${runs} runs per build, in turns`);
console.log('ms: median (min..max); frames pooled over all runs');
for (let i = 0; i < builds.length; ++i) {
  const res = results[i];
  console.log(`${builds[i][0]}:`);
  console.log(`  tick frame (${res.ticks.length}): ${frameLine(res.ticks)}`);
  console.log(`  tick frame, median of each run: ${res.tickMedians.map((m) => m.toFixed(2)).join(' ')}`);
  console.log(`  auto-save frame (${res.saves.length}): ${frameLine(res.saves)}`);
  const tasks = res.saveTasks;
  console.log(`  auto-save task (${tasks.length}): ${tasks.length ? ['task', 'script'].map((p) => `${p} ${fig(tasks.map((f) => f[p]), 2)}`).join(', ') : 'none (saved inside the frame)'}`);
  console.log(`  1800-tick payout: cold ${fig(res.cold)}, warm ${fig(res.warm)}`);
  console.log(`    of which the game (binding call): cold ${fig(res.coldGame)}, warm ${fig(res.warmGame)}`);
  console.log(`    then the frame's style, layout and paint: cold ${fig(res.coldRender)}, warm ${fig(res.warmRender)}`);
  console.log(`    handler and frame together: cold ${fig(res.coldFrame)}, warm ${fig(res.warmFrame)}`);
  if (SERVER) {
    console.log(`  start panel from idleship-server (${res.start.length}): ${fig(res.start, 0)} (painted and free to take a tap; painted ${fig(res.startPainted, 0)})`);
  }
}
await Promise.all([...sites, ...servers].map((s) => s.close()));
await browser.close();
