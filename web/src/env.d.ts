/// <reference types="vite/client" />

declare const __APP_VERSION__: string;

declare module 'virtual:icons' {
  // Sprite key -> [icon name, tint].
  export const sprites: Record<string, [string, string]>;
  // Control name or style class -> icon name.
  export const controls: Record<string, string>;
  // <sprite=n> of rich text -> icon name.
  export const inlineSprites: Record<string, string>;
  // Icon name -> SVG body.
  export const bodies: Record<string, string>;
  export const viewBox: string;
}

declare module '@module/idleship.js' {
  import type { GameModule } from './game-module';
  const create: (options?: { locateFile?: (path: string) => string }) => Promise<GameModule>;
  export default create;
}
