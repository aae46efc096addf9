// The header's figures (电力, 用地, 内存, 野望) on a phone: their text boxes keep the size they were
// laid out at while the figures keep their digit count, and look and read exactly as the plain
// labels did (the Bit pill, its name in front, stays unpinned); a figure of another shape, or a
// new viewport, gets its natural size again.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  openScriptedGame,
  phoneSuite,
  range,
  servedSite,
} from './phone.mjs';

// A second round at work: power and land in use, Yabou and Bit in the header.
const LATE = [
  'new', 'click NewGameButton', 'click SkipButton', 'set Round 2', 'set GameStage 17',
  'set Yabou 50000', 'set Bit 900000000', ...range(0, 99).map((i) => `set Raw[${i}] 1e6`),
  'call Main.MenuUnlock',
  ...range(1, 10).flatMap((i) => [`set RefiningLv[${i}] 25`, `set RefiningTG[${i}] ${1 + ((i - 1) % 23)}`]),
  ...range(1, 10).flatMap((i) => [`set ElectricLv[${i}] 10`, `set ElectricTG[${i}] ${2 + ((i - 1) % 5)}`]),
  'tick 1', 'call Save.SaveGame', 'savetext',
];

const suite = phoneSuite(servedSite);

async function openLate() {
  const opened = await openScriptedGame(suite, LATE);
  await opened.page.waitForFunction(() => document.querySelectorAll('.header .k-text.pinned').length >= 4);
  return opened;
}

// The game's frames stop, so nothing but the test changes the screen.
const stopFrames = (page) => page.evaluate(() => (window.idleship.module.frame = () => {}));
const frames = (page, n = 2) =>
  page.evaluate((k) => new Promise((done) => {
    const step = (left) => (left ? requestAnimationFrame(() => step(left - 1)) : done());
    step(k);
  }), n);

// Each pinned box: its label, text, pinned width and the width it takes unpinned (measured in place).
const pinnedBoxes = (page) =>
  page.evaluate(() =>
    [...document.querySelectorAll('.header .k-text.pinned')].map((box) => {
      const pinned = box.getBoundingClientRect();
      box.classList.remove('pinned');
      box.style.width = '';
      box.style.height = '';
      const natural = box.getBoundingClientRect();
      // Put back from the laid-out size: the style's own text is rounded to 6 digits.
      box.classList.add('pinned');
      box.style.width = `${pinned.width}px`;
      box.style.height = `${pinned.height}px`;
      return {
        name: box.parentElement.dataset.name,
        text: box.textContent,
        pinned: [pinned.width, pinned.height],
        natural: [natural.width, natural.height],
      };
    }),
  );

function assertNatural(boxes) {
  for (const b of boxes) assert.deepEqual(b.pinned, b.natural, `${b.name} "${b.text}" is pinned at its natural size`);
}

// A text for a header label through the renderer's own path, as the game's drain would bring it.
const showText = (page, name, text) =>
  page.evaluate(([n, t]) => {
    const r = window.idleship.renderer;
    const v = [...r.views.values()].find((x) => x.rec.name === n);
    const rec = { ...v.rec, text: t };
    const f = [rec.id, rec.parent, rec.kind, '0', rec.visible ? '1' : '0', rec.interactable ? '1' : '0', rec.color,
      rec.value, rec.name, rec.style, rec.text, rec.sprite, rec.options, rec.offsetX, rec.offsetY];
    r.apply(`D\x1e${f.join('\x1f')}`);
  }, [name, text]);

describe('header figures', () => {
  test('pinned at their laid-out size, drawn and read as the plain labels', async () => {
    const { ctx, page, errors } = await openLate();
    await stopFrames(page);
    await frames(page);
    const boxes = await pinnedBoxes(page);
    assert.deepEqual(boxes.map((b) => b.name).sort(), ['ElectricData', 'LandData', 'MemoryGrid', 'YabouTxt']);
    assertNatural(boxes);
    const header = page.locator('.header');
    const shot = await header.screenshot();
    const read = await header.ariaSnapshot();
    // The labels as the renderer made them before: the text straight in its box, nothing pinned.
    await page.evaluate(() => {
      for (const box of document.querySelectorAll('.header .k-text.pinned')) {
        box.classList.remove('pinned');
        box.removeAttribute('style');
      }
      for (const f of document.querySelectorAll('.header .k-figure')) f.replaceWith(...f.childNodes);
    });
    await frames(page);
    assert.ok(Buffer.compare(shot, await header.screenshot()) === 0, 'the header looks the same unpinned');
    assert.equal(await header.ariaSnapshot(), read);
    assert.match(read, /位元 \S+ \/ \S+/, 'the Bit pill keeps its name in front');
    assert.deepEqual(errors, []);
    await ctx.close();
  });

  test('a figure of another digit count, or a new viewport, gets its natural size', async () => {
    const { ctx, page, errors } = await openLate();
    await stopFrames(page);
    const before = (await pinnedBoxes(page)).find((b) => b.name === 'ElectricData');

    // The same digit count: the box keeps its size, the text is the new one.
    const same = before.text.replace(/\d/, (d) => String((Number(d) + 1) % 10));
    await showText(page, 'ElectricData', same);
    await frames(page);
    let now = (await pinnedBoxes(page)).find((b) => b.name === 'ElectricData');
    assert.equal(now.text, same);
    assert.deepEqual(now.pinned, before.pinned);

    // Two digits more: released, laid out and pinned again, wider.
    const longer = before.text.replace(/\d+/, (d) => `${d}00`);
    await showText(page, 'ElectricData', longer);
    await frames(page);
    now = (await pinnedBoxes(page)).find((b) => b.name === 'ElectricData');
    assert.ok(now, 'pinned again after the new digit count was laid out');
    assert.equal(now.text, longer);
    assert.ok(now.pinned[0] > before.pinned[0], `wider: ${now.pinned[0]} > ${before.pinned[0]}`);
    assertNatural([now]);

    // A short phone's smaller header font: every box is measured again.
    const wide = await pinnedBoxes(page);
    await page.setViewportSize({ width: 360, height: 640 });
    await frames(page, 3);
    const small = await pinnedBoxes(page);
    assert.equal(small.length, wide.length);
    assertNatural(small);
    assert.ok(small.every((b, i) => b.pinned[0] < wide[i].pinned[0]), 'the smaller font gives narrower boxes');
    assert.deepEqual(errors, []);
    await ctx.close();
  });
});
