// Plays the browser build in headless Chromium: serves build/web on 127.0.0.1, drives a scripted
// session given in the address, looks at the pictures, hides the page (the drive is saved and
// copied to IndexedDB), reloads, and checks that the drive resumes where it was saved.
// Usage: node web-test.mjs BUILD_DIR SHOTS_DIR
import { chromium } from "playwright-core";
import { createServer } from "node:http";
import { readFileSync, mkdirSync, writeFileSync, statSync } from "node:fs";
import { extname, join, normalize, dirname } from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";
import { readPng, regionStats } from "./png.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const [buildDir, shotsDir] = process.argv.slice(2);
const sessionSize = { width: 800, height: 360 };  // small: software GL draws every frame
const pictureSizes = [{ width: 1600, height: 720 }, { width: 2400, height: 1080 }];
const files = ["longhaul.html", "longhaul-page.js", "longhaul.js", "longhaul.wasm", "longhaul.data"];
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".data": "application/octet-stream" };

function fail(message) {
  console.error("FAILED: " + message);
  process.exit(1);
}

function serve() {
  const server = createServer((request, response) => {
    const name = normalize(decodeURIComponent(new URL(request.url, "http://x").pathname)).replace(/^\/+/, "");
    if (!files.includes(name)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": types[extname(name)] });
    response.end(readFileSync(join(buildDir, name)));
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

function downloadSize() {
  let raw = 0, gzipped = 0;
  for (const file of files) {
    raw += statSync(join(buildDir, file)).size;
    gzipped += gzipSync(readFileSync(join(buildDir, file))).length;
  }
  return `download ${(raw / 1048576).toFixed(1)} MiB (${(gzipped / 1048576).toFixed(1)} MiB gzipped)`;
}

// Every console line of the page, with the time it came; a line the game logs as an error, a
// session's failure or an object it cannot find fails the test.
function watch(page) {
  const lines = [];
  const problems = /^\[error\]|^\[warning\] .*(not found|missing|no object)|session\.txt:\d+:|Aborted|RuntimeError/;
  page.on("console", (message) => {
    const text = message.text();
    lines.push({ text, at: Date.now() });
    console.log("  page: " + text);
    if (problems.test(text)) fail("the page logged: " + text);
  });
  page.on("pageerror", (error) => fail("the page threw: " + error.message));
  return {
    async waitFor(pattern, seconds, after = 0) {
      const deadline = Date.now() + seconds * 1000;
      for (;;) {
        const found = lines.find((line) => line.at >= after && pattern.test(line.text));
        if (found) return found;
        if (Date.now() > deadline) fail(`no line ${pattern} within ${seconds} s`);
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
    },
  };
}

function position(line) {
  const numbers = /\(([-\d.e]+), ([-\d.e]+), ([-\d.e]+)\)/.exec(line.text);
  if (!numbers) fail("no position in: " + line.text);
  return numbers.slice(1).map(Number);
}

function distance(a, b) {
  return Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

// The dashboard (its gauges along the bottom middle) differs from the sky at the top, and the
// picture is not one flat colour.
function checkPicture(file) {
  const picture = readPng(readFileSync(file));
  const whole = regionStats(picture, 0, 0, 1, 1);
  const sky = regionStats(picture, 0.3, 0.02, 0.7, 0.12);
  const dashboard = regionStats(picture, 0.3, 0.8, 0.7, 0.98);
  const apart = Math.hypot(...dashboard.mean.map((v, c) => v - sky.mean[c]));
  console.log(`  ${file}: ${picture.width}x${picture.height}, spread ${whole.spread.toFixed(1)}, ` +
              `dashboard ${dashboard.mean.map(Math.round)} spread ${dashboard.spread.toFixed(1)}, ` +
              `sky ${sky.mean.map(Math.round)}, apart ${apart.toFixed(1)}`);
  if (whole.spread < 10) fail(file + " is blank");
  if (dashboard.spread < 10 || apart < 20) fail(file + " shows no dashboard below the sky");
}

async function hidePage(page) {
  await page.evaluate(() => {
    for (const [name, value] of [["hidden", true], ["visibilityState", "hidden"]])
      Object.defineProperty(document, name, { configurable: true, get: () => value });
    document.dispatchEvent(new Event("visibilitychange"));
  });
}

function address(port, script) {
  const query = new URLSearchParams({ scene: "Main", script: readFileSync(join(here, script), "utf8") });
  return `http://127.0.0.1:${port}/longhaul.html?${query}`;
}

const server = await serve();
const port = server.address().port;
console.log(downloadSize());
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
  args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
         "--no-first-run", "--disable-background-networking", "--disable-component-update",
         "--disable-sync"],
});
try {
  const context = await browser.newContext({ viewport: sessionSize });
  const page = await context.newPage();
  const log = watch(page);
  const opened = Date.now();
  await page.goto(address(port, "drive-session.txt"));
  const firstFrame = await log.waitFor(/^Money = /, 120);
  console.log(`first driving frame ${((firstFrame.at - opened) / 1000).toFixed(1)} s after opening the page`);
  const driven = position(await log.waitFor(/^TruckPosition = /, 600));

  mkdirSync(shotsDir, { recursive: true });
  for (const size of pictureSizes) {
    await page.setViewportSize(size);
    await page.waitForTimeout(3000);  // the canvas follows the page and draws a few frames
    const file = join(shotsDir, `drive-${size.width}x${size.height}.png`);
    writeFileSync(file, await page.screenshot());
    checkPicture(file);
  }

  const hidden = Date.now();
  await hidePage(page);
  await log.waitFor(/^profile saved in the browser$/, 30, hidden);

  await page.setViewportSize(sessionSize);
  const reopened = Date.now();
  await page.goto(address(port, "resume-session.txt"));
  const saved = position(await log.waitFor(/^LastPosition = /, 120, reopened));
  const resumed = position(await log.waitFor(/^TruckPosition = /, 120, reopened));
  console.log(`driven to ${driven}, saved ${saved}, resumed at ${resumed}`);
  if (distance(driven, saved) > 0.5) fail("the saved drive is not where the truck stood");
  if (distance(saved, resumed) > 1.0) fail("the drive did not resume where it was saved");
  console.log("PASSED");
} finally {
  await browser.close();
  server.close();
}
