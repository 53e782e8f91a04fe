// Archer Keep's page script, run before the game starts (emcc --pre-js).
'use strict';

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // The saved data lives in IndexedDB; the game starts once it has been read back.
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('ak-saved-data');
  FS.syncfs(true, function (error) {
    if (error) console.warn('Archer Keep: the saved data could not be read back: ' + error);
    removeRunDependency('ak-saved-data');
  });
});

// Writes the data directory back to IndexedDB; a call while a save is running saves again after it.
Module.akSaving = false;
Module.akSaveAgain = false;
Module.akSavedCount = 0;  // saves finished (the browser test waits on it)
Module.akSaveData = function () {
  if (Module.akSaving) {
    Module.akSaveAgain = true;
    return;
  }
  Module.akSaving = true;
  FS.syncfs(false, function (error) {
    Module.akSaving = false;
    if (error) console.warn('Archer Keep: the data could not be saved: ' + error);
    else Module.akSavedCount++;
    if (Module.akSaveAgain) {
      Module.akSaveAgain = false;
      Module.akSaveData();
    }
  });
};

// The web request's transfer (see web_request_page.cpp).
Module.akFetch = function (id, url, timeoutMs) {
  var controller = new AbortController();
  var timer = setTimeout(function () { controller.abort(); }, timeoutMs);
  fetch(url, { mode: 'no-cors', cache: 'no-store', signal: controller.signal }).then(
    function (answer) {
      clearTimeout(timer);
      Module._ak_fetch_end(id, answer.status, 0);
    },
    function () {
      clearTimeout(timer);
      Module._ak_fetch_end(id, 0, controller.signal.aborted ? 2 : 1);
    });
};

Module.akSetHint = function (text) {
  var hint = document.getElementById('turn');
  if (!hint) return;
  hint.textContent = text;
  hint.classList.add('ready');
};

Module.akStarted = function () { return typeof Module._ak_page_hidden === 'function' && Module.calledRun; };

// A phone may end a hidden tab without warning: write and save on the way out.
document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden' && Module.akStarted()) Module._ak_page_hidden();
});
window.addEventListener('pagehide', function () {
  if (Module.akStarted()) Module._ak_page_hidden();
});

// The back button is the back key. The browser keeps a history entry only after a gesture, so
// the entry that catches it is added on the first press.
(function () {
  var trapped = false;
  function trap() {
    if (trapped) return;
    trapped = true;
    history.pushState({ archerKeep: true }, '');
  }
  window.addEventListener('pointerdown', trap, true);
  window.addEventListener('keydown', trap, true);
  window.addEventListener('popstate', function () {
    trapped = false;  // the next press sets the trap again
    if (Module.akStarted()) Module._ak_page_back();
  });
})();
