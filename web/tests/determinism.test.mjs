// One long script run by the native build and by the wasm build under node: the same inputs must
// give byte-identical output, the save text included (IEEE doubles, no contraction, same order).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(import.meta.url);
const script = join(here, 'determinism.script');
const native = resolve(process.env.IDLESHIP_NATIVE ?? join(here, '../../build/native-release/native/idleship'));
const wasm = resolve(process.env.IDLESHIP_WASM_BUILD ?? join(here, '../../build/wasm'), 'web/idleship_node.cjs');

test('native and wasm builds give the same bytes for a long run', { skip: !existsSync(native) && `no native build at ${native}` }, async () => {
  const expected = execFileSync(native, ['run', script], { encoding: 'utf8', maxBuffer: 1 << 28 });
  const m = await require(wasm)();
  const actual = m.runScript(readFileSync(script, 'utf8'));
  const lines = expected.trim().split('\n');
  assert.ok(lines.length >= 6, 'the run printed its queries');
  assert.ok(!/"error"/.test(expected), `the script runs cleanly:\n${lines.filter((l) => l.includes('error')).join('\n')}`);
  assert.match(lines[lines.length - 1], /Check[0-9a-f]{32}"$/, 'the run ends with the save text');
  assert.equal(actual, expected);
});
