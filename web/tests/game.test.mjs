// The game itself in the page (build/web), played by touch in headless
// chromium, against the native build of the same tree: the first frames look
// like the native window's, a drag on the joystick walks, a tap claims a
// reward, the bot's first five missions played through the page's input end in
// the native headless state, and the stored data folder carries the game over
// a reload (and a damaged copy is treated as the desktop treats it).
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";
import { dump, launch, openGame, playOneSecond, serve, step } from "./harness.mjs";
import { parseScript, replayInPage } from "./replay.mjs";

const webDir = process.env.MILLSTEAD_WEB_DIR;
const native = process.env.MILLSTEAD_NATIVE;
const work = fs.mkdtempSync(path.join(os.tmpdir(), "millstead-web-game-"));
// Native runs of a debug build with sanitizers: the leak report is about Mesa and X, not us.
const nativeEnv = { ...process.env, ASAN_OPTIONS: "detect_leaks=0", SDL_AUDIODRIVER: "dummy" };
const DT = Math.fround(1 / 60);

let recording;
let events;
let fiveMissionsData; // the bot's data folder after five missions, closed cleanly
let browser;

function runNative(args, dataDir = fs.mkdtempSync(path.join(work, "data-"))) {
    return execFileSync(native, [...args, "--data-dir", dataDir], {
        env: nativeEnv,
        encoding: "utf8",
        maxBuffer: 64 << 20,
        stdio: ["ignore", "pipe", "ignore"],
    });
}

// Frames from the start until the frame that starts at `time` (the clock a
// headless run keeps: the float frame time summed in double).
function framesUntil(time) {
    let t = 0;
    let frames = 0;
    while (t + 1e-9 < time) {
        t += DT;
        ++frames;
    }
    return frames;
}

before(async () => {
    const file = path.join(work, "five-missions.txt");
    fiveMissionsData = fs.mkdtempSync(path.join(work, "five-"));
    runNative(["autoplay", "--until-mission", "5", "--record", file], fiveMissionsData);
    recording = fs.readFileSync(file, "utf8");
    events = parseScript(recording);
    browser = await launch();
});

after(async () => {
    await browser?.close();
    fs.rmSync(work, { recursive: true, force: true });
});

async function freshPage(t, context = browser.context) {
    const own = await serve(webDir);
    const page = await context.newPage();
    t.after(async () => {
        await page.close().catch(() => {}); // gone already when its browser went first
        await own.close();
    });
    return { page, url: own.url };
}

// A small screen keeps the software rasterizer's share of the long runs down
// (the bot's taps are points of the reference screen: they land on the same buttons).
const SMALL = { viewport: { width: 180, height: 320 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
async function smallScreen(t) {
    const small = await launch(SMALL);
    t.after(() => small.close());
    return small;
}

const replay = (page, list, frames, state) => page.evaluate(replayInPage, { events: list, frames, state });

// Mean absolute difference per channel, and the share of pixels where some
// channel differs by more than `far`, of two PNGs of the same size.
function comparePngs(page, a, b, far) {
    return page.evaluate(
        async ([pa, pb, limit]) => {
            const decode = async (b64) => createImageBitmap(await (await fetch(`data:image/png;base64,${b64}`)).blob());
            const [ia, ib] = await Promise.all([decode(pa), decode(pb)]);
            if (ia.width !== ib.width || ia.height !== ib.height) {
                return { size: [ia.width, ia.height, ib.width, ib.height] };
            }
            const pixels = (image) => {
                const c = new OffscreenCanvas(image.width, image.height).getContext("2d");
                c.drawImage(image, 0, 0);
                return c.getImageData(0, 0, image.width, image.height).data;
            };
            const [da, db] = [pixels(ia), pixels(ib)];
            let sum = 0;
            let farPixels = 0;
            for (let i = 0; i < da.length; i += 4) {
                let most = 0;
                for (let c = 0; c < 3; ++c) {
                    const d = Math.abs(da[i + c] - db[i + c]);
                    sum += d;
                    most = Math.max(most, d);
                }
                farPixels += most > limit ? 1 : 0;
            }
            const count = da.length / 4;
            return { size: [ia.width, ia.height], mean: sum / (count * 3), farShare: farPixels / count };
        },
        [a.toString("base64"), b.toString("base64"), far],
    );
}

test("the first mission's first frames look like the native window's", async (t) => {
    const xvfb = spawnSync("sh", ["-c", "command -v xvfb-run"]).status === 0;
    if (!xvfb) {
        t.skip("no xvfb-run for the native window");
        return;
    }
    const frames = 30;
    const [width, height] = [Math.round(412 * 2.625), Math.round(915 * 2.625)];
    const nativePng = path.join(work, "native.png");
    const dataDir = fs.mkdtempSync(path.join(work, "data-"));
    execFileSync("xvfb-run", ["-a", "-s", `-screen 0 ${width + 64}x${height + 64}x24`, native,
        "--data-dir", dataDir, "--size", `${width}x${height}`, "--screenshot", nativePng, "--frames", String(frames)],
    { env: nativeEnv, stdio: "ignore" });

    const { page, url } = await freshPage(t);
    await openGame(page, url);
    await step(page, frames, DT);
    const state = await dump(page);
    assert.equal(state.game.mission.index, 0);
    const pagePng = await page.screenshot({ scale: "device" });
    fs.writeFileSync(path.join(work, "page.png"), pagePng);
    const diff = await comparePngs(page, pagePng, fs.readFileSync(nativePng), 48);
    console.log(`first frames, page vs native window: ${JSON.stringify(diff)}`);
    assert.deepEqual(diff.size, [width, height]);
    // Two software rasterizers (SwiftShader, llvmpipe) differ at a few edges
    // (measured: mean 0.23, 0.12% far); a moved panel or a missing grove is far beyond these.
    assert.ok(diff.mean < 2 && diff.farShare < 0.01, JSON.stringify(diff));
});

test("a touch drag on the joystick walks the player", async (t) => {
    const { page, url } = await freshPage(t);
    await openGame(page, url);
    // Past the opening, until the stick moves the player.
    let before = await dump(page);
    for (let i = 0; i < 40 && !before.game?.canMove; ++i) {
        await step(page, 30, DT);
        before = await dump(page);
    }
    assert.equal(before.game?.canMove, true);
    const cdp = await page.context().newCDPSession(page);
    const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
    await touch("touchStart", [{ x: 206, y: 760, id: 7 }]);
    await step(page, 3, DT);
    await touch("touchMove", [{ x: 206, y: 660, id: 7 }]);
    await step(page, 60, DT);
    await touch("touchEnd", []);
    await step(page, 3, DT);
    const moved = await dump(page);
    const [dx, , dz] = moved.playerPosition.map((v, i) => v - before.playerPosition[i]);
    assert.ok(Math.hypot(dx, dz) > 1, `moved ${Math.hypot(dx, dz)} m`);
    // That first touch started the sound: a second of frames in real time is heard.
    await page.waitForFunction(() => window.millsteadPage.sound.context?.state === "running");
    const sound = await playOneSecond(page);
    assert.ok(sound.posted > 0 && sound.played > 0, JSON.stringify(sound));
});

test("on a desktop browser the keys steer and a mouse drag does too", async (t) => {
    const desktop = await launch({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 1 });
    t.after(() => desktop.close());
    const { page, url } = await freshPage(t, desktop.context);
    await openGame(page, url);
    let state = await dump(page);
    for (let i = 0; i < 40 && !state.game?.canMove; ++i) {
        await step(page, 30, DT);
        state = await dump(page);
    }
    const walked = async (move) => {
        const from = (await dump(page)).playerPosition;
        await move();
        const to = (await dump(page)).playerPosition;
        return Math.hypot(to[0] - from[0], to[2] - from[2]);
    };
    const byKey = await walked(async () => {
        await page.keyboard.down("KeyW");
        await step(page, 60, DT);
        await page.keyboard.up("KeyW");
        await step(page, 3, DT);
    });
    const byMouse = await walked(async () => {
        await page.mouse.move(180, 500);
        await page.mouse.down();
        await step(page, 3, DT);
        await page.mouse.move(180, 420);
        await step(page, 60, DT);
        await page.mouse.up();
        await step(page, 3, DT);
    });
    assert.ok(byKey > 1 && byMouse > 1, `W: ${byKey} m, mouse drag: ${byMouse} m`);
});

test("a tap on the reward window's button claims the reward", async (t) => {
    const { page, url } = await freshPage(t, (await smallScreen(t)).context);
    await openGame(page, url);
    // The bot's walk up to its first tap, which is on the claim button.
    const tap = events.findIndex((e) => e.action === "tap");
    await replay(page, events.slice(0, tap), framesUntil(events[tap].time));
    const open = await dump(page);
    assert.ok(open.game.windows.includes("MissionReward"), JSON.stringify(open.game.windows));
    const cdp = await page.context().newCDPSession(page);
    const { x, y } = events[tap];
    const point = { x: (x / 1080) * SMALL.viewport.width, y: (1 - y / 1920) * SMALL.viewport.height, id: 3 };
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [point] });
    await step(page, 2, DT);
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    await step(page, 120, DT);
    const claimed = await dump(page);
    assert.equal(claimed.player.missionIndex, open.player.missionIndex + 1);
    assert.ok(!claimed.game.windows.includes("MissionReward"));
});

test("the bot's first five missions through the page end as headless native, and a reload goes on from there", async (t) => {
    const { page, url } = await freshPage(t, (await smallScreen(t)).context);
    await openGame(page, url);
    const frames = framesUntil(events.at(-1).time + 3);
    await replay(page, events, frames);
    const inPage = await dump(page);
    const file = path.join(work, "replay.txt");
    fs.writeFileSync(file, recording);
    const headless = JSON.parse(
        runNative(["--headless", "--input", file, "--frames", String(frames), "--size", "180x320", "--dump-state", "-"]),
    );
    // The one difference allowed: where each build finds its content.
    const relative = (scene) => scene.slice(scene.lastIndexOf("/content/") + 1);
    [inPage, headless].forEach((d) => (d.scene = relative(d.scene)));
    if (JSON.stringify(inPage) !== JSON.stringify(headless)) {
        console.log("the page and native differ: is build/web older than this tree? (scripts/web rebuilds it)");
    }
    assert.equal(inPage.player.missionIndex, 5);
    assert.deepEqual(inPage, headless);

    // Reload: the stored folder carries the game on.
    await page.evaluate(() => window.millsteadPage.keeper.persist());
    await page.reload();
    await openGame(page, url);
    await step(page, 2, DT);
    const reloaded = await dump(page);
    // The time played since the last save is counted in memory only and lost with the page.
    const unsaved = ({ timePlayed, ...rest }) => rest;
    assert.deepEqual(unsaved(reloaded.player), unsaved(inPage.player));
    assert.ok(reloaded.player.timePlayed <= inPage.player.timePlayed + 1);

});

test("a saved record damaged in the stored copy is kept aside and the game starts fresh", async (t) => {
    const { page, url } = await freshPage(t);
    await openGame(page, url);
    // The bot's folder after five missions (its store closed, so the record is
    // in the database file itself), one letter of the record changed.
    const files = fs.readdirSync(fiveMissionsData).filter((n) => !n.endsWith(".lock"));
    const storeName = files.find((n) => n.endsWith(".sqlite"));
    const store = fs.readFileSync(path.join(fiveMissionsData, storeName));
    const text = store.toString("latin1");
    const run = [...text.matchAll(/[A-Za-z0-9+/]{200,}={0,2}/g)].sort((a, b) => b[0].length - a[0].length)[0];
    const at = run.index + Math.floor(run[0].length / 2);
    store[at] = store[at] === 65 ? 66 : 65;
    const folder = files.map((n) => [n, [...(n === storeName ? store : fs.readFileSync(path.join(fiveMissionsData, n)))]]);
    await page.evaluate(async (list) => {
        const { storeDataFolder } = await import("./src/saves.js");
        window.millsteadPage.keeper.persist = () => Promise.resolve(); // not over the damaged copy on the way out
        await storeDataFolder(list.map(([n, b]) => [n, new Uint8Array(b)]));
    }, folder);
    const lines = [];
    page.on("console", (m) => lines.push(m.text()));
    await page.reload();
    await openGame(page, url);
    await step(page, 2, DT);
    const fresh = await dump(page);
    assert.equal(fresh.player.missionIndex, 0);
    // The game's own word for it, as on the desktop.
    assert.ok(lines.some((l) => /cannot be read .* it is kept under "[^"]+" and a fresh record is used/.test(l)), lines.join("\n"));
});

test("a stored database that is not one gets the desktop's start failure, and is left as it was", async (t) => {
    const { page, url } = await freshPage(t);
    await openGame(page, url);
    await step(page, 10, DT);
    await page.evaluate(() => window.millsteadPage.keeper.persist());
    const name = await page.evaluate(async () => {
        const { restoreDataFolder, storeDataFolder } = await import("./src/saves.js");
        window.millsteadPage.keeper.persist = () => Promise.resolve(); // not over the damaged copy on the way out
        const files = await restoreDataFolder();
        const store = files.find(([n]) => n.endsWith(".sqlite"));
        await storeDataFolder([[store[0], new TextEncoder().encode("not a database at all")]]);
        return store[0];
    });
    const lines = [];
    page.on("console", (m) => lines.push(m.text()));
    await page.reload();
    await page.waitForFunction(() => window.millsteadPage?.failure || window.millsteadPage?.ready);
    if (await page.evaluate(() => window.millsteadPage.ready)) {
        await step(page, 10, DT); // the canvas shows the reason, as the desktop window does
    }
    const reason = new RegExp(`${name.replace(".", "\\.")}.*damaged or not a database`);
    const failure = await page.evaluate(() => window.millsteadPage.failure ?? "");
    assert.ok(reason.test(failure) || lines.some((l) => reason.test(l)), `${failure}\n${lines.join("\n")}`);
    await page.evaluate(() => window.millsteadPage.keeper.writing);
    const still = await page.evaluate(async (n) => {
        const { restoreDataFolder } = await import("./src/saves.js");
        const file = (await restoreDataFolder()).find(([f]) => f === n);
        return new TextDecoder().decode(file[1]);
    }, name);
    assert.equal(still, "not a database at all");
});

test("the page is an installable app and starts offline once installed", async (t) => {
    const own = await serve(webDir);
    const page = await browser.context.newPage();
    t.after(async () => {
        await page.close();
        await own.close();
    });
    await page.goto(own.url);
    await page.waitForFunction(() => window.millsteadPage?.firstFrameAt !== null);
    await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        if (!navigator.serviceWorker.controller) {
            await new Promise((r) => navigator.serviceWorker.addEventListener("controllerchange", r, { once: true }));
        }
    });
    const cdp = await page.context().newCDPSession(page);
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    assert.deepEqual(installabilityErrors, []);
    await own.close();
    await page.reload();
    await page.waitForFunction(() => window.millsteadPage?.firstFrameAt !== null || window.millsteadPage?.failure);
    assert.equal(await page.evaluate(() => window.millsteadPage.failure), null);
});
