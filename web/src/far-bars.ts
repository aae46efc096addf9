// The tabs' scrolling area is composited, so Chromium lays out and repaints every progress bar a
// tick changes, on screen or not, and most of a factory tab's bars are below the fold. A bar far
// from the area's view keeps the fill and figures it shows until it comes near; an
// IntersectionObserver on the bars says which are far. Readers take a bar's value from its
// `aria-valuetext`, written at every tick from the latest figures (the figures it shows are hidden
// from them), so they never get a stale bar.
//
// What the observer has not reported since the last scroll, resize, tab shown or change of the
// screen's shape counts as near: everything waiting is written then, and the bars are observed
// afresh, so a bar that comes into view shows its current figures in that frame.
export class FarBars {
  private readonly waiting = new Map<HTMLElement, Map<HTMLElement, Write>>(); // far bar → its writes
  // Each bar's figures' newest plain texts, in the order they were made (the page's order).
  private readonly latest = new WeakMap<HTMLElement, Map<HTMLElement, string>>();
  private readonly observed = new Set<HTMLElement>();
  private far = new WeakSet<HTMLElement>();
  private trusted = false; // the observer has reported since the last invalidate() or new bar
  private root: HTMLElement | null = null;
  private observer: IntersectionObserver | null = null;
  private readonly onChange = () => this.invalidate();

  constructor(private readonly rootClass: string) {
    addEventListener('resize', this.onChange);
    document.fonts?.addEventListener('loadingdone', this.onChange);
  }

  // A figure of the bar (its own text or a label in it) gets new plain text: shown now, or when
  // the bar comes near. `plain` is what readers get of it ('' for a hidden figure).
  text(bar: HTMLElement, el: HTMLElement, write: () => void, plain: string): void {
    this.read(bar, el, plain);
    this.put(bar, el, write);
  }

  // What readers get of one of the bar's figures.
  read(bar: HTMLElement, el: HTMLElement, plain: string): void {
    let figures = this.latest.get(bar);
    if (!figures) this.latest.set(bar, (figures = new Map()));
    figures.set(el, plain.trim());
  }

  // The bar's fill gets a new width.
  fill(bar: HTMLElement, fill: HTMLElement, width: string): void {
    this.put(bar, fill, () => (fill.style.width = width));
  }

  // What readers get of the bar: its figures' newest texts, in order (a figure made again in
  // place of one is the new one; the old is forgotten).
  valueText(bar: HTMLElement): string {
    const figures = this.latest.get(bar);
    let text = '';
    for (const [el, t] of figures ?? []) {
      if (!bar.contains(el)) figures!.delete(el);
      else if (t) text = text ? `${text} ${t}` : t;
    }
    return text;
  }

  // Every write still waiting done now, and no bar counted far until the observer reports again.
  invalidate(): void {
    for (const writes of this.waiting.values()) for (const w of writes.values()) w();
    this.waiting.clear();
    this.trusted = false;
    this.far = new WeakSet();
    for (const bar of this.observed) {
      this.observer!.unobserve(bar);
      if (bar.isConnected) this.observer!.observe(bar);
      else this.observed.delete(bar);
    }
  }

  private put(bar: HTMLElement, el: HTMLElement, write: Write): void {
    if (this.trusted && this.far.has(bar)) {
      let writes = this.waiting.get(bar);
      if (!writes) this.waiting.set(bar, (writes = new Map()));
      writes.set(el, write);
      return;
    }
    this.waiting.get(bar)?.delete(el);
    write();
    if (!this.observed.has(bar) && bar.isConnected) this.observe(bar);
  }

  private observe(bar: HTMLElement): void {
    const root = bar.closest<HTMLElement>(`.${this.rootClass}`);
    if (!root) return;
    if (root !== this.root) {
      // A new screen (the renderer reset): what waits for the old one's bars is written.
      this.invalidate();
      this.observer?.disconnect();
      this.root?.removeEventListener('scroll', this.onChange);
      this.observed.clear();
      this.root = root;
      root.addEventListener('scroll', this.onChange, { passive: true });
      this.observer = new IntersectionObserver((entries) => this.report(entries), { root });
    }
    this.observed.add(bar);
    this.observer!.observe(bar);
    this.trusted = false;
  }

  private report(entries: IntersectionObserverEntry[]): void {
    for (const e of entries) {
      const bar = e.target as HTMLElement;
      if (!e.isIntersecting) {
        this.far.add(bar);
        continue;
      }
      this.far.delete(bar);
      const writes = this.waiting.get(bar);
      if (writes) {
        for (const w of writes.values()) w();
        this.waiting.delete(bar);
      }
    }
    this.trusted = true;
  }
}

type Write = () => void;
