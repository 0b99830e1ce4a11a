// The data folder (the game's store, tutorial record, event log) kept in
// IndexedDB: one record per file, the whole folder written in one transaction
// so a stored copy is never half old, half new. What is read back is handed to
// the game byte for byte; judging a damaged store is the game's business.
const DB_NAME = "millstead";
const STORE = "data";

function request(r) {
    return new Promise((resolve, reject) => {
        r.onsuccess = () => resolve(r.result);
        r.onerror = () => reject(r.error);
    });
}

function open() {
    const r = indexedDB.open(DB_NAME, 1);
    r.onupgradeneeded = () => r.result.createObjectStore(STORE);
    return request(r);
}

function done(tx) {
    return new Promise((resolve, reject) => {
        tx.oncomplete = () => resolve();
        tx.onerror = tx.onabort = () => reject(tx.error ?? new Error("IndexedDB transaction aborted"));
    });
}

// [[path, Uint8Array], ...] as last stored; [] on a first visit.
export async function restoreDataFolder() {
    const db = await open();
    try {
        const tx = db.transaction(STORE, "readonly");
        const store = tx.objectStore(STORE);
        const [keys, values] = await Promise.all([request(store.getAllKeys()), request(store.getAll())]);
        await done(tx);
        return keys.map((key, i) => [String(key), new Uint8Array(values[i])]);
    } finally {
        db.close();
    }
}

export async function storeDataFolder(files) {
    const db = await open();
    try {
        const tx = db.transaction(STORE, "readwrite");
        const store = tx.objectStore(STORE);
        store.clear();
        for (const [path, bytes] of files) {
            store.put(bytes, path);
        }
        await done(tx);
    } finally {
        db.close();
    }
}

// Writes the folder whenever asked, one write at a time; a request made while
// a write is under way is served by one more write once it ends.
export class DataFolderKeeper {
    constructor(readFiles) {
        this.readFiles = readFiles;
        this.writing = null;
        this.again = false;
        this.writes = 0;
        this.lastError = null;
    }

    persist() {
        if (this.writing) {
            this.again = true;
            return this.writing;
        }
        this.writing = (async () => {
            do {
                this.again = false;
                try {
                    await storeDataFolder(this.readFiles());
                    ++this.writes;
                } catch (error) {
                    this.lastError = error;
                    console.error("saving the data folder failed:", error);
                }
            } while (this.again);
            this.writing = null;
        })();
        return this.writing;
    }
}
