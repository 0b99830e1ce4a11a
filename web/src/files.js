// The WASI shim's in-memory folders to and from flat [path, bytes] lists:
// the content pack fills /content, the stored copy of the data folder fills
// /data, and /data is read back the same way to be stored.
import { Directory, File } from "../lib/browser_wasi_shim/index.js";

export function treeFromFiles(entries, { readonly = false } = {}) {
    const root = new Map();
    for (const [name, bytes] of entries) {
        const parts = name.split("/").filter((p) => p !== "");
        let folder = root;
        for (const part of parts.slice(0, -1)) {
            if (!folder.has(part)) {
                folder.set(part, new Map());
            }
            folder = folder.get(part);
        }
        folder.set(parts.at(-1), new File(bytes, { readonly }));
    }
    const build = (map) =>
        new Map([...map].map(([name, value]) => [name, value instanceof Map ? new Directory(build(value)) : value]));
    return build(root);
}

// Every file under `contents` (a preopened folder's map), copied, in a stable order.
export function filesFromTree(contents, prefix = "") {
    const out = [];
    for (const [name, inode] of [...contents].sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0))) {
        const path = prefix + name;
        if (inode instanceof Directory) {
            out.push(...filesFromTree(inode.contents, `${path}/`));
        } else if (inode instanceof File) {
            out.push([path, inode.data.slice()]);
        }
    }
    return out;
}

// The staging step's pack: u32 length, JSON index [[path, size], ...], bytes.
export function unpack(buffer) {
    const bytes = new Uint8Array(buffer);
    const indexLength = new DataView(bytes.buffer, bytes.byteOffset).getUint32(0, true);
    const index = JSON.parse(new TextDecoder().decode(bytes.subarray(4, 4 + indexLength)));
    let offset = 4 + indexLength;
    return index.map(([name, size]) => {
        const entry = [name, bytes.subarray(offset, offset + size)];
        offset += size;
        return entry;
    });
}
