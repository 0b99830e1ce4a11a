// What the browser tests share: the staged page served on a free port, and
// Debian's chromium, headless, with software WebGL, driven by playwright-core.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { createServer } from "../tools/serve.mjs";

export const PHONE = {
    viewport: { width: 412, height: 915 },
    deviceScaleFactor: 2.625,
    isMobile: true,
    hasTouch: true,
};

export function findChromium() {
    for (const name of ["chromium", "chromium-browser"]) {
        try {
            return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
        } catch {
            // try the next name
        }
    }
    return null;
}

export async function serve(root) {
    const server = createServer(root);
    await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
    const sockets = new Set();
    server.on("connection", (s) => {
        sockets.add(s);
        s.on("close", () => sockets.delete(s));
    });
    return {
        url: `http://127.0.0.1:${server.address().port}/`,
        close: () =>
            new Promise((resolve) => {
                for (const s of sockets) {
                    s.destroy();
                }
                server.close(resolve);
            }),
    };
}

export async function launch(device = PHONE) {
    const executablePath = findChromium();
    if (!executablePath) {
        throw new Error("chromium is not on the PATH (scripts/setup installs it)");
    }
    const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), "millstead-chromium-"));
    const args = [
        "--use-gl=angle",
        "--use-angle=swiftshader",
        "--enable-unsafe-swiftshader",
        "--ignore-gpu-blocklist",
        "--disable-quic",
        "--no-first-run",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--disable-background-timer-throttling",
        "--disable-renderer-backgrounding",
        "--mute-audio",
    ];
    // Chromium refuses to start as root with its sandbox, and containers often
    // lack the namespaces it needs; these runs only load our own local page.
    args.push("--no-sandbox");
    const { chromium } = await import("playwright-core");
    const context = await chromium.launchPersistentContext(userDataDir, {
        executablePath,
        headless: true,
        args,
        ...device,
    });
    const close = async () => {
        await context.close();
        fs.rmSync(userDataDir, { recursive: true, force: true });
    };
    return { context, close };
}

// Opens the page in test mode (frames stepped by the test) and waits for the
// game to have started.
export async function openGame(page, url, query = "test") {
    const errors = [];
    page.on("pageerror", (e) => errors.push(String(e)));
    await page.goto(`${url}?${query}`);
    await page.waitForFunction(() => window.millsteadPage?.ready || window.millsteadPage?.failure, null, {
        timeout: 60000,
    });
    const failure = await page.evaluate(() => window.millsteadPage.failure);
    if (failure) {
        throw new Error(`the page did not start: ${failure}\n${errors.join("\n")}`);
    }
    return errors;
}

export const step = (page, frames, dt = 1 / 60) =>
    page.evaluate(
        ([n, d]) => {
            for (let i = 0; i < n; ++i) {
                if (window.millsteadPage.frame(d) !== 0) {
                    break;
                }
            }
        },
        [frames, dt],
    );

export const dump = (page) =>
    page.evaluate(() => {
        const game = window.millsteadPage.game;
        const ptr = game.millstead_state_dump();
        const bytes = new Uint8Array(game.memory.buffer, ptr);
        return JSON.parse(new TextDecoder().decode(bytes.subarray(0, bytes.indexOf(0))));
    });

// A second of frames in real time, then what the sound posted and the worklet played.
export async function playOneSecond(page) {
    await page.evaluate(async () => {
        const end = performance.now() + 1000;
        while (performance.now() < end) {
            window.millsteadPage.frame(1 / 60);
            await new Promise((r) => setTimeout(r, 16));
        }
    });
    return page.evaluate(() => ({ ...window.millsteadPage.sound.stats, posted: window.millsteadPage.sound.posted }));
}
