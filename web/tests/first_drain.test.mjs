// The drain that builds the whole screen (the first one, or one after a reload) is built off the
// page and put in at once; every later drain changes the page in place. Both must give the same
// page: the same screen built either way, records for records, comes out element for element the
// same. The names of rows and buttons under hidden panels are read once the panel is shown, and
// must be those they would have had, had the panel been shown all along.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { lastPrinted, openPhonePage, phoneSuite, range, runGameScript, shown, tap } from './phone.mjs';

const suite = phoneSuite();

// A late game: every tab unlocked, ten slots of every facility at work (rows with level buttons:
// groups with a main button), filled stocks, researched sciences.
const LATE_GAME = [
  'new',
  'click NewGameButton',
  'click SkipButton',
  'set Round 2',
  'set GameStage 17',
  'set Bit 900000000',
  ...range(0, 99).map((i) => `set Raw[${i}] 1e12`),
  'call Main.MenuUnlock',
  ...[...range(1, 140), ...range(1000, 1064)].map((id) => `call Science.ScienceLvUp ${id}`),
  ...range(1, 10).flatMap((i) => [
    `set CollectLv[${i}] 30`,
    ...['RefiningLv', 'MachiningLv', 'ComputerLv', 'FieldLv', 'ElectricLv'].map((lv) => `set ${lv}[${i}] 10`),
  ]),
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

// The drain that rebuilds the screen for an imported late game, as the page received it.
async function lateGameReload(page, url) {
  await page.goto(url);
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
}

// In the page: builds the screen from drains in a hidden host of its own (so the page in front is
// untouched) with a renderer of the page's class; returns its HTML and its elements.
function defineBuild() {
  const Renderer = window.idleship.renderer.constructor;
  const m = window.idleship.module;
  const game = { drain: () => 'D', dispatch() {}, spriteLabel: (key) => m.spriteLabel(key) };
  window.buildScreen = (drains) => {
    const host = document.createElement('div');
    host.hidden = true;
    document.body.append(host);
    const r = new Renderer(host, game, { captureClipboard: () => null });
    for (const d of drains) r.apply(d);
    host.remove();
    return host;
  };
}

describe('first drain', () => {
  test('a screen built off the page comes out as the same records applied in place', async () => {
    const { ctx, page, errors } = await openPhonePage(suite.browser);
    await lateGameReload(page, suite.server.url);
    await page.evaluate(defineBuild);
    const built = await page.evaluate(() => {
      const drained = window.reloadDrain;
      const build = (drains) => {
        const host = window.buildScreen(drains);
        return { html: host.innerHTML, elements: host.querySelectorAll('*').length };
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

  test('names under hidden nodes, once shown, are those they would have had shown from the start', async () => {
    const { ctx, page, errors } = await openPhonePage(suite.browser);
    await lateGameReload(page, suite.server.url);
    await page.evaluate(defineBuild);
    const built = await page.evaluate(() => {
      const records = window.reloadDrain.split('\x1e');
      // Every hidden node but the tab buttons (a tab button shown later is pointed out as new).
      // Fields: id, parent, kind, created, visible, ..., style (the 10th).
      const hidden = records
        .map((r, i) => [r.split('\x1f'), i])
        .filter(([f, i]) => i > 0 && f[4] === '0' && !/\btab-button\b/.test(f[9]));
      const shownRecord = (f, created) => [f[0], f[1], f[2], created, '1', ...f.slice(5)].join('\x1f');
      const shownFromStart = [...records];
      for (const [f, i] of hidden) shownFromStart[i] = shownRecord(f, f[3]);
      const late = window.buildScreen([
        window.reloadDrain,
        ['D', ...hidden.map(([f]) => shownRecord(f, '0'))].join('\x1e'),
      ]);
      const early = window.buildScreen([shownFromStart.join('\x1e')]);
      const withoutGroupNames = (host) => {
        for (const g of host.querySelectorAll('[role="group"]')) g.removeAttribute('aria-label');
        return host.innerHTML;
      };
      return {
        hidden: hidden.length,
        named: early.querySelectorAll('button[aria-label]:not([aria-label=""])').length,
        rows: early.querySelectorAll('.row-main[aria-label]:not([aria-label=""])').length,
        // A row's group takes a name of its own only in the drain that makes it a group, shown or
        // not (its main button carries the row's name): left out here.
        same: withoutGroupNames(late) === withoutGroupNames(early),
      };
    });
    assert.ok(built.named > 150 && built.rows > 100, `${built.named} named buttons, ${built.rows} rows, of ${built.hidden} hidden nodes`);
    assert.ok(built.same, 'the names read when the nodes were shown differ from those read at the start');
    assert.deepEqual(errors, []);
    await ctx.close();
  });
});
