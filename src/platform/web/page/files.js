"use strict";
// The game's files in the browser: one IndexedDB database of the page, "tessix", whose store
// "files" keeps each file's bytes under its name. A write is one transaction, committed whole or
// not at all, before it answers. A file's lock is the browser's lock manager under the file's
// name, shared by every tab of the page; a page the browser gives no lock manager (served over
// plain http from another machine) locks within its own tab only. Answers are the sizes read, 0,
// or the game's error codes as negative numbers.
const tessixFiles = (() => {
  const notFound = -53;
  const diskFull = -61;
  const deviceError = -57;
  let database = null;
  const holds = new Map();
  let nextHold = 1;
  let tabLocks = new Map();  // without a lock manager: the last hold of each name

  function open() {
    if (!database) {
      database = new Promise((resolve, reject) => {
        const request = indexedDB.open("tessix", 1);
        request.onupgradeneeded = () => request.result.createObjectStore("files");
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => reject(request.error);
      });
      database.catch(() => { database = null; });
    }
    return database;
  }

  const answer = (request) => new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
  const committed = (transaction) => new Promise((resolve, reject) => {
    transaction.oncomplete = () => resolve();
    transaction.onerror = transaction.onabort = () => reject(transaction.error);
  });
  const failure = (error) => (error && error.name === "QuotaExceededError" ? diskFull : deviceError);

  async function store(mode) {
    const transaction = (await open()).transaction("files", mode);
    return { transaction, files: transaction.objectStore("files") };
  }

  // The bytes of a file, or undefined.
  async function get(name) {
    const { files } = await store("readonly");
    const bytes = await answer(files.get(name));
    return bytes === undefined ? undefined : new Uint8Array(bytes);
  }

  const api = {
    lastRead: new Uint8Array(0),

    async read(name) {
      try {
        const bytes = await get(name);
        if (bytes === undefined) return notFound;
        api.lastRead = bytes;
        return bytes.length;
      } catch (error) {
        return deviceError;
      }
    },

    async write(name, bytes) {
      try {
        const { transaction, files } = await store("readwrite");
        files.put(bytes, name);
        await committed(transaction);
        return 0;
      } catch (error) {
        return failure(error);
      }
    },

    async remove(name) {
      try {
        const { transaction, files } = await store("readwrite");
        const there = (await answer(files.getKey(name))) !== undefined;
        if (there) files.delete(name);
        await committed(transaction);
        return there ? 0 : notFound;
      } catch (error) {
        return failure(error);
      }
    },

    async rename(from, to) {
      try {
        const { transaction, files } = await store("readwrite");
        const bytes = await answer(files.get(from));
        if (bytes !== undefined) {
          files.put(bytes, to);
          files.delete(from);
        }
        await committed(transaction);
        return bytes === undefined ? notFound : 0;
      } catch (error) {
        return failure(error);
      }
    },

    // The names and bytes of every file, for the export.
    async list() {
      const { files } = await store("readonly");
      const names = await answer(files.getAllKeys());
      const found = [];
      for (const name of names) found.push({ name, bytes: await get(name) });
      return found;
    },

    // Resolves with a hold's number once the lock is held; unlock lets it go.
    lock(name) {
      const id = nextHold++;
      const key = "tessix:" + name;
      if (navigator.locks) {
        return new Promise((granted) => {
          navigator.locks.request(key, () => new Promise((release) => {
            holds.set(id, release);
            granted(id);
          }));
        });
      }
      const before = tabLocks.get(key) || Promise.resolve();
      let release;
      const mine = new Promise((resolve) => { release = resolve; });
      tabLocks.set(key, before.then(() => mine));
      return before.then(() => {
        holds.set(id, release);
        return id;
      });
    },

    unlock(id) {
      const release = holds.get(id);
      holds.delete(id);
      if (release) release();
    },

    // A file from elsewhere, written under its lock as the game writes it.
    async importFile(name, bytes) {
      const hold = await api.lock(name);
      try {
        return await api.write(name, bytes);
      } finally {
        api.unlock(hold);
      }
    },
  };
  return api;
})();
