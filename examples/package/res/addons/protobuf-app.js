// Add-on run before the main entry: the varint and ZigZag helpers the game's protocol code shares.
"use strict";

const protobuf = {
  encodeVarint(value) {
    const out = [];
    let v = value >>> 0;
    while (v >= 0x80) {
      out.push((v & 0x7f) | 0x80);
      v >>>= 7;
    }
    out.push(v);
    return Uint8Array.from(out);
  },
  decodeVarint(bytes, offset = 0) {
    let result = 0;
    let shift = 0;
    for (let i = offset; i < bytes.length && shift < 35; i++, shift += 7) {
      result |= (bytes[i] & 0x7f) << shift;
      if ((bytes[i] & 0x80) === 0) return { value: result >>> 0, next: i + 1 };
    }
    throw new RangeError("truncated varint");
  },
  zigzag(n) {
    return ((n << 1) ^ (n >> 31)) >>> 0;
  },
};

globalThis.protobuf = protobuf;
module.exports = protobuf;
