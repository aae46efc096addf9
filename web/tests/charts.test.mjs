// The charts on a phone: the main ship's statistics page draws power and land over the last hour,
// an item's analysis pop-up its stock and net rate, in portrait and landscape; the canvases are
// read back to show that lines were drawn, and the history keeps counting while another tab is
// open. Screenshots go to $IDLESHIP_ARTIFACTS as charts-*.png.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { chooseTarget, node, openPhonePage, phoneSuite, shot, shown, startNewGame, tap } from './phone.mjs';

const suite = phoneSuite();

// Pixels of a chart's canvas in the colour of each of its series (the theme's --chart-1 and
// --chart-2), and how many pixels are painted at all.
async function chartPixels(page, name) {
  const canvas = page.locator(`${shown(name)} canvas`).first();
  await canvas.waitFor();
  return canvas.evaluate((c, chart) => {
    const el = c.closest(`[data-name="${chart}"]`);
    const css = getComputedStyle(el);
    // Read through copies made for reading, so the chart's own canvas is never read back.
    const reader = (w, h) => {
      const copy = document.createElement('canvas');
      copy.width = w;
      copy.height = h;
      return copy.getContext('2d', { willReadFrequently: true });
    };
    const probe = reader(1, 1);
    const rgb = (colour) => {
      probe.fillStyle = colour;
      probe.fillRect(0, 0, 1, 1);
      return [...probe.getImageData(0, 0, 1, 1).data.slice(0, 3)];
    };
    const wanted = ['--chart-1', '--chart-2'].map((v) => rgb(css.getPropertyValue(v).trim()));
    const copy = reader(c.width, c.height);
    copy.drawImage(c, 0, 0);
    const { data } = copy.getImageData(0, 0, c.width, c.height);
    const counts = wanted.map(() => 0);
    let painted = 0;
    for (let i = 0; i < data.length; i += 4) {
      if (data[i + 3] === 0) continue;
      painted += 1;
      wanted.forEach(([r, g, b], k) => {
        if (Math.abs(data[i] - r) + Math.abs(data[i + 1] - g) + Math.abs(data[i + 2] - b) < 24) counts[k] += 1;
      });
    }
    return { width: c.width, height: c.height, painted, series: counts };
  }, name);
}

const samples = (page, series) => page.evaluate((s) => window.idleship.module.chartSeries(s).length, series);

describe('charts', () => {
  test('power and land, an item stock and rate: drawn, in portrait and landscape, without gaps', async () => {
    const { ctx, page, errors } = await openPhonePage(suite.browser);
    await startNewGame(page, suite.server.url);
    await tap(page, 'SkipButton');
    // Collector 1 on sand, so the item charts have a stock that rises.
    await tap(page, 'MenuSelectButton1');
    await chooseTarget(page, '采集1', '海藻星', '原料1');
    // A few seconds of play for the lines to have points.
    await page.waitForFunction(() => window.idleship.module.chartTaken() >= 4, null, { timeout: 15000 });
    await tap(page, 'MenuSelectButton0');
    for (const chart of ['PowerChart', 'LandChart']) {
      const px = await chartPixels(page, chart);
      assert.ok(px.width > 200 && px.height > 100, `${chart} is sized for the phone: ${px.width}x${px.height}`);
      assert.ok(px.series[0] > 50 && px.series[1] > 50, `${chart} draws both lines: ${JSON.stringify(px)}`);
    }
    // Screen readers hear the newest values, as the text hosts print them.
    assert.match(await page.locator(shown('PowerChart')).getAttribute('aria-label'), /^耗电 \d+ \/ 供电 \d+$/);
    const legend = await page.locator(`${shown('PowerChart')} .u-legend`).textContent();
    assert.match(legend, /耗电/);
    assert.match(legend, /供电/);
    assert.match(await page.locator(`${shown('LandChart')} .u-legend`).textContent(), /占地.*可用土地/s);
    await page.locator(shown('PowerChart')).scrollIntoViewIfNeeded();
    await shot(page, 'charts-main-ship');

    // Another tab for a while: the samples go on, one a second.
    const before = await samples(page, 'ElectricMax');
    await tap(page, 'MenuSelectButton1');
    await page.waitForTimeout(3000);
    await tap(page, 'MenuSelectButton0');
    const later = await samples(page, 'ElectricMax');
    assert.ok(later - before >= 2, `sampled while hidden: ${before} -> ${later}`);

    // The analysis pop-up of the first raw material: its stock rises, its rate is drawn.
    await tap(page, 'MenuSelectButton1');
    await page.locator(`${node('素材列表')} ${shown('砂石')}`).first().tap();
    await page.locator(shown('GrowDataMenu')).waitFor();
    await page.waitForTimeout(1300);
    for (const chart of ['GrowDataStockChart', 'GrowDataRateChart']) {
      const px = await chartPixels(page, chart);
      assert.ok(px.series[0] > 50, `${chart} draws its line: ${JSON.stringify(px)}`);
    }
    const sand = await page.evaluate(() => [...window.idleship.module.chartSeries('stock:1')]);
    const rate = await page.evaluate(() => [...window.idleship.module.chartSeries('rate:1')]);
    assert.ok(sand.at(-1) > sand[0], `the sand stock rises: ${sand[0]} -> ${sand.at(-1)}`);
    assert.ok(rate.at(-1) > 0, `its net rate is positive: ${rate.at(-1)}`);
    assert.match(await page.locator(`${shown('GrowDataStockChart')} .u-legend`).textContent(), /库存/);
    assert.match(await page.locator(`${shown('GrowDataRateChart')} .u-legend`).textContent(), /净产量\/秒/);
    await shot(page, 'charts-item');

    // Sideways: the plots follow the new size at their next redraw.
    await page.setViewportSize({ width: 640, height: 360 });
    await page.waitForTimeout(1300);
    const wide = await chartPixels(page, 'GrowDataStockChart');
    assert.ok(wide.series[0] > 50, `drawn in landscape: ${JSON.stringify(wide)}`);
    await shot(page, 'charts-item-landscape');
    await tap(page, 'GrowDataClose');
    await tap(page, 'MenuSelectButton0');
    await page.waitForTimeout(1300);
    const sideways = await chartPixels(page, 'PowerChart');
    assert.ok(sideways.series[0] > 50 && sideways.series[1] > 50, `drawn in landscape: ${JSON.stringify(sideways)}`);
    await page.locator(shown('PowerChart')).scrollIntoViewIfNeeded();
    await shot(page, 'charts-main-ship-landscape');

    assert.deepEqual(errors, []);
    await ctx.close();
  });
});
