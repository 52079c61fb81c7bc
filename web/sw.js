// SPDX-License-Identifier: MIT
// sw.js -- the page's service worker: the site's files kept at the first visit, so that the game
// loads and plays with no network; a new version of the site taken at the next visit, never
// mixed with the old. The page names its files with the site's version (pelloran.js?v=VERSION),
// so that one version's files are never taken for another's; each version has its cache, and
// the caches of the versions before go once this one takes over.
'use strict';
var VERSION = '@VERSION@';
var CACHE = 'pelloran-' + VERSION;
var FILES = ['./', 'pelloran.js', 'pelloran.wasm', 'pelloran.data', 'storage.js'].map(function (name) {
  return name === './' ? name : name + '?v=' + VERSION;
}).concat(['favicon.png', 'pelloran.webmanifest', 'icon-192.png', 'icon-512.png']);

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(FILES); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('pelloran-') === 0 && name !== CACHE;
    }).map(function (name) { return caches.delete(name); }));
  }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page itself from the network when there is one (it names the newest version's files),
  // else as it was kept.
  if (request.mode === 'navigate') {
    event.respondWith(fetch(request).catch(function () {
      return caches.open(CACHE).then(function (cache) { return cache.match('./'); });
    }));
    return;
  }
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(request).then(function (kept) { return kept || fetch(request); });
  }));
});
