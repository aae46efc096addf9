// The developer log: every line is kept in `window.idleship.host.devLines`; it goes to the console
// only when asked for (`?devlog`, or `devConsole` set at run time), since the rate refresh logs a
// line at every tick.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { continueGame, lastPrinted, openPhonePage, phoneSuite, range, runGameScript, storeSave } from './phone.mjs';

const suite = phoneSuite();

// Refineries at work with the power to run them: their rates are refreshed, and logged, at ticks.
const WORKING = [
  'new', 'click NewGameButton', 'click SkipButton', 'set Round 2', 'set GameStage 17',
  ...range(0, 99).map((i) => `set Raw[${i}] 1e6`), 'call Main.MenuUnlock',
  ...range(1, 4).flatMap((i) => [`set RefiningLv[${i}] 25`, `set RefiningTG[${i}] ${i}`]),
  ...range(1, 4).flatMap((i) => [`set ElectricLv[${i}] 10`, `set ElectricTG[${i}] ${1 + i}`]),
  'tick 1', 'call Save.SaveGame', 'savetext',
];

// A page running that game, with the [dev] lines its console received.
async function running(query) {
  const save = lastPrinted(await runGameScript(WORKING.join('\n') + '\n'));
  const opened = await openPhonePage(suite.browser);
  const consoleLines = [];
  opened.page.on('console', (m) => {
    if (m.text().startsWith('[dev] ')) consoleLines.push({ type: m.type(), text: m.text().slice(6) });
  });
  await opened.page.goto(`${suite.server.url}${query}`);
  await storeSave(opened.page, save);
  consoleLines.length = 0; // the lines of the load before the save was stored
  await continueGame(opened.page);
  return { ...opened, consoleLines };
}

// Waits for the next line logged at a tick; returns the lines kept by then.
async function nextTickLine(page) {
  const before = await page.evaluate(() => window.idleship.host.devLines.length);
  await page.waitForFunction((n) => window.idleship.host.devLines.length > n, before, { timeout: 5000 });
  return page.evaluate(() => [...window.idleship.host.devLines]);
}

describe('phone browser, developer log', () => {
  test('kept in the page, not written to the console unless asked for', async () => {
    const { ctx, page, errors, consoleLines } = await running('');
    const kept = await nextTickLine(page);
    assert.ok(kept.includes('数据刷新'), `the rate refresh is logged: ${kept.slice(-5).join(' | ')}`);
    assert.deepEqual(consoleLines, [], 'no [dev] line in the console');

    // Switched on at run time, the next lines go to the console as debug messages too.
    await page.evaluate(() => {
      const host = window.idleship.host;
      host.devConsole = true;
      host.devLog('调试行');
    });
    await page.waitForTimeout(50);
    assert.deepEqual(consoleLines, [{ type: 'debug', text: '调试行' }]);
    assert.deepEqual(errors, []);
    await ctx.close();
  });

  test('?devlog writes every line to the console from the start', async () => {
    const { ctx, page, errors, consoleLines } = await running('?devlog');
    const kept = await nextTickLine(page);
    await page.waitForTimeout(50);
    const shown = consoleLines.map((l) => l.text);
    assert.ok(shown.includes('数据刷新'), `the console has the rate refresh: ${shown.slice(-5).join(' | ')}`);
    // Every console line is a kept line, in the same order.
    assert.deepEqual(shown, kept.slice(kept.length - shown.length));
    assert.ok(consoleLines.every((l) => l.type === 'debug'));
    assert.deepEqual(errors, []);
    await ctx.close();
  });
});
