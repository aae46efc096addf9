// The real idleship-server for the browser suites: the built site and the scripts from one
// loopback origin, with a throwaway SQLite file.
//
// Needs a native build of idleship-server (IDLESHIP_SERVER, else build/native-debug or
// build/native-release).
import assert from 'node:assert/strict';
import { execFile, spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { phoneSuite, shown, site, startNewGame, tap, text } from './phone.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const serverBinary = [
  process.env.IDLESHIP_SERVER,
  join(here, '../../build/native-debug/server/idleship-server'),
  join(here, '../../build/native-release/server/idleship-server'),
].find((p) => p && existsSync(p));
const run = promisify(execFile);

// Why a suite against the service is skipped: no server build (in CI that is a failure instead).
export const skipService = !serverBinary && !process.env.CI && 'no idleship-server build (IDLESHIP_SERVER)';

// idleship-server on a free loopback port with a fresh database; resolves once it listens.
export async function startService(dir) {
  const sqlite = join(dir, 'idleship.db');
  const child = spawn(
    resolve(serverBinary),
    ['serve', '--host', '127.0.0.1', '--port', '0', '--web-root', site, '--sqlite', sqlite, '--access-log', 'off'],
    { stdio: ['ignore', 'pipe', 'pipe'] },
  );
  let stderr = '';
  child.stderr.on('data', (d) => (stderr += d));
  const url = await new Promise((ok, fail) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = /listening on (http:\/\/127\.0\.0\.1:\d+\/)/.exec(out);
      if (m) ok(m[1]);
    });
    child.on('exit', (code) => fail(new Error(`idleship-server exited with ${code}: ${stderr}`)));
  });
  const exited = new Promise((ok) => child.on('exit', (code, signal) => ok({ code, signal })));
  return {
    url,
    // The operator's command on the same database, while the service runs.
    admin: async (...args) => (await run(serverBinary, ['admin', '--sqlite', sqlite, ...args])).stdout.trim(),
    close: async () => {
      child.kill('SIGTERM');
      const { code } = await exited;
      assert.equal(code, 0, `idleship-server stopped cleanly (stderr: ${stderr})`);
    },
  };
}

// A browser suite against the service (phoneSuite's), on a database in a temporary folder named
// from `prefix` that goes when the service stops.
export function serviceSuite(prefix) {
  return phoneSuite(
    async () => {
      const dir = await mkdtemp(join(tmpdir(), prefix));
      try {
        const service = await startService(dir);
        return {
          ...service,
          close: async () => {
            try {
              await service.close();
            } finally {
              await rm(dir, { recursive: true, force: true });
            }
          },
        };
      } catch (e) {
        await rm(dir, { recursive: true, force: true });
        throw e;
      }
    },
    { skip: skipService },
  );
}

// A new game past its first story, on the main ship's account page.
export async function openAccountPage(page, url) {
  await startNewGame(page, url);
  await tap(page, 'SkipButton');
  await page.locator(shown('StoryPanel')).waitFor({ state: 'hidden' });
  await tap(page, 'MenuSelectButton0');
  await tap(page, 'MainShipButton2');
  await page.locator(shown('LoginButton')).waitFor();
}

// Logs in on the account page under `name`; returns the device the page registered.
export async function logIn(page, name) {
  await page.getByRole('textbox', { name: '用户名' }).fill(name);
  await tap(page, 'LoginButton');
  await page.locator(shown('LogoutButton')).waitFor();
  return (await text(page, 'IDTxt')).split('\n').pop();
}
