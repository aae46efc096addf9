// The late-game screens on a phone: a save made by the game's script runner (second round, every
// tab open, sciences, program caps and landmarks bought, stocks full) is pasted into the start
// panel's import box, and the program, landmark, ranch and truth tabs, the three science trees,
// the main ship's statistics and automation pages and the panels behind them are visited.
// Screenshots go to $IDLESHIP_ARTIFACTS as late-*.png.
import assert from 'node:assert/strict';
import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import {
  artifacts,
  continueGame,
  importSave,
  lastPrinted,
  PHONE,
  node,
  openPhonePage,
  phoneSuite,
  readTutorial,
  runGameScript,
  shot,
  shown,
  startNewGame,
  storeSave,
  tap,
} from './phone.mjs';

// A second round as the game's own rules make it: stocks full, then the sciences researched three
// times over, program caps bought with bits, landmarks built while land and power last (a tick
// between purchases), programs run as far as the memory goes, and ten slots of every facility.
function lateGameScript() {
  const lines = ['new', 'click NewGameButton', 'click SkipButton', 'set Round 2', 'set GameStage 17'];
  const times = (n, f) => Array.from({ length: n }, (_, i) => f(i));
  const range = (from, to) => times(to - from + 1, (i) => from + i);
  lines.push('set Yabou 50000', 'set Bit 900000000', 'set PlayTime 987654', 'set RoundTime 123456');
  for (const stock of ['Raw', 'Material', 'Item', 'Record', 'Human']) {
    lines.push(...range(0, 99).map((i) => `set ${stock}[${i}] 1e15`));
  }
  lines.push(...range(1, 99).map((i) => `set RecordMax[${i}] ${i * 1234567}`));
  lines.push('call Main.MenuUnlock');
  const sciences = [...range(1, 140), ...range(1000, 1064), ...range(8000, 8012), ...range(9000, 9026)];
  times(3, () => lines.push(...sciences.map((id) => `call Science.ScienceLvUp ${id}`)));
  times(10, () => lines.push(...range(0, 13).map((i) => `call Exe.DoExeLvUp ${i}`)));
  times(6, () => range(0, 23).forEach((i) => lines.push(`call Build.DoBuildLvUp ${i}`, 'tick 1')));
  lines.push('call Exe.ShowExeMenu');
  times(5, () => lines.push(...range(0, 13).map((i) => `call Exe.ExeLvSet ${i} 1`)));
  for (const i of range(1, 10)) {
    lines.push(`set CollectLv[${i}] 30`, `set CollectTG[${i}] ${((i - 1) % 15 + 1) * 10 + ((i - 1) % 4) + 1}`);
    for (const lv of ['RefiningLv', 'MachiningLv', 'ComputerLv', 'FieldLv']) lines.push(`set ${lv}[${i}] 25`);
    lines.push(`set RefiningTG[${i}] ${1 + ((i - 1) % 23)}`, `set MachiningTG[${i}] ${1001 + ((i - 1) % 22)}`);
    lines.push(`set ComputerTG[${i}] ${2001 + ((i - 1) % 11)}`, `set FieldTG[${i}] ${3001 + ((i - 1) % 12)}`);
    lines.push(`set ElectricLv[${i}] 10`, `set ElectricTG[${i}] ${2 + ((i - 1) % 5)}`);
  }
  for (const truth of ['TruthCollect', 'TruthRefining', 'TruthMachining', 'TruthComputer', 'TruthField']) {
    lines.push(...range(0, 3).map((i) => `set ${truth}[${i}] ${4 + 3 * i}`));
  }
  lines.push(...range(0, 9).map((i) => `set TruthEx[${i}] ${i % 3}`));
  lines.push(...range(0, 14).map((i) => `set AutoSet[${i}] ${[30, 1000000, 10][i % 3]}`));
  // Crystals for some truths and not others; the save stamped with this version, as the game
  // stamps its own (an older save loses its crystals on import).
  lines.push('set Record[80] 2500', 'tick 1', 'call Save.SaveGame', 'savetext');
  return lines.join('\n') + '\n';
}

// The save text the game itself writes (the node build of the script runner), made once.
let madeSave = null;
async function lateGameSave() {
  madeSave ??= runGameScript(lateGameScript()).then((out) => {
    assert.doesNotMatch(out, /"error"/, 'the save script runs cleanly');
    return lastPrinted(out);
  });
  return madeSave;
}

const suite = phoneSuite();

// What is wrong with the screen as shown: controls without a readable name, touch targets under
// 44 px, text cut off by its box, and anything reaching past the screen's sides (outside the
// rows that scroll sideways on purpose). The open pop-up is checked, else the tab and the header.
async function screenProblems(page) {
  return page.evaluate(() => {
    const problems = [];
    const popups = [...document.querySelectorAll('.k-Panel.popup:not([hidden])')];
    const scope = popups.length ? [popups[popups.length - 1]] : [document.querySelector('.header'), document.querySelector('.tab-panels')];
    const seen = (e) => e.getClientRects().length > 0 && !e.closest('[hidden]');
    const id = (e) => e.closest('[data-name]')?.dataset.name ?? e.tagName;
    const sideways = '.tab-bar, .filter-bar, .page-switch, .pager';
    const width = document.documentElement.clientWidth;
    for (const root of scope) {
      for (const e of root.querySelectorAll('button, input, select, textarea')) {
        if (!seen(e) || e.classList.contains('mask')) continue;
        const name = e.getAttribute('aria-label') || e.textContent.trim() || e.closest('label')?.textContent.trim();
        if (!name || /^[A-Za-z]+\d+$/.test(name)) problems.push(`no readable name: ${id(e)} (${name})`);
        // The layout box, not the drawn one: a button just tapped is still shrinking back from its
        // pressed scale, which is no smaller target.
        const r = { width: e.offsetWidth, height: e.offsetHeight };
        // Chips are drawn slimmer over a full-height touch area of their own.
        const touch = e.classList.contains('chip') ? r.height + 8 : r.height;
        if (!e.classList.contains('row-main') && (touch < 44 || r.width < 44)) {
          problems.push(`small target: ${id(e)} ${r.width}x${r.height}`);
        }
      }
      for (const e of root.querySelectorAll('.k-Label, .k-text, .k-Button, .k-Container')) {
        if (!seen(e) || e.closest(sideways)) continue;
        const r = e.getBoundingClientRect();
        if (r.right > width + 1 || r.left < -1) problems.push(`past the screen: ${id(e)} ${Math.round(r.left)}..${Math.round(r.right)}`);
        const style = getComputedStyle(e);
        // (An icon button's text is clipped to a pixel on purpose, for screen readers only.)
        if (style.overflowX !== 'visible' && e.clientWidth > 1 && e.scrollWidth > e.clientWidth + 1 && !e.matches('.k-ScrollView')) {
          problems.push(`cut off: ${id(e)} "${e.textContent.trim().slice(0, 20)}"`);
        }
      }
    }
    return problems;
  });
}

describe('phone browser, late game', () => {
  test('a late-game save: programs, landmarks, ranch, truths, sciences, main ship pages and their panels', async () => {
    const { ctx, page, errors } = await openPhonePage(suite.browser);
    const problems = [];
    // A screenshot of what the player sees, and what is wrong with it.
    const look = async (name) => {
      await shot(page, `late-${name}`);
      problems.push(...(await screenProblems(page)).map((p) => `${name}: ${p}`));
    };
    const shownText = async (name) => (await page.locator(shown(name)).first().textContent()).trim();
    const filled = (name) => page.waitForFunction((sel) => document.querySelector(sel)?.textContent.trim(), node(name));

    const save = await lateGameSave();
    await writeFile(join(artifacts, 'late-save.txt'), save);
    // Pasted into the import box of the start panel's save panel.
    await importSave(page, suite.server.url, save);
    await continueGame(page);
    // The header's currencies and counters are filled at the first tick after the continue.
    await filled('YabouTxt');
    assert.match(await shownText('YabouTxt'), /^野望 \d+$/);

    // Programs: the memory line and the rows; the detail of a program at its cap.
    await tap(page, 'MenuSelectButton7');
    await filled('BitTxt');
    assert.match(await shownText('MemoryTxt'), /^\d+ \/ \d+$/);
    const assist = `${shown('采集辅助')}`;
    assert.match((await page.locator(`${assist} ${node('等级')}`).textContent()).trim(), /^Lv \d+\/10$/);
    await look('7-programs');
    await page.locator(`${assist} ${node('标题')}`).tap();
    await page.locator(shown('ExeLvUpPanel')).waitFor();
    assert.equal(await shownText('ExeTitle'), '采集辅助 Lv10');
    assert.equal(await shownText('ExeMaxLv'), '已满级');
    await look('7-program-detail');
    await tap(page, 'ExeLvUpClose');

    // Landmarks: the list, a landmark's detail and its demolition, cancelled.
    await tap(page, 'MenuSelectButton8');
    const radar = `${shown('雷达')} ${node('等级')}`;
    const radarLevel = (await page.locator(radar).textContent()).trim();
    assert.match(radarLevel, /^Lv [1-9]\d* \/ 10$/);
    await look('8-landmarks');
    await page.locator(`${shown('雷达')} ${node('标题')}`).tap();
    await page.locator(shown('BuildLvUpPanel')).waitFor();
    assert.match(await shownText('BuildTitle'), /^雷达 Lv/);
    await look('8-landmark-detail');
    await tap(page, 'BuildLvDownButton');
    await page.locator(shown('BuildLvDownPanel')).waitFor();
    assert.equal(await shownText('BuildLvDownTxt'), '拆除这个地标的一级？拆除不返还任何材料。');
    await look('8-landmark-demolish');
    await tap(page, 'BuildLvDownCancel');
    await tap(page, 'BuildLvUpClose');
    assert.equal((await page.locator(radar).textContent()).trim(), radarLevel, 'cancelling demolishes nothing');

    // The ranch, opened from a scrolled tab: it starts at its top.
    await page.evaluate(() => (document.querySelector('.tab-panels').scrollTop = 400));
    await tap(page, 'MenuSelectButton9');
    assert.equal(await page.evaluate(() => document.querySelector('.tab-panels').scrollTop), 0);
    assert.equal(await shownText('编号'), '牧场1号');
    await look('9-ranch');

    // Truths: the twenty by kind, then the EX list at the end.
    await tap(page, 'MenuSelectButton10');
    assert.equal(await page.locator('.truth-kind:visible').count(), 5);
    assert.equal(await page.locator('.row.truth:visible').count(), 20);
    assert.equal(await shownText('真理EX标题'), '真理EX');
    // A buy button is named by its row and reads its labels apart (level, crystal, price).
    assert.match(await page.locator(`${shown('硅基采集')} ${node('按钮')}`).getAttribute('aria-label'), /^硅基采集 Lv \d+ 宇宙结晶 \d+$/);
    await look('10-truth');
    await page.locator(shown('真理EX标题')).evaluate((e) => e.scrollIntoView({ block: 'start' }));
    await look('10-truth-ex');

    // Sciences: the three trees; the long silicon tree scrolls to its bottom and back.
    await tap(page, 'MenuSelectButton4');
    await tap(page, 'ScienceTreeButton1');
    await look('4-science-si');
    await tap(page, '2采集效率');
    await page.locator(shown('SciencePanel')).waitFor();
    assert.match(await shownText('ScienceTitle'), /^采集效率 Lv\d+$/);
    await look('4-science-detail');
    await tap(page, 'SciencePanelClose');
    const tree = page.locator(shown('硅基科技树'));
    await tap(page, '硅基Bottom');
    await page.waitForFunction(() => {
      const t = document.querySelector('[data-name="硅基科技树"]');
      return t.scrollTop > 0 && t.scrollTop >= t.scrollHeight - t.clientHeight - 2;
    });
    await look('4-science-si-bottom');
    await tap(page, '硅基Top');
    await page.waitForFunction(() => document.querySelector('[data-name="硅基科技树"]').scrollTop === 0);
    assert.ok(await tree.evaluate((t) => t.scrollHeight > t.clientHeight), 'the silicon tree scrolls in its own box');
    await tap(page, 'ScienceTreeButton0');
    assert.deepEqual([await shownText('野望标题'), await shownText('位元标题')], ['野望', '位元']);
    await look('4-science-yabou');
    await tap(page, 'ScienceTreeButton2');
    await look('4-science-human');

    // The rollback panel and its confirmation, answered no: still the second round.
    await tap(page, 'ScienceTreeButton1');
    await tap(page, 'ReStartButton');
    await page.locator(shown('ReStartMenu')).waitFor();
    assert.match(await shownText('数据统计'), /^数据总产量\n磁盘 /);
    assert.match(await shownText('YabouNum'), /^\+\d+$/);
    await look('restart');
    await tap(page, 'ReStartAsk');
    await page.locator(shown('ReStartOK')).waitFor();
    assert.equal(await shownText('ReStartOKTxt'), '确定要回滚吗？');
    await look('restart-confirm');
    await tap(page, 'ReStartNo');
    await page.locator(shown('ReStartOK')).waitFor({ state: 'hidden' });
    await tap(page, 'ReStartClose');

    // Main ship: the statistics page and the automation page with the saved settings.
    await tap(page, 'MenuSelectButton0');
    await tap(page, 'MainShipButton0');
    assert.match(await shownText('DataTxt'), /周目数 2/);
    await look('0-statistics');
    await tap(page, 'AutoButton');
    await page.locator(shown('AutoTitle')).evaluate((e) => e.scrollIntoView({ block: 'start' }));
    assert.deepEqual(
      await page.locator(`${shown('采集器自动')} input`).evaluateAll((inputs) => inputs.map((i) => [i.getAttribute('aria-label'), i.value])),
      [['采集器 目标等级', '30'], ['采集器 保留数量', '1000000'], ['采集器 设施数量', '10']],
    );
    await look('0-automation');

    assert.deepEqual(problems, []);
    assert.deepEqual(errors, []);
    await ctx.close();
  });

  // Every unlocked tab fully on screen and not covered, and room for two rows of the tab, on a
  // short phone, a tall one and a phone held sideways; early (two tabs) and late (eleven).
  test('every tab on screen and two rows of content at 360×640, 390×844 and 844×390', async () => {
    const save = await lateGameSave();
    const sizes = [
      [360, 640],
      [390, 844],
      [844, 390],
    ];
    const problems = [];
    for (const [width, height] of sizes) {
      const ctx = await suite.browser.newContext({ ...PHONE, viewport: { width, height } });
      const { page, errors } = await openPhonePage(suite.browser, ctx);
      const size = `${width}x${height}`;
      const check = async (stage, tabs) => {
        await tap(page, 'MenuSelectButton1');
        const found = await page.evaluate(() => {
          const out = { tabs: 0, problems: [] };
          for (const b of document.querySelectorAll('.tab-button')) {
            if (b.hidden) continue;
            out.tabs += 1;
            const r = b.getBoundingClientRect();
            const name = b.dataset.name;
            if (r.left < -0.5 || r.top < -0.5 || r.right > innerWidth + 0.5 || r.bottom > innerHeight + 0.5) {
              out.problems.push(`${name} off screen at ${Math.round(r.left)},${Math.round(r.top)}`);
            }
            if (r.width < 44 || r.height < 44) out.problems.push(`${name} ${Math.round(r.width)}x${Math.round(r.height)}`);
            if (!b.contains(document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2))) out.problems.push(`${name} covered`);
          }
          const panels = document.querySelector('.tab-panels');
          const row = panels.querySelector('.tab-panel:not([hidden]) .row:not([hidden])');
          const rowHeight = row?.getBoundingClientRect().height ?? Infinity;
          if (panels.clientHeight < 2 * rowHeight) out.problems.push(`content ${panels.clientHeight} px < two rows of ${Math.round(rowHeight)}`);
          return out;
        });
        assert.equal(found.tabs, tabs, `${stage} ${size}: tabs shown`);
        problems.push(...found.problems.map((p) => `${stage} ${size}: ${p}`));
        await shot(page, `${stage}-${size}`);
      };
      await startNewGame(page, suite.server.url);
      await readTutorial(page);
      await check('early', 2);
      await storeSave(page, save);
      await continueGame(page);
      await check('late', 11);
      assert.deepEqual(errors, []);
      await ctx.close();
    }
    assert.deepEqual(problems, []);
  });

  // What the game shows by colour or leaves unnamed, as the page presents it: the stock filter
  // that is on, one lightning per power label, the formula pager's full touch area, the program
  // steppers' names.
  test('the filter that is on, one icon per power label, the pager chips, the steppers named', async () => {
    const { ctx, page, errors } = await openPhonePage(suite.browser);
    await page.goto(suite.server.url);
    await storeSave(page, await lateGameSave());
    await continueGame(page);

    const pressed = () => page.locator('.filter-bar [aria-pressed="true"]').evaluateAll((els) => els.map((e) => e.dataset.name));
    assert.deepEqual(await pressed(), ['ItemType0'], '全部 is on at the start');
    await tap(page, 'ItemType2');
    assert.deepEqual(await pressed(), ['ItemType2']);
    assert.equal(await page.locator(node('计算产量AllButton')).getAttribute('aria-pressed'), null, 'the overview is an action, not a filter');

    // Icons drawn in each power label of a panel (the control's own and the text's inline one).
    const powerIcons = (panel) =>
      page.locator(`${shown(panel)} .k-Label.power`).evaluateAll((labels) =>
        labels
          .filter((l) => l.getClientRects().length)
          .map((l) => [...l.querySelectorAll('svg')].filter((i) => i.getClientRects().length).length),
      );
    await tap(page, 'MenuSelectButton1');
    await tap(page, '采集1');
    await page.locator(shown('RawSelectMenu')).waitFor();
    const collectorPanel = await powerIcons('RawSelectMenu');
    assert.ok(collectorPanel.length > 10, 'planets and raw materials show their power');
    assert.deepEqual([...new Set(collectorPanel)], [1], 'one lightning per power label (collector panel)');
    // The planet the collector mines is marked, and after a tap on it its raw cell too.
    const current = () => page.locator(`${shown('RawSelectMenu')} .row.current:visible`);
    assert.equal(await current().count(), 1, 'the current planet is marked');
    await current().first().click();
    await page.waitForFunction(() => document.querySelectorAll('.row.current').length === 2);
    assert.equal(await current().last().evaluate((el) => getComputedStyle(el, '::after').content), '"当前"');
    await page.keyboard.press('Escape');
    await page.locator(shown('RawSelectMenu')).waitFor({ state: 'hidden' });
    await tap(page, 'MenuSelectButton6');
    await tap(page, '电厂1');
    await page.locator(shown('ElectricModeMenu')).waitFor();
    const modes = await powerIcons('ElectricModeMenu');
    assert.ok(modes.length >= 2, 'the power modes show their output');
    assert.deepEqual([...new Set(modes)], [1], 'one lightning per power label (power modes)');
    await page.keyboard.press('Escape');

    // Every pager chip answers a tap anywhere on its 44 px: its middle and 3 px past its drawn edges.
    await tap(page, 'MenuSelectButton2');
    await tap(page, '冶练1');
    await page.locator(shown('FormulaMenu')).waitFor();
    const misses = await page.locator(`${shown('FormulaMenu')} .pager > .k-Button`).evaluateAll((chips) =>
      chips.flatMap((c) => {
        const r = c.getBoundingClientRect();
        const x = r.left + r.width / 2;
        return [r.top - 3, r.top + r.height / 2, r.bottom + 3]
          .filter((y) => !c.contains(document.elementFromPoint(x, y)))
          .map((y) => `${c.textContent.trim()} at y ${Math.round(y - r.top)}`);
      }),
    );
    assert.ok((await page.locator(`${shown('FormulaMenu')} .pager > .k-Button`).count()) >= 2, 'the pager has its chips');
    assert.deepEqual(misses, []);
    await page.keyboard.press('Escape');

    // The program steppers are read with their program's name.
    await tap(page, 'MenuSelectButton7');
    const steppers = await page
      .locator(`${shown('采集辅助')} button`)
      .evaluateAll((bs) => bs.filter((b) => /^[-−+]$/.test(b.textContent.trim())).map((b) => b.getAttribute('aria-label')));
    assert.deepEqual(steppers, ['采集辅助 减少', '采集辅助 增加']);
    // Held, a step button repeats: 采集辅助 steps down level after level.
    const level = async () => Number((await page.locator(`${shown('采集辅助')} .level`).innerText()).match(/\d+/)[0]);
    const before = await level();
    assert.ok(before >= 3, `采集辅助 starts at level ${before}`);
    const minus = page.locator(`${shown('采集辅助')} button`, { hasText: /^[-−]$/ });
    const box = await minus.boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.down();
    await page.waitForFunction(
      ([lv]) => Number(document.querySelector('[data-name="采集辅助"] .level')?.textContent.match(/\d+/)?.[0]) <= lv,
      [Math.max(0, before - 3)],
      { timeout: 5000 },
    );
    await page.mouse.up();
    // The header's Bit pill has its name.
    const bit = page.locator(`${shown('BitGrid')} > .k-text`);
    assert.equal(await bit.evaluate((el) => getComputedStyle(el, '::before').content), '"位元 "');
    assert.deepEqual(errors, []);
    await ctx.close();
  });
});
