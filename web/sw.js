// Keeps every file of one build so the game starts offline after the first
// visit. The staging step writes the build's name and file list below; a new
// build is a new cache, and the old one goes once the new worker takes over.
const VERSION = "@VERSION@";
const FILES = ["@FILES@"];
const CACHE = `millstead-${VERSION}`;

self.addEventListener("install", (event) => {
    event.waitUntil(
        (async () => {
            const cache = await caches.open(CACHE);
            await cache.addAll(FILES);
            await self.skipWaiting();
        })(),
    );
});

self.addEventListener("activate", (event) => {
    event.waitUntil(
        (async () => {
            for (const name of await caches.keys()) {
                if (name.startsWith("millstead-") && name !== CACHE) {
                    await caches.delete(name);
                }
            }
            await self.clients.claim();
        })(),
    );
});

self.addEventListener("fetch", (event) => {
    const request = event.request;
    if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) {
        return;
    }
    event.respondWith(
        (async () => {
            const cache = await caches.open(CACHE);
            // A navigation to the page (with or without a query) is the page.
            const key = request.mode === "navigate" ? "./" : request;
            const hit = await cache.match(key, { ignoreSearch: request.mode === "navigate" });
            return hit ?? fetch(request);
        })(),
    );
});
