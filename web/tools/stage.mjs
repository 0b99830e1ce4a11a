// Puts the page together in an output folder: the page and its modules, the
// WASI shim, the reactor module, the content (and fonts) as one pack, icons,
// the manifest and a service worker whose cache is named after this build.
// Large files get .gz and .br twins for servers that send them as they are.
//
// node web/tools/stage.mjs --out build/web --wasm millstead_web.wasm --content content
//      [--font FILE]... [--icon-tool millstead_icon] [--gl FILE]
// Fonts land in the pack under fonts/; with pyftsubset (Debian's fonttools) on
// the PATH they keep only the scripts and symbol blocks the HUD can draw from
// (Latin, punctuation, arrows, math, dingbats): a tenth of the bytes.
import { createHash } from "node:crypto";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import zlib from "node:zlib";

const webDir = path.dirname(path.dirname(fileURLToPath(import.meta.url)));

function fail(message) {
    console.error(`stage: ${message}`);
    process.exit(2);
}

function parseArgs(argv) {
    const known = ["--out", "--wasm", "--content", "--font", "--icon-tool", "--gl"];
    const args = { font: [] };
    for (let i = 0; i < argv.length; i += 2) {
        if (!known.includes(argv[i]) || argv[i + 1] === undefined) {
            fail(`unknown flag or missing value: ${argv[i]} (flags: ${known.join(" ")})`);
        }
        if (argv[i] === "--font") {
            args.font.push(argv[i + 1]);
        } else {
            args[argv[i].slice(2)] = argv[i + 1];
        }
    }
    for (const needed of ["out", "wasm", "content"]) {
        if (!args[needed]) {
            fail(`--${needed} is required`);
        }
    }
    return args;
}

function listFiles(root, prefix = "") {
    const out = [];
    for (const entry of fs.readdirSync(path.join(root, prefix), { withFileTypes: true })) {
        const rel = prefix ? `${prefix}/${entry.name}` : entry.name;
        if (entry.isDirectory()) {
            out.push(...listFiles(root, rel));
        } else if (entry.isFile()) {
            out.push(rel);
        }
    }
    return out.sort();
}

// One file holding many: a little-endian u32 length, a JSON index
// [[path, size], ...], then the files' bytes back to back (see src/pack.js).
function pack(entries) {
    const index = Buffer.from(JSON.stringify(entries.map(([name, data]) => [name, data.length])));
    const head = Buffer.alloc(4);
    head.writeUInt32LE(index.length);
    return Buffer.concat([head, index, ...entries.map(([, data]) => data)]);
}

const args = parseArgs(process.argv.slice(2));
const out = path.resolve(args.out);
fs.rmSync(out, { recursive: true, force: true });
fs.mkdirSync(path.join(out, "src"), { recursive: true });

const staged = new Map(); // name in out -> bytes
const put = (name, data) => staged.set(name, Buffer.from(data));

put("index.html", fs.readFileSync(path.join(webDir, "index.html")));
for (const name of fs.readdirSync(path.join(webDir, "src"))) {
    if (name.endsWith(".js")) {
        put(`src/${name}`, fs.readFileSync(path.join(webDir, "src", name)));
    }
}
if (args.gl) {
    put("src/gl.js", fs.readFileSync(args.gl));
}
if (!staged.has("src/gl.js")) {
    fail("no src/gl.js (the WebGL2 table) and no --gl FILE");
}
const shim = path.join(webDir, "node_modules/@bjorn3/browser_wasi_shim/dist");
if (!fs.existsSync(shim)) {
    fail(`${shim} is missing: run npm ci in web/`);
}
for (const name of listFiles(shim).filter((n) => n.endsWith(".js"))) {
    put(`lib/browser_wasi_shim/${name}`, fs.readFileSync(path.join(shim, name)));
}
put("millstead.wasm", fs.readFileSync(args.wasm));

const contentEntries = listFiles(args.content).map((n) => [n, fs.readFileSync(path.join(args.content, n))]);
const FONT_BLOCKS = "U+0020-007E,U+00A0-017F,U+2000-206F,U+2190-21FF,U+2200-22FF,U+2700-27BF,U+FFFD";
const subsetter = (() => {
    try {
        execFileSync("pyftsubset", ["--help"], { stdio: "ignore" });
        return true;
    } catch {
        console.warn("stage: no pyftsubset (Debian's fonttools): fonts go in whole");
        return false;
    }
})();
for (const font of args.font) {
    let bytes = fs.readFileSync(font);
    if (subsetter) {
        const subset = path.join(out, `subset-${path.basename(font)}`);
        execFileSync("pyftsubset", [font, `--unicodes=${FONT_BLOCKS}`, "--layout-features=*", "--no-hinting",
            `--output-file=${subset}`], { stdio: ["ignore", "ignore", "pipe"] });
        bytes = fs.readFileSync(subset);
        fs.rmSync(subset);
    }
    contentEntries.push([`fonts/${path.basename(font)}`, bytes]);
}
put("content.pack", pack(contentEntries));

const icons = [];
if (args["icon-tool"]) {
    for (const size of [192, 512]) {
        const file = path.join(out, `icon-${size}.png`);
        execFileSync(args["icon-tool"], [file, String(size)], { stdio: "inherit" });
        put(`icon-${size}.png`, fs.readFileSync(file));
        icons.push({ src: `icon-${size}.png`, sizes: `${size}x${size}`, type: "image/png", purpose: "any" });
    }
}

const manifest = JSON.parse(fs.readFileSync(path.join(webDir, "manifest.webmanifest"), "utf8"));
manifest.icons = icons;
put("manifest.webmanifest", JSON.stringify(manifest, null, 2) + "\n");

// The build's name: a hash of everything the page loads.
const hash = createHash("sha256");
for (const [name, data] of [...staged].sort(([a], [b]) => (a < b ? -1 : 1))) {
    hash.update(name).update("\0").update(data);
}
const version = hash.digest("hex").slice(0, 12);

const precache = ["./", ...staged.keys()];
const build = {
    version,
    // Sizes as decoded, so the loading bar can count bytes whatever the encoding.
    sizes: Object.fromEntries([...staged].map(([name, data]) => [name, data.length])),
};
put("build.json", JSON.stringify(build) + "\n");
precache.push("build.json");

const sw = fs
    .readFileSync(path.join(webDir, "sw.js"), "utf8")
    .replace('"@VERSION@"', JSON.stringify(version))
    .replace('["@FILES@"]', JSON.stringify(precache));
put("sw.js", sw);

const compressible = /\.(wasm|pack|js|html|json|webmanifest)$/;
let plain = 0;
let gz = 0;
let br = 0;
for (const [name, data] of staged) {
    const file = path.join(out, name);
    fs.mkdirSync(path.dirname(file), { recursive: true });
    fs.writeFileSync(file, data);
    plain += data.length;
    if (compressible.test(name) && data.length > 1024 && name !== "sw.js") {
        const g = zlib.gzipSync(data, { level: 9 });
        const b = zlib.brotliCompressSync(data, {
            params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length },
        });
        fs.writeFileSync(`${file}.gz`, g);
        fs.writeFileSync(`${file}.br`, b);
        gz += g.length;
        br += b.length;
    } else {
        gz += data.length;
        br += data.length;
    }
}
const mb = (n) => (n / 1e6).toFixed(2);
console.log(`stage: ${out} build ${version}: ${staged.size} files, ${mb(plain)} MB (${mb(gz)} MB gzip, ${mb(br)} MB brotli)`);
