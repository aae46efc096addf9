// The time-away report on a phone: a save last run two hours ago (by the page's clock) is
// continued after a reload; the payout's message comes with the report under it, item by item.
// Screenshot: $IDLESHIP_ARTIFACTS/away-report.png.
//
// Needs the built site (cmake --build --preset wasm) and Debian's chromium.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  continueGame,
  lastPrinted,
  openPhonePage,
  phoneSuite,
  runGameScript,
  shot,
  shown,
  storeSave,
  tap,
  text,
} from './phone.mjs';

const suite = phoneSuite();

// Seconds from 0001-01-01 to 1970-01-01: the game's wall clock counts local seconds from the former.
const EPOCH_0001 = 62135596800;

describe('phone browser, time-away report', () => {
  test('a reload after two hours away: the message, then the report with icons, gains and losses', async () => {
    const { ctx, page, errors } = await openPhonePage(suite.browser);
    await page.goto(suite.server.url);
    await page.locator(shown('NewGameButton')).waitFor();
    // The page's own local clock, two hours back: the second the saved game last ran.
    const leaveTime = await page.evaluate(
      (epoch) => Math.floor(Date.now() / 1000) - new Date().getTimezoneOffset() * 60 + epoch - 7200,
      EPOCH_0001,
    );
    // A collector on sand and a refinery turning sand into glass: one gain and one loss at least.
    const script = [
      'new',
      'click NewGameButton',
      'click SkipButton',
      'set CollectTG[1] 11',
      'set RefiningTG[1] 1',
      'set Raw[1] 50000',
      'set GameStage 4',
      `set LeaveTime ${leaveTime}`,
      'savetext',
    ].join('\n');
    const save = lastPrinted(await runGameScript(`${script}\n`));
    await storeSave(page, save);
    await page.locator(shown('ContinueButton')).waitFor();
    await continueGame(page, { keepMessage: true });

    await page.locator(shown('HelpPanel')).waitFor();
    // The message is the payout's own, unchanged; the report sits under it in the same panel.
    assert.match(await text(page, 'HelpPanelTxt'), /^你离开了7\d{3}秒，获得了1800时刻的生产，获得了1\.5小时超时空能量/);
    await page.locator(shown('AwayReport')).waitFor();
    assert.equal(await text(page, 'AwayReportTitle'), '离开期间的生产');
    const summary = await text(page, 'AwayReportSummary');
    assert.match(summary, /生产了1800时刻/);
    assert.match(summary, /超时空能量 \+1\.5小时/);
    assert.match(summary, /外部资本加速 0时刻/);

    const lines = await page
      .locator(`${shown('AwayReportList')} [data-name^="AwayRow"]:visible`)
      .evaluateAll((els) =>
        els.map((e) => ({
          name: e.querySelector('[data-name="名称"]').textContent.trim(),
          amount: e.querySelector('[data-name="数量"]').textContent.trim(),
          icon: e.querySelector('[data-name="图标"] svg') !== null,
        })),
      );
    assert.ok(lines.length > 1, `lines listed: ${JSON.stringify(lines)}`);
    const glass = lines.find((l) => l.name === '玻璃');
    assert.ok(glass && /^\+\d/.test(glass.amount), `glass was made: ${JSON.stringify(lines)}`);
    assert.ok(lines.every((l) => l.icon), 'every line has its icon');
    // Gains first, then losses; the runner's report of the same payout is what the panel shows.
    const signs = lines.map((l) => l.amount[0]);
    assert.deepEqual(signs, [...signs].sort(), `gains before losses: ${signs.join('')}`);
    assert.ok(signs.includes('-'), 'the sand the refinery took is listed as used up');
    await shot(page, 'away-report');

    // Closing the message closes the report with it; the game goes on behind.
    await tap(page, 'HelpClose');
    await page.locator(shown('HelpPanel')).waitFor({ state: 'hidden' });
    assert.equal(await page.locator(shown('AwayReport')).count(), 0);
    await tap(page, 'MenuSelectButton0');
    assert.deepEqual(errors, []);
    await ctx.close();
  });
});
