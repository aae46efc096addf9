// Mirrors the game's view tree into the DOM. Each drain carries only the changed nodes; each one
// becomes or updates one element chosen by its kind, and its style classes become CSS classes.
// Input on those elements goes back to the game as scene events.
//
// [SECTION] Records
// [SECTION] Elements by kind
// [SECTION] Properties
// [SECTION] Input
// [SECTION] Overlays, focus and tabs
import { bodies, controls, inlineSprites, sprites, viewBox } from 'virtual:icons';
import { FarBars } from './far-bars';
import { EventKind, NodeKind, type GameModule } from './game-module';
import { FigurePins } from './figure-pins';
import { focusables, keepTabInside, MarkOutside } from './modal';
import { downloadText, exportFileName } from './overlays';
import { isRich, plainText, renderRich } from './richtext';

// [SECTION] Records

interface NodeRecord {
  id: number;
  parent: number;
  kind: NodeKind;
  created: boolean;
  visible: boolean;
  interactable: boolean;
  color: string; // rrggbbaa
  value: number;
  name: string;
  style: string;
  text: string;
  sprite: string;
  options: string;
  offsetX: number; // CSS pixels from where the layout puts the node
  offsetY: number;
}

const RS = '\x1e';
const US = '\x1f';
const GS = '\x1d';
const WHITE = 'ffffffff';

function parseRecord(s: string): NodeRecord {
  const f = s.split(US);
  return {
    id: Number(f[0]),
    parent: Number(f[1]),
    kind: Number(f[2]) as NodeKind,
    created: f[3] === '1',
    visible: f[4] === '1',
    interactable: f[5] === '1',
    color: f[6],
    value: Number(f[7]),
    name: f[8],
    style: f[9],
    text: f[10],
    sprite: f[11],
    options: f[12] ?? '',
    offsetX: Number(f[13] ?? 0),
    offsetY: Number(f[14] ?? 0),
  };
}

interface View {
  id: number;
  kind: NodeKind;
  el: HTMLElement;
  slot: HTMLElement; // where child elements go
  textEl: HTMLElement | null; // where the node's own text goes
  control: HTMLInputElement | HTMLSelectElement | HTMLTextAreaElement | null;
  controlIcon: SVGSVGElement | null; // the icon of a named control, first in the element
  rec: NodeRecord;
  sentText: string; // input fields: the text last delivered to the game
}

const ATTRIBUTION_HTML =
  '图标来自 <a href="https://game-icons.net/" target="_blank" rel="noopener">game-icons.net</a>' +
  '（作者 Lorc、Delapouite 等），依 <a href="https://creativecommons.org/licenses/by/3.0/" ' +
  'target="_blank" rel="noopener">CC BY 3.0</a> 许可使用。';

const OVERLAY_CLASSES = ['popup', 'story', 'start-panel'];
// The game's message opens on its own over whatever the page shows (the payout on a return, a
// failed save). It keeps the page out of reach without marking it inert, which would restyle
// every element of the page as it opens and again as it closes: its mask takes every tap, the
// focus stays inside it, and the page is hidden from readers while it is open.
const COVERING_OVERLAYS = new Set(['HelpPanel']);
// Regions of the screen for assistive technology: style class, role, name.
const LANDMARKS: [string, string, string][] = [
  ['header', 'banner', ''],
  ['tab-panels', 'main', ''],
  ['tab-bar', 'navigation', '选项卡'],
];
// The save panel's controls that also work with files.
const EXPORT_BUTTONS = new Set(['OutPutSaveButton']);
const IMPORT_FIELDS = new Set(['SaveTxt']);
// Readable names of the text fields whose node names are identifiers; the single-line ones show
// theirs as a placeholder too.
const FIELD_NAMES: Record<string, string> = { NameGrid: '用户名', SaveTxt: '存档文本' };
// The sprite a `switch` button shows when it is on (the UI table's On).
const SWITCH_ON = 'misc/on';
// The stock filter chips: the one on has the style class `selected`.
const FILTER_CHIP = /^ItemType\d+$/;
// The power label's style classes when the supply falls short: production halved, or stopped
// at three times the supply or more. The screen says so in words too.
const POWER_LABEL = 'ElectricData';
const POWER_STATES: [string, string][] = [
  ['halved', '电力不足：产量减半'],
  ['stopped', '电力严重不足：生产停止'],
];
// Stepper buttons that show only a sign are read with their row's name.
const STEP_NAMES: Record<string, string> = { '-': '减少', '−': '减少', '+': '增加' };
// Labels whose figures move at every tick (a formula slot's stock, a cycle's progress): a row's
// name leaves them out, so that a tick renames no row; they are read as the row's content.
const LIVE_FIGURES = ['num', 'progress-text'];

export interface RendererOptions {
  // Runs fn and returns the text it put on the clipboard (null for none), without the
  // copy-by-hand fallback: the export download uses the game's own export.
  captureClipboard(fn: () => void): string | null;
}

export interface RenderStats {
  drains: number;
  records: number;
  lastApplyMs: number;
  // The game's own time for the latest input event (its handler, before the DOM update).
  lastDispatchMs: number;
}

export class Renderer {
  private views = new Map<number, View>();
  private demoted = new Set<View>();
  private rowsToName = new Set<View>();
  private buttonsToName = new Set<View>();
  // Names of rows and buttons wait while they or a node above them are hidden, under the id of
  // the nearest hidden one, and are read when it is shown: nearly all the rows and buttons the
  // first drain makes are under hidden panels.
  private namesWaiting = new Map<number, { rows: Set<View>; buttons: Set<View> }>();
  private toShift = new Set<View>();
  // Whether the latest input came from a pointer; phones start out so.
  private pointerInput = matchMedia('(pointer: coarse)').matches;
  private overlayStack: { view: View; returnTo: HTMLElement | null }[] = [];
  private tabsDirty = false;
  private currentPanel: HTMLElement | null = null;
  // The tab buttons shown at the last look, and whether this drain closed the start panel (the
  // tabs a continue shows at once are not news).
  private shownTabs = new Set<HTMLElement>();
  private startClosed = false;
  private tabBar: HTMLElement | null = null;
  // Where the top-level nodes go: the host, or the detached stage of a drain that builds the screen.
  private top: HTMLElement;
  private readonly tabResize = new ResizeObserver(() => this.tabBar && this.layoutTabs(this.tabBar));
  // The tabs' scrolling area tells its height to what scrolls inside it (the long science tree) as
  // --tab-panels-height: a size container would lay the whole tab out again at every tick.
  private readonly panelsResize = new ResizeObserver((entries) => {
    for (const e of entries) {
      (e.target as HTMLElement).style.setProperty('--tab-panels-height', `${e.contentRect.height}px`);
    }
  });
  private readonly inert: MarkOutside;
  private readonly unread: MarkOutside;
  private scrollQueued = new Set<View>();
  private iconCache = new Map<string, SVGSVGElement>();
  private labelCache = new Map<string, string>();
  private readonly pins = new FigurePins();
  private readonly bars = new FarBars('tab-panels');
  readonly stats: RenderStats = { drains: 0, records: 0, lastApplyMs: 0, lastDispatchMs: 0 };

  constructor(
    private readonly host: HTMLElement,
    private readonly game: GameModule,
    private readonly options: RendererOptions,
  ) {
    this.top = host;
    this.inert = new MarkOutside(host);
    this.unread = new MarkOutside(host, 'aria-hidden');
    this.bindInput();
  }

  // Drains the game and applies the changes.
  flush(): void {
    this.apply(this.game.drain());
  }

  apply(drained: string): void {
    const t0 = performance.now();
    const parts = drained.split(RS);
    if (parts[0] === 'R') this.reset();
    // A drain that builds the whole screen (the first, or one after a reset) builds it off the
    // page and puts it in at once: each of its ~8,000 elements put into the live page, then given
    // its classes and attributes there, was restyled and checked against the page's rules one by
    // one.
    const stage = this.views.size === 0 ? document.createElement('div') : null;
    this.top = stage ?? this.host;
    const shownOverlays: View[] = [];
    const hiddenOverlays: View[] = [];
    let reshaped = false; // nodes made, shown or hidden: a far bar may have come into view
    for (let i = 1; i < parts.length; ++i) {
      const rec = parseRecord(parts[i]);
      let v = this.views.get(rec.id);
      if (!v || rec.created) {
        if (v) v.el.remove();
        v = this.create(rec);
        this.update(v, rec, true);
        reshaped = true;
        if (rec.visible && this.isOverlay(v)) shownOverlays.push(v);
      } else {
        const wasVisible = v.rec.visible;
        this.update(v, rec, false);
        if (wasVisible !== rec.visible) reshaped = true;
        if (this.isOverlay(v) && wasVisible !== rec.visible) {
          (rec.visible ? shownOverlays : hiddenOverlays).push(v);
        }
      }
    }
    if (stage) {
      this.host.append(...stage.childNodes);
      this.top = this.host;
    }
    for (const v of hiddenOverlays) this.overlayClosed(v);
    for (const v of shownOverlays) this.overlayOpened(v);
    if (this.tabsDirty) this.markCurrentTab();
    this.startClosed = false;
    if (this.rowsToName.size) this.nameDemotedRows();
    if (this.buttonsToName.size) this.nameButtons();
    if (this.toShift.size) this.shiftNodes();
    if (reshaped) this.bars.invalidate();
    this.stats.drains += 1;
    this.stats.records += parts.length - 1;
    this.stats.lastApplyMs = performance.now() - t0;
  }

  private reset(): void {
    this.views.clear();
    this.demoted.clear();
    this.namesWaiting.clear();
    this.overlayStack = [];
    this.markInert();
    this.shownTabs.clear();
    this.host.replaceChildren();
  }

  // [SECTION] Elements by kind

  private create(rec: NodeRecord): View {
    const parent = this.views.get(rec.parent);
    if (rec.kind === NodeKind.Button && parent) this.demoteEnclosingButton(parent);
    const inButton = parent ? parent.el.closest('button') !== null || parent.kind === NodeKind.Button : false;
    let el: HTMLElement;
    let slot: HTMLElement;
    let textEl: HTMLElement | null = null;
    let control: View['control'] = null;
    const kindClass = `k-${NodeKind[rec.kind] ?? 'node'}`;
    switch (rec.kind) {
      case NodeKind.Panel: {
        el = document.createElement('div');
        slot = el;
        break;
      }
      case NodeKind.Label: {
        el = document.createElement('span');
        slot = el;
        textEl = el;
        break;
      }
      case NodeKind.Image: {
        el = document.createElement('span');
        slot = el;
        break;
      }
      case NodeKind.Button: {
        const b = document.createElement('button');
        b.type = 'button';
        el = b;
        slot = b;
        textEl = textSpan();
        b.append(textEl);
        break;
      }
      case NodeKind.Toggle: {
        el = document.createElement('label');
        const box = document.createElement('input');
        box.type = 'checkbox';
        box.setAttribute('role', 'switch');
        textEl = textSpan();
        el.append(textEl, box);
        slot = el;
        control = box;
        break;
      }
      case NodeKind.Dropdown: {
        el = document.createElement('label');
        textEl = textSpan();
        const select = document.createElement('select');
        el.append(textEl, select);
        slot = el;
        control = select;
        break;
      }
      case NodeKind.InputField: {
        el = document.createElement('div');
        const multiline = /\b(textarea|multiline)\b/.test(rec.style);
        const input = multiline ? document.createElement('textarea') : document.createElement('input');
        const readable = FIELD_NAMES[rec.name];
        if (input instanceof HTMLInputElement) {
          input.type = 'text';
          if (readable) input.placeholder = readable;
          // Number fields bring up the number pad.
          if (/\bnumber\b/.test(rec.style)) input.inputMode = 'decimal';
        }
        input.setAttribute('aria-label', readable ?? (parent && captionOf(parent.slot)) ?? rec.name);
        input.spellcheck = false;
        el.append(input);
        slot = el;
        control = input;
        if (IMPORT_FIELDS.has(rec.name) || /\bimport-text\b/.test(rec.style)) this.addFilePicker(el, input);
        break;
      }
      case NodeKind.ProgressBar: {
        el = document.createElement('div');
        el.setAttribute('role', 'progressbar');
        el.setAttribute('aria-valuemin', '0');
        el.setAttribute('aria-valuemax', '100');
        // The fill lies over a track that keeps what the bar paints the same at every value
        // (style.css): a tick repaints the bar without the page's layers being assigned again.
        // Fill, track, text and the bar's own labels sit in a box of the bar's inner size that is
        // laid out on its own (`k-bar`), so a tick's new fill and figures lay out only the bar.
        // Readers get the figures as the bar's value (`aria-valuetext`), not as its content.
        const inner = document.createElement('span');
        inner.className = 'k-bar';
        inner.setAttribute('aria-hidden', 'true');
        const track = document.createElement('span');
        track.className = 'k-track';
        const fill = document.createElement('span');
        fill.className = 'k-fill';
        textEl = textSpan();
        inner.append(fill, track, textEl);
        el.append(inner);
        slot = inner;
        break;
      }
      case NodeKind.Slider: {
        el = document.createElement('div');
        const range = document.createElement('input');
        range.type = 'range';
        range.min = '0';
        range.max = String(maxOf(rec.style));
        range.step = 'any';
        range.setAttribute('aria-label', rec.name);
        el.append(range);
        slot = el;
        control = range;
        break;
      }
      case NodeKind.ScrollView: {
        el = document.createElement('div');
        slot = el;
        break;
      }
      default: {
        el = document.createElement(inButton ? 'span' : 'div');
        slot = el;
      }
    }
    // Attribute writes rather than classList and dataset, which cost several times as much per
    // element in the first drain's thousands.
    el.className = kindClass;
    el.setAttribute('data-node', String(rec.id));
    el.setAttribute('data-name', rec.name);
    const v: View = { id: rec.id, kind: rec.kind, el, slot, textEl, control, controlIcon: null, rec, sentText: '' };
    // Differs from every real record, so the first update writes every property.
    v.rec = {
      ...rec,
      visible: !rec.visible,
      interactable: !rec.interactable,
      text: '\0',
      sprite: '\0',
      style: '\0',
      color: '',
      value: NaN,
      options: '\0',
      offsetX: NaN,
      offsetY: NaN,
    };
    this.views.set(rec.id, v);
    (parent ? parent.slot : this.top).append(el);
    this.decorate(v, rec);
    if (rec.kind === NodeKind.ScrollView) {
      el.addEventListener('scroll', () => this.queueScroll(v), { passive: true });
    }
    return v;
  }

  // A row that is a button and holds buttons of its own (a level-up button in a facility row)
  // cannot stay a <button>: it becomes a group whose row-wide main button carries its click and
  // is named by the row's texts, while the inner buttons stay real buttons on top of it.
  private demoteEnclosingButton(from: View): void {
    let v: View | undefined = from;
    while (v && !(v.el instanceof HTMLButtonElement && v.kind === NodeKind.Button)) {
      v = this.views.get(v.rec.parent);
    }
    if (!v) return;
    // A button whose name waited for it to be shown is named before the group takes its
    // attributes, as it would have been by now.
    for (const waiting of this.namesWaiting.values()) {
      if (waiting.buttons.delete(v)) this.nameButton(v);
    }
    const old = v.el as HTMLButtonElement;
    const group = document.createElement('div');
    for (const attr of [...old.attributes]) group.setAttribute(attr.name, attr.value);
    group.setAttribute('role', 'group');
    group.classList.add('has-main');
    group.hidden = old.hidden;
    const main = document.createElement('button');
    main.type = 'button';
    main.className = 'row-main';
    main.dataset.node = String(v.id);
    main.disabled = old.disabled;
    group.append(main, ...old.childNodes);
    old.replaceWith(group);
    v.el = group;
    v.slot = group;
    this.demoted.add(v);
    this.rowsToName.add(v);
  }

  // The main button of a demoted row reads the row's own texts (not those of its inner buttons).
  private nameDemotedRows(): void {
    for (const v of this.rowsToName) {
      if (!v.el.isConnected) {
        this.demoted.delete(v);
        continue;
      }
      if (this.waitWhileHidden(v, 'rows')) continue;
      const parts = shownTexts(v.el, true, true);
      // The row's name comes first: its name or title label where it has one (a truth row's own
      // text is its factor).
      const at = Math.max(0, parts.findIndex((p) => p.title));
      const ordered = parts.length ? [parts[at], ...parts.filter((_, i) => i !== at)] : [];
      const name = ordered.map((p) => p.text).join(' ');
      const main = v.el.firstElementChild as HTMLButtonElement;
      if (main.getAttribute('aria-label') !== name) main.setAttribute('aria-label', name);
      // Inner buttons say which row they act on: "冶练3号 Lv5", not just "Lv5"; their labels are
      // read apart ("Lv 4 宇宙结晶 5", not "Lv 45").
      const title = ordered[0]?.text ?? '';
      for (const inner of v.el.querySelectorAll<HTMLButtonElement>('button:not(.row-main)')) {
        const own = shownTexts(inner, false).map((p) => p.text).join(' ') || (inner.textContent?.trim() ?? '');
        const label = title && own ? `${title} ${own}` : own;
        if (inner.getAttribute('aria-label') !== label) inner.setAttribute('aria-label', label);
      }
    }
    this.rowsToName.clear();
  }

  // The demoted row a node's text belongs to, if any (its name must then be read again, unless
  // only a live figure's text changed), else the button it sits in or is.
  private noteRowChange(v: View, textOnly: boolean): void {
    let button: View | undefined;
    for (let p: View | undefined = v; p; p = this.views.get(p.rec.parent)) {
      if (this.demoted.has(p)) {
        if (!(textOnly && isLiveFigure(v.el))) this.rowsToName.add(p);
        return;
      }
      if (!button && p.kind === NodeKind.Button && p.el instanceof HTMLButtonElement) button = p;
    }
    if (button) this.buttonsToName.add(button);
  }

  // Whether the view's name waits for a hidden node (itself or one above it) to be shown.
  private waitWhileHidden(v: View, list: 'rows' | 'buttons'): boolean {
    let hidden: View | undefined = v;
    while (hidden && hidden.rec.visible) hidden = this.views.get(hidden.rec.parent);
    if (!hidden) return false;
    let waiting = this.namesWaiting.get(hidden.id);
    if (!waiting) this.namesWaiting.set(hidden.id, (waiting = { rows: new Set(), buttons: new Set() }));
    waiting[list].add(v);
    return true;
  }

  // A node shown: the names that waited for it are read (or wait on for a node above it).
  private nameWhatWaited(id: number): void {
    const waiting = this.namesWaiting.get(id);
    if (!waiting) return;
    this.namesWaiting.delete(id);
    for (const v of waiting.rows) this.rowsToName.add(v);
    for (const v of waiting.buttons) this.buttonsToName.add(v);
  }

  // A button that shows several texts reads them apart ("砂石 1100%", not "砂石1100%"); a bare
  // "-" or "+" in a row says what it steps ("采集辅助 减少").
  private nameButtons(): void {
    for (const v of this.buttonsToName) {
      if (!v.el.isConnected || /\b(mask|switch|help)\b/.test(v.rec.style)) continue;
      // A demoted row's group is named as it was demoted, hidden or not.
      if (!this.demoted.has(v) && this.waitWhileHidden(v, 'buttons')) continue;
      this.nameButton(v);
    }
    this.buttonsToName.clear();
  }

  private nameButton(v: View): void {
    const el = v.el;
    const parts = shownTexts(el, true).map((p) => p.text);
    const step = parts.length === 1 ? STEP_NAMES[parts[0]] : undefined;
    const title = step && el.closest('.row')?.querySelector('.row-title')?.textContent?.trim();
    const label = step ? (title ? `${title} ${step}` : step) : parts.length > 1 ? parts.join(' ') : '';
    if (label) {
      if (el.getAttribute('aria-label') !== label) el.setAttribute('aria-label', label);
    } else {
      el.removeAttribute('aria-label');
    }
  }

  // Icons of named controls, the mask buttons' names, the attribution text.
  private decorate(v: View, rec: NodeRecord): void {
    const classes = rec.style.split(/\s+/);
    const iconName = controls[rec.name] ?? classes.map((c) => controls[c]).find((c) => c !== undefined);
    if (iconName) {
      const icon = this.icon(iconName);
      icon.classList.add('control-icon');
      v.controlIcon = icon;
      icon.dataset.icon = iconName;
      v.el.prepend(icon);
      if (v.textEl === v.el) {
        // The label's text goes beside the icon, not over it.
        v.textEl = textSpan();
        v.el.append(v.textEl);
      }
    }
    if (rec.kind === NodeKind.Button && /\bmask\b/.test(rec.style)) {
      v.el.setAttribute('aria-label', '关闭');
      v.el.tabIndex = -1;
    }
    // An on/off button that only shows an icon, and a bare "?" help button, are named by the
    // label of the row they sit in.
    if (rec.kind === NodeKind.Button && /\bswitch\b/.test(rec.style)) {
      v.el.setAttribute('role', 'switch');
      v.el.setAttribute('aria-checked', 'false');
      const row = rowLabel(v.el);
      if (row) v.el.setAttribute('aria-label', row);
    } else if (rec.kind === NodeKind.Button && /\bhelp\b/.test(rec.style) && rec.text.trim() === '?') {
      const row = rowLabel(v.el);
      v.el.setAttribute('aria-label', row ? `${row}：说明` : '说明');
    }
    if (rec.kind === NodeKind.Label && rec.name === 'Attribution') v.el.classList.add('attribution');
    const landmark = LANDMARKS.find(([cls]) => classes.includes(cls));
    if (landmark) {
      v.el.setAttribute('role', landmark[1]);
      if (landmark[2]) v.el.setAttribute('aria-label', landmark[2]);
    }
    if (landmark?.[0] === 'tab-panels') this.panelsResize.observe(v.el);
    if (rec.kind === NodeKind.Button && (EXPORT_BUTTONS.has(rec.name) || /\bexport-text\b/.test(rec.style))) {
      this.addExportDownload(v);
    }
  }

  private icon(name: string): SVGSVGElement {
    let proto = this.iconCache.get(name);
    if (!proto) {
      proto = document.createElementNS('http://www.w3.org/2000/svg', 'svg');
      proto.setAttribute('viewBox', viewBox);
      proto.setAttribute('aria-hidden', 'true');
      proto.setAttribute('focusable', 'false');
      proto.innerHTML = `<g fill="currentColor">${bodies[name] ?? ''}</g>`;
      this.iconCache.set(name, proto);
    }
    return proto.cloneNode(true) as SVGSVGElement;
  }

  // Applies the offsets once the changes are in place, so the shift is measured against the laid-out
  // box: a phone screen may have less room than the offset asks, and a shifted panel must never
  // leave the screen.
  private shiftNodes(): void {
    const margin = 8;
    for (const v of this.toShift) {
      const { offsetX, offsetY } = v.rec;
      v.el.style.translate = '';
      if (!offsetX && !offsetY) continue;
      const box = v.el.getBoundingClientRect();
      const roomX = Math.max(0, Math.min(box.left - margin, innerWidth - margin - box.right));
      const roomY = Math.max(0, Math.min(box.top - margin, innerHeight - margin - box.bottom));
      const x = Math.max(-roomX, Math.min(roomX, offsetX));
      const y = Math.max(-roomY, Math.min(roomY, offsetY));
      v.el.style.translate = `${Math.round(x)}px ${Math.round(y)}px`;
    }
    this.toShift.clear();
  }

  // [SECTION] Properties

  private update(v: View, rec: NodeRecord, first: boolean): void {
    const old = v.rec;
    const el = v.el;
    if (old.visible !== rec.visible) {
      // (A new element is not hidden.)
      if (!first || !rec.visible) el.hidden = !rec.visible;
      if (rec.visible) this.nameWhatWaited(v.id);
      // A bar's label shown or hidden is read, or no longer, as part of the bar's value.
      const bar = first ? null : this.barOf(v, rec);
      if (bar && v.textEl) {
        this.bars.read(bar.el, v.textEl, rec.visible ? plainText(rec.text) : '');
        this.readBar(bar);
      }
    }
    if (old.style !== rec.style) {
      if (old.style === '\0') {
        // A new element's classes in one write, as classList.add would leave them.
        const all = new Set(`${el.className} ${rec.style}`.split(/\s+/));
        all.delete('');
        el.className = [...all].join(' ');
      } else {
        for (const c of old.style.split(/\s+/)) if (c) el.classList.remove(c);
        for (const c of rec.style.split(/\s+/)) if (c) el.classList.add(c);
      }
      if (rec.kind === NodeKind.Panel && this.isOverlay(v)) {
        el.setAttribute('role', 'dialog');
        el.setAttribute('aria-modal', 'true');
      }
      if (/\btab-(panel|button)\b/.test(rec.style)) this.tabsDirty = true;
      if (rec.kind === NodeKind.Button && FILTER_CHIP.test(rec.name)) {
        el.setAttribute('aria-pressed', String(el.classList.contains('selected')));
      }
      if (rec.name === POWER_LABEL) {
        this.showPowerState(el, POWER_STATES.find(([cls]) => el.classList.contains(cls)));
      }
    }
    if (old.interactable !== rec.interactable) {
      const target =
        v.control ??
        (el instanceof HTMLButtonElement ? el : this.demoted.has(v) ? (el.firstElementChild as HTMLButtonElement) : null);
      if (target) target.disabled = !rec.interactable;
      el.classList.toggle('disabled', !rec.interactable);
    }
    if (old.color !== rec.color) this.applyColor(v, rec);
    if (old.text !== rec.text) this.applyText(v, rec);
    if (old.sprite !== rec.sprite || old.color !== rec.color) this.applySprite(v, rec);
    if (old.options !== rec.options && v.control instanceof HTMLSelectElement) {
      const select = v.control;
      select.replaceChildren(
        ...rec.options.split(GS).map((o, i) => {
          const opt = document.createElement('option');
          opt.value = String(i);
          opt.textContent = o;
          return opt;
        }),
      );
      select.selectedIndex = rec.value;
    }
    // A chart: its series names for charts.ts to draw, its text (the newest values) for readers.
    if (/\bchart\b/.test(rec.style)) {
      if (old.options !== rec.options) el.dataset.series = rec.options.split(GS).join(' ');
      if (old.text !== rec.text) {
        el.setAttribute('role', 'img');
        el.setAttribute('aria-label', rec.text);
      }
    }
    if (!Object.is(old.value, rec.value) || first) this.applyValue(v, rec, first);
    // NaN in a new view's record is falsy: nodes that never move cost nothing here.
    const moved = old.offsetX !== rec.offsetX || old.offsetY !== rec.offsetY;
    if (moved && (old.offsetX || old.offsetY || rec.offsetX || rec.offsetY)) this.toShift.add(v);
    if (old.text !== rec.text || old.visible !== rec.visible || old.sprite !== rec.sprite) {
      this.noteRowChange(v, old.visible === rec.visible && old.sprite === rec.sprite);
    }
    if (old.visible !== rec.visible && /\btab-(panel|button)\b/.test(rec.style)) this.tabsDirty = true;
    v.rec = rec;
  }

  private applyColor(v: View, rec: NodeRecord): void {
    const el = v.el;
    if (rec.color === WHITE) {
      // A new element has neither to remove (and asking for its style would make it an object).
      if (v.rec.color === '') return;
      el.removeAttribute('data-tinted');
      el.style.removeProperty('--tint');
      return;
    }
    const n = parseInt(rec.color, 16) >>> 0;
    const r = (n >>> 24) & 255;
    const g = (n >>> 16) & 255;
    const b = (n >>> 8) & 255;
    const a = (n & 255) / 255;
    el.dataset.tinted = '';
    el.style.setProperty('--tint', rgbaText(r, g, b, a));
  }

  // The power shortage as words beside the power label and as a state of the whole screen
  // (data-power on the root element), which the rows and the header show.
  private showPowerState(label: HTMLElement, state: [string, string] | undefined): void {
    let note = label.nextElementSibling as HTMLElement | null;
    if (!note?.classList.contains('power-state')) {
      note = document.createElement('span');
      note.className = 'power-state';
      note.setAttribute('role', 'status');
      label.after(note);
    }
    note.textContent = state?.[1] ?? '';
    note.hidden = !state;
    if (state) document.documentElement.dataset.power = state[0];
    else delete document.documentElement.dataset.power;
  }

  private applyText(v: View, rec: NodeRecord): void {
    if (v.kind === NodeKind.InputField) {
      const input = v.control as HTMLInputElement | HTMLTextAreaElement;
      if (input.value !== rec.text) input.value = rec.text;
      v.sentText = rec.text;
      return;
    }
    const target = v.textEl;
    if (!target) return;
    const text = rec.text;
    if (rec.name === 'Attribution' && !text) {
      target.innerHTML = ATTRIBUTION_HTML;
      return;
    }
    const write = () => {
      if (isRich(text)) {
        this.pins.forget(target);
        renderRich(target, text, this.inlineSprite);
      } else if (FigurePins.applies(v.el, target)) {
        this.pins.write(target, text);
      } else {
        setPlainText(target, text);
      }
      if (target !== v.el) target.hidden = text === '';
    };
    // A bar's figures (its own text, its labels) may wait while the bar is far from view.
    const bar = this.barOf(v, rec);
    if (bar) {
      this.bars.text(bar.el, target, write, rec.visible ? plainText(text) : '');
      this.readBar(bar);
    } else {
      write();
    }
    // A text that starts with the control's own icon (a power label's lightning) shows it once.
    const own = v.controlIcon;
    if (own) own.style.display = inlineSprites[leadingSprite(text)] === own.dataset.icon ? 'none' : '';
  }

  // The progress bar whose figure the view is (the bar's own text, or a label in it).
  private barOf(v: View, rec: NodeRecord): View | null {
    const bar = v.kind === NodeKind.ProgressBar ? v : this.views.get(rec.parent);
    return bar?.kind === NodeKind.ProgressBar ? bar : null;
  }

  private readBar(bar: View): void {
    const read = this.bars.valueText(bar.el);
    if (read !== bar.el.getAttribute('aria-valuetext')) bar.el.setAttribute('aria-valuetext', read);
  }

  private applySprite(v: View, rec: NodeRecord): void {
    if (v.kind !== NodeKind.Image) return;
    const el = v.el;
    const owner = el.parentElement;
    if (owner?.getAttribute('role') === 'switch') {
      owner.setAttribute('aria-checked', String(rec.sprite === SWITCH_ON));
    }
    if (rec.sprite) el.dataset.sprite = rec.sprite;
    else el.removeAttribute('data-sprite');
    const entry = sprites[rec.sprite];
    // (A new image has none.)
    const svg = v.rec.sprite === '\0' ? null : el.querySelector(':scope > svg.sprite');
    el.classList.toggle('no-icon', !entry);
    if (!entry) {
      svg?.remove();
    } else {
      const [name, tint] = entry;
      const icon = svg?.getAttribute('data-icon') === name ? (svg as SVGSVGElement) : this.icon(name);
      icon.classList.add('sprite');
      icon.setAttribute('data-icon', name);
      icon.style.color = multiply(tint, rec.color);
      if (icon !== svg) {
        svg?.remove();
        el.prepend(icon);
      }
    }
    const label = this.spriteLabel(rec.sprite);
    if (label) {
      el.setAttribute('role', 'img');
      el.setAttribute('aria-label', label);
      el.removeAttribute('aria-hidden');
    } else {
      el.removeAttribute('role');
      el.removeAttribute('aria-label');
      el.setAttribute('aria-hidden', 'true');
    }
  }

  private readonly inlineSprite = (index: string): Element | null => {
    const name = inlineSprites[index];
    if (!name) return null;
    const icon = this.icon(name);
    icon.classList.add('inline-icon');
    return icon;
  };

  private spriteLabel(key: string): string {
    if (!key) return '';
    let label = this.labelCache.get(key);
    if (label === undefined) {
      label = this.game.spriteLabel(key);
      this.labelCache.set(key, label);
    }
    return label;
  }

  private applyValue(v: View, rec: NodeRecord, first: boolean): void {
    const value = rec.value;
    switch (v.kind) {
      case NodeKind.Toggle:
        (v.control as HTMLInputElement).checked = value !== 0;
        break;
      case NodeKind.Dropdown:
        (v.control as HTMLSelectElement).selectedIndex = value;
        break;
      case NodeKind.Slider:
        (v.control as HTMLInputElement).value = String(value);
        break;
      case NodeKind.ProgressBar: {
        const pct = Math.max(0, Math.min(1, value / maxOf(rec.style))) * 100;
        this.bars.fill(v.el, v.slot.firstElementChild as HTMLElement, `${pct}%`);
        const now = String(Math.round(pct));
        if (first || now !== v.el.getAttribute('aria-valuenow')) v.el.setAttribute('aria-valuenow', now);
        break;
      }
      case NodeKind.ScrollView: {
        // Normalised vertical position: 1 is the top, 0 the bottom. A new list (its rows come
        // after it) or one under a hidden panel has nothing to scroll: measuring it would lay
        // the page out for nothing, once per list in the first drain.
        const el = v.el;
        if (first || el.closest('[hidden]')) break;
        const range = el.scrollHeight - el.clientHeight;
        const top = Math.round((1 - Math.max(0, Math.min(1, value))) * range);
        if (range > 0 && Math.abs(el.scrollTop - top) > 1) el.scrollTop = top;
        break;
      }
      default:
        break;
    }
  }

  // [SECTION] Input

  private send(node: number, kind: EventKind, value = 0, text = ''): void {
    const t0 = performance.now();
    this.game.dispatch(node, kind, value, text);
    this.stats.lastDispatchMs = performance.now() - t0;
    this.flush();
  }

  private viewOf(target: EventTarget | null, selector: string): View | undefined {
    const el = (target as Element | null)?.closest?.(selector) as HTMLElement | null;
    return el ? this.views.get(Number(el.dataset.node)) : undefined;
  }

  private bindInput(): void {
    const root = this.host;
    root.addEventListener('click', (e) => {
      const v = this.viewOf(e.target, 'button[data-node]');
      if (!v || !v.rec.interactable) return;
      this.send(v.id, EventKind.Click);
    });
    root.addEventListener('change', (e) => {
      const v = this.viewOf(e.target, '[data-node]');
      if (!v || !v.control) return;
      if (v.kind === NodeKind.Toggle) {
        this.send(v.id, EventKind.ValueChanged, (v.control as HTMLInputElement).checked ? 1 : 0);
      } else if (v.kind === NodeKind.Dropdown) {
        this.send(v.id, EventKind.ValueChanged, (v.control as HTMLSelectElement).selectedIndex);
      } else if (v.kind === NodeKind.InputField) {
        this.endEdit(v);
      }
    });
    root.addEventListener('input', (e) => {
      const v = this.viewOf(e.target, '[data-node]');
      if (v?.kind === NodeKind.Slider) {
        this.send(v.id, EventKind.ValueChanged, Number((v.control as HTMLInputElement).value));
      }
    });
    root.addEventListener('keydown', (e) => {
      const v = this.viewOf(e.target, '[data-node]');
      if (v?.kind === NodeKind.InputField && e.key === 'Enter' && v.control instanceof HTMLInputElement) {
        this.endEdit(v);
      }
    });
    // Long presses: the game times them from pointer down to up or exit.
    const pointer = (kind: EventKind) => (e: PointerEvent) => {
      const v = this.viewOf(e.target, 'button[data-node]');
      if (v) this.send(v.id, kind);
    };
    root.addEventListener('pointerdown', pointer(EventKind.PointerDown));
    root.addEventListener('pointerup', pointer(EventKind.PointerUp));
    root.addEventListener('pointercancel', pointer(EventKind.PointerExit));
    root.addEventListener('pointerout', (e) => {
      const v = this.viewOf(e.target, 'button[data-node]');
      // Leaving the control itself, not moving between its children.
      if (v && !v.el.contains(e.relatedTarget as Node | null)) this.send(v.id, EventKind.PointerExit);
    });
    root.addEventListener('contextmenu', (e) => {
      if (this.viewOf(e.target, 'button[data-node]')) e.preventDefault();
    });
    document.addEventListener('keydown', (e) => {
      this.pointerInput = false;
      (document.activeElement as HTMLElement | null)?.removeAttribute('data-autofocus');
      if (e.key === 'Escape' && !e.defaultPrevented) this.closeTopOverlay();
      // (Under a panel of the page's own, the game is inert and that panel keeps the focus.)
      const top = this.topOverlay();
      if (top && !this.host.closest('[inert]')) keepTabInside(e, top);
    });
    document.addEventListener('focusin', (e) => this.keepFocusInCover(e));
    document.addEventListener('pointerdown', () => (this.pointerInput = true), { capture: true });
    document.addEventListener('focusout', (e) => (e.target as HTMLElement).removeAttribute?.('data-autofocus'));
  }

  private endEdit(v: View): void {
    const text = (v.control as HTMLInputElement | HTMLTextAreaElement).value;
    if (text === v.sentText) return;
    v.sentText = text;
    this.send(v.id, EventKind.EndEdit, 0, text);
  }

  private queueScroll(v: View): void {
    if (this.scrollQueued.has(v)) return;
    this.scrollQueued.add(v);
    requestAnimationFrame(() => {
      this.scrollQueued.delete(v);
      const el = v.el;
      const range = el.scrollHeight - el.clientHeight;
      if (range <= 0) return;
      const pos = 1 - el.scrollTop / range;
      if (Math.abs(pos - v.rec.value) * range > 1) {
        this.game.dispatch(v.id, EventKind.ValueChanged, pos, '');
        v.rec = { ...v.rec, value: pos };
        this.flush();
      }
    });
  }

  // The import field also takes a picked file: its text fills the field and goes through the
  // field's own end-of-edit, the same path as pasting; the import button then checks it.
  private addFilePicker(wrap: HTMLElement, input: HTMLInputElement | HTMLTextAreaElement): void {
    const label = document.createElement('label');
    label.className = 'file-button';
    label.textContent = '从文件读取';
    const picker = document.createElement('input');
    picker.type = 'file';
    picker.accept = '.txt,text/plain';
    picker.className = 'visually-hidden';
    picker.dataset.role = 'import-file';
    picker.addEventListener('change', async (e) => {
      e.stopPropagation();
      const file = picker.files?.[0];
      picker.value = '';
      if (!file) return;
      input.value = (await file.text()).trim();
      const v = this.views.get(Number(wrap.dataset.node));
      if (v) this.endEdit(v);
    });
    label.append(picker);
    const bar = document.createElement('div');
    bar.className = 'file-actions';
    bar.append(label);
    wrap.append(bar);
  }

  // Next to the export button: the same export, with its text offered as a dated .txt download.
  private addExportDownload(v: View): void {
    const b = document.createElement('button');
    b.type = 'button';
    b.className = 'k-Button file-download';
    b.textContent = '导出为文件';
    b.dataset.role = 'export-file';
    b.addEventListener('click', (e) => {
      e.stopPropagation();
      const text = this.options.captureClipboard(() => this.send(v.id, EventKind.Click));
      if (text) downloadText(exportFileName(), text);
    });
    v.el.after(b);
  }

  // [SECTION] Overlays, focus and tabs

  private isOverlay(v: View): boolean {
    return v.kind === NodeKind.Panel && OVERLAY_CLASSES.some((c) => v.el.classList.contains(c));
  }

  private overlayOpened(v: View): void {
    this.overlayStack = this.overlayStack.filter((o) => o.view !== v);
    // Pop-ups share one layer: the one opened last goes on top, where Escape also finds it.
    if (v.el.classList.contains('popup') && v.el.nextElementSibling) v.el.parentElement?.append(v.el);
    const active = document.activeElement as HTMLElement | null;
    this.overlayStack.push({ view: v, returnTo: active && active !== document.body ? active : null });
    this.markInert();
    const title = v.el.querySelector<HTMLElement>('.title');
    if (title) {
      title.id ||= `title-${v.id}`;
      v.el.setAttribute('aria-labelledby', title.id);
    }
    const first = [...v.el.querySelectorAll<HTMLElement>('button, input, select, textarea, a[href]')].find(
      (e) => !e.classList.contains('mask') && isShown(e) && !(e as HTMLButtonElement).disabled,
    );
    if (first) {
      // After a tap the moved focus needs no ring; a key press brings it back.
      if (this.pointerInput) first.dataset.autofocus = '';
      first.focus({ preventScroll: true });
    }
  }

  private overlayClosed(v: View): void {
    const at = this.overlayStack.findIndex((o) => o.view === v);
    if (at < 0) return;
    const [entry] = this.overlayStack.splice(at, 1);
    if (v.el.classList.contains('start-panel')) this.startClosed = true;
    // The screen behind comes alive again before the focus goes back to it.
    this.markInert();
    const back = entry.returnTo;
    if (v.el.contains(document.activeElement) || document.activeElement === document.body) {
      let target: HTMLElement | null | undefined = back;
      if (!target || !target.isConnected || !isShown(target)) {
        const top = this.overlayStack[this.overlayStack.length - 1];
        target = top?.view.el.querySelector<HTMLElement>('button:not(.mask)');
      }
      if (target && this.pointerInput) target.dataset.autofocus = '';
      target?.focus({ preventScroll: true });
    }
  }

  // The open dialog on top: everything else on the screen is out of reach while it is open.
  private topOverlay(): HTMLElement | null {
    for (let i = this.overlayStack.length - 1; i >= 0; --i) {
      const el = this.overlayStack[i].view.el;
      if (isShown(el)) return el;
    }
    return null;
  }

  // Inert: everything outside the top dialog that is not a covering one and the covering ones
  // open over it (covering dialogs alone leave the page live). Hidden from readers: everything
  // outside a covering dialog on top.
  private markInert(): void {
    const covering: HTMLElement[] = [];
    let base: HTMLElement | null = null;
    for (let i = this.overlayStack.length - 1; i >= 0 && !base; --i) {
      const el = this.overlayStack[i].view.el;
      if (!isShown(el)) continue;
      if (COVERING_OVERLAYS.has(el.dataset.name ?? '')) covering.push(el);
      else base = el;
    }
    this.inert.only(base, ...(base ? covering : []));
    this.unread.only(covering[0] ?? null);
  }

  // Focus that lands behind a covering dialog (a script, an assistive tool) goes back into it.
  private keepFocusInCover(e: FocusEvent): void {
    const top = this.topOverlay();
    if (!top || !COVERING_OVERLAYS.has(top.dataset.name ?? '') || this.host.closest('[inert]')) return;
    const to = e.target as Node | null;
    if (!to || top.contains(to) || !this.host.contains(to)) return;
    focusables(top)[0]?.focus({ preventScroll: true });
  }

  // Escape: the open panel's closing area, which closes it only when the player allows that.
  private closeTopOverlay(): void {
    for (let i = this.overlayStack.length - 1; i >= 0; --i) {
      const v = this.overlayStack[i].view;
      if (!isShown(v.el)) continue;
      const mask = v.el.querySelector<HTMLElement>(':scope > button.mask');
      if (mask) this.send(Number(mask.dataset.node), EventKind.Click);
      return;
    }
  }

  // The tab button of the shown tab panel is the current page (the n-th button for the n-th panel).
  // A newly shown tab starts at its top: the tabs share one scrolling area, whose offset belongs to
  // the tab that was open.
  private markCurrentTab(): void {
    this.tabsDirty = false;
    const panels = [...this.host.querySelectorAll<HTMLElement>('.tab-panel')];
    const buttons = [...this.host.querySelectorAll<HTMLElement>('.tab-button')];
    buttons.forEach((b, i) => {
      const current = panels[i] !== undefined && !panels[i].hidden;
      if (current) b.setAttribute('aria-current', 'page');
      else b.removeAttribute('aria-current');
    });
    const shown = panels.find((p) => !p.hidden) ?? null;
    if (shown && shown !== this.currentPanel && shown.parentElement) shown.parentElement.scrollTop = 0;
    this.currentPanel = shown;

    // A tab unlocked during play is pointed out (and brought into view, should the bar ever be
    // too narrow for all of them).
    const shownButtons = buttons.filter((b) => !b.hidden);
    if (this.shownTabs.size && !this.startClosed) {
      for (const b of shownButtons) {
        if (this.shownTabs.has(b)) continue;
        b.classList.add('new-tab');
        b.addEventListener('animationend', () => b.classList.remove('new-tab'), { once: true });
        b.scrollIntoView({ block: 'nearest', inline: 'nearest' });
      }
    }
    this.shownTabs = new Set(shownButtons);
    const bar = buttons[0]?.parentElement ?? null;
    if (bar !== this.tabBar) {
      if (this.tabBar) this.tabResize.unobserve(this.tabBar);
      this.tabBar = bar;
      if (bar) this.tabResize.observe(bar);
    }
    if (bar) this.layoutTabs(bar);
  }

  // Every unlocked tab stays on screen: as many columns as fit at the bar's --tab-min width, in
  // as few rows as that takes, the rows filled evenly (11 tabs on a phone: two rows of 6 and 5).
  private layoutTabs(bar: HTMLElement): void {
    const count = [...bar.children].filter((b) => b.classList.contains('tab-button') && !(b as HTMLElement).hidden).length;
    const style = getComputedStyle(bar);
    const min = parseFloat(style.getPropertyValue('--tab-min')) || 56;
    const gap = parseFloat(style.columnGap) || 0;
    const room = bar.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const perRow = Math.max(1, Math.floor((room + gap) / (min + gap)));
    const rows = Math.max(1, Math.ceil(count / perRow));
    const columns = String(Math.max(1, Math.ceil(count / rows)));
    if (bar.style.getPropertyValue('--tab-columns') !== columns) bar.style.setProperty('--tab-columns', columns);
    if (bar.dataset.rows !== String(rows)) bar.dataset.rows = String(rows);
  }
}

// Bars and sliders run from 0 to the maximum their style names ("max-86400"), else to 100.
function maxOf(style: string): number {
  const m = /\bmax-(\d+(?:\.\d+)?)\b/.exec(style);
  const max = m ? Number(m[1]) : 100;
  return max > 0 ? max : 100;
}

// A field's caption (the label beside it in its cell), after its row's title: "采集器 目标等级".
function captionOf(cell: HTMLElement): string | null {
  const caption = cell.querySelector<HTMLElement>(':scope > .k-Label')?.textContent?.trim();
  if (!caption) return null;
  const row = cell.parentElement?.querySelector<HTMLElement>(':scope > .row-title')?.textContent?.trim();
  return row ? `${row} ${caption}` : caption;
}

// The text of the first label beside a control in its row.
function rowLabel(el: HTMLElement): string {
  const label = el.parentElement?.querySelector<HTMLElement>(':scope > .k-Label');
  return label?.textContent?.trim() ?? '';
}

// The texts an element shows, in order and apart: its labels, button texts and named images,
// without hidden ones (and without those of inner buttons, or live figures, when asked). Name and
// title labels are marked.
function shownTexts(
  node: Element,
  skipButtons: boolean,
  skipLive = false,
  out: { text: string; title: boolean }[] = [],
) {
  for (const child of node.children) {
    if ((skipButtons && child instanceof HTMLButtonElement) || child.hasAttribute('hidden')) continue;
    if (skipLive && isLiveFigure(child)) continue;
    let text: string | null = null;
    if (child.getAttribute('role') === 'img') text = child.getAttribute('aria-label');
    else if (child.classList.contains('k-Label') || child.classList.contains('k-text')) text = child.textContent;
    else shownTexts(child, skipButtons, skipLive, out);
    const trimmed = text?.trim();
    if (trimmed) {
      out.push({ text: trimmed, title: child.classList.contains('name') || child.classList.contains('row-title') });
    }
  }
  return out;
}

function isLiveFigure(el: Element): boolean {
  return LIVE_FIGURES.some((c) => el.classList.contains(c));
}

// The inline sprite a rich text starts with ("<sprite=0>电力 …" → "0"), or "".
function leadingSprite(text: string): string {
  return /^\s*<sprite=(\d+)>/.exec(text)?.[1] ?? '';
}

// A counter's new figure goes into its text node as it is: replacing the node would make every
// `:has()` rule above it (rows, the tab panel) match its whole subtree again.
function setPlainText(el: HTMLElement, text: string): void {
  const only = el.firstChild;
  if (only instanceof Text && only === el.lastChild && text) only.data = text;
  else el.textContent = text;
}

// The span that holds a control's own text beside its other parts.
function textSpan(): HTMLElement {
  const span = document.createElement('span');
  span.className = 'k-text';
  return span;
}

// Whether the element has a box: from its style alone, so asking forces no layout (opening a
// dialog lays it out once, as the focus moves in, not at each check).
function isShown(el: HTMLElement): boolean {
  return el.checkVisibility();
}

// An icon colour multiplied by a node's tint, as sprites are tinted.
function multiply(hex: string, tint: string): string {
  if (tint === WHITE) return hex;
  const c = parseInt(hex.slice(1), 16);
  const t = parseInt(tint, 16) >>> 0;
  const ch = (shift: number, tshift: number) =>
    Math.round((((c >> shift) & 255) * ((t >>> tshift) & 255)) / 255);
  const alpha = (t & 255) / 255;
  return rgbaText(ch(16, 24), ch(8, 16), ch(0, 8), alpha);
}

function rgbaText(r: number, g: number, b: number, alpha: number): string {
  return `rgba(${r}, ${g}, ${b}, ${alpha.toFixed(3)})`;
}
