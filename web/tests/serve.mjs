// A small static server for the built site: the right types, the cache headers a deployment
// would send, the build's brotli or gzip copy (X.br, X.gz) where the browser takes it, loopback
// only. `node serve.mjs DIR [PORT]` serves until stopped; tests import it and read `sent`, one
// entry per reply.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.txt': 'text/plain; charset=utf-8',
};

// Hashed build outputs (assets/NAME-HASH.EXT) never change; everything else is revalidated. The
// same rule as idleship-server's.
function cacheControl(path) {
  return /\/assets\/[^/]+-[A-Za-z0-9_-]{8}\.[A-Za-z0-9]+$/.test(path)
    ? 'public, max-age=31536000, immutable'
    : 'no-cache';
}

// In order of preference, as idleship-server picks them.
const ENCODINGS = [
  ['br', '.br'],
  ['gzip', '.gz'],
];

// The codings an Accept-Encoding header allows (named or by "*", with a q-value above 0).
function accepted(header = '') {
  const q = new Map();
  for (const item of header.split(',')) {
    const [name, ...params] = item.trim().toLowerCase().split(';');
    if (!name) continue;
    const qv = params.map((p) => /^\s*q=([\d.]+)\s*$/.exec(p)).find(Boolean);
    q.set(name.trim(), qv ? Number(qv[1]) : 1);
  }
  return (coding) => (q.get(coding) ?? q.get('*') ?? 0) > 0;
}

export async function serve(root, port = 0) {
  const base = resolve(root);
  const sent = [];
  const server = createServer(async (req, res) => {
    // What this reply puts on the wire, headers included (requests on a connection come in turn).
    const wireStart = req.socket.bytesWritten;
    try {
      const url = new URL(req.url ?? '/', 'http://localhost');
      let path = normalize(join(base, decodeURIComponent(url.pathname)));
      if (!path.startsWith(base)) {
        res.writeHead(403).end();
        return;
      }
      if ((await stat(path).catch(() => null))?.isDirectory()) path = join(path, 'index.html');
      const takes = accepted(req.headers['accept-encoding']);
      let body = null;
      let encoding = '';
      for (const [coding, suffix] of ENCODINGS) {
        if (!takes(coding)) continue;
        body = await readFile(path + suffix).catch(() => null);
        if (body) {
          encoding = coding;
          break;
        }
      }
      body ??= await readFile(path);
      res.writeHead(200, {
        'Content-Type': TYPES[extname(path)] ?? 'application/octet-stream',
        'Cache-Control': cacheControl(path),
        'X-Content-Type-Options': 'nosniff',
        Vary: 'Accept-Encoding',
        ...(encoding && { 'Content-Encoding': encoding }),
      });
      res.on('finish', () => sent.push({ path: url.pathname, encoding, wire: req.socket.bytesWritten - wireStart }));
      res.end(req.method === 'HEAD' ? undefined : body);
    } catch {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
    }
  });
  await new Promise((ok) => server.listen(port, '127.0.0.1', ok));
  const address = server.address();
  return {
    url: `http://127.0.0.1:${address.port}/`,
    close: () => new Promise((ok) => server.close(ok)),
    sent,
    // Stops answering, as if the network were gone (the page must then run from its cache).
    server,
  };
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const s = await serve(process.argv[2] ?? '.', Number(process.argv[3] ?? 8080));
  console.log(`serving ${process.argv[2] ?? '.'} on ${s.url}`);
}
