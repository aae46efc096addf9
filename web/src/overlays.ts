// Panels the page itself shows over the game: the copy-by-hand fallback, the stand-in video and
// the closing screen.
import { keepTabInside, MarkOutside } from './modal';

export interface VideoShow {
  placement: string;
  appId: string;
  seconds: number;
  onStart(): void;
  onClick(): void;
  onComplete(): void;
  onClose(): void;
}

function el<K extends keyof HTMLElementTagNameMap>(
  tag: K,
  cls: string,
  text = '',
): HTMLElementTagNameMap[K] {
  const e = document.createElement(tag);
  if (cls) e.className = cls;
  if (text) e.textContent = text;
  return e;
}

export class Overlays {
  private readonly inert: MarkOutside;
  private readonly open: HTMLElement[] = [];

  constructor(private readonly root: HTMLElement) {
    this.inert = new MarkOutside(root);
    document.addEventListener('keydown', (e) => {
      const top = this.open[this.open.length - 1];
      if (top) keepTabInside(e, top);
    });
  }

  // A modal dialog over everything (the game behind it inert); returns its box and a close
  // function that restores focus.
  private dialog(label: string, cls: string): { box: HTMLElement; close: () => void } {
    const previous = document.activeElement as HTMLElement | null;
    const layer = el('div', `host-overlay ${cls}`);
    layer.setAttribute('role', 'dialog');
    layer.setAttribute('aria-modal', 'true');
    layer.setAttribute('aria-label', label);
    const box = el('div', 'host-box');
    layer.append(box);
    this.root.append(layer);
    this.open.push(layer);
    this.inert.only(layer);
    const close = () => {
      layer.remove();
      this.open.splice(this.open.indexOf(layer), 1);
      this.inert.only(this.open[this.open.length - 1] ?? null);
      previous?.focus?.();
    };
    return { box, close };
  }

  // Moves focus into a dialog; on a phone the ring waits for a key press.
  private focus(e: HTMLElement): void {
    if (matchMedia('(pointer: coarse)').matches) e.dataset.autofocus = '';
    e.focus();
  }

  showCopyFallback(text: string): void {
    const { box, close } = this.dialog('手动复制', 'copy-fallback');
    box.append(el('h2', 'host-title', '无法写入剪贴板'));
    box.append(el('p', 'host-note', '浏览器拒绝了复制，请长按或全选下面的文本后手动复制。'));
    const area = el('textarea', 'host-text');
    area.readOnly = true;
    area.value = text;
    area.setAttribute('aria-label', '要复制的文本');
    const done = el('button', 'host-button', '关闭');
    done.type = 'button';
    done.addEventListener('click', close);
    box.addEventListener('keydown', (e) => {
      if (e.key === 'Escape') {
        e.stopPropagation();
        close();
      }
    });
    box.append(area, done);
    this.focus(area);
    area.select();
  }

  showVideo(v: VideoShow): void {
    const { box, close } = this.dialog('广告视频', 'video');
    box.append(el('h2', 'host-title', '广告播放中'));
    const count = el('p', 'video-count');
    count.setAttribute('aria-live', 'polite');
    const info = el('p', 'host-note', `演示广告 · ${v.appId || '未配置应用'} · ${v.placement}`);
    const learn = el('button', 'host-button secondary', '了解详情');
    learn.type = 'button';
    learn.addEventListener('click', () => v.onClick());
    const shut = el('button', 'host-button', '跳过');
    shut.type = 'button';
    let left = Math.max(0, Math.round(v.seconds));
    let finished = false;
    const finish = () => {
      finished = true;
      count.textContent = '奖励已发放';
      shut.textContent = '关闭';
      v.onComplete();
    };
    const tick = () => {
      if (left <= 0) {
        clearInterval(timer);
        if (!finished) finish();
        return;
      }
      count.textContent = `${left} 秒后获得奖励`;
      left -= 1;
    };
    const timer = setInterval(tick, 1000);
    shut.addEventListener('click', () => {
      clearInterval(timer);
      close();
      v.onClose();
    });
    box.append(count, info, learn, shut);
    v.onStart();
    tick();
    this.focus(shut);
  }

  showClosed(): void {
    const { box } = this.dialog('游戏已退出', 'closed');
    box.append(el('h2', 'host-title', '游戏已退出'));
    box.append(el('p', 'host-note', '进度已保存在本机。可以关闭这个页面了。'));
    const again = el('button', 'host-button', '重新进入');
    again.type = 'button';
    again.addEventListener('click', () => location.reload());
    box.append(again);
    this.focus(again);
  }
}

// Offers text as a download.
export function downloadText(fileName: string, text: string): void {
  const url = URL.createObjectURL(new Blob([text], { type: 'text/plain;charset=utf-8' }));
  const a = document.createElement('a');
  a.href = url;
  a.download = fileName;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}

// "idleship-save-2026-01-31.txt" for the local date.
export function exportFileName(now = new Date()): string {
  const p = (n: number) => String(n).padStart(2, '0');
  return `idleship-save-${now.getFullYear()}-${p(now.getMonth() + 1)}-${p(now.getDate())}.txt`;
}
