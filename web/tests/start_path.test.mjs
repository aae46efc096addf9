// What the start panel does not wait for on a first visit: the wasm module is fetched beside the
// page's script (one request, the preload the module itself then uses).
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { openPhonePage, phoneSuite } from './phone.mjs';
import { timeStartPanel } from './start_panel.mjs';

const suite = phoneSuite();

// The page's requests so far: [file name, initiator, start, response end] in ms.
const requests = (page) =>
  page.evaluate(() =>
    performance.getEntriesByType('resource').map((e) => [e.name, e.initiatorType, e.startTime, e.responseEnd]),
  );

describe('start path', () => {
  test('first visit: the wasm is fetched once, beside the script', async () => {
    const { ctx, page, errors } = await openPhonePage(suite.browser);
    const { frame, painted, usable } = await timeStartPanel(page, suite.server.url);
    assert.ok(frame > 0 && painted >= frame && usable >= painted, `start panel drawn at ${frame} ms, painted at ${painted}, free at ${usable}`);
    const seen = await requests(page);

    const wasm = seen.filter(([name]) => name.endsWith('.wasm'));
    assert.equal(wasm.length, 1, `one request for the wasm: ${JSON.stringify(wasm)}`);
    assert.equal(wasm[0][1], 'link', 'the wasm comes from the page\'s preload, which the module takes over');
    const script = seen.find(([name, by]) => /\/assets\/index-[^/]*\.js$/.test(name) && by === 'script');
    assert.ok(script, 'the page script is among the requests');
    assert.ok(wasm[0][2] <= script[3], 'the wasm is asked for before the script has arrived, not after it ran');
    assert.deepEqual(errors, []);
    await ctx.close();
  });
});
