// What the browser suites share: the phone profile, Chromium, pages that collect their errors,
// and the steps a player takes (tap a named control, read a text, walk a tutorial).
import { mkdir } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before } from 'node:test';
import { chromium, devices } from 'playwright-core';
import { serve } from './serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(import.meta.url);
export const buildDir = resolve(process.env.IDLESHIP_WASM_BUILD ?? join(here, '../../build/wasm'));
export const site = join(buildDir, 'site');
export const artifacts = resolve(process.env.IDLESHIP_ARTIFACTS ?? join(buildDir, 'artifacts'));

export const PHONE = {
  viewport: { width: 390, height: 844 },
  deviceScaleFactor: 2,
  isMobile: true,
  hasTouch: true,
  locale: 'zh-CN',
  timezoneId: 'Asia/Shanghai',
  userAgent: devices['Pixel 7']?.userAgent,
};

export async function launchBrowser() {
  await mkdir(artifacts, { recursive: true });
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium', args });
}

// The built site on a local static server.
export const servedSite = () => serve(site);
// The running server IDLESHIP_URL names (scripts/play.sh serves on 127.0.0.1:8080), else the
// built site on a local static server.
export const runningOrServedSite = () =>
  process.env.IDLESHIP_URL ? { url: process.env.IDLESHIP_URL, close: async () => {} } : servedSite();

// A suite's server and Chromium: `open` starts the server before the suite's tests, and both are
// stopped after them (none started when `skip`). `server` and `browser` are set once tests run.
export function phoneSuite(open = runningOrServedSite, { skip = false } = {}) {
  const suite = { server: null, browser: null };
  before(async () => {
    if (skip) return;
    suite.server = await open();
    suite.browser = await launchBrowser();
  });
  after(async () => {
    await suite.browser?.close();
    await suite.server?.close();
  });
  return suite;
}

// Runs a script on a fresh game in the node build of the script runner; returns what it printed.
export async function runGameScript(script) {
  const create = require(join(buildDir, 'web/idleship_node.cjs'));
  return (await create()).runScript(script);
}

// The JSON value on the last line a script printed: the save text of its closing `savetext`.
export function lastPrinted(out) {
  return JSON.parse(out.trim().split('\n').pop());
}

export function measure(name, value, unit) {
  console.log(`measure: ${name} = ${typeof value === 'number' ? value.toFixed(2) : value} ${unit}`);
}

// A page with its console and error log; the tests end with the log empty.
export async function openPhonePage(browser, context = null) {
  const ctx = context ?? (await browser.newContext({ ...PHONE, acceptDownloads: true }));
  const page = await ctx.newPage();
  const errors = [];
  page.on('console', (m) => {
    if (m.type() === 'error' || m.type() === 'warning') errors.push(`${m.type()}: ${m.text()}`);
  });
  page.on('pageerror', (e) => errors.push(`pageerror: ${e.message}`));
  return { ctx, page, errors };
}

// The integers from `from` to `to`, both included (game scripts set stock rows by index).
export const range = (from, to) => Array.from({ length: to - from + 1 }, (_, i) => from + i);

export const node = (name) => `[data-name="${name}"]`;
export const shown = (name) => `${node(name)}:visible`;

export async function tap(page, name) {
  await page.locator(shown(name)).first().tap();
}

export async function text(page, name) {
  return (await page.locator(shown(name)).first().textContent())?.trim() ?? '';
}

// The number a stock counter shows (plain digits; the first number style).
export async function stock(page, item) {
  const t = await page.locator(`${shown(item)} ${node('数量')}`).first().textContent();
  return Number(t?.trim());
}

export async function shot(page, name) {
  await page.waitForTimeout(120); // let the last frame paint
  await page.screenshot({ path: join(artifacts, `${name}.png`) });
}

// Walks a tutorial to its end button and closes it; returns the pages seen.
export async function readTutorial(page) {
  const pages = [await text(page, 'StoryTxt')];
  while (await page.locator(shown('NextButton')).count()) {
    await tap(page, 'NextButton');
    pages.push(await text(page, 'StoryTxt'));
  }
  await tap(page, 'EndButton');
  await page.locator(shown('StoryPanel')).waitFor({ state: 'hidden' });
  return pages;
}

export async function chooseTarget(page, row, planet, raw) {
  await tap(page, row);
  await page.locator(shown('RawSelectMenu')).waitFor();
  await tap(page, planet);
  await tap(page, raw);
  await page.locator(shown('RawSelectMenu')).waitFor({ state: 'hidden' });
}

export async function chooseFormula(page, row, formula) {
  await tap(page, row);
  await page.locator(shown('FormulaMenu')).waitFor();
  await tap(page, formula);
  if (await page.locator(shown('FormulaMenu')).count()) await tap(page, 'FormulaClose');
}

// The page goes to the background (hidden) or comes back; returns the ms the page's
// visibilitychange handlers took (on a return, the time-away payout and the DOM update).
export function setHidden(page, hidden) {
  return page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    const t0 = performance.now();
    document.dispatchEvent(new Event('visibilitychange'));
    return performance.now() - t0;
  }, hidden);
}

export const SAVE_KEY = 'idleship:file:Save/SaveData.sav';

// A save text put where the page keeps its save, then the page reloaded to offer it.
export async function storeSave(page, save) {
  await page.evaluate(([k, t]) => localStorage.setItem(k, t), [SAVE_KEY, save]);
  await page.reload();
}

// A save brought into the start panel as a player would (pasted into the import box).
export async function importSave(page, url, save) {
  await page.goto(url);
  await page.locator(shown('NewGameButton')).waitFor();
  if (await page.locator(shown('AllowOK')).count()) await tap(page, 'AllowOK');
  await tap(page, 'StartImportButton');
  const box = page.locator(`${shown('SaveTxt')} textarea`);
  await box.fill(save);
  await box.dispatchEvent('change');
  await tap(page, 'InPortSaveButton');
  await page.locator(shown('ContinueButton')).waitFor();
}

// The start panel's continue, past the save's stories and (unless kept) the time-away message.
export async function continueGame(page, { keepMessage = false } = {}) {
  await tap(page, 'ContinueButton');
  await page.locator(shown('StartMenu')).waitFor({ state: 'hidden' });
  while (await page.locator(shown('StoryPanel')).count()) await readTutorial(page);
  if (!keepMessage && (await page.locator(shown('HelpPanel')).count())) await tap(page, 'HelpClose');
}

// A game set up by script lines (ending in `savetext`), imported and continued in a new page of
// the suite's browser.
export async function openScriptedGame(suite, lines) {
  const out = await runGameScript(lines.join('\n') + '\n');
  if (/"error"/.test(out)) throw new Error(`the state script failed:\n${out}`);
  const opened = await openPhonePage(suite.browser);
  await importSave(opened.page, suite.server.url, lastPrinted(out));
  await continueGame(opened.page);
  return opened;
}

export async function startNewGame(page, url) {
  await page.goto(url);
  await page.locator(shown('NewGameButton')).waitFor();
  if (await page.locator(shown('AllowOK')).count()) await tap(page, 'AllowOK');
  await tap(page, 'NewGameButton');
  await page.locator(shown('StoryPanel')).waitFor();
}
