// The page's own machinery in a real browser, around a stand-in reactor
// (stub/reactor.c) whose state is easy to read: loading, messages, input
// routing, sound, the stored data folder and the offline start.
import assert from "node:assert/strict";
import fs from "node:fs";
import { after, before, test } from "node:test";
import { dump, launch, openGame, playOneSecond, serve, step } from "./harness.mjs";
import { buildStubPage } from "./stub/build.mjs";

let stub;
let browser;

before(async () => {
    stub = buildStubPage();
    if (stub.skip) {
        return;
    }
    browser = await launch();
});

after(async () => {
    await browser?.close();
    if (stub?.dir) {
        fs.rmSync(stub.dir, { recursive: true, force: true });
    }
});

const skip = () => (stub.skip ? stub.skip : false);

// A page on a server of its own: a new origin, so nothing stored by another test.
async function freshPage(t) {
    const own = await serve(stub.out);
    const page = await browser.context.newPage();
    t.after(async () => {
        await page.close();
        await own.close();
    });
    return { page, url: own.url, server: own };
}

test("loads with a full progress bar and draws at the phone's pixel size", { skip: skip() }, async (t) => {
    const { page, url } = await freshPage(t);
    await page.goto(`${url}?nosw`);
    await page.waitForFunction(() => window.millsteadPage.firstFrameAt !== null && window.millsteadPage.frames > 2);
    const seen = await page.evaluate(() => ({
        canvas: [document.getElementById("game").width, document.getElementById("game").height],
        loadingHidden: document.getElementById("loading").hidden,
        progress: document.getElementById("progress").style.width,
        touchAction: getComputedStyle(document.getElementById("game")).touchAction,
    }));
    assert.deepEqual(seen, { canvas: [1082, 2402], loadingHidden: true, progress: "100%", touchAction: "none" });
    // The stand-in clears to (0.2, 0.5, 0.2): the frame reached the screen.
    const shot = await page.screenshot({ clip: { x: 200, y: 450, width: 1, height: 1 }, scale: "css" });
    const pixel = await page.evaluate(async (png) => {
        const image = await createImageBitmap(await (await fetch(`data:image/png;base64,${png}`)).blob());
        const c = new OffscreenCanvas(1, 1).getContext("2d");
        c.drawImage(image, 0, 0);
        return [...c.getImageData(0, 0, 1, 1).data];
    }, shot.toString("base64"));
    assert.ok(Math.abs(pixel[0] - 51) <= 2 && Math.abs(pixel[1] - 128) <= 2 && Math.abs(pixel[2] - 51) <= 2, `pixel ${pixel}`);
});

test("a browser without WebAssembly or WebGL 2 gets a message saying so", { skip: skip() }, async (t) => {
    const cases = [
        ["WebAssembly", () => delete window.WebAssembly],
        ["WebGL 2", () => {
            const original = HTMLCanvasElement.prototype.getContext;
            HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
                return type === "webgl2" ? null : original.call(this, type, ...rest);
            };
        }],
    ];
    for (const [what, remove] of cases) {
        const { page, url } = await freshPage(t);
        await page.addInitScript(remove);
        await page.goto(`${url}?nosw`);
        await page.waitForFunction(() => window.millsteadPage?.failure);
        const text = await page.locator("#message-text").textContent();
        assert.match(text, new RegExp(what), `${what}: ${text}`);
        assert.equal(await page.locator("#message").isVisible(), true);
    }
});

// Records the calls the page makes into the game, in order.
async function spyOnInput(page) {
    await page.evaluate(() => {
        const input = window.millsteadPage.input;
        const real = input.game;
        window.calls = [];
        input.game = {
            millstead_pointer: (...a) => (window.calls.push(["pointer", ...a]), real.millstead_pointer(...a)),
            millstead_key: (...a) => (window.calls.push(["key", ...a]), real.millstead_key(...a)),
            millstead_stick: (...a) => (window.calls.push(["stick", ...a]), real.millstead_stick(...a)),
        };
    });
}

test("fingers, the mouse and keys reach the game", { skip: skip() }, async (t) => {
    const { page, url } = await freshPage(t);
    await openGame(page, url, "test&nosw");
    await spyOnInput(page);
    const cdp = await page.context().newCDPSession(page);
    const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
    // Two fingers at once: the stick under one, a tap with the other.
    await touch("touchStart", [{ x: 100, y: 800, id: 1 }]);
    await touch("touchStart", [{ x: 100, y: 800, id: 1 }, { x: 300, y: 100, id: 2 }]);
    await touch("touchMove", [{ x: 140, y: 760, id: 1 }, { x: 300, y: 100, id: 2 }]);
    await touch("touchEnd", [{ x: 140, y: 760, id: 1 }]);
    await touch("touchEnd", []);
    await page.keyboard.down("ArrowUp");
    await page.keyboard.down("ArrowUp"); // a repeat is not a second press
    await page.keyboard.up("ArrowUp");
    await page.keyboard.press("Control+KeyR"); // the browser's, not the game's
    const calls = await page.evaluate(() => window.calls);
    const pointers = calls.filter((c) => c[0] === "pointer");
    const ids = [...new Set(pointers.map((c) => c[2]))];
    assert.equal(ids.length, 2, JSON.stringify(pointers));
    const [first, second] = ids;
    const of = (id) => pointers.filter((c) => c[2] === id).map(([, phase, , x, y]) => [phase, Math.round(x), Math.round(y)]);
    // CSS pixels times 2.625, from the top-left corner.
    assert.deepEqual(of(first), [[0, 263, 2100], [1, 368, 1995], [2, 368, 1995]]);
    assert.deepEqual(of(second)[0], [0, 788, 263]);
    assert.equal(of(second).at(-1)[0], 2);
    assert.deepEqual(calls.filter((c) => c[0] === "key"), [["key", 1, 82], ["key", 0, 82]]);

    // The mouse is one more pointer; other buttons and hovering are not taps.
    await page.evaluate(() => (window.calls = []));
    await page.mouse.move(50, 50);
    await page.mouse.down({ button: "right" });
    await page.mouse.up({ button: "right" });
    await page.mouse.down();
    await page.mouse.move(60, 50);
    await page.mouse.up();
    const mouse = (await page.evaluate(() => window.calls)).map(([, phase]) => phase);
    assert.deepEqual(mouse, [0, 1, 2]);
});

test("sound starts on the first touch and plays the mixer's blocks", { skip: skip() }, async (t) => {
    const { page, url } = await freshPage(t);
    await openGame(page, url, "test&nosw");
    assert.equal(await page.evaluate(() => window.millsteadPage.sound.context), null);
    await page.touchscreen.tap(200, 400);
    await page.waitForFunction(() => window.millsteadPage.sound.context?.state === "running");
    // A second of frames in real time: the worklet plays what the frames render.
    const sound = await playOneSecond(page);
    assert.ok(sound.posted > 0 && sound.played > 0, JSON.stringify(sound));
});

test("the data folder is stored as the game saves and restored on reload", { skip: skip() }, async (t) => {
    const { page, url } = await freshPage(t);
    await openGame(page, url, "test&nosw");
    for (let i = 0; i < 3; ++i) {
        await page.touchscreen.tap(200, 400); // the stand-in saves a count of taps
        await step(page, 1);
    }
    await page.evaluate(() => window.millsteadPage.keeper.writing);
    assert.equal((await dump(page)).taps, 3);
    await page.reload();
    await openGame(page, url, "test&nosw");
    assert.deepEqual(await page.evaluate(() => window.millsteadPage.stored), ["store.db"]);
    const after = await dump(page);
    assert.deepEqual([after.taps, after.damaged], [3, 0]);
});

test("a damaged stored copy reaches the game byte for byte, which keeps it aside", { skip: skip() }, async (t) => {
    const { page, url } = await freshPage(t);
    await openGame(page, url, "test&nosw");
    await page.touchscreen.tap(200, 400);
    await step(page, 1);
    await page.evaluate(() => window.millsteadPage.keeper.writing);
    const garbage = [0, 255, 1, 2, 3, 83, 84, 85, 66, 10];
    await page.evaluate(async (bytes) => {
        const { storeDataFolder } = await import("./src/saves.js");
        await storeDataFolder([["store.db", new Uint8Array(bytes)]]);
    }, garbage);
    await page.reload();
    await openGame(page, url, "test&nosw");
    const state = await dump(page);
    assert.deepEqual([state.taps, state.damaged], [0, 1]);
    const aside = await page.evaluate(() => {
        const file = window.millsteadPage.data.dir.contents.get("store.db.damaged");
        return file ? [...file.data] : null;
    });
    assert.deepEqual(aside, garbage);
});

test("a hidden page pauses the game and stores the data folder", { skip: skip() }, async (t) => {
    const { page, url } = await freshPage(t);
    await openGame(page, url, "test&nosw");
    const setHidden = (hidden) =>
        page.evaluate((h) => {
            Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
            document.dispatchEvent(new Event("visibilitychange"));
        }, hidden);
    await step(page, 5);
    const writes = await page.evaluate(() => window.millsteadPage.keeper.writes);
    await setHidden(true);
    await step(page, 5);
    await page.evaluate(() => window.millsteadPage.keeper.writing);
    assert.equal((await dump(page)).frames, 5);
    assert.equal(await page.evaluate(() => window.millsteadPage.keeper.writes), writes + 1);
    await setHidden(false);
    await step(page, 5);
    assert.equal((await dump(page)).frames, 10);
});

test("once the service worker is in, the page starts without the server", { skip: skip() }, async (t) => {
    const { page, url, server: own } = await freshPage(t);
    await page.goto(url);
    await page.waitForFunction(() => window.millsteadPage.firstFrameAt !== null);
    await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        if (!navigator.serviceWorker.controller) {
            await new Promise((r) => navigator.serviceWorker.addEventListener("controllerchange", r, { once: true }));
        }
    });
    await own.close();
    await page.reload();
    await page.waitForFunction(() => window.millsteadPage.firstFrameAt !== null && window.millsteadPage.frames > 2);
    assert.equal(await page.evaluate(() => window.millsteadPage.failure), null);
});
