// The web build in a real browser: Debian's Chromium, headless, driven by playwright-core, loads
// the page from the local server and plays. It checks what a player would see: the page loads to
// the menu, a tap starts a run, swipes move the runner, a crash brings the result pages (the new
// best's, then the leaderboard with the lists from the game server, whose play again starts the
// next run), the best score is still there after a reload, a save interrupted by closing the tab is whole or absent, the
// device language comes from the browser, sound is unlocked by the first touch, and the menu and
// the run are real pictures. It also replays `lanedash --headless` in the page and compares the
// state hash. Screenshots land in OUT_DIR.
//
//     node tests/browser/browser_test.js URL OUT_DIR [NATIVE_LANEDASH]
"use strict";
const assert = require("assert");
const fs = require("fs");
const path = require("path");
const { execFileSync } = require("child_process");
const { chromium } = require("playwright-core");

const [url, outDir, nativeGame] = process.argv.slice(2);
// The game server beside the page (scripts/test-web.sh starts one that lets the page's origin in).
const gameServer = process.env.LANEDASH_TEST_SERVER || "";
if (!url || !outDir) {
    console.error("usage: browser_test.js URL OUT_DIR [NATIVE_LANEDASH]");
    process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });
const chromiumPath = process.env.CHROMIUM || "/usr/bin/chromium";
const baseArgs = ["--headless=new", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"];

const results = [];
async function check(name, body) {
    const start = Date.now();
    try {
        await body();
        results.push({ name, ok: true });
        console.log(`ok   ${name} (${((Date.now() - start) / 1000).toFixed(1)} s)`);
    } catch (e) {
        results.push({ name, ok: false });
        console.log(`FAIL ${name}: ${e && e.stack ? e.stack : e}`);
    }
}

async function state(page) {
    return page.evaluate(() => window.lanedashTest && window.lanedashTest.state());
}

async function waitFor(page, what, test, seconds) {
    const until = Date.now() + seconds * 1000;
    let s = null;
    while (Date.now() < until) {
        s = await state(page);
        if (s && test(s)) return s;
        await page.waitForTimeout(100);
    }
    throw new Error(`${what} did not happen within ${seconds} s; last state ${JSON.stringify(s)}`);
}

// How much of a picture is not its most common colour, and how many colours it has: a blank or
// single-colour canvas fails, a drawn scene passes. Measured in the page on the PNG itself.
async function pictureStats(page, png) {
    return page.evaluate(async (b64) => {
        const img = new Image();
        img.src = "data:image/png;base64," + b64;
        await img.decode();
        const c = document.createElement("canvas");
        c.width = img.width;
        c.height = img.height;
        const g = c.getContext("2d");
        g.drawImage(img, 0, 0);
        const d = g.getImageData(0, 0, c.width, c.height).data;
        const counts = new Map();
        for (let i = 0; i < d.length; i += 16) {
            const k = (d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | (d[i + 2] >> 3);
            counts.set(k, (counts.get(k) || 0) + 1);
        }
        let top = 0, total = 0;
        for (const v of counts.values()) { total += v; top = Math.max(top, v); }
        return { width: c.width, height: c.height, colours: counts.size, notTop: 1 - top / total };
    }, png.toString("base64"));
}

async function shot(page, name) {
    const png = await page.screenshot({ path: path.join(outDir, name + ".png") });
    return pictureStats(page, png);
}

function assertPicture(stats, what) {
    assert.ok(stats.colours >= 40 && stats.notTop >= 0.3, `${what} is not a real picture: ${JSON.stringify(stats)}`);
}

// A page over a plain background (most of it one colour) still draws its texts, pictures and model.
function assertPage(stats, what) {
    assert.ok(stats.colours >= 40 && stats.notTop >= 0.05, `${what} is not drawn: ${JSON.stringify(stats)}`);
}

// Until the game has run at least one more frame (a slow software renderer may take 100 ms).
async function nextFrame(page) {
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
}

async function swipe(page, dx, dy, touch) {
    const v = page.viewportSize();
    const x = v.width / 2, y = v.height / 2;
    const reach = v.width * 0.3;
    if (touch) {
        const cdp = await page.context().newCDPSession(page);
        const at = (f) => [{ x: x + dx * reach * f, y: y + dy * reach * f, id: 1 }];
        await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: at(0) });
        for (let i = 1; i <= 5; ++i) {
            await nextFrame(page);
            await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: at(i / 5) });
        }
        await nextFrame(page);
        await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
        await cdp.detach();
    } else {
        await page.mouse.move(x, y);
        await page.mouse.down();
        for (let i = 1; i <= 5; ++i) {
            await nextFrame(page);
            await page.mouse.move(x + dx * reach * i / 5, y + dy * reach * i / 5);
        }
        await nextFrame(page);
        await page.mouse.up();
    }
}

// A tap at the centre; on the menu, again until it is taken (it waits for its opening animation).
async function tap(page, touch, times = 10) {
    const v = page.viewportSize();
    for (let i = 0; i < times; ++i) {
        if (touch) {
            const cdp = await page.context().newCDPSession(page);
            await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: v.width / 2, y: v.height / 2 }] });
            await nextFrame(page);
            await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
            await cdp.detach();
        } else {
            await page.mouse.move(v.width / 2, v.height / 2);
            await page.mouse.down();
            await nextFrame(page);
            await page.mouse.up();
        }
        if (times === 1) return;
        await page.waitForTimeout(300);
        const s = await state(page);
        if (!s.menu) return;
    }
}

async function openGame(context, viewport, query = "") {
    const page = await context.newPage();
    await page.setViewportSize(viewport);
    page.on("pageerror", (e) => console.log("  page error:", e.message));
    page.on("console", (m) => { if (m.type() === "error") console.log("  console:", m.text()); });
    const started = Date.now();
    await page.goto(url + query);
    return { page, started };
}

// The page on a slow line (about 16 Mbit/s): the loading bar fills while the data package arrives.
async function loadingBar(context, viewport, name) {
    const page = await context.newPage();
    await page.setViewportSize(viewport);
    const cdp = await context.newCDPSession(page);
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions",
        { offline: false, latency: 20, downloadThroughput: 2e6, uploadThroughput: 1e6 });
    await page.goto(url);
    await page.waitForFunction(() => {
        const w = parseFloat(document.querySelector("#bar div").style.width || "0");
        return w > 10 && w < 90;
    }, null, { timeout: 30000, polling: 50 });
    const text = await page.textContent("#status");
    assert.match(text, /MB/, "the loading text counts the download");
    await page.screenshot({ path: path.join(outDir, name + ".png") });
    await cdp.detach();
    await page.close();
}

(async () => {
    const browser = await chromium.launch({ executablePath: chromiumPath, args: baseArgs });
    const figures = {};

    // A phone in portrait, French: the whole loop, and the save across a reload.
    const phone = await browser.newContext({ locale: "fr-FR", hasTouch: true, deviceScaleFactor: 1 });
    let page;
    await check("the page loads to the menu (390 x 844)", async () => {
        await loadingBar(phone, { width: 390, height: 844 }, "phone-loading");
        const o = await openGame(phone, { width: 390, height: 844 },
            gameServer ? "?server=" + encodeURIComponent(gameServer) : "");
        page = o.page;
        const s = await waitFor(page, "the menu", (s) => s.menu && s.status === 0, 90);
        figures.timeToMenuMs = Date.now() - o.started;
        assert.strictEqual(s.width, 390);
        assert.strictEqual(s.height, 844);
        assert.strictEqual(s.language, 2, "the device language of the browser (French) picks the texts");
        await page.waitForTimeout(1000);
        assertPicture(await shot(page, "phone-menu"), "the menu");
    });

    await check("a tap starts a run and unlocks the sound", async () => {
        // Headless Chromium does not hold sound back before a gesture as a phone does, so this only
        // shows that the sound runs once the first touch has come.
        await tap(page, true);
        await waitFor(page, "the run", (s) => s.status === 2, 90);
        assert.strictEqual(await page.evaluate(() => lanedashTest.audioState()), "running");
    });

    await check("swipes move the runner (touch and mouse)", async () => {
        // The first run is guided: left, right, up, down, then the double tap; then free play.
        await waitFor(page, "the runner in its lane", (s) => s.status === 2 && s.lane === 0, 10);
        await swipe(page, -1, 0, true);
        await waitFor(page, "the move left", (s) => s.lane === -1 && s.runnerX < -2 && s.guideStep >= 1, 15);
        await swipe(page, 1, 0, false);
        await waitFor(page, "the move back", (s) => s.lane === 0 && Math.abs(s.runnerX) < 1 && s.guideStep >= 2, 15);
        await swipe(page, 0, -1, true);
        await waitFor(page, "the jump", (s) => s.guideStep >= 3, 15);
        await swipe(page, 0, 1, false);
        await waitFor(page, "the roll", (s) => s.guideStep >= 4, 15);
        await page.keyboard.down("Space"); // the keyboard's double tap: the hoverboard
        await nextFrame(page);
        await page.keyboard.up("Space");
        // With head starts in stock the guide's last step is the head-start button: press it.
        const last = await waitFor(page, "the last step of the guide",
            (s) => s.guide === "NO" || (s.guideStep >= 5 && s.headStartX >= 0), 15);
        if (last.guide !== "NO") {
            const v = page.viewportSize();
            await page.mouse.click(last.headStartX * v.width / last.width,
                (last.height - last.headStartY) * v.height / last.height);
        }
        await waitFor(page, "the end of the guide", (s) => s.guide === "NO", 15);
        await page.keyboard.down("ArrowRight");
        await nextFrame(page);
        await page.keyboard.up("ArrowRight");
        await waitFor(page, "the arrow key's move", (s) => s.lane === 1 && s.runnerX > 2, 15);
    });

    let best = 0;
    await check("a crash reaches the result with a new best score", async () => {
        await page.evaluate(() => lanedashTest.autopilot(true));
        await waitFor(page, "a score above the first best", (s) => s.status === 2 && s.score > 150, 180);
        assertPicture(await shot(page, "phone-run"), "the run");
        await page.evaluate(() => lanedashTest.autopilot(false));
        // The crash opens the save-me offer, and a first loss the first-loss bonus after it: the
        // back key declines the one and closes the other, as a player would (only once the run
        // is over: during the run it would pause).
        await waitFor(page, "the crash", (s) => s.status === 5, 120);
        const until = Date.now() + 60 * 1000;
        let s = await state(page);
        while (!s.result && Date.now() < until) {
            await page.keyboard.press("Escape");
            await page.waitForTimeout(1000);
            s = await state(page);
        }
        s = await waitFor(page, "the result page", (s) => s.result, 5);
        assert.ok(s.best > 100, `the run's score became the best: ${JSON.stringify(s)}`);
        assert.strictEqual(s.page, "highscore", "a record opens the new best's page");
        best = s.best;
        await page.waitForTimeout(800);
        assertPage(await shot(page, "phone-highscore"), "the new best's page");
    });

    await check("the new best's tap opens the leaderboard, its play again the next run", async () => {
        await tap(page, true, 1);
        let s = await waitFor(page, "the leaderboard page", (s) => s.page === "leaderboard", 10);
        if (gameServer) {
            // The page posts the best, then shows the player's country list from the server.
            s = await waitFor(page, "the stored post and the country list", (s) => s.posted && s.countryRows >= 1, 30);
        }
        await page.waitForTimeout(500);
        assertPage(await shot(page, "phone-leaderboard"), "the leaderboard page");
        const v = page.viewportSize();
        await page.mouse.click(s.playX * v.width / s.width, (s.height - s.playY) * v.height / s.height);
        await waitFor(page, "the next run", (s) => s.status === 2 && !s.result, 30);
    });

    await check("the best score survives a reload", async () => {
        await waitFor(page, "the save in the browser's storage", (s) => s.persisted > 0 && s.persistFailed === 0, 10);
        await page.reload();
        const s = await waitFor(page, "the menu after the reload", (s) => s.menu, 90);
        assert.strictEqual(s.best, best);
        assert.ok(s.starts >= 1);
    });

    await check("a save cut off by closing the tab is whole or absent", async () => {
        // Write a new best and close the tab at once, many times over, at different moments: each
        // time the next page must open either the previous save or the new one, never a damaged
        // store (the game would then start from defaults and say so).
        let value = best;
        for (let i = 0; i < 3; ++i) {
            const p = await phone.newPage();
            await p.goto(url);
            await waitFor(p, "the menu", (s) => s.menu, 90);
            const before = await state(p);
            assert.ok(before.best === value || before.best === value + 1, `kept ${before.best}, wrote ${value}/${value + 1}`);
            value = before.best;
            await p.evaluate(([n, delay]) => {
                Module.ccall("lanedash_test_set_best", null, ["number"], [n]);
                return new Promise((r) => setTimeout(r, delay));
            }, [value + 1, i]);
            await p.close();
        }
        const p = await phone.newPage();
        await p.goto(url);
        const s = await waitFor(p, "the menu", (s) => s.menu, 90);
        assert.ok(s.best === value || s.best === value + 1);
        assert.strictEqual(s.savedCorrupt, false, "the store was never torn");
        await p.close();
    });
    await phone.close();

    // A desktop window in landscape.
    const desktop = await browser.newContext({ locale: "en-US" });
    await check("landscape 1280 x 720: loading, menu, run", async () => {
        await loadingBar(desktop, { width: 1280, height: 720 }, "desktop-loading");
        const o = await openGame(desktop, { width: 1280, height: 720 });
        const p = o.page;
        const s = await waitFor(p, "the menu", (s) => s.menu, 90);
        assert.strictEqual(s.width, 1280);
        assert.strictEqual(s.height, 720);
        await p.waitForTimeout(1000);
        assertPicture(await shot(p, "desktop-menu"), "the landscape menu");
        await p.keyboard.down("Enter");
        await nextFrame(p);
        await p.keyboard.up("Enter");
        await waitFor(p, "the run", (s) => s.status === 2, 90);
        await p.evaluate(() => lanedashTest.autopilot(true));
        await p.waitForTimeout(4000);
        assertPicture(await shot(p, "desktop-run"), "the landscape run");
        await p.close();
    });

    await check("the same seed gives the same state hash as lanedash --headless", async () => {
        const p = (await openGame(desktop, { width: 640, height: 360 }, "?mode=headless&seconds=30&seed=7")).page;
        await p.waitForFunction(() => window.lanedashTest.reports.headless, null, { timeout: 120000 });
        const line = await p.evaluate(() => window.lanedashTest.reports.headless);
        console.log("  browser: " + line);
        const hash = / hash=([0-9a-f]+)/.exec(line);
        assert.ok(hash, "the page's summary has a hash");
        if (nativeGame) {
            const data = fs.mkdtempSync("/tmp/lanedash-native-");
            const native = execFileSync(nativeGame, ["--headless", "--seconds", "30", "--seed", "7", "--data-dir", data],
                { encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] });
            fs.rmSync(data, { recursive: true, force: true });
            console.log("  native:  " + native.trim());
            assert.strictEqual(hash[1], / hash=([0-9a-f]+)/.exec(native)[1]);
            const fields = (l) => l.replace(/ wall=\S+/, "").replace(/ language=\d+/, "");
            assert.strictEqual(fields(line), fields(native.trim()));
        }
        await p.close();
    });
    await desktop.close();

    // No WebGL 2: the page says so instead of failing silently.
    await check("without WebGL 2 the page says so", async () => {
        const b = await chromium.launch({ executablePath: chromiumPath, args: [...baseArgs, "--disable-gpu", "--disable-webgl", "--disable-webgl2"] });
        const p = await b.newPage();
        await p.goto(url);
        await p.waitForSelector("#message", { state: "visible", timeout: 20000 });
        const text = await p.textContent("#message");
        assert.match(text, /WebGL 2/);
        await p.screenshot({ path: path.join(outDir, "no-webgl2.png") });
        await b.close();
    });

    await browser.close();
    console.log(`time to the menu in headless Chromium: ${figures.timeToMenuMs} ms`);
    const failed = results.filter((r) => !r.ok).length;
    console.log(`${results.length - failed} of ${results.length} browser checks passed`);
    process.exit(failed ? 1 : 0);
})().catch((e) => {
    console.error(e);
    process.exit(1);
});
