// The page's local time offset, which the game's daily rules read: asked of the time-zone rules
// once a minute, it still follows a daylight-saving change from the minute it happens.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { openPhonePage, PHONE, phoneSuite, servedSite, shown } from './phone.mjs';

const suite = phoneSuite(servedSite);

describe('phone browser, local time', () => {
  test("the offset changes in the minute New York's clocks go forward, and not before", async () => {
    const ctx = await suite.browser.newContext({ ...PHONE, timezoneId: 'America/New_York' });
    const { page, errors } = await openPhonePage(suite.browser, ctx);
    await page.goto(suite.server.url);
    await page.locator(shown('NewGameButton')).waitFor();
    // 2026-03-08 07:00 UTC: 02:00 EST becomes 03:00 EDT.
    const offsets = await page.evaluate(() => {
      const real = Date.now;
      const change = Date.UTC(2026, 2, 8, 7, 0, 0);
      const at = (ms) => {
        Date.now = () => ms;
        return window.idleship.host.timezoneOffsetMinutes();
      };
      try {
        return [change - 90_000, change - 1, change, change + 59_999, change - 1].map(at);
      } finally {
        Date.now = real;
      }
    });
    assert.deepEqual(offsets, [300, 300, 240, 240, 300]);
    assert.deepEqual(errors, []);
    await ctx.close();
  });
});
