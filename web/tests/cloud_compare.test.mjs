// The cloud comparison in the phone browser against the real idleship-server: a cloud read shows
// the local and the cloud save side by side, says which is further along and imports only when
// asked; a damaged cloud save says so and offers no import, and the older upload the service kept
// is listed and loaded into the comparison instead. Screenshots go to the artifacts folder.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  lastPrinted, node, openPhonePage, runGameScript, shot, shown, tap, text,
} from './phone.mjs';
import { logIn, openAccountPage, serviceSuite, skipService } from './service.mjs';

const suite = serviceSuite('idleship-cloud-compare-');

describe('phone browser: the cloud comparison before import', { skip: skipService }, () => {
  test('a further cloud save is compared, then imported; a damaged one is shown and refused', async () => {
    const { ctx, page, errors } = await openPhonePage(suite.browser);
    await openAccountPage(page, suite.server.url);
    const name = '对比玩家';
    const deviceId = await logIn(page, name);

    // A save two rounds on, uploaded as another session of this player would.
    const ahead = lastPrinted(
      await runGameScript('new\nset Round 3\nset GameStage 2\nset PlayTime 7260\nset Yabou 12\nsavetext\n'),
    );
    const upload = async (saveText) => {
      const body = new URLSearchParams({ User: name, ID: deviceId, SaveTxt: saveText });
      const reply = await fetch(`${suite.server.url}cloudsave.php`, { method: 'POST', body });
      assert.equal(await reply.text(), '存档成功');
    };
    await upload(ahead);
    // The save panel offers one cloud read each time it opens.
    const readCloud = async () => {
      if (await page.locator(shown('SaveMenu')).count()) await tap(page, 'SaveMenuClose');
      await tap(page, 'SaveButton');
      await page.locator(shown('SaveMenu')).waitFor();
      await tap(page, 'CloudSaveReadButton');
      await page.locator(shown('CloudCompareMenu')).waitFor();
    };

    await readCloud();
    assert.equal(await page.locator(`${node('SaveTxt')} textarea`).inputValue(), ahead);
    assert.match(await text(page, 'CloudCompareLocal'), /^本地：.+ · 第1周目 · 阶段\d+ · 游戏时间 /);
    assert.match(await text(page, 'CloudCompareCloud'), /^云端：.* · 第3周目 · 阶段2 · 游戏时间 2小时1分 · 野望 12$/);
    assert.equal(await text(page, 'CloudCompareVerdict'), '云端存档进度更靠前');
    await page.locator(shown('CloudCompareImport')).waitFor();
    await shot(page, '60-cloud-compare');
    // Nothing imported yet: the game runs on and the stored save is still the local one.
    assert.notEqual(await page.evaluate(() => localStorage.getItem('idleship:file:Save/SaveData.sav')), ahead);

    // A damaged newest upload: the older one stays behind it as a version.
    await tap(page, 'CloudCompareCancel');
    await page.locator(shown('CloudCompareMenu')).waitFor({ state: 'hidden' });
    const damaged = ahead.replace('"Round":3', '"Round":9');
    assert.notEqual(damaged, ahead);
    await upload(damaged);
    const query = new URLSearchParams({ username: name, ID: deviceId });
    const versions = await (await fetch(`${suite.server.url}cloudsaveversions.php?${query}`)).text();
    assert.match(versions, /^2\|\d+\|\d+\n1\|\d+\|\d+$/);
    await readCloud();
    assert.equal(await text(page, 'CloudCompareCloud'), '云端：云端存档已损坏，无法读取');
    assert.equal(await text(page, 'CloudCompareVerdict'), '不会导入损坏的存档');
    assert.equal(await page.locator(shown('CloudCompareImport')).count(), 0);
    await shot(page, '61-cloud-compare-damaged');

    // The older version, listed by the panel, loads into the comparison and imports like the
    // import button.
    await tap(page, 'CloudVersionsButton');
    await page.locator(shown('CloudVersion2')).waitFor();
    assert.match(await text(page, 'CloudVersion1'), /^版本2 · \d{4}-\d\d-\d\d \d\d:\d\d · \d+KB$/);
    assert.match(await text(page, 'CloudVersion2'), /^版本1 · /);
    await shot(page, '62-cloud-compare-versions');
    query.set('version', '1');
    assert.equal(await (await fetch(`${suite.server.url}cloudsaveversions.php?${query}`)).text(), ahead);
    await tap(page, 'CloudVersion2');
    await page.waitForFunction((sel) => document.querySelector(sel)?.textContent.includes('第3周目'), node('CloudCompareCloud'));
    assert.equal(await text(page, 'CloudCompareVerdict'), '云端存档进度更靠前');
    assert.equal(await page.locator(`${node('SaveTxt')} textarea`).inputValue(), ahead);
    await tap(page, 'CloudCompareImport');
    await page.locator(shown('ContinueButton')).waitFor();
    // The import stamps this build's version on the record it saves.
    const saved = await page.evaluate(() => localStorage.getItem('idleship:file:Save/SaveData.sav'));
    const record = JSON.parse(saved.slice(0, saved.lastIndexOf('Check')));
    assert.deepEqual([record.Round, record.GameStage, record.PlayTime, record.Yabou], [3, 2, 7260, 12]);

    assert.deepEqual(errors, []);
    await ctx.close();
  });
});
