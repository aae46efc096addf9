// The time-away report on a phone: a save last run two hours ago (by the page's clock) is
// continued after a reload; the payout's message comes with the report under it, item by item.
// A long report (every facility slot at work) keeps the message, its summary and 关闭 on screen,
// upright and sideways: the list scrolls by itself, and its last row can be scrolled to and read.
// Screenshots: $IDLESHIP_ARTIFACTS/away-report.png, away-report-long-upright.png,
// away-report-long-sideways.png.
//
// Needs the built site (cmake --build --preset wasm) and Debian's chromium.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  continueGame,
  lastPrinted,
  node,
  openPhonePage,
  PHONE,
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

// The page's own local clock two hours back: the second a saved game last ran.
const twoHoursAgo = (page) =>
  page.evaluate(
    (epoch) => Math.floor(Date.now() / 1000) - new Date().getTimezoneOffset() * 60 + epoch - 7200,
    EPOCH_0001,
  );

// Ten slots of every facility and power plant at work on stocked stores, the first sciences
// researched: a report of several dozen items.
function busyGameScript(leaveTime) {
  const lines = ['new', 'click NewGameButton', 'click SkipButton', 'set GameStage 17'];
  for (const stock of ['Raw', 'Material', 'Item', 'Record', 'Human']) {
    for (let i = 0; i < 100; i += 1) lines.push(`set ${stock}[${i}] 50000`);
  }
  lines.push('call Main.MenuUnlock');
  for (let id = 1; id <= 140; id += 1) lines.push(`call Science.ScienceLvUp ${id}`);
  for (let i = 1; i <= 10; i += 1) {
    lines.push(`set CollectLv[${i}] 30`, `set CollectTG[${i}] ${((i - 1) % 15) * 10 + 11 + ((i - 1) % 4)}`);
    for (const lv of ['RefiningLv', 'MachiningLv', 'ComputerLv', 'FieldLv']) lines.push(`set ${lv}[${i}] 25`);
    lines.push(`set RefiningTG[${i}] ${1 + ((i - 1) % 23)}`, `set MachiningTG[${i}] ${1001 + ((i - 1) % 22)}`);
    lines.push(`set ComputerTG[${i}] ${2001 + ((i - 1) % 11)}`, `set FieldTG[${i}] ${3001 + ((i - 1) % 12)}`);
    lines.push(`set ElectricLv[${i}] 10`, `set ElectricTG[${i}] ${2 + ((i - 1) % 5)}`);
  }
  lines.push(`set LeaveTime ${leaveTime}`, 'savetext');
  return `${lines.join('\n')}\n`;
}

// The named node lies inside the viewport, and a tap at its centre reaches it (nothing over it).
async function assertOnScreen(page, name) {
  const at = await page.locator(shown(name)).first().evaluate((e) => {
    const r = e.getBoundingClientRect();
    const hit = document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2);
    return { top: r.top, bottom: r.bottom, height: innerHeight, reached: e.contains(hit) };
  });
  assert.ok(at.top >= 0 && at.bottom <= at.height && at.reached, `${name} on screen: ${JSON.stringify(at)}`);
}

// The texts a screen reader is offered.
async function readableTexts(page) {
  const cdp = await page.context().newCDPSession(page);
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  return nodes.filter((n) => !n.ignored && n.role?.value === 'StaticText').map((n) => n.name?.value ?? '');
}

describe('phone browser, time-away report', () => {
  test('a reload after two hours away: the message, then the report with icons, gains and losses', async () => {
    const { ctx, page, errors } = await openPhonePage(suite.browser);
    await page.goto(suite.server.url);
    await page.locator(shown('NewGameButton')).waitFor();
    const leaveTime = await twoHoursAgo(page);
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

  for (const [held, viewport] of [
    ['upright', PHONE.viewport],
    ['sideways', { width: PHONE.viewport.height, height: PHONE.viewport.width }],
  ]) {
    test(`a long report held ${held}: message, summary and 关闭 on screen, the last row reached by scrolling`, async () => {
      const ctx = await suite.browser.newContext({ ...PHONE, viewport });
      const { page, errors } = await openPhonePage(suite.browser, ctx);
      await page.goto(suite.server.url);
      await page.locator(shown('NewGameButton')).waitFor();
      const save = lastPrinted(await runGameScript(busyGameScript(await twoHoursAgo(page))));
      await storeSave(page, save);
      await page.locator(shown('ContinueButton')).waitFor();
      await continueGame(page, { keepMessage: true });
      await page.locator(shown('AwayReport')).waitFor();

      const list = page.locator(shown('AwayReportList'));
      const rows = list.locator('[data-name^="AwayRow"]:visible');
      const length = await list.evaluate((e) => ({ scroll: e.scrollHeight, client: e.clientHeight }));
      assert.ok(length.scroll > 2 * length.client, `a list longer than its box: ${JSON.stringify(length)}`);
      // On screen at once, untouched by anything above them, without scrolling the message.
      for (const name of ['HelpPanelTxt', 'AwayReportSummary', 'HelpClose']) await assertOnScreen(page, name);
      assert.equal(await page.locator(shown('HelpBox')).evaluate((e) => e.scrollHeight - e.clientHeight <= 1), true);

      // The last row is offered to screen readers before it was ever scrolled to.
      const last = rows.last();
      const lastName = (await last.locator(node('名称')).textContent()).trim();
      assert.ok((await readableTexts(page)).includes(lastName), `${lastName} in the accessibility tree`);
      // Scrolled to, it shows its amount inside the list, the message staying where it was.
      await last.scrollIntoViewIfNeeded();
      const seen = await last.evaluate((row) => {
        const r = row.getBoundingClientRect();
        const box = row.parentElement.getBoundingClientRect();
        return {
          inside: r.top >= box.top - 0.5 && r.bottom <= box.bottom + 0.5,
          amount: row.querySelector('[data-name="数量"]').textContent.trim(),
        };
      });
      assert.ok(seen.inside, 'the last row scrolled into the list');
      assert.match(seen.amount, /^[+-]\d/);
      await assertOnScreen(page, 'HelpClose');
      await shot(page, `away-report-long-${held}`);

      await tap(page, 'HelpClose');
      await page.locator(shown('HelpPanel')).waitFor({ state: 'hidden' });
      assert.deepEqual(errors, []);
      await ctx.close();
    });
  }
});
