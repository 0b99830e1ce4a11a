// The page's server: types, the precompressed twins, revalidation, and no way
// out of the served folder.
import assert from "node:assert/strict";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";
import zlib from "node:zlib";
import { serve } from "./harness.mjs";

let root;
let server;

before(async () => {
    root = fs.mkdtempSync(path.join(os.tmpdir(), "millstead-serve-"));
    fs.mkdirSync(path.join(root, "web"));
    const wasm = Buffer.from([0, 97, 115, 109, 1, 0, 0, 0]);
    fs.writeFileSync(path.join(root, "web/millstead.wasm"), wasm);
    fs.writeFileSync(path.join(root, "web/millstead.wasm.gz"), zlib.gzipSync(wasm));
    fs.writeFileSync(path.join(root, "web/millstead.wasm.br"), zlib.brotliCompressSync(wasm));
    fs.writeFileSync(path.join(root, "web/index.html"), "<!doctype html>");
    fs.writeFileSync(path.join(root, "web/manifest.webmanifest"), "{}");
    fs.writeFileSync(path.join(root, "web/sw.js"), "//");
    fs.writeFileSync(path.join(root, "secret.txt"), "outside");
    server = await serve(path.join(root, "web"));
});

after(async () => {
    await server.close();
    fs.rmSync(root, { recursive: true, force: true });
});

function get(urlPath, headers = {}) {
    return new Promise((resolve, reject) => {
        const req = http.request(new URL(urlPath, server.url), { headers, path: urlPath }, (res) => {
            const chunks = [];
            res.on("data", (c) => chunks.push(c));
            res.on("end", () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
        });
        req.on("error", reject);
        req.end();
    });
}

test("serves each file with its type and the best encoding the browser takes", async () => {
    const cases = [
        // path, accept-encoding, status, type, encoding, cache-control
        ["/millstead.wasm", "gzip, deflate, br", 200, "application/wasm", "br", "no-cache"],
        ["/millstead.wasm", "gzip, deflate", 200, "application/wasm", "gzip", "no-cache"],
        ["/millstead.wasm", "br;q=0, gzip", 200, "application/wasm", "gzip", "no-cache"],
        ["/millstead.wasm", "", 200, "application/wasm", undefined, "no-cache"],
        ["/", "gzip", 200, "text/html; charset=utf-8", undefined, "no-cache"],
        ["/manifest.webmanifest", "", 200, "application/manifest+json", undefined, "no-cache"],
        ["/sw.js", "", 200, "text/javascript; charset=utf-8", undefined, "no-cache, no-store"],
        ["/missing.js", "", 404],
        ["/../secret.txt", "", 404],
        ["/%2e%2e/secret.txt", "", 404],
        ["/%E0%A4%A", "", 404],
    ];
    for (const [urlPath, acceptEncoding, status, type, encoding, cache] of cases) {
        const res = await get(urlPath, { "Accept-Encoding": acceptEncoding });
        const label = `${urlPath} (${acceptEncoding})`;
        assert.equal(res.status, status, label);
        if (status !== 200) {
            continue;
        }
        assert.equal(res.headers["content-type"], type, label);
        assert.equal(res.headers["content-encoding"], encoding, label);
        assert.equal(res.headers["cache-control"], cache, label);
    }
    const wasm = await get("/millstead.wasm", { "Accept-Encoding": "br" });
    assert.deepEqual([...zlib.brotliDecompressSync(wasm.body)], [0, 97, 115, 109, 1, 0, 0, 0]);
});

test("a file the browser has is answered with 304", async () => {
    const first = await get("/millstead.wasm", { "Accept-Encoding": "gzip" });
    const again = await get("/millstead.wasm", { "Accept-Encoding": "gzip", "If-None-Match": first.headers.etag });
    assert.equal(again.status, 304);
    // Another encoding is another body, so not the same tag.
    const plain = await get("/millstead.wasm", { "If-None-Match": first.headers.etag });
    assert.equal(plain.status, 200);
});
