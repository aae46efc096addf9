// Modal dialogs: while one is open the rest of the page is inert (no focus, no taps, not read out),
// and Tab and Shift+Tab go round inside the dialog instead of leaving it.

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

// Marks inert everything below `top` but one element and its ancestors. Each call replaces the
// previous one; null makes everything live again.
export class InertOutside {
  private marked = new Set<HTMLElement>();

  constructor(private readonly top: HTMLElement) {}

  only(keep: HTMLElement | null): void {
    const wanted = new Set<HTMLElement>();
    for (let e = keep; e && e !== this.top && e.parentElement; e = e.parentElement) {
      for (const sibling of e.parentElement.children) {
        if (sibling !== e && sibling instanceof HTMLElement) wanted.add(sibling);
      }
    }
    for (const e of this.marked) if (!wanted.has(e)) e.inert = false;
    for (const e of wanted) e.inert = true;
    this.marked = wanted;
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
