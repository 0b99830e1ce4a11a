// ctest's entry to the browser tests: runs one test file when what it needs is
// on this machine, else exits 77 (skipped) saying what is missing.
//   node web/tests/run.mjs page
//   node web/tests/run.mjs game BUILD_WEB_DIR NATIVE_MILLSTEAD
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { findChromium } from "./harness.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const [suite, webDir, native] = process.argv.slice(2);

function skip(reason) {
    console.log(`web tests (${suite}): skipped: ${reason}`);
    process.exit(77);
}

if (!["page", "game"].includes(suite)) {
    console.error("usage: run.mjs page | game BUILD_WEB_DIR NATIVE_MILLSTEAD");
    process.exit(2);
}
if (!fs.existsSync(path.join(here, "../node_modules/playwright-core"))) {
    skip("web/node_modules is missing (npm ci in web/, done by scripts/web)");
}
if (!findChromium()) {
    skip("chromium is not installed (scripts/web installs it)");
}
const env = { ...process.env };
if (suite === "game") {
    if (!webDir || !fs.existsSync(path.join(webDir, "index.html"))) {
        skip(`${webDir}/index.html is missing (scripts/web builds the page)`);
    }
    env.MILLSTEAD_WEB_DIR = path.resolve(webDir);
    env.MILLSTEAD_NATIVE = path.resolve(native);
}
const result = spawnSync(process.execPath, ["--test", "--test-concurrency=1", path.join(here, `${suite}.test.mjs`)], {
    stdio: "inherit",
    env,
});
process.exit(result.status ?? 1);
