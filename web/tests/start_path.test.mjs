// What the start panel does not wait for on a first visit: the wasm module is fetched beside the
// page's script (one request, the preload the module itself then uses), and the charts' module
// (uPlot and its number and date formats) is asked for only after the frame that draws the start
// panel; one that fails to load is asked for again.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { openPhonePage, phoneSuite } from './phone.mjs';
import { timeStartPanel } from './start_panel.mjs';

const suite = phoneSuite();

const CHARTS = /\/assets\/charts-[^/]*\.js$/;

// The page's requests so far: [file name, initiator, start, response end] in ms.
const requests = (page) =>
  page.evaluate(() =>
    performance.getEntriesByType('resource').map((e) => [e.name, e.initiatorType, e.startTime, e.responseEnd]),
  );

describe('start path', () => {
  test('first visit: the wasm is fetched once, beside the script; the charts load after the start panel is painted', async () => {
    const { ctx, page, errors } = await openPhonePage(suite.browser);
    const { frame, painted, usable } = await timeStartPanel(page, suite.server.url);
    assert.ok(frame > 0 && painted >= frame && usable >= painted, `start panel drawn at ${frame} ms, painted at ${painted}, free at ${usable}`);
    await page.waitForFunction((re) => performance.getEntriesByType('resource').some((e) => new RegExp(re).test(e.name)), CHARTS.source);
    const seen = await requests(page);

    const wasm = seen.filter(([name]) => name.endsWith('.wasm'));
    assert.equal(wasm.length, 1, `one request for the wasm: ${JSON.stringify(wasm)}`);
    assert.equal(wasm[0][1], 'link', 'the wasm comes from the page\'s preload, which the module takes over');
    const script = seen.find(([name, by]) => /\/assets\/index-[^/]*\.js$/.test(name) && by === 'script');
    assert.ok(script, 'the page script is among the requests');
    assert.ok(wasm[0][2] <= script[3], 'the wasm is asked for before the script has arrived, not after it ran');

    const charts = seen.filter(([name]) => CHARTS.test(name));
    assert.equal(charts.length, 1);
    assert.ok(charts[0][2] >= frame, `charts asked for at ${charts[0][2]} ms, before the frame that draws the start panel (${frame} ms)`);
    assert.deepEqual(errors, []);
    await ctx.close();
  });

  test('a charts module that failed to load is asked for again, and the game goes on meanwhile', async () => {
    const { ctx, page, errors } = await openPhonePage(suite.browser);
    // The network is gone for the charts until the page has given them up once.
    let failing = true;
    await page.route(CHARTS, (route) => (failing ? route.abort('connectionfailed') : route.continue()));
    await timeStartPanel(page, suite.server.url);
    await page.waitForFunction(() => window.idleship?.host.devLines.some((l) => l.startsWith('charts: ')));
    failing = false;
    const frames = await page.evaluate(() => window.idleship.frames.frames);
    // The retry comes some seconds later (main.ts); the frames go on in between.
    const loaded = await page.waitForFunction(
      (re) => performance.getEntriesByType('resource').some((e) => new RegExp(re).test(e.name) && e.responseStatus === 200),
      CHARTS.source,
      { timeout: 20_000 },
    );
    assert.ok(await loaded.jsonValue(), 'the charts module is asked for again and arrives');
    assert.ok((await page.evaluate(() => window.idleship.frames.frames)) > frames, 'frames ran while the charts were missing');
    await page.waitForTimeout(200);
    const failures = await page.evaluate(() => window.idleship.host.devLines.filter((l) => l.startsWith('charts: ')));
    assert.equal(failures.length, 1, `the second load went through: ${failures.join('; ')}`);
    assert.deepEqual(
      errors.filter((e) => !/ERR_CONNECTION_FAILED|Failed to fetch dynamically imported module/.test(e)),
      [],
    );
    await ctx.close();
  });
});
