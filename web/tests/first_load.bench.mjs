// First visit on an emulated fast-3G link (Chromium's network emulation): the bytes the server
// sends (the page and the service worker's precache) and the time until the start panel is painted
// and the page free to take a tap (start_panel.mjs).
// Sites are measured side by side, in turns, on fresh profiles; medians with their range.
//
//   node tests/first_load.bench.mjs [RUNS] [NAME=SITE_DIR ...]
//
// Without sites it measures build/wasm/site. Not part of the test suite (a benchmark, no verdict).
import { launchBrowser, PHONE, site } from './phone.mjs';
import { serve } from './serve.mjs';
import { timeStartPanel } from './start_panel.mjs';

// DevTools' "Fast 3G": 1.6 Mbit/s down, 750 kbit/s up, 150 ms, each scaled as DevTools does.
const FAST_3G = {
  offline: false,
  latency: 150 * 3.75,
  downloadThroughput: ((1.6 * 1000 * 1000) / 8) * 0.9,
  uploadThroughput: ((750 * 1000) / 8) * 0.9,
};

const runs = Number(process.argv[2] ?? 5);
const sites = process.argv.slice(3).map((a) => a.split('='));
if (!sites.length) sites.push(['site', site]);

async function firstVisit(browser, server) {
  const ctx = await browser.newContext({ ...PHONE });
  const page = await ctx.newPage();
  const cdp = await ctx.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', FAST_3G);
  server.sent.length = 0;
  const start = Math.round((await timeStartPanel(page, server.url)).usable);
  await page.evaluate(async () => {
    const reg = await navigator.serviceWorker.ready;
    while (reg.active?.state !== 'activated') await new Promise((r) => setTimeout(r, 20));
  });
  const wire = server.sent.reduce((sum, s) => sum + s.wire, 0);
  await ctx.close();
  return { start, wire };
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const spread = (xs) => `${Math.min(...xs)}..${Math.max(...xs)}`;

const browser = await launchBrowser();
const servers = await Promise.all(sites.map(([, dir]) => serve(dir)));
const results = sites.map(() => ({ start: [], wire: [] }));
for (let r = 0; r < runs; ++r) {
  for (let i = 0; i < sites.length; ++i) {
    const { start, wire } = await firstVisit(browser, servers[i]);
    results[i].start.push(start);
    results[i].wire.push(Math.round(wire / 1024));
  }
}
for (let i = 0; i < sites.length; ++i) {
  const { start, wire } = results[i];
  console.log(
    `${sites[i][0]}: start panel ${median(start)} ms (${spread(start)}), first visit ${median(wire)} KB (${spread(wire)}) over ${runs} runs`,
  );
}
await Promise.all(servers.map((s) => s.close()));
await browser.close();
