// Draws the game's chart nodes (style `chart`; the renderer puts their series names in
// data-series) with uPlot: the last hour, one sample per game second, pulled from the module.
// Redraws at most once a second, only charts on screen, and only when a new sample came.
import uPlot from 'uplot';
import 'uplot/dist/uPlot.min.css';
import type { GameModule } from './game-module';

interface Drawn {
  plot: uPlot;
  series: string; // the data-series the plot was made for
  taken: number; // the module's sample count at the last redraw
}

const REDRAW_MS = 1000;
// Plot heights: a phone held upright has room for more than one held sideways.
const HEIGHT_PORTRAIT = 150;
const HEIGHT_LANDSCAPE = 110;

// 12345 -> "1.23万": the axis's numbers in the game's own units, kept short.
function shortNumber(v: number): string {
  const a = Math.abs(v);
  if (a >= 1e8) return `${+(v / 1e8).toPrecision(3)}亿`;
  if (a >= 1e4) return `${+(v / 1e4).toPrecision(3)}万`;
  return String(+v.toPrecision(3));
}

// Steps between the time axis's ticks, in seconds: round seconds, then round minutes.
const TIME_STEPS = [1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 900, 1200, 1800];

// -90 -> "1.5分前", -20 -> "20秒前", 0 -> "现在".
function ago(t: number): string {
  const s = -t;
  if (s <= 0) return '现在';
  return s >= 60 ? `${+(s / 60).toFixed(1)}分前` : `${s}秒前`;
}

// Whether the chart has a box, from style alone: asking right after a tick's DOM update would
// otherwise lay the page out inside the frame's script.
function isShown(el: HTMLElement): boolean {
  return el.isConnected && el.checkVisibility();
}

export class Charts {
  private drawn = new WeakMap<HTMLElement, Drawn>();
  private last = -Infinity;
  // The page's chart elements, kept up to date by the browser as the renderer makes and removes
  // them: a selector query walked the late game's ~10,000 elements once a second.
  private readonly charts: HTMLCollectionOf<Element>;

  constructor(
    host: HTMLElement,
    private readonly game: GameModule,
  ) {
    this.charts = host.getElementsByClassName('chart');
  }

  // Called every animation frame.
  tick(now: number): void {
    if (now - this.last < REDRAW_MS) return;
    this.last = now;
    const taken = this.game.chartTaken();
    for (const el of this.charts) {
      if (el instanceof HTMLElement && el.dataset.series !== undefined && isShown(el)) this.draw(el, taken);
    }
  }

  private draw(el: HTMLElement, taken: number): void {
    const series = el.dataset.series ?? '';
    const names = series.split(' ').filter(Boolean);
    if (!names.length) return;
    const width = Math.max(200, Math.floor(el.clientWidth));
    const height = innerWidth > innerHeight ? HEIGHT_LANDSCAPE : HEIGHT_PORTRAIT;
    let d = this.drawn.get(el);
    if (d && d.series !== series) {
      d.plot.destroy();
      d = undefined;
    }
    if (d && d.taken === taken && d.plot.width === width && d.plot.height === height) return;
    const data = this.data(names);
    if (!d) {
      d = { plot: new uPlot(this.options(el, names, width, height), data, el), series, taken };
      this.drawn.set(el, d);
      return;
    }
    if (d.plot.width !== width || d.plot.height !== height) d.plot.setSize({ width, height });
    d.plot.setData(data);
    d.taken = taken;
  }

  // x: seconds before the newest sample (the newest is 0); each series as numbers, gaps null.
  private data(names: string[]): uPlot.AlignedData {
    const columns = names.map((n) => this.game.chartSeries(n) ?? new Float32Array(0));
    const n = Math.max(0, ...columns.map((c) => c.length));
    const x = Array.from({ length: n }, (_, k) => k - (n - 1));
    const ys = columns.map((c) =>
      Array.from({ length: n }, (_, k) => {
        const v = c[k - (n - c.length)];
        return v !== undefined && Number.isFinite(v) ? v : null;
      }),
    );
    return [x, ...ys];
  }

  private options(el: HTMLElement, names: string[], width: number, height: number): uPlot.Options {
    const css = getComputedStyle(el);
    const colour = (name: string, fallback: string) => css.getPropertyValue(name).trim() || fallback;
    const text = colour('--chart-text', css.color);
    const grid = colour('--chart-grid', 'rgba(255,255,255,0.1)');
    const lines = [colour('--chart-1', '#5aa9ff'), colour('--chart-2', '#ffd24a')];
    const font = `12px ${css.fontFamily}`;
    const axis = { stroke: text, grid: { stroke: grid, width: 1 }, ticks: { stroke: grid, width: 1 }, font };
    return {
      width,
      height,
      cursor: { drag: { x: false, y: false } },
      scales: { x: { time: false } },
      // The legend names the lines; the axes carry the numbers.
      legend: { live: false },
      axes: [
        { ...axis, incrs: TIME_STEPS, space: 48, values: (_u, ticks) => ticks.map(ago) },
        { ...axis, size: 52, values: (_u, ticks) => ticks.map(shortNumber) },
      ],
      series: [
        {},
        ...names.map((n, i) => ({
          label: this.game.chartLabel(n),
          stroke: lines[i % lines.length],
          width: 2,
          points: { show: false },
        })),
      ],
    };
  }
}
