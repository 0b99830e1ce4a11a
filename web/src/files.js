// The WASI shim's in-memory folders to and from flat [path, bytes] lists:
// the content pack fills /content, the stored copy of the data folder fills
// /data, and /data is read back the same way to be stored.
import { Directory, File, PreopenDirectory, wasi } from "../lib/browser_wasi_shim/index.js";

const ALL_RIGHTS = (1n << 29n) - 1n;
const WRITE_RIGHTS = [
    "FD_DATASYNC", "FD_WRITE", "FD_ALLOCATE", "FD_SYNC", "FD_FILESTAT_SET_SIZE", "FD_FILESTAT_SET_TIMES",
    "PATH_CREATE_DIRECTORY", "PATH_CREATE_FILE", "PATH_LINK_SOURCE", "PATH_LINK_TARGET",
    "PATH_RENAME_SOURCE", "PATH_RENAME_TARGET", "PATH_FILESTAT_SET_SIZE", "PATH_FILESTAT_SET_TIMES",
    "PATH_SYMLINK", "PATH_REMOVE_DIRECTORY", "PATH_UNLINK_FILE",
].reduce((rights, name) => rights | BigInt(wasi[`RIGHTS_${name}`]), 0n);

// A preopened folder that says what may be done in it. The shim's report no
// rights at all, and wasi-libc's access() reads them: the game would take a
// writable /data for a read-only one.
export class Preopen extends PreopenDirectory {
    constructor(name, contents, { readonly = false } = {}) {
        super(name, contents);
        this.rights = readonly ? ALL_RIGHTS & ~WRITE_RIGHTS : ALL_RIGHTS;
    }

    fd_fdstat_get() {
        const result = super.fd_fdstat_get();
        result.fdstat.fs_rights_base = this.rights;
        result.fdstat.fs_rights_inherited = this.rights;
        return result;
    }
}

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
