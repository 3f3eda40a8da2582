// The game's page in headless chromium: a new game started by pressing the button where it is
// drawn, the battle with both bars and a damage number, the loot bag claimed, an item worn from
// the bag and the combat power risen, a dropdown's option picked; hostile requests refused while
// the game goes on.
// Screenshots of the main screen and of the open bag go to SHOTS.
// env: GAME (the game binary), ASSETS, WORK (a folder of its own), SHOTS, BROWSER_DIR
// (tools/browser, holding playwright-core), CHROMIUM (the browser binary)
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const env = process.env;
const require = createRequire(path.join(env.BROWSER_DIR, 'package.json'));
const { chromium } = require('playwright-core');

let failed = 0;
let passed = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok' : 'FAIL'}: ${what}`);
  if (ok) passed++;
  else failed++;
  return ok;
}

fs.rmSync(env.WORK, { recursive: true, force: true });
fs.mkdirSync(path.join(env.WORK, 'save'), { recursive: true });
fs.mkdirSync(env.SHOTS, { recursive: true });

// The terminal player reads commands from standard input; it stays open until the test ends.
const game = spawn(env.GAME, ['--web', '0', '--seed', '7', '--data', env.ASSETS, '--save-dir', path.join(env.WORK, 'save')],
  { stdio: ['pipe', 'ignore', 'pipe'] });
let stderr = '';
const port = await new Promise((resolve, reject) => {
  const timer = setTimeout(() => reject(new Error('the game printed no address')), 20000);
  game.stderr.on('data', (d) => {
    stderr += d;
    const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(stderr);
    if (m) { clearTimeout(timer); resolve(Number(m[1])); }
  });
  game.on('exit', (code) => reject(new Error(`the game ended (${code}): ${stderr}`)));
});
const url = `http://127.0.0.1:${port}/`;

function request(method, pathName, body, headers = {}) {
  return new Promise((resolve) => {
    const req = http.request({ host: '127.0.0.1', port, method, path: pathName, headers }, (res) => {
      res.resume();
      resolve(res.statusCode);
    });
    req.on('error', () => resolve(-1));
    if (body !== undefined) req.write(body);
    req.end();
  });
}

const browser = await chromium.launch({ executablePath: env.CHROMIUM, args: ['--no-sandbox'] });
try {
  const page = await browser.newPage({ viewport: { width: 540, height: 990 } });
  page.setDefaultTimeout(30000);
  await page.goto(url);
  const item = (suffix) => page.locator(`#phone .item[data-path$="${suffix}"]`);
  // A press where the control is drawn, once nothing covers it.
  async function press(locator) {
    const el = locator.and(page.locator('.ctl:not(.blocked)')).first();
    await el.waitFor();
    const b = await el.boundingBox();
    await page.mouse.click(b.x + b.width / 2, b.y + b.height / 2);
  }
  async function power() {
    const digits = await page.locator('#phone .item[data-path*="/powerShow/pic"]').allTextContents();
    return Number(digits.join(''));
  }

  await press(item('/newGameBtn'));
  await item('/UIMain/top/powerLabel').waitFor();
  check(true, 'a new game from the login screen reaches the main screen');

  await item('/hero/Hp/hpProgress/mask').waitFor();
  await item('/mon/Hp/hpProgress/mask').waitFor();
  check(true, 'the hero and the monster show their bars');
  await page.locator('#phone .item.number').first().waitFor();
  check(true, 'a damage number floats');

  await page.locator('#phone .item[data-path*="/dropBag/"][data-path$="/MixItem/equip"]').first().waitFor({ timeout: 60000 });
  // A reward popup may hold the screen for a while; the picture is of the main screen itself.
  await item('/dropBag/claimBtn').and(page.locator('.ctl:not(.blocked)')).waitFor({ timeout: 60000 });
  await page.screenshot({ path: path.join(env.SHOTS, 'main.png') });
  await press(item('/dropBag/claimBtn'));
  await page.waitForFunction(() => !document.querySelector('#phone .item[data-path*="/dropBag/"][data-path$="/MixItem/equip"]'));
  check(true, 'claiming empties the loot bag');

  const before = await power();
  await press(item('/bottom/bagBtn'));
  await press(item('/InventoryPanel/equipBtn'));
  const firstItem = page.locator('#phone .item[data-path*="/InventoryPanel/"][data-path$="/EquipItem"]');
  await firstItem.first().waitFor();
  await page.screenshot({ path: path.join(env.SHOTS, 'bag.png') });
  await press(firstItem);
  await press(item('/EquipTip/buttons/btnOn'));
  await page.waitForFunction(() => !document.querySelector('#phone .item[data-path$="/EquipTip/buttons/btnOn"]'));
  // A dropdown asks for its option on the page; the pick goes back as a press there.
  const dropdown = page.locator('#phone .item.dropdown[data-path*="/InventoryPanel/"]').first();
  const options = await dropdown.evaluate((el) => el.options);
  const shownBefore = await dropdown.textContent();
  const pick = options.findIndex((o) => !shownBefore.includes(o));
  await press(dropdown);
  await page.locator('#chooser button').nth(pick).click();
  await page.waitForFunction(([el, text]) => el.textContent.includes(text), [await dropdown.elementHandle(), options[pick]]);
  check(true, `the bag's dropdown picks ${options[pick]}`);
  await press(item('/InventoryPanel/closeBtn'));
  await item('/InventoryPanel/closeBtn').waitFor({ state: 'detached' });
  await page.waitForFunction((p) => {
    const digits = [...document.querySelectorAll('#phone .item[data-path*="/powerShow/pic"]')].map((e) => e.textContent);
    return Number(digits.join('')) > p;
  }, before);
  check(true, `wearing an item raises 战力 from ${before} to ${await power()}`);

  // Hostile messages: refused, and the game goes on.
  check(await request('POST', '/action', '{"type":"press","x":400,"y":0}', { 'Content-Type': 'application/json' }) === 400,
    'a press off the canvas is refused');
  check(await request('POST', '/action', '{"type":', { 'Content-Type': 'application/json' }) === 400, 'broken JSON is refused');
  check(await request('POST', '/action', 'x'.repeat(100000), { 'Content-Type': 'application/json' }) >= 400,
    'an oversized message is refused');
  check(await request('GET', '/', undefined, { Host: 'attacker.example' }) === 403, 'a foreign host name is refused');
  check(await request('POST', '/action', '{"type":"press","x":0,"y":0}',
    { 'Content-Type': 'application/json', Origin: 'http://attacker.example' }) === 403, 'a foreign origin is refused');

  // A page opened late gets the whole screen at once.
  const late = await browser.newPage({ viewport: { width: 540, height: 990 } });
  await late.goto(url);
  await late.locator('#phone .item[data-path$="/UIMain/top/powerLabel"]').waitFor();
  check(game.exitCode === null, 'the game still runs and a late page shows the main screen');
} catch (e) {
  check(false, e.message);
} finally {
  await browser.close();
  game.stdin.end('quit\n');
  await new Promise((resolve) => { if (game.exitCode !== null) resolve(); else game.on('exit', resolve); });
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
