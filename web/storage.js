// SPDX-License-Identifier: MIT
// storage.js -- the player's files (the best score, the settings) in the browser's own storage,
// IndexedDB through Emscripten's IDBFS: loaded before the game starts, sent back after every
// change the game makes, and the best score never lowered, whatever other tabs of the game do
// and however the page goes.
'use strict';
window.PelloranStorage = (function () {
  // The folders the game keeps its files in: SDL's own for the best score, ~/.config for the
  // settings. Each is one IndexedDB database, named after it, as IDBFS makes them.
  var folders = ['/libsdl', '/home/web_user/.config'];
  var STORE = 'FILE_DATA';
  var LOCK = 'pelloran-storage';
  var LARGEST = 2147483647;

  var Module = null;
  var usable = false;      // the browser gave us its storage at the start
  var bestPath = '';       // the best-score file, as the game names it to the page
  var atStake = 0;         // the best score a game over would keep now
  var known = 0;           // the highest best score this page has seen stored
  var databases = {};      // each folder's database, once open (a closing page cannot wait)
  var chain = Promise.resolve();
  var queued = null;       // a write not yet begun: it takes every change made before it starts
  var channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(LOCK) : null;
  var onNotKept = function () {};

  // A best score as the game writes it: its first word, decimal digits; null for anything else.
  function parse(text) {
    var found = /^\s*\+?(\d+)(?:[\s,]|$)/.exec(text);
    if (!found) return null;
    var value = Number(found[1]);
    return value <= LARGEST ? value : null;
  }

  function folderOf(path) {
    for (var i = 0; i < folders.length; ++i)
      if (path.indexOf(folders[i] + '/') === 0) return folders[i];
    return '';
  }

  // The file's text in the game's memory, or null when there is none.
  function localText(path) {
    try {
      return Module.FS.readFile(path, { encoding: 'utf8' });
    } catch (e) {
      return null;
    }
  }

  // A best score the page keeps itself, as the game writes one. A file that holds no best score
  // is kept beside it first, as the game's own write does.
  function writeLocal(path, value) {
    var text = localText(path);
    if (text !== null && text.trim() !== '' && parse(text) === null)
      Module.FS.writeFile(path + '.damaged', text);
    Module.FS.writeFile(path, value + '\n');
  }

  function database(folder) {
    return new Promise(function (resolve, reject) {
      Module.IDBFS.getDB(folder, function (err, db) {
        if (err) { reject(err); return; }
        databases[folder] = db;
        resolve(db);
      });
    });
  }

  // What the browser's storage holds as the best score now: a number, or null for no file or
  // a file that holds no best score.
  function storedBest(path) {
    return database(folderOf(path)).then(function (db) {
      return new Promise(function (resolve, reject) {
        var request = db.transaction([STORE], 'readonly').objectStore(STORE).get(path);
        request.onsuccess = function () {
          var entry = request.result;
          resolve(entry && entry.contents ? parse(new TextDecoder().decode(entry.contents)) : null);
        };
        request.onerror = function () { reject(request.error); };
      });
    });
  }

  function syncfs() {
    return new Promise(function (resolve, reject) {
      Module.FS.syncfs(false, function (err) { if (err) reject(err); else resolve(); });
    });
  }

  function tellOthers(value) {
    if (value > known) known = value;
    if (channel && value !== null) channel.postMessage({ best: value });
  }

  // One write of the game's files to the browser's storage. A best score stored meanwhile by
  // another tab, higher than this game's, is taken into the game's file first, so that the
  // write keeps it. A file the game makes and at once deletes can be gone before the store
  // reads it: that write fails, and the one after it, of the files as they now are, counts.
  function write() {
    var path = bestPath;
    return (path ? storedBest(path) : Promise.resolve(null)).then(function (stored) {
      if (path) {
        var local = parse(localText(path) || '');
        if (stored !== null && stored > known) known = stored;
        if (stored !== null && (local === null || stored > local)) writeLocal(path, stored);
      }
      return syncfs().catch(syncfs);
    }).then(function () {
      if (path) tellOthers(parse(localText(path) || ''));
    });
  }

  // One tab writes at a time (Web Locks, where the browser has them: all but the oldest).
  function oneAtATime(work) {
    if (navigator.locks && navigator.locks.request)
      return navigator.locks.request(LOCK, work);
    return work();
  }

  // Sends the game's files to the browser's storage: after this change and every one before it.
  function keep() {
    if (!usable) return Promise.resolve();
    if (queued) return queued;
    var mine = queued = chain.then(function () {
      queued = null;
      return oneAtATime(write);
    });
    chain = mine.catch(function (err) {
      console.info('pelloran: the browser did not keep the game\'s files: ' + err);
    });
    return chain;
  }

  // The page is going (reloaded, closed, another address) or only hidden (another tab, the
  // phone's home screen, where it may be closed without a word). A best score the game has
  // not kept yet is kept as a game over would keep it. A page that goes cannot wait for a
  // lock, nor even for a read: its best score is put in the store at once, unless a higher one
  // is known to be there (another tab's, told on the channel below, is in the file already).
  function leaving(goes) {
    if (!usable || !bestPath) return;
    var local = parse(localText(bestPath) || '');
    if (atStake > (local === null ? -1 : local) && atStake > 0) writeLocal(bestPath, atStake);
    if (!goes) { keep(); return; }
    var db = databases[folderOf(bestPath)];
    var text = localText(bestPath);
    var mine = parse(text || '');
    if (!db || mine === null || mine <= known) return;
    try {
      var transaction = db.transaction([STORE], 'readwrite');
      var stat = Module.FS.stat(bestPath);
      transaction.objectStore(STORE).put(
        { timestamp: stat.mtime, mode: stat.mode, contents: new TextEncoder().encode(text) }, bestPath);
      if (transaction.commit) transaction.commit();
    } catch (e) {
      console.info('pelloran: the best score could not be kept as the page went: ' + e);
    }
  }

  // Another tab stored a best score: this game's file takes it when it is higher, so that a game
  // over here keeps it and the next game shows it.
  if (channel) channel.onmessage = function (e) {
    var value = e.data && e.data.best;
    if (typeof value !== 'number' || !(value >= 0 && value <= LARGEST)) return;
    if (value > known) known = value;
    if (!usable || !bestPath) return;
    var local = parse(localText(bestPath) || '');
    if (local === null || value > local) writeLocal(bestPath, value);
  };

  window.addEventListener('pagehide', function () { leaving(true); });
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') leaving(false);
  });

  // Before the game starts: the folders mounted and filled from the browser's storage, or, where
  // the browser has none or refuses it, left in the game's memory and the player told once.
  function start(module, done) {
    Module = module;
    folders.forEach(function (folder) { Module.FS.mkdirTree(folder); });
    var notKept = function (why) {
      console.info('pelloran: the browser keeps no files for this page: ' + why);
      onNotKept();
      done();
    };
    var idb = null;
    try { idb = window.indexedDB; } catch (e) { idb = null; }
    if (!idb) { notKept('it has no IndexedDB'); return; }
    folders.forEach(function (folder) { Module.FS.mount(Module.IDBFS, {}, folder); });
    Module.FS.syncfs(true, function (err) {
      if (err) {
        folders.forEach(function (folder) { Module.FS.unmount(folder); Module.FS.mkdirTree(folder); });
        notKept(err);
        return;
      }
      usable = true;
      done();
    });
  }

  return {
    start: start,
    keep: keep,
    // The game's word: the best-score file's path and the best score a game over would keep.
    // A score above the best is kept at once, as a game over would keep it: a page can go at
    // any moment, and the browser may end it before a write started as it goes is done.
    bestScoreAtStake: function (path, value) {
      bestPath = path;
      atStake = value;
      if (!usable) return;
      // No file, or an empty one, holds no best yet; a damaged one waits for the game over.
      var text = localText(path);
      var local = text === null || text.trim() === '' ? 0 : parse(text);
      if (local !== null && value > local) {
        writeLocal(path, value);
        keep();
      }
    },
    // Called once when the best score will not be kept.
    whenNotKept: function (callback) { onNotKept = callback; },
    // Settles once every write asked for so far is done.
    settled: function () { return chain; },
    usable: function () { return usable; }
  };
})();
