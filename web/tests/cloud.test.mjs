// The cloud client in the phone browser against the real idleship-server, which serves the built
// site and the four scripts from one loopback origin with a throwaway SQLite file: log in, an
// ad-free boost granted by the operator, the daily cloud upload, and the cloud save read back and
// imported. Screenshots of the account page and the ad panel go to the artifacts folder.
//
// Needs the built site and a native build of idleship-server (IDLESHIP_SERVER, else
// build/native-debug or build/native-release).
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { node, openPhonePage, shot, shown, tap, text } from './phone.mjs';
import { logIn, openAccountPage, serviceSuite, skipService } from './service.mjs';

// The header shows the boost from the next tick on: waits for its label to match, then checks it.
async function expectBoost(page, pattern) {
  await page
    .waitForFunction(([sel, re]) => new RegExp(re).test(document.querySelector(sel)?.textContent.trim() ?? ''), [node('ADBuffTxt'), pattern.source], { timeout: 3000 })
    .catch(() => undefined);
  assert.match(await text(page, 'ADBuffTxt'), pattern);
}

const suite = serviceSuite('idleship-cloud-');

describe('phone browser with the cloud service', { skip: skipService }, () => {
  test('log in, spend an ad-free use with the daily upload on, read the cloud save back and import it', async () => {
    const { ctx, page, errors } = await openPhonePage(suite.browser);
    // The account page of the main ship: a new name (quotes and all) registers this device.
    await openAccountPage(page, suite.server.url);
    await shot(page, '20-account-login');
    const name = '云玩家 "一号"';
    const deviceId = await logIn(page, name);
    assert.equal(await text(page, 'NameTxt'), `用户名  ${name}`);
    assert.equal(await text(page, 'LoginMSG'), '已登录，剩余免广告次数0');
    assert.equal(deviceId, await page.evaluate(() => localStorage.getItem('idleship:device-id')));

    // The operator grants two uses; the daily upload goes on before one is spent.
    assert.equal(await suite.server.admin('grant', name, '2'), '2');
    const upload = page.getByRole('switch', { name: '每日首次免广告时自动云存档' });
    assert.equal(await upload.getAttribute('aria-checked'), 'false');
    await upload.tap();
    await page.waitForFunction((sel) => document.querySelector(sel)?.getAttribute('aria-checked') === 'true', node('CloudSaveSWButton'));
    await shot(page, '21-account-logged-in');

    // The advertising page: the first boost asks for consent, then opens the ad panel, whose
    // login check shows the ad-free button with the uses the service holds.
    await tap(page, 'MainShipButton3');
    await tap(page, '外部资本介入');
    await page.locator(shown('ADAllowMenu')).waitFor();
    await tap(page, 'ADAllowYes');
    await page.locator(shown('HelpPanel')).waitFor();
    assert.match(await text(page, 'HelpPanelTxt'), /^已设置同意/);
    await tap(page, 'HelpClose');
    // The panel's random offset: 0.9 of each range is 48 px right and 120 px down.
    await page.evaluate(() => {
      Math.random = () => 0.9;
    });
    await tap(page, '外部资本介入');
    await page.locator(shown('ADMenu')).waitFor();
    assert.equal(await text(page, 'ADTitle'), '外部资本介入');
    await page.locator(shown('NOAD')).waitFor();
    assert.equal(await text(page, 'NOADTxt'), '剩余2次');
    await page.locator(shown('ADOKButton')).waitFor(); // the stand-in video has loaded
    // Shifted by the offset as far as the phone's screen has room (little sideways), never off it.
    const placed = await page.locator(`${node('ADMenu')} > .popup-box`).evaluate((el) => {
      const r = el.getBoundingClientRect();
      const [x, y] = el.style.translate.split(' ').map((v) => parseFloat(v));
      return { x, y, left: r.left, top: r.top, right: r.right, bottom: r.bottom, w: innerWidth, h: innerHeight };
    });
    const where = JSON.stringify(placed);
    assert.equal(placed.y, 120, `shifted down: ${where}`);
    assert.ok(placed.x >= 0 && placed.x <= 48, `shifted right within the room: ${where}`);
    assert.ok(placed.left >= 0 && placed.top >= 0, `inside the screen: ${where}`);
    assert.ok(placed.right <= placed.w && placed.bottom <= placed.h, `inside the screen: ${where}`);
    await shot(page, '22-ad-panel');

    // Spending a use: the boost, its message, and the day's cloud upload on top of it.
    await tap(page, 'NOAD');
    await page.locator(shown('NethelpPanel')).waitFor();
    // The latest message is on top: the upload's over the boost's.
    assert.equal(await text(page, 'NethelpPanelTxt'), '云存档已更新');
    await tap(page, 'NethelpClose');
    assert.equal(await text(page, 'HelpPanelTxt'), '获得了7200秒外部资本加成');
    await tap(page, 'HelpClose');
    await expectBoost(page, /^外部资本 7[12]\d\d$/);
    assert.equal((await suite.server.admin('show', name)).split('\t')[1], '1');
    const query = new URLSearchParams({ username: name, ID: deviceId });
    const stored = await (await fetch(`${suite.server.url}cloudsaveread.php?${query}`)).text();
    assert.match(stored, /Check[0-9a-f]{32}$/);
    const cloud = JSON.parse(stored.slice(0, stored.lastIndexOf('Check')));
    assert.deepEqual([cloud.UserName, cloud.ADBuff, cloud.ADAll, cloud.CloudSave], [name, 7200, 1, 1]);
    await shot(page, '23-ad-page-boosted');

    // The second use the same day boosts again but uploads nothing.
    await tap(page, '外部资本介入');
    await page.locator(shown('NOAD')).waitFor();
    assert.equal(await text(page, 'NOADTxt'), '剩余1次');
    await tap(page, 'NOAD');
    await page.locator(shown('HelpPanel')).waitFor();
    assert.equal(await text(page, 'HelpPanelTxt'), '获得了7200秒外部资本加成');
    await tap(page, 'HelpClose');
    await expectBoost(page, /^外部资本 14[0-4]\d\d$/);
    assert.equal((await suite.server.admin('show', name)).split('\t')[1], '0');
    assert.equal(await page.locator(shown('NethelpPanel')).count(), 0);
    await tap(page, 'MainShipButton2');
    assert.match(await text(page, 'CloudSaveDate'), /^上次云存档日期\n\d{4}\/\d{1,2}\/\d{1,2}$/);
    await shot(page, '24-account-uploaded');
    assert.equal(await (await fetch(`${suite.server.url}cloudsaveread.php?${query}`)).text(), stored, 'one upload a day');

    // The save panel reads the cloud save into the import box; importing it goes back to the
    // uploaded game (one boost, not two).
    await tap(page, 'SaveButton');
    await page.locator(shown('SaveMenu')).waitFor();
    await tap(page, 'CloudSaveReadButton');
    const box = `${node('SaveTxt')} textarea`;
    await page.waitForFunction((sel) => document.querySelector(sel)?.value.length > 0, box);
    assert.equal(await page.locator(box).inputValue(), stored);
    // The comparison comes up first; its import is the import button's.
    await page.locator(shown('CloudCompareMenu')).waitFor();
    await tap(page, 'CloudCompareImport');
    await page.locator(shown('ContinueButton')).waitFor();
    assert.equal(await page.evaluate(() => localStorage.getItem('idleship:file:Save/SaveData.sav')), stored);
    await tap(page, 'ContinueButton');
    await page.locator(shown('StartMenu')).waitFor({ state: 'hidden' });
    await expectBoost(page, /^外部资本 7[01]\d\d$/);

    assert.deepEqual(errors, []);
    await ctx.close();
  });
});
