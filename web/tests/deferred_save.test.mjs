// The auto-save's write leaves the frame for a task of its own after the paint; a page hidden or
// closed before that task ran still has the save on disk. (The frame and task figures are in
// frame.bench.mjs.)
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  continueGame,
  lastPrinted,
  openPhonePage,
  phoneSuite,
  runGameScript,
  SAVE_KEY,
  servedSite,
  shown,
  storeSave,
} from './phone.mjs';

const suite = phoneSuite(servedSite);

// A page continuing a game at tutorial stage 4 (saved every 5 s).
async function continued(page) {
  const save = lastPrinted(await runGameScript('new\nclick NewGameButton\nclick SkipButton\nset GameStage 4\nset Yabou 11\nsavetext\n'));
  await page.goto(suite.server.url);
  await storeSave(page, save);
  await continueGame(page);
}

// Resolves with the save file before and right after the next frame that queued a save, and
// after the page, still inside that frame's animation callback, left ('hidden' or 'closed'; the
// task after the frame is then never run) or not (''), once the frame's task is over.
function onQueuedSave(page, leave) {
  return page.evaluate(
    ([key, leave]) =>
      new Promise((done) => {
        const later = window.setTimeout.bind(window);
        const m = window.idleship.module;
        const frame = m.frame.bind(m);
        m.frame = (seconds) => {
          const before = localStorage.getItem(key);
          frame(seconds);
          if (!m.hasDeferred()) return;
          m.frame = frame;
          const inFrame = localStorage.getItem(key);
          if (leave) window.setTimeout = () => 0;
          if (leave === 'hidden') {
            Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
            Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
            document.dispatchEvent(new Event('visibilitychange'));
          } else if (leave === 'closed') {
            window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: false }));
          }
          const afterLeave = localStorage.getItem(key);
          // Two turns: the page queues its task after this callback returns.
          later(() => later(() => done({ before, inFrame, afterLeave, queued: m.hasDeferred() })));
        };
      }),
    [SAVE_KEY, leave],
  );
}

describe('deferred auto-save', () => {
  test('the auto-save is written after its frame, in one task', async () => {
    const { ctx, page, errors } = await openPhonePage(suite.browser);
    await continued(page);
    const seen = await onQueuedSave(page, '');
    assert.equal(seen.inFrame, seen.before, 'nothing is written inside the frame');
    assert.equal(seen.queued, false, 'the task after the frame ran');
    const after = await page.evaluate((k) => localStorage.getItem(k), SAVE_KEY);
    assert.notEqual(after, seen.before);
    assert.match(after, /"Yabou":11,.*Check[0-9a-f]{32}$/);
    assert.deepEqual(errors, []);
    await ctx.close();
  });

  for (const how of ['hidden', 'closed']) {
    test(`a save queued when the page is ${how} is on disk after a reload`, async () => {
      const { ctx, page, errors } = await openPhonePage(suite.browser);
      await continued(page);
      const seen = await onQueuedSave(page, how);
      assert.equal(seen.inFrame, seen.before);
      assert.notEqual(seen.afterLeave, seen.before, 'written while the page left');
      assert.equal(seen.queued, false, 'nothing left waiting');
      await page.reload();
      assert.equal(await page.evaluate((k) => localStorage.getItem(k), SAVE_KEY), seen.afterLeave);
      await continueGame(page, { keepMessage: true });
      assert.equal(await page.locator(shown('StartMenu')).count(), 0);
      assert.deepEqual(errors, []);
      await ctx.close();
    });
  }
});
