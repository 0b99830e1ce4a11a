// Builds the stand-in reactor (reactor.c) with the wasm toolchain and stages
// the page around it. Returns the staged folder, or null with the reason when
// the toolchain is not on this machine.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, "../../..");

export function buildStubPage() {
    const clang = ["clang-22", "/usr/lib/llvm-22/bin/clang"].find((c) => {
        try {
            execFileSync(c, ["--version"], { stdio: "ignore" });
            return true;
        } catch {
            return false;
        }
    });
    if (!clang || !fs.existsSync("/usr/lib/wasm32-wasi/crt1-reactor.o")) {
        return { skip: "no clang-22 with wasi-libc (scripts/web sets them up)" };
    }
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "millstead-stub-page-"));
    const wasm = path.join(dir, "stub.wasm");
    execFileSync(clang, [
        "--target=wasm32-wasi", "-Wno-deprecated", "--sysroot=/usr", "-isystem", "/usr/include/wasm32-wasi",
        "-L/usr/lib/wasm32-wasi", "-mexec-model=reactor", "-O2", "-Wl,--strip-all",
        "-o", wasm, path.join(here, "reactor.c"), "-lm",
    ]);
    const out = path.join(dir, "web");
    execFileSync(process.execPath, [
        path.join(repo, "web/tools/stage.mjs"), "--out", out, "--wasm", wasm,
        "--content", path.join(repo, "content"), "--gl", path.join(here, "gl.js"),
    ], { stdio: "ignore" });
    return { dir, out };
}
