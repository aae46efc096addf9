// A save brought into the start panel as a player would (pasted into the import box), and the
// continue past its stories and the time-away message; shared by the frame test and benchmark.
import { readTutorial, shown, tap } from './phone.mjs';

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

export async function continueGame(page) {
  await tap(page, 'ContinueButton');
  await page.locator(shown('StartMenu')).waitFor({ state: 'hidden' });
  while (await page.locator(shown('StoryPanel')).count()) await readTutorial(page);
  if (await page.locator(shown('HelpPanel')).count()) await tap(page, 'HelpClose');
}
