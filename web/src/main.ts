// Boots the page: loads the wasm module, starts the game with the page's services, then runs one
// game frame per animation frame and mirrors the changes into the DOM.
import createIdleship from '@module/idleship.js';
import wasmUrl from '@module/idleship.wasm?url';
import type { Charts } from './charts';
import type { GameModule } from './game-module';
import { PageHost } from './host';
import { Overlays } from './overlays';
import { Renderer } from './renderer';
import './style.css';

// Frame timings, for the browser tests' measurements.
interface FrameStats {
  frames: number;
  // Milliseconds of each recent frame (game frame + drain + DOM update), newest last, and of its
  // game part alone.
  recent: number[];
  game: number[];
  // Milliseconds of the boot steps: module ready, game started, first tree drawn.
  boot: { module: number; start: number; firstDraw: number };
}

declare global {
  interface Window {
    idleship?: {
      module: GameModule;
      host: PageHost;
      renderer: Renderer;
      frames: FrameStats;
      startedAt: number;
    };
  }
}

// Production steps of the warm-up: enough for the engine to optimise the step, a few ms.
const WARM_UP_STEPS = 400;
// A chart module that failed to load (a first visit that lost the network) is asked for again
// after this long.
const CHARTS_RETRY_MS = 10_000;

function videoSeconds(): number {
  const fromUrl = Number(new URLSearchParams(location.search).get('video'));
  return Number.isFinite(fromUrl) && fromUrl > 0 ? fromUrl : 5;
}

async function boot(): Promise<void> {
  const app = document.getElementById('app')!;
  const overlays = new Overlays(document.body);
  let running = true;
  const tBoot = performance.now();
  const module = await createIdleship({ locateFile: () => wasmUrl });
  const tModule = performance.now();
  const host = new PageHost({
    storage: window.localStorage,
    overlays,
    module: () => module,
    videoSeconds: videoSeconds(),
    onQuit: () => {
      running = false;
    },
  });
  module.start(host);
  const tStart = performance.now();
  const renderer = new Renderer(app, module, { captureClipboard: (fn) => host.captureClipboard(fn) });
  renderer.flush();
  document.getElementById('boot')?.remove();
  // The charts (uPlot) load once the start panel is painted: evaluating their module sets up
  // number and date formats (Intl), tens of ms that the start panel would otherwise wait for.
  let charts: Charts | null = null;
  let chartsDue = Infinity;
  const loadCharts = () => {
    chartsDue = Infinity;
    import('./charts')
      .then((m) => {
        charts = new m.Charts(app, module);
      })
      .catch((e: unknown) => {
        host.devLog(`charts: ${String(e)}`);
        chartsDue = performance.now() + CHARTS_RETRY_MS;
      });
  };
  // Behind the start panel, once it is painted: the production step compiled to the engine's
  // optimising tier before the first payout needs it.
  requestAnimationFrame(() =>
    setTimeout(() => {
      if (running && app.querySelector('.start-panel:not([hidden])')) module.warmUp(WARM_UP_STEPS);
      loadCharts();
    }),
  );

  const frames: FrameStats = {
    frames: 0,
    recent: [],
    game: [],
    boot: { module: tModule - tBoot, start: tStart - tModule, firstDraw: performance.now() - tStart },
  };
  window.idleship = { module, host, renderer, frames, startedAt: performance.now() };

  // What a frame deferred (the auto-save's text and write) runs in a task of its own, queued from
  // the animation frame so that it follows the paint; after a quit too, so no save is dropped. A
  // hidden page writes it at once (pause).
  let deferredQueued = false;
  const runDeferred = () => {
    deferredQueued = false;
    module.runDeferred();
  };

  let last = performance.now();
  const step = (now: number) => {
    if (!running) return;
    const t0 = performance.now();
    module.frame(Math.max(0, (now - last) / 1000));
    const t1 = performance.now();
    last = now;
    if (!deferredQueued && module.hasDeferred()) {
      deferredQueued = true;
      setTimeout(runDeferred);
    }
    renderer.flush();
    if (charts) charts.tick(now);
    else if (now >= chartsDue) loadCharts();
    frames.frames += 1;
    frames.recent.push(performance.now() - t0);
    frames.game.push(t1 - t0);
    if (frames.recent.length > 600) {
      frames.recent.splice(0, 300);
      frames.game.splice(0, 300);
    }
    requestAnimationFrame(step);
  };
  requestAnimationFrame((now) => {
    last = now;
    requestAnimationFrame(step);
  });

  // Background and foreground are the app's pause and resume; the time away is the game's to pay,
  // so the first frame after a return does not count the hidden time again. Closing or reloading
  // the page is a pause too: a phone may skip the hidden step (pagehide without
  // visibilitychange), and a page kept in the back-forward cache comes back with pageshow. One
  // pause per leave, whichever events announce it.
  let paused = false;
  const pause = (hidden: boolean) => {
    if (!running || hidden === paused) return;
    paused = hidden;
    module.visibilityChanged(hidden);
    last = performance.now();
    renderer.flush();
  };
  document.addEventListener('visibilitychange', () => pause(document.hidden));
  window.addEventListener('pagehide', () => pause(true));
  window.addEventListener('pageshow', (e) => {
    if (e.persisted) pause(document.hidden);
  });

  if ('serviceWorker' in navigator && import.meta.env.PROD) {
    navigator.serviceWorker.register('./sw.js').catch((e: unknown) => host.devLog(`service worker: ${String(e)}`));
  }
}

boot().catch((e: unknown) => {
  const boot = document.getElementById('boot');
  if (boot) boot.textContent = `启动失败：${String(e)}`;
  console.error(e);
});
