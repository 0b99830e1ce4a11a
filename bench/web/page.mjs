// The page's figures in headless chromium at the phone's size (412x915 at
// pixel ratio 2.625, software GL): bytes sent for a first visit (all files,
// headers included, with the encodings chromium takes over http), navigation
// to the first drawn frame (first visit, then from the service worker), and
// the frame rate of a late game.
//
//   node bench/web/page.mjs [--web build/web] [--native build/release/app/millstead] [--seconds 5]
//                           [--dpr N]   (the page's pixel-ratio cap, ?dpr=N)
//                           [--settle S] (seconds of late game before measuring; the
//                                         pixel-ratio governor acts in the first ~10)
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { createServer } from "../../web/tools/serve.mjs";
import { launch } from "../../web/tests/harness.mjs";

const options = { web: "build/web", native: "build/release/app/millstead", seconds: "5", dpr: "", settle: "2" };
for (let i = 2; i < process.argv.length; i += 2) {
    const key = process.argv[i].replace(/^--/, "");
    if (!(key in options) || process.argv[i + 1] === undefined) {
        console.error("usage: page.mjs [--web DIR] [--native MILLSTEAD] [--seconds S] [--dpr N] [--settle S]");
        process.exit(2);
    }
    options[key] = process.argv[i + 1];
}

// A server that counts what it sends.
async function countingServer(root) {
    const server = createServer(root);
    const sockets = new Set();
    let closedBytes = 0;
    server.on("connection", (s) => {
        sockets.add(s);
        s.on("close", () => {
            closedBytes += s.bytesWritten;
            sockets.delete(s);
        });
    });
    await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
    return {
        url: `http://127.0.0.1:${server.address().port}/`,
        sent: () => closedBytes + [...sockets].reduce((sum, s) => sum + s.bytesWritten, 0),
        close: () => new Promise((resolve) => {
            for (const s of sockets) {
                s.destroy();
            }
            server.close(resolve);
        }),
    };
}

const firstFrame = (page) =>
    page.waitForFunction(() => window.millsteadPage?.firstFrameAt ?? (window.millsteadPage?.failure ? -1 : null), null, {
        timeout: 60000,
    }).then((h) => h.jsonValue());

const server = await countingServer(options.web);
const browser = await launch();
try {
    const page = await browser.context.newPage();
    await page.goto(options.dpr ? `${server.url}?dpr=${options.dpr}` : server.url);
    const coldMs = await firstFrame(page);
    if (coldMs < 0) {
        throw new Error(`the page did not start: ${await page.evaluate(() => window.millsteadPage.failure)}`);
    }
    // The service worker fetches its files once the game runs; wait for it.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForTimeout(1000);
    const firstVisitBytes = server.sent();
    await page.reload();
    const warmMs = await firstFrame(page);

    // A late game: the bot plays the whole chain natively, its data folder goes in.
    let lateFps = null;
    if (fs.existsSync(options.native)) {
        const data = fs.mkdtempSync(path.join(os.tmpdir(), "millstead-late-"));
        execFileSync(options.native, ["autoplay", "--data-dir", data], { stdio: "ignore" });
        const files = fs.readdirSync(data).map((n) => [n, [...fs.readFileSync(path.join(data, n))]]);
        fs.rmSync(data, { recursive: true, force: true });
        await page.evaluate(async (list) => {
            const { storeDataFolder } = await import("./src/saves.js");
            await storeDataFolder(list.map(([n, b]) => [n, new Uint8Array(b)]));
        }, files);
        // Reload without the game writing its folder over the late one on the way out.
        await page.evaluate(() => {
            window.millsteadPage.keeper.persist = () => Promise.resolve();
        });
        await page.reload();
        await firstFrame(page);
        await page.waitForTimeout(Number(options.settle) * 1000); // past the start
        // Time spent in the game's frame call (the wasm frame and issuing its GL
        // calls) beside the whole frame interval, which adds the rasterizer.
        await page.evaluate(() => {
            const p = window.millsteadPage;
            const frame = p.frame;
            p.inFrameMs = 0;
            p.frame = (dt) => {
                const start = performance.now();
                const code = frame(dt);
                p.inFrameMs += performance.now() - start;
                return code;
            };
        });
        const [f0, t0, c0] = await page.evaluate(() => [
            window.millsteadPage.frames, performance.now(), window.millsteadPage.inFrameMs,
        ]);
        await page.waitForTimeout(Number(options.seconds) * 1000);
        const [f1, t1, c1] = await page.evaluate(() => [
            window.millsteadPage.frames, performance.now(), window.millsteadPage.inFrameMs,
        ]);
        const mission = await page.evaluate(() => {
            const g = window.millsteadPage.game;
            const p = g.millstead_state_dump();
            const b = new Uint8Array(g.memory.buffer, p);
            return JSON.parse(new TextDecoder().decode(b.subarray(0, b.indexOf(0)))).player?.missionIndex;
        });
        lateFps = { fps: ((f1 - f0) * 1000) / (t1 - t0), frameCallMs: (c1 - c0) / (f1 - f0), missionIndex: mission };
    }
    const staged = JSON.parse(fs.readFileSync(path.join(options.web, "build.json"), "utf8"));
    const brotli = Object.keys(staged.sizes).reduce((sum, name) => {
        const file = path.join(options.web, name);
        return sum + fs.statSync(fs.existsSync(`${file}.br`) ? `${file}.br` : file).size;
    }, 0);
    console.log(JSON.stringify({
        build: staged.version,
        firstVisitMB: +(firstVisitBytes / 1e6).toFixed(3),
        allFilesBrotliMB: +(brotli / 1e6).toFixed(3),
        firstFrameColdMs: Math.round(coldMs),
        firstFrameFromServiceWorkerMs: Math.round(warmMs),
        lateGame: lateFps && {
            fps: +lateFps.fps.toFixed(1),
            frameCallMs: +lateFps.frameCallMs.toFixed(2),
            missionIndex: lateFps.missionIndex,
        },
        loadAverage: os.loadavg()[0].toFixed(1),
        screen: `412x915 at 2.625, ${await page.evaluate(() => {
            const c = document.getElementById("game");
            return `${c.width}x${c.height}`;
        })} pixels, SwiftShader`,
    }, null, 2));
} finally {
    await browser.close();
    await server.close();
}
