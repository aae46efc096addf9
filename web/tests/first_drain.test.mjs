// The drain that builds the whole screen (the first one, or one after a reload) is built off the
// page and put in at once; every later drain changes the page in place. Both must give the same
// page: the same screen built either way, records for records, comes out element for element the
// same.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { lastPrinted, openPhonePage, phoneSuite, runGameScript, shown, tap } from './phone.mjs';

const suite = phoneSuite();

// A late game: every tab unlocked, rows with level buttons (groups with a main button), filled
// stocks, researched sciences.
const LATE_GAME = [
  'new',
  'click NewGameButton',
  'click SkipButton',
  'set Round 2',
  'set GameStage 17',
  'set Bit 900000000',
  ...Array.from({ length: 40 }, (_, i) => `set Raw[${i}] 1e9`),
  'call Main.MenuUnlock',
  ...Array.from({ length: 30 }, (_, i) => `call Science.ScienceLvUp ${i + 1}`),
  ...Array.from({ length: 5 }, (_, i) => `set RefiningLv[${i + 1}] 5`),
  'savetext',
].join('\n');

// Wraps the game's drain to keep the next drain that rebuilds the screen.
const keepNextReload = (page) =>
  page.evaluate(() => {
    const m = window.idleship.module;
    const drain = m.drain.bind(m);
    m.drain = () => {
      const s = drain();
      if (s[0] === 'R') window.reloadDrain ??= s;
      return s;
    };
  });

describe('first drain', () => {
  test('a screen built off the page comes out as the same records applied in place', async () => {
    const { ctx, page, errors } = await openPhonePage(suite.browser);
    await page.goto(suite.server.url);
    await page.locator(shown('NewGameButton')).waitFor();
    await keepNextReload(page);
    // The import, as a player pastes it: the game builds its screen anew.
    if (await page.locator(shown('AllowOK')).count()) await tap(page, 'AllowOK');
    await tap(page, 'StartImportButton');
    const box = page.locator(`${shown('SaveTxt')} textarea`);
    await box.fill(lastPrinted(await runGameScript(`${LATE_GAME}\n`)));
    await box.dispatchEvent('change');
    await tap(page, 'InPortSaveButton');
    await page.locator(shown('ContinueButton')).waitFor();
    const built = await page.evaluate(() => {
      const drained = window.reloadDrain;
      const Renderer = window.idleship.renderer.constructor;
      const m = window.idleship.module;
      const game = { drain: () => 'D', dispatch() {}, spriteLabel: (key) => m.spriteLabel(key) };
      // Each build in a host of its own on the page (hidden, so the page in front is untouched).
      const build = (drains) => {
        const host = document.createElement('div');
        host.hidden = true;
        document.body.append(host);
        const r = new Renderer(host, game, { captureClipboard: () => null });
        for (const d of drains) r.apply(d);
        const html = host.innerHTML;
        host.remove();
        return { html, elements: host.querySelectorAll('*').length };
      };
      const records = drained.split('\x1e');
      return {
        records: records.length - 1,
        whole: build([drained]),
        // The root alone builds the screen; every other record then goes into the page in place.
        inPlace: build([records.slice(0, 2).join('\x1e'), ['D', ...records.slice(2)].join('\x1e')]),
      };
    });
    assert.ok(built.records > 3000, `a whole screen: ${built.records} records`);
    assert.ok(built.whole.elements > built.records, `${built.whole.elements} elements`);
    assert.equal(built.whole.elements, built.inPlace.elements);
    assert.ok(built.whole.html === built.inPlace.html, 'the two builds differ');
    assert.deepEqual(errors, []);
    await ctx.close();
  });
});
