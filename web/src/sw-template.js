// Service worker: precaches every file of this build so the game starts and runs offline.
// The build fills in VERSION and FILES; a new build gets a new cache and drops the old one.
// The precache goes through the HTTP cache: what the page has just loaded (hashed files are kept
// for good) is taken from there instead of crossing the network a second time, and the files that
// must be revalidated are.
const VERSION = __VERSION__;
const FILES = __FILES__;
const CACHE = `idleship-${VERSION}`;
const scope = new URL(self.registration.scope);
const precached = new Set(FILES.map((f) => new URL(f, scope).href));

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches
      .open(CACHE)
      .then((cache) => cache.addAll(FILES))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((keys) =>
        Promise.all(keys.filter((k) => k.startsWith('idleship-') && k !== CACHE).map((k) => caches.delete(k))),
      )
      .then(() => self.clients.claim()),
  );
});

// The app's own files come from the cache; everything else (the web service) goes to the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  url.search = '';
  url.hash = '';
  const key = request.mode === 'navigate' && url.href.startsWith(scope.href) ? scope.href : url.href;
  if (!precached.has(key)) return;
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(key).then((hit) => hit ?? fetch(request)),
    ),
  );
});
