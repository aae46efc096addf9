// The factory tabs' progress bars far below the tab's scrolled view keep the fill and figures they
// show until they come near (the renderer's FarBars). Readers get every bar's figures as its
// value (`aria-valuetext`), current at every tick; a bar brought into view, by a scroll or a tab
// switch, shows its current fill and figures in the first frame it is seen; and the tab looks as
// with everything written.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  openScriptedGame,
  phoneSuite,
  range,
  servedSite,
  tap,
} from './phone.mjs';

// Ten slots of every factory kind at work, stocks full, power enough: ten bars a tab.
const LATE = [
  'new', 'click NewGameButton', 'click SkipButton', 'set Round 2', 'set GameStage 17',
  ...['Raw', 'Material', 'Item', 'Record', 'Human'].flatMap((s) => range(0, 99).map((i) => `set ${s}[${i}] 1e15`)),
  'call Main.MenuUnlock',
  ...range(1, 10).flatMap((i) => [
    ...['RefiningLv', 'MachiningLv', 'ComputerLv', 'FieldLv'].map((lv) => `set ${lv}[${i}] 25`),
    `set RefiningTG[${i}] ${1 + ((i - 1) % 23)}`, `set MachiningTG[${i}] ${1001 + ((i - 1) % 22)}`,
    `set ComputerTG[${i}] ${2001 + ((i - 1) % 11)}`, `set FieldTG[${i}] ${3001 + ((i - 1) % 12)}`,
    `set ElectricLv[${i}] 10`, `set ElectricTG[${i}] ${2 + ((i - 1) % 5)}`,
  ]),
  'tick 1', 'call Save.SaveGame', 'savetext',
];
// Refining, machining, computer, field.
const FACTORY_TABS = ['MenuSelectButton2', 'MenuSelectButton3', 'MenuSelectButton5', 'MenuSelectButton9'];

const suite = phoneSuite(servedSite);

const openLate = () => openScriptedGame(suite, LATE);

// The shown tab's bars: whether each is in the scrolling area's view, what it shows (fill width,
// figures), what readers get (its value), and what the game last gave it; read in the next
// frame's animation callbacks, before it paints (after a scroll, if one is asked).
const readBars = (page, scrollTo = null) =>
  page.evaluate(
    (to) =>
      new Promise((done) => {
        const area = document.querySelector('.tab-panels');
        if (to !== null) area.scrollTop = to === 'bottom' ? area.scrollHeight : 0;
        requestAnimationFrame(() => {
          const view = area.getBoundingClientRect();
          const byEl = new Map([...window.idleship.renderer.views.values()].map((v) => [v.el, v]));
          const bars = [...area.querySelectorAll('.row.factory .k-ProgressBar')].filter((b) => b.checkVisibility());
          done(
            bars.map((b) => {
              const box = b.getBoundingClientRect();
              const v = byEl.get(b);
              const m = /\bmax-(\d+(?:\.\d+)?)\b/.exec(v.rec.style);
              const max = m && Number(m[1]) > 0 ? Number(m[1]) : 100;
              const label = b.querySelector('.progress-text');
              return {
                inView: box.bottom > view.top && box.top < view.bottom,
                fill: parseFloat(b.querySelector('.k-fill').style.width),
                exact: Math.max(0, Math.min(1, v.rec.value / max)) * 100,
                shows: label.textContent.trim(),
                game: byEl.get(label).rec.text.trim(),
                read: b.getAttribute('aria-valuetext'),
              };
            }),
          );
        });
      }),
    scrollTo,
  );

// The game's frames stop, so nothing but the test changes the screen, and go on again.
const stopFrames = (page) =>
  page.evaluate(() => {
    const m = window.idleship.module;
    m.runningFrame = m.frame;
    m.frame = () => {};
  });
const goOn = (page) => page.evaluate(() => (window.idleship.module.frame = window.idleship.module.runningFrame));
const frames = (page, n = 2) =>
  page.evaluate(
    (k) =>
      new Promise((done) => {
        const step = (left) => (left ? requestAnimationFrame(() => step(left - 1)) : done());
        step(k);
      }),
    n,
  );
const writeAll = (page) => page.evaluate(() => window.idleship.renderer.bars.invalidate());

// The width as the style gives it back (CSSOM rounds it to 6 digits).
const near = (a, b) => Math.abs(a - b) < 1e-3;
const waited = (b) => !near(b.fill, b.exact) || b.shows !== b.game;

function assertCurrent(bars, what) {
  assert.ok(bars.some((b) => b.inView), `${what}: bars in view`);
  for (const [i, b] of bars.entries()) {
    assert.equal(b.read, b.game, `${what}, bar ${i}: readers get its current figures`);
    if (!b.inView) continue;
    assert.ok(near(b.fill, b.exact), `${what}, bar ${i} in view: its fill ${b.fill}% is current (${b.exact}%)`);
    assert.equal(b.shows, b.game, `${what}, bar ${i} in view: its figures are current`);
  }
}

describe('factory bars far off screen', () => {
  test('a far bar waits, is read current, and shows current in the first frame it is scrolled into view', async () => {
    const { ctx, page, errors } = await openLate();
    for (const tab of FACTORY_TABS) {
      await tap(page, tab);
      await page.waitForTimeout(2500); // two ticks at least
      await stopFrames(page);
      const before = await readBars(page);
      assert.equal(before.length, 10, `${tab}: ten bars`);
      assertCurrent(before, `${tab} at its top`);
      // Bars far down waited: otherwise this test shows nothing.
      assert.ok(before.some((b) => !b.inView && waited(b)), `${tab}: a far bar waited`);
      // Readers get the bars' figures from their values (checked above), never the figures a
      // far bar still shows.
      const read = await page.locator('.tab-panels').ariaSnapshot();
      assert.match(read, /- progressbar\n/, `${tab}: bars are read`);
      assert.doesNotMatch(read, /- progressbar:/, `${tab}: no bar is read by what it shows`);
      assertCurrent(await readBars(page, 'bottom'), `${tab} scrolled to its bottom`);
      assertCurrent(await readBars(page, 'top'), `${tab} scrolled back to its top`);
      await goOn(page);

      // After more ticks: the tab looks as with everything written.
      await page.waitForTimeout(2200);
      await stopFrames(page);
      await frames(page);
      assert.ok((await readBars(page)).some((b) => !b.inView && waited(b)), `${tab}: far bars wait again`);
      const shot = await page.screenshot();
      await writeAll(page);
      await frames(page);
      assert.ok(Buffer.compare(shot, await page.screenshot()) === 0, `${tab}: looks as with everything written`);
      await goOn(page);
    }
    assert.deepEqual(errors, []);
    await ctx.close();
  });

  test('a tab switched to shows its bars current in its first frame', async () => {
    const { ctx, page, errors } = await openLate();
    await tap(page, FACTORY_TABS[0]);
    await page.waitForTimeout(2500);
    for (const tab of [...FACTORY_TABS.slice(1), FACTORY_TABS[0]]) {
      await tap(page, tab);
      assertCurrent(await readBars(page), `${tab} just shown`);
      await page.waitForTimeout(1200);
      assertCurrent(await readBars(page), `${tab} a tick later`);
    }
    assert.deepEqual(errors, []);
    await ctx.close();
  });
});
