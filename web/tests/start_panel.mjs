// The time to the start panel as a player sees it, read in the page: from the start of the
// navigation to the frame that first paints the start panel's 新游戏 button (its Element Timing
// render time), and to the moment after that frame when the page's main thread is free to take a
// tap (what the page queued from that frame, the warm-up, has run). Playwright's waits are no
// clock for this: a waitFor polls at growing intervals (0, 20, 50, 100, 100, 500 ms), so the time
// it returns at says more about the poll than about the page.

// Runs in the page before its own scripts; `window.startPanelTimes` resolves with the times (ms
// since the navigation started).
function watchStartPanel() {
  window.startPanelTimes = new Promise((done) => {
    let frame = 0;
    let painted = 0;
    let free = 0;
    // Render times are coarsened (to 4 ms in Chromium): never before the frame that drew it.
    const finish = () => {
      if (!painted || !free) return;
      const shown = Math.max(painted, frame);
      done({ frame, painted: shown, usable: Math.max(shown, free) });
    };
    const byElementTiming = PerformanceObserver.supportedEntryTypes.includes('element');
    if (byElementTiming) {
      new PerformanceObserver((list) => {
        for (const e of list.getEntries()) {
          if (e.identifier === 'start-panel' && !painted) {
            painted = e.renderTime || e.loadTime;
            finish();
          }
        }
      }).observe({ type: 'element', buffered: true });
    }
    const watch = new MutationObserver(() => {
      const button = document.querySelector('[data-name="NewGameButton"]');
      if (!button) return;
      watch.disconnect();
      for (const el of [button, ...button.querySelectorAll('*')]) el.setAttribute('elementtiming', 'start-panel');
      requestAnimationFrame(() => {
        frame = performance.now();
        // Without Element Timing: the end of the frame's rendering on the main thread.
        if (!byElementTiming) {
          const after = new MessageChannel();
          after.port1.onmessage = () => {
            painted = performance.now();
            finish();
          };
          after.port2.postMessage(null);
        }
        setTimeout(() => {
          free = performance.now();
          finish();
        });
      });
    });
    watch.observe(document, { childList: true, subtree: true });
  });
}

// Opens `url` in `page` (a fresh one: the watch must be in place before the page's scripts) and
// resolves with { frame, painted, usable } in ms: the frame that draws the start panel begins,
// its paint is presented, the main thread is free.
export async function timeStartPanel(page, url, timeoutMs = 60_000) {
  await page.addInitScript(watchStartPanel);
  await page.goto(url, { waitUntil: 'commit' });
  return page.evaluate(
    (ms) =>
      Promise.race([
        window.startPanelTimes,
        new Promise((_, fail) => setTimeout(() => fail(new Error('no start panel painted')), ms)),
      ]),
    timeoutMs,
  );
}
