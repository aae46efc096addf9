// The 为什么 panel on a phone: a game where the refinery waits for sand under a halved power budget
// (made by the game's script runner), the sand counter's analysis pop-up, its 为什么 button, and
// the panel's rows and limits, which must say what the runner's `explain` says. Screenshot:
// $IDLESHIP_ARTIFACTS/explain-why.png.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  continueGame,
  lastPrinted,
  node,
  openPhonePage,
  phoneSuite,
  runGameScript,
  shot,
  shown,
  storeSave,
  tap,
  text,
} from './phone.mjs';

// Collector 1 on sand, refinery 1 on glass overclocked, and a power draw of 25 against 10.
const STATE = [
  'new', 'click NewGameButton', 'click SkipButton',
  'set CollectTG[1] 11', 'set RefiningTG[1] 1', 'set ExeLvUse[7] 1', 'set ScienceSi[54] 22',
  'call Main.GrowSet',
];

const suite = phoneSuite();

describe('phone browser, the economy explained', () => {
  test('the 为什么 panel of an item shows its slots, their multipliers and its limits', async () => {
    const out = await runGameScript([...STATE, 'explain 砂石', 'call Save.SaveGame', 'savetext'].join('\n') + '\n');
    assert.doesNotMatch(out, /"error"/, 'the state script runs cleanly');
    const lines = out.trim().split('\n');
    const explained = JSON.parse(lines[lines.length - 3]);
    assert.deepEqual(explained.slots.map((s) => s.where), ['采集器 1（海藻星）', '冶炼厂 1（玻璃）']);

    const { ctx, page, errors } = await openPhonePage(suite.browser);
    await page.goto(suite.server.url);
    await page.locator(shown('NewGameButton')).waitFor();
    await storeSave(page, lastPrinted(out));
    if (await page.locator(shown('AllowOK')).count()) await tap(page, 'AllowOK');
    await continueGame(page);

    await tap(page, '砂石');
    await page.locator(shown('GrowDataMenu')).waitFor();
    await tap(page, 'WhyButton');
    await page.locator(shown('WhyMenu')).waitFor();
    assert.equal(await text(page, 'WhyTitle'), '砂石 为什么');
    const rows = page.locator(`${shown('WhyList')} ${node('位置')}`);
    assert.deepEqual((await rows.allTextContents()).map((t) => t.trim()), explained.slots.map((s) => s.where));
    const factors = (await page.locator(`${shown('WhyList')} ${node('倍率')}`).allTextContents()).map((t) => t.trim());
    assert.equal(factors[0], '采集倍率 ×1　等级 ×5　星球效率 ×1　电力减半 ×0.5');
    assert.equal(factors[1], '冶练倍率 ×1　等级 ×10　超频 ×2　电力减半 ×0.5');
    const figures = (await page.locator(`${shown('WhyList')} ${node('产量')}`).allTextContents()).map((t) => t.trim());
    assert.deepEqual(figures, ['生产 +2.5/时刻', '消耗 +10/时刻']);
    // The limits in words, each of the runner's limits on its own line (the sand in stock moves
    // on with the ticks the page has run since).
    const limits = await page.locator(shown('WhyLimits')).innerText();
    const anyStock = (t) => t.replace(/库存 [^）]*/, '库存 N');
    assert.deepEqual(limits.trim().split('\n').map(anyStock), explained.limits.map((l) => anyStock(l.text)));
    assert.ok(limits.includes('电力不足：产量减半'));
    // A modal panel: it sits over the analysis pop-up and takes the focus until it is closed.
    const box = await page.locator(shown('WhyMenuBox')).boundingBox();
    assert.ok(box && box.width > 200 && box.height > 100, 'the panel is drawn on screen');
    await shot(page, 'explain-why');

    await tap(page, 'WhyClose');
    await page.locator(shown('WhyMenu')).waitFor({ state: 'hidden' });
    assert.equal(await page.locator(shown('GrowDataMenu')).count(), 1, 'the analysis pop-up stays open');
    assert.deepEqual(errors, []);
    await ctx.close();
  });
});
