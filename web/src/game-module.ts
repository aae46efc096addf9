// The embind API of the wasm module (web/bindings.cpp).
import type { Host } from './host';

export enum EventKind {
  Click = 0,
  ValueChanged = 1,
  EndEdit = 2,
  PointerDown = 3,
  PointerUp = 4,
  PointerExit = 5,
}

export enum NodeKind {
  Container = 0,
  Panel = 1,
  Label = 2,
  Image = 3,
  Button = 4,
  Toggle = 5,
  Dropdown = 6,
  InputField = 7,
  ProgressBar = 8,
  Slider = 9,
  ScrollView = 10,
}

export interface GameModule {
  start(host: Host): void;
  frame(seconds: number): void;
  dispatch(node: number, kind: EventKind, value: number, text: string): boolean;
  drain(): string;
  visibilityChanged(hidden: boolean): void;
  // Work a frame left for after the paint (an auto-save's write): whether any waits, and run it.
  hasDeferred(): boolean;
  runDeferred(): number;
  httpDone(id: number, status: number, body: string, error: string): void;
  videoEvent(kind: number, placement: string, message: string): void;
  spriteLabel(key: string): string;
  // Runs the production step on a scratch record and drops it (code warm-up; nothing changes).
  warmUp(steps: number): void;
  // Chart series (charts.ts): the samples oldest first or null for an unknown name, the legend,
  // and the number of samples taken so far.
  chartSeries(name: string): Float32Array | null;
  chartLabel(name: string): string;
  chartTaken(): number;
}
