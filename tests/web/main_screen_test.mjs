// The main screen's buttons pressed on the game's page, as a player would: the mid-game fixture
// is loaded on the login screen, then each button opens its window, which is photographed and
// closed again. Screenshots (one per window) go to SHOTS/main_screen.
// env: GAME, ASSETS, FIXTURE (the save to load), WORK, SHOTS, BROWSER_DIR, CHROMIUM
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import path from 'node:path';

const env = process.env;
const require = createRequire(path.join(env.BROWSER_DIR, 'package.json'));
const { chromium } = require('playwright-core');
const shots = path.join(env.SHOTS, 'main_screen');

fs.rmSync(env.WORK, { recursive: true, force: true });
fs.mkdirSync(path.join(env.WORK, 'save'), { recursive: true });
fs.mkdirSync(shots, { recursive: true });

const game = spawn(env.GAME, ['--web', '0', '--seed', '1', '--data', env.ASSETS, '--save-dir', path.join(env.WORK, 'save')],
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
game.stdin.write(`load ${env.FIXTURE}\n`);

// Each button, the window it opens (a path suffix of that window's close button) and the name of
// its picture.
const buttons = [
  ['/UIMain/heroBtn', '/HeroPanel/closeBtn', 'hero'],
  ['/UIMain/adventureBtn', '/AdventurePanel/bg/closeBtn', 'adventure'],
  ['/bottom/bagBtn', '/InventoryPanel/closeBtn', 'bag'],
  ['/UIMain/shopBtn', '/ShopWindow/bg/closeBtn', 'shop'],
  ['/UIMain/boxBtn', '/LootBoxWindow/bg/closeBtn', 'loot_box'],
  ['/UIMain/spinWheelBtn', '/SpinWheelWindow/bg/closeBtn', 'spin_wheel'],
  ['/bottom/forgeBtn', '/ForgePanel/closeBtn', 'forge'],
  ['/UIMain/buffBtn', '/BuffWindow/bg/closeBtn', 'boost'],
  ['/bottom/taskBtn', '/TaskWindow/bg/closeBtn', 'task'],
  ['/liveops/vipBtn', '/VipPanel/closeBtn', 'vip'],
  ['/bottom/offlineBtn', '/OfflineWindow/bg/closeBtn', 'offline'],
  ['/liveops/signBtn', '/SignWindow/bg/closeBtn', 'sign'],
  ['/UIMain/settingBtn', '/SettingWindow/bg/closeBtn', 'settings'],
  ['/bottom/dailyBtn', '/DailyWindow/bg/closeBtn', 'daily'],
  ['/liveops/investBtn', '/InvestWindow/bg/closeBtn', 'invest'],
  ['/liveops/freeAdvBtn', '/FreeAdv/bg/closeBtn', 'free_adverts'],
];

let failed = 0;
const browser = await chromium.launch({ executablePath: env.CHROMIUM, args: ['--no-sandbox'] });
try {
  const page = await browser.newPage({ viewport: { width: 540, height: 990 } });
  page.setDefaultTimeout(30000);
  await page.goto(`http://127.0.0.1:${port}/`);
  const item = (suffix) => page.locator(`#phone .item[data-path$="${suffix}"]`);
  const free = (suffix) => item(suffix).and(page.locator('.ctl:not(.blocked)')).first();
  async function press(suffix) {
    const el = free(suffix);
    await el.waitFor();
    const b = await el.boundingBox();
    await page.mouse.click(b.x + b.width / 2, b.y + b.height / 2);
  }

  await press('/loadGameBtn');
  await item('/UIMain/top/powerLabel').waitFor();
  // The fixture was saved long ago: the offline window may come first.
  await page.waitForTimeout(1500);
  if (await free('/OfflineWindow/bg/closeBtn').isVisible()) await press('/OfflineWindow/bg/closeBtn');
  await page.screenshot({ path: path.join(shots, 'main.png') });
  for (const [button, close, name] of buttons) {
    try {
      await press(button);
      await free(close).waitFor();
      await page.screenshot({ path: path.join(shots, `${name}.png`) });
      await press(close);
      await free(button).waitFor();
      console.log(`ok: ${button} opens its window, which closes again`);
    } catch (e) {
      failed++;
      console.log(`FAIL: ${button}: ${e.message}`);
    }
  }
} catch (e) {
  failed++;
  console.log(`FAIL: ${e.message}`);
} finally {
  await browser.close();
  game.stdin.end('quit\n');
  await new Promise((resolve) => { if (game.exitCode !== null) resolve(); else game.on('exit', resolve); });
}
process.exit(failed ? 1 : 0);
