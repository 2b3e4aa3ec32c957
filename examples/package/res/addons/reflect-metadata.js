// Add-on run before the main entry: the metadata part of the Reflect API that decorators use.
"use strict";

const store = new WeakMap();

function table(target, key) {
  let byKey = store.get(target);
  if (!byKey) store.set(target, (byKey = new Map()));
  let entries = byKey.get(key);
  if (!entries) byKey.set(key, (entries = new Map()));
  return entries;
}

if (typeof Reflect.defineMetadata !== "function") {
  Reflect.defineMetadata = (metadataKey, value, target, key) => void table(target, key).set(metadataKey, value);
  Reflect.hasOwnMetadata = (metadataKey, target, key) => table(target, key).has(metadataKey);
  Reflect.getOwnMetadata = (metadataKey, target, key) => table(target, key).get(metadataKey);
  Reflect.getMetadata = (metadataKey, target, key) => {
    for (let t = target; t; t = Object.getPrototypeOf(t)) {
      const entries = table(t, key);
      if (entries.has(metadataKey)) return entries.get(metadataKey);
    }
    return undefined;
  };
  Reflect.metadata = (metadataKey, value) => (target, key) => Reflect.defineMetadata(metadataKey, value, target, key);
}
