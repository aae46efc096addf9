// The game in a phone-sized headless Chromium: the early game by tapping, reload and time away,
// settings, keyboard play, save files, offline start. Screenshots go to $IDLESHIP_ARTIFACTS
// (default build/wasm/artifacts); measurements are printed as "measure: ..." lines.
// IDLESHIP_URL runs the suite against a running server instead of a local static one.
//
// Needs the built site (cmake --build --preset wasm) and Debian's chromium.
import assert from 'node:assert/strict';
import { readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import {
  artifacts,
  chooseFormula,
  chooseTarget,
  continueGame,
  lastPrinted,
  measure,
  node,
  openPhonePage,
  phoneSuite,
  readTutorial,
  runGameScript,
  setHidden,
  shot,
  shown,
  site,
  startNewGame as startNewGameAt,
  stock,
  storeSave,
  tap,
  text,
} from './phone.mjs';

const suite = phoneSuite();

const openPage = (context = null) => openPhonePage(suite.browser, context);
const startNewGame = (page) => startNewGameAt(page, suite.server.url);

// A save text made by the game itself (the node build of the script runner).
async function saveTextFrom(script) {
  return lastPrinted(await runGameScript(script));
}

describe('phone browser', () => {
  test('the early game by tapping: tutorials 1 to 4, stocks over real seconds, tabs', async () => {
    const { ctx, page, errors } = await openPage();
    const t0 = Date.now();
    await page.goto(suite.server.url);
    await page.locator(shown('NewGameButton')).waitFor();
    measure('navigation to start panel (wall)', Date.now() - t0, 'ms');
    const inPage = await page.evaluate(() => window.idleship.startedAt);
    measure('navigation to start panel (page clock)', inPage, 'ms');
    const boot = await page.evaluate(() => window.idleship.frames.boot);
    measure('boot: module ready / game start / first draw', `${boot.module.toFixed(1)} / ${boot.start.toFixed(1)} / ${boot.firstDraw.toFixed(1)}`, 'ms');
    if (await page.locator(shown('AllowOK')).count()) {
      await shot(page, '01-welcome');
      await tap(page, 'AllowOK');
    }
    await shot(page, '02-start-panel');

    await tap(page, 'NewGameButton');
    await page.locator(shown('StoryPanel')).waitFor();
    await shot(page, '03-tutorial-1');
    const teach1 = await readTutorial(page);
    assert.equal(teach1[0], '已到达目标位置.海藻星，准备执行计划');
    assert.equal(teach1.length, 6, 'tutorial 1 has six pages');

    // Collector 1 on sand: the counter rises while real seconds pass.
    await chooseTarget(page, '采集1', '海藻星', '原料1');
    await page.waitForFunction(() => {
      const n = document.querySelector('[data-name="砂石"] [data-name="数量"]');
      return n && Number(n.textContent) > 0;
    });
    const sand1 = await stock(page, '砂石');
    await page.waitForTimeout(2200);
    const sand2 = await stock(page, '砂石');
    assert.ok(sand2 > sand1, `sand rises over real seconds (${sand1} -> ${sand2})`);
    await shot(page, '04-collectors');

    // A second target once there is stock: tutorial 2 and the refining tab.
    await chooseTarget(page, '采集2', '岩土星', '原料1');
    await page.locator(shown('StoryPanel')).waitFor();
    const teach2 = await readTutorial(page);
    assert.match(teach2[0], /^你可能已经发现了/);
    await tap(page, 'MenuSelectButton2');
    await page.locator(shown('MainMenu2')).waitFor();
    await chooseFormula(page, '冶练1', '配方1');
    await page.waitForFunction(() => {
      const n = document.querySelector('[data-name="玻璃"] [data-name="数量"]');
      return n && Number(n.textContent) > 0;
    }, null, { timeout: 20000 });
    await shot(page, '05-refining');

    // A refinery given a formula with material in stock: tutorial 3 and machining.
    await chooseFormula(page, '冶练2', '配方2');
    await page.locator(shown('StoryPanel')).waitFor();
    const teach3 = await readTutorial(page);
    assert.match(teach3[0], /^现在画面底部解锁了加工选项卡/);
    await tap(page, 'MenuSelectButton3');
    await chooseFormula(page, '加工1', '配方1001');
    await page.locator(shown('StoryPanel')).waitFor();
    await shot(page, '06-tutorial-4');
    const teach4 = await readTutorial(page);
    assert.match(teach4[0], /^现在画面底部解锁了科研选项卡/);
    assert.equal(await page.locator(shown('MenuSelectButton4')).count(), 1, 'science tab unlocked');

    // Every unlocked tab, as a player sees it.
    const tabs = await page.locator('.tab-button:visible').evaluateAll((els) => els.map((e) => e.dataset.name));
    for (const name of tabs) {
      await tap(page, name);
      const current = await page.locator(`${node(name)}[aria-current="page"]`).count();
      assert.equal(current, 1, `${name} is the current tab`);
      await shot(page, `07-tab-${name.replace('MenuSelectButton', '')}`);
    }

    // Frame cost with a tick and the open tab's refresh: the slowest of the recent frames.
    await tap(page, 'MenuSelectButton2');
    await page.waitForTimeout(6000);
    const frames = await page.evaluate(() => {
      const f = window.idleship.frames;
      return f.recent.slice(-300).map((t, i, a) => [t, f.game[f.game.length - a.length + i]]);
    });
    const sorted = [...frames].sort((a, b) => a[0] - b[0]);
    const q = (p) => sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))];
    measure('frames sampled', sorted.length, '');
    measure('frame median (total, game)', `${q(0.5)[0].toFixed(2)}, ${q(0.5)[1].toFixed(2)}`, 'ms');
    measure('frame p98 (ticks with the open tab refreshed)', `${q(0.98)[0].toFixed(2)}, ${q(0.98)[1].toFixed(2)}`, 'ms');
    measure('frame max (includes the 5 s auto-save)', `${q(1)[0].toFixed(2)}, ${q(1)[1].toFixed(2)}`, 'ms');
    measure('slowest frames', sorted.slice(-8).map((f) => f[0].toFixed(1)).join(' '), 'ms');

    assert.deepEqual(errors, []);
    await ctx.close();
  });

  test('reload continues the saved game; coming back to the page pays the time away', async () => {
    const { ctx, page, errors } = await openPage();
    await startNewGame(page);
    await readTutorial(page);
    await chooseTarget(page, '采集1', '海藻星', '原料1');
    await page.waitForTimeout(1500);
    await chooseTarget(page, '采集2', '岩土星', '原料1'); // stage 2: saved every 5 s
    await readTutorial(page);
    await page.waitForTimeout(6000);
    const saveText = await page.evaluate(() => localStorage.getItem('idleship:file:Save/SaveData.sav'));
    assert.match(saveText ?? '', /Check[0-9a-f]{32}$/, 'the auto-save is in localStorage');

    // A reload a moment later continues the saved game; nothing is paid for a second or two.
    await page.reload();
    const stored = await page.evaluate(() => localStorage.getItem('idleship:file:Save/SaveData.sav'));
    const saved = Math.floor(JSON.parse(stored.slice(0, stored.lastIndexOf('Check'))).Raw[1]);
    await page.locator(shown('ContinueButton')).waitFor();
    assert.equal(await page.locator(shown('NewGameButton')).count(), 0);
    await tap(page, 'ContinueButton');
    await page.locator(shown('StartMenu')).waitFor({ state: 'hidden' });
    const plainContinue = await page.evaluate(() => window.idleship.renderer.stats.lastDispatchMs);
    const continued = await stock(page, '砂石');
    assert.ok(continued >= saved && continued < saved + 30, `continued from ${saved}: ${continued}`);

    // The page goes to the background for an hour and comes back: 1800 ticks are paid at once.
    await setHidden(page, true);
    const beforeAway = await stock(page, '砂石');
    await page.clock.setSystemTime(new Date(Date.now() + 3600 * 1000));
    const resumeMs = await setHidden(page, false);
    await page.locator(shown('HelpPanel')).waitFor();
    assert.match(await text(page, 'HelpPanelTxt'), /^你离开了\d+秒，获得了1800时刻的生产/);
    // The payout skips per-tick redraws; the counters catch up at the next tick.
    await page
      .waitForFunction(
        (min) => Number(document.querySelector('[data-name="砂石"] [data-name="数量"]').textContent) > min,
        beforeAway + 1000,
        { timeout: 3000 },
      )
      .catch(() => undefined);
    const afterAway = await stock(page, '砂石');
    assert.ok(afterAway > beforeAway + 1000, `time away paid: ${beforeAway} -> ${afterAway}`);
    measure('1800-tick payout on return to the page (with the DOM update)', resumeMs, 'ms');
    await shot(page, '08-after-time-away');
    await tap(page, 'HelpClose');

    // Continue after two hours away: the same payout inside the continue. The page is left
    // (and saves) first; the hours pass while it is gone.
    await page.waitForTimeout(6000);
    await page.reload();
    await page.locator(shown('ContinueButton')).waitFor();
    await page.clock.setSystemTime(new Date(Date.now() + 3 * 3600 * 1000));
    await tap(page, 'ContinueButton');
    await page.locator(shown('StartMenu')).waitFor({ state: 'hidden' });
    const awayContinue = await page.evaluate(() => window.idleship.renderer.stats.lastDispatchMs);
    await page.locator(shown('HelpPanel')).waitFor();
    // Two hours away (the page clock was already an hour ahead): 1800 ticks, 1.5 h banked.
    assert.match(await text(page, 'HelpPanelTxt'), /^你离开了7\d{3}秒，获得了1800时刻的生产，获得了1\.5小时超时空能量/);
    // The first continue of a page also builds the formula rows and warms the code up.
    measure('continue: first after a reload / with 1800 ticks paid', `${plainContinue.toFixed(1)} / ${awayContinue.toFixed(1)}`, 'ms');
    assert.deepEqual(errors, []);
    await ctx.close();
  });

  // Between two auto-saves: leaving the page must save what was just bought. A reload fires
  // pagehide (and visibilitychange); a phone closing the tab does the same.
  test('a purchase made just before a reload survives it', async () => {
    const { ctx, page, errors } = await openPage();
    // Cables pay for collector levels.
    const save = await saveTextFrom('new\nclick NewGameButton\nclick SkipButton\nset Item[2] 1000\nset GameStage 4\nsavetext\n');
    await page.goto(suite.server.url);
    await storeSave(page, save);
    await continueGame(page);
    const level = () => page.locator(`${shown('采集1')} ${node('等级')}`).first().textContent();
    const before = await level();
    await page.locator(`${shown('采集1')} button${node('等级')}`).first().tap();
    const bought = await level();
    assert.notEqual(bought, before, 'the level was bought');
    await page.reload();
    await tap(page, 'ContinueButton');
    await page.locator(shown('StartMenu')).waitFor({ state: 'hidden' });
    assert.equal(await level(), bought, 'the level bought just before the reload is kept');
    assert.deepEqual(errors, []);
    await ctx.close();
  });

  test('settings: number styles, screen awake, Escape closes only when allowed; keyboard only', async () => {
    const { ctx, page, errors } = await openPage();
    const save = await saveTextFrom(
      'new\nclick NewGameButton\nset Raw[1] 1234567\nset GameStage 4\nsavetext\n',
    );
    await page.goto(suite.server.url);
    await page.locator(shown('NewGameButton')).waitFor();
    if (await page.locator(shown('AllowOK')).count()) await tap(page, 'AllowOK');
    // Import through a picked file on the start panel.
    const file = join(artifacts, 'made-save.txt');
    await writeFile(file, save);
    await tap(page, 'StartImportButton');
    await page.locator('[data-role="import-file"]').setInputFiles(file);
    await page.waitForFunction(() => document.querySelector('[data-name="SaveTxt"] textarea, [data-name="SaveTxt"] input')?.value.length > 100);
    await tap(page, 'InPortSaveButton');
    await page.locator(shown('ContinueButton')).waitFor();
    await tap(page, 'ContinueButton');
    await page.locator(shown('StartMenu')).waitFor({ state: 'hidden' });
    if (await page.locator(shown('StoryPanel')).count()) await readTutorial(page);

    const styles = [
      [0, '123.46万'],
      [1, '1.23M'],
      [2, '1.235e6'],
    ];
    await tap(page, 'SetButton');
    await page.locator(shown('SetMenu')).waitFor();
    await shot(page, '09-settings');
    const attribution = await text(page, 'Attribution');
    assert.match(attribution, /game-icons\.net/);
    assert.match(attribution, /CC BY 3\.0/);
    for (const [index, expected] of styles) {
      await page.locator(`${shown('Dropdown2')} select`).selectOption(String(index));
      // Counters take the new style at their next redraw (the next tick).
      await page
        .waitForFunction(
          ([sel, want]) => document.querySelector(sel)?.textContent.trim() === want,
          [`${node('砂石')} ${node('数量')}`, expected],
          { timeout: 3000 },
        )
        .catch(() => undefined);
      assert.equal(await text(page, '砂石'), expected, `number style ${index}`);
    }

    // Keep awake at once, without reopening the panel.
    await page.locator(`${shown('Toggle1')} input`).check();
    await page.waitForFunction(() => window.idleship.host.awake);

    // Keyboard only: Escape closes the panel while tapping outside is allowed...
    await page.keyboard.press('Escape');
    await page.locator(shown('SetMenu')).waitFor({ state: 'hidden' });
    // ...reach the settings button with Tab, open it with Enter, switch the option off with
    // Space, and then Escape leaves the panel open.
    await page.locator('body').focus();
    let found = false;
    for (let i = 0; i < 40 && !found; ++i) {
      await page.keyboard.press('Tab');
      found = await page.evaluate(() => document.activeElement?.dataset?.name === 'SetButton');
    }
    assert.ok(found, 'the settings button is reachable with Tab');
    await page.keyboard.press('Enter');
    await page.locator(shown('SetMenu')).waitFor();
    found = false;
    for (let i = 0; i < 20 && !found; ++i) {
      found = await page.evaluate(() => document.activeElement?.closest('[data-name]')?.dataset.name === 'Toggle3');
      if (!found) await page.keyboard.press('Tab');
    }
    assert.ok(found, 'the panel-closing option is reachable with Tab');
    await page.keyboard.press('Space');
    await page.keyboard.press('Escape');
    await page.waitForTimeout(200);
    assert.equal(await page.locator(shown('SetMenu')).count(), 1, 'Escape keeps the panel when not allowed');
    await shot(page, '10-settings-keyboard');

    // Every control has a readable name: rows and their buttons are named by their texts.
    const unnamed = await page.evaluate(() =>
      [...document.querySelectorAll('button, input, select, textarea')]
        .filter((e) => e.getClientRects().length && !e.closest('[aria-hidden="true"]'))
        .filter((e) => !(e.getAttribute('aria-label') || e.textContent.trim() || e.closest('label')?.textContent.trim()))
        .map((e) => e.closest('[data-name]')?.dataset.name ?? e.outerHTML.slice(0, 60)),
    );
    assert.deepEqual(unnamed, []);

    // A full storage fails the auto-save, which is logged; the game goes on.
    await page.evaluate(() => {
      Storage.prototype.setItem = function () {
        throw new DOMException('full', 'QuotaExceededError');
      };
    });
    const failures = () =>
      page.evaluate(() => window.idleship.host.devLines.filter((l) => l.startsWith('storage write failed: Save/')).length);
    await page.waitForFunction(() => window.idleship.host.devLines.some((l) => l.startsWith('storage write failed: Save/')), null, { timeout: 8000 });
    // The clock runs on: five seconds later the next auto-save is tried (and refused) again.
    const first = await failures();
    await page.waitForFunction((n) => window.idleship.host.devLines.filter((l) => l.startsWith('storage write failed: Save/')).length > n, first, { timeout: 8000 });

    // The game says so in a message over the settings, which must be closed first (the settings
    // behind it are inert).
    if (await page.locator(shown('HelpPanel')).count()) {
      assert.match(await text(page, 'HelpPanelTxt'), /^存档失败/);
      await tap(page, 'HelpClose');
    }

    // Quitting shows the closing screen and stops the game.
    await tap(page, 'QuitButton');
    await page.locator('.host-overlay.closed').waitFor();
    const frames = await page.evaluate(() => window.idleship.frames.frames);
    await page.waitForTimeout(300);
    assert.equal(await page.evaluate(() => window.idleship.frames.frames), frames, 'no frames after quitting');
    assert.deepEqual(errors, []);
    await ctx.close();
  });

  // Tab and Shift+Tab stay inside the open dialog, the screen behind it is inert, and closing
  // gives the focus back: the first-start notice over the start panel, the start panel over the
  // header's tools, the settings over the game.
  test('dialogs keep the focus inside; the screen behind is inert; closing returns the focus', async () => {
    const { ctx, page, errors } = await openPage();
    const focusIn = () => page.evaluate(() => {
      const at = document.activeElement;
      return [...document.querySelectorAll('[role="dialog"]')]
        .filter((d) => d.getClientRects().length && d.contains(at))
        .map((d) => d.dataset.name)
        .pop() ?? `outside: ${at?.closest('[data-name]')?.dataset.name ?? at?.tagName}`;
    });
    const tabAround = async (dialog, presses) => {
      for (const key of ['Tab', 'Shift+Tab']) {
        for (let i = 0; i < presses; ++i) {
          await page.keyboard.press(key);
          assert.equal(await focusIn(), dialog, `${key} ×${i + 1} stays in ${dialog}`);
        }
      }
    };
    const inert = (name) => page.locator(node(name)).first().evaluate((e) => e.closest('[inert]') !== null);
    await page.goto(suite.server.url);
    await page.locator(shown('AllowOK')).waitFor();
    // (Each round trip of Tabs and Shift+Tabs ends on the control it started from.)
    await tabAround('AllowMenu', 6);
    assert.ok(await inert('NewGameButton'), 'the start panel is inert under the notice');
    await page.keyboard.press('Enter'); // 开始
    await page.locator(shown('AllowMenu')).waitFor({ state: 'hidden' });
    await tabAround('StartMenu', 6);
    assert.ok(await inert('SetButton'), 'the header is inert under the start panel');
    await page.keyboard.press('Enter'); // 新游戏
    await page.locator(shown('StoryPanel')).waitFor();
    await tap(page, 'SkipButton');
    await page.locator(shown('StoryPanel')).waitFor({ state: 'hidden' });
    assert.equal(await inert('SetButton'), false, 'the header is live once a game runs');
    await page.locator(shown('SetButton')).focus();
    await page.keyboard.press('Enter');
    await page.locator(shown('SetMenu')).waitFor();
    await tabAround('SetMenu', 12);
    assert.ok(await inert('MenuSelectButton1'), 'the tab bar is inert under the settings');
    await page.keyboard.press('Escape');
    await page.locator(shown('SetMenu')).waitFor({ state: 'hidden' });
    assert.equal(await page.evaluate(() => document.activeElement?.dataset.name), 'SetButton', 'the focus is back on the button that opened it');
    assert.equal(await inert('MenuSelectButton1'), false);
    assert.deepEqual(errors, []);
    await ctx.close();
  });

  test('a step of play with the keyboard only', async () => {
    const { ctx, page, errors } = await openPage();
    await page.goto(suite.server.url);
    await page.locator(shown('NewGameButton')).waitFor();
    // Tab until the named control has the focus, then press it with Enter.
    const press = async (name) => {
      for (let i = 0; i < 80; ++i) {
        const at = await page.evaluate(() => document.activeElement?.closest('[data-name]')?.dataset.name);
        if (at === name) {
          await page.keyboard.press('Enter');
          return;
        }
        await page.keyboard.press('Tab');
      }
      assert.fail(`${name} cannot be reached with Tab`);
    };
    if (await page.locator(shown('AllowOK')).count()) await press('AllowOK');
    await press('NewGameButton');
    await page.locator(shown('StoryPanel')).waitFor();
    await press('NextButton');
    assert.notEqual(await text(page, 'StoryTxt'), '已到达目标位置.海藻星，准备执行计划', 'Enter turned the page');
    await press('SkipButton');
    await page.locator(shown('StoryPanel')).waitFor({ state: 'hidden' });
    await press('采集1');
    await page.locator(shown('RawSelectMenu')).waitFor();
    await press('海藻星');
    await press('原料1');
    await page.locator(shown('RawSelectMenu')).waitFor({ state: 'hidden' });
    assert.equal(await page.locator(`${node('采集1')} [data-sprite="planet/1"]`).count(), 1);
    assert.match(await text(page, '采集1'), /\+5\/s/);
    await shot(page, '14-keyboard-step');
    assert.deepEqual(errors, []);
    await ctx.close();
  });

  test('an export downloaded as a file imports again; the game starts offline', async () => {
    const { ctx, page, errors } = await openPage();
    await startNewGame(page);
    await readTutorial(page);
    await chooseTarget(page, '采集1', '海藻星', '原料1');
    await page.waitForTimeout(2500);
    await tap(page, 'SaveButton');
    await page.locator(shown('SaveMenu')).waitFor();
    await shot(page, '11-save-panel');
    const [download] = await Promise.all([
      page.waitForEvent('download'),
      page.locator('[data-role="export-file"]:visible').tap(),
    ]);
    assert.match(download.suggestedFilename(), /^idleship-save-\d{4}-\d{2}-\d{2}\.txt$/);
    const path = join(artifacts, download.suggestedFilename());
    await download.saveAs(path);
    const exported = await readFile(path, 'utf8');
    assert.match(exported, /Check[0-9a-f]{32}$/);
    const exportedSand = JSON.parse(exported.slice(0, exported.lastIndexOf('Check'))).Raw[1];
    if (await page.locator(shown('HelpPanel')).count()) await tap(page, 'HelpClose');

    // The plain export goes to the clipboard...
    await ctx.grantPermissions(['clipboard-read', 'clipboard-write']);
    await tap(page, 'OutPutSaveButton');
    await page.waitForFunction(async () => /Check[0-9a-f]{32}$/.test(await navigator.clipboard.readText()));
    await tap(page, 'HelpClose');
    // ...and where the browser refuses, the text is shown to copy by hand.
    await page.evaluate(() => {
      navigator.clipboard.writeText = () => Promise.reject(new DOMException('refused', 'NotAllowedError'));
    });
    await tap(page, 'OutPutSaveButton');
    await page.locator('.copy-fallback textarea').waitFor();
    assert.match(await page.locator('.copy-fallback textarea').inputValue(), /Check[0-9a-f]{32}$/);
    await shot(page, '12-copy-by-hand');
    await page.locator('.copy-fallback button').tap();
    if (await page.locator(shown('HelpPanel')).count()) await tap(page, 'HelpClose');

    // A tampered file is refused by the same check; the exported one goes in.
    const tampered = join(artifacts, 'tampered-save.txt');
    await writeFile(tampered, exported.replace('"Raw":[', '"Raw":[1,'));
    await page.locator('[data-role="import-file"]').setInputFiles(tampered);
    await tap(page, 'InPortSaveButton');
    await page.locator(shown('HelpPanel')).waitFor();
    assert.match(await text(page, 'HelpPanelTxt'), /校验失败/);
    await tap(page, 'HelpClose');
    await page.locator('[data-role="import-file"]').setInputFiles(path);
    await tap(page, 'InPortSaveButton');
    await page.locator(shown('ContinueButton')).waitFor();
    await tap(page, 'ContinueButton');
    const sand = await stock(page, '砂石');
    assert.ok(sand >= Math.floor(exportedSand), `imported stock ${sand} from ${exportedSand}`);

    // Offline: the service worker has the whole app.
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
    });
    await page.reload();
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    await ctx.setOffline(true);
    await page.reload();
    await page.locator(shown('ContinueButton')).waitFor();
    await tap(page, 'ContinueButton');
    await page.locator(shown('StartMenu')).waitFor({ state: 'hidden' });
    assert.ok((await stock(page, '砂石')) >= sand);
    await ctx.setOffline(false);
    assert.deepEqual(errors.filter((e) => !/ERR_INTERNET_DISCONNECTED/.test(e)), []);
    await ctx.close();
  });

  test('page services: fetch replies and the stand-in video raise their callbacks in order', async () => {
    const { ctx, page, errors } = await openPage();
    await page.goto(`${suite.server.url}?video=1`);
    await page.locator(shown('NewGameButton')).waitFor();
    const http = await page.evaluate(async () => {
      const { host, module } = window.idleship;
      const replies = {};
      module.httpDone = (id, status, body, error) => (replies[id] = { status, body: body.slice(0, 15), error: !!error });
      host.httpSend(1, 'GET', './manifest.webmanifest', '');
      host.httpSend(2, 'POST', './no-such-script.php', 'User=a&SaveTxt=b');
      host.httpSend(3, 'GET', 'http://127.0.0.1:1/unreachable', '');
      while (Object.keys(replies).length < 3) await new Promise((r) => setTimeout(r, 20));
      return replies;
    });
    assert.deepEqual(http[1], { status: 200, body: '{\n  "name": "Id', error: false });
    assert.equal(http[2].status, 404);
    assert.deepEqual({ status: http[3].status, error: http[3].error }, { status: 0, error: true });

    await page.evaluate(() => {
      const { host, module } = window.idleship;
      window.videoEvents = [];
      module.videoEvent = (kind, placement) => window.videoEvents.push(`${kind}:${placement}`);
      host.videoInit('app-1', 'key-1');
      host.videoShow('boost');
    });
    await page.locator('.host-overlay.video').waitFor();
    await shot(page, '13-video-stand-in');
    await page.locator('.host-overlay.video button', { hasText: '了解详情' }).tap();
    await page.waitForFunction(() => window.videoEvents.includes('6:boost'));
    await page.locator('.host-overlay.video button', { hasText: '关闭' }).tap();
    await page.waitForFunction(() => window.videoEvents.length >= 6);
    // Started, clicked, reward granted, ended, closed, and the next video loaded.
    assert.deepEqual(await page.evaluate(() => window.videoEvents), ['2:boost', '5:boost', '6:boost', '3:boost', '7:boost', '0:boost']);
    assert.deepEqual(errors.filter((e) => !/127\.0\.0\.1:1|no-such-script|ERR_CONNECTION_REFUSED|ERR_UNSAFE_PORT|404/.test(e)), []);
    await ctx.close();
  });

  // A first visit: the page, the wasm (compressed) and the service worker's precache, which takes
  // what the page already loaded from the HTTP cache instead of the network.
  test('first visit: compressed wasm, each file once, within 450 KB on the wire', async (t) => {
    if (!suite.server.sent) return t.skip('counted by the local server only');
    const { ctx, page, errors } = await openPage();
    suite.server.sent.length = 0;
    const wasm = page.waitForResponse((r) => r.url().endsWith('.wasm'));
    await page.goto(suite.server.url);
    await page.locator(shown('NewGameButton')).waitFor();
    assert.equal((await wasm).headers()['content-encoding'], 'br', 'the wasm comes brotli-compressed');
    await page.evaluate(async () => {
      const reg = await navigator.serviceWorker.ready;
      while (reg.active?.state !== 'activated') await new Promise((r) => setTimeout(r, 20));
    });
    const files = JSON.parse(/const FILES = (\[.*\]);/.exec(await readFile(join(site, 'sw.js'), 'utf8'))[1]);
    const hashed = files.filter((f) => f.startsWith('assets/'));
    const fetched = (f) => suite.server.sent.filter((s) => s.path === `/${f}`);
    for (const f of hashed) {
      assert.equal(fetched(f).length, 1, `${f} crosses the network once`);
      assert.notEqual(fetched(f)[0].encoding, '', `${f} is sent compressed`);
    }
    const wire = suite.server.sent.reduce((sum, s) => sum + s.wire, 0);
    measure('first visit on the wire', wire / 1024, 'KB');
    assert.ok(wire <= 450 * 1024, `first visit ${wire} bytes is over the 450 KB budget`);
    assert.deepEqual(errors, []);
    await ctx.close();
  });
});
