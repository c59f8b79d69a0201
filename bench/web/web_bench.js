// The run loop in the browser: the page's ?mode=bench runs the same attract-mode frames as
// bench/flow (headless, nothing drawn) and measures them with the page's clock; the native
// figures come from flow_bench. Prints both and their ratio (browser / native).
//
//     node bench/web/web_bench.js URL [FLOW_BENCH]
"use strict";
const { execFileSync } = require("child_process");
const { chromium } = require("../../tests/browser/node_modules/playwright-core");

const [url, flowBench] = process.argv.slice(2);
(async () => {
    const browser = await chromium.launch({
        executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
        args: ["--headless=new", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
    });
    const page = await browser.newPage();
    await page.goto(url + "?mode=bench");
    await page.waitForFunction(() => window.lanedashTest.reports.bench || window.lanedashTest.reports.error, null,
        { timeout: 300000 });
    const reports = await page.evaluate(() => window.lanedashTest.reports);
    await browser.close();
    if (!reports.bench) throw new Error("the page's benchmark failed: " + reports.error);
    const web = JSON.parse(reports.bench);
    console.log(`browser (headless Chromium, WebAssembly): start to the first menu ${web.toMenuMs.toFixed(0)} ms, ` +
        `menu frame median ${web.menuMedianUs.toFixed(1)} us, run frame median ${web.runMedianUs.toFixed(1)} us`);
    if (!flowBench) return;
    const out = execFileSync(flowBench, { encoding: "utf8" });
    const median = (name) => Number(new RegExp(`${name}\\s*: \\d+ steady frames, median ([0-9.]+) us`).exec(out)[1]);
    const menu = median("menu"), run = median("run");
    console.log(`native (flow_bench):                      menu frame median ${menu.toFixed(1)} us, run frame median ${run.toFixed(1)} us`);
    console.log(`browser / native: menu ${(web.menuMedianUs / menu).toFixed(2)}x, run ${(web.runMedianUs / run).toFixed(2)}x (target: within 2x)`);
})().catch((e) => {
    console.error(e);
    process.exit(1);
});
