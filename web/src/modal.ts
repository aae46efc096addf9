// Modal dialogs: while one is open the rest of the page is inert (no focus, no taps, not read out),
// or covered, held off by focus and hidden from readers, and Tab and Shift+Tab go round inside the
// dialog instead of leaving it.

const FOCUSABLE = 'button, input, select, textarea, a[href], [tabindex]';

// The controls Tab reaches inside root, in order.
export function focusables(root: HTMLElement): HTMLElement[] {
  return [...root.querySelectorAll<HTMLElement>(FOCUSABLE)].filter(
    (e) =>
      e.tabIndex >= 0 &&
      !(e as HTMLButtonElement).disabled &&
      e.getClientRects().length > 0 &&
      !e.closest('[inert]'),
  );
}

// Marks everything below `top` but the kept elements and their ancestors: inert (out of reach: no
// focus, no taps, not read out), or for a dialog that holds the rest out of reach itself, only
// hidden from assistive technology (aria-hidden, which restyles nothing). Each call replaces the
// previous one; none (or only nulls) leaves everything unmarked.
export class MarkOutside {
  private marked = new Set<HTMLElement>();

  constructor(
    private readonly top: HTMLElement,
    private readonly mark: 'inert' | 'aria-hidden' = 'inert',
  ) {}

  only(...keep: (HTMLElement | null)[]): void {
    const live = new Set<HTMLElement>();
    for (const k of keep) {
      for (let e = k; e && e !== this.top && e.parentElement; e = e.parentElement) live.add(e);
    }
    const wanted = new Set<HTMLElement>();
    for (const e of live) {
      for (const sibling of e.parentElement?.children ?? []) {
        if (!(sibling instanceof HTMLElement) || live.has(sibling)) continue;
        // An element hidden from readers by its own markup stays so, and is not ours to restore.
        if (this.mark === 'aria-hidden' && !this.marked.has(sibling) && sibling.hasAttribute('aria-hidden')) continue;
        wanted.add(sibling);
      }
    }
    for (const e of this.marked) if (!wanted.has(e)) this.set(e, false);
    for (const e of wanted) this.set(e, true);
    this.marked = wanted;
  }

  private set(e: HTMLElement, on: boolean): void {
    if (this.mark === 'inert') e.inert = on;
    else if (on) e.setAttribute('aria-hidden', 'true');
    else e.removeAttribute('aria-hidden');
  }
}

// Tab from the last control goes to the first, Shift+Tab from the first to the last, and focus
// outside the dialog comes back in.
export function keepTabInside(e: KeyboardEvent, dialog: HTMLElement): void {
  if (e.key !== 'Tab' || e.defaultPrevented) return;
  const all = focusables(dialog);
  const at = document.activeElement;
  const first = all[0];
  const last = all[all.length - 1];
  let to: HTMLElement | undefined;
  if (!at || !dialog.contains(at)) to = e.shiftKey ? last : first;
  else if (e.shiftKey && at === first) to = last;
  else if (!e.shiftKey && at === last) to = first;
  else return;
  e.preventDefault();
  to?.focus();
}
