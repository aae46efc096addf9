// The payout's message on a return to the page: a modal over the live page that covers it instead
// of marking it inert. Focus moves in and stays, taps land on its mask, readers hear only the
// message, and the page is as it was once it closes; over an open panel it is the message that
// takes the taps. Screenshot: $IDLESHIP_ARTIFACTS/payout-return.png.
//
// Needs the built site (cmake --build --preset wasm) and Debian's chromium.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  continueGame,
  importSave,
  lastPrinted,
  node,
  openPhonePage,
  phoneSuite,
  runGameScript,
  setHidden,
  shot,
  shown,
  tap,
  text,
} from './phone.mjs';

const suite = phoneSuite();

// A game under way (a collector at work), continued on a page whose clock can be sent an hour
// ahead while it is hidden.
async function openGame() {
  const opened = await openPhonePage(suite.browser);
  await opened.page.addInitScript(() => {
    const now = Date.now;
    window.testAway = 0;
    Date.now = () => now() + window.testAway;
  });
  const script = ['new', 'click NewGameButton', 'click SkipButton', 'set GameStage 4', 'set CollectTG[1] 11', 'savetext'];
  const save = lastPrinted(await runGameScript(`${script.join('\n')}\n`));
  await importSave(opened.page, suite.server.url, save);
  await continueGame(opened.page);
  await opened.page.waitForTimeout(1200); // a second of play: the game notes when it last ran
  return opened;
}

async function awayForAnHour(page) {
  await setHidden(page, true);
  await page.evaluate(() => (window.testAway += 3600e3));
  await setHidden(page, false);
  await page.locator(shown('HelpPanel')).waitFor();
  assert.match(await text(page, 'HelpPanelTxt'), /^你离开了36\d\d秒，获得了1800时刻的生产/);
}

// The dialog (by node name) that holds the focus, or where the focus is instead.
const focusIn = (page) =>
  page.evaluate(() => {
    const at = document.activeElement;
    return (
      [...document.querySelectorAll('[role="dialog"]')].filter((d) => d.contains(at)).pop()?.dataset.name ??
      `outside: ${at?.closest('[data-name]')?.dataset.name ?? at?.tagName}`
    );
  });

// What a screen reader is offered: the buttons of the accessibility tree and whether a modal
// dialog is among its nodes.
async function readable(page) {
  const cdp = await page.context().newCDPSession(page);
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  const seen = nodes.filter((n) => !n.ignored);
  return {
    buttons: seen.filter((n) => n.role?.value === 'button').map((n) => n.name?.value ?? ''),
    modal: seen.some((n) => n.role?.value === 'dialog' && n.properties?.some((p) => p.name === 'modal' && p.value.value)),
  };
}

// Whether a tap at the centre of the named control lands on the message (its mask or its box).
const tapHitsMessage = (page, name) =>
  page.locator(shown(name)).first().evaluate((e) => {
    const r = e.getBoundingClientRect();
    return document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2)?.closest('[data-name="HelpPanel"]') != null;
  });

describe('phone browser, the payout on a return', () => {
  test('the message covers the live page: focus held inside, taps on its mask, only it is read', async () => {
    const { ctx, page, errors } = await openGame();
    assert.ok((await readable(page)).buttons.includes('设置'), 'the header is read before');
    await awayForAnHour(page);

    assert.equal(await focusIn(page), 'HelpPanel', 'the focus moved into the message');
    for (const key of ['Tab', 'Shift+Tab']) {
      for (let i = 0; i < 4; ++i) {
        await page.keyboard.press(key);
        assert.equal(await focusIn(page), 'HelpPanel', `${key} ×${i + 1} stays in the message`);
      }
    }
    assert.ok(await tapHitsMessage(page, 'SetButton'), 'a tap on the header lands on the message');
    assert.ok(await tapHitsMessage(page, 'MenuSelectButton1'), 'a tap on the tab bar too');
    // Focus sent behind it by a script comes back.
    await page.locator(shown('SetButton')).evaluate((e) => e.focus());
    assert.equal(await focusIn(page), 'HelpPanel', 'focus behind the message comes back into it');
    const read = await readable(page);
    assert.ok(read.modal, 'a modal dialog is read');
    assert.ok(!read.buttons.includes('设置') && read.buttons.includes('关闭'), `only the message is read: ${read.buttons}`);
    await shot(page, 'payout-return');

    await page.keyboard.press('Escape');
    await page.locator(shown('HelpPanel')).waitFor({ state: 'hidden' });
    assert.ok((await readable(page)).buttons.includes('设置'), 'the header is read again');
    const marked = await page.evaluate(() => document.querySelectorAll('#app [aria-hidden="true"]:not(.k-bar) [data-name], #app [inert]').length);
    assert.equal(marked, 0, 'nothing of the page is left hidden or inert');
    await tap(page, 'MenuSelectButton1'); // the page takes taps again
    assert.deepEqual(errors, []);
    await ctx.close();
  });

  test('over an open panel the message takes the taps; the panel is modal again after it', async () => {
    const { ctx, page, errors } = await openGame();
    await tap(page, 'SetButton');
    await page.locator(shown('SetMenu')).waitFor();
    const settings = (await readable(page)).buttons.filter((b) => b !== '关闭');
    assert.ok(settings.length > 0, `the settings are read: ${settings}`);
    await awayForAnHour(page);

    const inert = (name) => page.locator(node(name)).first().evaluate((e) => e.closest('[inert]') !== null);
    assert.ok(await inert('MenuSelectButton1'), 'the tab bar stays inert');
    assert.equal(await inert('HelpClose'), false, 'the message is live');
    assert.ok(await tapHitsMessage(page, 'QuitButton'), 'the settings are covered');
    const read = (await readable(page)).buttons;
    assert.ok(!read.some((b) => settings.includes(b)), `only the message is read: ${read}`);
    await tap(page, 'HelpClose');
    await page.locator(shown('HelpPanel')).waitFor({ state: 'hidden' });
    assert.equal(await focusIn(page), 'SetMenu', 'the focus is back in the settings');
    assert.ok(await inert('MenuSelectButton1'), 'the tab bar is still inert under the settings');
    assert.deepEqual((await readable(page)).buttons.filter((b) => b !== '关闭'), settings, 'the settings are read again');
    assert.deepEqual(errors, []);
    await ctx.close();
  });
});
