// Builds the site: the renderer, the wasm module from the CMake build (IDLESHIP_MODULE_DIR), only
// the icons the game uses, the web manifest, a service worker that precaches every file, and
// brotli and gzip copies of each file (X.br, X.gz) for servers to send as they are.
import { createHash } from 'node:crypto';
import { existsSync, readFileSync, readdirSync } from 'node:fs';
import { readFile, writeFile } from 'node:fs/promises';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { brotliCompress, constants as zlib, gzip } from 'node:zlib';
import { defineConfig, type Plugin } from 'vite';

const here = dirname(fileURLToPath(import.meta.url));
const moduleDir = resolve(process.env.IDLESHIP_MODULE_DIR ?? join(here, '../build/wasm/web/module'));
const appVersion = process.env.IDLESHIP_APP_VERSION ?? '1.52';

interface IconSet {
  icons: Record<string, { body: string; width?: number; height?: number }>;
  aliases?: Record<string, { parent: string }>;
  width?: number;
  height?: number;
}

interface IconMap {
  sprites: Record<string, [string, string]>;
  controls: Record<string, string>;
  inlineSprites: Record<string, string>;
  app: string;
}

function loadIcons() {
  const set = JSON.parse(
    readFileSync(join(here, 'node_modules/@iconify-json/game-icons/icons.json'), 'utf8'),
  ) as IconSet;
  const map = JSON.parse(readFileSync(join(here, 'src/icon-map.json'), 'utf8')) as IconMap;
  const bodyOf = (name: string): string => {
    const icon = set.icons[name] ?? set.icons[set.aliases?.[name]?.parent ?? ''];
    if (!icon) throw new Error(`icon-map.json: no icon "${name}" in game-icons`);
    return icon.body;
  };
  const used = new Set<string>([
    ...Object.values(map.sprites).map(([name]) => name),
    ...Object.values(map.controls),
    ...Object.values(map.inlineSprites),
    map.app,
  ]);
  const bodies: Record<string, string> = {};
  for (const name of [...used].sort()) bodies[name] = bodyOf(name);
  return { map, bodies, size: set.width ?? 512 };
}

// `virtual:icons`: the sprite table and the bodies of the icons it names, nothing else.
function iconsPlugin(): Plugin {
  const id = 'virtual:icons';
  return {
    name: 'idleship-icons',
    resolveId: (source) => (source === id ? '\0' + id : null),
    load(source) {
      if (source !== '\0' + id) return null;
      const { map, bodies, size } = loadIcons();
      return `export const sprites = ${JSON.stringify(map.sprites)};
export const controls = ${JSON.stringify(map.controls)};
export const inlineSprites = ${JSON.stringify(map.inlineSprites)};
export const bodies = ${JSON.stringify(bodies)};
export const viewBox = ${JSON.stringify(`0 0 ${size} ${size}`)};`;
    },
  };
}

function listFiles(dir: string, prefix = ''): string[] {
  if (!existsSync(dir)) return [];
  return readdirSync(dir, { withFileTypes: true }).flatMap((e) =>
    e.isDirectory() ? listFiles(join(dir, e.name), `${prefix}${e.name}/`) : [`${prefix}${e.name}`],
  );
}

// The app icon, the manifest and the service worker with the list of every built file.
function offlinePlugin(): Plugin {
  return {
    name: 'idleship-offline',
    apply: 'build',
    generateBundle(_options, bundle) {
      const { map, bodies, size } = loadIcons();
      const icon = `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${size} ${size}"><rect width="${size}" height="${size}" rx="${size / 6}" fill="#142038"/><g fill="#7fc4ff" transform="translate(${size * 0.12} ${size * 0.12}) scale(0.76)">${bodies[map.app]}</g></svg>`;
      this.emitFile({ type: 'asset', fileName: 'app-icon.svg', source: icon });
      const manifest = {
        name: 'Idleship · 星舰计划',
        short_name: '星舰计划',
        lang: 'zh-CN',
        start_url: './',
        scope: './',
        display: 'standalone',
        orientation: 'portrait',
        background_color: '#0d1320',
        theme_color: '#0d1320',
        icons: [{ src: 'app-icon.svg', sizes: 'any', type: 'image/svg+xml', purpose: 'any' }],
      };
      this.emitFile({
        type: 'asset',
        fileName: 'manifest.webmanifest',
        source: JSON.stringify(manifest, null, 2),
      });
      const files = new Set<string>(['./', 'app-icon.svg', 'manifest.webmanifest']);
      for (const name of Object.keys(bundle)) files.add(name);
      for (const name of listFiles(join(here, 'public'))) files.add(name);
      const list = [...files].sort();
      const version = createHash('sha256')
        .update(appVersion)
        .update(list.join('\n'))
        .update(
          Object.values(bundle)
            .map((o) => (o.type === 'chunk' ? o.code : String(o.source.length)))
            .join(''),
        )
        .digest('hex')
        .slice(0, 12);
      const worker = readFileSync(join(here, 'src/sw-template.js'), 'utf8')
        .replace('__VERSION__', JSON.stringify(version))
        .replace('__FILES__', JSON.stringify(list));
      this.emitFile({ type: 'asset', fileName: 'sw.js', source: worker });
    },
  };
}

// The page asks for the wasm module only once its script has run; a preload fetches it beside the
// script instead (matching the module's own fetch: CORS mode, same-origin credentials), so that a
// first visit does not wait for the two one after the other.
function preloadWasmPlugin(): Plugin {
  return {
    name: 'idleship-preload-wasm',
    apply: 'build',
    transformIndexHtml: {
      order: 'post',
      handler(_html, ctx) {
        const wasm = Object.keys(ctx.bundle ?? {}).filter((f) => f.endsWith('.wasm'));
        if (wasm.length !== 1) throw new Error(`expected one wasm module in the bundle, got ${wasm.length}`);
        return [
          {
            tag: 'link',
            attrs: { rel: 'preload', href: `./${wasm[0]}`, as: 'fetch', crossorigin: '' },
            injectTo: 'head',
          },
        ];
      },
    },
  };
}

const brotli = promisify(brotliCompress);
const gzipped = promisify(gzip);
const COMPRESSED = /\.(br|gz)$/;

// Every file of the site gets X.br and X.gz beside it, at the strongest settings: compressed once
// here, a server sends them without work per request. A copy no smaller than the file is left out
// (the file is sent as it is).
function precompressPlugin(): Plugin {
  let outDir = '';
  return {
    name: 'idleship-precompress',
    apply: 'build',
    configResolved(config) {
      outDir = resolve(config.root, config.build.outDir);
    },
    async closeBundle() {
      const files = listFiles(outDir).filter((f) => !COMPRESSED.test(f));
      await Promise.all(
        files.map(async (f) => {
          const path = join(outDir, f);
          const body = await readFile(path);
          const copies: [string, Buffer][] = [
            [
              '.br',
              await brotli(body, {
                params: {
                  [zlib.BROTLI_PARAM_QUALITY]: zlib.BROTLI_MAX_QUALITY,
                  [zlib.BROTLI_PARAM_SIZE_HINT]: body.length,
                },
              }),
            ],
            ['.gz', await gzipped(body, { level: zlib.Z_BEST_COMPRESSION })],
          ];
          for (const [suffix, packed] of copies) {
            if (packed.length < body.length) await writeFile(path + suffix, packed);
          }
        }),
      );
    },
  };
}

export default defineConfig({
  base: './',
  resolve: { alias: { '@module': moduleDir } },
  define: { __APP_VERSION__: JSON.stringify(appVersion) },
  plugins: [iconsPlugin(), preloadWasmPlugin(), offlinePlugin(), precompressPlugin()],
  server: { fs: { allow: [here, moduleDir] } },
  build: {
    target: 'es2022',
    assetsInlineLimit: 0,
    reportCompressedSize: false,
    chunkSizeWarningLimit: 1024,
  },
});
