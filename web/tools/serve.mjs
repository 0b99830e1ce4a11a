// A small static server for build/web: the right types (application/wasm,
// the manifest), the precompressed .br/.gz twin when the browser takes it,
// revalidation with ETags, and sw.js never cached, so a new build is seen.
//
// node web/tools/serve.mjs [--root build/web] [--port 8080] [--host 127.0.0.1]
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { fileURLToPath } from "node:url";

export const TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".wasm": "application/wasm",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".css": "text/css; charset=utf-8",
    ".ttf": "font/ttf",
    ".txt": "text/plain; charset=utf-8",
};

function accepts(header, encoding) {
    return (header ?? "").split(",").some((part) => {
        const [name, ...rest] = part.trim().split(";");
        const q = rest.find((r) => r.trim().startsWith("q="));
        return name.trim() === encoding && (!q || Number(q.trim().slice(2)) > 0);
    });
}

// Resolves the request to a file under root, or null (outside root, missing).
function locate(root, urlPath) {
    let name;
    try {
        name = decodeURIComponent(urlPath.split("?")[0]);
    } catch {
        return null;
    }
    if (name.endsWith("/")) {
        name += "index.html";
    }
    const file = path.resolve(root, `.${name}`);
    if (file !== root && !file.startsWith(root + path.sep)) {
        return null;
    }
    return fs.existsSync(file) && fs.statSync(file).isFile() ? file : null;
}

export function createServer(rootDir) {
    const root = path.resolve(rootDir);
    const server = http.createServer((req, res) => {
        const file = locate(root, req.url ?? "/");
        if (req.method !== "GET" && req.method !== "HEAD") {
            res.writeHead(405, { Allow: "GET, HEAD" }).end();
            return;
        }
        if (!file) {
            res.writeHead(404, { "Content-Type": "text/plain; charset=utf-8" }).end("not found\n");
            return;
        }
        const type = TYPES[path.extname(file)] ?? "application/octet-stream";
        let served = file;
        let encoding = null;
        for (const [enc, ext] of [["br", ".br"], ["gzip", ".gz"]]) {
            if (accepts(req.headers["accept-encoding"], enc) && fs.existsSync(file + ext)) {
                served = file + ext;
                encoding = enc;
                break;
            }
        }
        const stat = fs.statSync(served);
        const etag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}${encoding ? `-${encoding}` : ""}"`;
        const headers = {
            "Content-Type": type,
            "Content-Length": stat.size,
            ETag: etag,
            Vary: "Accept-Encoding",
            // Every file is checked with the server on use (a 304 costs a few
            // bytes); the worker script must never come from a cache at all.
            "Cache-Control": path.basename(file) === "sw.js" ? "no-cache, no-store" : "no-cache",
            "X-Content-Type-Options": "nosniff",
        };
        if (encoding) {
            headers["Content-Encoding"] = encoding;
        }
        if (req.headers["if-none-match"] === etag) {
            res.writeHead(304, { ETag: etag, "Cache-Control": headers["Cache-Control"], Vary: "Accept-Encoding" }).end();
            return;
        }
        res.writeHead(200, headers);
        if (req.method === "HEAD") {
            res.end();
            return;
        }
        fs.createReadStream(served).pipe(res);
    });
    return server;
}

function main(argv) {
    const options = { root: "build/web", port: "8080", host: "127.0.0.1" };
    for (let i = 0; i < argv.length; i += 2) {
        const key = argv[i]?.replace(/^--/, "");
        if (!(key in options) || argv[i + 1] === undefined) {
            console.error(`serve: unknown flag or missing value: ${argv[i]} (flags: --root DIR --port N --host ADDR)`);
            process.exit(2);
        }
        options[key] = argv[i + 1];
    }
    const port = Number(options.port);
    if (!Number.isInteger(port) || port < 0 || port > 65535) {
        console.error(`serve: --port ${options.port} is not a port number`);
        process.exit(2);
    }
    if (!fs.existsSync(path.join(options.root, "index.html"))) {
        console.error(`serve: ${options.root}/index.html is missing: build the page first (scripts/web)`);
        process.exit(1);
    }
    const server = createServer(options.root);
    server.on("error", (error) => {
        console.error(`serve: ${error.message}`);
        process.exit(1);
    });
    server.listen(port, options.host, () => {
        const { port: bound } = server.address();
        const shown = options.host === "0.0.0.0" ? "this machine's address" : options.host;
        console.log(`serve: ${path.resolve(options.root)} on http://${shown}:${bound}/ (Ctrl-C stops)`);
    });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
    main(process.argv.slice(2));
}
