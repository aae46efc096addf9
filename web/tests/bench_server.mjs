// idleship-server for the benches: serves a built site (as scripts/play.sh does) on a free
// loopback port with a throwaway database; resolves with its address and a close function.
import { spawn } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export async function startSiteServer(binary, site) {
  const dir = await mkdtemp(join(tmpdir(), 'idleship-bench-'));
  const child = spawn(binary, ['serve', '--host', '127.0.0.1', '--port', '0', '--web-root', site,
    '--sqlite', join(dir, 'bench.db'), '--access-log', 'off'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((ok, fail) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = /listening on (http:\/\/[^\s]+)/.exec(out);
      if (m) ok(m[1].endsWith('/') ? m[1] : `${m[1]}/`);
    });
    child.on('exit', (code) => fail(new Error(`idleship-server exited (${code}): ${out}`)));
  });
  return { url, close: async () => { child.kill(); await rm(dir, { recursive: true, force: true }); } };
}
