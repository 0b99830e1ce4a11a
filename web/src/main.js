// Starts the game in the page: checks the browser, downloads the module and the
// content with a progress bar, restores the data folder, runs the game's
// frames from requestAnimationFrame and keeps the data folder stored.
import { ConsoleStdout, File, OpenFile, WASI, WASIProcExit } from "../lib/browser_wasi_shim/index.js";
import { GameSound } from "./audio.js";
import { Preopen, filesFromTree, treeFromFiles, unpack } from "./files.js";
import { createGL } from "./gl.js";
import { GameInput, attachInput } from "./input.js";
import { PixelRatioGovernor } from "./resolution.js";
import { DataFolderKeeper, restoreDataFolder } from "./saves.js";

const params = new URLSearchParams(location.search);
const canvas = document.getElementById("game");
const loading = document.getElementById("loading");
const progressBar = document.getElementById("progress");
const statusLine = document.getElementById("status");

// What the game wrote to standard error lately, for the message on a failure.
const recentErrors = [];

function showMessage(text) {
    loading.hidden = true;
    document.getElementById("message").hidden = false;
    document.getElementById("message-text").textContent = text;
    window.millsteadPage.failure = text;
}

function missingFeature() {
    if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
        return "This browser cannot run WebAssembly, which Millstead needs. Please use a current Chrome, Firefox or Safari (and check that WebAssembly is not switched off).";
    }
    const probe = document.createElement("canvas");
    if (!probe.getContext("webgl2")) {
        return "This browser or device cannot draw with WebGL 2, which Millstead needs. Please use a current browser, and check that hardware acceleration is on.";
    }
    if (typeof indexedDB === "undefined") {
        return "This browser offers no storage (IndexedDB) for the game's progress. Private windows of some browsers turn it off.";
    }
    return null;
}

// Downloads every file in `names`, reporting the bytes received against the
// build's decoded sizes (Content-Length would count compressed bytes).
function makeProgress(sizes, names) {
    const total = names.reduce((sum, n) => sum + (sizes[n] ?? 0), 0) || 1;
    let received = 0;
    return (bytes) => {
        received += bytes;
        const share = Math.min(received / total, 1);
        progressBar.style.width = `${(share * 100).toFixed(1)}%`;
        progressBar.parentElement.setAttribute("aria-valuenow", String(Math.round(share * 100)));
        statusLine.textContent = `Loading… ${(received / 1e6).toFixed(1)} of ${(total / 1e6).toFixed(1)} MB`;
    };
}

async function fetchCounted(url, onBytes) {
    const response = await fetch(url);
    if (!response.ok) {
        throw new Error(`${url}: ${response.status} ${response.statusText}`);
    }
    const reader = response.body.getReader();
    const counted = new ReadableStream({
        async pull(controller) {
            const { done, value } = await reader.read();
            if (done) {
                controller.close();
                return;
            }
            onBytes(value.byteLength);
            controller.enqueue(value);
        },
    });
    return new Response(counted, { headers: { "Content-Type": response.headers.get("Content-Type") ?? "" } });
}

// The canvas's size in device pixels; `cap` keeps the pixel ratio in check
// where the fill rate needs it. (devicePixelContentBoxSize would be exact, but
// emulated pixel ratios do not reach it.)
function canvasPixels(cap) {
    const ratio = Math.min(window.devicePixelRatio || 1, cap);
    const rect = canvas.getBoundingClientRect();
    return [Math.max(1, Math.round(rect.width * ratio)), Math.max(1, Math.round(rect.height * ratio)), ratio];
}

async function boot() {
    const missing = missingFeature();
    if (missing) {
        showMessage(missing);
        return;
    }
    const build = await (await fetch("build.json", { cache: "no-cache" })).json();
    const onBytes = makeProgress(build.sizes, ["millstead.wasm", "content.pack"]);
    const [module, pack, stored] = await Promise.all([
        fetchCounted("millstead.wasm", onBytes).then((r) => WebAssembly.compileStreaming(r)),
        fetchCounted("content.pack", onBytes).then((r) => r.arrayBuffer()),
        restoreDataFolder(),
    ]);
    statusLine.textContent = "Starting…";

    const data = new Preopen("/data", treeFromFiles(stored));
    const fds = [
        new OpenFile(new File([])),
        ConsoleStdout.lineBuffered((line) => console.log(line)),
        ConsoleStdout.lineBuffered((line) => {
            console.warn(line);
            recentErrors.push(line);
            recentErrors.splice(0, recentErrors.length - 8);
        }),
        new Preopen("/content", treeFromFiles(unpack(pack), { readonly: true }), { readonly: true }),
        data,
    ];
    const args = ["millstead", "--data-dir", "/data", "--content", "/content"];
    if (params.has("seed")) {
        args.push("--seed", params.get("seed"));
    }
    const wasi = new WASI(args, [], fds, { debug: false });

    const gl = canvas.getContext("webgl2", {
        antialias: false,
        alpha: false,
        depth: true,
        stencil: true,
        preserveDrawingBuffer: false,
        powerPreference: "high-performance",
    });
    let instance = null;
    const memory = () => instance.exports.memory;
    instance = await WebAssembly.instantiate(module, {
        wasi_snapshot_preview1: wasi.wasiImport,
        gl: createGL(gl, memory),
    });
    const game = instance.exports;
    const keeper = new DataFolderKeeper(() => filesFromTree(data.dir.contents));
    const page = window.millsteadPage;
    Object.assign(page, { game, keeper, data, stored: stored.map(([name]) => name) });

    const run = (call) => {
        try {
            return call();
        } catch (error) {
            // exit() inside a call: 0 is a normal close, reported as -1 like
            // a frame that says the game has closed.
            if (error instanceof WASIProcExit) {
                return error.code === 0 ? -1 : error.code;
            }
            throw error;
        }
    };
    const stop = (code) => {
        keeper.persist();
        page.stopped = code;
        if (code > 0) {
            const detail = recentErrors.length ? `\n\n${recentErrors.join("\n")}` : "";
            const what = code === 3 ? "The game's content is damaged" : "The game stopped with an error";
            showMessage(`${what} (exit code ${code}). Reload the page to try again.${detail}`);
        } else {
            showMessage("The game has closed. Reload the page to play again.");
        }
    };

    wasi.initialize(instance);
    // ?dpr=N fixes the cap; without it the governor may lower it for speed.
    let cap = Number(params.get("dpr")) || Infinity;
    let [width, height, ratio] = canvasPixels(cap);
    canvas.width = width;
    canvas.height = height;
    const started = run(() => game.millstead_start(width, height, ratio));
    if (started !== 0) {
        stop(started);
        return;
    }

    // A turned phone, a resized window or a zoom (a new pixel ratio).
    const onResize = () => {
        const [w, h, r] = canvasPixels(cap);
        if (w !== width || h !== height || r !== ratio) {
            [width, height, ratio] = [w, h, r];
            canvas.width = w;
            canvas.height = h;
            game.millstead_resize(w, h, r);
        }
    };
    new ResizeObserver(onResize).observe(canvas);
    window.addEventListener("resize", onResize);

    const input = new GameInput(game);
    const pollInput = attachInput(canvas, input);
    const sound = new GameSound(game, memory);
    const startSound = () => {
        sound.start();
        // Asks the browser not to evict the saves under storage pressure
        // (granted quietly to an installed app; some browsers ask the player).
        navigator.storage?.persist?.().catch(() => {});
    };
    for (const type of ["pointerdown", "keydown"]) {
        window.addEventListener(type, startSound, { once: true, capture: true });
    }
    Object.assign(page, { input, sound });

    let savedGeneration = game.millstead_saved_generation();
    const afterFrame = () => {
        const generation = game.millstead_saved_generation();
        if (generation !== savedGeneration) {
            savedGeneration = generation;
            keeper.persist();
        }
    };
    // The game is paused while hidden and its folder stored, since a hidden
    // page may never be shown again.
    const setVisible = (visible) => {
        game.millstead_visibility(visible ? 1 : 0);
        if (visible) {
            sound.resume();
        } else {
            input.releaseAll();
            sound.suspend();
            keeper.persist();
        }
    };
    document.addEventListener("visibilitychange", () => setVisible(document.visibilityState === "visible"));
    window.addEventListener("pagehide", () => keeper.persist());
    canvas.addEventListener("webglcontextlost", (e) => {
        e.preventDefault();
        keeper.persist();
        showMessage("The graphics device was reset. Reload the page to go on where you were.");
    });

    // One frame of the game with everything around it; the test hook steps it
    // by hand with a fixed dt, the page from requestAnimationFrame.
    page.frame = (dt) => {
        pollInput();
        const code = run(() => game.millstead_frame(dt));
        sound.pump();
        afterFrame();
        ++page.frames;
        if (code !== 0) {
            stop(code);
        }
        return code;
    };

    loading.hidden = true;
    page.firstFrameAt = null;
    if (params.has("test")) {
        page.ready = true;
        return; // the test drives the frames
    }
    const governor = params.has("dpr") ? null : new PixelRatioGovernor(ratio);
    page.governor = governor;
    let last = performance.now();
    const tick = (now) => {
        // Long gaps (a stall, a background tab) count as one short step.
        const dt = Math.min(Math.max((now - last) / 1000, 0), 0.1);
        last = now;
        if (page.frame(dt) !== 0) {
            return;
        }
        page.firstFrameAt ??= performance.now();
        const lowered = governor?.frame(now);
        if (lowered) {
            cap = lowered;
            onResize();
        }
        requestAnimationFrame(tick);
    };
    document.addEventListener("visibilitychange", () => {
        last = performance.now();
        governor?.restart(last);
    });
    requestAnimationFrame(tick);
    page.ready = true;
}

window.millsteadPage = { frames: 0, ready: false, failure: null };
boot()
    .catch((error) => {
        console.error(error);
        // fetch() fails with a TypeError when there is no network at all.
        const offline = error instanceof TypeError && !navigator.onLine;
        showMessage(
            offline
                ? "Millstead needs the network for its first start; after that it starts offline too."
                : `Millstead could not start: ${error.message}`,
        );
    })
    .then(() => {
        // Offline starts from the second visit on; registering after the game
        // is up lets the worker's downloads come from the HTTP cache.
        if ("serviceWorker" in navigator && !params.has("nosw")) {
            navigator.serviceWorker.register("sw.js").catch((error) => console.warn("no offline start:", error));
        }
    });
