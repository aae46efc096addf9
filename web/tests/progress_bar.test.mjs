// The factory rows' progress bars on a phone: the fill moves with the value over a track that
// stays put across the bar short of its rounded ends (so a tick repaints the bar without changing
// the opaque area it paints), and the fill keeps its look: the blue gradient, and the stripes of
// a halved power budget.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  openScriptedGame,
  phoneSuite,
  range,
  servedSite,
  tap,
} from './phone.mjs';


// Ten refineries at work on fast and slow formulas, raw stocks full: without power plants their
// draw halves production.
const HALVED = [
  'new', 'click NewGameButton', 'click SkipButton', 'set Round 2', 'set GameStage 17',
  ...range(0, 99).map((i) => `set Raw[${i}] 1e6`), 'call Main.MenuUnlock',
  ...range(1, 10).flatMap((i) => [`set RefiningLv[${i}] 25`, `set RefiningTG[${i}] ${1 + ((i - 1) % 23)}`]),
];
// The same with power plants enough to run them.
const WORKING = [
  ...HALVED,
  ...range(1, 10).flatMap((i) => [`set ElectricLv[${i}] 10`, `set ElectricTG[${i}] ${2 + ((i - 1) % 5)}`]),
];
const SAVED = ['tick 1', 'call Save.SaveGame', 'savetext'];

const suite = phoneSuite(servedSite);

async function openRefining(script) {
  const opened = await openScriptedGame(suite, [...script, ...SAVED]);
  await tap(opened.page, 'MenuSelectButton2');
  return opened;
}

// Each shown factory bar: its inner box, its track's and its fill's boxes, its value and the
// fill's painted background.
const bars = (page) =>
  page.locator('.row.factory:visible .k-ProgressBar').evaluateAll((els) =>
    els.map((bar) => {
      const box = (e) => {
        const r = e.getBoundingClientRect();
        return { x: r.x, y: r.y, w: r.width, h: r.height };
      };
      const outer = bar.getBoundingClientRect();
      const view = bar.closest('.tab-panels').getBoundingClientRect();
      const track = bar.querySelector('.k-track');
      const fill = bar.querySelector('.k-fill');
      return {
        inner: { x: outer.x + bar.clientLeft, y: outer.y + bar.clientTop, w: bar.clientWidth, h: bar.clientHeight },
        track: track && box(track),
        fill: fill && box(fill),
        now: Number(bar.getAttribute('aria-valuenow')),
        inView: outer.bottom > view.top && outer.top < view.bottom,
        paint: fill && getComputedStyle(fill).backgroundImage,
        trackColor: track && getComputedStyle(track).backgroundColor,
      };
    }),
  );

describe('phone browser, progress bars', () => {
  test('the fill follows the value over a track that stays put across the bar', async () => {
    const { ctx, page, errors } = await openRefining(WORKING);
    await page.waitForTimeout(1200);
    const seen = [];
    for (let i = 0; i < 3; ++i) {
      seen.push(await bars(page));
      await page.waitForTimeout(1000);
    }
    assert.ok(seen[0].length >= 5, `factory bars shown: ${seen[0].length}`);
    assert.ok(seen[0].filter((b) => b.inView).length >= 2, 'factory bars in view');
    for (const tick of seen) {
      for (const [i, b] of tick.entries()) {
        assert.ok(b.track && b.fill, `bar ${i} has a track and a fill`);
        assert.ok(b.inner.h > 0 && b.inner.w > 0, `bar ${i} has an inner box`);
        // The track: the bar's full height, all of its width but the rounded ends.
        assert.equal(b.track.y, b.inner.y, `bar ${i}: the track's top`);
        assert.equal(b.track.h, b.inner.h, `bar ${i}: the track's height`);
        const end = b.inner.h / 2;
        assert.ok(b.track.x >= b.inner.x + end && b.track.x + b.track.w <= b.inner.x + b.inner.w - end,
          `bar ${i}: the track ${b.track.x}+${b.track.w} stays off the ends of ${b.inner.x}+${b.inner.w}`);
        assert.ok(b.track.w >= b.inner.w - 2 * b.inner.h, `bar ${i}: the track spans the bar (${b.track.w} of ${b.inner.w})`);
        // The fill: from the bar's start, its full height, as long as the value says (a bar far
        // below the view keeps its fill until it comes near: far_bars.test.mjs).
        assert.deepEqual([b.fill.x, b.fill.y, b.fill.h], [b.inner.x, b.inner.y, b.inner.h], `bar ${i}: the fill's place`);
        if (b.inView) {
          assert.ok(Math.abs((b.fill.w / b.inner.w) * 100 - b.now) <= 1, `bar ${i}: fill ${b.fill.w} of ${b.inner.w} at ${b.now}%`);
        }
        assert.match(b.paint, /^linear-gradient/, `bar ${i}: the fill's gradient`);
        assert.equal(b.trackColor, 'rgb(12, 19, 34)', `bar ${i}: the track's colour`);
      }
    }
    // The ticks moved the fills while the tracks stayed put.
    const widths = seen.map((tick) => tick.map((b) => b.fill.w).join());
    assert.ok(new Set(widths).size > 1, `the fills moved over the ticks: ${widths.join(' | ')}`);
    for (const tick of seen.slice(1)) assert.deepEqual(tick.map((b) => b.track), seen[0].map((b) => b.track));
    assert.deepEqual(errors, []);
    await ctx.close();
  });

  test('a halved power budget stripes the fill', async () => {
    const { ctx, page, errors } = await openRefining(HALVED);
    await page.waitForFunction(() => document.documentElement.dataset.power === 'halved');
    const [first] = await bars(page);
    assert.ok(first, 'the refinery row shows its bar');
    assert.match(first.paint, /^repeating-linear-gradient/, 'the fill is striped');
    assert.equal(first.trackColor, 'rgb(12, 19, 34)', 'the track keeps its colour');
    assert.deepEqual(errors, []);
    await ctx.close();
  });
});
