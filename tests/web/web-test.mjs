// Plays the browser build in headless Chromium, as a phone's browser (touch, a dense screen):
// serves build/web on 127.0.0.1, drives a scripted session given in the address, looks at the
// pictures, hides the page (the drive is saved and copied to IndexedDB), reloads, and checks that
// the drive resumes where it was saved; then a first start on the welcome screen must choose the
// Low preset, and the drive at night is looked at too.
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
// A phone's screen: the pictures are 1600x720 and 2400x1080 pixels at twice the page's size. The
// sessions play on a tiny page: a session runs as one task, and software GL draws all its
// frames after it, a tenth of a second each at this size (most of a second at the pictures').
const pixelRatio = 2;
const sessionSize = { width: 80, height: 36 };
const pictureSizes = [{ width: 800, height: 360 }, { width: 1200, height: 540 }];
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

function describe(file, picture, regions) {
  console.log(`  ${file}: ${picture.width}x${picture.height}, ` + Object.entries(regions)
    .map(([name, stats]) => `${name} ${stats.mean.map(Math.round)} spread ${stats.spread.toFixed(1)}`)
    .join(", "));
}

// The picture fills the page's pixels (not the page's size stretched) and is not one flat colour.
function readPicture(file, size) {
  const picture = readPng(readFileSync(file));
  if (picture.width !== size.width * pixelRatio || picture.height !== size.height * pixelRatio)
    fail(`${file} is ${picture.width}x${picture.height}`);
  const whole = regionStats(picture, 0, 0, 1, 1);
  if (whole.spread < 10) fail(file + " is blank");
  return { picture, whole };
}

// By day the dashboard (its gauges along the bottom middle) differs from the sky at the top.
function checkDrivePicture(file, size) {
  const { picture, whole } = readPicture(file, size);
  const sky = regionStats(picture, 0.3, 0.02, 0.7, 0.12);
  const dashboard = regionStats(picture, 0.3, 0.8, 0.7, 0.98);
  describe(file, picture, { whole, sky, dashboard });
  const apart = Math.hypot(...dashboard.mean.map((v, c) => v - sky.mean[c]));
  if (dashboard.spread < 10 || apart < 20) fail(file + " shows no dashboard below the sky");
}

// At night the sky is dark and the dashboard's markings still show.
function checkNightPicture(file, size) {
  const { picture, whole } = readPicture(file, size);
  const sky = regionStats(picture, 0.3, 0.02, 0.7, 0.12);
  const dashboard = regionStats(picture, 0.3, 0.8, 0.7, 0.98);
  describe(file, picture, { whole, sky, dashboard });
  if (Math.max(...sky.mean) > 90) fail(file + " shows no night sky");
  if (dashboard.spread < 10) fail(file + " shows no dashboard");
}

async function hidePage(page) {
  await page.evaluate(() => {
    for (const [name, value] of [["hidden", true], ["visibilityState", "hidden"]])
      Object.defineProperty(document, name, { configurable: true, get: () => value });
    document.dispatchEvent(new Event("visibilitychange"));
  });
}

// The page's address: the scene (the welcome screen when none) and a scripted session.
function address(port, script, scene) {
  const query = new URLSearchParams({ script: readFileSync(join(here, script), "utf8") });
  if (scene) query.set("scene", scene);
  return `http://127.0.0.1:${port}/longhaul.html?${query}`;
}

// Pictures of what the page shows now, at each of the phone sizes, named NAME-WxH.png.
async function takePictures(page, name, check) {
  mkdirSync(shotsDir, { recursive: true });
  for (const size of pictureSizes) {
    await page.setViewportSize(size);
    await page.waitForTimeout(3000);  // the canvas follows the page and draws a few frames
    const picture = `${name}-${size.width * pixelRatio}x${size.height * pixelRatio}.png`;
    const file = join(shotsDir, picture);
    writeFileSync(file, await page.screenshot());
    check(file, size);
  }
  await page.setViewportSize(sessionSize);
}

// The page of a phone's browser with an empty IndexedDB.
async function phonePage(browser) {
  const context = await browser.newContext({
    viewport: sessionSize, deviceScaleFactor: pixelRatio, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  return { page, log: watch(page) };
}

// The first start on the welcome screen rates a phone's browser as the least device.
async function firstStart(page, log, port) {
  await page.goto(address(port, "phone-welcome.txt"));
  const quality = await log.waitFor(/^Quality = /, 180);
  if (quality.text !== "Quality = Low") fail(`a phone's first start chose ${quality.text}`);
}

// The scripted drive, its pictures, the page hidden, and the reload that resumes the drive.
async function driveAndResume(page, log, port) {
  const opened = Date.now();
  await page.goto(address(port, "drive-session.txt", "Main"));
  const firstFrame = await log.waitFor(/^Money = /, 120, opened);
  console.log(`first driving frame ${((firstFrame.at - opened) / 1000).toFixed(1)} s after opening the page`);
  const driven = position(await log.waitFor(/^TruckPosition = /, 600, opened));
  await takePictures(page, "drive", checkDrivePicture);

  const hidden = Date.now();
  await hidePage(page);
  await log.waitFor(/^profile saved in the browser$/, 30, hidden);

  const reopened = Date.now();
  await page.goto(address(port, "resume-session.txt", "Main"));
  const saved = position(await log.waitFor(/^LastPosition = /, 120, reopened));
  const resumed = position(await log.waitFor(/^TruckPosition = /, 120, reopened));
  console.log(`driven to ${driven}, saved ${saved}, resumed at ${resumed}`);
  if (distance(driven, saved) > 0.5) fail("the saved drive is not where the truck stood");
  if (distance(saved, resumed) > 1.0) fail("the drive did not resume where it was saved");
}

// The same drive at night.
async function night(page, log, port) {
  const reopened = Date.now();
  await page.goto(address(port, "night-session.txt", "Main"));
  const clock = await log.waitFor(/^Time = \d+$/, 240, reopened);
  const hour = Number((BigInt(clock.text.slice("Time = ".length)) / 36000000000n) % 24n);
  if (hour < 22 && hour > 4) fail(`the night drive runs at ${hour} h`);
  await takePictures(page, "night", checkNightPicture);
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
  const { page, log } = await phonePage(browser);
  await firstStart(page, log, port);
  await driveAndResume(page, log, port);
  await night(page, log, port);
  console.log("PASSED");
} finally {
  await browser.close();
  server.close();
}
