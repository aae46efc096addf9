// The save history in the phone browser: auto-saves a minute apart (the page's clock moved on)
// fill the list in the save panel, one is restored after the confirmation, and the save goes back
// to it; the state before the restore is in the list to undo it. Also the store calls of an
// auto-save and the time of a save (measure lines). Screenshot of the list in the artifacts.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  continueGame,
  lastPrinted,
  measure,
  openPhonePage,
  phoneSuite,
  runGameScript,
  SAVE_KEY,
  servedSite,
  shot,
  shown,
  storeSave,
  tap,
  text,
} from './phone.mjs';

const suite = phoneSuite(servedSite);

const HISTORY_PREFIX = 'idleship:file:Save/History/';

// A page continuing a game at tutorial stage 4 (saved every 5 s) with Yabou 11.
async function continued(page) {
  const save = lastPrinted(await runGameScript('new\nclick NewGameButton\nclick SkipButton\nset GameStage 4\nset Yabou 11\nsavetext\n'));
  await page.goto(suite.server.url);
  await storeSave(page, save);
  await continueGame(page);
}

const history = (page) =>
  page.evaluate((prefix) => {
    const out = {};
    for (let i = 0; i < localStorage.length; ++i) {
      const k = localStorage.key(i);
      if (k.startsWith(prefix)) out[k.slice(prefix.length)] = localStorage.getItem(k);
    }
    return out;
  }, HISTORY_PREFIX);

describe('save history', () => {
  test('entries a minute apart are listed and one is restored after the confirmation', async () => {
    const { ctx, page, errors } = await openPhonePage(suite.browser);
    await continued(page);
    await page.waitForTimeout(6000); // the first auto-save: the ring's first copy
    let entries = await history(page);
    assert.equal(Object.keys(entries).length, 1, JSON.stringify(Object.keys(entries)));
    const [firstName] = Object.keys(entries);
    const first = entries[firstName];
    assert.match(firstName, /^\d{8}-\d{6}-auto\.sav$/);

    // Two minutes on by the wall clock (and the stocks grew): the youngest bucket is due again.
    await page.clock.setSystemTime(new Date(Date.now() + 120 * 1000));
    await page.waitForTimeout(6000);
    entries = await history(page);
    assert.ok(Object.keys(entries).length >= 2, JSON.stringify(Object.keys(entries)));
    const beforeRestore = await page.evaluate((k) => localStorage.getItem(k), SAVE_KEY);
    assert.notEqual(beforeRestore, first);

    await tap(page, 'SaveButton');
    await page.locator(shown('SaveMenu')).waitFor();
    const rows = await page.locator(`${shown('SaveHistoryList')} [data-name^="SaveHistoryTxt"]:visible`).allTextContents();
    assert.ok(rows.length >= 2, JSON.stringify(rows));
    for (const row of rows) assert.match(row.trim(), /^自动 · \d{4}-\d\d-\d\d \d\d:\d\d · 第1周目 · 阶段4 · 游戏时间 \d+分 · 野望 11$/);
    await page.locator(shown('SaveHistoryList')).scrollIntoViewIfNeeded();
    await shot(page, 'save-history-list');

    // The oldest row is the first copy; its restore asks first, and Cancel changes nothing.
    const oldest = rows.length;
    await tap(page, `SaveHistoryRestore${oldest}`);
    await page.locator(shown('RestoreSaveMenu')).waitFor();
    assert.match(await text(page, 'RestoreSaveTxt'), /^确定要恢复这个存档吗？/);
    await tap(page, 'RestoreSaveCancel');
    await page.locator(shown('RestoreSaveMenu')).waitFor({ state: 'hidden' });
    await tap(page, `SaveHistoryRestore${oldest}`);
    await page.locator(shown('RestoreSaveMenu')).waitFor();
    await shot(page, 'save-history-confirm');
    await tap(page, 'RestoreSaveOK');

    // As after an import: the start panel, and the save is the restored copy byte for byte.
    await page.locator(shown('ContinueButton')).waitFor();
    assert.equal(await page.evaluate((k) => localStorage.getItem(k), SAVE_KEY), first);
    // The state before the restore went into the history, to undo it.
    entries = await history(page);
    const undo = Object.keys(entries).filter((n) => n.endsWith('-restore.sav'));
    assert.equal(undo.length, 1, JSON.stringify(Object.keys(entries)));
    assert.match(entries[undo[0]], /"Yabou":11,/);
    assert.ok(entries[undo[0]].length > 0 && entries[undo[0]] !== first);

    await tap(page, 'ContinueButton');
    await page.locator(shown('StartMenu')).waitFor({ state: 'hidden' });
    assert.deepEqual(errors, []);
    await ctx.close();
  });

  test('an auto-save is one storage call; a save timed (measure)', async () => {
    const { ctx, page, errors } = await openPhonePage(suite.browser);
    await continued(page);
    await page.waitForTimeout(6000); // the first save of the page reads the file once
    // Every storage call the game makes goes through the host's file methods (the calls those
    // make among themselves inside one host call are not counted).
    await page.evaluate(() => {
      const host = window.idleship.host;
      window.storageCalls = 0;
      window.saves = 0;
      let depth = 0;
      for (const name of Object.getOwnPropertyNames(Object.getPrototypeOf(host))) {
        if (!name.startsWith('file') || name === 'fileLocation') continue;
        const fn = host[name].bind(host);
        host[name] = (...args) => {
          if (depth === 0) {
            window.storageCalls += 1;
            if (args[0] === 'Save/SaveData.sav' && (name === 'fileWrite' || name === 'fileSwap')) window.saves += 1;
          }
          depth += 1;
          try {
            return fn(...args);
          } finally {
            depth -= 1;
          }
        };
      }
    });
    await page.waitForTimeout(15000); // about three auto-saves, no history bucket due in between
    const [calls, saves] = await page.evaluate(() => [window.storageCalls, window.saves]);
    assert.ok(saves >= 2, `${saves} saves`);
    const perSave = calls / saves;
    measure('storage calls per auto-save', perSave, '');
    // A save as the page makes it when it is hidden (the auto-save's path): 20 samples, each the
    // mean of 10 saves in a row, as the page's clock counts in steps of 0.1 ms.
    const times = await page.evaluate(() => {
      const m = window.idleship.module;
      const out = [];
      for (let i = 0; i < 20; ++i) {
        let spent = 0;
        for (let j = 0; j < 10; ++j) {
          const t0 = performance.now();
          m.visibilityChanged(true);
          spent += performance.now() - t0;
          m.visibilityChanged(false);
        }
        out.push(spent / 10);
      }
      return out.sort((a, b) => a - b);
    });
    measure('save when hidden, median of 20 (min-max)', `${times[10].toFixed(3)} (${times[0].toFixed(3)}-${times[19].toFixed(3)})`, 'ms');
    if (process.env.IDLESHIP_OLD_SAVE_PATH !== '1') assert.equal(perSave, 1);
    assert.deepEqual(errors, []);
    await ctx.close();
  });
});
