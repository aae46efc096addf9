// Rich text of the labels: <color=name|#rgb[a]>, <b>, <i>, <size=n> (kept as emphasis only),
// <sprite=n> (an inline icon); everything else is plain text. Named colours are brightened for
// the dark theme.

const NAMED: Record<string, string> = {
  green: '#5ee38a',
  red: '#ff7a7a',
  yellow: '#ffe066',
  blue: '#74b4ff',
  orange: '#ffb060',
  white: '#f2f5fa',
  black: '#9aa6b8',
  grey: '#a8b2c2',
  gray: '#a8b2c2',
  cyan: '#6ef0f0',
  lightblue: '#a8d4ff',
  purple: '#c79cff',
  magenta: '#ff8ae8',
  brown: '#d8a070',
};

const TAG = /<(\/?)(color|b|i|size|sprite)(?:=([^>]*))?>/gi;

// A tag's argument without its surrounding space and quotes.
function unquote(value: string): string {
  return value.trim().replace(/^["']|["']$/g, '');
}

function colorOf(value: string): string | null {
  const v = unquote(value).toLowerCase();
  if (NAMED[v]) return NAMED[v];
  if (/^#([0-9a-f]{3,4}|[0-9a-f]{6}|[0-9a-f]{8})$/.test(v)) return v;
  return null;
}

// True when the text needs the parser (most labels are plain).
export function isRich(text: string): boolean {
  return text.includes('<');
}

// Makes the inline icon of <sprite=n>, or null when there is none.
export type InlineSprite = (index: string) => Element | null;

// Fills target with the rendered text.
export function renderRich(target: HTMLElement, text: string, sprite: InlineSprite = () => null): void {
  target.replaceChildren();
  const stack: HTMLElement[] = [target];
  let last = 0;
  const top = () => stack[stack.length - 1];
  const plain = (s: string) => {
    if (s) top().append(document.createTextNode(s));
  };
  for (const m of text.matchAll(TAG)) {
    const [whole, closing, tagRaw, arg] = m;
    const tag = tagRaw.toLowerCase();
    const at = m.index ?? 0;
    plain(text.slice(last, at));
    last = at + whole.length;
    if (closing) {
      const open = stack.length > 1 ? top() : null;
      if (open && open.dataset.tag === tag) {
        stack.pop();
      } else {
        plain(whole);
      }
      continue;
    }
    if (tag === 'sprite') {
      const icon = sprite(unquote(arg ?? ''));
      if (icon) top().append(icon);
      continue;
    }
    let span: HTMLElement;
    if (tag === 'color') {
      const c = colorOf(arg ?? '');
      if (!c) {
        plain(whole);
        continue;
      }
      span = document.createElement('span');
      span.style.color = c;
    } else if (tag === 'b') {
      span = document.createElement('strong');
    } else if (tag === 'i') {
      span = document.createElement('em');
    } else {
      span = document.createElement('span');
      const n = Number(arg);
      if (Number.isFinite(n) && n > 0) span.className = n >= 40 ? 'rt-big' : n <= 24 ? 'rt-small' : '';
    }
    span.dataset.tag = tag;
    top().append(span);
    stack.push(span);
  }
  plain(text.slice(last));
}

// The text without tags, for accessible names.
export function plainText(text: string): string {
  return text.replace(TAG, '');
}
