// The table of proven optima shipped with the site, packed by web/pack_optima.py: for each code of
// a consecutive range its value, its open facilities and whether the value is proven.
const kRow = 18;

async function gunzip(bytes) {
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
    return new Uint8Array(await new Response(stream).arrayBuffer());
}

/// The table at url: { first, last, row(code) }, row giving { value, facilities, proven } or
/// undefined outside the table. Throws an Error saying what failed.
export async function loadOptima(url) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`${url}: ${response.status} ${response.statusText}`.trim());
    let bytes = new Uint8Array(await response.arrayBuffer());
    // A host may have unpacked the gzip already, as for a file it serves compressed.
    if (bytes[0] === 0x1f && bytes[1] === 0x8b) bytes = await gunzip(bytes);
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const magic = String.fromCharCode(...bytes.subarray(0, 4));
    const count = bytes.length >= 12 ? view.getUint32(8, true) : -1;
    if (magic !== 'UFLO' || bytes.length !== 12 + count * kRow) throw new Error(`${url}: not a table of optima`);
    const first = view.getInt32(4, true);
    return {
        first,
        last: first + count - 1,
        row(code) {
            const index = code - first;
            if (!(index >= 0 && index < count)) return undefined;
            const at = 12 + index * kRow;
            const facilities = [];
            for (let i = 0; i < 100; ++i) {
                if (bytes[at + 4 + (i >> 3)] & (1 << (i & 7))) facilities.push(i + 1);
            }
            return { value: view.getUint32(at, true), facilities, proven: bytes[at + 17] === 1 };
        },
    };
}
