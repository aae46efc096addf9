// The header's figures (电力 a / b, 用地 a / b, the currencies) change at some ticks while their
// digit count stays. Their labels are flex items, and Chromium lays a flex item out only with its
// container, up to the document (~75 objects, ~0.5 ms a change). So a figure's text box is pinned
// to the size it was laid out at, and the text goes into a box inside it that is laid out on its
// own (`k-figure`, absolute and size/layout contained: style.css), as the progress bars' `k-bar`.
// The figures use tabular digits, so a text with the same characters but for its digits has the
// same size: only a change of that shape (99 -> 100, 万 -> 亿) lets the box take its natural size
// again, measured once it is laid out (a ResizeObserver, so nothing is laid out early).
const PINNED_GROUPS = ['header-status', 'currency-group'];

interface Pin {
  figure: HTMLElement; // the box the text is in
  shape: string; // the text with its digits as 0: what the pinned size was measured for
  pinned: boolean;
}

// A text's shape: texts of one shape have one width in tabular digits.
export function figureShape(text: string): string {
  return text.replace(/\d/g, '0');
}

export class FigurePins {
  private pins = new WeakMap<HTMLElement, Pin>();
  private readonly measure = new ResizeObserver((entries) => {
    for (const e of entries) this.pin(e.target as HTMLElement, e.borderBoxSize[0]);
  });

  constructor() {
    // A new viewport or font can change every figure's natural size.
    addEventListener('resize', () => this.releaseAll());
    document.fonts?.addEventListener('loadingdone', () => this.releaseAll());
  }

  // Whether a label's text box (`box`, inside the label `label`) is one whose size is pinned.
  static applies(label: HTMLElement, box: HTMLElement): boolean {
    const group = label.parentElement;
    return box !== label && group !== null && PINNED_GROUPS.some((c) => group.classList.contains(c));
  }

  // Writes a plain text into a pinned box.
  write(box: HTMLElement, text: string): void {
    let p = this.pins.get(box);
    if (!p) {
      const figure = document.createElement('span');
      figure.className = 'k-figure';
      p = { figure, shape: '', pinned: false };
      this.pins.set(box, p);
    }
    if (p.figure.parentNode !== box || box.childNodes.length !== 1) box.replaceChildren(p.figure);
    const shape = figureShape(text);
    if (shape !== p.shape) {
      this.release(box, p);
      p.shape = shape;
    }
    const only = p.figure.firstChild;
    if (only instanceof Text && only === p.figure.lastChild && text) only.data = text;
    else p.figure.textContent = text;
  }

  // A box that shows a rich text (inline icons) is laid out as it is, unpinned.
  forget(box: HTMLElement): void {
    const p = this.pins.get(box);
    if (!p) return;
    this.release(box, p);
    this.measure.unobserve(box);
    this.pins.delete(box);
  }

  // The box takes its natural size again, measured at the next layout.
  private release(box: HTMLElement, p: Pin): void {
    if (p.pinned) {
      p.pinned = false;
      box.classList.remove('pinned');
      box.style.removeProperty('width');
      box.style.removeProperty('height');
    }
    // Observing again reports the size at the next layout, even if it is the pinned one.
    this.measure.unobserve(box);
    this.measure.observe(box);
  }

  private releaseAll(): void {
    for (const box of document.querySelectorAll<HTMLElement>('.k-text.pinned')) {
      const p = this.pins.get(box);
      if (p) this.release(box, p);
    }
  }

  private pin(box: HTMLElement, size: ResizeObserverSize | undefined): void {
    const p = this.pins.get(box);
    if (!box.isConnected) {
      // Gone with a new screen: no size to keep.
      this.measure.unobserve(box);
      return;
    }
    // A hidden box has no size yet: it is pinned once shown.
    if (!p || p.pinned || !size || !size.inlineSize || !size.blockSize) return;
    // The text in the figure box is still the shape that was laid out: the size fits it.
    if (figureShape(p.figure.textContent ?? '') !== p.shape) return;
    // A name in front of the figures (the Bit pill's ::before) stays in the box's own flow, where
    // the figure box would cover it: such a box is laid out as it is.
    if (getComputedStyle(box, '::before').content !== 'none') {
      this.measure.unobserve(box);
      return;
    }
    p.pinned = true;
    box.style.width = `${size.inlineSize}px`;
    box.style.height = `${size.blockSize}px`;
    box.classList.add('pinned');
    this.measure.unobserve(box);
  }
}
