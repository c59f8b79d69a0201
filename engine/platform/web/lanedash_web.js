// The browser backend's page side, run before the module starts (--pre-js): the data folder kept
// in IndexedDB, web requests on fetch, and what the page knows (the address's query, the
// browser's language) handed to the module as text it frees.

Module.lanedashText = function (s) {
    if (s === null || s === undefined) return 0;
    const n = lengthBytesUTF8(s) + 1;
    const p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
};
Module.lanedashQuery = function (name) {
    return Module.lanedashText(new URLSearchParams(location.search).get(name));
};
Module.lanedashLanguage = function () {
    return Module.lanedashText((navigator.languages && navigator.languages[0]) || navigator.language || "");
};
//
// Storage: one object store "files" of {name -> bytes} in the database "lanedash". At start the
// module waits (a run dependency) while every kept file is copied into the data folder. A persist
// puts every file of the folder and deletes the kept ones no longer there in a single readwrite
// transaction: IndexedDB applies a transaction whole or not at all, so a tab closed mid-write
// leaves the previous save. Persists queue one behind another, newest content last.
Module.lanedashStorage = (function () {
    const dbName = "lanedash", storeName = "files", dir = "/lanedash-data";
    const self = { persisted: 0, failed: 0, restored: 0, busy: false, again: false, db: null };

    function open() {
        return new Promise(function (resolve, reject) {
            if (self.db) return resolve(self.db);
            if (typeof indexedDB === "undefined") return reject(new Error("no IndexedDB"));
            const request = indexedDB.open(dbName, 1);
            request.onupgradeneeded = function () { request.result.createObjectStore(storeName); };
            request.onsuccess = function () { self.db = request.result; resolve(self.db); };
            request.onerror = function () { reject(request.error); };
        });
    }

    self.restore = function () {
        FS.mkdirTree(dir);
        addRunDependency("lanedash-storage");
        open().then(function (db) {
            const t = db.transaction(storeName, "readonly");
            const store = t.objectStore(storeName);
            const keys = store.getAllKeys(), values = store.getAll();
            t.oncomplete = function () {
                for (let i = 0; i < keys.result.length; ++i) {
                    const name = String(keys.result[i]);
                    // Names are plain file names; anything else is not ours and stays out.
                    if (!/^[A-Za-z0-9._-]+$/.test(name) || !(values.result[i] instanceof Uint8Array)) continue;
                    FS.writeFile(dir + "/" + name, values.result[i]);
                    self.restored += 1;
                }
                removeRunDependency("lanedash-storage");
            };
            t.onerror = t.onabort = function () {
                console.warn("lanedash: the saved data could not be read; starting from defaults");
                removeRunDependency("lanedash-storage");
            };
        }).catch(function (e) {
            console.warn("lanedash: no saved data in this browser (" + e + ")");
            removeRunDependency("lanedash-storage");
        });
    };

    function write() {
        self.busy = true;
        self.again = false;
        open().then(function (db) {
            const files = {};
            for (const name of FS.readdir(dir)) {
                if (name === "." || name === ".." || name.indexOf(".tmp") >= 0) continue;
                const path = dir + "/" + name;
                if (FS.isFile(FS.stat(path).mode)) files[name] = FS.readFile(path);
            }
            const t = db.transaction(storeName, "readwrite");
            const store = t.objectStore(storeName);
            const keys = store.getAllKeys();
            keys.onsuccess = function () {
                for (const k of keys.result) if (!(k in files)) store.delete(k);
                for (const name in files) store.put(files[name], name);
            };
            t.oncomplete = function () { self.persisted += 1; done(); };
            t.onerror = t.onabort = function () { self.failed += 1; done(); };
        }).catch(function () { self.failed += 1; done(); });
    }
    function done() {
        self.busy = false;
        if (self.again) write();
    }

    self.persist = function () {
        if (self.busy) { self.again = true; return; }
        write();
    };
    return self;
})();

Module.preRun = Module.preRun || [];
Module.preRun.push(function () { Module.lanedashStorage.restore(); });

// Web requests: one fetch per request, bounded in time and size, answered into the module.
Module.lanedashFetch = (function () {
    const running = new Map();
    return {
        start: function (id, url, body, post, timeoutMs, maxBytes, image, maxSide) {
            const controller = new AbortController();
            let why = "";
            const timer = setTimeout(function () { why = "timed out"; controller.abort(); }, timeoutMs);
            running.set(id, { controller: controller, cancel: function () { why = "cancelled"; controller.abort(); } });
            const init = { method: post ? "POST" : "GET", signal: controller.signal, credentials: "omit", redirect: "follow" };
            if (post) {
                init.body = body;
                init.headers = { "Content-Type": "application/x-www-form-urlencoded" };
            }
            let status = 0;
            fetch(url, init).then(function (response) {
                status = response.status;
                const length = Number(response.headers.get("Content-Length") || 0);
                if (length > maxBytes) { why = "reply too large"; controller.abort(); throw new Error(why); }
                return response.arrayBuffer().then(function (buffer) {
                    if (buffer.byteLength > maxBytes) { why = "reply too large"; throw new Error(why); }
                    if (!response.ok) return finish(id, status, "HTTP " + response.status, null, 0, 0);
                    if (!image) return finish(id, status, "", new Uint8Array(buffer), 0, 0);
                    return decode(new Uint8Array(buffer), maxSide).then(function (picture) {
                        finish(id, status, "", picture.rgba, picture.width, picture.height);
                    }, function (e) { why = e.message; throw e; });
                });
            }).catch(function (e) {
                finish(id, why ? 0 : status, why || ("request failed: " + (e && e.message ? e.message : e)), null, 0, 0);
            }).finally(function () { clearTimeout(timer); });
        },
        cancel: function (id) {
            const r = running.get(id);
            if (r) r.cancel();
        },
    };
    // Image replies: PNG or JPEG only (by their signature), decoded by the browser's own decoder,
    // at most maxSide pixels a side; RGBA, top row first.
    function decode(bytes, maxSide) {
        const png = bytes.length >= 8 && bytes[0] === 0x89 && bytes[1] === 0x50 && bytes[2] === 0x4e && bytes[3] === 0x47;
        const jpeg = bytes.length >= 3 && bytes[0] === 0xff && bytes[1] === 0xd8 && bytes[2] === 0xff;
        if (!png && !jpeg) return Promise.reject(new Error("not a PNG or JPEG image"));
        if (png && bytes.length >= 24) {
            const w = (bytes[16] << 24 | bytes[17] << 16 | bytes[18] << 8 | bytes[19]) >>> 0;
            const h = (bytes[20] << 24 | bytes[21] << 16 | bytes[22] << 8 | bytes[23]) >>> 0;
            if (w > maxSide || h > maxSide) return Promise.reject(new Error("image too large"));
        }
        const blob = new Blob([bytes], { type: png ? "image/png" : "image/jpeg" });
        return createImageBitmap(blob, { premultiplyAlpha: "none", colorSpaceConversion: "none" }).then(function (bitmap) {
            if (bitmap.width < 1 || bitmap.height < 1 || bitmap.width > maxSide || bitmap.height > maxSide) {
                bitmap.close();
                throw new Error("image too large");
            }
            const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
            const g = canvas.getContext("2d");
            g.drawImage(bitmap, 0, 0);
            const data = g.getImageData(0, 0, bitmap.width, bitmap.height).data;
            const picture = { width: bitmap.width, height: bitmap.height, rgba: new Uint8Array(data.buffer) };
            bitmap.close();
            return picture;
        }, function () { throw new Error("damaged image"); });
    }

    function finish(id, status, error, bytes, width, height) {
        if (!running.delete(id)) return;
        const n = bytes ? bytes.length : 0;
        const data = n ? _malloc(n) : 0;
        if (n) HEAPU8.set(bytes, data);
        const errorBytes = lengthBytesUTF8(error) + 1;
        const errorText = _malloc(errorBytes);
        stringToUTF8(error, errorText, errorBytes);
        // The module takes both buffers and frees them.
        _lanedash_fetch_done(id, status, errorText, data, n, width, height);
    }
})();
