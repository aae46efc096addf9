// The page's side of the platform services (web/web_platform.cpp calls these by name).
import type { GameModule } from './game-module';
import { Overlays } from './overlays';

export interface Host {
  nowMs(): number;
  timezoneOffsetMinutes(): number;
  fileRead(path: string): string | null;
  fileWrite(path: string, content: string): WriteResult;
  fileSwap(path: string, backup: string, content: string, expected: string): WriteResult;
  fileList(dir: string): string;
  fileExists(path: string): boolean;
  fileRename(from: string, to: string): boolean;
  fileRemove(path: string): boolean;
  fileLocation(): string;
  clipboardSet(text: string): void;
  clipboardGet(): string;
  httpSend(id: number, method: string, url: string, body: string): void;
  videoInit(appId: string, appKey: string): void;
  videoLoad(placement: string): void;
  videoShow(placement: string): void;
  deviceId(): string;
  keepAwake(on: boolean): void;
  quit(): void;
  devLog(line: string): void;
  random(): number;
}

// Video events, in the order of platform::VideoEvent.
export enum VideoEvent {
  LoadSucceeded = 0,
  LoadFailed = 1,
  VideoStarted = 2,
  VideoEnded = 3,
  PlayFailed = 4,
  Clicked = 5,
  RewardGranted = 6,
  Closed = 7,
}

// The outcomes of a write, in the order of platform::WriteResult.
export enum WriteResult {
  Done = 0,
  Changed = 1,
  Full = 2,
  Failed = 3,
}

function isQuotaError(e: unknown): boolean {
  return (
    e instanceof DOMException &&
    (e.name === 'QuotaExceededError' || e.name === 'NS_ERROR_DOM_QUOTA_REACHED' || e.code === 22)
  );
}

const FILE_PREFIX = 'idleship:file:';
const DEVICE_KEY = 'idleship:device-id';
const HTTP_TIMEOUT_MS = 15000;

export interface HostOptions {
  storage: Storage;
  overlays: Overlays;
  module: () => GameModule;
  // Seconds a stand-in video runs.
  videoSeconds: number;
  // Called when the player quits: the page stops its frame loop.
  onQuit: () => void;
}

interface WakeLockSentinelLike {
  released: boolean;
  release(): Promise<void>;
}

export class PageHost implements Host {
  // The latest lines of the developer log, for diagnostics (never shown to the player).
  readonly devLines: string[] = [];
  // Whether the developer log also goes to the console (`?devlog` in the page's address, or set
  // here at run time): the rate refresh logs a line at every tick, and a console line costs the
  // frame ~30 µs with DevTools attached.
  devConsole = new URLSearchParams(location.search).has('devlog');
  private clipboardText = '';
  private capturing = false;
  private captured: string | null = null;
  private wantAwake = false;
  private wakeLock: WakeLockSentinelLike | null = null;
  private offsetMinute = NaN; // the minute of `offset`, the local time's offset from UTC
  private offset = 0;
  private videoIds = { appId: '', appKey: '' };

  constructor(private readonly opt: HostOptions) {
    document.addEventListener('copy', () => {
      const selected = document.getSelection()?.toString();
      if (selected) this.clipboardText = selected;
    });
    document.addEventListener('paste', (e) => {
      const text = e.clipboardData?.getData('text/plain');
      if (text) this.clipboardText = text;
    });
    // The browser drops the wake lock whenever the page is hidden: take it again on return.
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'visible') {
        if (this.wantAwake) void this.acquireWakeLock();
        void this.refreshClipboard();
      }
    });
  }

  nowMs(): number {
    return Date.now();
  }

  // Asked of the time-zone rules once a minute (the game asks for the local time often, and each
  // asking costs ~20 µs): zones change their offset only at whole minutes.
  timezoneOffsetMinutes(): number {
    const now = Date.now();
    const minute = Math.floor(now / 60_000);
    if (minute !== this.offsetMinute) {
      this.offsetMinute = minute;
      this.offset = new Date(now).getTimezoneOffset();
    }
    return this.offset;
  }

  fileRead(path: string): string | null {
    try {
      return this.opt.storage.getItem(FILE_PREFIX + path);
    } catch (e) {
      this.devLog(`storage read failed: ${path}: ${String(e)}`);
      return null;
    }
  }

  fileWrite(path: string, content: string): WriteResult {
    try {
      this.opt.storage.setItem(FILE_PREFIX + path, content);
      return WriteResult.Done;
    } catch (e) {
      // Quota exceeded or storage disabled: this write fails, the stored file stays as it was.
      this.devLog(`storage write failed: ${path}: ${String(e)}`);
      return isQuotaError(e) ? WriteResult.Full : WriteResult.Failed;
    }
  }

  // The save's common path in one call: when path holds exactly `expected`, it becomes the backup
  // and `content` replaces it. Changed (nothing written) when path holds anything else.
  fileSwap(path: string, backup: string, content: string, expected: string): WriteResult {
    if (this.fileRead(path) !== expected) return WriteResult.Changed;
    const kept = this.fileWrite(backup, expected);
    return kept === WriteResult.Done ? this.fileWrite(path, content) : kept;
  }

  // The names of the files directly in a directory, sorted, one per line.
  fileList(dir: string): string {
    const prefix = `${FILE_PREFIX}${dir}/`;
    const names: string[] = [];
    try {
      for (let i = 0; i < this.opt.storage.length; ++i) {
        const key = this.opt.storage.key(i);
        if (key?.startsWith(prefix) && !key.includes('/', prefix.length)) names.push(key.slice(prefix.length));
      }
    } catch (e) {
      this.devLog(`storage list failed: ${dir}: ${String(e)}`);
    }
    return names.sort().join('\n');
  }

  fileExists(path: string): boolean {
    return this.fileRead(path) !== null;
  }

  // Moves a file without replacing one: false when the target exists or the source is missing.
  fileRename(from: string, to: string): boolean {
    const content = this.fileRead(from);
    if (content === null || this.fileExists(to)) return false;
    if (this.fileWrite(to, content) !== WriteResult.Done) return false;
    return this.fileRemove(from);
  }

  fileRemove(path: string): boolean {
    try {
      this.opt.storage.removeItem(FILE_PREFIX + path);
      return true;
    } catch (e) {
      this.devLog(`storage remove failed: ${path}: ${String(e)}`);
      return false;
    }
  }

  fileLocation(): string {
    return `localStorage (${location.origin})`;
  }

  clipboardSet(text: string): void {
    this.clipboardText = text;
    if (this.capturing) {
      this.captured = text;
      return;
    }
    const refuse = (why: string) => {
      this.devLog(`clipboard write refused: ${why}`);
      this.opt.overlays.showCopyFallback(text);
    };
    if (!navigator.clipboard?.writeText) {
      refuse('no Clipboard API');
      return;
    }
    navigator.clipboard.writeText(text).catch((e: unknown) => refuse(String(e)));
  }

  // Runs fn with clipboard writes kept here instead; returns the last text written, or null.
  captureClipboard(fn: () => void): string | null {
    this.capturing = true;
    this.captured = null;
    try {
      fn();
    } finally {
      this.capturing = false;
    }
    const text = this.captured;
    // The game says the text was copied: copy it too where the browser allows, silently.
    if (text !== null) navigator.clipboard?.writeText(text).catch(() => undefined);
    return text;
  }

  clipboardGet(): string {
    void this.refreshClipboard();
    return this.clipboardText;
  }

  // Reads the system clipboard when the browser already allows it (never prompts).
  private async refreshClipboard(): Promise<void> {
    try {
      const state = await navigator.permissions?.query({ name: 'clipboard-read' as PermissionName });
      if (state?.state !== 'granted' || !navigator.clipboard?.readText) return;
      this.clipboardText = await navigator.clipboard.readText();
    } catch {
      // Not offered by this browser: keep the text seen last.
    }
  }

  httpSend(id: number, method: string, url: string, body: string): void {
    const controller = new AbortController();
    const timer = setTimeout(() => controller.abort(), HTTP_TIMEOUT_MS);
    const init: RequestInit = { method, signal: controller.signal, cache: 'no-store' };
    if (method === 'POST') {
      init.body = body;
      init.headers = { 'Content-Type': 'application/x-www-form-urlencoded' };
    }
    this.devLog(`http ${method} ${url}`);
    fetch(url, init)
      .then(async (res) => this.opt.module().httpDone(id, res.status, await res.text(), ''))
      .catch((e: unknown) => this.opt.module().httpDone(id, 0, '', String(e)))
      .finally(() => clearTimeout(timer));
  }

  videoInit(appId: string, appKey: string): void {
    this.videoIds = { appId, appKey };
    this.devLog(`video init ${appId}`);
  }

  videoLoad(placement: string): void {
    setTimeout(() => this.opt.module().videoEvent(VideoEvent.LoadSucceeded, placement, ''), 300);
  }

  videoShow(placement: string): void {
    const raise = (e: VideoEvent) => this.opt.module().videoEvent(e, placement, '');
    this.opt.overlays.showVideo({
      placement,
      appId: this.videoIds.appId,
      seconds: this.opt.videoSeconds,
      onStart: () => raise(VideoEvent.VideoStarted),
      onClick: () => raise(VideoEvent.Clicked),
      onComplete: () => {
        raise(VideoEvent.RewardGranted);
        raise(VideoEvent.VideoEnded);
      },
      onClose: () => {
        raise(VideoEvent.Closed);
        this.videoLoad(placement);  // the service loads the next video by itself
      },
    });
  }

  deviceId(): string {
    let id: string | null = null;
    try {
      id = this.opt.storage.getItem(DEVICE_KEY);
    } catch {
      // Storage disabled: a new identifier for this session only.
    }
    if (id && /^[0-9a-f]{32}$/.test(id)) return id;
    const bytes = crypto.getRandomValues(new Uint8Array(16));
    id = [...bytes].map((b) => b.toString(16).padStart(2, '0')).join('');
    try {
      this.opt.storage.setItem(DEVICE_KEY, id);
    } catch (e) {
      this.devLog(`device id not stored: ${String(e)}`);
    }
    return id;
  }

  keepAwake(on: boolean): void {
    this.wantAwake = on;
    if (on) {
      void this.acquireWakeLock();
    } else if (this.wakeLock) {
      const lock = this.wakeLock;
      this.wakeLock = null;
      void lock.release().catch(() => undefined);
    }
  }

  get awake(): boolean {
    return this.wakeLock !== null && !this.wakeLock.released;
  }

  private async acquireWakeLock(): Promise<void> {
    const wl = (navigator as Navigator & { wakeLock?: { request(t: 'screen'): Promise<WakeLockSentinelLike> } }).wakeLock;
    if (!wl || (this.wakeLock && !this.wakeLock.released)) return;
    try {
      const lock = await wl.request('screen');
      if (!this.wantAwake) {
        void lock.release();
        return;
      }
      this.wakeLock = lock;
    } catch (e) {
      this.devLog(`wake lock refused: ${String(e)}`);
    }
  }

  quit(): void {
    this.keepAwake(false);
    this.opt.onQuit();
    this.opt.overlays.showClosed();
  }

  devLog(line: string): void {
    if (this.devLines.length >= 500) this.devLines.splice(0, 250);
    this.devLines.push(line);
    if (this.devConsole) console.debug(`[dev] ${line}`);
  }

  random(): number {
    return Math.random();
  }
}
