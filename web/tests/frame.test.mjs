// What the page's cheaper frames must keep: a factory row's name holds its title and items but not
// the figures a tick moves, follows a change of formula, and a tick leaves it alone; the long
// silicon tree still scrolls within the tab's height; the start panel's warm-up changes neither
// the screen nor the stored files.
import assert from 'node:assert/strict';
import { before, describe, test } from 'node:test';
import {
  chooseFormula,
  continueGame,
  importSave,
  lastPrinted,
  openPhonePage,
  phoneSuite,
  range,
  runGameScript,
  servedSite,
  shown,
  tap,
} from './phone.mjs';

// Second round, every tab open, ten refineries at work, the sciences researched.
function saveScript() {
  const lines = ['new', 'click NewGameButton', 'click SkipButton', 'set Round 2', 'set GameStage 17'];
  lines.push('set Yabou 50000', ...range(0, 99).map((i) => `set Raw[${i}] 1e6`), 'call Main.MenuUnlock');
  lines.push(...[...range(1, 140), ...range(1000, 1064)].map((id) => `call Science.ScienceLvUp ${id}`));
  for (const i of range(1, 10)) lines.push(`set RefiningLv[${i}] 25`, `set RefiningTG[${i}] ${1 + ((i - 1) % 23)}`);
  lines.push('tick 1', 'call Save.SaveGame', 'savetext');
  return lines.join('\n') + '\n';
}

const suite = phoneSuite(servedSite);
let save;

before(async () => {
  save = lastPrinted(await runGameScript(saveScript()));
});

// Each refinery row: its main button's name, its title, the items its icons name, the figures
// its live labels show.
const refineryRows = (page) =>
  page.locator('.row.factory:visible').evaluateAll((rows) =>
    rows.map((r) => ({
      row: r.dataset.name,
      name: r.querySelector(':scope > .row-main').getAttribute('aria-label'),
      title: r.querySelector('.row-title').textContent.trim(),
      items: [...r.querySelectorAll('[role="img"]')].filter((e) => !e.closest('[hidden]')).map((e) => e.getAttribute('aria-label')),
      figures: [...r.querySelectorAll('.num, .progress-text')].map((e) => e.textContent.trim()).filter(Boolean),
    })),
  );

describe('phone browser, frame costs', () => {
  test('factory rows are named by title and items, not by the figures a tick moves', async () => {
    const { ctx, page, errors } = await openPhonePage(suite.browser);
    await importSave(page, suite.server.url, save);
    await continueGame(page);
    await tap(page, 'MenuSelectButton2');
    await page.waitForTimeout(1200);
    const first = await refineryRows(page);
    assert.ok(first.length >= 5, `refinery rows shown: ${first.length}`);
    for (const r of first) {
      assert.ok(r.name.startsWith(r.title), `${r.row}: "${r.name}" starts with its title`);
      for (const item of r.items) assert.ok(r.name.includes(item), `${r.row}: "${r.name}" names ${item}`);
      for (const f of r.figures) assert.ok(!r.name.includes(f), `${r.row}: "${r.name}" leaves out ${f}`);
    }
    // Ticks move the figures; the names stay as they were.
    await page.waitForFunction(
      (before) => document.querySelector('.row.factory .progress-text')?.textContent.trim() !== before,
      first[0].figures.at(-1),
      { timeout: 5000 },
    );
    const later = await refineryRows(page);
    assert.deepEqual(later.map((r) => r.name), first.map((r) => r.name));

    // A new formula brings new items, and the row's name follows.
    await chooseFormula(page, '冶练1', '配方5');
    await page.waitForTimeout(300);
    const [changed] = await refineryRows(page);
    assert.notDeepEqual(changed.items, first[0].items, 'the formula changed');
    for (const item of changed.items) assert.ok(changed.name.includes(item), `"${changed.name}" names ${item}`);

    // The long silicon tree is as high as the tab's scrolling area lets it be, and scrolls inside.
    await tap(page, 'MenuSelectButton4');
    await tap(page, 'ScienceTreeButton1');
    const fit = await page.locator(shown('硅基科技树')).evaluate((t) => {
      const area = t.closest('.tab-panels');
      const pad = getComputedStyle(area);
      const room = area.clientHeight - parseFloat(pad.paddingTop) - parseFloat(pad.paddingBottom);
      return { max: parseFloat(getComputedStyle(t).maxHeight), room, scrolls: t.scrollHeight > t.clientHeight };
    });
    assert.ok(fit.scrolls, 'the tree scrolls in its own box');
    assert.ok(Math.abs(fit.max - (fit.room - 24)) < 1, `the tree at most ${fit.max} px high in ${fit.room} px`);
    assert.deepEqual(errors, []);
    await ctx.close();
  });

  test('the warm-up behind the start panel changes neither the screen nor the stored files', async () => {
    const { ctx, page, errors } = await openPhonePage(suite.browser);
    await importSave(page, suite.server.url, save);
    await page.reload();
    await page.locator(shown('ContinueButton')).waitFor();
    const stored = () => page.evaluate(() => JSON.stringify(Object.entries(localStorage).sort()));
    const before = await stored();
    // Once more on top of the page's own: nothing to redraw, nothing written.
    const drained = await page.evaluate(() => {
      window.idleship.renderer.flush();
      window.idleship.module.warmUp(400);
      return window.idleship.module.drain();
    });
    assert.equal(drained, 'D', 'no node changed');
    assert.equal(await stored(), before);
    await continueGame(page);
    assert.match(await page.locator(shown('YabouTxt')).first().textContent(), /^野望 50000$/);
    assert.deepEqual(errors, []);
    await ctx.close();
  });
});
